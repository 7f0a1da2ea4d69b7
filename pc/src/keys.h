// The PC keyboard as the BIOS reports it: every physical key with the code it
// gives alone, with Shift, with Ctrl and with Alt.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc::keys {

struct Key {
    const char* name;     // script name ("a", "Enter", "F1", ...)
    std::uint8_t scan;    // set-1 scan code
    std::uint16_t normal; // codes: scan x 256 + character; 0 = the BIOS gives nothing
    std::uint16_t shift;
    std::uint16_t ctrl;
    std::uint16_t alt;
    bool typesText; // gives a printable character without Ctrl or Alt
};

enum Modifier : std::uint8_t { kShift = 0x02, kCtrl = 0x04, kAlt = 0x08 };

// The key with that script name ("a" and "A" are the same key; the case of a
// letter only matters to codeFor), or null.
const Key* byName(std::string_view name);
const Key* byScan(std::uint8_t scan);
// The key that types the ASCII character c without modifiers or with Shift;
// sets *shifted when Shift is needed. Null for characters no key types.
const Key* byChar(char c, bool* shifted);

// The BIOS code of a key with modifiers (bits of Modifier); Alt wins over
// Ctrl, Ctrl over Shift.
std::uint16_t codeFor(const Key& key, std::uint8_t modifiers);

// Parses a script key: a name with any "Shift+", "Ctrl+", "Alt+" prefixes, a
// single character, or a raw code "0xSSCC". Also gives the shift-state bits
// the key is typed with.
struct Parsed {
    std::uint16_t code;
    std::uint8_t modifiers;
};
std::optional<Parsed> parse(std::string_view text);

// Code page 437 byte for a Unicode code point, 0 when it has none.
std::uint8_t cp437FromUnicode(std::uint32_t codePoint);

} // namespace pc::keys
