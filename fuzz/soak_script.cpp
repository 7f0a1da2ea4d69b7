// Writes a random input script for the soak (see soak_lines.h).
//
//   soak_script SEED [LINES [KEY...]] > script
//
// The KEYs are left out: a name alone with every modifier, a combination
// ("Alt+Q") in every spelling, and every key that gives the same code or
// character.
#include "fuzz/soak_lines.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_script SEED [LINES [KEY...]]\n");
        return 2;
    }
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const long lines = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 400;
    const std::vector<std::string> without(argv + (argc > 3 ? 3 : argc), argv + argc);
    const std::string text = soak::script(seed, lines, without);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
