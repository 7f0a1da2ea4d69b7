// The browsers and the text window, driven through the real program: the
// pick list's keys, incremental search, mouse rules and scroll bar, the
// dialog's place and width, the descriptions it opens, and the help text
// from the menus and the dialogs' Help buttons.
#include "survey/browsers.h"
#include "survey/reference_texts.h"
#include "survey/tests/program_fixture.h"
#include "survey/warranty_text.h"
#include "toolkit/services/help_window.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace programtest;

namespace {

constexpr std::uint16_t kF11 = 0x8500;

// What a modal dialog showed when F12 came.
struct Seen {
    std::string name, title;
    kvl::Point origin, size; // stored size: width - 1, height - 1
    // A pick dialog's list.
    int selected = -1, top = -1, barValue = -1;
    std::string prefix;
    kvl::Point listOrigin; // on the screen
    int listWidth = 0;
    // A help window's text.
    const char* const* lines = nullptr;
    int columns = 0, limitX = -1, deltaY = -1;
    bool endDialogShown = false, surveyWindowShown = false;
    bool menuBarOn = false;
    pc::testkit::Picture screen;

    bool shows(const std::string& text) const {
        return pc::testkit::findText(screen, text, 16).has_value();
    }
    long inkOf(const std::string& text) const {
        auto found = pc::testkit::findText(screen, text, 16);
        return found ? static_cast<long>(found->ink) : -1;
    }
};

class BrowsingApp : public SurveyApp {
  public:
    BrowsingApp(ProgramState& programState, std::vector<Seen>& log)
        : SurveyApp(programState), log_(log) {}
    void getEvent(kvl::Event& event) override {
        SurveyApp::getEvent(event);
        if (event.what == kvl::ev::key && event.keyCode == kF12) {
            log_.push_back(capture());
            event.what = kvl::ev::nothing;
        }
        // No menu item asks for the warranty text; F11 stands in for one.
        if (event.what == kvl::ev::key && event.keyCode == kF11)
            event.toCommand(kvl::ev::command, kCmWarranty, nullptr);
    }

  private:
    Seen capture() {
        Seen s;
        s.screen = pc::testkit::pagePicture(0);
        if (const char* dir = std::getenv("SURVEY_TEST_SNAPS")) {
            static int n = 0;
            pc::testkit::savePng(pc::testkit::shownPicture(),
                                 std::string(dir) + "/browse" + std::to_string(n++) + ".png");
        }
        s.endDialogShown = endDialog() && endDialog()->owner;
        s.surveyWindowShown = surveyWindow() && surveyWindow()->owner;
        s.menuBarOn = commandEnabled(0);
        auto* window = dynamic_cast<kvl::Window*>(kvl::modalView);
        if (!window) return s;
        s.name = window->name;
        s.title = window->title;
        s.origin = window->origin;
        s.size = window->size;
        if (auto* pick = dynamic_cast<survey::PickDialog*>(window)) {
            s.selected = pick->list->selected;
            s.top = pick->list->top;
            s.barValue = pick->list->scrollBar->value;
            s.prefix = pick->list->typedPrefix();
            s.listOrigin = pick->list->globalOrigin();
            s.listWidth = pick->list->size.x + 1;
        }
        if (auto* help = dynamic_cast<kvl::Helpwindow*>(window)) {
            s.lines = help->lines;
            s.columns = (help->scroller->size.x - 2 * help->scroller->margin) / 8;
            s.limitX = help->scroller->limitX;
            s.deltaY = help->scroller->deltaY;
        }
        return s;
    }
    std::vector<Seen>& log_;
};

// Runs the program through the script, which starts in the Survey Options
// dialog (after Continue in the about box the program opens on) and must
// leave the program.
std::vector<Seen> run(const std::string& script, const std::string& printer = "/dev/null") {
    RunOptions options;
    options.printer = printer;
    std::vector<Seen> log;
    runProgram(script, options,
               [&log](ProgramState& state) { return new BrowsingApp(state, log); });
    return log;
}

// The same from the main loop: the Survey Options dialog is cancelled at
// once, so that no survey is in progress; the program exits at the end.
std::vector<Seen> browse(const std::string& script) {
    return run(keys("Esc") + script + keys("Alt+x"));
}

std::string clickAt(kvl::Point p) {
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// The middle of row `row` of a list whose corner is on the screen at `list`:
// rows start 4 pixels inside it and are 17 pixels apart.
kvl::Point rowPoint(kvl::Point list, int row) {
    return {list.x + 40, list.y + 4 + 17 * row + 8};
}

// Where the job-area list lies: its dialog (289 x 290) centred on the
// desktop, the client 6, 33 inside it and the list 2, 1 inside the client.
constexpr kvl::Point kJobList{175 + 6 + 2, 30 + 65 + 33 + 1};

int lineCount(const char* const* lines) {
    int n = 0;
    while (lines[n])
        ++n;
    return n;
}

} // namespace

TEST(Browsers, TypingSelectsTheFirstNameWithThatBeginning) {
    const auto log = browse(keys("Alt+j") + keys("F12") +     // [0]
                            keys("s") + keys("F12") +         // [1] SCIENCE PROFESSIONAL
                            keys("E") + keys("F12") +         // [2] "sE": SERVICE PROFESSIONAL
                            keys("x") + keys("F12") +         // [3] no "sEx": nothing changes
                            keys("Backspace") + keys("F12") + // [4] "s", still SERVICE
                            keys("Down") + keys("F12") +      // [5] the prefix is gone
                            keys("Esc"));
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].name, "PickDialog");
    EXPECT_EQ(log[0].title, "Choose a job area");
    EXPECT_EQ(log[0].selected, 0);
    EXPECT_EQ(log[0].listOrigin, kJobList);
    EXPECT_EQ(log[1].selected, 0);
    EXPECT_EQ(log[1].prefix, "s");
    EXPECT_EQ(log[2].selected, 12);
    EXPECT_EQ(log[2].prefix, "sE");
    EXPECT_EQ(log[3].selected, 12);
    EXPECT_EQ(log[3].prefix, "sE");
    EXPECT_EQ(log[3].screen.pixels, log[2].screen.pixels);
    EXPECT_EQ(log[4].selected, 12);
    EXPECT_EQ(log[4].prefix, "s");
    EXPECT_EQ(log[5].selected, 13);
    EXPECT_EQ(log[5].prefix, "");
    // The typed part in its own colour, the rest in the selected colour on
    // the bar; the other names in the item colour.
    EXPECT_EQ(log[2].inkOf("SE"), 11);
    EXPECT_EQ(log[2].inkOf("RVICE PROFESSIONAL"), 15);
    EXPECT_EQ(log[2].inkOf("SERVICE SKILLED"), 1);
    EXPECT_EQ(log[5].inkOf("SERVICE SKILLED"), 15);
    EXPECT_EQ(log[5].inkOf("SERVICE PROFESSIONAL"), 1);
    const kvl::Point bar = rowPoint(kJobList, 13);
    EXPECT_EQ(log[5].screen.at(bar.x + 100, bar.y), 1u); // the bar, right of the name
}

TEST(Browsers, KeysMoveTheSelectionAndThePage) {
    // 22 families in 14 rows: the last page starts at 8.
    struct Step {
        const char* key;
        int selected, top;
    } steps[] = {
        {"Down", 1, 0},  {"End", 21, 8},  {"Up", 20, 8},  {"PgUp", 7, 0}, {"Home", 0, 0},
        {"PgDn", 13, 8}, {"PgDn", 21, 8}, {"Home", 0, 0}, {"Up", 0, 0},
    };
    std::string script = keys("Alt+c");
    for (const Step& s : steps)
        script += keys(s.key) + keys("F12");
    script += keys("Down", 14) + keys("F12") + keys("Esc");
    const auto log = browse(script);
    ASSERT_EQ(log.size(), std::size(steps) + 1);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(log[i].selected, steps[i].selected) << i << " " << steps[i].key;
        EXPECT_EQ(log[i].top, steps[i].top) << i << " " << steps[i].key;
        EXPECT_EQ(log[i].barValue, steps[i].top) << i << " " << steps[i].key;
    }
    // Down past the last row scrolls by one.
    EXPECT_EQ(log.back().selected, 14);
    EXPECT_EQ(log.back().top, 1);
    EXPECT_TRUE(log.back().shows("Management & Planning"));
    EXPECT_FALSE(log.back().shows("Promotion & Direct Sales"));
}

TEST(Browsers, EnterOpensTheDescriptionAndTheListComesBackWhereItWas) {
    // The dialog is moved first (F6, 3 right, 2 down), so that "where it
    // was" is not the centre.
    const auto log = browse(keys("Alt+j") + keys("F6") + keys("Right", 3) + keys("Down", 2) +
                            keys("Enter") + keys("F12") +                   // [0] the moved dialog
                            keys("Down", 2) + keys("Enter") + keys("F12") + // [1] its description
                            keys("Esc") + keys("F12") +                     // [2] the list again
                            keys("Esc") + keys("F12") +   // [3] back in the main loop
                            keys("Alt+j") + keys("F12") + // [4] a new run starts centred
                            keys("Esc"));
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].origin, kvl::Point(178, 67));
    EXPECT_EQ(log[1].name, "Helpwindow");
    EXPECT_EQ(log[1].title, " TECHNICAL PROFESSIONAL");
    EXPECT_EQ(log[1].lines, survey::jobAreaDescriptions[2]);
    EXPECT_TRUE(log[1].shows("TECHNICAL PROFESSIONAL"));
    EXPECT_TRUE(log[1].shows("Includes work that applies mathematics"));
    EXPECT_FALSE(log[1].shows("Choose a job area")); // the list is off the screen
    EXPECT_EQ(log[2].name, "PickDialog");
    EXPECT_EQ(log[2].origin, log[0].origin);
    EXPECT_TRUE(log[2].shows("Choose a job area"));
    EXPECT_FALSE(log[2].shows("Includes work that applies"));
    EXPECT_EQ(log[3].name, "");
    EXPECT_FALSE(log[3].shows("Choose a job area"));
    EXPECT_EQ(log[4].origin, kvl::Point(175, 65));
}

TEST(Browsers, ASecondPressChoosesExceptRightAfterTheListGotTheFocus) {
    const auto log = browse(keys("Alt+j") +                   //
                            clickAt(rowPoint(kJobList, 3)) +  // selects
                            keys("F12") +                     // [0]
                            clickAt(rowPoint(kJobList, 3)) +  // chooses
                            keys("F12") +                     // [1] its description
                            keys("Esc") +                     //
                            keys("Tab") +                     // the focus to OK
                            clickAt(rowPoint(kJobList, 0)) +  // focus back: only selects
                            keys("F12") +                     // [2]
                            clickAt(rowPoint(kJobList, 0)) +  // now it chooses
                            keys("F12") +                     // [3]
                            keys("Esc") +                     //
                            clickAt(rowPoint(kJobList, 15)) + // below the rows: nothing
                            keys("F12") +                     // [4]
                            keys("Esc"));
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].name, "PickDialog");
    EXPECT_EQ(log[0].selected, 3);
    EXPECT_EQ(log[1].title, " TECHNICAL SKILLED");
    EXPECT_EQ(log[2].name, "PickDialog");
    EXPECT_EQ(log[2].selected, 0);
    EXPECT_EQ(log[3].title, " SCIENCE PROFESSIONAL");
    EXPECT_EQ(log[4].name, "PickDialog");
    EXPECT_EQ(log[4].selected, 0);
}

TEST(Browsers, TheScrollBarMovesTheListAndClearsThePrefix) {
    // The career-family list: 80 pixels wider, its bar 2 pixels right of it.
    const kvl::Point list{135 + 6 + 2, 30 + 65 + 33 + 1};
    const kvl::Point downArrow{list.x + 270 + 2 + 7, list.y + 243 - 7};
    const auto log = browse(keys("Alt+c") + keys("F12") +         // [0]
                            keys("p") + keys("a") + keys("F12") + // [1]
                            clickAt(downArrow) + keys("F12") +    // [2]
                            keys("Esc"));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].listOrigin, list);
    EXPECT_EQ(log[1].selected, 4); // "Paying, Receiving & Accounting", the top row
    EXPECT_EQ(log[1].top, 4);
    EXPECT_EQ(log[1].barValue, 4);
    EXPECT_EQ(log[1].prefix, "pa");
    EXPECT_EQ(log[2].top, 5);
    EXPECT_EQ(log[2].barValue, 5);
    EXPECT_EQ(log[2].selected, 4);
    EXPECT_EQ(log[2].prefix, "");
}

TEST(Browsers, TheCareerFamilyDialogIsWiderForItsLongNames) {
    const auto log = browse(keys("Alt+j") + keys("F12") + keys("Esc") + keys("Alt+c") +
                            keys("F12") + keys("Esc"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].size.x + 1, 289);
    EXPECT_EQ(log[0].size.y + 1, 290);
    EXPECT_EQ(log[1].size.x + 1, 289 + 80);
    EXPECT_EQ(log[1].listWidth, 190 + 80);
    EXPECT_EQ(log[1].title, "Choose a career family");
    EXPECT_TRUE(log[1].shows("Data Processing/Computer Operator"));
    EXPECT_TRUE(log[1].shows("Equipment/Machine Operator/Repair"));
    EXPECT_TRUE(log[0].shows("LINGUISTIC PROFESSIONAL"));
}

TEST(Browsers, EveryDescriptionIsTitledByItsFirstLineAndFitsItsWindow) {
    std::string script = keys("Alt+j");
    for (int k = 0; k < kJobAreas; ++k)
        script +=
            keys("Home") + (k ? keys("Down", k) : "") + keys("Enter") + keys("F12") + keys("Esc");
    script += keys("Esc") + keys("Alt+c");
    for (int k = 0; k < kCareerFamilies; ++k)
        script +=
            keys("Home") + (k ? keys("Down", k) : "") + keys("Enter") + keys("F12") + keys("Esc");
    script += keys("Esc");
    const auto log = browse(script);
    ASSERT_EQ(log.size(), static_cast<std::size_t>(kJobAreas + kCareerFamilies));
    for (std::size_t i = 0; i < log.size(); ++i) {
        const Seen& s = log[i];
        const char* const* want = i < kJobAreas ? survey::jobAreaDescriptions[i]
                                                : survey::careerFamilyDescriptions[i - kJobAreas];
        SCOPED_TRACE(want[0]);
        ASSERT_EQ(s.name, "Helpwindow");
        EXPECT_EQ(s.lines, want);
        EXPECT_EQ(s.title, want[0]);
        // Sized to the text within the desktop (640 x 420), and centred.
        const int n = lineCount(want);
        std::size_t longest = 0;
        const char* widest = want[0];
        for (int l = 0; l < n; ++l)
            if (std::strlen(want[l]) > longest) {
                longest = std::strlen(want[l]);
                widest = want[l];
            }
        EXPECT_EQ(s.size.x + 1, static_cast<int>(longest + 2) * 8 + 30);
        EXPECT_EQ(s.size.y + 1, std::min((n + 4) * 16 + 35, 420));
        EXPECT_EQ(s.origin.x, (639 - s.size.x) / 2);
        EXPECT_GE(s.columns, static_cast<int>(longest));
        EXPECT_EQ(s.limitX, 0);
        EXPECT_TRUE(s.shows(want[0] + 1));
        EXPECT_TRUE(s.shows(widest + 1)) << widest;
    }
}

TEST(Browsers, TheHelpTextFromTheMenuAndEveryHelpButton) {
    const auto log = run(keys("Alt+h") + keys("F12") + // [0] Survey Options: Help
                         keys("Esc") + keys("F12") +   // [1] the dialog again
                         keys("Esc") +                 // cancelled
                         keys("F1") + keys("F12") +    // [2] Help from the menu's key
                         keys("End") + keys("F12") +   // [3] the end of the text
                         keys("Enter") + keys("F12") + // [4] closed: the main loop
                         keys("Alt+j") + keys("Alt+h") + keys("F12") + // [5] from a browser
                         keys("Esc") + keys("F12") +                   // [6] the browser again
                         keys("Esc") + keys("F12") +                   // [7]
                         keys("Alt+x"));
    ASSERT_EQ(log.size(), 8u);
    for (int i : {0, 2, 3, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].name, "Helpwindow");
        EXPECT_EQ(log[i].title, "Quintavera Help");
        EXPECT_EQ(log[i].lines, survey::helpText);
        EXPECT_FALSE(log[i].menuBarOn);
        EXPECT_EQ(log[i].limitX, 0);
        EXPECT_GE(log[i].columns, 64);
        EXPECT_EQ(log[i].size.y + 1, 420); // the whole desktop's height
    }
    EXPECT_EQ(log[1].title, "Survey Options");
    // The first lines, 64 characters wide, whole; the heading centred.
    EXPECT_TRUE(log[2].shows("\"QUINTAVERA\" is a career-interest survey. It shows you a series"));
    EXPECT_TRUE(log[2].shows("---INTRODUCTION---"));
    EXPECT_EQ(log[2].deltaY, 0);
    EXPECT_GT(log[3].deltaY, 150);
    EXPECT_TRUE(log[3].shows("its '/', and switches are separated by spaces."));
    EXPECT_EQ(log[4].name, "");
    EXPECT_TRUE(log[4].menuBarOn);
    EXPECT_FALSE(log[4].shows("Quintavera Help"));
    EXPECT_EQ(log[6].name, "PickDialog");
    EXPECT_FALSE(log[6].menuBarOn);
    EXPECT_TRUE(log[7].menuBarOn);
}

TEST(Browsers, FromTheOptionsMenuAndTheEndOfSurveyDialog) {
    const auto log = run(keys("Esc") + keys("Alt+o") + keys("j") + keys("F12") + // [0]
                         keys("Esc") + keys("Alt+o") + keys("c") + keys("F12") + // [1]
                         keys("Esc") +                                           //
                         keys("Alt+n") + keys("Alt+s") + keys("Enter") +         // a short survey
                         keys("Alt+c") + keys("F12") + // [2] over the questions
                         keys("Esc") + keys("F12") +   // [3]
                         keys("1", 56) + keys("F12") + // [4] End of Survey
                         keys("j") + keys("F12") +     // [5]
                         keys("Esc") + keys("F12") +   // [6]
                         keys("Alt+x") + keys("y"));
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].title, "Choose a job area");
    EXPECT_EQ(log[1].title, "Choose a career family");
    EXPECT_EQ(log[2].title, "Choose a career family");
    EXPECT_FALSE(log[2].surveyWindowShown);
    EXPECT_FALSE(log[2].shows("Question 1 of 56"));
    EXPECT_TRUE(log[3].surveyWindowShown);
    EXPECT_TRUE(log[3].menuBarOn);
    EXPECT_TRUE(log[4].endDialogShown);
    EXPECT_EQ(log[5].title, "Choose a job area");
    EXPECT_FALSE(log[5].endDialogShown);
    EXPECT_FALSE(log[5].shows("End of Survey"));
    EXPECT_TRUE(log[6].endDialogShown);
    EXPECT_TRUE(log[6].shows("End of Survey"));
}

TEST(Browsers, PrintingTheHelpText) {
    const std::string printer = ::testing::TempDir() + "prn-help-" + std::to_string(getpid());
    std::remove(printer.c_str());
    // The printing reads an event before every line: the wait gives it time.
    const auto log = run(keys("Esc") + keys("F1") + keys("p") + "wait 60000\n" + keys("F12") +
                             keys("Esc") + keys("Alt+x"),
                         printer);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].title, "Quintavera Help"); // the window stays
    std::ifstream in(printer, std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(printer.c_str());
    // The title centred in 79 columns: in a field of (79 + 15) / 2 = 47.
    const std::string head = "\r" + std::string(32, ' ') + "Quintavera Help\r\n\n";
    ASSERT_EQ(out.substr(0, head.size()), head);
    // 205 lines: 57 on the first page below the title, then 59 a page, the
    // last page ejected too.
    std::vector<int> pages{0};
    for (char c : out.substr(head.size())) {
        if (c == '\n') ++pages.back();
        if (c == '\f') pages.push_back(0);
    }
    const int lines = lineCount(survey::helpText);
    std::vector<int> want{57};
    for (int left = lines - 57; left > 0; left -= 59)
        want.push_back(std::min(left, 59));
    want.push_back(0);
    EXPECT_EQ(pages, want);
    // The block is indented by (79 - 64) / 2; the headings are centred.
    EXPECT_NE(out.find("\n\r" + std::string(7, ' ') +
                       " \"QUINTAVERA\" is a career-interest survey. It shows you a series\n\r"),
              std::string::npos);
    // A heading: two spaces (the field and its byte 3), the line end, all
    // right-aligned in (80 + 22) / 2 = 51.
    EXPECT_EQ(out.substr(head.size(), 51), std::string(29, ' ') + "  ---INTRODUCTION---\n\r");
}

TEST(Browsers, ClosingTheWindowEndsTheProgramFromADescriptionOrTheHelpText) {
    // The results screens of an ended survey, whose abandoning is confirmed.
    const std::string profile = keys("Alt+s") + keys("Enter") + keys("1", 56) + keys("v");
    const std::string abandon = "close\n" + keys("y");
    // Each script ends with the close: the program must end by itself.
    for (const std::string& script :
         {keys("Esc") + keys("Alt+j") + keys("Enter") + "close\n", keys("Alt+h") + "close\n",
          keys("Esc") + keys("Alt+c") + keys("Alt+h") + "close\n",
          profile + keys("Alt+j") + abandon, profile + keys("Alt+h") + abandon,
          profile + keys("Enter", 3) + keys("Alt+c") + keys("Enter") + abandon}) {
        std::vector<Seen> log;
        EXPECT_NO_THROW(log = run(script)) << script; // the script ended before the program
        EXPECT_TRUE(log.empty()) << script;
    }
}

TEST(Browsers, FromTheResultsScreensWhichStayUnderneath) {
    const auto log = run(keys("Alt+s") + keys("Enter") + keys("1", 56) + // End of Survey
                         keys("v") +                                     // the profile
                         keys("Alt+j") + keys("F12") +                   // [0] over it
                         keys("Esc") + keys("F12") +                     // [1] the profile again
                         keys("Alt+h") + keys("F12") +                   // [2] the help text
                         keys("Esc") + keys("Enter", 3) +                // on to the map
                         keys("Alt+c") + keys("F12") +                   // [3]
                         keys("Esc") + keys("F12") +                     // [4] the map again
                         keys("Enter") + keys("F12") +                   // [5] End of Survey
                         keys("Alt+x") + keys("y"));
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].title, "Choose a job area");
    EXPECT_FALSE(log[0].menuBarOn);
    EXPECT_EQ(log[1].title, "Occupational Preference Profile");
    EXPECT_FALSE(log[1].menuBarOn);
    EXPECT_EQ(log[2].title, "Quintavera Help");
    EXPECT_FALSE(log[2].menuBarOn);
    EXPECT_EQ(log[3].title, "Choose a career family");
    EXPECT_EQ(log[4].title, "The World-Of-Work Map");
    EXPECT_FALSE(log[4].menuBarOn);
    EXPECT_FALSE(log[4].shows("Choose a career family"));
    EXPECT_TRUE(log[5].endDialogShown);
    EXPECT_TRUE(log[5].menuBarOn);
}
