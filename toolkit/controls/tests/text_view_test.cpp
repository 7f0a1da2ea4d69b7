// Labels and the text scroller: placement of left and centred texts, the
// bevels, the scroller's limits, its rows, and the fast one-line scroll.
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_scroller.h"
#include "toolkit/controls/text_view.h"
#include "toolkit/core/tests/fixture.h"

using namespace kvl::gfx;

using namespace kvl;
using namespace kvltest;
using pc::testkit::findText;

namespace {

class TextViewTest : public ToolkitTest {};

// Views straight on the application, over a background of colour 7.
struct Scene {
    TestApp app;
    Scene() { app.insert(new View({0, 0}, {640, 480}, 7)); }
    template <typename V> V* add(V* view) {
        app.insert(view);
        return view;
    }
};

} // namespace

TEST_F(TextViewTest, LeftAndCentredLabels) {
    Scene s;
    auto* left = s.add(new TextView({101, 50}, {200, 25}, 1, 11, "Left", 0));
    auto* centred = s.add(new TextView({101, 100}, {200, 25}, 1, 11,
                                       "\x03"
                                       "Error",
                                       0));
    auto* small = s.add(new TextView({101, 150}, {200, 9}, 4, 11, "Eight", 8));
    // As high as its font: every row of the glyphs shows, the first on the
    // label's first row.
    s.add(new TextView({101, 170}, {200, 8}, 4, 11, "Profile", 8));
    s.app.drawView();
    const auto pic = screen();
    // Left: one pixel in, vertically centred: rows 12 - 7 .. 12 + 8 of the view.
    auto l = findText(pic, "Left", 16);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->x, 102);
    EXPECT_EQ(l->y, 55);
    EXPECT_EQ(l->ink, 1u);
    // Centred on x + (W + 1) / 2 = 101 + 100, without the marker.
    auto c = findText(pic, "Error", 16);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x, 201 - 20);
    EXPECT_EQ(c->y, 105);
    EXPECT_FALSE(findText(pic, "\x03", 16, {101, 100, 300, 124}));
    auto e = findText(pic, "Eight", 8);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->y, 151);
    auto full = findText(pic, "Profile", 8, {101, 170, 300, 177});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->y, 170);
    EXPECT_EQ(gfxGetFontHeight(), 16); // the font is put back
    EXPECT_EQ(pic.at(290, 60), 11u);   // the rest is the background
    EXPECT_EQ(pic.at(100, 60), 7u);    // and nothing outside the view
    EXPECT_EQ(pic.at(301, 60), 7u);
    // setText draws nothing; the next drawing shows the new text whole.
    left->setText("A much longer label");
    EXPECT_EQ(screen().pixels, pic.pixels);
    left->drawView();
    EXPECT_TRUE(findText(screen(), "A much longer label", 16));
    left->setText("Ok");
    left->drawView();
    EXPECT_TRUE(findText(screen(), "Ok ", 16, {101, 50, 300, 74}));
    EXPECT_EQ(centred->name, "TextView");
    EXPECT_EQ(small->font, 8);
}

TEST_F(TextViewTest, BevelledLabels) {
    Scene s;
    s.add(new BevelledTextView({100, 50}, {120, 30}, 0, 3, 15, 10, "Raised", 1, 2, 0));
    s.add(new BevelledTextView({100, 100}, {120, 30}, 0, 3, 15, 10, "", 2, 3, 0));
    s.app.drawView();
    const auto pic = screen();
    // Raised, 2 pixels: light left and top, dark right and bottom.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pic.at(100 + i, 65), 15u) << i;
        EXPECT_EQ(pic.at(150, 50 + i), 15u) << i;
        EXPECT_EQ(pic.at(219 - i, 65), 10u) << i;
        EXPECT_EQ(pic.at(150, 79 - i), 10u) << i;
    }
    EXPECT_EQ(pic.at(102, 65), 3u);
    // The text is placed inside the bevel: one pixel in from x + 2.
    auto t = findText(pic, "Raised", 16);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->x, 103);
    // Sunken, 3 pixels: the colours swapped; an empty label is a coloured box.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pic.at(100 + i, 115), 10u) << i;
        EXPECT_EQ(pic.at(219 - i, 115), 15u) << i;
    }
    EXPECT_EQ(pc::testkit::countColour(pic, 3u, {103, 103, 216, 126}), 114 * 24);
}

// ---------------------------------------------------------------- scroller

namespace {

constexpr TextScrollerColours kScroller{15, 10, 1, 0, 0};
constexpr ScrollBarColours kBar{15, 10, 15, 10, 0, 0};

// Line k reads "Line k" and a few of its own letters.
struct Text {
    std::vector<std::string> store;
    std::vector<const char*> lines;
    explicit Text(int n) {
        for (int k = 0; k < n; ++k)
            store.push_back("Line " + std::to_string(k) + " " +
                            std::string(k % 7, char('a' + k % 26)));
        for (const std::string& l : store)
            lines.push_back(l.c_str());
        lines.push_back(nullptr);
    }
};

// A scroller at (50, 40), 300 x 200 with margin 3: text area x 53..343,
// rows of 16 from y 43: 12 whole rows (bottoms 59, 75, ..., 235). Its bar at
// (360, 40).
struct ScrollerScene : Scene {
    Text text;
    ScrollBar* bar = add(new ScrollBar({360, 40}, {14, 200}, 7, kBar));
    TextScroller* scroller;
    explicit ScrollerScene(int lines, int width = 300)
        : text(lines), scroller(add(new TextScroller({50, 40}, {width, 200}, 11, kScroller,
                                                     text.lines.data(), nullptr, bar, 3, 0))) {
        app.drawView();
    }
    // A mark in row 3 that only a copy carries along: a drawing erases it.
    void markRow3() {
        gfxSetPage(0);
        gfxSetColor(13);
        gfxPoint(300, 44 + 16 * 3);
    }
    void scrollTo(int value) {
        bar->value = static_cast<std::int16_t>(value);
        message(&app, ev::broadcast, cm::scrollBarChanged, bar);
    }
};

} // namespace

TEST_F(TextViewTest, ScrollerLimits) {
    struct Case {
        int lines, width;
        int limitY, limitX;
    } cases[] = {
        {5, 300, 0, 0},   // fewer lines than rows: nothing to scroll
        {12, 300, 0, 0},  // exactly the rows
        {13, 300, 1, 0},  //
        {40, 300, 28, 0}, //
        {40, 80, 28, 5},  // 73 pixels of text: 9 columns for "Line 13 gggggg" (14)
    };
    for (const Case& c : cases) {
        useScript("");
        ScrollerScene s(c.lines, c.width);
        EXPECT_EQ(s.scroller->limitY, c.limitY) << c.lines;
        EXPECT_EQ(s.scroller->limitX, c.limitX) << c.lines;
        EXPECT_EQ(s.bar->maxValue, c.limitY) << c.lines;
        EXPECT_EQ(s.bar->pageStep, 12) << c.lines;
        EXPECT_EQ(s.bar->arrowStep, 1) << c.lines;
        EXPECT_EQ(s.bar->hasThumb(), c.limitY > 0) << c.lines;
    }
    // The limits follow a resize, and the bar's value comes down with them.
    ScrollerScene s(40);
    s.scrollTo(28);
    s.scroller->growBy(0, 64);
    EXPECT_EQ(s.scroller->limitY, 24);
    EXPECT_EQ(s.bar->value, 24);
}

TEST_F(TextViewTest, ScrollerRows) {
    static const char* const lines[] = {
        "First line",
        "\x03"
        "Centred",
        "A line much longer than the forty columns of the view shown",
        "\x03"
        "A centred line also much longer than forty columns",
        nullptr};
    Scene s;
    // Extents 333 x 199: a text area of 328 pixels, 40 whole columns.
    auto* sc =
        s.add(new TextScroller({50, 40}, {334, 200}, 11, kScroller, lines, nullptr, nullptr, 3, 0));
    s.app.drawView();
    auto pic = screen();
    // The sunken frame of width 3.
    EXPECT_EQ(pic.at(51, 100), 10u);
    EXPECT_EQ(pic.at(381, 100), 15u);
    EXPECT_EQ(pic.at(100, 239), 15u);
    auto first = findText(pic, "First line", 16);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, 53);
    EXPECT_EQ(first->y, 44); // bottom row 59
    EXPECT_EQ(first->ink, 1u);
    // Centred on 53 + (327 + 1) / 2.
    auto centred = findText(pic, "Centred", 16);
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->x, 53 + 164 - 28);
    EXPECT_EQ(centred->y, 60);
    // Longer lines are cut after 40 characters, although the 41st would
    // show whole; centred ones are cut the same way.
    EXPECT_TRUE(findText(pic, "A line much longer than the forty column ", 16));
    auto cut = findText(pic, "A centred line also much longer than for ", 16);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->x, 53 + 164 - 160);
    // Below the last line nothing is painted: the background shows.
    EXPECT_EQ(pic.at(100, 150), 7u);
    // Scrolled sideways by 2 characters: plain lines start later, centred
    // ones stay; a line shorter than the offset is empty.
    sc->deltaX = 2;
    sc->drawView();
    pic = screen();
    EXPECT_TRUE(findText(pic, "rst line", 16, {53, 43, 200, 59}));
    EXPECT_TRUE(findText(pic, "Centred", 16));
}

namespace {

// The text area of the scroll scene, rows 43 .. 235.
constexpr int kLeft = 53, kRight = 346, kTop = 43, kRowBottom = 235;

// Whether every pixel of rows top..bottom of `now` equals `before` moved by dy.
int differencesMoved(const pc::testkit::Picture& now, const pc::testkit::Picture& before, int top,
                     int bottom, int dy) {
    int wrong = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = kLeft; x <= kRight; ++x)
            wrong += now.at(x, y) != before.at(x, y + dy);
    return wrong;
}

} // namespace

TEST_F(TextViewTest, OneLineScrollsCopyTheRowsAndDrawOneLine) {
    ScrollerScene s(40);
    s.scrollTo(5);
    s.markRow3();
    const auto before = screen();
    s.scrollTo(6); // down one line
    auto now = screen();
    EXPECT_EQ(differencesMoved(now, before, kTop, kRowBottom - 17, 16), 0);
    EXPECT_EQ(now.at(300, 44 + 16 * 2), 13u);
    // The new last row is exactly what a full drawing gives.
    s.scroller->drawView();
    const auto full = screen();
    for (int y = kRowBottom - 16; y <= kRowBottom; ++y)
        for (int x = kLeft; x <= kRight; ++x)
            ASSERT_EQ(now.at(x, y), full.at(x, y)) << x << "," << y;
    EXPECT_TRUE(findText(now, "Line 17", 16, {kLeft, kRowBottom - 15, kRight, kRowBottom}));
    EXPECT_EQ(s.bar->value, 6);
}

TEST_F(TextViewTest, OneLineScrollUpAndPageScroll) {
    ScrollerScene s(40);
    s.scrollTo(5);
    s.markRow3();
    const auto before = screen();
    s.scrollTo(4); // up one line
    const auto now = screen();
    EXPECT_EQ(differencesMoved(now, before, kTop + 17, kRowBottom, -16), 0);
    EXPECT_EQ(now.at(300, 44 + 16 * 4), 13u);
    EXPECT_TRUE(findText(now, "Line 4 ", 16, {kLeft, kTop, kRight, kTop + 16}));
    // A page: every row drawn again, the mark gone.
    s.scrollTo(16);
    const auto paged = screen();
    EXPECT_EQ(pc::testkit::countColour(paged, 13u, {kLeft, kTop, kRight, kRowBottom}), 0);
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(findText(paged, "Line " + std::to_string(16 + k) + " ", 16,
                             {kLeft, kTop + 16 * k, kRight, kTop + 16 * k + 16}))
            << k;
    // While hidden, nothing is drawn; the next drawing catches up.
    s.scroller->setState(sf::visible, false, false);
    s.scrollTo(17);
    EXPECT_EQ(screen().pixels, paged.pixels);
    EXPECT_EQ(s.scroller->needsRedraw, 1);
}
