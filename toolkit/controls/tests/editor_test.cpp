// The editor: line layout as a table, the key table, the mouse, drawing of
// lines with highlighted passages, the cursor shapes and the blink; and the
// scroller's reaction to its bars.
#include "toolkit/controls/editor.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroller.h"
#include "toolkit/core/tests/fixture.h"

#include <utility>

using namespace kvl;
using namespace kvltest;

namespace {

constexpr EditorColours kInk{1, 4, 9, 14};
constexpr std::uint16_t kBackspace = 0x0E08, kDelete = 0x5300, kInsert = 0x5200, kCtrlY = 0x1519;

using Lines = std::vector<std::pair<int, int>>; // start, length

// An editor 165 pixels wide (stored 164): 20 columns.
std::unique_ptr<Editor> makeEditor(int maxLines = 5, int maxLength = 100, char marker = 1,
                                   int font = 0) {
    return std::make_unique<Editor>(Point{40, 60}, Point{165, 100}, 11, kInk, maxLines, maxLength,
                                    marker, font, 9);
}

Lines linesOf(const Editor& e) {
    Lines out;
    for (int i = 0; i <= e.lastLine; ++i)
        out.emplace_back(e.lineStart[i], e.lineLength[i]);
    return out;
}

std::string textOf(const Editor& e) {
    std::string s;
    e.getText(s);
    return s;
}

// Feeds a key to the editor; whether it took it.
bool press(Editor& e, std::uint16_t code) {
    Event ev = keyEvent(code);
    e.handleEvent(ev);
    return ev.what == ev::nothing;
}

class EditorTest : public ToolkitTest {};

} // namespace

TEST_F(EditorTest, LayoutTable) {
    struct Case {
        const char* name;
        std::string text;
        int maxLines;
        bool fits;
        Lines lines;
    } cases[] = {
        {"fits one line", "short text", 5, true, {{0, 10}}},
        {"empty", "", 5, true, {{0, 0}}},
        {"exactly 20", "aaaa bbbb cccc ddddd", 5, true, {{0, 20}}},
        {"five words wrap at the space before column 20",
         "aaaa bbbb cccc dddd eeee",
         5,
         true,
         {{0, 19}, {20, 4}}},
        {"space exactly at column 20", "aaaa bbbb cccc ddddd eeee", 5, true, {{0, 20}, {21, 4}}},
        {"a long word is cut after 20", std::string(25, 'x'), 5, true, {{0, 20}, {20, 5}}},
        {"a leading space is no break", " xxxxxxxxxxxxxxxxxxxxxxxx", 5, true, {{0, 20}, {20, 5}}},
        {"return", "ab\rcd", 5, true, {{0, 2}, {3, 2}}},
        {"two returns", "a\r\rb", 5, true, {{0, 1}, {2, 0}, {3, 1}}},
        {"trailing return", "ab\r", 5, true, {{0, 2}, {3, 0}}},
        {"return right after 20 characters: an empty line follows",
         "yyyyyyyyyyyyyyyyyyyy\rz",
         5,
         true,
         {{0, 20}, {20, 0}, {21, 1}}},
        {"return as the 20th character", "yyyyyyyyyyyyyyyyyyy\rz", 5, true, {{0, 19}, {20, 1}}},
        {"a return after 20 characters leaves the break to the last space",
         "aaaa bbbb cccc ddddd\rz",
         5,
         true,
         {{0, 14}, {15, 5}, {21, 1}}},
        {"return beyond a long line",
         "yyyyyyyyyyyyyyyyyyyyyy\rz",
         5,
         true,
         {{0, 20}, {20, 2}, {23, 1}}},
        {"two lines allowed, two needed", "aaaa bbbb cccc dddd eeee", 2, true, {{0, 19}, {20, 4}}},
        {"one line allowed, two needed", "aaaa bbbb cccc dddd eeee", 1, false, {}},
        {"returns beyond the last line", "a\rb\rc", 2, false, {}},
    };
    for (const Case& c : cases) {
        auto e = makeEditor(c.maxLines);
        ASSERT_EQ(e->columns(), 20);
        EXPECT_EQ(e->setText(c.text), c.fits) << c.name;
        if (c.fits)
            EXPECT_EQ(linesOf(*e), c.lines) << c.name;
        else
            EXPECT_EQ(linesOf(*e), Lines({{0, 0}})) << c.name << ": the tables stay as they were";
    }
}

TEST_F(EditorTest, SetTextKeepsAtMostMaxLengthAndClearsLeftoverLines) {
    auto e = makeEditor(5, 10);
    EXPECT_TRUE(e->setText("0123456789abcdef"));
    EXPECT_EQ(textOf(*e), "0123456789");
    EXPECT_TRUE(e->setText("a\rb\rc\rd"));
    EXPECT_EQ(e->lastLine, 3);
    EXPECT_TRUE(e->setText("one"));
    EXPECT_EQ(e->lastLine, 0);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(e->lineStart[i], 0) << i;
        EXPECT_EQ(e->lineLength[i], 0) << i;
        EXPECT_EQ(e->lineChanged[i], i < 4 ? 1 : 0) << i; // the lines that were: painted over
    }
    std::vector<std::string> lines{"> "};
    auto two = makeEditor();
    two->setText("aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(two->getLines(lines), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"> aaaa bbbb cccc dddd", "eeee"}));
}

TEST_F(EditorTest, MovingKeys) {
    // Lines: "aaaa bbbb cccc dddd" (0..18, space at 19), "eeee ff" (20..26).
    auto e = makeEditor();
    e->setText("aaaa bbbb cccc dddd eeee ff");
    struct Step {
        std::uint16_t key;
        bool taken;
        int line, column;
    } steps[] = {
        {kb::left, true, 0, 0},       // at the very start nothing
        {kb::up, false, 0, 0},        // line 0: passed on
        {kb::end, true, 0, 19},       // on the space that ended the line
        {kb::right, true, 1, 0},      // past the end to the next line
        {kb::left, true, 0, 19},      // and back to the previous line's end
        {kb::down, true, 1, 7},       // the column limited to the line
        {kb::down, false, 1, 7},      // the last line: passed on
        {kb::up, true, 0, 7},         // (its column is kept as it was)
        {kb::home, true, 0, 0},       //
        {kb::ctrlRight, true, 0, 5},  // the next word
        {kb::ctrlRight, true, 0, 10}, //
        {kb::ctrlLeft, true, 0, 5},   // this word's start
        {kb::ctrlLeft, true, 0, 0},   //
        {kb::pgDn, true, 1, 0},       //
        {kb::end, true, 1, 7},        //
        {kb::right, true, 1, 7},      // the end of the text
        {kb::pgUp, true, 0, 7},       //
        {kb::esc, false, 0, 7},       // for the dialog
        {kb::tab, false, 0, 7},       //
        {0x3B00, false, 0, 7},        // F1: neither a character nor an editing key
    };
    for (const Step& s : steps) {
        EXPECT_EQ(press(*e, s.key), s.taken) << std::hex << s.key;
        EXPECT_EQ(e->cursorLine, s.line) << std::hex << s.key;
        EXPECT_EQ(e->cursorColumn, s.column) << std::hex << s.key;
    }
    EXPECT_EQ(textOf(*e), "aaaa bbbb cccc dddd eeee ff");
    EXPECT_FALSE(e->state & Editor::edited);
}

TEST_F(EditorTest, EditingKeys) {
    auto e = makeEditor();
    e->setText("abc");
    EXPECT_TRUE(press(*e, kBackspace)); // at offset 0: nothing
    EXPECT_EQ(textOf(*e), "abc");
    EXPECT_FALSE(e->state & Editor::edited);
    press(*e, kb::right);
    EXPECT_TRUE(press(*e, 0x1E78)); // 'x' inserted at the cursor
    EXPECT_EQ(textOf(*e), "axbc");
    EXPECT_EQ(e->cursorOffset, 2);
    EXPECT_TRUE(e->state & Editor::edited);
    press(*e, kBackspace);
    EXPECT_EQ(textOf(*e), "abc");
    EXPECT_EQ(e->cursorOffset, 1);
    press(*e, kDelete);
    EXPECT_EQ(textOf(*e), "ac");
    press(*e, kb::end);
    EXPECT_TRUE(press(*e, kDelete)); // nothing after the end
    EXPECT_EQ(textOf(*e), "ac");
    press(*e, 0x1C0D); // Enter breaks the line
    press(*e, 0x2064); // 'd'
    EXPECT_EQ(textOf(*e), "ac\rd");
    EXPECT_EQ(e->lastLine, 1);
    EXPECT_EQ(e->cursorLine, 1);
    EXPECT_EQ(e->cursorColumn, 1);
}

TEST_F(EditorTest, OverwriteModeReplacesAndExtends) {
    auto e = makeEditor(5, 4);
    e->setText("abc");
    EXPECT_TRUE(press(*e, kInsert));
    EXPECT_EQ(e->insertMode, 0);
    press(*e, kb::right);
    press(*e, 0x2D58); // 'X' over the second character
    EXPECT_EQ(textOf(*e), "aXc");
    press(*e, 0x2D58);
    press(*e, 0x2D58); // at the end: extends the text up to maxLength
    EXPECT_EQ(textOf(*e), "aXXX");
    press(*e, 0x2D58); // a full text refuses more
    EXPECT_EQ(textOf(*e), "aXXX");
    press(*e, kInsert);
    press(*e, kb::home);
    press(*e, 0x2D58); // insert mode and full: refused
    EXPECT_EQ(textOf(*e), "aXXX");
}

TEST_F(EditorTest, AnEditThatDoesNotFitIsUndone) {
    auto e = makeEditor(2);
    e->setText("aaaa bbbb cccc dddd " + std::string(20, 'e')); // two full lines
    press(*e, kb::pgDn);
    press(*e, kb::end);
    EXPECT_TRUE(press(*e, 0x2066)); // 'f' would need a third line
    EXPECT_EQ(textOf(*e), "aaaa bbbb cccc dddd " + std::string(20, 'e'));
    EXPECT_EQ(linesOf(*e), Lines({{0, 19}, {20, 20}}));
    EXPECT_FALSE(e->state & Editor::edited); // nothing was changed in the end
    press(*e, kInsert);
    press(*e, kb::home);
    press(*e, 0x3920); // overwriting with a space breaks no rule: it fits
    EXPECT_EQ(textOf(*e), "aaaa bbbb cccc dddd  " + std::string(19, 'e'));
}

TEST_F(EditorTest, CtrlYDeletesTheCursorsLine) {
    auto e = makeEditor();
    e->setText("one\rtwo\rthree");
    press(*e, kb::down);
    press(*e, kb::right);
    EXPECT_TRUE(press(*e, kCtrlY));
    EXPECT_EQ(textOf(*e), "one\rthree");
    EXPECT_EQ(e->cursorLine, 1);
    EXPECT_EQ(e->cursorColumn, 0);
    press(*e, kCtrlY); // the last line: cleared to the end of the text
    EXPECT_EQ(textOf(*e), "one\r");
    EXPECT_EQ(e->lastLine, 1);
    EXPECT_TRUE(e->state & Editor::edited);
}

namespace {

// An editor on the screen, focused: the application at the root.
struct Shown {
    TestApp app;
    Editor* editor;
    explicit Shown(std::unique_ptr<Editor> e, const std::string& text) : editor(e.release()) {
        editor->setText(text);
        app.insert(new View({0, 0}, {640, 480}, 7));
        app.insert(editor);
        app.drawView();
    }
};

// Pixels of a colour inside the editor's rectangle (40..204 x 60..159).
int inkPixels(std::uint32_t colour) {
    return pc::testkit::countColour(pc::testkit::pagePicture(0), colour, {40, 60, 204, 159});
}

} // namespace

TEST_F(EditorTest, DrawsLinesWithHighlightedPassages) {
    // The passage begun on line 0 goes on highlighted on line 1.
    Shown s(makeEditor(), "plain \x01lit words\rstill lit\x01 plain");
    const auto pic = screen();
    auto found = pc::testkit::findText(pic, "plain", 16);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ink, kInk.text);
    // Line 0: text from 2 pixels inside, its bottom on the row's last pixel.
    EXPECT_EQ(found->x, 42);
    EXPECT_EQ(found->y, 61);
    auto lit = pc::testkit::findText(pic, "lit words", 16);
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->ink, kInk.highlight);
    EXPECT_EQ(lit->x, 42 + 6 * 8); // the marker takes no room
    auto still = pc::testkit::findText(pic, "still lit", 16);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->ink, kInk.highlight);
    EXPECT_EQ(still->y, 61 + 16);
    auto after = pc::testkit::findText(pic, "plain", 16, {40, 70, 204, 159});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->ink, kInk.text);
    EXPECT_EQ(pic.at(100, 150), 11u); // the rest filled with the background
}

TEST_F(EditorTest, CursorShapesAndBlink) {
    struct Case {
        int font;
        int bottom, height; // bottom row of the cursor on line 1, its height
    } cases[] = {
        {16, 60 + 32 - 3, 11},
        {14, 60 + 28 - 3, 9},
        {8, 60 + 16 - 2, 5},
    };
    for (const Case& c : cases) {
        useScript("");
        Shown s(makeEditor(5, 100, 1, c.font), "abc\rdefg");
        Editor& e = *s.editor;
        ASSERT_TRUE(e.state & sf::focused);
        e.setCursor(2, 1);
        EXPECT_EQ(e.cursorOffset, 6);
        const auto before = screen();
        e.showCursor();
        ASSERT_TRUE(e.cursorShown);
        auto pic = screen();
        // A one-pixel bar at x = 40 + 2 * 8 + 2 in insert mode.
        const int x = 40 + 16 + 2;
        int changed = 0;
        for (int y = 0; y < 480; ++y)
            for (int px = 0; px < 640; ++px)
                if (pic.at(px, y) != before.at(px, y)) {
                    ++changed;
                    EXPECT_EQ(px, x) << c.font;
                    EXPECT_GE(y, c.bottom - c.height + 1) << c.font;
                    EXPECT_LE(y, c.bottom) << c.font;
                }
        EXPECT_EQ(changed, c.height) << c.font;
        e.hideCursor();
        EXPECT_EQ(screen().pixels, before.pixels) << c.font;
        // Overwrite mode: a block one character wide.
        e.insertMode = 0;
        e.showCursor();
        pic = screen();
        changed = 0;
        for (int y = c.bottom - c.height + 1; y <= c.bottom; ++y)
            for (int px = x; px < x + 8; ++px)
                changed += pic.at(px, y) != before.at(px, y);
        EXPECT_EQ(changed, 8 * c.height) << c.font;
        e.hideCursor();
        EXPECT_EQ(screen().pixels, before.pixels) << c.font;
    }
    // Idle broadcasts blink the cursor once blinkTicks have passed.
    useScript("");
    Shown s(makeEditor(), "abc");
    Editor& e = *s.editor;
    const auto blinkOnce = [&] {
        pc::testing::advanceMs(600); // 10 ticks
        message(&e, ev::broadcast, cm::idle, &s.app);
        return e.cursorShown;
    };
    EXPECT_EQ(blinkOnce(), 1);
    message(&e, ev::broadcast, cm::idle, &s.app); // too early: no change
    EXPECT_EQ(e.cursorShown, 1);
    EXPECT_EQ(blinkOnce(), 0);
    EXPECT_EQ(blinkOnce(), 1);
    // Losing the focus takes it away.
    e.setState(sf::focused, false, true);
    EXPECT_EQ(e.cursorShown, 0);
    EXPECT_EQ(inkPixels(kInk.cursor ^ 11), 0);
}

TEST_F(EditorTest, TheCaretBlinksWhileTheProgramWaitsForInput) {
    // The program's idle wait wakes for each blink, though it could sleep
    // until input: nine ticks, about 0.5 s, apart.
    useScript("wait 2000\n");
    Shown s(makeEditor(), "abc");
    int flips = 0;
    int shown = s.editor->cursorShown;
    try {
        for (;;) {
            Event ev;
            s.app.getEvent(ev);
            flips += s.editor->cursorShown != shown;
            shown = s.editor->cursorShown;
        }
    } catch (const pc::ScriptEnded&) {}
    EXPECT_GE(flips, 3);
    EXPECT_LE(flips, 5);
}

TEST_F(EditorTest, KeysRedrawOnlyChangedLinesAndAClickPlacesTheCursor) {
    Shown s(makeEditor(), "first line\rsecond line\rthird");
    Editor& e = *s.editor;
    e.setCursor(0, 1);
    press(e, 0x2D58); // 'X' into line 1
    const auto pic = screen();
    EXPECT_TRUE(pc::testkit::findText(pic, "Xsecond line", 16, {40, 76, 204, 93}));
    EXPECT_TRUE(pc::testkit::findText(pic, "third", 16, {40, 92, 204, 109}));
    // A click on line 2 beyond its end: the end of that line.
    Event click = mouseEvent(mb::leftPressed, {200, 100});
    e.handleEvent(click);
    EXPECT_EQ(click.what, ev::nothing);
    EXPECT_EQ(e.cursorLine, 2);
    EXPECT_EQ(e.cursorColumn, 5);
    // A click below the last line goes to the last line.
    Event low = mouseEvent(mb::leftPressed, {60, 150});
    e.handleEvent(low);
    EXPECT_EQ(e.cursorLine, 2);
    EXPECT_EQ(e.cursorColumn, 2);
}

TEST_F(EditorTest, ValidAndHandlesEnter) {
    auto e = makeEditor();
    EXPECT_TRUE(e->valid(0));
    EXPECT_TRUE(e->handlesEnter());
    EXPECT_EQ(e->name, "Editor");
    EXPECT_TRUE(e->options & of::selectable);
    EXPECT_TRUE(e->eventMask & ev::key);
}

// ---------------------------------------------------------------- Scroller

namespace {

struct CountingScroller : Scroller {
    using Scroller::Scroller;
    int limits = 0, draws = 0;
    void setLimits() override { ++limits; }
    void draw() override {
        ++draws;
        Scroller::draw();
    }
};

} // namespace

TEST_F(EditorTest, ScrollerFollowsOnlyItsOwnBars) {
    TestApp app;
    constexpr ScrollBarColours colours{};
    auto* mine = new ScrollBar({300, 0}, {14, 200}, 7, colours);
    auto* other = new ScrollBar({320, 0}, {14, 200}, 7, colours);
    auto* sc = new CountingScroller({0, 0}, {290, 200}, nullptr, mine, 3);
    app.insert(mine);
    app.insert(other);
    app.insert(sc);
    mine->setMaxValue(50);
    other->setMaxValue(50);
    app.drawView();
    sc->draws = 0;
    other->value = 7;
    message(&app, ev::broadcast, cm::scrollBarChanged, other);
    EXPECT_EQ(sc->deltaY, 0);
    EXPECT_EQ(sc->draws, 0);
    mine->value = 9;
    message(&app, ev::broadcast, cm::scrollBarChanged, mine);
    EXPECT_EQ(sc->deltaY, 9);
    EXPECT_EQ(sc->draws, 1);
    EXPECT_EQ(sc->needsRedraw, 0);
    // Hidden, it only remembers that it must redraw.
    sc->hide();
    mine->value = 12;
    message(&app, ev::broadcast, cm::scrollBarChanged, mine);
    EXPECT_EQ(sc->deltaY, 12);
    EXPECT_EQ(sc->draws, 1);
    EXPECT_EQ(sc->needsRedraw, 1);
    // Resizes hand the limits over again.
    const int before = sc->limits;
    sc->setSize(250, 150);
    EXPECT_GT(sc->limits, before);
    sc->scrollTo(3, 4);
    EXPECT_EQ(sc->deltaX, 3);
    EXPECT_EQ(sc->deltaY, 4);
}
