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
