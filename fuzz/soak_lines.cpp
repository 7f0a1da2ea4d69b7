#include "fuzz/soak_lines.h"

#include "pc/src/keys.h"

#include <random>

namespace soak {
namespace {

std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (int scan = 1; scan < 256; ++scan) {
        if (const pc::keys::Key* key = pc::keys::byScan(static_cast<std::uint8_t>(scan)))
            names.emplace_back(key->name);
    }
    return names;
}

// Whether a script key (or a character typed) reaches the program as one
// of the left-out keys: the same BIOS code, or the same character, which is
// all that some programs read (Ctrl+[ types Esc's).
class LeftOut {
  public:
    explicit LeftOut(const std::vector<std::string>& without) {
        for (const std::string& k : without) {
            if (const pc::keys::Key* key = pc::keys::byName(k)) {
                for (std::uint16_t code : {key->normal, key->shift, key->ctrl, key->alt})
                    if (code != 0) codes_.push_back(code);
            } else if (const auto parsed = pc::keys::parse(k)) {
                codes_.push_back(parsed->code);
            }
        }
    }
    // A script key ("Shift+Alt+x"); one that is no key counts as left out.
    bool operator()(const std::string& scriptKey) const {
        const auto parsed = pc::keys::parse(scriptKey);
        return !parsed || out(parsed->code);
    }
    // A character typed.
    bool operator()(char c) const { return (*this)(std::string(1, c)); }

  private:
    static int character(std::uint16_t code) {
        const int c = code & 0xFF;
        return c == 0xE0 ? 0 : c; // 0xE0: a grey key's mark, no character
    }
    bool out(std::uint16_t code) const {
        for (std::uint16_t c : codes_)
            if (c == code || (character(c) != 0 && character(c) == character(code))) return true;
        return false;
    }
    std::vector<std::uint16_t> codes_;
};

} // namespace

std::string script(std::uint32_t seed, long lines, const std::vector<std::string>& without) {
    std::mt19937 random(seed);
    const std::vector<std::string> names = keyNames();
    const LeftOut leftOut(without);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Mostly on the screen, sometimes well past an edge.
    auto coordinate = [&](int size) {
        return below(8) == 0 ? below(size + 400) - 200 : below(size);
    };
    auto point = [&] {
        const int x = coordinate(640); // before y: the operands of + come in any order
        return std::to_string(x) + " " + std::to_string(coordinate(480));
    };
    const char* const buttons[] = {"", " right", " middle"};

    std::string out;
    for (long line = 0; line < lines; ++line) {
        const int what = below(100);
        if (what < 45) {
            std::string key;
            if (below(4) == 0) key += "Shift+";
            if (below(6) == 0) key += "Ctrl+";
            if (below(6) == 0) key += "Alt+";
            const std::string name =
                names[static_cast<std::size_t>(below(static_cast<int>(names.size())))];
            key += name;
            // Some combinations give the BIOS nothing: the key alone then.
            if (!pc::keys::parse(key)) key = name;
            if (leftOut(key)) continue;
            out += "key " + key + (below(10) == 0 ? " 3" : "") + "\n";
        } else if (what < 52) {
            std::string text;
            for (int n = 1 + below(12); n > 0; --n) {
                const char c = static_cast<char>(' ' + below(95));
                if (!leftOut(c)) text += c;
            }
            // A leading blank or a lone '#' would read as something else.
            text.erase(0, text.find_first_not_of(" #"));
            if (text.empty()) continue;
            out += "type " + text + "\n";
        } else if (what < 65) {
            out += "move " + point() + "\n";
        } else if (what < 77) {
            out += "click " + point() + buttons[below(8) == 0 ? 1 + below(2) : 0] + "\n";
        } else if (what < 82) {
            out += "dblclick " + point() + "\n";
        } else if (what < 90) {
            // A drag: press, a few moves, release.
            out += "down " + point() + "\n";
            for (int n = 1 + below(4); n > 0; --n)
                out += "move " + point() + "\n";
            out += "up " + point() + "\n";
        } else {
            out += "wait " + std::to_string(below(5) == 0 ? below(3000) : below(200)) + "\n";
        }
    }
    out += std::string("snap ") + kEndSnap + "\n";
    // Now and then the window is closed at the end instead of the script
    // running out.
    if (below(4) == 0) out += "close\n";
    return out;
}

} // namespace soak
