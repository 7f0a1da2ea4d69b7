/*
 * Checks how settings given in a page's address are read, in three steps: the query is split into
 * decoded pairs, the pairs are sorted into settings taken and names ignored, and that result is
 * written as JSON. The first two tests run tables of queries. The lists are compared in order, so
 * the order of the pairs in the address matters too.
 */
#include "pc/src/address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pc::address::Pair;

TEST(Address, AQueryIsReadAsTheBrowserReadsIt) {
    struct Case {
        std::string query;
        std::vector<Pair> pairs;
    };
    // Empty pieces between "&" vanish, only the first "=" splits a pair, and a "%" without two
    // hexadecimal digits stays as it is. For broken UTF-8 the count of U+FFFD matters: after ED
    // only 80 to 9F may follow, so in ED A0 80 each byte fails by itself and gives three, while
    // the cut-off E2 82 is one sequence and gives one.
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1", {{"a", "1"}}}, // the "?" is optional
        {"?&&a&=x&b==c", {{"a", ""}, {"", "x"}, {"b", "=c"}}},
        {"?a+b=c+d%20e", {{"a b", "c d e"}}},
        {"?%41%4a%4A=%zz%4%", {{"AJJ", "%zz%4%"}}},
        {"?n=%2B%26%3D", {{"n", "+&="}}},
        {"?n=%00x", {{"n", std::string("\0x", 2)}}},
        {"?n=%C3%A9", {{"n", "\xC3\xA9"}}},
        // Malformed UTF-8: each broken sequence one U+FFFD, the byte that
        // broke it read afresh.
        {"?n=%C3", {{"n", "\xEF\xBF\xBD"}}},
        {"?n=%C3A",
         {{"n", "\xEF\xBF\xBD"
                "A"}}},
        {"?n=%E2%82", {{"n", "\xEF\xBF\xBD"}}},
        {"?n=%ED%A0%80", {{"n", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}}}, // a surrogate
        {"?n=%F4%90%80%80", {{"n", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}}},
        {"?n=%F0%9F%98%80", {{"n", "\xF0\x9F\x98\x80"}}},
        {"?n=%FF%C0%80", {{"n", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(pc::address::queryPairs(c.query), c.pairs);
    }
}

TEST(Address, OnlyTheSettingsAnAddressMayGiveAreTaken) {
    struct Case {
        std::string query;
        std::vector<Pair> taken;
        std::vector<std::string> ignored;
    };
    // A name can end up in both lists: PC_MOUSE=1 is taken and a later PC_MOUSE=2 refused without
    // undoing it. Whether there is a script is judged over the whole query, so PC_TIME may come
    // before PC_SCRIPT, and a refused script name takes the clock down with it. The last time
    // begins with a full-width digit two, which does not count as a digit.
    const Case cases[] = {
        {"?PC_MOUSE=0", {{"PC_MOUSE", "0"}}, {}},
        {"?PC_MOUSE=yes", {}, {"PC_MOUSE"}},
        {"?PC_MOUSE=1&PC_MOUSE=0", {{"PC_MOUSE", "0"}}, {}}, // the last one given
        {"?PC_MOUSE=1&PC_MOUSE=2", {{"PC_MOUSE", "1"}}, {"PC_MOUSE"}},
        // Settings that name files, or could end the program at once.
        {"?PC_FIRST_FRAME_LOG=/save/globrain.cfg&PC_SOUND_LOG=x&PC_PRINTER=y",
         {},
         {"PC_FIRST_FRAME_LOG", "PC_SOUND_LOG", "PC_PRINTER"}},
        {"?VELK=/tmp&PC_VIDEO=headless&PC_DOS_VERSION=2.0&PC_SCALE=3",
         {},
         {"VELK", "PC_VIDEO", "PC_DOS_VERSION", "PC_SCALE"}},
        {"?pc_mouse=0", {}, {"pc_mouse"}},
        // The clock and its start only with a script beside the page.
        {"?PC_CLOCK=virtual&PC_TIME=2026-01-02T03:04:05", {}, {"PC_CLOCK", "PC_TIME"}},
        {"?PC_TIME=2026-01-02T03:04:05&PC_SCRIPT=play-1.script&PC_CLOCK=virtual",
         {{"PC_TIME", "2026-01-02T03:04:05"},
          {"PC_SCRIPT", "play-1.script"},
          {"PC_CLOCK", "virtual"}},
         {}},
        {"?PC_SCRIPT=../globrain.html&PC_CLOCK=virtual", {}, {"PC_SCRIPT", "PC_CLOCK"}},
        {"?PC_SCRIPT=a.script.script", {}, {"PC_SCRIPT"}},
        {"?PC_SCRIPT=.script", {}, {"PC_SCRIPT"}},
        {"?PC_SCRIPT=a%2Fb.script", {}, {"PC_SCRIPT"}},
        {"?PC_SCRIPT=a.script%0A", {}, {"PC_SCRIPT"}},
        {"?PC_SCRIPT=x.script&PC_CLOCK=fast", {{"PC_SCRIPT", "x.script"}}, {"PC_CLOCK"}},
        {"?PC_SCRIPT=x.script&PC_TIME=2026-1-02T03:04:05",
         {{"PC_SCRIPT", "x.script"}},
         {"PC_TIME"}},
        {"?PC_SCRIPT=x.script&PC_TIME=%EF%BC%92026-01-02T03:04:05",
         {{"PC_SCRIPT", "x.script"}},
         {"PC_TIME"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const pc::address::Taken t = pc::address::settingsFrom(c.query);
        EXPECT_EQ(t.settings, c.taken);
        EXPECT_EQ(t.ignored, c.ignored);
    }
}

TEST(Address, ThePageGetsItAsJson) {
    // The ignored name decodes to a quote, a backslash and a control character, each of which JSON
    // must escape.
    EXPECT_EQ(pc::address::toJson(pc::address::settingsFrom("?PC_MOUSE=0&a%22%5C%01b=1")),
              "{\"taken\":{\"PC_MOUSE\":\"0\"},\"ignored\":[\"a\\\"\\\\\\u0001b\"]}");
    // Both members are present even when nothing was given.
    EXPECT_EQ(pc::address::toJson({}), "{\"taken\":{},\"ignored\":[]}");
}

} // namespace
