// The critical-error handler: its messages by locus and code, the button
// configuration, the Error dialog for each mode and what each way out
// answers, and the platform's failures reaching it.
#include "toolkit/controls/critical_error.h"
#include "toolkit/core/tests/fixture.h"

using namespace kvl::gfx;

using namespace kvl;
using namespace kvltest;

namespace {

// What the running Error dialog looked like the first time the application
// idled during it.
struct DialogSeen {
    // Set at the first idle that finds a dialog running. Later idles then leave the record alone,
    // so in a run with two dialogs it describes the first.
    bool shown = false;
    Point dialogOrigin, dialogSize;
    std::string label;
    Point labelOrigin;
    std::vector<std::string> buttons;
    std::vector<Point> buttonOrigins;
    int pointer = -1;
    int page = -1;
    pc::testkit::Picture screen;
};

// Counts the views it runs.
struct CountingDesktop : Desktop {
    CountingDesktop() : Desktop({0, 30}, {640, 420}, 5) {}
    // Counts before handing on, so a run is included from the moment it starts, whatever it
    // answers.
    std::uint16_t execView(View* view) override {
        ++runs;
        return Desktop::execView(view);
    }
    int runs = 0;
};

// An application that watches the dialog from inside its own modal loop. The record has to be made
// there, because by the time showMessage returns the buttons are out of the dialog and the dialog
// is off the desktop. Its constructor also installs the program's one handler, which the printer
// test relies on; the other tests call a handler of their own directly.
struct ErrorApp : TestApp {
    DialogSeen seen;
    CountingDesktop* desk = new CountingDesktop;
    ErrorApp() {
        criticalErrorHandler().install();
        desktop = desk;
        insert(desktop);
        drawView();
    }
    void idle() override {
        TestApp::idle();
        // The cast gives null both when no view is being run and when the running view is not a
        // dialog, so one test covers the two.
        auto* dialog = dynamic_cast<Dialog*>(modalView);
        if (!dialog || seen.shown) return;
        seen.shown = true;
        seen.dialogOrigin = dialog->origin;
        seen.dialogSize = dialog->size;
        // Walks the client's views in list order, which is therefore the order the tests expect
        // for the titles and origins. Titles and origins are pushed together and share their
        // indexes.
        for (View* v = dialog->client->first; v; v = v->next) {
            if (auto* b = dynamic_cast<Button*>(v)) {
                seen.buttons.push_back(b->title);
                seen.buttonOrigins.push_back(b->origin);
            } else if (auto* t = dynamic_cast<TextView*>(v)) {
                seen.label = t->text;
                seen.labelOrigin = t->origin;
            }
        }
        seen.pointer = pointerCounter();
        seen.page = gfxGetPage();
        // A copy of the page taken while the dialog is up; a picture taken after the call would no
        // longer have it.
        seen.screen = pc::testkit::pagePicture(0);
    }
};

class CriticalErrorTest : public ToolkitTest {};

} // namespace

// The code is printed as two upper-case hex digits, padded with a space: 21 gives "15h", 15 gives
// " Fh". For locus 2 the device counts drives from A, so 2 is drive C; codes 4 and 6 name no
// drive. The same code reads differently by locus: 21 is a drive, a network or a printer message
// for 2, 3 and 4.
TEST_F(CriticalErrorTest, MessagesByLocusAndCode) {
    struct Case {
        int locus, code;
        std::uint16_t device;
        const char* text;
    } cases[] = {
        {2, 21, 0x0000, "Drive not ready (15h) - Drive A"},
        {2, 22, 0x0000, "Disk Error (16h) - Drive A"}, // no message of its own
        {2, 2, 0x0002, "File not found ( 2h) - Drive C"},
        {2, 3, 0x0001, "Path not found ( 3h) - Drive B"},
        {2, 4, 0x0003, "Too many open files ( 4h)"},
        {2, 5, 0x0003, "Access denied ( 5h) - Drive D"},
        {2, 6, 0x0000, "Invalid handle ( 6h)"},
        {2, 7, 0x0000, "Disk Error ( 7h) - Drive A"},
        {2, 15, 0x0000, "Invalid drive ( Fh) - Drive A"},
        {2, 16, 0x0000, "Can't remove current directory (10h) - Drive A"},
        {2, 17, 0x0000, "Not same device (11h) - Drive A"},
        {2, 18, 0x0000, "No more files (12h) - Drive A"},
        {2, 19, 0x0000, "Disk write-protected (13h) - Drive A"},
        {2, 20, 0x0000, "Unknown unit (14h) - Drive A"},
        {2, 24, 0x0000, "Disk Error (18h) - Drive A"},
        {2, 25, 0x0000, "Seek error (19h) - Drive A"},
        {2, 26, 0x0000, "Unknown media (non-DOS disk) (1Ah) - Drive A"},
        {2, 27, 0x0000, "Sector not found (1Bh) - Drive A"},
        {2, 28, 0x0000, "Disk Error (1Ch) - Drive A"},
        {2, 29, 0x0000, "Write fault (1Dh) - Drive A"},
        {2, 30, 0x0000, "Read fault (1Eh) - Drive A"},
        {2, 31, 0x0000, "General failure (1Fh) - Drive A"},
        {2, 32, 0x0000, "Sharing violation (20h) - Drive A"},
        {2, 33, 0x0000, "Lock violation (21h) - Drive A"},
        {2, 34, 0x0000, "Disk change invalid (22h) - Drive A"},
        {2, 35, 0x0000, "Disk Error (23h) - Drive A"},
        {3, 21, 0x0000, "Network Error (15h)"},
        {4, 21, 0x8100, "Printer not responding (15h)"},
        {4, 28, 0x8100, "Printer out of paper (1Ch)"},
        {4, 29, 0x8100, "Printer write fault (1Dh)"},
        {4, 31, 0x8100, "Printer Error (1Fh)"},
        {5, 8, 0x0000, "Memory Error ( 8h)"},
        {1, 2, 0x0000, "Unknow Error ( 2h)"},
        {0, 0xAB, 0x0000, "Unknow Error (ABh)"},
    };
    for (const Case& c : cases) {
        pc::ExtendedError e;
        e.locus = c.locus;
        e.code = c.code;
        // The byte 3 in front belongs to the message, though the table leaves it out.
        EXPECT_EQ(criticalErrorMessage(e, c.device), std::string("\3") + c.text)
            << c.locus << " " << c.code;
    }
}

TEST_F(CriticalErrorTest, ConfigurationIsCheckedAndReadBack) {
    CriticalErrorHandler h;
    ASSERT_TRUE(h.built());
    // Reads the handler afresh at each call, in the order mode, first button, its action, second
    // button, its action.
    auto config = [&h] {
        std::int16_t m, a, actA, b, actB;
        h.getButtons(m, a, actA, b, actB);
        return std::vector<int>{m, a, actA, b, actB};
    };
    // At start: Retry answers retry, Cancel fail.
    EXPECT_EQ(config(), (std::vector<int>{2, 2, 1, 1, 3}));
    // The setters run while this array is being filled, so all the refusals have happened before
    // the first result is compared. They probe both ends of the ranges: buttons 0 to 2, actions 0
    // to 3.
    struct Refused {
        const char* what;
        int result;
    } refused[] = {
        {"setOneButton(3, 0)", h.setOneButton(3, 0)},
        {"setOneButton(-1, 0)", h.setOneButton(-1, 0)},
        {"setOneButton(0, 4)", h.setOneButton(0, 4)},
        {"setNoButtons(4)", h.setNoButtons(4)},
        {"setNoButtons(-1)", h.setNoButtons(-1)},
        {"setTwoButtons(0, 0, 3, 0)", h.setTwoButtons(0, 0, 3, 0)},
        {"setTwoButtons(0, 0, 1, 7)", h.setTwoButtons(0, 0, 1, 7)},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(r.result, 1) << r.what;
    // A refusal must change nothing, not even the arguments that were in range: setTwoButtons(0,
    // 0, 3, 0) fails on its third value only, and the first pair is still 2, 1.
    EXPECT_EQ(config(), (std::vector<int>{2, 2, 1, 1, 3}));

    // One button writes the mode and the first pair; the second pair keeps its earlier 1, 3.
    EXPECT_EQ(h.setOneButton(0, 0), 0);
    EXPECT_EQ(config(), (std::vector<int>{1, 0, 0, 1, 3}));
    // Without buttons the action is kept in the first pair's action, here 2, and the second pair
    // again stays.
    EXPECT_EQ(h.setNoButtons(2), 0);
    EXPECT_EQ(config(), (std::vector<int>{0, 0, 2, 1, 3}));
    EXPECT_EQ(h.setTwoButtons(0, 1, 2, 0), 0);
    EXPECT_EQ(config(), (std::vector<int>{2, 0, 1, 2, 0}));
}

TEST_F(CriticalErrorTest, TheDialogAndItsTwoButtons) {
    useScript("wait 50\nkey r\n");
    ErrorApp app;
    CriticalErrorHandler h;
    ASSERT_EQ(pointerCounter(), 0);
    EXPECT_EQ(h.showMessage("\3Drive not ready (15h) - Drive A"), ca::retry);
    const DialogSeen& s = app.seen;
    ASSERT_TRUE(s.shown);
    // 400 x 150, centred on the 640 x 420 desktop.
    EXPECT_EQ(s.dialogSize, Point(399, 149));
    // Relative to the desktop, not the screen: (640 - 400) / 2 = 120 and (420 - 150) / 2 = 135,
    // without the 30 rows above the desktop.
    EXPECT_EQ(s.dialogOrigin, Point(120, 135));
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"~R~etry", "~C~ancel"}));
    // At a third and two thirds of the dialog's width.
    EXPECT_EQ(s.buttonOrigins, (std::vector<Point>{{101, 70}, {234, 70}}));
    EXPECT_EQ(s.label, "\3Drive not ready (15h) - Drive A");
    EXPECT_EQ(s.labelOrigin.y, 16);
    EXPECT_EQ(s.pointer, 1); // shown while the dialog runs
    EXPECT_EQ(s.page, 0);
    auto title = pc::testkit::findText(s.screen, "Error", 16);
    ASSERT_TRUE(title);
    auto message = pc::testkit::findText(s.screen, "Drive not ready (15h) - Drive A", 16);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->ink, 0u);
    // Centred in the label, so in the dialog.
    const int middle = message->x + 31 * 8 / 2;
    // The text is 31 characters of 8 pixels, 248 in all, so its middle is 124 from its left edge.
    // One character's width of deviation is allowed.
    EXPECT_LE(std::abs(middle - 320), 8);
    EXPECT_TRUE(pc::testkit::findText(s.screen, "etry", 16));
    EXPECT_TRUE(pc::testkit::findText(s.screen, "ancel", 16));
    // Afterwards: the buttons are out of the dialog, the dialog off the
    // desktop and the screen whole, the pointer hidden again.
    EXPECT_EQ(h.dialog->owner, nullptr);
    int inDialog = 0;
    for (View* v = h.dialog->client->first; v; v = v->next)
        ++inDialog;
    // The dialog outlives the call and keeps a single view in its client, so neither button has
    // stayed behind.
    EXPECT_EQ(inDialog, 1);
    EXPECT_FALSE(pc::testkit::findText(screen(), "Drive not ready", 16));
    EXPECT_EQ(pointerCounter(), 0);
}

// Buttons are numbered 0 for OK, 1 for Cancel and 2 for Retry; actions 0 for ignore, 1 for retry,
// 2 for abort and 3 for fail. A button's title does not decide its answer: with the pair 2, 2 the
// key r presses Retry and answers abort. Esc answers fail even when OK is the one button and its
// action is ignore.
TEST_F(CriticalErrorTest, EveryWayOutAnswersItsAction) {
    struct Case {
        const char* script;
        std::int16_t mode, a, actA, b, actB;
        std::int16_t result;
        std::vector<std::string> buttons;
    } cases[] = {
        {"key r\n", 2, 2, 1, 1, 3, ca::retry, {"~R~etry", "~C~ancel"}},
        {"key Alt+r\n", 2, 2, 1, 1, 3, ca::retry, {"~R~etry", "~C~ancel"}},
        {"key c\n", 2, 2, 1, 1, 3, ca::fail, {"~R~etry", "~C~ancel"}},
        {"key Esc\n", 2, 2, 1, 1, 3, ca::fail, {"~R~etry", "~C~ancel"}},
        // Cancel is the fail action whatever the configuration says.
        {"key c\n", 2, 2, 1, 1, 0, ca::fail, {"~R~etry", "~C~ancel"}},
        {"key o\n", 2, 0, 0, 2, 2, ca::ignore, {"~O~K", "~R~etry"}},
        {"key r\n", 2, 0, 0, 2, 2, ca::abort, {"~O~K", "~R~etry"}},
        {"key Enter\n", 1, 0, 0, 0, 0, ca::ignore, {"~O~K"}},
        {"key Esc\n", 1, 0, 0, 0, 0, ca::fail, {"~O~K"}},
    };
    for (const Case& c : cases) {
        useScript(c.script);
        // Application and handler are new for each case, so the record is empty and the buttons
        // start from their defaults.
        ErrorApp app;
        CriticalErrorHandler h;
        if (c.mode == 1)
            ASSERT_EQ(h.setOneButton(c.a, c.actA), 0);
        else
            ASSERT_EQ(h.setTwoButtons(c.a, c.actA, c.b, c.actB), 0);
        EXPECT_EQ(h.showMessage("\3Printer out of paper (1Ch)"), c.result) << c.script;
        EXPECT_EQ(app.seen.buttons, c.buttons) << c.script;
        if (c.mode == 1) {
            // Centred in the dialog's client.
            ASSERT_EQ(app.seen.buttonOrigins.size(), 1u);
            // The 64 taken off is the button's width. With two buttons half of it, 32, comes off
            // each third of the stored width 399: 133 - 32 = 101 and 266 - 32 = 234.
            EXPECT_EQ(app.seen.buttonOrigins[0].x, (h.dialog->client->size.x - 64) >> 1);
        }
    }
}

TEST_F(CriticalErrorTest, NoDialogWithoutButtonsOrWithoutDesktop) {
    // Mode 0 answers its action at once: nothing waits for input (the empty
    // script would end the test).
    {
        // The inner block ends this application before the second half, which needs there to be no
        // desktop.
        ErrorApp app;
        CriticalErrorHandler h;
        ASSERT_EQ(h.setNoButtons(ca::ignore), 0);
        pc::setExtendedError({21, 2, 3, 2});
        EXPECT_EQ(h.onCriticalError(2, 0), pc::CriticalAction::Ignore);
        EXPECT_FALSE(app.seen.shown);
    }
    // No desktop (before the application has made it, or after): fail.
    useScript("");
    TestApp bare;
    CriticalErrorHandler h;
    EXPECT_EQ(h.showMessage("\3Printer Error ( 2h)"), ca::fail);
    EXPECT_EQ(h.onCriticalError(2, 0), pc::CriticalAction::Fail);
}

TEST_F(CriticalErrorTest, ThePrinterAsksTheInstalledHandler) {
    // An unwritable printer: the program's one handler, installed by the
    // application, shows the failure; Retry tries again, Cancel fails the
    // write with errno set.
    struct Case {
        const char* printer;
        const char* message;
    } cases[] = {
        {"/dev/full", "\3Printer out of paper (1Ch)"},
        {"/no-such-folder/PRN.TXT", "\3Printer not responding (15h)"},
        {"|no-such-print-command", "\3Printer not responding (15h)"},
    };
    for (const Case& c : cases) {
        // The first dialog gets r, the write is tried again and fails again, and the second dialog
        // gets c, which ends it. That makes the two runs counted below.
        pc::Settings settings = pc::testing::headlessSettings("wait 50\nkey r\nwait 50\nkey c\n");
        settings.printer = c.printer;
        testkit::ToolkitMachine machine(settings);
        // The mode has to be set before the application is made, since its constructor already
        // draws.
        setVideoMode(18, 0);
        ErrorApp app;
        // Cleared so that a value found afterwards was set during the write.
        errno = 0;
        EXPECT_FALSE(pc::printerPut('x')) << c.printer;
        EXPECT_NE(errno, 0) << c.printer;
        ASSERT_TRUE(app.seen.shown) << c.printer;
        EXPECT_EQ(app.seen.label, c.message);
        EXPECT_EQ(app.seen.buttons, (std::vector<std::string>{"~R~etry", "~C~ancel"}));
        EXPECT_EQ(app.desk->runs, 2) << c.printer; // asked again after Retry
    }
}
