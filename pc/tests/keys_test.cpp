#include "pc/src/keys.h"

#include <gtest/gtest.h>

TEST(Keys, ScriptNamesGiveBiosCodes) {
    struct Case {
        const char* text;
        std::uint16_t code;
    } cases[] = {
        {"Esc", 0x011B},    {"Enter", 0x1C0D},      {"Tab", 0x0F09},       {"Shift+Tab", 0x0F00},
        {"Alt+N", 0x3100},  {"Alt+x", 0x2D00},      {"F1", 0x3B00},        {"F10", 0x4400},
        {"Up", 0x4800},     {"Ctrl+Right", 0x7400}, {"Backspace", 0x0E08}, {"Space", 0x3920},
        {"a", 0x1E61},      {"A", 0x1E41},          {"3", 0x0433},         {"0x1234", 0x1234},
        {"Ctrl+a", 0x1E01}, {"Alt+1", 0x7800},      {"Shift+F1", 0x5400},  {"F12", 0x8600},
    };
    for (const Case& c : cases) {
        auto parsed = pc::keys::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->code, c.code) << c.text;
    }
    EXPECT_FALSE(pc::keys::parse("Hyper+a"));
    EXPECT_FALSE(pc::keys::parse("0x12"));
}

// Today's keys by USB HID usage (what the window system reports) and the PC
// scan code each gives: every key the window maps, the keypad's second keys
// among them.
TEST(Keys, UsbUsagesGivePcScanCodes) {
    struct Case {
        std::uint16_t usage;
        std::uint8_t scan;
    } cases[] = {
        {0x04, 0x1E}, // A
        {0x05, 0x30}, // B
        {0x06, 0x2E}, // C
        {0x07, 0x20}, // D
        {0x08, 0x12}, // E
        {0x09, 0x21}, // F
        {0x0A, 0x22}, // G
        {0x0B, 0x23}, // H
        {0x0C, 0x17}, // I
        {0x0D, 0x24}, // J
        {0x0E, 0x25}, // K
        {0x0F, 0x26}, // L
        {0x10, 0x32}, // M
        {0x11, 0x31}, // N
        {0x12, 0x18}, // O
        {0x13, 0x19}, // P
        {0x14, 0x10}, // Q
        {0x15, 0x13}, // R
        {0x16, 0x1F}, // S
        {0x17, 0x14}, // T
        {0x18, 0x16}, // U
        {0x19, 0x2F}, // V
        {0x1A, 0x11}, // W
        {0x1B, 0x2D}, // X
        {0x1C, 0x15}, // Y
        {0x1D, 0x2C}, // Z
        {0x1E, 0x02}, // 1
        {0x1F, 0x03}, // 2
        {0x20, 0x04}, // 3
        {0x21, 0x05}, // 4
        {0x22, 0x06}, // 5
        {0x23, 0x07}, // 6
        {0x24, 0x08}, // 7
        {0x25, 0x09}, // 8
        {0x26, 0x0A}, // 9
        {0x27, 0x0B}, // 0
        {0x28, 0x1C}, // RETURN
        {0x29, 0x01}, // ESCAPE
        {0x2A, 0x0E}, // BACKSPACE
        {0x2B, 0x0F}, // TAB
        {0x2C, 0x39}, // SPACE
        {0x2D, 0x0C}, // MINUS
        {0x2E, 0x0D}, // EQUALS
        {0x2F, 0x1A}, // LEFTBRACKET
        {0x30, 0x1B}, // RIGHTBRACKET
        {0x31, 0x2B}, // BACKSLASH
        {0x32, 0x2B}, // NONUSHASH
        {0x33, 0x27}, // SEMICOLON
        {0x34, 0x28}, // APOSTROPHE
        {0x35, 0x29}, // GRAVE
        {0x36, 0x33}, // COMMA
        {0x37, 0x34}, // PERIOD
        {0x38, 0x35}, // SLASH
        {0x3A, 0x3B}, // F1
        {0x3B, 0x3C}, // F2
        {0x3C, 0x3D}, // F3
        {0x3D, 0x3E}, // F4
        {0x3E, 0x3F}, // F5
        {0x3F, 0x40}, // F6
        {0x40, 0x41}, // F7
        {0x41, 0x42}, // F8
        {0x42, 0x43}, // F9
        {0x43, 0x44}, // F10
        {0x44, 0x57}, // F11
        {0x45, 0x58}, // F12
        {0x49, 0x52}, // INSERT
        {0x4A, 0x47}, // HOME
        {0x4B, 0x49}, // PAGEUP
        {0x4C, 0x53}, // DELETE
        {0x4D, 0x4F}, // END
        {0x4E, 0x51}, // PAGEDOWN
        {0x4F, 0x4D}, // RIGHT
        {0x50, 0x4B}, // LEFT
        {0x51, 0x50}, // DOWN
        {0x52, 0x48}, // UP
        {0x54, 0x35}, // KP_DIVIDE
        {0x55, 0x37}, // KP_MULTIPLY
        {0x56, 0x4A}, // KP_MINUS
        {0x57, 0x4E}, // KP_PLUS
        {0x58, 0x1C}, // KP_ENTER
        {0x59, 0x4F}, // KP_1
        {0x5A, 0x50}, // KP_2
        {0x5B, 0x51}, // KP_3
        {0x5C, 0x4B}, // KP_4
        {0x5D, 0x4C}, // KP_5
        {0x5E, 0x4D}, // KP_6
        {0x5F, 0x47}, // KP_7
        {0x60, 0x48}, // KP_8
        {0x61, 0x49}, // KP_9
        {0x62, 0x52}, // KP_0
        {0x63, 0x53}, // KP_PERIOD
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::keys::scanOfUsage(c.usage), c.scan) << std::hex << c.usage;
    // Keys the PC keyboard lacks give nothing.
    for (std::uint16_t usage : {0x00, 0x39, 0x46, 0x53, 0x64, 0xE0, 0x1FF})
        EXPECT_EQ(pc::keys::scanOfUsage(usage), 0) << std::hex << usage;
}

// Keys as windows report them (usage, shift state, the layout's letter or the
// typed character) and what the BIOS buffer gets.
TEST(Keys, HostKeysGiveTheBiosKey) {
    using pc::keys::HostKey;
    constexpr std::uint8_t kNone = 0, kShift = 0x02, kRightShift = 0x01, kCtrl = 0x04, kAlt = 0x08,
                           kNum = 0x20;
    struct Case {
        const char* what;
        HostKey key;
        std::uint16_t code;
        std::uint8_t textScan;
        bool ignoresText;
    } cases[] = {
        {"a, its text apart", {0x04, kNone, 'a', 0}, 0, 0x1E, false},
        {"a typed", {0x04, kNone, 0, 'a'}, 0x1E61, 0, false},
        {"Shift+a typed", {0x04, kShift, 0, 'A'}, 0x1E41, 0, false},
        {"e acute on the 2 key", {0x1F, kNone, 0, 0xE9}, 0x0382, 0, false},
        {"a character the PC lacks", {0x08, kNone, 0, 0x20AC}, 0, 0, false},
        {"Alt+x", {0x1B, kAlt, 'x', 0}, 0x2D00, 0, true},
        {"Alt on the key a layout calls a", {0x14, kAlt, 'a', 0}, 0x1E00, 0, true},
        {"Alt with the typed letter", {0x14, kAlt, 0, 'A'}, 0x1E00, 0, true},
        {"Ctrl on the key a layout calls y", {0x1D, kCtrl, 'y', 0}, 0x1519, 0, true},
        {"Alt+1 typing a symbol", {0x1E, kAlt, 0, '&'}, 0x7800, 0, true},
        {"Ctrl+2", {0x1F, kCtrl, 0, 0}, 0x0300, 0, true},
        {"Ctrl+1 gives nothing", {0x1E, kCtrl, 0, 0}, 0, 0, true},
        {"Enter", {0x28, kNone, 0, 0}, 0x1C0D, 0, false},
        {"right Shift+Tab", {0x2B, kRightShift, 0, 0}, 0x0F00, 0, false},
        {"F1", {0x3A, kNone, 0, 0}, 0x3B00, 0, false},
        {"Shift+F1", {0x3A, kShift, 0, 0}, 0x5400, 0, false},
        {"Ctrl+F1", {0x3A, kCtrl, 0, 0}, 0x5E00, 0, true},
        {"keypad 7 with Num Lock", {0x5F, kNum, 0, '7'}, 0x4737, 0, true},
        {"keypad 7 without: Home", {0x5F, kNone, 0, 0}, 0x4700, 0, true},
        {"keypad 7 with Num Lock and Shift: Home", {0x5F, kNum | kShift, 0, 0}, 0x4700, 0, true},
        {"keypad 7 with Shift alone types", {0x5F, kShift, 0, 0}, 0x4737, 0, true},
        {"keypad 5 without Num Lock", {0x5D, kNone, 0, 0}, 0, 0, true},
        {"keypad 5 with Num Lock", {0x5D, kNum, 0, 0}, 0x4C35, 0, true},
        {"keypad . with Num Lock", {0x63, kNum, 0, 0}, 0x532E, 0, true},
        {"keypad 0 with Num Lock", {0x62, kNum, 0, 0}, 0x5230, 0, true},
        {"keypad Enter", {0x58, kNone, 0, 0}, 0x1C0D, 0, false},
        {"keypad / typed", {0x54, kNone, 0, '/'}, 0x352F, 0, false},
        {"keypad * typed", {0x55, kNone, 0, '*'}, 0x372A, 0, false},
        {"Caps Lock", {0x39, kNone, 0, 0}, 0, 0, false},
        {"a key the PC lacks, with Alt", {0x46, kAlt, 0, 0}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pc::keys::BiosKey bios = pc::keys::translate(c.key);
        EXPECT_EQ(bios.code, c.code) << std::hex << bios.code;
        EXPECT_EQ(bios.textScan, c.textScan);
        EXPECT_EQ(bios.ignoresText, c.ignoresText);
    }
    // Text that comes apart: on the key pressed, or on the key that types it.
    EXPECT_EQ(pc::keys::keyOfText('a', 0x1E), 0x1E61);
    EXPECT_EQ(pc::keys::keyOfText('A', 0), 0x1E41);
    EXPECT_EQ(pc::keys::keyOfText('?', 0), 0x353F);
    EXPECT_EQ(pc::keys::keyOfText(0xE9, 0), 0x0082);
    EXPECT_EQ(pc::keys::keyOfText(0x20AC, 0x12), 0);
}
