/*
 * Feeds script text to parse and checks the steps that come back, or the error thrown in their
 * place. A step stands for one whole command: repeats, typed characters and clicks are a count
 * inside it, and press(i) or buttonsAfter(i) gives the i-th event. Steps depend on those before
 * them, since a held mouse button carries over into later mouse steps.
 */
#include "pc/src/script.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using pc::script::parse;
using pc::script::Step;
using namespace std::string_view_literals;

TEST(Script, EachCommandIsOneStep) {
    auto steps = parse("# a comment\n"
                       "key Enter 2\n"
                       "key Enter\n"
                       "type Hi!\n"
                       "\n"
                       "  move 10 20   # trailing comment\n"
                       "down 1 2\n"
                       "dblclick 5 6 right\n"
                       "up 3 4\n"
                       "wait 250\n"
                       "snap out.png\n"
                       "close\n");
    // Twelve lines less the comment and the blank one.
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].code, 0x1C0D);
    EXPECT_EQ(steps[0].count, 2u); // a repeated key stays one step
    EXPECT_EQ(steps[1].code, 0x1C0D);
    EXPECT_EQ(steps[1].count, 1u);
    // A text is kept once and typed a character at a time.
    EXPECT_EQ(steps[2].kind, Step::Type);
    EXPECT_EQ(steps[2].text, "Hi!");
    EXPECT_EQ(steps[2].count, 3u);
    // The high byte is the key's scan code and the low byte its character: 0x23 is the H key, 0x48
    // is 'H'.
    EXPECT_EQ(steps[2].press(0).code, 0x2348); // H, typed with Shift
    EXPECT_EQ(steps[2].press(0).modifiers, 0x02);
    EXPECT_EQ(steps[2].press(1).code, 0x1769);
    EXPECT_EQ(steps[2].press(1).modifiers, 0);
    EXPECT_EQ(steps[2].press(2).code, 0x0221); // ! is Shift+1
    EXPECT_EQ(steps[3].kind, Step::Mouse);
    EXPECT_EQ(steps[3].x, 10);
    EXPECT_EQ(steps[3].y, 20);
    EXPECT_EQ(steps[3].line, 6);
    EXPECT_EQ(steps[3].count, 1u);
    EXPECT_EQ(steps[4].buttonsAfter(0), 1);
    // A double click: press and release twice, with the right button, the
    // left one held throughout.
    EXPECT_EQ(steps[5].count, 4u);
    EXPECT_EQ(steps[5].x, 5);
    // Left is bit 0 and right is bit 1: with left held at 1, pressing right gives 3 and releasing
    // it gives 1 again.
    const int expected[] = {3, 1, 3, 1};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(steps[5].buttonsAfter(i), expected[i]) << i;
    EXPECT_EQ(steps[6].buttonsAfter(0), 0);
    EXPECT_EQ(steps[6].x, 3);
    EXPECT_EQ(steps[7].kind, Step::Wait);
    EXPECT_EQ(steps[7].ms, 250u);
    EXPECT_EQ(steps[8].kind, Step::Snap);
    EXPECT_EQ(steps[8].text, "out.png");
    EXPECT_EQ(steps[9].kind, Step::Close);
}

TEST(Script, TypeKeepsSpacesAndHashes) {
    // After type a # is text, while after the move above it starts a comment.
    auto steps = parse("type a #b\n");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].text, "a #b");
    EXPECT_EQ(steps[0].press(1).code, 0x3920);
    EXPECT_EQ(steps[0].press(2).code, 0x0423); // # is Shift+3
}

TEST(Script, MalformedLinesNameTheirLine) {
    // The sv suffix keeps each literal's full length; built from a plain pointer, a view would end
    // at the first NUL.
    const std::string_view bad[] = {
        "key\n"sv,
        "key Nope\n"sv,
        "key a x\n"sv,
        "move 1\n"sv,
        "click 1 2 thumb\n"sv,
        "wait soon\n"sv,
        "wait -5\n"sv,
        "snap\n"sv,
        "close now\n"sv,
        "dance 1 2\n"sv,
        "type\n"sv,
        "key a 0\n"sv,
        "key a 1000001\n"sv,
        "key a 99999999999999999999\n"sv,
        "wait 1.5\n"sv,
        // Nothing of a line is read past a NUL, as a number's end or a name.
        "wait 30\0 junk\n"sv,
        "wait 30\0\n"sv,
        "snap a\0b.png\n"sv,
        "key a\0\n"sv,
        "type a\0b\n"sv,
    };
    for (const std::string_view line : bad) {
        try {
            parse("wait 1\n" + std::string(line));
            ADD_FAILURE() << "accepted: " << line;
        } catch (const pc::script::Error& e) {
            EXPECT_EQ(e.line, 2) << line;
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos);
        }
    }
}

TEST(Script, AMillionKeysAreOneStep) {
    // The largest count accepted; 1000001 is among the malformed lines above.
    const auto steps = parse("key a 1000000\n");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].count, 1000000u);
}
