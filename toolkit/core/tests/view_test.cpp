// Geometry of views and windows: extents, bounded moves and resizes, global
// and local points, clips and centring.
#include "toolkit/core/tests/fixture.h"

using namespace kvl;
using namespace kvltest;

namespace {

// A root at (0, 0) holding a group at (100, 50) of 200 x 100.
struct Tree {
    Group root{{0, 0}, {640, 480}, 0};
    Group* group = new Group({100, 50}, {200, 100}, 0);
    Tree() { root.insert(group); }
};

} // namespace

TEST(ViewGeometry, ExtentBoundsAndPoints) {
    View v({5, 7}, {100, 50}, 3);
    EXPECT_EQ(v.getExtent(), Rect(0, 0, 99, 49));
    EXPECT_EQ(v.getBounds(), Rect(5, 7, 104, 56));
    EXPECT_EQ(v.name, "View");
    EXPECT_EQ(v.eventMask, 0x1E);

    Tree t;
    auto* child = new View({5, 7}, {10, 10}, 3);
    t.group->insert(child);
    EXPECT_EQ(child->makeGlobal({0, 0}), Point(105, 57));
    EXPECT_EQ(child->makeLocal({105, 57}), Point(0, 0));
    EXPECT_TRUE(child->containsPoint({114, 66}));
    EXPECT_FALSE(child->containsPoint({115, 66}));
    EXPECT_EQ(t.group->name, "Group");
    EXPECT_EQ(t.group->eventMask, 0x1F);
}

TEST(ViewGeometry, MoveToKeepsTwentyPixelsInsideOnEachAxis) {
    struct Case {
        Point to, expected;
    } cases[] = {
        {{30, 40}, {30, 40}},     // free move
        {{179, 79}, {179, 79}},   // the largest origin: owner size 199 minus 20
        {{180, 40}, {10, 40}},    // x beyond it stays, y still moves
        {{30, 80}, {30, 10}},     // and the other way round
        {{-29, -29}, {-29, -29}}, // the smallest: 20 minus the stored size 49
        {{-30, 20}, {10, 20}},
    };
    for (const Case& c : cases) {
        Tree t;
        auto* v = new View({10, 10}, {50, 50}, 3);
        t.group->insert(v);
        v->moveTo(c.to.x, c.to.y);
        EXPECT_EQ(v->origin, c.expected) << c.to.x << "," << c.to.y;
    }
}

TEST(ViewGeometry, MoveToKeepsTwentyPixelsVisible) {
    // The owner itself half off the screen: the visible part counts.
    Group root({0, 0}, {640, 480}, 0);
    auto* group = new Group({600, 0}, {200, 100}, 0);
    root.insert(group);
    auto* v = new View({0, 0}, {50, 50}, 3);
    group->insert(v);
    v->moveTo(25, 0); // columns 625..639 visible: 15 pixels
    EXPECT_EQ(v->origin, Point(0, 0));
    v->moveTo(20, 0);
    EXPECT_EQ(v->origin, Point(20, 0));
}

TEST(ViewGeometry, SetSizeRefusesBelowMinimumOrBeyondOwner) {
    Tree t;
    auto* v = new View({10, 10}, {50, 50}, 3);
    t.group->insert(v);
    v->state |= sf::zoomed;
    v->setSize(18, 40); // 19 pixels wide: too narrow, height still changes
    EXPECT_EQ(v->size, Point(49, 40));
    EXPECT_FALSE(v->state & sf::zoomed);

    v->state |= sf::zoomed;
    v->setSize(49, 40); // no change keeps the zoomed bit
    EXPECT_TRUE(v->state & sf::zoomed);

    v->setSize(200, 99); // wider than the owner's 199: refused, height is the owner's
    EXPECT_EQ(v->size, Point(49, 99));
    v->sizeMargin = {10, 10}; // the owner's size minus the margin is the limit
    v->setSize(190, 90);
    EXPECT_EQ(v->size, Point(49, 99));
    v->setSize(189, 89);
    EXPECT_EQ(v->size, Point(189, 89));
}

TEST(ViewGeometry, ClipIsTheIntersectionWithTheOwner) {
    Tree t;
    auto* part = new View({150, 80}, {100, 50}, 3);
    auto* away = new View({300, 200}, {10, 10}, 3);
    t.group->insert(part);
    t.group->insert(away);
    part->calcClip();
    EXPECT_EQ(part->clip, Rect(250, 130, 299, 149));
    away->calcClip();
    EXPECT_TRUE(away->clip.empty());
    t.root.calcClip();
    EXPECT_EQ(t.root.clip, Rect(0, 0, 639, 479));
}

TEST(ViewGeometry, CentringOnInsert) {
    Group g({0, 0}, {200, 100}, 0);
    auto* v = new View({3, 4}, {50, 20}, 1);
    v->options = of::centerX | of::centerY;
    g.insert(v);
    EXPECT_EQ(v->origin, Point(75, 40));
    auto* h = new View({3, 4}, {50, 20}, 1);
    h->options = of::centerX;
    g.insert(h);
    EXPECT_EQ(h->origin, Point(75, 4));
}

TEST(ViewGeometry, DisplayLength) {
    EXPECT_EQ(displayLength("~C~ancel", '~'), 6);
    EXPECT_EQ(displayLength("~O~ptions", '~'), 7);
    EXPECT_EQ(displayLength("plain", '~'), 5);
}

TEST(ViewGeometry, WindowLayout) {
    Window w({10, 10}, {300, 200}, 11, "Title", kColours);
    EXPECT_EQ(w.frame->origin, Point(1, 1));
    EXPECT_EQ(w.frame->size, Point(298, 198));
    EXPECT_EQ(w.client->origin, Point(6, 33));
    EXPECT_EQ(w.client->size, Point(286, 159));
    EXPECT_EQ(w.frameHeight, 40);
    EXPECT_EQ(w.first, static_cast<View*>(w.frame));
    EXPECT_EQ(w.current, static_cast<View*>(w.client));
    EXPECT_EQ(w.getClientBounds(), Rect(6, 33, 292, 192));
    EXPECT_EQ(w.options, of::selectable | of::firstClick | of::topSelect);
    EXPECT_EQ(w.name, "Window");
    EXPECT_EQ(w.client->name, "Client");
    EXPECT_EQ(w.frame->name, "Frame");
    // Views put into a window live in its client.
    auto* v = new View({0, 0}, {20, 20}, 1);
    w.insert(v);
    EXPECT_EQ(v->owner, static_cast<Group*>(w.client));
    w.remove(v);
    EXPECT_EQ(v->owner, nullptr);
    delete v;
}

TEST(ViewGeometry, WindowMinimumSizes) {
    struct Case {
        std::uint16_t flags;
        Point least;
    } cases[] = {
        {0, {20, 60}},
        {wf::close, {47, 60}},
        {wf::zoom | wf::move, {47, 60}},
        {wf::close | wf::zoom, {74, 60}},
    };
    for (const Case& c : cases) {
        Desktop d({0, 0}, {640, 480}, 5);
        auto* w = new Window({10, 10}, {300, 200}, 11, "T", kColours);
        w->windowFlags = c.flags;
        d.insert(w);
        EXPECT_EQ(w->minSize(), c.least) << c.flags;
        // Narrowing stops where the visible width would fall below the minimum.
        w->setSize(c.least.x - 2, c.least.y - 2);
        EXPECT_EQ(w->size, Point(299, 199)) << c.flags;
        w->setSize(c.least.x - 1, c.least.y - 1);
        EXPECT_EQ(w->size, Point(c.least.x - 1, c.least.y - 1)) << c.flags;
    }
    // With both boxes the frame and the client can follow all the way down.
    Desktop d({0, 0}, {640, 480}, 5);
    auto* w = new Window({10, 10}, {300, 200}, 11, "T", kColours);
    w->windowFlags = wf::close | wf::zoom;
    d.insert(w);
    w->setSize(73, 59);
    EXPECT_EQ(w->frame->size, Point(72, 58));
    EXPECT_EQ(w->client->size, Point(60, 19));
}

TEST(ViewGeometry, WindowMayRiseTenPixelsAboveItsOwner) {
    Desktop d({0, 0}, {640, 480}, 5);
    auto* w = new Window({10, 10}, {300, 200}, 11, "T", kColours);
    d.insert(w);
    w->moveTo(10, -10);
    EXPECT_EQ(w->origin, Point(10, -10));
    w->moveTo(10, -11);
    EXPECT_EQ(w->origin, Point(10, -10));
}
