/*
 * Builds Settings from NAME=value text and checks the resulting fields. One test runs a table of
 * DOS versions through fromText, the other mixes several names and checks the defaults that follow
 * from them.
 */
#include "pc/pc.h"

#include <gtest/gtest.h>

TEST(Settings, DosVersionAsDosWritesIt) {
    struct Case {
        const char* text;
        int major, minor; // the default 6.22 when the text is refused
    } cases[] = {
        {"3.3", 3, 30},  {"3.30", 3, 30}, {"3.03", 3, 3},  {"3.1", 3, 10},  {"6.22", 6, 22},
        {"10.0", 10, 0}, {"2.11", 2, 11}, {"3.", 6, 22},   {".3", 6, 22},   {"3.300", 6, 22},
        {"3", 6, 22},    {"0.5", 6, 22},  {"3.3x", 6, 22}, {"-3.3", 6, 22}, {"100.1", 6, 22},
        {"3.-1", 6, 22}, {"3 .3", 6, 22},
    };
    // A single digit after the point means tens: 3.3 and 3.30 both give minor 30, while 3.03 gives
    // 3. Refused text leaves both numbers at their defaults.
    for (const Case& c : cases) {
        const pc::Settings s =
            pc::Settings::fromText("test", std::string("PC_DOS_VERSION=") + c.text + "\n");
        EXPECT_EQ(s.dosMajor, c.major) << c.text;
        EXPECT_EQ(s.dosMinor, c.minor) << c.text;
    }
}

TEST(Settings, ReadsNameValueLines) {
    // JUNK has no equals sign and must not disturb the values read before it.
    const pc::Settings s = pc::Settings::fromText(
        "test", "PC_SCRIPT=/tmp/x\nPC_PRINTER=|lpr -P a\nPC_MOUSE=0\nPC_SCALE=3\nJUNK\n");
    EXPECT_EQ(s.scriptPath, "/tmp/x");
    EXPECT_TRUE(s.hasScript);
    EXPECT_EQ(s.video, pc::VideoBackend::Headless); // a script without PC_VIDEO
    EXPECT_EQ(s.clock, pc::ClockKind::Virtual);
    EXPECT_EQ(s.printer, "|lpr -P a");
    EXPECT_FALSE(s.mouse);
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.title, "test");
    // Nothing set, no display: no window.
    EXPECT_EQ(pc::Settings::fromText("test", "").video, pc::VideoBackend::None);
}
