// The event queue, the double-click rule, the input hooks over the platform,
// messages, the Alt-key tables and the pointer counter.
#include "toolkit/core/tests/fixture.h"

using namespace kvl;
using namespace kvltest;

namespace {

Event numbered(std::uint16_t what, std::uint16_t n) {
    Event e;
    e.what = what;
    e.command = n;
    e.keyCode = n;
    return e;
}

} // namespace

TEST(EventQueue, HoldsThirtyTwoInOrderAndDropsTheRest) {
    EventQueue q;
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(q.put(numbered(ev::command, std::uint16_t(i)), 100 + i), i < 32) << i;
    EXPECT_EQ(q.count(), 32);
    Event e;
    for (int i = 0; i < 32; ++i) {
        ASSERT_TRUE(q.take(e));
        EXPECT_EQ(e.command, i);
        EXPECT_EQ(e.ticks, std::uint32_t(100 + i));
    }
    EXPECT_FALSE(q.take(e));
    // After wrapping round the buffer the order still holds.
    for (int i = 0; i < 40; ++i) {
        q.put(numbered(ev::key, std::uint16_t(i)), 0);
        ASSERT_TRUE(q.take(e));
        EXPECT_EQ(e.keyCode, i);
    }
    EXPECT_FALSE(q.put(Event{}, 0)); // nothing would read as a free slot
}

TEST(EventQueue, TakeOfKindLeavesTheOthersInPlace) {
    EventQueue q;
    q.put(numbered(ev::key, 1), 0);
    q.put(numbered(ev::key, 2), 0);
    q.put(numbered(ev::command, 3), 0);
    q.put(numbered(ev::key, 4), 0);
    q.put(numbered(ev::command, 5), 0);
    Event e;
    ASSERT_TRUE(q.takeOfKind(e, ev::command));
    EXPECT_EQ(e.command, 3);
    EXPECT_FALSE(q.takeOfKind(e, ev::mouse));
    // A new event fills the first free slot from the head, after the others.
    q.put(numbered(ev::key, 6), 0);
    std::vector<int> order;
    while (q.take(e))
        order.push_back(e.what == ev::key ? e.keyCode : e.command);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5, 6}));
}

TEST(EventQueue, DoubleClickRule) {
    struct Case {
        const char* what;
        int buttons2;
        int dx, dy;
        std::uint32_t dt;
        std::uint16_t expected;
    } cases[] = {
        {"4 ticks, 2 pixels", 1, 2, -2, 4, 1},
        {"5 ticks", 1, 0, 0, 5, 1},
        {"6 ticks", 1, 0, 0, 6, 0},
        {"3 pixels across", 1, 3, 0, 4, 0},
        {"3 pixels down", 1, 0, -3, 4, 0},
        {"other buttons", 3, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        EventQueue q;
        q.putMouse(mb::leftPressed, 1, 100, 100, 1000);
        q.putMouse(mb::leftReleased, 0, 100, 100, 1001);
        const std::uint16_t cond = c.buttons2 == 3 ? mb::rightPressed : mb::leftPressed;
        q.putMouse(cond, c.buttons2, 100 + c.dx, 100 + c.dy, 1000 + c.dt);
        Event e;
        q.take(e);
        EXPECT_EQ(e.doubleClick, 0) << c.what;
        q.take(e);
        EXPECT_EQ(e.condition, mb::leftReleased);
        q.take(e);
        EXPECT_EQ(e.what, ev::mouse);
        EXPECT_EQ(e.where, Point(100 + c.dx, 100 + c.dy));
        EXPECT_EQ(e.doubleClick, c.expected) << c.what;
    }
    // A flush forgets the last press.
    EventQueue q;
    q.putMouse(mb::leftPressed, 1, 10, 10, 50);
    q.clear();
    q.putMouse(mb::leftPressed, 1, 10, 10, 51);
    Event e;
    q.take(e);
    EXPECT_EQ(e.doubleClick, 0);
}

TEST(EventQueue, NestedMouseCallsPassOnlyTheMatchingRelease) {
    std::vector<std::uint16_t> queued;
    std::vector<std::uint16_t> nested; // what each outer call sees arrive inside it
    MouseHandler* self = nullptr;
    MouseHandler handler([&](std::uint16_t condition, int, int, int) {
        queued.push_back(condition);
        if (queued.size() == 1) {
            // Arriving while the first call is running:
            (*self)(mb::rightReleased, 0, 0, 0); // not the release of this press: dropped
            (*self)(mb::leftReleased, 0, 0, 0);  // its release: queued
        } else if (condition == mb::leftReleased && nested.empty()) {
            nested.push_back(condition);
            (*self)(mb::leftPressed, 1, 0, 0); // nested deeper still: dropped
        }
    });
    self = &handler;
    handler(mb::leftPressed, 1, 0, 0);
    EXPECT_EQ(queued, (std::vector<std::uint16_t>{mb::leftPressed, mb::leftReleased}));
    handler(mb::rightPressed, 2, 0, 0); // the handler is free again
    EXPECT_EQ(queued.back(), mb::rightPressed);
}

TEST(AltKeys, Tables) {
    EXPECT_EQ(altKeyCode('x'), 0x2D00);
    EXPECT_EQ(altKeyCode('X'), 0x2D00);
    EXPECT_EQ(altKeyCode('q'), 0x1000);
    EXPECT_EQ(altKeyCode('m'), 0x3200);
    EXPECT_EQ(altKeyCode('1'), 0x7800);
    EXPECT_EQ(altKeyCode('='), 0x8300);
    EXPECT_EQ(altKeyCode('['), 0);
    EXPECT_EQ(altKeyCode(0), 0);
    EXPECT_EQ(altKeyChar(0x2D00), 'X');
    EXPECT_EQ(altKeyChar(0x1E00), 'A');
    EXPECT_EQ(altKeyChar(0x8100), '0');
    EXPECT_EQ(altKeyChar(0x1A00), 0); // a code of the table without a character
    EXPECT_EQ(altKeyChar(0x1C0D), 0);
    EXPECT_EQ(altKeyChar(0x3B00), 0);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(altKeyChar(altKeyCode(c)), c);
}

class InputTest : public ToolkitTest {};

TEST_F(InputTest, TheTickTakesOneKeyAtATime) {
    ASSERT_TRUE(inputInstalled());
    pc::stuffKey(0x1E61);
    pc::stuffKey(0x3062);
    pc::stuffKey(0x2E63);
    const std::uint32_t start = pc::ticks();
    pc::waitTicks(1);
    EXPECT_EQ(eventQueue().count(), 1);
    pc::waitTicks(2);
    EXPECT_EQ(eventQueue().count(), 3);
    Event e;
    std::vector<std::uint16_t> keys;
    std::vector<std::uint32_t> stamps;
    while (eventQueue().take(e)) {
        EXPECT_EQ(e.what, ev::key);
        keys.push_back(e.keyCode);
        stamps.push_back(e.ticks - start);
    }
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x2E63}));
    EXPECT_EQ(stamps, (std::vector<std::uint32_t>{1, 2, 3}));

    // While the program is inside the BIOS keyboard service the hook waits.
    pc::stuffKey(0x1E61);
    {
        KeyboardCall call;
        pc::waitTicks(2);
        EXPECT_EQ(eventQueue().count(), 0);
    }
    pc::waitTicks(1);
    EXPECT_EQ(eventQueue().count(), 1);

    // A flush empties the queue and the BIOS buffer.
    pc::stuffKey(0x3062);
    flushEvents();
    pc::waitTicks(2);
    EXPECT_EQ(eventQueue().count(), 0);

    removeInput();
    pc::stuffKey(0x3062);
    pc::waitTicks(2);
    EXPECT_EQ(eventQueue().count(), 0);
}

TEST_F(InputTest, TheIdleWaitLastsUntilTheEarliestTickNamed) {
    useScript("wait 5000\n");
    pc::idle(); // takes the script's wait in
    std::uint32_t t = pc::ticks();
    wakeBy(t + 9);
    wakeBy(t + 4);
    wakeBy(t + 6);
    waitForInput();
    EXPECT_EQ(pc::ticks(), t + 4);
    // The wait forgets them: the next one sleeps on.
    t = pc::ticks();
    waitForInput();
    EXPECT_GT(pc::ticks(), t + 10);
    // A tracking loop goes a tick at a time.
    t = pc::ticks();
    {
        TrackingLoop loop;
        waitForInput();
    }
    EXPECT_EQ(pc::ticks(), t + 1);
}

TEST_F(InputTest, TheMouseHandlerQueuesPressesWithTheDoubleFlag) {
    ASSERT_TRUE(mouseFound());
    pc::testing::hostMouseMove(200, 150);
    pc::testing::hostMouseButton(1, true);
    pc::testing::hostMouseButton(1, false);
    pc::testing::hostMouseMove(201, 151); // movement is not reported
    pc::testing::hostMouseButton(1, true);
    pc::testing::hostMouseButton(2, true);
    ASSERT_EQ(eventQueue().count(), 4);
    Event e;
    eventQueue().take(e);
    EXPECT_EQ(e.what, ev::mouse);
    EXPECT_EQ(e.condition, mb::leftPressed);
    EXPECT_EQ(e.buttons, 1);
    EXPECT_EQ(e.where, Point(200, 150));
    EXPECT_EQ(e.doubleClick, 0);
    eventQueue().take(e);
    EXPECT_EQ(e.condition, mb::leftReleased);
    EXPECT_EQ(e.buttons, 0);
    eventQueue().take(e);
    EXPECT_EQ(e.doubleClick, 1);
    EXPECT_EQ(e.where, Point(201, 151));
    eventQueue().take(e);
    EXPECT_EQ(e.condition, mb::rightPressed);
    EXPECT_EQ(e.buttons, 3);
    EXPECT_EQ(e.doubleClick, 0);
    // With the queue empty, the pointer's position and buttons.
    takeEvent(e);
    EXPECT_EQ(e.what, ev::nothing);
    EXPECT_EQ(e.where, Point(201, 151));
    EXPECT_EQ(e.buttons, 3);
}

TEST_F(InputTest, NoMouseMeansNoMouseEvents) {
    mouseOff = true;
    setVideoMode(18, 0);
    pc::testing::hostMouseMove(120, 80);
    pc::testing::hostMouseButton(1, true);
    EXPECT_EQ(eventQueue().count(), 0);
    EXPECT_FALSE(pc::mouseVisible());
    // Nor does the mouse the user turned off show through the pointer
    // reports, which menus follow while a button is held.
    EXPECT_FALSE(mouseFound());
    Event e;
    takeEvent(e);
    EXPECT_EQ(e.what, ev::nothing);
    EXPECT_EQ(e.buttons, 0);
    EXPECT_EQ(e.where, Point(0, 0));
}

TEST_F(InputTest, PointerCounterCallsTheDriverOnceEachWay) {
    EXPECT_EQ(pointerCounter(), 0);
    EXPECT_FALSE(pc::mouseVisible());
    hidePointer(); // never shown: nested pairs keep it hidden
    showPointer();
    EXPECT_FALSE(pc::mouseVisible());
    showPointer();
    EXPECT_TRUE(pc::mouseVisible());
    hidePointer();
    hidePointer();
    EXPECT_FALSE(pc::mouseVisible());
    showPointer();
    EXPECT_FALSE(pc::mouseVisible());
    showPointer();
    EXPECT_TRUE(pc::mouseVisible());
    EXPECT_EQ(pointerCounter(), 1);
}

TEST_F(InputTest, MessageReturnsTheViewThatHandledIt) {
    std::vector<Seen> log;
    Group g({0, 0}, {100, 100}, 0);
    auto* quiet = new Recorder("quiet", log);
    auto* taker = new Recorder("taker", log);
    taker->consumes = ev::broadcast;
    g.insert(quiet);
    EXPECT_EQ(message(&g, ev::broadcast, 77, nullptr), nullptr);
    g.insert(taker);
    EXPECT_EQ(message(&g, ev::broadcast, 77, nullptr), taker);
    EXPECT_EQ(message(nullptr, ev::broadcast, 77, nullptr), nullptr);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, 77);
}
