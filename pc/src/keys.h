// The PC keyboard as the BIOS reports it: every physical key with the code it
// gives alone, with Shift, with Ctrl and with Alt; and the one translation of
// the keys a window system reports into those codes.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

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
    bool typesText;     // gives a printable character without Ctrl or Alt
    std::uint8_t usage; // the USB HID usage of the key on today's keyboards
};

// Bits of the BIOS shift state; kShift is the left Shift.
enum Modifier : std::uint8_t {
    kRightShift = 0x01,
    kShift = 0x02,
    kCtrl = 0x04,
    kAlt = 0x08,
    kNumLock = 0x20,
    kCapsLock = 0x40
};

// The key with that script name ("a" and "A" are the same key; the case of a
// letter only matters to codeFor), or null.
const Key* byName(std::string_view name);
const Key* byScan(std::uint8_t scan);
// The PC scan code of a key of today's keyboards by its USB HID usage (page
// 7), 0 for keys the PC keyboard lacks. The keypad's digit keys give the
// scan codes of the grey keys they double (their own when they type), keypad
// Enter and / those of the main keys.
std::uint8_t scanOfUsage(std::uint16_t usage);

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
// The Unicode code point of a code page 437 byte of 0x20 and above.
std::uint32_t unicodeFromCp437(std::uint8_t byte);

// A key pressed on today's keyboard, as a window system reports it.
struct HostKey {
    std::uint16_t usage = 0;     // where it is: its USB HID usage (page 7)
    std::uint8_t shiftState = 0; // BIOS shift-state bits held with it (kAlt: the left Alt)
    char letter = 0;             // the letter the layout puts on it, 'a'..'z'; 0 when not known
    std::uint32_t typed = 0;     // the character it types (Unicode); 0: its text comes apart
};

// What the BIOS makes of a host key.
struct BiosKey {
    std::uint16_t code = 0; // the key for the BIOS buffer; 0 when none (or not yet)
    // Not 0: the key types text that the host reports apart, and its code is
    // keyOfText(the character, textScan).
    std::uint8_t textScan = 0;
    // Text the host reports for this press is no key of its own: the BIOS
    // gives Alt+X, Ctrl+1 and the keypad's digits their key's code alone.
    bool ignoresText = false;
};

// The one translation of every window: the keypad's digits type with Num
// Lock or Shift (not both) and keypad 5 gives a code only when it types; with
// Alt or Ctrl a letter key follows the letter printed on it, whatever the
// layout; a key that types gives its character on its own scan code.
BiosKey translate(const HostKey& key);

// The BIOS key for a character the host typed on the key of that scan code
// (0: the key that types the character); 0 when the PC has no such character.
std::uint16_t keyOfText(std::uint32_t codePoint, std::uint8_t scan);

} // namespace pc::keys
