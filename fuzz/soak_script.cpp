// Writes a random input script that is valid line by line: every key of the
// keyboard with any modifiers, typed text, pointer moves inside and past the
// screen's edges, clicks, drags, double clicks, waits, and now and then a
// close. The same seed gives the same script.
//
//   soak_script SEED [LINES [KEY...]] > script
//
// The KEYs are left out (a name alone with every modifier, "Alt+X" just so):
// keys that end a program at once would keep the runs short.
#include "pc/src/keys.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (int scan = 1; scan < 256; ++scan) {
        if (const pc::keys::Key* key = pc::keys::byScan(static_cast<std::uint8_t>(scan))) {
            names.emplace_back(key->name);
        }
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_script SEED [LINES]\n");
        return 2;
    }
    std::mt19937 random(static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    const long lines = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 400;
    const std::vector<std::string> names = keyNames();
    const std::vector<std::string> without(argv + (argc > 3 ? 3 : argc), argv + argc);
    auto leftOut = [&](const std::string& key, const std::string& name) {
        for (const std::string& k : without) {
            if (k == key || k == name) return true;
        }
        return false;
    };
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Mostly on the screen, sometimes well past an edge.
    auto coordinate = [&](int size) {
        return below(8) == 0 ? below(size + 400) - 200 : below(size);
    };
    const char* const buttons[] = {"", " right", " middle"};

    for (long line = 0; line < lines; ++line) {
        int what = below(100);
        if (what < 45) {
            std::string key;
            if (below(4) == 0) key += "Shift+";
            if (below(6) == 0) key += "Ctrl+";
            if (below(6) == 0) key += "Alt+";
            std::string name =
                names[static_cast<std::size_t>(below(static_cast<int>(names.size())))];
            key += name;
            // Some combinations give the BIOS nothing: the key alone then.
            if (!pc::keys::parse(key)) key = name;
            if (!pc::keys::parse(key) || leftOut(key, name)) continue;
            std::printf("key %s%s\n", key.c_str(), below(10) == 0 ? " 3" : "");
        } else if (what < 52) {
            std::string text;
            for (int n = 1 + below(12); n > 0; --n)
                text += static_cast<char>(' ' + below(95));
            // A leading blank or a lone '#' would read as something else.
            if (text[0] == ' ' || text[0] == '#') text[0] = 'x';
            std::printf("type %s\n", text.c_str());
        } else if (what < 65) {
            std::printf("move %d %d\n", coordinate(640), coordinate(480));
        } else if (what < 77) {
            std::printf("click %d %d%s\n", coordinate(640), coordinate(480),
                        buttons[below(8) == 0 ? 1 + below(2) : 0]);
        } else if (what < 82) {
            std::printf("dblclick %d %d\n", coordinate(640), coordinate(480));
        } else if (what < 90) {
            // A drag: press, a few moves, release.
            std::printf("down %d %d\n", coordinate(640), coordinate(480));
            for (int n = 1 + below(4); n > 0; --n)
                std::printf("move %d %d\n", coordinate(640), coordinate(480));
            std::printf("up %d %d\n", coordinate(640), coordinate(480));
        } else {
            std::printf("wait %d\n", below(5) == 0 ? below(3000) : below(200));
        }
    }
    // Now and then the window is closed at the end instead of the script
    // running out.
    if (below(4) == 0) std::printf("close\n");
    return 0;
}
