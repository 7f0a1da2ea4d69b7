// The scroll bar: value changes for keys, clicks, held presses and thumb
// drags, the broadcasts that announce them, the geometry and the drawing.
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_scroller.h"
#include "toolkit/core/tests/fixture.h"

using namespace kvl;
using namespace kvltest;

namespace {

constexpr ScrollBarColours kBar{15, 10, 14, 8, 0, 7};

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
    EXPECT_EQ(s.bar->thumbTop(), 33 + 20 * 205 / 41);
    s.bar->value = 41;
    EXPECT_EQ(s.bar->thumbTop(), 33 + 205); // its last row touches the down arrow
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
    const auto pic = screen();
    // Sunken outline: dark top and left, light bottom and right.
    EXPECT_EQ(pic.at(600, 100), 8u);
    EXPECT_EQ(pic.at(605, 20), 8u);
    EXPECT_EQ(pic.at(613, 100), 14u);
    EXPECT_EQ(pic.at(605, 262), 14u);
    // Up arrow: raised button 601..612 x 21..32, tip at (606, 23), stem to row 30.
    EXPECT_EQ(pic.at(601, 26), 15u);
    EXPECT_EQ(pic.at(612, 26), 10u);
    EXPECT_EQ(pic.at(606, 23), 0u);
    EXPECT_EQ(pic.at(606, 22), 7u);
    EXPECT_EQ(pic.at(603, 26), 0u); // the widest row
    EXPECT_EQ(pic.at(606, 30), 0u);
    EXPECT_EQ(pic.at(608, 28), 7u); // the shading column beside the stem
    EXPECT_EQ(pic.at(607, 23), 7u);
    // Down arrow: tip at (606, 259).
    EXPECT_EQ(pic.at(606, 259), 0u);
    EXPECT_EQ(pic.at(606, 260), 7u);
    EXPECT_EQ(pic.at(603, 256), 0u);
    // Thumb: raised bevel 601..612 from row 33 + 50 * 205 / 100 = 135.
    EXPECT_EQ(pic.at(601, 135), 15u);
    EXPECT_EQ(pic.at(606, 135), 15u);
    EXPECT_EQ(pic.at(612, 140), 10u);
    EXPECT_EQ(pic.at(606, 146), 10u);
    EXPECT_EQ(pic.at(606, 140), 7u); // its inside is the trough
    EXPECT_EQ(pic.at(606, 134), 7u);
    EXPECT_EQ(pic.at(606, 147), 7u);
    // Without a maximum there is no thumb.
    s.bar->setMaxValue(0);
    EXPECT_EQ(pc::testkit::countColour(screen(), 15u, {601, 33, 612, 249}), 0);
}

TEST_F(ScrollBarTest, AHeldArrowLooksPressed) {
    useScript("down 606 26\nwait 600\nup 606 26\nkey Alt+x\n");
    Scene s(100);
    s.bar->value = 50;
    s.watcher->sampleAt = {601, 21}; // the up button's top-left corner
    s.run();
    ASSERT_GE(s.watcher->samples.size(), 3u);
    // Pressed while held (its dark colour at the top left), raised again
    // before the last broadcast.
    EXPECT_EQ(s.watcher->samples.front(), 10u);
    EXPECT_EQ(s.watcher->samples.back(), 15u);
    EXPECT_LT(s.bar->value, 50);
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
    EXPECT_GE(s.bar->value, 2); // one step at once, one a tick after the pause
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
    // 1000 ms are 18 ticks: the first step, 9 ticks of pause, then one step a
    // tick.
    EXPECT_GE(s.bar->value, 8);
    EXPECT_LE(s.bar->value, 11);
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
