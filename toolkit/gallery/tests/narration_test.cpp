// The gallery as a listener hears it (PC_ANNOUNCE_LOG): menus, a window's
// texts and controls, typing, the radio group, a message box, and the two
// keys that repeat and read everything. Without a listener those keys do
// nothing, and nothing on the screen differs.
#include "pc/testkit/announcements.h"
#include "pc/testkit/files.h"
#include "pc/testkit/script_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using pc::testkit::ScriptRun;
using Lines = std::vector<std::string>;

namespace {

// The lines from the first that equals `from` on, as many as `want` has.
Lines from(const Lines& lines, const Lines& want) {
    return pc::testkit::heardFrom(lines, want.front(), want.size());
}

constexpr const char* kMenus = "key F10\nkey Down\nkey Down\nkey F12\nkey Esc\nwait 100\n"
                               "snap menus.png\n";
constexpr const char* kControls = "key F8\nkey x\nkey Backspace\nkey Tab\nkey Down\nkey Space\n"
                                  "key Alt+s\nkey Tab\nkey F11\nkey Esc\nwait 100\n"
                                  "snap controls.png\n";

} // namespace

TEST(Narration, MenusAreReadItemByItem) {
    ScriptRun run("gallery", "heard-menus", kMenus, "", "PC_ANNOUNCE_LOG=said.log");
    const Lines lines = pc::testkit::announcements(run.dir / "said.log");
    const Lines cases[] = {
        {"assertive Menu bar", "polite File, menu, 1 of 4",
         "polite Windows, dialogs and leaving the gallery"},
        {"assertive File menu", "polite New window, F3, 1 of 6",
         "polite Opens another framed window", "assertive Dialog, F4, 2 of 6"},
        // F12: every item, the greyed one and the highlighted one so named.
        {"assertive File menu", "polite New window, F3, 1 of 6",
         "polite Dialog, F4, 2 of 6, focused", "polite Buttons, F2, 3 of 6",
         "polite Controls, F8, 4 of 6", "polite Print, unavailable, 5 of 6",
         "polite Exit, Alt-X, 6 of 6"},
    };
    // The second case's first line comes twice: as the box opens and as F12
    // reads it; the third is looked for after the second.
    EXPECT_EQ(from(lines, cases[0]), cases[0]);
    EXPECT_EQ(from(lines, cases[1]), cases[1]);
    auto readAll = std::find(std::find(lines.begin(), lines.end(), cases[1].back()), lines.end(),
                             cases[2].front());
    EXPECT_EQ(Lines(readAll, std::min(lines.end(), readAll + 7)), cases[2]);
}

TEST(Narration, AWindowItsTypingItsGroupAndAMessageBox) {
    ScriptRun run("gallery", "heard-controls", kControls, "", "PC_ANNOUNCE_LOG=said.log");
    const Lines lines = pc::testkit::announcements(run.dir / "said.log");
    const Lines want = {
        "assertive Scrolling, editing, choosing, window",
        "polite The gallery's long text, line 1 of 57",
        "polite Scroll with the bar or the keys",
        "polite Message box: Error, Ok",
        "polite Answer: none",
        "polite edit text, Type here. This editor wraps its text at spaces; a word that is too "
        "long for a line is cut.",
        "polite Type to edit; Insert switches to overwriting, Ctrl+Y deletes a line",
        "assertive x",
        "assertive x deleted",
        "assertive Message box group",
        "polite Error, Ok, radio button, checked, 1 of 5",
        "polite An error box with one Ok button",
        "assertive Warning, Ok, Cancel, radio button, not checked, 2 of 5",
        "polite A warning with Ok and Cancel",
        "assertive Message box: Warning, Ok, Cancel",
        "polite Warning, Ok, Cancel, radio button, checked, 2 of 5",
        "assertive Warning, dialog",
        "polite Not every question has an answer yet. Show the results anyway?",
        "polite Buttons: Ok, Cancel",
        "polite Ok, button",
        "assertive Cancel, button",
        "assertive Cancel, button", // F11
        "assertive Scrolling, editing, choosing, window",
    };
    EXPECT_EQ(from(lines, want), want);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "polite Answer: 2 (Cancel)"), lines.end());
}

TEST(Narration, WithoutAListenerTheScreenIsTheSame) {
    for (const char* script : {kMenus, kControls}) {
        const std::string snap = script == kMenus ? "menus.png" : "controls.png";
        ScriptRun listened("gallery", "listened", script, "", "PC_ANNOUNCE_LOG=said.log");
        ScriptRun plain("gallery", "plain", script);
        EXPECT_EQ(pc::testkit::readBytes(listened.dir / snap),
                  pc::testkit::readBytes(plain.dir / snap))
            << snap;
        EXPECT_EQ(listened.tones(), plain.tones()) << snap;
    }
}
