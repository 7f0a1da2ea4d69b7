// The input script of the headless runs: one command per line, made into
// steps that the machine delivers one at a time (a repeated key stays one
// step, so a script's size in memory follows its length).
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc::script {

struct Step {
    enum Kind { Key, Mouse, Wait, Snap, Close } kind = Key;
    std::uint16_t code = 0;     // Key: BIOS code
    std::uint8_t modifiers = 0; // Key: shift-state bits
    unsigned count = 1;         // Key: times it is pressed
    int x = 0, y = 0;           // Mouse: position
    int buttons = 0;            // Mouse: buttons held after the step
    unsigned ms = 0;            // Wait
    std::string file;           // Snap
    int line = 0;
};

struct Error : std::runtime_error {
    Error(int lineNo, const std::string& what)
        : std::runtime_error("line " + std::to_string(lineNo) + ": " + what), line(lineNo) {}
    int line;
};

constexpr long kMaxKeyRepeat = 1000000;

// Throws Error naming the first malformed line.
std::vector<Step> parse(const std::string& text);

} // namespace pc::script
