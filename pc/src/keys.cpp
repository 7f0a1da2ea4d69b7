/*
 * Turns key names, characters and host key presses into the 16-bit codes INT 16h returns, with the
 * scan code in the high byte and the character in the low one. One constant table holds every key
 * with its four codes, and the lookups by name, scan code, usage and character search it in order
 * and return pointers into it. A script's key goes through parse, which strips the modifiers,
 * finds the key and picks its code with codeFor. A window's key goes through translate, which
 * finds the key by its usage and either gives a code at once or leaves the character to a later
 * keyOfText. Nothing here changes after start-up, so calls may come in any order.
 */
#include "pc/src/keys.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace pc::keys {
namespace {

// k(0x1E, 'a') is 0x1E61. A ch above 0xFF would spill into the scan byte.
constexpr std::uint16_t k(unsigned scan, unsigned ch) {
    return static_cast<std::uint16_t>(scan << 8 | ch);
}

// A letter key: Ctrl gives the control character, Alt the bare scan code.
constexpr Key letter(const char* name, unsigned scan, char lower) {
    // The values follow the order of Key's fields and rest on ASCII, where the capital is 32 below
    // the small letter. For 'c' on scan code 0x2E they are 0x2E63, 0x2E43, Ctrl 0x2E03, Alt 0x2E00
    // and usage 0x06.
    return {name,
            static_cast<std::uint8_t>(scan),
            k(scan, static_cast<unsigned char>(lower)),
            k(scan, static_cast<unsigned char>(lower - 32)),
            k(scan, static_cast<unsigned>(lower - 'a' + 1)),
            k(scan, 0),
            true,
            static_cast<std::uint8_t>(0x04 + (lower - 'a'))};
}

// The IBM PC keyboard through INT 16h, including the enhanced keyboard's
// extra codes (F11, F12, Ctrl and Alt with the grey keys).
const Key kTable[] = {
    {"Esc", 0x01, k(0x01, 0x1B), k(0x01, 0x1B), k(0x01, 0x1B), k(0x01, 0), false, 0x29},
    {"1", 0x02, k(0x02, '1'), k(0x02, '!'), 0, k(0x78, 0), true, 0x1E},
    {"2", 0x03, k(0x03, '2'), k(0x03, '@'), k(0x03, 0), k(0x79, 0), true, 0x1F},
    {"3", 0x04, k(0x04, '3'), k(0x04, '#'), 0, k(0x7A, 0), true, 0x20},
    {"4", 0x05, k(0x05, '4'), k(0x05, '$'), 0, k(0x7B, 0), true, 0x21},
    {"5", 0x06, k(0x06, '5'), k(0x06, '%'), 0, k(0x7C, 0), true, 0x22},
    {"6", 0x07, k(0x07, '6'), k(0x07, '^'), k(0x07, 0x1E), k(0x7D, 0), true, 0x23},
    {"7", 0x08, k(0x08, '7'), k(0x08, '&'), 0, k(0x7E, 0), true, 0x24},
    {"8", 0x09, k(0x09, '8'), k(0x09, '*'), 0, k(0x7F, 0), true, 0x25},
    {"9", 0x0A, k(0x0A, '9'), k(0x0A, '('), 0, k(0x80, 0), true, 0x26},
    {"0", 0x0B, k(0x0B, '0'), k(0x0B, ')'), 0, k(0x81, 0), true, 0x27},
    {"-", 0x0C, k(0x0C, '-'), k(0x0C, '_'), k(0x0C, 0x1F), k(0x82, 0), true, 0x2D},
    {"=", 0x0D, k(0x0D, '='), k(0x0D, '+'), 0, k(0x83, 0), true, 0x2E},
    {"Backspace", 0x0E, k(0x0E, 0x08), k(0x0E, 0x08), k(0x0E, 0x7F), k(0x0E, 0), false, 0x2A},
    {"Tab", 0x0F, k(0x0F, 0x09), k(0x0F, 0), k(0x94, 0), k(0xA5, 0), false, 0x2B},
    letter("q", 0x10, 'q'),
    letter("w", 0x11, 'w'),
    letter("e", 0x12, 'e'),
    letter("r", 0x13, 'r'),
    letter("t", 0x14, 't'),
    letter("y", 0x15, 'y'),
    letter("u", 0x16, 'u'),
    letter("i", 0x17, 'i'),
    letter("o", 0x18, 'o'),
    letter("p", 0x19, 'p'),
    {"[", 0x1A, k(0x1A, '['), k(0x1A, '{'), k(0x1A, 0x1B), k(0x1A, 0), true, 0x2F},
    {"]", 0x1B, k(0x1B, ']'), k(0x1B, '}'), k(0x1B, 0x1D), k(0x1B, 0), true, 0x30},
    {"Enter", 0x1C, k(0x1C, 0x0D), k(0x1C, 0x0D), k(0x1C, 0x0A), k(0x1C, 0), false, 0x28},
    letter("a", 0x1E, 'a'),
    letter("s", 0x1F, 's'),
    letter("d", 0x20, 'd'),
    letter("f", 0x21, 'f'),
    letter("g", 0x22, 'g'),
    letter("h", 0x23, 'h'),
    letter("j", 0x24, 'j'),
    letter("k", 0x25, 'k'),
    letter("l", 0x26, 'l'),
    {";", 0x27, k(0x27, ';'), k(0x27, ':'), 0, k(0x27, 0), true, 0x33},
    {"'", 0x28, k(0x28, '\''), k(0x28, '"'), 0, k(0x28, 0), true, 0x34},
    {"`", 0x29, k(0x29, '`'), k(0x29, '~'), 0, k(0x29, 0), true, 0x35},
    {"\\", 0x2B, k(0x2B, '\\'), k(0x2B, '|'), k(0x2B, 0x1C), k(0x2B, 0), true, 0x31},
    letter("z", 0x2C, 'z'),
    letter("x", 0x2D, 'x'),
    letter("c", 0x2E, 'c'),
    letter("v", 0x2F, 'v'),
    letter("b", 0x30, 'b'),
    letter("n", 0x31, 'n'),
    letter("m", 0x32, 'm'),
    {",", 0x33, k(0x33, ','), k(0x33, '<'), 0, k(0x33, 0), true, 0x36},
    {".", 0x34, k(0x34, '.'), k(0x34, '>'), 0, k(0x34, 0), true, 0x37},
    {"/", 0x35, k(0x35, '/'), k(0x35, '?'), 0, k(0x35, 0), true, 0x38},
    {"KP*", 0x37, k(0x37, '*'), k(0x37, '*'), k(0x96, 0), k(0x37, 0), true, 0x55},
    {"Space", 0x39, k(0x39, ' '), k(0x39, ' '), k(0x39, ' '), k(0x39, ' '), true, 0x2C},
    {"F1", 0x3B, k(0x3B, 0), k(0x54, 0), k(0x5E, 0), k(0x68, 0), false, 0x3A},
    {"F2", 0x3C, k(0x3C, 0), k(0x55, 0), k(0x5F, 0), k(0x69, 0), false, 0x3B},
    {"F3", 0x3D, k(0x3D, 0), k(0x56, 0), k(0x60, 0), k(0x6A, 0), false, 0x3C},
    {"F4", 0x3E, k(0x3E, 0), k(0x57, 0), k(0x61, 0), k(0x6B, 0), false, 0x3D},
    {"F5", 0x3F, k(0x3F, 0), k(0x58, 0), k(0x62, 0), k(0x6C, 0), false, 0x3E},
    {"F6", 0x40, k(0x40, 0), k(0x59, 0), k(0x63, 0), k(0x6D, 0), false, 0x3F},
    {"F7", 0x41, k(0x41, 0), k(0x5A, 0), k(0x64, 0), k(0x6E, 0), false, 0x40},
    {"F8", 0x42, k(0x42, 0), k(0x5B, 0), k(0x65, 0), k(0x6F, 0), false, 0x41},
    {"F9", 0x43, k(0x43, 0), k(0x5C, 0), k(0x66, 0), k(0x70, 0), false, 0x42},
    {"F10", 0x44, k(0x44, 0), k(0x5D, 0), k(0x67, 0), k(0x71, 0), false, 0x43},
    {"Home", 0x47, k(0x47, 0), k(0x47, 0), k(0x77, 0), k(0x97, 0), false, 0x4A},
    {"Up", 0x48, k(0x48, 0), k(0x48, 0), k(0x8D, 0), k(0x98, 0), false, 0x52},
    {"PgUp", 0x49, k(0x49, 0), k(0x49, 0), k(0x84, 0), k(0x99, 0), false, 0x4B},
    {"KP-", 0x4A, k(0x4A, '-'), k(0x4A, '-'), k(0x8E, 0), k(0x4A, 0), true, 0x56},
    {"Left", 0x4B, k(0x4B, 0), k(0x4B, 0), k(0x73, 0), k(0x9B, 0), false, 0x50},
    {"KP5", 0x4C, k(0x4C, 0), k(0x4C, '5'), k(0x8F, 0), 0, false, 0x5D},
    {"Right", 0x4D, k(0x4D, 0), k(0x4D, 0), k(0x74, 0), k(0x9D, 0), false, 0x4F},
    {"KP+", 0x4E, k(0x4E, '+'), k(0x4E, '+'), k(0x90, 0), k(0x4E, 0), true, 0x57},
    {"End", 0x4F, k(0x4F, 0), k(0x4F, 0), k(0x75, 0), k(0x9F, 0), false, 0x4D},
    {"Down", 0x50, k(0x50, 0), k(0x50, 0), k(0x91, 0), k(0xA0, 0), false, 0x51},
    {"PgDn", 0x51, k(0x51, 0), k(0x51, 0), k(0x76, 0), k(0xA1, 0), false, 0x4E},
    {"Insert", 0x52, k(0x52, 0), k(0x52, 0), k(0x92, 0), k(0xA2, 0), false, 0x49},
    {"Delete", 0x53, k(0x53, 0), k(0x53, 0), k(0x93, 0), k(0xA3, 0), false, 0x4C},
    {"F11", 0x57, k(0x85, 0), k(0x87, 0), k(0x89, 0), k(0x8B, 0), false, 0x44},
    {"F12", 0x58, k(0x86, 0), k(0x88, 0), k(0x8A, 0), k(0x8C, 0), false, 0x45},
};

// Keys of today's keyboards that stand for a key of the table above: the
// keypad's digits (the BIOS keeps the keypad scan code) and keypad Enter and /.
constexpr struct {
    // The usage is looked up and the scan code must be one in kTable, or byScan finds no key for
    // it. Keypad 1, usage 0x59, gives 0x4F, the End key. Keypad 5 is absent because kTable has its
    // usage already.
    std::uint8_t usage, scan;
} kSecondKeys[] = {
    {0x32, 0x2B}, // the non-US # key next to Enter: the \ key
    {0x54, 0x35}, {0x58, 0x1C}, {0x59, 0x4F}, {0x5A, 0x50}, {0x5B, 0x51}, {0x5C, 0x4B},
    {0x5E, 0x4D}, {0x5F, 0x47}, {0x60, 0x48}, {0x61, 0x49}, {0x62, 0x52}, {0x63, 0x53},
};

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7F
        // can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Code page 437 upper half as Unicode code points.
constexpr std::array<std::uint16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

} // namespace

// Compares whole names, so "Ctrl+a" finds nothing here; parse takes the prefixes off first. The
// pointer stays valid for the whole run, as it points into kTable.
const Key* byName(std::string_view name) {
    for (const Key& key : kTable) {
        if (equalNoCase(name, key.name)) return &key;
    }
    return nullptr;
}

const Key* byScan(std::uint8_t scan) {
    for (const Key& key : kTable) {
        if (key.scan == scan) return &key;
    }
    return nullptr;
}

// Looks in kTable first and in the second keys after it. No usage stands in both, so the order
// decides nothing, and 0 can mean "none" because no key has scan code 0.
std::uint8_t scanOfUsage(std::uint16_t usage) {
    for (const Key& key : kTable) {
        if (key.usage == usage) return key.scan;
    }
    for (const auto& second : kSecondKeys) {
        if (second.usage == usage) return second.scan;
    }
    return 0;
}

const Key* byChar(char c, bool* shifted) {
    auto ch = static_cast<unsigned char>(c);
    for (const Key& key : kTable) {
        // So '*' is the 8 key with Shift and '+' the = key with Shift, not KP* and KP+.
        if (key.name[0] == 'K' && key.name[1] == 'P') continue; // prefer the main block
        // typesText keeps out keys whose low byte is a control character: 0x0D would otherwise
        // match Enter. The unshifted code is tried first, so a space, the same in both, needs no
        // Shift.
        if ((key.normal & 0xFF) == ch && key.typesText) {
            if (shifted) *shifted = false;
            return &key;
        }
        if ((key.shift & 0xFF) == ch && key.typesText) {
            if (shifted) *shifted = true;
            return &key;
        }
    }
    // *shifted is left as it was here, so a caller sets it beforehand if it reads it after a
    // failure.
    return nullptr;
}

// Only kShift is tested, not kRightShift, so translate folds both Shift keys into kShift before it
// calls this. A result of 0 means the key gives nothing in that state, as Ctrl+1 does.
std::uint16_t codeFor(const Key& key, std::uint8_t modifiers) {
    if (modifiers & kAlt) return key.alt;
    if (modifiers & kCtrl) return key.ctrl;
    if (modifiers & kShift) return key.shift;
    return key.normal;
}

// Takes the text apart from the left: prefixes in any order and number, then a raw code, a single
// character or a key name. Anything that gives no code returns nullopt. "Ctrl+c" ends as 0x2E03
// with kCtrl.
std::optional<Parsed> parse(std::string_view text) {
    std::uint8_t modifiers = 0;
    for (;;) {
        auto take = [&](std::string_view prefix, std::uint8_t bit) {
            // The text must be longer than the prefix, so something is left to name the key.
            // "Shift++" loses "Shift+" and leaves "+", which types 0x0D2B.
            if (text.size() > prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix)) {
                text.remove_prefix(prefix.size());
                modifiers |= bit;
                return true;
            }
            return false;
        };
        if (!take("Shift+", kShift) && !take("Ctrl+", kCtrl) && !take("Alt+", kAlt)) break;
    }
    // Exactly four hex digits, so the value fits 16 bits. The modifiers do not alter a raw code;
    // they are only passed on: "Shift+0x1E61" stays 0x1E61.
    if (text.size() == 6 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string digits(text.substr(2));
        char* end = nullptr;
        unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        if (end && *end == '\0') return Parsed{static_cast<std::uint16_t>(value), modifiers};
        return std::nullopt;
    }
    if (text.size() == 1) {
        // A single character stands for the key that types it; an upper-case
        // letter or a shifted symbol implies Shift.
        bool shifted = false;
        // This comes before byName, which ignores case and would lose the Shift in "A". "A" gives
        // 0x1E41 with kShift, and "Ctrl+A" gives 0x1E01 with both bits, as Ctrl wins in codeFor.
        const Key* key = byChar(text[0], &shifted);
        if (!key) return std::nullopt;
        if (shifted) modifiers |= kShift;
        std::uint16_t code = codeFor(*key, modifiers);
        // A key can exist and still have no code with these modifiers: "Ctrl+1" is refused here.
        if (code == 0) return std::nullopt;
        return Parsed{code, modifiers};
    }
    const Key* key = byName(text);
    if (!key) return std::nullopt;
    std::uint16_t code = codeFor(*key, modifiers);
    if (code == 0) return std::nullopt;
    return Parsed{code, modifiers};
}

// Printable ASCII passes unchanged and the rest is searched for in the upper half, where entry i
// is byte 0x80 + i: U+00E9 is entry 2, so 0x82. Control characters and 0x7F give 0, the same as a
// character the code page lacks.
std::uint8_t cp437FromUnicode(std::uint32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    for (std::size_t i = 0; i < kCp437High.size(); ++i) {
        if (kCp437High[i] == codePoint) return static_cast<std::uint8_t>(0x80 + i);
    }
    return 0;
}

namespace {

constexpr std::uint16_t kUsageKeypad1 = 0x59, kUsageKeypad5 = 0x5D, kUsageKeypad0 = 0x62,
                        kUsageKeypadPeriod = 0x63;

bool isKeypadDigit(std::uint16_t usage) {
    // One range is enough, since the usages run on without a gap: 1 to 9 are 0x59 to 0x61, then 0
    // and the period.
    return usage >= kUsageKeypad1 && usage <= kUsageKeypadPeriod;
}

// The character a keypad digit key types (isKeypadDigit).
char keypadChar(std::uint16_t usage) {
    // The period and 0 come after 9 in the usages, so they must be dealt with before the sum
    // below, which would give ':' for 0. Usage 0x5B gives '1' + 2, so '3'.
    if (usage == kUsageKeypadPeriod) return '.';
    if (usage == kUsageKeypad0) return '0';
    return static_cast<char>('1' + (usage - kUsageKeypad1));
}

} // namespace

// Decides in a fixed order: a keypad 5 that does not type, keys without a scan code, Alt or Ctrl,
// typing keypad digits, keys that type text, and last the keys that do not. Each step returns, so
// a later one can count on the earlier cases being gone.
BiosKey translate(const HostKey& host) {
    const bool alt = host.shiftState & kAlt;
    const bool ctrl = host.shiftState & kCtrl;
    const bool shift = host.shiftState & (kShift | kRightShift);
    const bool numLock = host.shiftState & kNumLock;
    BiosKey out;
    // The keypad's digits make their code here: a window system sends no
    // text for some of their states.
    const bool keypad = isKeypadDigit(host.usage);
    // Num Lock and Shift cancel each other: with one of them keypad 1 types '1', with both or
    // neither it is End.
    const bool keypadTypes = keypad && numLock != shift;
    // Set before the early returns, so the caller is told to drop the text even when no code comes
    // out.
    out.ignoresText = alt || ctrl || keypad;
    // This must come before the table is used, as KP5 has codes there that would be given
    // otherwise.
    if (host.usage == kUsageKeypad5 && !keypadTypes) return out;
    const std::uint8_t scan = scanOfUsage(host.usage);
    if (!scan) return out;
    const Key* key = byScan(scan);
    if (!key) return out;
    if (alt || ctrl) {
        char letter = host.letter;
        // The layout's letter comes first; the typed character only stands in for it. The limit of
        // 128 keeps std::isalpha within the values it accepts.
        if (!letter && host.typed < 128 && std::isalpha(static_cast<int>(host.typed)))
            letter = static_cast<char>(std::tolower(static_cast<int>(host.typed)));
        // On a layout with 'a' where the table has q, Alt gives 0x1E00, the code of A, not 0x1000.
        // A key that types no text, such as F1, keeps its place, and so does a text key with no
        // letter known.
        if (key->typesText && letter >= 'a' && letter <= 'z') {
            if (const Key* byLetter = byChar(letter, nullptr)) key = byLetter;
        }
        // Just one bit is passed, so Alt wins when both are held and Shift plays no part.
        out.code = codeFor(*key, alt ? kAlt : kCtrl);
        return out;
    }
    if (keypadTypes) {
        // byScan found the grey key here, End for keypad 1, whose own code has no character. The
        // digit is joined to its scan code instead: 0x4F31.
        out.code = static_cast<std::uint16_t>(scan << 8 | keypadChar(host.usage));
        return out;
    }
    if (key->typesText) {
        // With the character known the code is ready now. Otherwise code stays 0 and textScan
        // tells the caller which scan code to hand to keyOfText when the text arrives.
        if (host.typed)
            out.code = keyOfText(host.typed, scan);
        else
            out.textScan = scan;
        return out;
    }
    out.code = codeFor(*key, shift ? kShift : 0);
    return out;
}

// Joins the character to the scan code of the key pressed, not of the key that types it on the PC:
// 'a' typed on scan code 0x10 gives 0x1061.
std::uint16_t keyOfText(std::uint32_t codePoint, std::uint8_t scan) {
    const std::uint8_t c = cp437FromUnicode(codePoint);
    if (!c) return 0;
    // With no key given, 'A' finds its own and gives 0x1E41. A character no key types, such as
    // U+00E9, keeps scan code 0 and gives 0x0082.
    if (!scan) {
        const Key* key = byChar(static_cast<char>(c), nullptr);
        scan = key ? key->scan : 0;
    }
    return static_cast<std::uint16_t>(scan << 8 | c);
}

// Bytes below 0x80 stand for themselves; the others index the table from 0x80, so 0x82 gives
// U+00E9.
std::uint32_t unicodeFromCp437(std::uint8_t byte) {
    return byte < 0x80 ? byte : kCp437High[byte - 0x80];
}

} // namespace pc::keys
