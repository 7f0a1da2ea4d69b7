// Fuzz target: the input script of headless runs and its key names. A
// malformed line is an error naming that line, never a crash; every key the
// parser accepts is one the keyboard can give.
#include "pc/src/keys.h"
#include "pc/src/script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    try {
        for (const pc::script::Step& step : pc::script::parse(text)) {
            if (step.line < 1 || step.line > lines) std::abort();
            // A typed text holds only characters that a key types.
            if (step.kind == pc::script::Step::Type && step.count != step.text.size()) std::abort();
            for (unsigned i = 0; step.kind == pc::script::Step::Type && i < step.count; ++i)
                if (step.press(i).code == 0) std::abort();
        }
    } catch (const pc::script::Error& error) {
        if (error.line < 1 || error.line > lines) std::abort();
    }
    // Each line alone as a key, as "key" and "hold" commands take it.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (auto parsed = pc::keys::parse(line)) {
            (void)pc::keys::byScan(static_cast<std::uint8_t>(parsed->code >> 8));
        }
        if (const pc::keys::Key* key = pc::keys::byName(line)) {
            if (pc::keys::byName(key->name) != key) std::abort();
        }
    }
    return 0;
}
