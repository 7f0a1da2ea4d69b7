// Radio buttons in a control group: exclusivity, hot letters by phase,
// Space, disabled commands, the insert and remove rules, arrow keys, the
// broadcast to the application, and the drawing of marks and title.
#include "toolkit/controls/editor.h"
#include "toolkit/controls/radio_buttons.h"
#include "toolkit/controls/tests/controls_fixture.h"

using namespace kvl;
using namespace kvltest;
using pc::testkit::findText;

namespace {

constexpr ToggleColours kToggle{1, 15, 10, 10, 15, 0, 1, 10, 11, 15};

// What the application heard from the group: command and infoPtr.
struct Listener : View {
    Listener() : View({0, 0}, {1, 1}, 0) {}
    void handleEvent(Event& e) override {
        if (e.what == ev::broadcast && e.command >= 3000) heard.emplace_back(e.command, e.infoPtr);
    }
    void draw() override {}
    std::vector<std::pair<std::uint16_t, void*>> heard;
};

// The survey's length group in a window: the group's top-left corner on the
// screen is (116, 138), its buttons' at (126, 172 + 25 k).
struct RadioScene : WindowScene {
    Listener* listener = new Listener;
    ControlGroup* group = new ControlGroup({10, 5}, {200, 125}, 11, 15, 10, 5, "Survey Length", 0);
    RadioButton* b[3];
    View* other = nullptr;

    // other: a view inserted after the group, which becomes the focused one.
    explicit RadioScene(View* otherView = nullptr) : other(otherView) {
        app.insert(listener);
        const char* labels[] = {"~S~hort", "~M~edium", "~L~ong"};
        for (int k = 0; k < 3; ++k) {
            b[k] = new RadioButton({10, 34 + 25 * k}, {80, 20}, 11, kToggle, labels[k],
                                   static_cast<std::uint16_t>(3001 + k),
                                   static_cast<std::uint16_t>(1016 + k), 0);
            group->insert(b[k]);
        }
        group->selectNext(true);
        add(group);
        if (other) add(other);
        show();
        listener->heard.clear();
    }
    std::vector<int> checks() const { return {b[0]->checked, b[1]->checked, b[2]->checked}; }
};

class RadioTest : public ToolkitTest {};

} // namespace

TEST_F(RadioTest, InsertingLeavesExactlyOneChecked) {
    RadioScene s;
    // The first button was checked when it came in alone; the group then
    // moved its selection on to it.
    EXPECT_EQ(s.checks(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(s.group->current, s.b[0]);
    EXPECT_TRUE(s.b[0]->state & sf::focused);
    // A checked newcomer is not the first checked child: the first stays.
    auto* extra = new RadioButton({10, 100}, {80, 20}, 11, kToggle, "~X~", 3009, 0, 0);
    extra->checked = 1;
    s.group->insert(extra);
    EXPECT_EQ(s.checks(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(extra->checked, 0);
    ASSERT_FALSE(s.listener->heard.empty());
    EXPECT_EQ(s.listener->heard.back(), std::make_pair(std::uint16_t{3001}, (void*)s.group));
    // Removing the checked button checks the current one.
    s.group->remove(s.b[0]);
    EXPECT_EQ(s.group->current->name, "RadioButton");
    EXPECT_EQ(static_cast<RadioButton*>(s.group->current)->checked, 1);
    int checked = extra->checked + s.b[1]->checked + s.b[2]->checked;
    EXPECT_EQ(checked, 1);
    destroyView(s.b[0]);
    destroyView(s.group); // its buttons go with it
    EXPECT_EQ(s.w->client->first, nullptr);
}

TEST_F(RadioTest, AltLetterChoosesFocusesAndTellsTheApplication) {
    useScript("key Alt+m\nkey F12\n");
    RadioScene s;
    s.run();
    EXPECT_EQ(s.checks(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(s.group->current, s.b[1]);
    EXPECT_TRUE(s.b[1]->state & sf::focused);
    EXPECT_FALSE(s.b[0]->state & sf::focused);
    ASSERT_EQ(s.listener->heard.size(), 1u);
    EXPECT_EQ(s.listener->heard[0], std::make_pair(std::uint16_t{3002}, (void*)s.group));
    // The screen agrees: the focused label is drawn in its focused colours.
    auto medium = findText(screen(), "edium", 16);
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->ink, 11u);
}

TEST_F(RadioTest, PlainLetterOnlyWhenTheFocusedViewDidNotTakeIt) {
    {
        // A focused button does not use 'l': the dialog passes it on.
        useScript("key l\nkey F12\n");
        RadioScene s(new Button({220, 10}, {65, 32}, 11, "~O~K", 3, kButtonColours));
        s.run();
        EXPECT_EQ(s.checks(), (std::vector<int>{0, 0, 1}));
        EXPECT_EQ(s.listener->heard.size(), 1u);
        // The group takes the focus, and in it the chosen button.
        EXPECT_TRUE(s.b[2]->state & sf::focused);
        EXPECT_FALSE(s.other->state & sf::focused);
    }
    {
        // A focused editor types it.
        useScript("key l\nkey F12\n");
        RadioScene s(new Editor({220, 10}, {100, 40}, 15, {0, 1, 0, 4}, 2, 20, 1, 0, 9));
        s.run();
        EXPECT_EQ(s.checks(), (std::vector<int>{1, 0, 0}));
        std::string typed;
        static_cast<Editor*>(s.other)->getText(typed);
        EXPECT_EQ(typed, "l");
    }
    {
        // Inside the group the focused button does not use 'l' either.
        useScript("key l\nkey F12\n");
        RadioScene s;
        s.run();
        EXPECT_EQ(s.checks(), (std::vector<int>{0, 0, 1}));
    }
    // Delivered in a focused phase, a plain letter presses nothing.
    RadioScene s;
    Event e = keyEvent(0x266C); // 'l'
    s.group->phase = Group::kFocused;
    s.b[2]->handleEvent(e);
    EXPECT_EQ(e.what, ev::key);
    EXPECT_EQ(s.b[2]->checked, 0);
}

TEST_F(RadioTest, SpacePressesOnlyTheFocusedButton) {
    useScript("key Down\nkey Space\nkey F12\n");
    RadioScene s;
    s.run();
    EXPECT_EQ(s.checks(), (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(s.listener->heard.size(), 1u);
    EXPECT_EQ(s.listener->heard[0].first, 3002);
    // A button that is not focused ignores Space, whatever the phase.
    s.group->phase = Group::kPostProcess;
    Event e = keyEvent(0x3920);
    s.b[2]->handleEvent(e);
    EXPECT_EQ(e.what, ev::key);
    EXPECT_EQ(s.b[2]->checked, 0);
}

TEST_F(RadioTest, ArrowsMoveTheFocusAndWrap) {
    useScript("key Up\nkey F12\n");
    RadioScene s;
    s.run();
    EXPECT_EQ(s.group->current, s.b[2]);                // up from the first: the last
    EXPECT_EQ(s.checks(), (std::vector<int>{1, 0, 0})); // moving chooses nothing
    Event down = keyEvent(kb::down);
    s.group->handleEvent(down);
    EXPECT_EQ(down.what, ev::nothing);
    EXPECT_EQ(s.group->current, s.b[0]); // down from the last: the first
}

TEST_F(RadioTest, MouseChoosesAButton) {
    useScript("click 140 230\nkey F12\n");
    RadioScene s;
    s.run();
    EXPECT_EQ(s.checks(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(s.group->current, s.b[2]);
    ASSERT_EQ(s.listener->heard.size(), 1u);
    EXPECT_EQ(s.listener->heard[0].first, 3003);
}

TEST_F(RadioTest, DisabledButtonsIgnoreKeysAndMouse) {
    useScript("key Alt+m\nclick 140 205\nkey F12\nkey Alt+m\nkey F12\n");
    RadioScene s;
    s.app.disableCommand(3002);
    EXPECT_TRUE(s.b[1]->disabled);
    EXPECT_FALSE(s.b[1]->options & of::selectable);
    auto grey = findText(screen(), "Medium", 16);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->ink, 10u); // hot letter too
    s.run();
    EXPECT_EQ(s.checks(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(s.listener->heard.empty());
    s.app.enableCommand(3002);
    EXPECT_FALSE(s.b[1]->disabled);
    EXPECT_TRUE(findText(screen(), "edium", 16));
    s.run();
    EXPECT_EQ(s.checks(), (std::vector<int>{0, 1, 0}));
}

TEST_F(RadioTest, MarksAndTitle) {
    RadioScene s;
    auto pic = screen();
    // The checked first button: a sunken diamond with top (137, 175), left
    // (131, 181), bottom (137, 187), right (143, 181), dot in colour 10 (it is
    // focused: its colours are 10 and 15 then).
    const int tx = 137, ty = 175;
    EXPECT_EQ(pic.at(tx, ty), 10u);         // the last stroke ends at the top
    EXPECT_EQ(pic.at(tx - 3, ty + 3), 15u); // upper left edge, checked: b
    EXPECT_EQ(pic.at(tx + 3, ty + 3), 10u); // upper right edge: a
    EXPECT_EQ(pic.at(tx, ty + 1), 1u);      // a gap of the focused background
    EXPECT_EQ(pic.at(tx, ty + 6), 15u);     // the dot's middle
    EXPECT_EQ(pic.at(tx - 1, ty + 6), 15u); //
    EXPECT_EQ(pic.at(tx - 4, ty + 6), 15u); // its widest row
    EXPECT_EQ(pic.at(tx - 5, ty + 6), 1u);  //
    // The second, unchecked and not focused: raised, empty.
    const int uy = ty + 25;
    EXPECT_EQ(pic.at(tx - 3, uy + 3), 15u);
    EXPECT_EQ(pic.at(tx + 3, uy + 3), 10u);
    EXPECT_EQ(pic.at(tx, uy + 6), 11u);
    // Labels: text from x + h + 8, hot letter in its own colour.
    auto shortLabel = findText(pic, "hort", 16);
    ASSERT_TRUE(shortLabel);
    EXPECT_EQ(shortLabel->x, 126 + 24 + 8);
    EXPECT_EQ(shortLabel->y, 172 + 2);
    EXPECT_EQ(shortLabel->ink, 11u);
    auto hot = findText(pic, "M", 16, {150, 197, 160, 215});
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->ink, 1u);
    // The group: sunken 2-pixel bevel, the title centred in a strip with an
    // engraved line below it.
    EXPECT_EQ(pic.at(116, 200), 10u);
    EXPECT_EQ(pic.at(117, 200), 10u);
    EXPECT_EQ(pic.at(315, 200), 15u);
    auto title = findText(pic, "Survey Length", 16);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->x, 116 + (199 - 104) / 2);
    EXPECT_EQ(title->y, 140);
    EXPECT_EQ(title->ink, 5u);
    EXPECT_EQ(pic.at(200, 138 + 19), 10u);
    EXPECT_EQ(pic.at(200, 138 + 20), 10u);
    EXPECT_EQ(pic.at(200, 138 + 21), 15u);
    EXPECT_EQ(pic.at(200, 138 + 22), 11u);
}

TEST_F(RadioTest, MarkSizesFollowTheFont) {
    // The mark's size s is 6, 11 and 13 for the three fonts: it spans s + 1
    // columns when s is even (s / 2 each way), s when odd, and is centred in
    // the font's height from 4 pixels in.
    struct Case {
        int font, span, left;
    } cases[] = {{8, 6, 105}, {14, 10, 105}, {16, 12, 105}};
    for (const Case& c : cases) {
        useScript("");
        TestApp app;
        app.insert(new View({0, 0}, {640, 480}, 11));
        auto* r = new RadioButton({100, 100}, {80, 20}, 11, kToggle, "Odd", 1, 0, c.font);
        app.insert(r);
        app.drawView();
        // Not focused: the mark's edges in 15 and 10.
        const auto pic = screen();
        int left = 1000, right = -1;
        for (int y = 100; y < 120; ++y)
            for (int x = 100; x < 130; ++x)
                if (pic.at(x, y) == 15u || pic.at(x, y) == 10u) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_EQ(right - left, c.span) << c.font;
        EXPECT_EQ(left, c.left) << c.font;
        EXPECT_TRUE(findText(pic, "Odd", c.font)) << c.font;
    }
}
