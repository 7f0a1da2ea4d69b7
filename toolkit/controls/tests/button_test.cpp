// Buttons: which keys press them and in which routing phase, Enter and the
// default button, disabled commands, mouse tracking and the keyboard flash,
// and the pixels of the title, outlines and focus rectangle.
#include "toolkit/controls/hot_text.h"
#include "toolkit/controls/tests/controls_fixture.h"

using namespace kvl;
using namespace kvltest;
using pc::testkit::findText;

namespace {

class ButtonTest : public ToolkitTest {};

// Logs the pressed state of every drawing and the bevel's top-left pixel
// that it left on the screen.
struct LoggingButton : Button {
    using Button::Button;
    std::vector<bool> pressedAt;
    std::vector<std::uint8_t> cornerAt;
    int insideCalls = 0;
    void draw() override {
        Button::draw();
        pressedAt.push_back(pressed);
        const Point g = globalOrigin();
        cornerAt.push_back(pc::page(0)[(g.y + 2) * 640 + g.x + 2]);
    }
    void whilePressed() override { ++insideCalls; }
};

// A view that uses Enter itself, as an editor does.
struct EnterUser : Recorder {
    using Recorder::Recorder;
    bool handlesEnter() override { return true; }
};

std::vector<std::uint16_t> commandNumbers(const std::vector<Event>& events) {
    std::vector<std::uint16_t> numbers;
    for (const Event& e : events)
        numbers.push_back(e.command);
    return numbers;
}

} // namespace

TEST(HotTextSplit, OnlyTheFirstPairCounts) {
    struct Case {
        const char* text;
        const char *prefix, *hot, *rest;
        char letter;
    } cases[] = {
        {"E~x~it", "E", "x", "it", 'X'}, {"~2~", "", "2", "", '2'},
        {"Plain", "Plain", "", "", 0},   {"a~b~c~d", "a", "b", "c~d", 'B'},
        {"End~", "End", "", "", 0},      {"~~x", "", "", "x", 0},
        {"~ab", "", "a", "b", 'A'}, // no closing '~': the one character
    };
    for (const Case& c : cases) {
        const HotText t = splitHotText(c.text);
        EXPECT_EQ(t.prefix, c.prefix) << c.text;
        EXPECT_EQ(t.hot, c.hot) << c.text;
        EXPECT_EQ(t.rest, c.rest) << c.text;
        EXPECT_EQ(t.letter(), c.letter) << c.text;
        EXPECT_EQ(t.length(),
                  static_cast<int>(std::string(c.prefix).size() + std::string(c.hot).size() +
                                   std::string(c.rest).size()));
    }
}

TEST_F(ButtonTest, ConstructionAndDrawing) {
    WindowScene s;
    auto* b = s.add(new Button({10, 10}, {100, 32}, 11, "E~x~it", 500, kButtonColours));
    EXPECT_EQ(b->name, "Button");
    EXPECT_EQ(b->options, of::selectable | of::firstClick | of::preProcess | of::postProcess);
    EXPECT_EQ(b->eventMask & ev::key, ev::key);
    EXPECT_TRUE(b->handlesEnter());
    auto* d = s.add(new Button({120, 10}, {100, 32}, 11, "a~b~c~d", 501, kButtonColours, true));
    EXPECT_EQ(d->options & of::isDefault, of::isDefault);
    EXPECT_EQ(s.w->client->defaultView, d);
    s.show();
    const auto pic = screen();
    // "E~x~it" centred in the 100-pixel button at (116, 143): four characters
    // from x = 116 + (101 - 32) / 2, bottom row at 143 + 16 + 8.
    auto e = findText(pic, "E", 16, {116, 143, 215, 174});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 150);
    EXPECT_EQ(e->y, 152);
    EXPECT_EQ(e->ink, 0u);
    auto x = findText(pic, "x", 16, {116, 143, 215, 174});
    ASSERT_TRUE(x);
    EXPECT_EQ(x->x, 158);
    EXPECT_EQ(x->ink, 1u); // the hot letter
    auto it = findText(pic, "it", 16, {116, 143, 215, 174});
    ASSERT_TRUE(it);
    EXPECT_EQ(it->x, 166);
    EXPECT_EQ(it->ink, 0u);
    // Only the first pair counts: "a", "b" hot, "c~d" as it is.
    auto rest = findText(pic, "c~d", 16, {226, 143, 325, 174});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->ink, 0u);
    auto hot = findText(pic, "b", 16, {226, 143, 325, 174});
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->ink, 1u);
    EXPECT_EQ(hot->x, rest->x - 8);

    // The selected button d (inserted last): outer outline, inner outline,
    // raised bevel, focus rectangle in the dark bevel colour.
    const int dx = 226, dy = 143;
    EXPECT_EQ(pic.at(dx, dy + 10), 0u);      // outer outline
    EXPECT_EQ(pic.at(dx + 1, dy + 10), 0u);  // inner outline
    EXPECT_EQ(pic.at(dx + 2, dy + 10), 15u); // bevel, lit side
    EXPECT_EQ(pic.at(dx + 97, dy + 10), 10u);
    EXPECT_EQ(pic.at(dx + 5, dy + 10), 10u); // focus rectangle
    EXPECT_EQ(pic.at(dx + 6, dy + 10), 11u);
    // b is neither selected nor the default: no outer outline, no focus rectangle.
    EXPECT_EQ(pic.at(116, 153), 11u);
    EXPECT_EQ(pic.at(117, 153), 0u);
    EXPECT_EQ(pic.at(121, 153), 11u);
}

TEST_F(ButtonTest, LooksTheSameAtAnyPlaceWithinItsColumn) {
    // Composed off screen at the same place within the 8-pixel column as on
    // the screen: a button at x = 16 and one at x = 21 are the same picture.
    std::vector<std::uint32_t> looks[2];
    const int xs[2] = {16, 21};
    for (int i = 0; i < 2; ++i) {
        WindowScene s;
        s.add(new Button({xs[i], 40}, {90, 30}, 11, "~S~hift", 1, kButtonColours));
        s.add(new Recorder("focus", s.log, of::selectable, {0, 0}, {4, 4}));
        s.show();
        const auto pic = screen();
        for (int y = 173; y < 203; ++y)
            for (int x = 0; x < 90; ++x)
                looks[i].push_back(pic.at(106 + xs[i] + x, y));
    }
    EXPECT_EQ(looks[0], looks[1]);
}

TEST_F(ButtonTest, KeysThatPressIt) {
    struct Case {
        const char* title;
        std::uint16_t key;
        bool buttonFocused;
        bool focusTakesKeys; // the focused view (when not the button) clears every key
        bool pressed;
    } cases[] = {
        {"E~x~it", 0x2D00, false, false, true},   // Alt-X
        {"E~x~it", 0x2D00, false, true, true},    // Alt-X in the pre-process phase
        {"E~x~it", 0x2D78, false, false, true},   // x, post-process
        {"E~x~it", 0x2D58, false, false, true},   // X
        {"E~x~it", 0x2D78, false, true, false},   // x taken by the focused view
        {"E~x~it", 0x1265, false, false, false},  // e is not the hot letter
        {"E~x~it", 0x1200, false, false, false},  // Alt-E
        {"E~x~it", 0x3920, false, false, false},  // Space, not focused
        {"E~x~it", 0x3920, true, false, true},    // Space, focused
        {"E~x~it", 0x1C0D, false, false, false},  // Enter, not focused, not default
        {"E~x~it", 0x1C0D, true, false, true},    // Enter, focused
        {"~2~", 0x0332, false, false, true},      // a digit as hot letter
        {"~2~", 0x7900, false, false, true},      // Alt-2
        {"Plain", 0x1970, false, false, false},   // no hot letter at all
        {"a~b~c~d", 0x2064, false, false, false}, // d after the first pair
        {"a~b~c~d", 0x3062, false, false, true},
    };
    for (const Case& c : cases) {
        WindowScene s;
        Recorder* other = nullptr;
        if (!c.buttonFocused) {
            s.add(new Button({10, 10}, {100, 32}, 11, c.title, 500, kButtonColours));
            other = s.add(new Recorder("focus", s.log, of::selectable, {200, 10}, {20, 20}));
            other->consumes = c.focusTakesKeys ? ev::key : 0;
        } else {
            s.add(new Button({10, 10}, {100, 32}, 11, c.title, 500, kButtonColours));
        }
        s.show();
        queuedCommands();
        const std::uint32_t before = pc::ticks();
        Event e = keyEvent(c.key);
        s.app.handleEvent(e);
        const auto posted = queuedCommands();
        if (c.pressed) {
            ASSERT_EQ(commandNumbers(posted), std::vector<std::uint16_t>{500})
                << c.title << " " << std::hex << c.key;
            EXPECT_EQ(posted[0].infoPtr, s.w->client); // the button's owner
            EXPECT_EQ(e.what, ev::nothing);
            EXPECT_GE(pc::ticks(), before + 3); // the pressed look stays 3 ticks
        } else {
            EXPECT_TRUE(posted.empty()) << c.title << " " << std::hex << c.key;
        }
    }
}

TEST_F(ButtonTest, EnterAndTheDefaultButton) {
    enum Focus { plainView, otherButton, enterUser };
    struct Case {
        Focus focus;
        std::vector<std::uint16_t> posted;
        bool defaultOutline;
    } cases[] = {
        {plainView, {cm::ok}, true},
        {otherButton, {cm::cancel}, false},
        {enterUser, {}, false},
    };
    for (const Case& c : cases) {
        WindowScene s;
        auto* ok = s.add(new Button({10, 10}, {80, 32}, 11, "~O~K", cm::ok, kButtonColours, true));
        auto* cancel =
            s.add(new Button({10, 50}, {80, 32}, 11, "~C~ancel", cm::cancel, kButtonColours));
        auto* plain = s.add(new Recorder("plain", s.log, of::selectable, {200, 10}, {20, 20}));
        auto* user = s.add(new EnterUser("user", s.log, of::selectable, {200, 40}, {20, 20}));
        user->consumes = ev::key;
        s.show();
        View* focus = c.focus == plainView     ? static_cast<View*>(plain)
                      : c.focus == otherButton ? static_cast<View*>(cancel)
                                               : user;
        focus->select();
        EXPECT_EQ(s.w->client->current, focus);
        queuedCommands();
        Event e = keyEvent(kb::enter);
        s.app.handleEvent(e);
        EXPECT_EQ(commandNumbers(queuedCommands()), c.posted) << c.focus;
        // The default button's outer outline follows the focused view.
        const Point g = ok->globalOrigin();
        EXPECT_EQ(screen().at(g.x, g.y + 10), c.defaultOutline ? 0u : 11u) << c.focus;
    }
}

TEST_F(ButtonTest, ADisabledCommandGreysTheButtonAndMovesTheFocusOn) {
    WindowScene s;
    auto* other = s.add(new Button({10, 50}, {80, 32}, 11, "~O~ther", 601, kButtonColours));
    auto* b = s.add(new Button({10, 10}, {80, 32}, 11, "~G~o", 600, kButtonColours));
    s.show();
    ASSERT_EQ(s.w->client->current, b);
    s.app.disableCommand(600);
    EXPECT_FALSE(b->options & of::selectable);
    EXPECT_EQ(s.w->client->current, other);
    auto look = findText(screen(), "Go", 16, {116, 143, 195, 174});
    ASSERT_TRUE(look);
    EXPECT_EQ(look->ink, 10u); // the whole title in the disabled colour
    queuedCommands();
    // Its hot letters, Alt letter, Enter and a click do nothing.
    for (std::uint16_t key : {std::uint16_t{0x2200}, std::uint16_t{0x2267}}) {
        Event e = keyEvent(key);
        s.app.handleEvent(e);
    }
    Event click = mouseEvent(mb::leftPressed, {150, 150});
    s.app.handleEvent(click);
    EXPECT_TRUE(queuedCommands().empty());
    EXPECT_EQ(s.w->client->current, other); // the click did not select it
    // A button made while its command is disabled is not selectable either.
    Button late({0, 0}, {80, 32}, 11, "~L~ate", 600, kButtonColours);
    EXPECT_FALSE(late.options & of::selectable);

    s.app.enableCommand(600);
    EXPECT_TRUE(b->options & of::selectable);
    look = findText(screen(), "o", 16, {116, 143, 195, 174});
    ASSERT_TRUE(look);
    EXPECT_EQ(look->ink, 0u);
    Event alt = keyEvent(0x2200);
    s.app.handleEvent(alt);
    EXPECT_EQ(commandNumbers(queuedCommands()), std::vector<std::uint16_t>{600});
}

TEST_F(ButtonTest, ButtonsTakeTheirPlaceInTheTabOrderWhenShown) {
    // The commands change while the window is off the screen, where the
    // broadcasts do not reach its buttons.
    WindowScene s;
    auto* first = s.add(new Button({10, 10}, {80, 32}, 11, "~F~irst", 601, kButtonColours));
    auto* greyed = s.add(new Button({10, 50}, {80, 32}, 11, "~G~reyed", 600, kButtonColours));
    s.app.disableCommand(602);
    auto* later = s.add(new Button({10, 90}, {80, 32}, 11, "~L~ater", 602, kButtonColours));
    auto* last = s.add(new Button({10, 130}, {80, 32}, 11, "~N~ext", 603, kButtonColours));
    s.app.disableCommand(600);
    s.app.enableCommand(602);
    s.show();
    EXPECT_FALSE(greyed->options & of::selectable);
    EXPECT_TRUE(later->options & of::selectable);
    ASSERT_EQ(s.w->client->current, last);
    std::vector<View*> visited;
    for (int i = 0; i < 4; ++i) {
        Event tab = keyEvent(kb::tab);
        s.app.handleEvent(tab);
        visited.push_back(s.w->client->current);
    }
    EXPECT_EQ(visited, (std::vector<View*>{first, later, last, first}));

    // The focused button greyed before it is shown hands the focus on.
    WindowScene t;
    auto* other = t.add(new Button({10, 10}, {80, 32}, 11, "~O~ther", 611, kButtonColours));
    auto* focused = t.add(new Button({10, 50}, {80, 32}, 11, "~F~ocused", 610, kButtonColours));
    ASSERT_EQ(t.w->client->current, focused);
    t.app.disableCommand(610);
    t.show();
    EXPECT_EQ(t.w->client->current, other);
    EXPECT_EQ(textOn(screen(), "Focused").ink, 10u);
}

TEST_F(ButtonTest, MouseTrackingFollowsThePointer) {
    struct Case {
        const char* script;
        std::vector<bool> looks;
        bool posted;
    } cases[] = {
        // Out and back in while held: the pressed look each time inside.
        {"down 150 150\nwait 100\nmove 300 300\nwait 100\nmove 160 155\nwait 100\nup 160 155\n",
         {true, false, true, false},
         true},
        // Released outside: nothing posted, drawn released.
        {"down 150 150\nwait 100\nmove 300 300\nwait 100\nup 300 300\n", {true, false}, false},
        {"click 150 150\n", {true, false}, true},
    };
    for (const Case& c : cases) {
        useScript(std::string(c.script) + "key F12\n");
        WindowScene s;
        auto* b = s.add(new LoggingButton({10, 10}, {80, 32}, 11, "~P~ush", 700, kButtonColours));
        s.show();
        b->pressedAt.clear();
        b->cornerAt.clear();
        s.run();
        EXPECT_EQ(b->pressedAt, c.looks) << c.script;
        // Pressed: the bevel's top-left pixel is dark; released: light.
        for (std::size_t i = 0; i < b->pressedAt.size(); ++i)
            EXPECT_EQ(b->cornerAt[i], b->pressedAt[i] ? 10 : 15) << c.script << " " << i;
        const auto cmds = s.commands();
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 700), c.posted ? 1 : 0) << c.script;
        if (c.posted) {
            EXPECT_GT(b->insideCalls, 0);
        }
    }
}

TEST_F(ButtonTest, PressedTheTitleMovesTwoRightAndOneDown) {
    // Released, "Push" is centred in the 80 x 32 button at (116, 143): from
    // x = 116 + (81 - 32) / 2 = 140, its bottom on row 143 + 16 + 8 = 167.
    WindowScene s;
    auto* b = s.add(new Button({10, 10}, {80, 32}, 11, "Push", 700, kButtonColours));
    s.show();
    const pc::testkit::Region inside{116, 143, 195, 174};
    const auto released = textOn(screen(), "Push", inside);
    EXPECT_EQ(released.x, 140);
    EXPECT_EQ(released.y, 152);
    b->pressed = true;
    b->drawView();
    const auto pressed = textOn(screen(), "Push", inside);
    EXPECT_EQ(pressed.x, 142);
    EXPECT_EQ(pressed.y, 153);
    // The bevel is sunken then: its top-left corner dark.
    EXPECT_EQ(screen().at(118, 145), 10u);
}

TEST_F(ButtonTest, AWindowCloseWhileTheButtonIsHeldPressesNothing) {
    useScript("down 150 150\nwait 100\nclose\n");
    WindowScene s;
    auto* b = s.add(new LoggingButton({10, 10}, {80, 32}, 11, "~P~ush", 700, kButtonColours));
    s.show();
    b->pressedAt.clear();
    EXPECT_EQ(s.run(), Application::quitResult);
    EXPECT_EQ(b->pressedAt, (std::vector<bool>{true, false})); // drawn released again
    const auto cmds = s.commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 700), 0);
    EXPECT_FALSE(pc::closeRequested());
}

TEST_F(ButtonTest, AKeyboardPressFlashesThePressedLook) {
    WindowScene s;
    auto* b = s.add(new LoggingButton({10, 10}, {80, 32}, 11, "~P~ush", 700, kButtonColours));
    s.show();
    b->pressedAt.clear();
    Event e = keyEvent(0x3920); // Space on the focused button
    s.app.handleEvent(e);
    EXPECT_EQ(b->pressedAt, (std::vector<bool>{true, false}));
    EXPECT_FALSE(b->pressed);
}
