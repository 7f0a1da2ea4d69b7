// Fuzz target: the browser build's address, read into the settings it may
// give. Whatever it holds, only those settings come out, with values of
// their own shape; a query written back from its pairs reads the same.
#include "pc/src/address.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool isDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string percentEncoded(const std::string& s) {
    std::string out;
    for (const char c : s) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string query(reinterpret_cast<const char*>(data), size);
    const auto pairs = pc::address::queryPairs(query);
    const pc::address::Taken taken = pc::address::settingsFrom(query);

    check(taken.settings.size() + taken.ignored.size() <= pairs.size() + 2);
    bool script = false;
    for (std::size_t i = 0; i < taken.settings.size(); ++i) {
        const auto& [name, value] = taken.settings[i];
        for (std::size_t j = 0; j < i; ++j)
            check(taken.settings[j].first != name);
        if (name == "PC_MOUSE") {
            check(value == "0" || value == "1");
        } else if (name == "PC_SCRIPT") {
            script = true;
            check(value.size() > 7 && value.find_first_of("/\\.") == value.size() - 7);
        } else if (name == "PC_CLOCK") {
            check(value == "virtual" || value == "real");
        } else if (name == "PC_TIME") {
            check(value.size() == 19 && isDigits(value.substr(0, 4)) && value[10] == 'T');
        } else {
            check(false);
        }
    }
    for (const auto& [name, value] : taken.settings)
        check(script || (name != "PC_CLOCK" && name != "PC_TIME"));
    for (const std::string& name : taken.ignored)
        check(std::any_of(pairs.begin(), pairs.end(),
                          [&](const auto& p) { return p.first == name; }));

    // Written back byte by byte, the pairs read as they are: every name and
    // value came out as well-formed UTF-8.
    std::string again = "?";
    for (const auto& [name, value] : pairs)
        again += percentEncoded(name) + "=" + percentEncoded(value) + "&";
    check(pc::address::queryPairs(again) == pairs);

    const std::string json = pc::address::toJson(taken);
    check(std::none_of(json.begin(), json.end(), [](char c) { return c >= 0 && c < 0x20; }));
    return 0;
}
