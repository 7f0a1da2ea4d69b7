// The scroll bar: value changes for keys, clicks, held presses and thumb
// drags, the broadcasts that announce them, the geometry and the drawing.
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_scroller.h"
#include "toolkit/core/tests/fixture.h"

using namespace kvl;
using namespace kvltest;

namespace {

constexpr ScrollBarColours kBar{15, 10, 14, 8, 0, 9};

// Counts the scroll-bar broadcasts that reach the bar's group, and samples a
// pixel of the screen at each of them.
struct Watcher : View {
    Watcher() : View({0, 0}, {1, 1}, 0) {}
    void handleEvent(Event& e) override {
        if (e.what == ev::broadcast && e.command == cm::scrollBarChanged) {
            ++broadcasts;
            const auto pic = pc::testkit::pagePicture(0);
            samples.push_back(pic.at(sampleAt.x, sampleAt.y));
        }
    }
    void draw() override {}
    int broadcasts = 0;
    Point sampleAt{0, 0};
    std::vector<std::uint32_t> samples;
};

// A bar at (600, 20), 14 x 243: extents 13 x 242, arrow side d = 12; up
// arrow rows 21..32, down arrow rows 250..261, thumb travel 205 rows from 33.
struct Scene {
    TestApp app;
    Watcher* watcher = new Watcher;
    ScrollBar* bar;
    explicit Scene(int maxValue, int height = 243) {
        bar = new ScrollBar({600, 20}, {14, height}, 7, kBar);
        app.hotKeys.put(0x2D00, cm::quit); // Alt-X
        app.insert(watcher);
        app.insert(bar);
        bar->setMaxValue(maxValue);
        bar->setSteps(2, 10);
        app.drawView();
    }
    void run() { app.execute(); }
};

class ScrollBarTest : public ToolkitTest {};

} // namespace

TEST_F(ScrollBarTest, KeysChangeTheValueAndAnnounceOnlyChanges) {
    struct Case {
        int value, max;
        std::uint16_t key;
        int expected, broadcasts;
        bool taken;
    } cases[] = {
        {5, 50, kb::down, 6, 1, true},   {50, 50, kb::down, 50, 0, true},
        {5, 50, kb::up, 4, 1, true},     {0, 50, kb::up, 0, 0, true},
        {5, 50, kb::pgDn, 15, 1, true},  {45, 50, kb::pgDn, 50, 1, true},
        {50, 50, kb::pgDn, 50, 1, true}, {5, 50, kb::pgUp, 0, 1, true},
        {30, 50, kb::home, 0, 1, true},  {30, 50, kb::end, 50, 1, true},
        {0, 0, kb::end, 0, 1, true},     {0, 0, kb::down, 0, 0, true},
        {5, 50, kb::left, 5, 0, false},  {5, 50, 0x1C0D, 5, 0, false},
    };
    for (const Case& c : cases) {
        Scene s(c.max);
        s.bar->value = static_cast<std::int16_t>(c.value);
        Event e = keyEvent(c.key);
        s.bar->handleEvent(e);
        EXPECT_EQ(s.bar->value, c.expected) << c.value << " key " << std::hex << c.key;
        EXPECT_EQ(s.watcher->broadcasts, c.broadcasts) << c.value << " key " << std::hex << c.key;
        EXPECT_EQ(e.what == ev::nothing, c.taken) << std::hex << c.key;
    }
    // The owner decides whether the bar gets keys at all.
    Scene s(10);
    EXPECT_FALSE(s.bar->eventMask & ev::key);
}

TEST_F(ScrollBarTest, SetMaxValueBelowTheValueQueuesTheBroadcast) {
    Scene s(100);
    s.bar->value = 80;
    eventQueue().clear();
    s.bar->setMaxValue(120);
    EXPECT_EQ(s.bar->value, 80);
    EXPECT_EQ(eventQueue().count(), 0);
    s.bar->setMaxValue(30);
    EXPECT_EQ(s.bar->value, 30);
    EXPECT_EQ(s.watcher->broadcasts, 0); // queued, not sent
    Event e;
    ASSERT_TRUE(eventQueue().take(e));
    EXPECT_EQ(e.what, ev::broadcast);
    EXPECT_EQ(e.command, cm::scrollBarChanged);
    EXPECT_EQ(e.infoPtr, s.bar);
    s.bar->setMaxValue(-5); // no negative range
    EXPECT_EQ(s.bar->maxValue, 0);
    EXPECT_EQ(s.bar->value, 0);
}

TEST_F(ScrollBarTest, ThumbGeometry) {
    Scene s(41);
    EXPECT_EQ(s.bar->side(), 12);
    EXPECT_TRUE(s.bar->hasThumb());
    EXPECT_EQ(s.bar->thumbTop(), 33);
    s.bar->value = 20;
    EXPECT_EQ(s.bar->thumbTop(), 133); // 20 of 41 steps down the 205 rows
    s.bar->value = 41;
    EXPECT_EQ(s.bar->thumbTop(), 238); // its last row touches the down arrow
    s.bar->setMaxValue(40);
    s.bar->value = 3;
    EXPECT_EQ(s.bar->thumbTop(), 48); // 15.375 rows down, truncated
    s.bar->setMaxValue(0);
    EXPECT_FALSE(s.bar->hasThumb());
    Scene shortBar(41, 38); // H = 37 < 3d + 3
    EXPECT_FALSE(shortBar.bar->hasThumb());
    EXPECT_FALSE(shortBar.bar->tooSmall());
    Scene tiny(41, 20); // both sides shorter than 2d + 2
    EXPECT_TRUE(tiny.bar->tooSmall());
    Event e = keyEvent(kb::down);
    tiny.bar->handleEvent(e);
    EXPECT_EQ(e.what, ev::key);
    EXPECT_EQ(tiny.bar->value, 0);
}

TEST_F(ScrollBarTest, Drawing) {
    Scene s(100);
    s.bar->value = 50;
    s.bar->drawView();
    using pc::testkit::pageArt;
    // Bar colour 7 inside a sunken outline (8 top and left, E bottom and
    // right); raised buttons of F and A; arrows in 0 shaded with 9.
    EXPECT_EQ(pageArt(0, 600, 20, 14, 14, '\n'), // the up arrow, rows 20..33
              "88888888888888\n"
              "8FFFFFFFFFFFFE\n"
              "8F7777777777AE\n"
              "8F7777.97777AE\n"
              "8F777...9777AE\n"
              "8F77.....977AE\n"
              "8F7.......97AE\n"
              "8F777...9777AE\n"
              "8F777...9777AE\n"
              "8F777...9777AE\n"
              "8F777...9777AE\n"
              "8F7777777777AE\n"
              "8AAAAAAAAAAAAE\n"
              "8777777777777E\n");
    EXPECT_EQ(pageArt(0, 600, 133, 14, 16, '\n'), // the thumb from row 33 + 50 * 205 / 100
              "8777777777777E\n"
              "8777777777777E\n"
              "8FFFFFFFFFFFFE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8F7777777777AE\n"
              "8AAAAAAAAAAAAE\n"
              "8777777777777E\n"
              "8777777777777E\n");
    EXPECT_EQ(pageArt(0, 600, 249, 14, 14, '\n'), // the down arrow, rows 249..262
              "8777777777777E\n"
              "8FFFFFFFFFFFFE\n"
              "8F7777777777AE\n"
              "8F777...9777AE\n"
              "8F777...9777AE\n"
              "8F777...9777AE\n"
              "8F777...9777AE\n"
              "8F7.......97AE\n"
              "8F77.....977AE\n"
              "8F777...9777AE\n"
              "8F7777.97777AE\n"
              "8F7777777777AE\n"
              "8AAAAAAAAAAAAE\n"
              "EEEEEEEEEEEEEE\n");
    // The trough between them is bar colour with the outline at its sides.
    const auto pic = screen();
    EXPECT_EQ(pc::testkit::countColour(pic, 7u, {601, 33, 612, 249}),
              12 * (249 - 33 + 1) - (12 * 12 - 10 * 10)); // all but the thumb's bevel
    // (the bottom row owns the lower left corner, the top row the upper right)
    EXPECT_EQ(pc::testkit::countColour(pic, 8u, {600, 20, 600, 262}), 242);
    EXPECT_EQ(pc::testkit::countColour(pic, 14u, {613, 20, 613, 262}), 242);
    // Without a maximum there is no thumb.
    s.bar->setMaxValue(0);
    EXPECT_EQ(pc::testkit::countColour(screen(), 7u, {601, 33, 612, 249}), 12 * (249 - 33 + 1));
}

TEST_F(ScrollBarTest, AHeldArrowLooksPressed) {
    useScript("down 606 26\nwait 600\nup 606 26\nkey Alt+x\n");
    Scene s(100);
    s.bar->value = 50;
    s.watcher->sampleAt = {601, 21}; // the up button's top-left corner
    s.run();
    // 600 ms are 10.9 ticks: a step of 2 at once, none in the 9 ticks of
    // pause, one at tick 10.
    EXPECT_EQ(s.bar->value, 46);
    ASSERT_GE(s.watcher->samples.size(), 3u);
    // Pressed while held (its dark colour at the top left), raised again
    // before the last broadcast.
    EXPECT_EQ(s.watcher->samples.front(), 10u);
    EXPECT_EQ(s.watcher->samples.back(), 15u);
}

TEST_F(ScrollBarTest, AScrollerRedrawingTheBarKeepsTheArrowPressed) {
    useScript("down 606 255\nwait 600\nup 606 255\nkey Alt+x\n");
    Scene s(0);
    // Above the watcher: it redraws the bar before the watcher looks.
    static const char* const lines[] = {"a", "b", "c", "d", "e", "f", "g", "h",    "i",
                                        "j", "k", "l", "m", "n", "o", "p", nullptr};
    auto* scroller =
        new TextScroller({300, 20}, {290, 100}, 7, {15, 10, 0, 0, 0}, lines, nullptr, s.bar, 3, 0);
    s.app.insert(scroller);
    ASSERT_EQ(s.bar->maxValue, 16 - 5);
    s.watcher->sampleAt = {601, 250};
    s.run();
    EXPECT_EQ(s.bar->value, 2); // one step at once, one at tick 10 of the 600 ms
    EXPECT_EQ(scroller->deltaY, s.bar->value);
    ASSERT_GE(s.watcher->samples.size(), 3u);
    EXPECT_EQ(s.watcher->samples.front(), 10u); // pressed, though the bar was redrawn
    EXPECT_EQ(s.watcher->samples[s.watcher->samples.size() - 2], 10u);
    EXPECT_EQ(s.watcher->samples.back(), 15u);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAfterTheDelay) {
    useScript("down 606 255\nwait 1000\nup 606 255\nkey Alt+x\n");
    Scene s(100);
    s.bar->setSteps(1, 10);
    s.run();
    // 1000 ms hold ticks 1 to 18: the first step at once, none in the 9
    // ticks of pause, then one a tick from tick 10 on, 9 more.
    EXPECT_EQ(s.bar->value, 10);
}

TEST_F(ScrollBarTest, SingleArrowClick) {
    useScript("down 606 255\nup 606 255\nkey Alt+x\n");
    Scene s(100);
    s.run();
    EXPECT_EQ(s.bar->value, 2); // the arrow step
    // One broadcast in the loop, one after the press.
    EXPECT_EQ(s.watcher->broadcasts, 2);
}

TEST_F(ScrollBarTest, TroughClicksPageAndKeepPagingWhileHeld) {
    {
        useScript("down 606 200\nup 606 200\nkey Alt+x\n");
        Scene s(100);
        s.run();
        EXPECT_EQ(s.bar->value, 10);
    }
    {
        // Held above a thumb at value 90 (row 217): pages on to 0, although
        // the thumb passes the pointer on its way up.
        useScript("down 606 100\nwait 3000\nup 606 100\nkey Alt+x\n");
        Scene s(100);
        s.bar->value = 90;
        s.run();
        EXPECT_EQ(s.bar->value, 0);
    }
}

TEST_F(ScrollBarTest, TheEdgesOfTheAreasAPressSteps) {
    // A click steps only while the pointer is in the area it tracks, which
    // ends before its right column and bottom row: an arrow's covers its
    // button but the button's right and bottom edges. At value 50 the thumb
    // is rows 135..146; steps are 2 and 10.
    const struct {
        int x, y, value;
    } cases[] = {
        // Up arrow: columns 601..611, rows 21..31.
        {601, 21, 48},
        {611, 31, 48},
        {612, 26, 50},
        {606, 32, 50},
        {600, 26, 50},
        {606, 20, 50},
        // Down arrow: columns 601..611, rows 250..260.
        {606, 250, 52},
        {611, 260, 52},
        {606, 261, 50},
        {612, 255, 50},
        // Below the thumb: rows 148..247, the whole width of the bar.
        {606, 148, 60},
        {606, 247, 60},
        {613, 200, 60},
        {606, 248, 50},
        {606, 147, 50}, // the row under the thumb counts as above it, outside that area
        // Above the thumb: rows 33..132.
        {606, 33, 40},
        {600, 132, 40},
        {606, 133, 50},
        {606, 134, 50},
    };
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        useScript("down " + at + "\nup " + at + "\nkey Alt+x\n");
        Scene s(100);
        s.bar->value = 50;
        s.run();
        EXPECT_EQ(s.bar->value, c.value) << "pressed at " << at;
    }
}

TEST_F(ScrollBarTest, AWindowCloseEndsAHeldPressOrADrag) {
    // The loops that follow a press end at the host window's close, which
    // the application then acts on: it quits.
    const struct {
        const char* script;
        int value; // from 50, steps 2 and 10
    } cases[] = {
        {"down 606 255\nclose\n", 52},               // an arrow, in its pause
        {"down 606 255\nwait 700\nclose\n", 58},     // an arrow, repeating: ticks 0, 10, 11, 12
        {"down 606 200\nwait 100\nclose\n", 60},     // the page area
        {"down 605 140\nmove 605 200\nclose\n", 50}, // the thumb: the drag goes back
    };
    for (const auto& c : cases) {
        useScript(c.script);
        Scene s(100);
        s.bar->value = 50;
        s.bar->drawView();
        const auto before = screen();
        s.run(); // ends with the quit, not with a script that ran out
        EXPECT_EQ(s.bar->value, c.value) << c.script;
        EXPECT_FALSE(pc::closeRequested()) << c.script;
        // No pressed arrow or thumb outline is left behind.
        s.bar->value = 50;
        s.bar->drawView();
        EXPECT_EQ(screen().pixels, before.pixels) << c.script;
    }
}

TEST_F(ScrollBarTest, PressesThatDoNothing) {
    {
        // Between the arrows of a bar too short for a thumb.
        useScript("down 606 38\nup 606 38\nkey Alt+x\n");
        Scene s(100, 39);
        s.run();
        EXPECT_EQ(s.bar->value, 0);
        EXPECT_EQ(s.watcher->broadcasts, 0);
    }
    {
        // Nothing to scroll: the press is not the bar's.
        Scene s(0);
        Event e = mouseEvent(mb::leftPressed, {606, 255});
        s.bar->handleEvent(e);
        EXPECT_EQ(e.what, ev::mouse);
        EXPECT_EQ(s.bar->value, 0);
    }
}

TEST_F(ScrollBarTest, ThumbDragSetsTheValueWhereReleased) {
    // Thumb at value 0: rows 33..44. Released at row 130: (130 - 20 - 13) *
    // 100 / (242 - 26) = 44.
    useScript("down 605 38\nmove 605 80\nmove 605 130\nup 605 130\nkey Alt+x\n");
    Scene s(100);
    const auto before = screen();
    s.run();
    EXPECT_EQ(s.bar->value, 44);
    EXPECT_EQ(s.watcher->broadcasts, 2); // the drag's, and the press's
    // The outline is gone; only the bar's own drawing may differ.
    s.bar->value = 0;
    s.bar->drawView();
    EXPECT_EQ(screen().pixels, before.pixels);
}

TEST_F(ScrollBarTest, ThumbDragReleasedOutsideChangesNothing) {
    useScript("down 605 38\nmove 605 120\nmove 400 120\nup 400 120\nkey Alt+x\n");
    Scene s(100);
    const auto before = screen();
    s.run();
    EXPECT_EQ(s.bar->value, 0);
    EXPECT_EQ(s.watcher->broadcasts, 0);
    EXPECT_EQ(screen().pixels, before.pixels);
}
