// The status line: drawn only when the context changes, the hint centred on
// its row, an empty bar for unknown contexts, long hints cut at the edges,
// and the application's idle pass following the focus.
#include "toolkit/controls/status_line.h"
#include "toolkit/controls/tests/controls_fixture.h"

#include <cstring>

using namespace kvl;
using namespace kvltest;
using pc::testkit::countColour;
using pc::testkit::findText;

namespace {

class StatusLineTest : public ToolkitTest {};

const StatusLineColours kLineColours{15, 10, 1, 11};

struct CountingLine : StatusLine {
    using StatusLine::StatusLine;
    int draws = 0;
    void draw() override {
        ++draws;
        StatusLine::draw();
    }
};

struct HintApp : TestApp {
    const char* getHint(std::uint16_t context) override {
        if (context == 50)
            return "A hint far too long for the narrow bar it is shown in, cut at both ends";
        return TestApp::getHint(context);
    }
};

} // namespace

TEST_F(StatusLineTest, RedrawsOnlyWhenTheContextChanges) {
    TestApp app;
    auto* line = new CountingLine({0, 450}, {640, 30}, 11, kLineColours);
    EXPECT_EQ(line->name, "StatusLine");
    EXPECT_EQ(line->options, of::preProcess);
    statusLine = line;
    app.insert(line);
    app.drawView();
    line->draws = 0;
    auto title = findText(screen(), "Test title", 16); // context 0: the title line
    ASSERT_TRUE(title);
    EXPECT_EQ(title->x, 279); // 80 pixels centred in the bar's 639
    EXPECT_EQ(title->y, 457); // bottom on row 22 of the bar
    for (int i = 0; i < 3; ++i)
        line->showHelpContext(5);
    EXPECT_EQ(line->draws, 1);
    EXPECT_EQ(line->hintContext, 5);
    auto hint = findText(screen(), "Cancel requested operation and continue", 16);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->x, 163); // 39 characters centred
    EXPECT_EQ(hint->y, 457);
    EXPECT_EQ(hint->ink, 1u);
    // An unknown context: an empty bar, raised bevel and background only.
    line->showHelpContext(7);
    EXPECT_EQ(line->draws, 2);
    const auto pic = screen();
    EXPECT_EQ(countColour(pic, 1, {0, 450, 639, 479}), 0);
    EXPECT_EQ(countColour(pic, 11, {2, 452, 637, 477}), 636 * 26);
    EXPECT_EQ(pic.at(0, 450), 15u);
    EXPECT_EQ(pic.at(639, 479), 10u);
}

TEST_F(StatusLineTest, ALongHintIsCutAtTheBarsEdges) {
    HintApp app;
    std::memset(pc::page(0), 4, 640 * 480);
    auto* line = new StatusLine({100, 200}, {200, 30}, 11, kLineColours);
    app.insert(line);
    line->showHelpContext(50);
    const auto pic = screen();
    int outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(x >= 100 && x < 300 && y >= 200 && y < 230)) outside += pic.at(x, y) != 4u;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(countColour(pic, 1, {102, 202, 297, 227}), 100); // the middle of the text shows
    for (int y = 200; y < 230; ++y) {                          // the bevel stays whole
        EXPECT_EQ(pic.at(100, y), y == 229 ? 10u : 15u) << y;
        EXPECT_EQ(pic.at(299, y), y == 200 ? 15u : 10u) << y;
    }
}

TEST_F(StatusLineTest, TheIdlePassShowsTheHintOfTheFocusedView) {
    useScript("wait 100000\n");
    pc::idle(); // takes the wait: from now on the platform only lets time pass
    WindowScene s;
    auto* line = new CountingLine({0, 450}, {640, 30}, 11, kLineColours);
    statusLine = line;
    s.app.insert(line);
    auto* first = s.add(new Button({10, 10}, {80, 32}, 11, "~F~irst", 600, kButtonColours));
    first->hintContext = 1;
    auto* second = s.add(new Button({10, 50}, {80, 32}, 11, "~S~econd", 601, kButtonColours));
    second->hintContext = 2;
    s.show();
    // The hint centred in the bar, its bottom on row 22, in the text colour,
    // and no other ink in the bar.
    auto expectHint = [&](const std::string& text, int x) {
        const auto pic = screen();
        auto found = findText(pic, text, 16, {0, 450, 639, 479});
        ASSERT_TRUE(found) << text;
        EXPECT_EQ(found->x, x) << text;
        EXPECT_EQ(found->y, 457) << text;
        EXPECT_EQ(found->ink, 1u) << text;
        const int len = static_cast<int>(text.size());
        EXPECT_EQ(countColour(pic, 1, {0, 450, 639, 479}),
                  countColour(pic, 1, {x, 457, x + 8 * len - 1, 472}))
            << text << ": ink outside the text";
    };
    Event e;
    s.app.getEvent(e); // nothing queued: the idle pass
    expectHint("Print this information", 231);
    const int draws = line->draws;
    s.app.getEvent(e);
    EXPECT_EQ(line->draws, draws); // same focus, no drawing
    first->select();
    s.app.getEvent(e);
    expectHint("Accept and continue", 243);
    // A view without a hint of its own: the window's.
    s.w->hintContext = 4;
    first->hintContext = 0;
    s.app.getEvent(e);
    expectHint("Press Enter to Place, ESC to Cancel", 179);
}
