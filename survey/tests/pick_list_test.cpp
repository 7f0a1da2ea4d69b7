// The pick list on its own: the item container's growth and order, the
// broadcasts it queues for a change and a choice, the typed prefix's room,
// and the bar kept in step with the first row.
#include "survey/pick_list.h"
#include "toolkit/core/tests/fixture.h"

#include <string>
#include <vector>

using namespace kvl;
using namespace kvltest;
using survey::ListWord;
using survey::ListWordArray;
using survey::PickList;

namespace {

class PickListTest : public ToolkitTest {};

// A list of n items in a window on a desktop, drawn and focused.
struct ListScene {
    TestApp app;
    ListWordArray items;
    ScrollBar* bar = new ScrollBar({193, 1}, {14, 243}, 11, {15, 10, 15, 10, 0, 0});
    PickList* list;
    explicit ListScene(int n, int width = 190) {
        for (int i = 0; i < n; ++i)
            items.add("ITEM " + std::to_string(100 + i));
        list = new PickList({2, 1}, {width, 243}, 11, {15, 10, 1, 15, 11}, &items, 14, bar);
        desktop = new Desktop({0, 30}, {640, 420}, 5);
        app.insert(desktop);
        auto* w = new Window({10, 10}, {500, 300}, 11, "List", kColours);
        w->insert(list);
        w->insert(bar);
        desktop->insert(w);
        app.drawView();
        eventQueue().clear();
    }
    // The broadcasts queued since the last look: command and info pointer.
    std::vector<std::pair<std::uint16_t, void*>> broadcasts() {
        std::vector<std::pair<std::uint16_t, void*>> seen;
        Event e;
        while (eventQueue().takeOfKind(e, ev::broadcast))
            seen.emplace_back(e.command, e.infoPtr);
        return seen;
    }
    void key(std::uint16_t code) {
        Event e = keyEvent(code);
        list->handleEvent(e);
    }
};

} // namespace

TEST(ListWords, TheContainerGrowsByFiveAndItemsCompareAsTheirStrings) {
    ListWordArray items;
    EXPECT_EQ(items.capacity(), 10);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(items.add("x"));
    EXPECT_EQ(items.capacity(), 10);
    items.add("y");
    EXPECT_EQ(items.capacity(), 15);
    for (int i = 0; i < 5; ++i)
        items.add("z");
    EXPECT_EQ(items.capacity(), 20);
    EXPECT_EQ(items.count(), 16);
    EXPECT_EQ(ListWord("CLERICAL"), ListWord("CLERICAL"));
    EXPECT_FALSE(ListWord("CLERICAL") == ListWord("Clerical"));
    EXPECT_LT(ListWord("Clerical"), ListWord("clerical")); // byte order: upper case first
    EXPECT_LT(ListWord("OUT"), ListWord("OUTDOOR"));
}

TEST_F(PickListTest, ChangesAndChoicesAreBroadcastWithTheList) {
    ListScene s(22);
    void* const self = s.list;
    s.key(kb::up); // already at the first item: no change
    EXPECT_TRUE(s.broadcasts().empty());
    s.key(kb::down);
    EXPECT_EQ(s.broadcasts(), (std::vector<std::pair<std::uint16_t, void*>>{{15000, self}}));
    s.key(kb::enter);
    EXPECT_EQ(s.broadcasts(), (std::vector<std::pair<std::uint16_t, void*>>{{15001, self}}));
    // Keys the list does not know stay for the others.
    Event f1 = keyEvent(0x3B00);
    s.list->handleEvent(f1);
    EXPECT_EQ(f1.what, ev::key);
    Event altO = keyEvent(0x1800);
    s.list->handleEvent(altO);
    EXPECT_EQ(altO.what, ev::key);
}

TEST_F(PickListTest, ThePrefixHasRoomForTheWidthInCharactersLessFour) {
    for (int width : {190, 270}) {
        ListScene s(5, width);
        EXPECT_EQ(s.list->prefixCapacity(), width / 8 - 4);
    }
    // "ITEM 10" and so on: the prefix stops growing when full, and the
    // character is taken all the same.
    ListScene s(5, 64); // 8 characters: room for 4
    for (char c : std::string("item 1"))
        s.key(static_cast<std::uint16_t>(c));
    EXPECT_EQ(s.list->typedPrefix(), "item");
    s.key(0x0E08);
    EXPECT_EQ(s.list->typedPrefix(), "ite");
    s.key(kb::home);
    EXPECT_EQ(s.list->typedPrefix(), "");
}

TEST_F(PickListTest, TheBarFollowsTheFirstRowAndMovesIt) {
    ListScene s(22);
    EXPECT_EQ(s.bar->maxValue, 8);
    s.key(kb::end);
    EXPECT_EQ(s.list->top, 8);
    EXPECT_EQ(s.bar->value, 8);
    // The bar moved by its user: the list follows, the selection stays.
    s.bar->value = 3;
    message(s.list->owner, ev::broadcast, cm::scrollBarChanged, s.bar);
    EXPECT_EQ(s.list->top, 3);
    EXPECT_EQ(s.list->selected, 21);
    // A list shorter than a page has nothing to scroll.
    ListScene few(5);
    EXPECT_EQ(few.bar->maxValue, 0);
    few.key(kb::end);
    EXPECT_EQ(few.list->top, 0);
    EXPECT_EQ(few.list->selected, 4);
}

TEST_F(PickListTest, APressOnTheSelectedRowFlashesItAndChoosesIt) {
    ListScene s(5);
    const Point g = s.list->globalOrigin();
    const Point row2{g.x + 40, g.y + 4 + 17 * 2 + 8};
    auto press = [&](Point where) {
        Event e = mouseEvent(mb::leftPressed, where);
        s.list->handleEvent(e);
        EXPECT_EQ(e.what, ev::nothing);
    };
    using Seen = std::vector<std::pair<std::uint16_t, void*>>;
    void* const self = s.list;
    // Right after the list got the focus a press only selects, even on the
    // selected row.
    ASSERT_TRUE(s.list->justFocused);
    press({g.x + 40, g.y + 4 + 8});
    EXPECT_EQ(s.broadcasts(), (Seen{{15000, self}}));
    // The idle pass ends that.
    message(s.list->owner, ev::broadcast, cm::idle, nullptr);
    EXPECT_FALSE(s.list->justFocused);
    press(row2);
    EXPECT_EQ(s.list->selected, 2);
    EXPECT_EQ(s.broadcasts(), (Seen{{15000, self}}));
    const auto before = pc::elapsedMs();
    press(row2);
    EXPECT_GE(pc::elapsedMs() - before, 50u); // the flash's pause
    EXPECT_EQ(s.broadcasts(), (Seen{{15001, self}, {15000, self}}));
    // The row is drawn selected again: the bar in the item colour.
    EXPECT_EQ(pc::testkit::pagePicture(0).at(row2.x + 100, row2.y), 1u);
    EXPECT_EQ(s.list->selected, 2);
}
