// End to end through the gallery's window of text and choices (F8): the
// scroller moved by its bar's arrows and by keys, the editor typed into,
// every kind of message box, and the radio group by letter and mouse.
#include "toolkit/gallery/tests/gallery_run.h"

using kvltest::GalleryRun;
using pc::testkit::Region;

namespace {

// The window opens at (20, 40): its client's corner is at (26, 73). The
// scroller's text starts at x 33, its row k at y 81 + 16 k (15 rows); the
// bar's down arrow covers 333..344 x 326..337; the editor's text starts at
// (366, 80); the radio buttons lie at (370, 209 + 23 k); Show at (362, 339);
// the answer at (451, 346).
constexpr int kRow0 = 81;
const Region kAnswer{450, 340, 610, 370};
const Region kStatus{0, 450, 639, 479};
const Region kBoxTitle{165, 170, 475, 215};

} // namespace

TEST(Gallery, TheLongTextScrollsByArrowClicksAndKeys) {
    GalleryRun run("controls-scroll", R"(key F8
wait 100
snap open.png
click 338 330
wait 100
snap down.png
key Tab
key Tab
key PgDn
wait 100
snap paged.png
key End
wait 100
snap end.png
key Up
wait 100
snap up.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.find("open.png", "Scrolling, editing, choosing"));
    EXPECT_TRUE(run.find("open.png", "Answer: none", kAnswer));
    EXPECT_TRUE(run.find("open.png", "Message box"));
    auto title = run.find("open.png", "The gallery's long text");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->y, kRow0);
    auto first = run.find("open.png", "This text is longer than its view.");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, 33);
    EXPECT_EQ(first->y, kRow0 + 32);
    // One arrow click: one line.
    auto down = run.find("down.png", "This text is longer than its view.");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->y, kRow0 + 16);
    // With the Show button focused, PgDn reaches the bar: 15 lines on.
    auto paged = run.find("paged.png", "window uses them then.");
    ASSERT_TRUE(paged);
    EXPECT_EQ(paged->y, kRow0);
    EXPECT_TRUE(run.find("paged.png", "Shows a message box of the kind chosen above", kStatus));
    // End: the last line, centred, in the last row; Up: one line back.
    auto end = run.find("end.png", "The end of the text");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->y, kRow0 + 14 * 16);
    EXPECT_EQ(end->x, 33 + 147 - 19 * 4);
    auto before = run.find("end.png", "chooses from anywhere in the window.");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->y, kRow0 + 12 * 16);
    auto up = run.find("up.png", "chooses from anywhere in the window.");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->y, kRow0 + 13 * 16);
    EXPECT_FALSE(run.find("up.png", "The end of the text"));
}

TEST(Gallery, TheEditorTakesTyping) {
    GalleryRun run("controls-editor", R"(key F8
wait 100
key Ctrl+y 4
type Hello there
key Enter
type second line
key Home
key Insert
type S
wait 100
snap typed.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    auto hello = run.find("typed.png", "Hello there");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->x, 366);
    EXPECT_EQ(hello->y, 80);
    // The overwrite cursor may cover the "e" just typed over.
    auto second = run.find("typed.png", "cond line");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->x, 366 + 16);
    EXPECT_EQ(second->y, 96);
    EXPECT_TRUE(run.find("typed.png", "S", {366, 96, 373, 111}));
    EXPECT_FALSE(run.find("typed.png", "Type here"));
    EXPECT_TRUE(run.find("typed.png", "Type to edit; Insert switches to overwriting", kStatus));
}

TEST(Gallery, EveryKindOfMessageBox) {
    GalleryRun run("controls-boxes", R"(key F8
wait 100
key Alt+e
key Alt+s
wait 100
snap error.png
key Enter
wait 100
snap error-answer.png
key Alt+a
key Alt+s
wait 100
snap warning.png
key c
wait 100
snap warning-answer.png
key Alt+y
key Alt+s
wait 100
snap confirmation.png
key n
wait 100
snap confirmation-answer.png
key Alt+i
key Alt+s
wait 100
snap information.png
key y
wait 100
snap information-answer.png
key Alt+t
key Alt+s
wait 100
snap own.png
key Enter
key y
key Esc
wait 100
snap own-answer.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    struct Case {
        const char* snap;
        const char* caption;
        const char* text;
        const char* answer;
    } cases[] = {
        {"error", "Error", "could not be read.", "Answer: 3 (Ok)"},
        {"warning", "Warning", "Not every question has an answer", "Answer: 2 (Cancel)"},
        {"confirmation", "Confirmation", "Abandon this survey?", "Answer: 5 (No)"},
        {"information", "Information", "A box with all four buttons.", "Answer: 4 (Yes)"},
        {"own", "Your own title", "A box without buttons: only Esc", "Answer: 2 (Cancel)"},
    };
    for (const Case& c : cases) {
        const std::string box = std::string(c.snap) + ".png";
        EXPECT_TRUE(run.find(box, c.caption, kBoxTitle)) << c.snap;
        EXPECT_TRUE(run.find(box, c.text)) << c.snap;
        const std::string after = std::string(c.snap) + "-answer.png";
        EXPECT_TRUE(run.find(after, c.answer, kAnswer)) << c.snap;
        EXPECT_FALSE(run.find(after, c.caption, kBoxTitle)) << c.snap << ": the box is gone";
    }
    // Buttons of the information box: all four, in their order.
    const auto info = run.shot("information.png");
    std::vector<int> xs;
    for (const char* rest : {"es", "o", "k", "ancel"}) {
        auto found = pc::testkit::findText(info, rest, 16, {160, 250, 479, 320});
        ASSERT_TRUE(found) << rest;
        xs.push_back(found->x);
    }
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

TEST(Gallery, RadioGroupByMouseAndKeys) {
    GalleryRun run("controls-radio", R"(key F8
wait 100
key Tab
key Down
wait 100
snap moved.png
key Space
wait 100
snap spaced.png
click 420 310
wait 100
snap clicked.png
click 400 355
wait 100
snap box.png
key Esc
wait 100
snap answer.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    // Down moves the focus (its hint shows) and chooses nothing yet.
    EXPECT_TRUE(run.find("moved.png", "A warning with Ok and Cancel", kStatus));
    EXPECT_TRUE(run.find("clicked.png", "A box with a title of its own", kStatus));
    EXPECT_TRUE(run.find("box.png", "Your own title", kBoxTitle));
    EXPECT_TRUE(run.find("answer.png", "Answer: 2 (Cancel)", kAnswer));
    // The chosen button's diamond has a dot: its middle (381, 218 + 23 k)
    // differs from the gap above it (381, 213 + 23 k).
    auto dotted = [&](const char* snap, int k) {
        const auto pic = run.shot(snap);
        return pic.width && pic.at(381, 218 + 23 * k) != pic.at(381, 213 + 23 * k);
    };
    EXPECT_TRUE(dotted("moved.png", 0));
    EXPECT_FALSE(dotted("moved.png", 1));
    EXPECT_FALSE(dotted("spaced.png", 0));
    EXPECT_TRUE(dotted("spaced.png", 1));
    EXPECT_FALSE(dotted("clicked.png", 1));
    EXPECT_TRUE(dotted("clicked.png", 4));
}
