// The survey program as the user drives it: the Survey Options dialog, the
// survey window's answers and moves, the End of Survey dialog, the abandon
// question, the menus and hot keys, and the clicks.
#include "pc/testkit/files.h"
#include "survey/tests/program_fixture.h"

#include <filesystem>
#include <fstream>

using namespace programtest;
namespace fs = std::filesystem;

namespace {

std::vector<int> marks(std::initializer_list<int> list) {
    return std::vector<int>(list);
}

// The commands that decide what the user can do, per state.
void expectCommands(const Checkpoint& c, SurveyState state, bool previous = false) {
    const bool surveying = state == SurveyState::surveying;
    const bool exists = state != SurveyState::idle;
    EXPECT_EQ(c.state, state);
    EXPECT_TRUE(c.enabled.at(kCmNew));
    EXPECT_EQ(c.enabled.at(kCmSound), exists);
    EXPECT_EQ(c.enabled.at(kCmQuitSurvey), exists);
    EXPECT_EQ(c.enabled.at(kCmEndSurvey), surveying);
    if (exists) {
        EXPECT_EQ(c.enabled.at(kCmNext), surveying);
        EXPECT_EQ(c.enabled.at(kCmPrevious), surveying && previous);
        EXPECT_EQ(c.enabled.at(kCmBeginning), surveying && previous);
    }
}

} // namespace

TEST(SurveyProgram, ShortSurveyByDigitsEndsInTheEndOfSurveyDialog) {
    ProgramState after;
    const auto log = runSurvey(keys("F12") +       // [0] the Survey Options dialog
                                   keys("Alt+s") + // Short
                                   keys("Enter") + // OK
                                   keys("F12") +   // [1] position 1
                                   keys("1", 55) + //
                                   keys("F12") +   // [2] position 56
                                   keys("1") +     // the last answer ends the questions
                                   keys("F12") +   // [3] End of Survey
                                   keys("Alt+x") + //
                                   keys("F12") +   // [4] the abandon question
                                   keys("y"),
                               {.directory = {}, .sound = true, .state = &after});
    ASSERT_EQ(log.size(), 5u);

    EXPECT_TRUE(log[0].shows("Survey Options"));
    EXPECT_TRUE(log[0].shows("Survey Length"));
    EXPECT_EQ(log[0].state, SurveyState::idle);

    const Checkpoint& first = log[1];
    expectCommands(first, SurveyState::surveying);
    EXPECT_EQ(first.length, 56);
    EXPECT_EQ(first.position, 1);
    EXPECT_TRUE(first.counterShows("Question 1 of 56"));
    ASSERT_FALSE(first.questionLines.empty());
    EXPECT_TRUE(first.shows(first.questionLines[0]));
    EXPECT_EQ(first.focusedAnswer, SurveyWindow::kMiddleAnswer);
    EXPECT_TRUE(first.markedLabels.empty());
    for (const char* label : answerLabels)
        EXPECT_TRUE(first.shows(label)) << label;

    const Checkpoint& last = log[2];
    expectCommands(last, SurveyState::surveying, true);
    EXPECT_TRUE(last.counterShows("Question 56 of 56"));
    for (int p = 1; p <= 55; ++p)
        EXPECT_EQ(last.answerAt(p), 1) << p;
    EXPECT_EQ(last.answerAt(56), 0);
    EXPECT_TRUE(last.sumsMatchAnswers);

    const Checkpoint& ended = log[3];
    expectCommands(ended, SurveyState::ended);
    EXPECT_EQ(ended.position, 56);
    EXPECT_EQ(ended.answerAt(56), 1);
    EXPECT_EQ(ended.markedLabels, marks({1}));
    EXPECT_TRUE(ended.shows("End of Survey"));
    // The titles after their hot letters.
    for (const char* title : {"iew The Results", "rint The Results", "ob Areas", "areer Families",
                              "eturn To Questions", "xit this survey"})
        EXPECT_TRUE(ended.shows(title)) << title;
    EXPECT_FALSE(ended.shows("Like Strongly")); // the window is off the desktop
    // One forward click per answer.
    ASSERT_EQ(ended.tones.size(), 56u);
    for (const auto& tone : ended.tones) {
        EXPECT_EQ(tone.hz, 60u);
        EXPECT_EQ(tone.durationMs, 60u);
    }

    EXPECT_TRUE(log[4].shows("Abandon this survey?"));
    EXPECT_FALSE(after.surveyInProgress);
}

TEST(SurveyProgram, MovesRevisitsAndRevisedAnswers) {
    const auto log = runSurvey(keys("Enter") +     // OK: a long survey
                               keys("2") +         // 1 := Like Moderately
                               keys("4") +         // 2 := Dislike Moderately
                               keys("F12") +       // [0] position 3, unanswered
                               keys("Backspace") + //
                               keys("F12") +       // [1] back at 2
                               keys("Left") +      //
                               keys("F12") +       // [2] back at 1
                               keys("Right") +     // Next keeps the answer
                               keys("F12") +       // [3] at 2
                               keys("5") +         // replaces 4 at position 2
                               keys("F12") +       // [4] at 3
                               keys("Alt+b") +     // Beginning
                               keys("F12") +       // [5] at 1
                               keys("Right", 3) +  // to 4, passing 3 unanswered
                               keys("Up") +        // focus from 3 to 2
                               keys("F12") +       // [6]
                               keys("Enter") +     // presses the focused button: 4 := 2
                               keys("F12") +       // [7] at 5
                               keys("Left", 2) +   //
                               keys("F12") +       // [8] at 3, unanswered
                               "click 37 212\n" +  // the mouse on button 1: 3 := 1
                               keys("F12") +       // [9] at 4
                               keys("Alt+x") + keys("y"));
    ASSERT_EQ(log.size(), 10u);
    for (const Checkpoint& c : log)
        EXPECT_TRUE(c.sumsMatchAnswers);

    EXPECT_EQ(log[0].position, 3);
    EXPECT_EQ(log[0].focusedAnswer, 3);
    EXPECT_TRUE(log[0].markedLabels.empty());

    EXPECT_EQ(log[1].position, 2);
    EXPECT_TRUE(log[1].counterShows("Question 2 of 168"));
    EXPECT_EQ(log[1].focusedAnswer, 4);
    EXPECT_EQ(log[1].markedLabels, marks({4}));

    EXPECT_EQ(log[2].position, 1);
    EXPECT_EQ(log[2].focusedAnswer, 2);
    EXPECT_EQ(log[2].markedLabels, marks({2}));
    expectCommands(log[2], SurveyState::surveying, false);

    EXPECT_EQ(log[3].position, 2);
    EXPECT_EQ(log[3].answerAt(1), 2);
    EXPECT_EQ(log[3].question, log[1].question); // a position keeps its question
    EXPECT_EQ(log[3].markedLabels, marks({4}));

    EXPECT_EQ(log[4].position, 3);
    EXPECT_EQ(log[4].answerAt(2), 5);
    EXPECT_EQ(log[4].question, log[0].question);

    EXPECT_EQ(log[5].position, 1);
    expectCommands(log[5], SurveyState::surveying, false);

    EXPECT_EQ(log[6].position, 4);
    EXPECT_EQ(log[6].answerAt(3), 0);
    EXPECT_EQ(log[6].focusedAnswer, 2);

    EXPECT_EQ(log[7].position, 5);
    EXPECT_EQ(log[7].answerAt(4), 2);

    EXPECT_EQ(log[8].position, 3);
    EXPECT_EQ(log[8].focusedAnswer, 3);
    EXPECT_TRUE(log[8].markedLabels.empty());

    EXPECT_EQ(log[9].position, 4);
    EXPECT_EQ(log[9].answerAt(3), 1);

    // Back moves click low, forward moves high.
    auto clicksBetween = [&](std::size_t a, std::size_t b) {
        std::vector<unsigned> hz;
        for (std::size_t i = log[a].tones.size(); i < log[b].tones.size(); ++i)
            hz.push_back(log[b].tones[i].hz);
        return hz;
    };
    EXPECT_EQ(clicksBetween(0, 1), std::vector<unsigned>{40});
    EXPECT_EQ(clicksBetween(2, 3), std::vector<unsigned>{60});
    EXPECT_EQ(clicksBetween(4, 5), std::vector<unsigned>{40});
}

TEST(SurveyProgram, EndingWithAnAreaUnansweredWarns) {
    ProgramState after;
    const auto log = runSurvey(keys("Enter") + keys("1") +     //
                                   keys("Alt+e") +             // End survey
                                   keys("F12") +               // [0] the warning
                                   keys("c") +                 // Cancel
                                   keys("F12") +               // [1] back at the question
                                   keys("Alt+e") + keys("o") + // Ok discards the survey
                                   keys("F12") +               // [2]
                                   keys("Alt+x"),              // no survey: no question
                               {.directory = {}, .sound = true, .state = &after});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].shows("You did not answer enough"));
    EXPECT_EQ(log[0].state, SurveyState::surveying);

    expectCommands(log[1], SurveyState::surveying, true);
    EXPECT_EQ(log[1].position, 2);
    EXPECT_EQ(log[1].answerAt(1), 1);
    EXPECT_TRUE(log[1].counterShows("Question 2 of 168"));

    expectCommands(log[2], SurveyState::idle);
    EXPECT_FALSE(log[2].shows("Question")); // the window is gone
    EXPECT_FALSE(after.surveyInProgress);
}

TEST(SurveyProgram, PassingTheLastQuestionUnansweredWarns) {
    // The warning comes while the window is still moving; Ok destroys it.
    const auto log = runSurvey(keys("Alt+s") + keys("Enter") + keys("Right", 56) + //
                               keys("F12") +                                       // [0]
                               keys("o") +                                         //
                               keys("F12") +                                       // [1]
                               keys("Alt+x"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].shows("You did not answer enough"));
    EXPECT_EQ(log[0].position, 56);
    EXPECT_EQ(log[0].answerAt(56), 0);
    expectCommands(log[1], SurveyState::idle);
}

TEST(SurveyProgram, ReturnToQuestionsShowsTheLastQuestion) {
    const auto log = runSurvey(keys("Alt+s") + keys("Enter") + keys("3", 56) + //
                               keys("r") +     // Return To Questions
                               keys("F12") +   // [0]
                               keys("Right") + // Next ends the questions again
                               keys("F12") +   // [1]
                               keys("Esc") +   // Exit this survey, with the question
                               keys("F12") +   // [2]
                               keys("y") +     //
                               keys("F12") +   // [3]
                               keys("Alt+x"));
    ASSERT_EQ(log.size(), 4u);
    expectCommands(log[0], SurveyState::surveying, true);
    EXPECT_EQ(log[0].position, 56);
    EXPECT_TRUE(log[0].counterShows("Question 56 of 56"));
    EXPECT_EQ(log[0].markedLabels, marks({3}));
    EXPECT_EQ(log[0].focusedAnswer, 3);
    EXPECT_FALSE(log[0].shows("End of Survey"));

    expectCommands(log[1], SurveyState::ended);
    EXPECT_TRUE(log[1].shows("End of Survey"));
    EXPECT_EQ(log[1].answerAt(56), 3);

    EXPECT_TRUE(log[2].shows("Abandon this survey?"));
    expectCommands(log[3], SurveyState::idle);
}

TEST(SurveyProgram, ExitAsksOnlyWithASurvey) {
    const auto log = runSurvey(keys("Esc") +                   // cancels the first Survey Options
                               keys("F12") +                   // [0] no survey
                               keys("Alt+n") + keys("Enter") + //
                               keys("Alt+x") +                 //
                               keys("F12") +                   // [1] the question
                               keys("n") +                     // No keeps the survey
                               keys("F12") +                   // [2]
                               "close\n" +   // closing the window asks as Exit does
                               keys("F12") + // [3]
                               "close\n" +   // a close in the question: asked again
                               keys("F12") + // [4]
                               keys("y"));
    ASSERT_EQ(log.size(), 5u);
    expectCommands(log[0], SurveyState::idle);
    EXPECT_TRUE(log[1].shows("Abandon this survey?"));
    expectCommands(log[2], SurveyState::surveying);
    EXPECT_TRUE(log[2].counterShows("Question 1 of 168"));
    EXPECT_TRUE(log[3].shows("Abandon this survey?"));
    EXPECT_TRUE(log[4].shows("Abandon this survey?"));
    expectCommands(log[4], SurveyState::surveying);

    // Without a survey, Exit ends the program at once; so does a close of
    // the window while the Survey Options dialog is shown.
    EXPECT_TRUE(runSurvey(keys("Esc") + keys("Alt+x")).empty());
    EXPECT_TRUE(runSurvey("close\n").empty());
}

TEST(SurveyProgram, LengthChosenThenCancelledStaysForTheNextSurvey) {
    const auto log = runSurvey(keys("Alt+m") + keys("Esc") +   //
                               keys("F12") +                   // [0]
                               keys("Alt+n") + keys("Enter") + //
                               keys("F12") +                   // [1]
                               keys("Alt+x") + keys("y"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].surveyLength, 112);
    EXPECT_EQ(log[0].state, SurveyState::idle);
    EXPECT_EQ(log[1].length, 112);
    EXPECT_TRUE(log[1].counterShows("Question 1 of 112"));
}

TEST(SurveyProgram, MenusAndHotKeys) {
    const kvl::Point startOrigin{10, 10};
    const pc::testkit::Region menuBox{0, 30, 400, 160};
    const auto log =
        runSurvey(keys("Esc") + keys("Alt+o") + //
                  keys("F12") +                 // [0] Options box, no survey
                  keys("Esc") + keys("Alt+n") + keys("Enter") + keys("Alt+o") +
                  keys("F12") +                             // [1] Options box with a survey
                  keys("Esc") + keys("F10") + keys("F12") + // [2] the bar in menu mode
                  keys("Esc") + keys("F6") + keys("Right", 3) + keys("Down", 2) + keys("Enter") + //
                  keys("F12") + // [3] moved
                  keys("F6") + keys("Shift+Down", 2) + keys("Shift+Right") + keys("Enter") +
                  keys("F12") + // [4] Shift with the arrows moves it too; the size stays
                  keys("Alt+x") + keys("y"));
    ASSERT_EQ(log.size(), 5u);
    // The Sound item is grey (colour 10) without a survey window; with one
    // it is the highlighted item (15 on 13) when the box opens.
    EXPECT_EQ(log[0].inkOf("ound", menuBox), 10);
    EXPECT_EQ(log[1].inkOf("ound", menuBox), 15);
    EXPECT_EQ(log[1].inkOf("\xFB", menuBox), 15); // the check mark: sound is on
    // F10 highlights the entry used last (Options); the bar is plain again
    // once the menu is left.
    const pc::testkit::Region bar{0, 0, 639, 29};
    EXPECT_GT(pc::testkit::countColour(log[2].screen, 13, {88, 0, 160, 29}), 0);
    EXPECT_EQ(pc::testkit::countColour(log[3].screen, 13, bar), 0);
    EXPECT_EQ(log[3].windowOrigin, (kvl::Point{startOrigin.x + 3, startOrigin.y + 2}));
    EXPECT_EQ(log[4].windowOrigin, (kvl::Point{startOrigin.x + 4, startOrigin.y + 4}));
    EXPECT_EQ(log[4].windowSize, log[3].windowSize);
    EXPECT_EQ(log[4].windowSize, (kvl::Point{599, 379}));
}

TEST(SurveyProgram, SoundSwitchAndNoSound) {
    const auto log = runSurvey(keys("Enter") + keys("2") + keys("Backspace") + //
                                   keys("F12") +                               // [0] silent
                                   keys("Alt+o") + keys("Enter") +             // Sound on
                                   keys("F12") +                               // [1]
                                   keys("3") + keys("Backspace") +             //
                                   keys("F12") +                               // [2] two clicks
                                   keys("Alt+x") + keys("y"),
                               {.directory = {}, .sound = false});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].tones.empty());
    EXPECT_FALSE(log[0].soundEnabled);
    EXPECT_TRUE(log[1].soundEnabled);
    ASSERT_EQ(log[2].tones.size(), 2u);
    EXPECT_EQ(log[2].tones[0].hz, 60u);
    EXPECT_EQ(log[2].tones[1].hz, 40u);
    EXPECT_EQ(log[2].tones[1].durationMs, 60u);
}

TEST(SurveyProgram, UnusableQuestionBankIsToldInPlainWords) {
    std::string twelve = fixtures::kHeader;
    for (int i = 1; i <= 12; ++i)
        fixtures::addRecord(twelve, fixtures::numbered("Activity ", i), 1, i);
    const struct {
        const char* name;
        const char* contents;         // null: no file
        const char* linkTo = nullptr; // the file is a link to this
    } cases[] = {
        {"missing", nullptr},
        {"signature", "QUINTAVER question bank\n1\n0\nAn activity\n1\n1\n"},
        {"twelve", twelve.c_str()},
        {"device", nullptr, "/dev/zero"},
    };
    for (const auto& c : cases) {
        const pc::testkit::TempDir folder(std::string("quintav-bank-") + c.name);
        const std::string dir = folder.path.string() + "/";
        if (c.contents) std::ofstream(dir + "QUINTAV.DAT") << c.contents;
        if (c.linkTo) fs::create_symlink(c.linkTo, dir + "QUINTAV.DAT");
        const auto log =
            runSurvey(keys("Enter") + keys("F12") + keys("Enter") + keys("F12") + keys("Alt+x"),
                      {.directory = dir, .sound = true});
        ASSERT_EQ(log.size(), 2u) << c.name;
        EXPECT_TRUE(log[0].shows("Can't load survey:")) << c.name;
        EXPECT_TRUE(log[0].shows("QUINTAV.DAT")) << c.name;
        EXPECT_FALSE(log[0].shows("Memory allocation")) << c.name;
        expectCommands(log[1], SurveyState::idle);
    }
}

TEST(SurveyProgram, HintsOfTheProgramsContexts) {
    const struct {
        std::uint16_t context;
        const char* hint; // null: not one of the program's
    } cases[] = {
        {999, nullptr},
        {1000, "Accesses program information & credits."},
        {1004, ""},
        {1015, ""},
        {1021, "Select this if you're unsure or have no opinion on this activity."},
        {1030, "View the various career families."},
        {1031, nullptr},
    };
    for (const auto& c : cases) {
        const char* hint = surveyHint(c.context);
        if (!c.hint)
            EXPECT_EQ(hint, nullptr) << c.context;
        else
            EXPECT_STREQ(hint, c.hint) << c.context;
    }
}

TEST(SurveyProgram, OpensOnTheAboutBoxWhosePagesLeadOnToSurveyOptions) {
    RunOptions through;
    through.passAboutBox = false;
    const auto log = runSurvey(keys("F12") +       // [0] the about box at start
                                   keys("Alt+w") + //
                                   keys("F12") +   // [1] its Warranty page
                                   keys("Alt+q") + //
                                   keys("F12") +   // [2] the maker's pages
                                   keys("c") +     // Continue
                                   keys("F12") +   // [3] Survey Options
                                   keys("Esc") +   //
                                   keys("F12") +   // [4] idle, the menus on
                                   keys("F9") +    // Help, About
                                   keys("F12") +   // [5] the box again, on its credits
                                   keys("Esc") +   //
                                   keys("F12") +   // [6] idle again
                                   keys("Alt+x"),
                               through);
    ASSERT_EQ(log.size(), 7u);
    for (std::size_t i : {0u, 1u, 2u, 5u}) {
        EXPECT_TRUE(log[i].shows("About Quintavera")) << i;
        EXPECT_FALSE(log[i].enabled.at(0)) << i; // the menu bar is off
        EXPECT_FALSE(log[i].shows("Survey Options")) << i;
    }
    EXPECT_TRUE(log[0].shows("The Quintavera"));
    EXPECT_TRUE(log[0].shows("The Quintavera project team"));
    EXPECT_TRUE(log[1].shows("QUINTAVERA WARRANTY INFORMATION"));
    EXPECT_TRUE(log[1].shows("NO WARRANTY"));
    EXPECT_TRUE(log[2].shows("THE QUINTAVERA PROJECT"));
    EXPECT_FALSE(log[2].shows("NO WARRANTY"));
    EXPECT_TRUE(log[3].shows("Survey Options"));
    EXPECT_FALSE(log[3].shows("About Quintavera"));
    EXPECT_EQ(log[4].state, SurveyState::idle);
    EXPECT_TRUE(log[4].enabled.at(0));
    EXPECT_FALSE(log[4].shows("About Quintavera"));
    // A new box starts on its credits.
    EXPECT_TRUE(log[5].shows("The Quintavera project team"));
    EXPECT_FALSE(log[5].shows("QUINTAVERA WARRANTY INFORMATION"));
    EXPECT_TRUE(log[6].enabled.at(0));
    EXPECT_FALSE(log[6].shows("About Quintavera"));
    EXPECT_EQ(log[6].screen.pixels, log[4].screen.pixels);
}

TEST(SurveyProgram, ClosingTheWindowOnTheAboutBoxEndsTheProgram) {
    RunOptions through;
    through.passAboutBox = false;
    for (const char* script : {"close\n", "key Alt+w\nclose\n"})
        EXPECT_TRUE(runSurvey(script, through).empty()) << script;
}

TEST(SurveyProgram, TheGreyedBackButtonsAreOutOfTheTabOrderFromTheFirstSurveyOn) {
    // At question 1 Down moves the focus from the middle answer over 4 and 5
    // past the greyed Beginning and Previous to Next, then round to 1.
    const std::string fourDowns = keys("Down", 4);
    const auto log = runSurvey(keys("Alt+s") + keys("Enter") + fourDowns + //
                               keys("F12") +                               // [0] the first survey
                               keys("Alt+n") + keys("y") + keys("Enter") + fourDowns + //
                               keys("F12") + // [1] the second survey
                               keys("Alt+x") + keys("y"));
    ASSERT_EQ(log.size(), 2u);
    for (const Checkpoint& c : log) {
        EXPECT_EQ(c.position, 1);
        EXPECT_FALSE(c.enabled.at(kCmPrevious));
        EXPECT_EQ(c.focusedAnswer, 1);
    }
}
