/*
 * Feeds short scripts to parse() and checks the list of Step values it returns, or the Error it
 * throws. The first two tests pin down how many steps a line yields and what each one holds. The
 * last two cover refused lines and the upper limit of a repeat count. Nothing is played: the steps
 * are only inspected.
 */
#include "pc/src/script.h"

#include <gtest/gtest.h>

using pc::script::parse;
using pc::script::Step;

TEST(Script, CommandsExpandIntoSteps) {
    auto steps = parse("# a comment\n"
                       "key Enter 2\n"
                       "key Enter\n"
                       "type Hi!\n"
                       "\n"
                       "  move 10 20   # trailing comment\n"
                       "dblclick 5 6 right\n"
                       "down 1 2\n"
                       "up 3 4\n"
                       "wait 250\n"
                       "snap out.png\n"
                       "close\n");
    // One term per command line, in script order: two key lines, three typed characters, a move,
    // four for the double click, then one each. Comment and blank lines add nothing.
    ASSERT_EQ(steps.size(), 2u + 3u + 1u + 4u + 1u + 1u + 1u + 1u + 1u);
    EXPECT_EQ(steps[0].code, 0x1C0D);
    EXPECT_EQ(steps[0].count, 2u); // a repeated key stays one step
    EXPECT_EQ(steps[1].code, 0x1C0D);
    EXPECT_EQ(steps[1].count, 1u);
    EXPECT_EQ(steps[2].code, 0x2348); // H, typed with Shift
    EXPECT_EQ(steps[2].modifiers, 0x02);
    EXPECT_EQ(steps[3].code, 0x1769);
    EXPECT_EQ(steps[4].code, 0x0221); // ! is Shift+1
    EXPECT_EQ(steps[5].kind, Step::Mouse);
    EXPECT_EQ(steps[5].x, 10);
    EXPECT_EQ(steps[5].y, 20);
    EXPECT_EQ(steps[5].line, 6);
    // A double click: press and release twice, with the right button.
    int expected[] = {2, 0, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(steps[6 + i].buttons, expected[i]);
        EXPECT_EQ(steps[6 + i].x, 5);
    }
    EXPECT_EQ(steps[10].buttons, 1);
    EXPECT_EQ(steps[11].buttons, 0);
    EXPECT_EQ(steps[11].x, 3);
    EXPECT_EQ(steps[12].kind, Step::Wait);
    EXPECT_EQ(steps[12].ms, 250u);
    EXPECT_EQ(steps[13].file, "out.png");
    EXPECT_EQ(steps[14].kind, Step::Close);
}

TEST(Script, TypeKeepsSpacesAndHashes) {
    auto steps = parse("type a #b\n");
    // After type, # is text: a, blank, # and b make four steps.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].code, 0x3920);
    EXPECT_EQ(steps[2].code, 0x0423); // # is Shift+3
}

TEST(Script, MalformedLinesNameTheirLine) {
    const char* bad[] = {
        "key\n",
        "key Nope\n",
        "key a x\n",
        "move 1\n",
        "click 1 2 thumb\n",
        "wait soon\n",
        "wait -5\n",
        "snap\n",
        "close now\n",
        "dance 1 2\n",
        "type\n",
        "key a 0\n",
        "key a 1000001\n",
        "key a 99999999999999999999\n",
    };
    for (const char* line : bad) {
        try {
            // A good line goes first, so a reported line of 2 shows that lines are really counted.
            parse(std::string("wait 1\n") + line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const pc::script::Error& e) {
            EXPECT_EQ(e.line, 2) << line;
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos);
        }
    }
}

TEST(Script, AMillionKeysAreOneStep) {
    // The largest count accepted; the list above has 1000001 refused.
    const auto steps = parse("key a 1000000\n");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].count, 1000000u);
}
