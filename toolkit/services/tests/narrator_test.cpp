// The narrator in-process: how a label reads, its keys taken only while
// someone listens, boxes one after the other, and the printer's Error
// dialog and the printing's outcome.
#include "pc/testkit/announcements.h"
#include "pc/testkit/files.h"
#include "toolkit/controls/critical_error.h"
#include "toolkit/controls/status_line.h"
#include "toolkit/core/tests/fixture.h"
#include "toolkit/services/help_window.h"
#include "toolkit/services/message_box.h"
#include "toolkit/services/narrator.h"
#include "toolkit/services/progress_window.h"
#include "toolkit/testkit/toolkit_machine.h"

#include <algorithm>

using namespace kvl;
using namespace kvltest;
using Lines = std::vector<std::string>;

namespace {

// A machine under the script, its announcements logged when `listening`,
// with an application that has a desktop, a status line and a narrator.
struct Heard {
    // Members are destroyed in reverse order, so the folder with the log, declared first, goes
    // after the machine that was told to write into it.
    pc::testkit::TempDir dir{"narrator"};
    std::unique_ptr<testkit::ToolkitMachine> machine;
    std::unique_ptr<Narrator> narrator;
    // Held as a plain pointer because the destructor ends it with destroyView, at a fixed point
    // before the narrator.
    TestApp* app = nullptr;

    explicit Heard(const std::string& script, bool listening = true,
                   const std::string& printer = {}) {
        pc::Settings s = pc::testing::headlessSettings(script);
        // The log setting is the only difference between a listening and a deaf run. Without it
        // lines() has no log to read, so the test that passes false checks the keys a view gets
        // instead.
        if (listening) s.announceLog = (dir / "said.log").string();
        if (!printer.empty()) s.printer = printer;
        machine = std::make_unique<testkit::ToolkitMachine>(s);
        setVideoMode(18, 0);
        narrator = std::make_unique<Narrator>();
        app = new TestApp;
        criticalErrorHandler().install();
        // desktop and statusLine are the toolkit's globals, not members: tests insert views into
        // the one, and the message box takes its colours from the other.
        desktop = new Desktop({0, 30}, {640, 420}, 5);
        app->insert(desktop);
        statusLine = new StatusLine({0, 450}, {640, 30}, 11, {15, 10, 5, 1});
        app->insert(statusLine);
        app->drawView();
    }
    ~Heard() {
        // The views go first, while the narrator and the machine still exist; the machine itself
        // is released only after this body, with the members.
        destroyView(app);
        narrator.reset();
    }
    // Takes events until the script is used up; the views that get them
    // are the test's.
    void runOut() {
        try {
            // The loop has no exit of its own: the ScriptEnded exception ends it, and an exception
            // of another type still reaches the test.
            for (;;) {
                Event e;
                app->getEvent(e);
                if (e.what != ev::nothing) app->handleEvent(e);
            }
        } catch (const pc::ScriptEnded&) {}
    }
    Lines lines() const { return pc::testkit::announcements(dir / "said.log"); }
};

// Holds nothing, since each test that needs a machine builds its own through Heard, with its own
// script.
class NarratorTest : public ::testing::Test {};

} // namespace

TEST_F(NarratorTest, ALabelReadsWithoutItsMarks) {
    // "Centred" stands in a string of its own because a hex escape takes in as many hex digits as
    // follow: joined to \x03, its C and e would become part of the number.
    struct Case {
        const char* shown;
        const char* read;
    } cases[] = {
        {"E~x~it", "Exit"},
        {"~O~K", "OK"},
        {"\x03"
         "Centred",
         "Centred"},
        {"a~b~c~d", "abc~d"}, // only the first pair marks a letter
        {"\x11\xC4 Previous", "Previous"},
        {"\xC4\x10 Next", "Next"},
        {"  two   spaces  ", "two spaces"},
        {"caf\x82", "caf\x82"}, // letters of the character set stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrator::plain(c.shown), c.read) << c.shown;
}

TEST_F(NarratorTest, ItsKeysAreTakenOnlyWhileSomeoneListens) {
    for (bool listening : {true, false}) {
        SCOPED_TRACE(listening);
        Heard h("key F11\nkey F12\nkey x\n", listening);
        std::vector<Seen> seen;
        // Selectable, so that it can have the focus and be sent the keys the narrator leaves
        // alone.
        auto* view = new Recorder("view", seen, of::selectable);
        desktop->insert(view);
        h.runOut();
        std::vector<std::uint16_t> keys;
        for (const Seen& s : seen)
            if (s.what == ev::key) keys.push_back(s.code);
        // F11 and F12 reach the view only when nobody listens, as kRepeatKey and kReadWindowKey;
        // the x arrives as 0x2D78 in both runs.
        const std::vector<std::uint16_t> want =
            listening ? std::vector<std::uint16_t>{0x2D78}
                      : std::vector<std::uint16_t>{kRepeatKey, kReadWindowKey, 0x2D78};
        EXPECT_EQ(keys, want);
    }
}

TEST_F(NarratorTest, EachBoxIsReadAsItComesUpAndF11SaysTheLastAgain) {
    // One script serves both boxes in turn. Tab moves from Yes to No, F11 repeats and Enter
    // answers No; F12 and Esc are left for the second box.
    Heard h("key Tab\nkey F11\nkey Enter\nkey F12\nkey Esc\n");
    EXPECT_EQ(messageBox("Abandon this survey?", mf::confirmation | mf::yesButton | mf::noButton),
              cm::no);
    EXPECT_EQ(messageBox("Saved.", mf::information | mf::okButton), cm::cancel);
    // F11 repeats just the last announcement, while F12 reads the whole box again and adds
    // "focused" to the button that has the focus.
    EXPECT_EQ(h.lines(), (Lines{
                             "assertive Confirmation, dialog",
                             "polite Abandon this survey?",
                             "polite Buttons: Yes, No",
                             "polite Yes, button",
                             "assertive No, button",
                             "assertive No, button", // F11
                             "assertive Information, dialog",
                             "polite Saved.",
                             "polite Buttons: Ok",
                             "polite Ok, button",
                             "assertive Information, dialog", // F12
                             "polite Saved.",
                             "polite Buttons: Ok",
                             "polite Ok, button, focused",
                         }));
}

TEST_F(NarratorTest, APrinterThatFailsIsReadInItsErrorDialogAndPrintingAsFailed) {
    // The folder does not exist, so the file cannot be opened and the printer fails at the start.
    const std::string missing = "/nonexistent-folder/prn.txt";
    Heard h("key Esc\n", true, missing);
    static const char* const kLines[] = {"one line", nullptr};
    // With a title, nothing more is shown after the cancelled Error dialog, so a single Esc is
    // enough. Without one, a second box would follow and need a key too.
    printTextLines(*h.app, kLines, std::string_view("A title"), kColours);
    h.runOut(); // the views settle once more
    EXPECT_EQ(h.lines(), (Lines{
                             "assertive Error, dialog",
                             "polite Printer not responding (15h)",
                             "polite Buttons: Retry, Cancel",
                             "polite Cancel, button",
                             "assertive Printing failed",
                             "polite No window is open; F10 opens the menu bar",
                         }));
}

TEST_F(NarratorTest, F12ReadsAWrappedTextAsSentencesNotAsScreenLines) {
    Heard h("key F12\nkey Esc\n");
    static const char* const kText[] = {"\x03"
                                        "HEADING",
                                        "A paragraph that the window",
                                        "wraps over three",
                                        "lines; then a list:",
                                        "",
                                        "FIRST ITEM",
                                        "Second item",
                                        "\xC4\xC4\xC4\xC4",
                                        "and a line after a rule",
                                        nullptr};
    auto* w =
        new Helpwindow({0, 0}, {413, 340}, 11, "Some Help", kText, {15, 10, 0, 11, 10},
                       {15, 10, 0, 1, 0, 10, 2}, {15, 10, 15, 10, 0, 15}, {15, 10, 5, 0, 1}, 3, 0);
    EXPECT_EQ(desktop->execView(w), cm::cancel);
    destroyView(w);
    // Kept in a variable because lines() returns a new vector at each call, and the iterators
    // below must all belong to the same one.
    const Lines lines = h.lines();
    // The second time the title comes is F12's reading.
    auto f12 = std::find(lines.begin(), lines.end(), "assertive Some Help, dialog");
    // Without a first match, f12 + 1 would step past the end.
    ASSERT_NE(f12, lines.end());
    f12 = std::find(f12 + 1, lines.end(), "assertive Some Help, dialog");
    // If F12 read nothing, the search stops at the end and this compares an empty list, which
    // fails cleanly.
    EXPECT_EQ(Lines(f12, lines.end()), (Lines{
                                           "assertive Some Help, dialog",
                                           "polite HEADING, line 1 of 9",
                                           "polite Buttons: Print, OK",
                                           "polite HEADING",
                                           "polite A paragraph that the window wraps over "
                                           "three lines; then a list:",
                                           "polite FIRST ITEM",
                                           "polite Second item",
                                           "polite and a line after a rule",
                                           "polite Print, button",
                                           "polite OK, button, focused",
                                       }));
}
