// The application shell: command enabling and its broadcasts, hot keys, the
// idle pass, hints, the main loop's end, dialogs run modally.
#include "toolkit/core/tests/fixture.h"

using namespace kvl;
using namespace kvltest;

namespace {

// Keeps the help contexts handed to the status line in order, so a test can compare the whole
// sequence. The empty draw keeps this 1 by 1 view from painting.
struct HintRecorder : StatusLineBase {
    HintRecorder() : StatusLineBase({0, 0}, {1, 1}, 0) {}
    std::vector<std::uint16_t> shown;
    void showHelpContext(std::uint16_t context) override { shown.push_back(context); }
    void draw() override {}
};

class AppTest : public ToolkitTest {};

} // namespace

TEST(CommandListOps, PutRemoveAndFind) {
    CommandList list;
    list.put(0x3B00, 10);
    list.put(0x3C00, 11);
    // A second entry under a key already present is added beside the old one rather than replacing
    // it, so removing 12 below uncovers 10 again.
    list.put(0x3B00, 12);
    EXPECT_EQ(list.entries().front().command, 12); // the newest first
    EXPECT_TRUE(list.hasCommand(10));
    EXPECT_TRUE(list.removeKey(0x3B00)); // the first with that key: 12
    EXPECT_FALSE(list.hasCommand(12));
    EXPECT_TRUE(list.hasCommand(10));
    EXPECT_TRUE(list.removeCommand(10));
    EXPECT_FALSE(list.removeCommand(10));
    // 12 and 10 are gone, which leaves 11 under 0x3C00.
    EXPECT_EQ(std::distance(list.entries().begin(), list.entries().end()), 1);
}

TEST_F(AppTest, DisablingAndEnablingBroadcastEveryTime) {
    std::vector<Seen> log;
    TestApp app;
    auto* listener = new Recorder("listener", log);
    app.insert(listener);
    app.disableCommand(1007);
    // Repeating the call announces the command again but adds no second entry: two broadcasts, one
    // entry in the set.
    app.disableCommand(1007);
    EXPECT_FALSE(app.commandEnabled(1007));
    EXPECT_EQ(
        std::distance(app.disabledCommands.entries().begin(), app.disabledCommands.entries().end()),
        1);
    app.enableCommand(1007);
    app.enableCommand(1008); // never disabled: still announced
    EXPECT_TRUE(app.commandEnabled(1007));
    // Two disabling and two enabling calls give four broadcasts. The check is an assertion because
    // the loop below indexes the log up to 3.
    ASSERT_EQ(log.size(), 4u);
    const std::uint16_t kinds[] = {cm::commandDisabled, cm::commandDisabled, cm::commandEnabled,
                                   cm::commandEnabled};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log[i].what, ev::broadcast);
        EXPECT_EQ(log[i].code, kinds[i]);
    }
    // Any view reaches the application's command set through its owners.
    EXPECT_TRUE(listener->commandEnabled(1007));
    listener->disableCommand(1009);
    EXPECT_FALSE(app.commandEnabled(1009));
}

TEST_F(AppTest, HotKeysBecomeCommandsWhileTheirCommandIsEnabled) {
    TestApp app;
    app.hotKeys.put(0x3F00, 300);
    app.hotKeys.put(0x3F00, 301); // tried first
    // Posts the raw key and takes one event back through the application, since the translation
    // into a command happens in getEvent and not when the key is queued.
    auto next = [&] {
        putEvent(keyEvent(0x3F00));
        Event e;
        app.getEvent(e);
        return e;
    };
    Event e = next();
    EXPECT_EQ(e.what, ev::command);
    EXPECT_EQ(e.command, 301);
    // With 301 disabled the search goes on to the older entry for the same key and finds 300. Once
    // both are disabled the key comes through unchanged, still usable by a view.
    app.disableCommand(301);
    e = next();
    EXPECT_EQ(e.command, 300);
    app.disableCommand(300);
    e = next();
    EXPECT_EQ(e.what, ev::key);
    EXPECT_EQ(e.keyCode, 0x3F00);
}

TEST_F(AppTest, AnEmptyQueueIdlesAndGivesThePointer) {
    useScript("wait 1000\n");
    pc::idle(); // takes the wait: from now on the platform only lets time pass
    std::vector<Seen> log;
    TestApp app;
    auto* hints = new HintRecorder;
    // The idle pass reports to the global status line, so the recorder has to be installed there
    // as well as inserted.
    statusLine = hints;
    app.insert(hints);
    // Being selectable, this view becomes the current one on insertion, and its hint context,
    // 1234, is the one the status line is given.
    auto* focus = new Recorder("focus", log, of::selectable);
    focus->hintContext = 1234;
    app.insert(focus);
    pc::testing::hostMouseMove(123, 45);
    const std::uint32_t before = pc::ticks();
    Event e;
    app.getEvent(e);
    EXPECT_EQ(e.what, ev::nothing);
    EXPECT_EQ(e.where, Point(123, 45));
    EXPECT_EQ(hints->shown, (std::vector<std::uint16_t>{1234}));
    ASSERT_EQ(log.size(), 1u); // the idle broadcast reached the current view
    EXPECT_EQ(log[0].what, ev::broadcast);
    EXPECT_EQ(log[0].code, cm::idle);
    EXPECT_GE(pc::ticks(), before + 1); // it waited for the next tick
}

TEST_F(AppTest, Hints) {
    TestApp app;
    EXPECT_STREQ(app.getHint(0), "Test title");
    EXPECT_STREQ(app.getHint(1), "Accept and continue");
    EXPECT_STREQ(app.getHint(2), "Print this information");
    EXPECT_STREQ(app.getHint(3), "Release the mouse to stop dragging");
    EXPECT_STREQ(app.getHint(4), "Press Enter to Place, ESC to Cancel");
    EXPECT_STREQ(app.getHint(5), "Cancel requested operation and continue");
    // A context without a text gives an empty string, not null; EXPECT_STREQ would fail on a null
    // pointer here.
    EXPECT_STREQ(app.getHint(6), "");
    EXPECT_STREQ(app.getHint(9), "");
    EXPECT_EQ(app.name, "Application");
    EXPECT_EQ(app.state, sf::visible | sf::selected | sf::focused | sf::exposed | sf::modal);
    // The size equals the last column and row of the 640 by 480 screen, not its pixel counts.
    EXPECT_EQ(app.size, Point(639, 479));
    EXPECT_EQ(application, &app);
}

TEST_F(AppTest, QuitAndTheWindowCloseButtonEndTheLoop) {
    {
        // The inner scope destroys this application before the next one is built, because the
        // global `application` can point at just one.
        TestApp app;
        putEvent(commandEvent(cm::quit));
        EXPECT_EQ(app.execute(), 236);
    }
    useScript("close\n");
    TestApp app;
    EXPECT_EQ(app.execute(), 236);
    // The loop has taken the request in; left standing, it would end the next loop too.
    EXPECT_FALSE(pc::closeRequested());
}

TEST_F(AppTest, TheWindowCloseButtonCancelsARunningDialogAndThenQuits) {
    useScript("close\n");
    TestApp app;
    auto* desk = new Desktop({0, 0}, {640, 480}, 5);
    desktop = desk;
    app.insert(desk);
    auto* d = new Dialog({0, 0}, {200, 120}, 11, "Question", kColours);
    // One press of the close button has two effects: the modal run ends with cancel, and a quit is
    // left for the loop outside it.
    EXPECT_EQ(desk->execView(d), cm::cancel);
    // execView hands the dialog back alive, so the caller destroys it after reading the result.
    destroyView(d);
    Event next;
    app.getEvent(next); // the quit is still to come
    EXPECT_EQ(next.what, ev::command);
    EXPECT_EQ(next.command, cm::quit);
}

TEST_F(AppTest, DialogsEndWithEscEnterOrACommand) {
    struct Case {
        const char* script;
        std::uint16_t result;
    } cases[] = {
        {"key Esc\n", cm::cancel},
        {"key Enter\nkey Esc\n", cm::cancel}, // Enter with no default button: still running
        {"key F2\n", cm::ok},
        {"key F3\n", cm::no},
        {"key F4\n", cm::cancel}, // closing a running dialog ends its run instead
    };
    for (const Case& c : cases) {
        useScript(c.script);
        TestApp app;
        // The function keys reach the dialog as commands, because the application translates them
        // before the modal loop delivers them.
        app.hotKeys.put(0x3C00, cm::ok);    // F2
        app.hotKeys.put(0x3D00, cm::no);    // F3
        app.hotKeys.put(0x3E00, cm::close); // F4
        auto* desk = new Desktop({0, 0}, {640, 480}, 5);
        desktop = desk;
        app.insert(desk);
        auto* d = new Dialog({0, 0}, {200, 120}, 11, "Question", kColours);
        EXPECT_EQ(d->name, "Dialog");
        EXPECT_EQ(d->windowFlags, wf::move);
        // The script text is added to a failure message to tell which row of the table went wrong.
        EXPECT_EQ(desk->execView(d), c.result) << c.script;
        destroyView(d);
    }
    // The Enter nobody used was posted again as broadcast 6.
    useScript("key Enter\nkey Esc\n");
    std::vector<Seen> log;
    TestApp app;
    auto* desk = new Desktop({0, 0}, {640, 480}, 5);
    app.insert(desk);
    auto* d = new Dialog({0, 0}, {200, 120}, 11, "Question", kColours);
    // The recorder sits inside the dialog, where it logs what the modal loop delivers without
    // consuming it.
    auto* ear = new Recorder("ear", log);
    d->insert(ear);
    desk->execView(d);
    // The whole log is searched, as the broadcast has no fixed place among the other events
    // recorded.
    bool sawSix = false;
    for (const Seen& s : log)
        sawSix |= s.what == ev::broadcast && s.code == cm::unusedEnter;
    EXPECT_TRUE(sawSix);
    destroyView(d);
}

TEST_F(AppTest, ANonModalDialogLeavesItsEndingCommands) {
    TestApp app;
    // This dialog is not run by execView, so it is not modal: the ok command must stay in the
    // event for others to handle, and endState must stay 0.
    Dialog d({0, 0}, {200, 120}, 11, "Loose", kColours);
    Event e = commandEvent(cm::ok);
    d.handleEvent(e);
    EXPECT_EQ(e.what, ev::command);
    EXPECT_EQ(d.endState, 0);
}

TEST_F(AppTest, VideoModeSetsTheScreenGlobals) {
    EXPECT_EQ(screenMaxX, 639);
    EXPECT_EQ(screenMaxY, 479);
    EXPECT_EQ(screenMode, 18);
    EXPECT_EQ(screenLineHeight, 16);
    EXPECT_TRUE(inputInstalled());
    // Changing the mode must leave the input hooks installed and update the globals: 350 lines
    // make 349 the last row.
    setVideoMode(16, 0); // the 350-line mode
    EXPECT_EQ(screenMaxY, 349);
    EXPECT_TRUE(inputInstalled());
}
