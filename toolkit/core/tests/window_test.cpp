// Windows on a desktop: the keyboard and mouse drags, zooming, closing, the
// frame's hit areas and press tracking, focus moves.
#include "pc/testkit/files.h"
#include "toolkit/core/tests/fixture.h"

using namespace kvl;
using namespace kvltest;

namespace {

struct CountingDesktop : Desktop {
    using Desktop::Desktop;
    int draws = 0;
    void draw() override {
        ++draws;
        Desktop::draw();
    }
};

struct HintRecorder : StatusLineBase {
    HintRecorder() : StatusLineBase({0, 0}, {1, 1}, 0) {}
    std::vector<std::uint16_t> shown;
    void showHelpContext(std::uint16_t context) override {
        if (shown.empty() || shown.back() != context) shown.push_back(context);
    }
    void draw() override {}
};

// An application with a desktop and one window at (100, 100), 300 x 200:
// frame at (101, 101), close box 109..123 x 110..124, zoom box 377..391,
// title band rows 101..133, resize corner from (393, 293).
struct Scene {
    TestApp app;
    CountingDesktop* desk = new CountingDesktop({0, 0}, {640, 480}, 5);
    Window* w = new Window({100, 100}, {300, 200}, 11, "Moving", kColours);
    HintRecorder* hints = new HintRecorder;

    explicit Scene(std::uint16_t flags = wf::close | wf::zoom | wf::resize | wf::move) {
        desktop = desk;
        app.insert(desk);
        statusLine = hints;
        app.insert(hints);
        app.hotKeys.put(0x2D00, cm::quit); // Alt-X
        app.hotKeys.put(0x4000, cm::move); // F6
        w->windowFlags = flags;
        desk->insert(w);
        app.drawView();
        desk->draws = 0;
    }
    int run() { return app.execute(); }
    bool windowAlive() const { return desk->first != nullptr; }
};

class WindowTest : public ToolkitTest {};

} // namespace

TEST_F(WindowTest, KeyboardDragEscRestoresAndRepaintsNothing) {
    useScript("key F6\nkey Right 3\nkey Down\nkey Esc\nkey Alt+x\n");
    Scene s;
    const auto before = screen();
    EXPECT_EQ(s.run(), Application::quitResult);
    EXPECT_EQ(s.w->origin, Point(100, 100));
    EXPECT_EQ(s.desk->draws, 0);
    EXPECT_FALSE(s.w->state & sf::dragging);
    // Every outline was drawn twice: the screen is as it was.
    EXPECT_EQ(screen().pixels, before.pixels);
    // The status line was told about the keyboard drag while it ran.
    EXPECT_NE(std::find(s.hints->shown.begin(), s.hints->shown.end(), 4), s.hints->shown.end());
}

TEST_F(WindowTest, KeyboardDragEnterPlacesAndRepaintsOnce) {
    useScript("key F6\nkey Right 3\nkey Ctrl+Right\nkey PgDn\nkey Up\nkey Enter\nkey Alt+x\n");
    Scene s;
    s.run();
    EXPECT_EQ(s.w->origin, Point(108, 104));
    EXPECT_EQ(s.desk->draws, 1);
}

TEST_F(WindowTest, KeyboardDragWithShiftResizes) {
    useScript("key F6\nkey Shift+Down 2\nkey Shift+Right\nkey Enter\nkey Alt+x\n");
    Scene s;
    s.run();
    EXPECT_EQ(s.w->origin, Point(100, 100));
    EXPECT_EQ(s.w->size, Point(300, 201));
    EXPECT_EQ(s.w->client->size, Point(287, 161)); // the client follows
    EXPECT_EQ(s.desk->draws, 1);
}

TEST_F(WindowTest, KeyboardDragOfAMoveOnlyWindowKeepsItsSize) {
    // Shift with an arrow moves it as the arrow alone would.
    useScript("key F6\nkey Shift+Down 2\nkey Shift+Right\nkey Enter\nkey Alt+x\n");
    Scene s;
    s.w->dragMode = dm::move;
    s.run();
    EXPECT_EQ(s.w->origin, Point(101, 102));
    EXPECT_EQ(s.w->size, Point(299, 199));
    EXPECT_EQ(s.desk->draws, 1);
}

TEST_F(WindowTest, MoveCommandOnAFixedWindowIsConsumed) {
    Scene s(wf::close);
    Event e = commandEvent(cm::move);
    s.w->handleEvent(e);
    EXPECT_EQ(e.what, ev::nothing);
    EXPECT_EQ(s.w->origin, Point(100, 100));
    EXPECT_FALSE(s.w->state & sf::dragging);
}

TEST_F(WindowTest, MouseDragMovesByTheTitleBar) {
    useScript("down 250 115\nmove 260 120\nmove 300 180\nup 300 180\nkey Alt+x\n");
    Scene s;
    s.run();
    EXPECT_EQ(s.w->origin, Point(150, 165));
    EXPECT_EQ(s.desk->draws, 1);
    EXPECT_NE(std::find(s.hints->shown.begin(), s.hints->shown.end(), 3), s.hints->shown.end());
    int rx = 0, ry = 0;
    pc::mouseGetRatio(rx, ry);
    EXPECT_EQ(rx, 8); // the pointer's speed is back to normal
    EXPECT_EQ(ry, 16);
}

TEST_F(WindowTest, MouseDragBackToTheStartRepaintsNothing) {
    useScript("down 250 115\nmove 270 125\nmove 250 115\nup 250 115\nkey Alt+x\n");
    Scene s;
    const auto before = screen();
    s.run();
    EXPECT_EQ(s.w->origin, Point(100, 100));
    EXPECT_EQ(s.desk->draws, 0);
    EXPECT_EQ(screen().pixels, before.pixels);
}

TEST_F(WindowTest, MouseDragOnTheCornerResizes) {
    useScript("down 396 296\nmove 426 316\nup 426 316\nkey Alt+x\n");
    Scene s;
    s.run();
    EXPECT_EQ(s.w->origin, Point(100, 100));
    EXPECT_EQ(s.w->size, Point(329, 219));
}

TEST_F(WindowTest, CloseBoxClosesOnlyWhenReleasedOnIt) {
    useScript("down 116 117\nmove 200 200\nup 200 200\nkey Alt+x\n");
    {
        Scene s;
        s.run();
        ASSERT_TRUE(s.windowAlive());
        // Left drawn released: the square in the middle, no diagonal.
        const auto pic = screen();
        EXPECT_EQ(pic.at(116, 117), 0u);
        EXPECT_EQ(pic.at(111, 112), 11u);
        EXPECT_EQ(s.desk->draws, 0);
    }
    useScript("click 116 117\nkey Alt+x\n");
    Scene s;
    s.run();
    EXPECT_FALSE(s.windowAlive());
    EXPECT_EQ(s.desk->draws, 1);
}

TEST_F(WindowTest, ACloseBoxPressWhoseReleaseWasLostEndsWithTheButtonUp) {
    useScript("wait 1000\n");
    Scene s;
    // Keys fill the queue while the box is held: the release finds no room.
    Event key;
    key.what = ev::key;
    key.keyCode = 0x1E61;
    for (int i = 0; i < EventQueue::capacity; ++i)
        putEvent(key);
    Event press;
    press.what = ev::mouse;
    press.condition = mb::leftPressed;
    press.buttons = mb::left;
    press.where = {116, 117};
    pc::testing::hostMouseMove(116, 117);
    s.w->frame->handleEvent(press); // the button is up: returns
    EXPECT_EQ(press.what, ev::command);
    EXPECT_EQ(press.command, cm::close);
    EXPECT_EQ(eventQueue().count(), EventQueue::capacity); // the keys stay
}

TEST_F(WindowTest, AWindowCloseDuringAPressOrADragIsKeptUntilItEnds) {
    // The close request waits for the loop that follows the press or drag,
    // which ends as Esc would end it; then the application quits. (A close
    // lost in the loop would leave it waiting for a script that has ended.)
    const char* scripts[] = {
        "key F6\nkey Right 3\nkey Shift+Down\nclose\n", // keyboard move and resize
        "down 250 115\nmove 270 125\nclose\n",          // dragging the title bar
        "down 396 296\nmove 426 316\nclose\n",          // dragging the resize corner
        "down 116 117\nclose\n",                        // holding the close box
        "down 384 117\nclose\n",                        // holding the zoom box
        "click 250 115\ndown 250 115\nclose\n",         // a double click held on the title
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        useScript(script);
        Scene s;
        const auto before = screen();
        EXPECT_EQ(s.run(), Application::quitResult) << script;
        EXPECT_TRUE(s.windowAlive()) << script;
        EXPECT_EQ(s.w->getBounds(), Rect(100, 100, 399, 299)) << script;
        EXPECT_FALSE(s.w->state & (sf::dragging | sf::zoomed)) << script;
        EXPECT_EQ(s.desk->draws, 0) << script;
        EXPECT_EQ(screen().pixels, before.pixels) << script; // no outline, no pressed box
        EXPECT_FALSE(pc::closeRequested()) << script;        // acted on
        int rx = 0, ry = 0;
        pc::mouseGetRatio(rx, ry);
        EXPECT_EQ(rx, 8) << script;
    }
}

TEST_F(WindowTest, ZoomTwiceReturnsAndResizingClearsZoomed) {
    Scene s;
    s.w->zoom();
    EXPECT_TRUE(s.w->state & sf::zoomed);
    EXPECT_EQ(s.w->origin, Point(0, 0));
    EXPECT_EQ(s.w->size, Point(639, 479));
    s.w->zoom();
    EXPECT_FALSE(s.w->state & sf::zoomed);
    EXPECT_EQ(s.w->getBounds(), Rect(100, 100, 399, 299));
    EXPECT_EQ(s.desk->draws, 2);

    s.w->zoom();
    s.w->growBy(-100, -50);
    EXPECT_FALSE(s.w->state & sf::zoomed);
    s.w->zoom(); // saves the new bounds
    s.w->zoom();
    EXPECT_EQ(s.w->getBounds(), Rect(0, 0, 539, 429));
}

// The zoom box of the scene's window in its pressed look (not zoomed): the
// tip of the large up arrow at (384, 112) is ink, and (382, 118) of the
// small released triangle is not.
bool zoomBoxLooksPressed(const pc::testkit::Picture& rgb) {
    return rgb.at(384, 112) == pc::colourRgb(0) && rgb.at(382, 118) == pc::colourRgb(11);
}

TEST_F(WindowTest, ADoubleClickOnTheTitleTracksTheZoomBox) {
    // The second press of a double click on the title (250, 115) follows the
    // zoom box (377..391 x 110..124) and zooms only when released on it.
    const struct {
        const char* releasedAt;
        bool zooms;
    } cases[] = {
        {"250 115", false}, // on the title, where it was pressed
        {"250 250", false}, // far below the title band
        {"384 117", true},  // on the zoom box
        {"376 117", false}, // a column left of it
        {"384 125", false}, // a row below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        pc::testkit::TempDir dir;
        const std::string held = (dir / "held.png").string();
        useScript("click 250 115\ndown 250 115\nsnap " + held + "\nmove " + c.releasedAt + "\nup " +
                  c.releasedAt + "\nkey Alt+x\n");
        Scene s;
        const auto before = screen();
        s.run();
        EXPECT_EQ(bool(s.w->state & sf::zoomed), c.zooms);
        // Pressed while the button was held, though the pointer was not on it.
        const auto shot = pc::testkit::loadPng(held);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(zoomBoxLooksPressed(*shot));
        if (!c.zooms) {
            // Released again: the window looks as before.
            EXPECT_EQ(s.w->origin, Point(100, 100));
            EXPECT_EQ(screen().pixels, before.pixels);
        }
    }
}

TEST_F(WindowTest, ZoomBoxClick) {
    useScript("click 384 117\nkey Alt+x\n");
    Scene s;
    s.run();
    EXPECT_TRUE(s.w->state & sf::zoomed);
}

TEST(FrameHits, Table) {
    Frame f({1, 1}, {299, 199}, 11, kColours); // extents 298 x 198
    struct Case {
        int x, y;
        bool close, zoom, corner;
    } cases[] = {
        {8, 9, true, false, false},      {22, 23, true, false, false},
        {7, 9, false, false, false},     {8, 24, false, false, false},
        {-1, 10, false, false, false},   {15, -3, false, false, false},
        {276, 9, false, true, false},    {290, 23, false, true, false},
        {275, 9, false, false, false},   {291, 9, false, false, false},
        {292, 192, false, false, true},  {298, 198, false, false, true},
        {291, 198, false, false, false}, {298, 191, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.hitCloseBox(c.x, c.y), c.close) << c.x << "," << c.y;
        EXPECT_EQ(f.hitZoomBox(c.x, c.y), c.zoom) << c.x << "," << c.y;
        EXPECT_EQ(f.hitGrowCorner(c.x, c.y), c.corner) << c.x << "," << c.y;
    }
}

TEST_F(WindowTest, PressesTheFrameIgnores) {
    Scene s;
    // Below the title band, away from the corner.
    Event e = mouseEvent(mb::leftPressed, {250, 134});
    s.w->frame->handleEvent(e);
    EXPECT_EQ(e.what, ev::mouse);
    // An inactive frame ignores even its close box.
    s.w->setState(sf::active, false, false);
    e = mouseEvent(mb::leftPressed, {116, 117});
    s.w->frame->handleEvent(e);
    EXPECT_EQ(e.what, ev::mouse);
    EXPECT_TRUE(s.windowAlive());
}

TEST_F(WindowTest, TabMovesAmongTheClientsSelectableViewsAndWraps) {
    std::vector<Seen> log;
    Scene s;
    auto* a = new Recorder("a", log, of::selectable, {5, 5}, {20, 20});
    auto* b = new Recorder("b", log, 0, {35, 5}, {20, 20});
    auto* c = new Recorder("c", log, of::selectable, {65, 5}, {20, 20});
    s.w->insert(a);
    s.w->insert(b);
    s.w->insert(c);
    ASSERT_EQ(s.w->client->current, c);
    Event e = keyEvent(kb::tab);
    s.w->handleEvent(e);
    EXPECT_EQ(e.what, ev::nothing);
    EXPECT_EQ(s.w->client->current, a);
    e = keyEvent(kb::tab);
    s.w->handleEvent(e);
    EXPECT_EQ(s.w->client->current, c);
    e = keyEvent(kb::shiftTab);
    s.w->handleEvent(e);
    EXPECT_EQ(s.w->client->current, a);
    EXPECT_TRUE(a->state & sf::focused);
}

TEST_F(WindowTest, SelectingAnotherWindowSwapsTheActiveLook) {
    Scene s;
    auto* other = new Window({300, 250}, {200, 150}, 11, "Other", kColours);
    s.desk->insert(other);
    EXPECT_TRUE(other->state & sf::active);
    EXPECT_TRUE(other->frame->state & sf::active);
    EXPECT_FALSE(s.w->state & sf::active);
    Event e = commandEvent(cm::nextWindow);
    s.desk->handleEvent(e);
    EXPECT_EQ(e.what, ev::nothing);
    EXPECT_EQ(s.desk->current, s.w);
    EXPECT_EQ(s.desk->last, s.w);
    EXPECT_TRUE(s.w->frame->state & sf::active);
    EXPECT_FALSE(other->frame->state & sf::active);
}
