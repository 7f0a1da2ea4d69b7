// The soak's scripts as the programs' script parser reads them: every line
// taken, no left-out key in any spelling, and the end snapshot last.
#include "fuzz/soak_lines.h"
#include "pc/src/keys.h"
#include "pc/src/script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using pc::script::Step;

std::uint16_t code(const char* key) {
    return pc::keys::parse(key)->code;
}

TEST(SoakScript, EveryLineParsesAndNoLeftOutKeyIsPressed) {
    struct Case {
        std::vector<std::string> without; // as scripts/soak gives them
        // What the program must not see: codes, and characters of any key.
        std::set<std::uint16_t> codes;
        std::set<int> characters;
    };
    const Case cases[] = {
        // x: Alt+X and the menus' E~x~it.
        {{"x", "Alt+Q"}, {code("Alt+x"), code("Alt+q")}, {'x', 'X', 0x18}},
        // Esc with any modifier, and Ctrl+[, which types Esc's character.
        {{"Esc"}, {code("Alt+Esc")}, {0x1B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.without.front());
        int altKeys = 0;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(seed);
            const std::string text = soak::script(seed, 600, c.without);
            std::vector<Step> steps;
            try {
                steps = pc::script::parse(text);
            } catch (const pc::script::Error& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            for (const Step& step : steps) {
                if (step.kind != Step::Key && step.kind != Step::Type) continue;
                for (unsigned i = 0; i < step.count; ++i) {
                    const Step::Press press = step.press(i);
                    EXPECT_EQ(c.codes.count(press.code), 0u) << "line " << step.line;
                    EXPECT_EQ(c.characters.count(press.code & 0xFF), 0u) << "line " << step.line;
                    altKeys += (press.modifiers & pc::keys::kAlt) != 0;
                }
            }
            // The end snapshot, and at most a close behind it.
            ASSERT_GE(steps.size(), 2u);
            const bool closes = steps.back().kind == Step::Close;
            const Step& snap = steps[steps.size() - (closes ? 2 : 1)];
            EXPECT_EQ(snap.kind, Step::Snap);
            EXPECT_EQ(snap.text, soak::kEndSnap);
        }
        EXPECT_GT(altKeys, 1000); // other Alt keys are still pressed
    }
}

} // namespace
