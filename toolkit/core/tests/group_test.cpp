// Groups: the child list and current view, routing across the three phases,
// state propagation, resizing children, the modal loop and execView.
#include "toolkit/core/tests/fixture.h"

using namespace kvl;
using namespace kvltest;

namespace {

// Turns each delivery into "who:phase" and leaves out the event's kind and code, so one comparison
// checks both who was reached, in what order, and the owner's phase at that moment.
std::vector<std::string> names(const std::vector<Seen>& log) {
    std::vector<std::string> out;
    for (const Seen& s : log)
        out.push_back(s.who + ":" + std::to_string(s.phase));
    return out;
}

// Follows the raw next links, which end in null at the last child. nextView() wraps round to the
// first child, so a loop like this built on it would not stop.
std::vector<View*> order(Group& g) {
    std::vector<View*> out;
    for (View* v = g.first; v; v = v->next)
        out.push_back(v);
    return out;
}

} // namespace

TEST(GroupList, InsertSelectWrapAndRemove) {
    std::vector<Seen> log;
    Group g({0, 0}, {200, 100}, 0);
    auto* a = new Recorder("a", log, of::selectable);
    auto* b = new Recorder("b", log, of::selectable);
    auto* c = new Recorder("c", log, of::selectable);
    g.insert(a);
    g.insert(b);
    g.insert(c);
    EXPECT_EQ(order(g), (std::vector<View*>{a, b, c}));
    // Inserting a selectable view makes it current, so the selection has moved on from a and b to
    // the last one inserted.
    EXPECT_EQ(g.current, c);
    EXPECT_TRUE(c->state & sf::selected);
    EXPECT_FALSE(b->state & sf::selected);
    EXPECT_EQ(a->prev, nullptr);
    EXPECT_EQ(c->next, nullptr);
    // The stored links stop at both ends of the list, while nextView() and prevView() join the
    // ends into a ring.
    EXPECT_EQ(c->nextView(), a);
    EXPECT_EQ(a->prevView(), c);

    g.selectNext(true); // wraps from the last to the first
    EXPECT_EQ(g.current, a);
    g.selectNext(false);
    EXPECT_EQ(g.current, c);

    // A view that cannot be selected is stepped over.
    b->options = 0;
    // Going back from c would reach b, but with its options cleared b is passed over and a is
    // chosen.
    g.selectNext(false);
    EXPECT_EQ(g.current, a);
    b->options = of::selectable;
    g.selectNext(true);
    EXPECT_EQ(g.current, b);

    g.remove(b); // the current one: the one before it takes over
    EXPECT_EQ(g.current, a);
    EXPECT_EQ(order(g), (std::vector<View*>{a, c}));
    EXPECT_EQ(b->owner, nullptr);
    // Removal unlinks a view and clears its owner without destroying it, so from then on the test
    // has to delete it. The same goes for a and c below.
    delete b;
    g.remove(a);
    g.remove(c);
    EXPECT_EQ(g.current, nullptr);
    EXPECT_EQ(g.first, nullptr);
    EXPECT_EQ(g.last, nullptr);
    delete a;
    delete c;
}

// Selecting a view with topSelect also moves it to the end of the list, which is the top of the
// stack: a, b becomes b, a. Its option bits must come through the move unchanged.
TEST(GroupList, TopSelectBringsToTheTop) {
    std::vector<Seen> log;
    Group g({0, 0}, {200, 100}, 0);
    auto* a = new Recorder("a", log, of::selectable | of::topSelect);
    auto* b = new Recorder("b", log, of::selectable | of::topSelect);
    g.insert(a);
    g.insert(b);
    a->select();
    EXPECT_EQ(order(g), (std::vector<View*>{b, a}));
    EXPECT_EQ(g.current, a);
    EXPECT_EQ(a->options, of::selectable | of::topSelect);
    EXPECT_FALSE(b->state & sf::selected);
}

// Of the four children, plain has neither phase option and is not current, so a command passes it
// by. The current view is cur, the selectable child.
TEST(GroupRouting, FocusedEventsGoThroughThreePhases) {
    std::vector<Seen> log;
    Group g({0, 0}, {200, 100}, 0);
    auto* pre = new Recorder("pre", log, of::preProcess);
    auto* post = new Recorder("post", log, of::postProcess);
    auto* plain = new Recorder("plain", log);
    auto* cur = new Recorder("current", log, of::selectable);
    g.insert(pre);
    g.insert(post);
    g.insert(plain);
    g.insert(cur);

    // The phases set the order, not the places in the list: pre in phase 0, the current view in
    // phase 1 and post in phase 2, although post was inserted before cur.
    Event e = commandEvent(500);
    g.handleEvent(e);
    EXPECT_EQ(names(log), (std::vector<std::string>{"pre:0", "current:1", "post:2"}));

    log.clear();
    // The recorder logs the event first and clears it afterwards, so pre still shows in the log
    // while the later phases get nothing. The cleared event keeps a pointer to the view that took
    // it in infoPtr.
    pre->consumes = ev::command;
    e = commandEvent(500);
    g.handleEvent(e);
    EXPECT_EQ(names(log), (std::vector<std::string>{"pre:0"}));
    EXPECT_EQ(e.what, ev::nothing);
    EXPECT_EQ(e.infoPtr, pre);

    // A disabled child gets no focused events, but broadcasts still.
    log.clear();
    pre->consumes = 0;
    pre->state |= sf::disabled;
    cur->state |= sf::disabled;
    e = keyEvent(0x1E61);
    g.handleEvent(e);
    EXPECT_EQ(names(log), (std::vector<std::string>{"post:2"}));
    log.clear();
    e = commandEvent(600, ev::broadcast);
    g.handleEvent(e);
    // A broadcast visits the children from the last inserted to the first, all in phase 1,
    // whatever their phase options or disabled bits.
    EXPECT_EQ(names(log), (std::vector<std::string>{"current:1", "plain:1", "post:1", "pre:1"}));
}

TEST(GroupRouting, MouseGoesToTheTopmostChildUnderThePointer) {
    std::vector<Seen> log;
    Group g({0, 0}, {200, 100}, 0);
    auto* low = new Recorder("low", log, 0, {0, 0}, {60, 60});
    auto* high = new Recorder("high", log, 0, {30, 30}, {60, 60});
    g.insert(low);
    g.insert(high);
    g.setState(sf::visible, true, false);

    // low covers 0 to 59 on both axes and high covers 30 to 89, so (40, 40) lies in both and the
    // later inserted one wins. The point (10, 10) lies in low alone.
    Event e = mouseEvent(mb::leftPressed, {40, 40});
    g.handleEvent(e);
    EXPECT_EQ(names(log), (std::vector<std::string>{"high:1"}));
    log.clear();
    e = mouseEvent(mb::leftPressed, {10, 10});
    g.handleEvent(e);
    EXPECT_EQ(names(log), (std::vector<std::string>{"low:1"}));
    log.clear();
    high->state |= sf::disabled; // the topmost one takes it, even disabled
    e = mouseEvent(mb::leftPressed, {40, 40});
    g.handleEvent(e);
    // The press is not handed down to low, although low also lies under the pointer: a disabled
    // view still shields what it covers.
    EXPECT_TRUE(log.empty());
    e = commandEvent(7, ev::broadcast);
    g.handleEvent(e);
    EXPECT_EQ(names(log), (std::vector<std::string>{"high:1", "low:1"}));
}

TEST(GroupRouting, ClickSelectsAndFirstClickPassesTheEventOn) {
    std::vector<Seen> log;
    Group g({0, 0}, {200, 100}, 0);
    g.setState(sf::visible, true, false);
    auto* a = new Recorder("a", log, of::selectable, {0, 0}, {50, 50});
    auto* b = new Recorder("b", log, of::selectable | of::firstClick, {100, 0}, {50, 50});
    auto* c = new Recorder("c", log, of::selectable, {0, 60}, {50, 30});
    g.insert(a);
    g.insert(b);
    g.insert(c);
    // c was inserted last and is current, so this press has to change the selection. Without
    // firstClick on a, the press is spent on doing that.
    Event e = mouseEvent(mb::leftPressed, {10, 10});
    g.handleEvent(e);
    EXPECT_EQ(g.current, a);
    EXPECT_EQ(e.what, ev::nothing); // used up by the selection
    e = mouseEvent(mb::leftPressed, {110, 10});
    g.handleEvent(e);
    EXPECT_EQ(g.current, b);
    EXPECT_EQ(e.what, ev::mouse);
    // The point (10, 70) falls inside c, but a disabled view cannot be selected by a click, so b
    // stays current.
    c->state |= sf::disabled;
    e = mouseEvent(mb::leftPressed, {10, 70});
    g.handleEvent(e);
    EXPECT_EQ(g.current, b);
}

TEST(GroupState, PropagationAndFocus) {
    std::vector<Seen> log;
    Group root({0, 0}, {640, 480}, 0);
    // The bits are set directly because root has no children yet. The focus then travels down on
    // insertion, from root to g and on to b, the current child of g.
    root.state |= sf::focused | sf::visible;
    auto* g = new Group({0, 0}, {200, 100}, 0);
    g->options = of::selectable;
    auto* a = new Recorder("a", log, of::selectable);
    auto* b = new Recorder("b", log, of::selectable);
    g->insert(a);
    g->insert(b);
    root.insert(g);
    EXPECT_TRUE(g->state & sf::focused);
    EXPECT_TRUE(b->state & sf::focused);
    EXPECT_FALSE(a->state & sf::focused);
    EXPECT_TRUE(a->state & sf::visible);
    // Changing the current view inside a focused group moves the focused and selected bits
    // together, from b to a.
    g->setCurrent(a, SelectMode::normal);
    EXPECT_TRUE(a->state & sf::focused);
    EXPECT_FALSE(b->state & (sf::focused | sf::selected));

    // How far a state bit travels depends on the bit: active reaches both children, disabled stops
    // at the group, and focused follows the current view, by now a.
    g->setState(sf::active, true, false);
    EXPECT_TRUE(a->state & sf::active);
    EXPECT_TRUE(b->state & sf::active);
    g->setState(sf::disabled, true, false); // not passed on
    EXPECT_FALSE(a->state & sf::disabled);
    g->setState(sf::focused, false, false); // passed to the current view only
    EXPECT_FALSE(a->state & sf::focused);
}

TEST(GroupState, SetSizeMovesAndGrowsChildren) {
    Group root({0, 0}, {640, 480}, 0);
    auto* g = new Group({10, 10}, {200, 100}, 0);
    root.insert(g);
    auto* grower = new View({0, 0}, {100, 50}, 1);
    grower->growMode.growWidth = 1;
    auto* mover = new View({150, 60}, {30, 30}, 1);
    mover->growMode.moveX = mover->growMode.moveY = 1;
    auto* still = new View({5, 5}, {30, 30}, 1);
    g->insert(grower);
    g->insert(mover);
    g->insert(still);
    // Sizes are stored as the extent minus one, so 200 x 100 is held as 199 x 99 and grows to 219
    // x 109. The grower takes 20 in width alone (99 to 119), and the mover shifts by 20 and 10.
    g->growBy(20, 10);
    EXPECT_EQ(g->size, Point(219, 109));
    EXPECT_EQ(grower->size, Point(119, 49));
    EXPECT_EQ(mover->origin, Point(170, 70));
    EXPECT_EQ(still->origin, Point(5, 5));
    EXPECT_EQ(still->size, Point(29, 29));
    // The minimum is the largest of the children's, and at least 20 x 20.
    EXPECT_EQ(g->minSize(), Point(20, 20));
    // A minimum of 35 x 12 tests each axis separately: 35 exceeds the floor of 20 and is used,
    // while 12 is below it and gives way to 20.
    struct Wide : View {
        using View::View;
        Point minSize() override { return {35, 12}; }
    };
    g->insert(new Wide({0, 0}, {40, 40}, 1));
    EXPECT_EQ(g->minSize(), Point(35, 20));
}

// The first two events set endState to 7, which valid() refuses, so the loop must go on. The third
// sets 9, which is accepted and returned. A loop that skipped valid() would return 7 after one
// event.
TEST(GroupLoop, ExecuteKeepsRunningUntilTheResultIsValid) {
    // This test does not use the fixture, so it sets up a machine for itself.
    testkit::ToolkitMachine machine;
    struct Picky : Group {
        using Group::Group;
        int events = 0;
        void getEvent(Event& e) override { e = commandEvent(1000); }
        void handleEvent(Event&) override { endState = ++events < 3 ? 7 : 9; }
        bool valid(std::uint16_t command) override { return command != 7; }
    } picky({0, 0}, {10, 10}, 0);
    EXPECT_EQ(picky.execute(), 9);
    EXPECT_EQ(picky.events, 3);
}

class ExecViewTest : public ToolkitTest {};

TEST_F(ExecViewTest, RestoresCurrentOptionsAndModalView) {
    TestApp app;
    auto* desk = new Desktop({0, 0}, {640, 480}, 5);
    desktop = desk;
    app.insert(desk);
    auto* w = new Window({20, 20}, {200, 150}, 11, "Under", kColours);
    desk->insert(w);
    ASSERT_EQ(desk->current, w);

    // Overriding execute() replaces the modal loop, so no input is needed. It notes what execView
    // has set up by the time of the call, and its 4 should come back as execView's result.
    struct Runner : Dialog {
        using Dialog::Dialog;
        View* seenModal = nullptr;
        std::uint16_t seenOptions = 0;
        std::uint16_t execute() override {
            seenModal = topView();
            seenOptions = options;
            EXPECT_EQ(owner, static_cast<Group*>(desktop));
            EXPECT_TRUE(state & sf::modal);
            return 4;
        }
    };
    auto* d = new Runner({0, 0}, {200, 100}, 11, "Dialog", kColours);
    // An extra option bit makes the later comparison show that the options are restored exactly,
    // not reset to a default.
    d->options |= of::centerX;
    const std::uint16_t before = d->options;
    EXPECT_EQ(desk->execView(d), 4);
    EXPECT_EQ(d->seenModal, d);
    // The expected value is formed with an OR, so it holds whether or not the dialog was
    // selectable beforehand.
    EXPECT_EQ(d->seenOptions, before | of::selectable);
    EXPECT_EQ(d->owner, nullptr);
    EXPECT_EQ(d->options, before);
    EXPECT_FALSE(d->state & sf::modal);
    EXPECT_EQ(modalView, nullptr);
    EXPECT_EQ(desk->current, w);
    EXPECT_EQ(desk->last, w);
    EXPECT_TRUE(desk->state & sf::visible);
    EXPECT_EQ(desk->execView(nullptr), 0);
    // execView took the dialog out of the desktop again, so no owner is left to destroy it and the
    // test does so.
    destroyView(d);

    // A view already on the desktop stays there, and the current view returns.
    auto* owned = new Runner({0, 0}, {200, 100}, 11, "Owned", kColours);
    desk->insert(owned);
    // Puts w back as the current view before the call, so the last check can tell that execView
    // returns to it and does not leave the executed view current.
    desk->setCurrent(w, SelectMode::normal);
    EXPECT_EQ(desk->execView(owned), 4);
    EXPECT_EQ(owned->owner, static_cast<Group*>(desk));
    EXPECT_EQ(desk->current, w);
}
