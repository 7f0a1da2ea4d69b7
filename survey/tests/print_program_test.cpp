// Print The Results as the user meets it: the confirmation, the progress
// window in place of the End of Survey dialog, the report on the printer,
// Esc, and a printer that fails (Cancel keeps the survey for another try,
// Retry after the printer is put right completes the report).
#include "pc/testkit/files.h"
#include "survey/tests/program_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace programtest;
namespace fs = std::filesystem;

namespace {

// A short survey answered "Unsure" throughout: the End of Survey dialog.
std::string unsureSurvey() {
    return keys("Alt+s") + keys("Enter") + keys("3", 56);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string expectedReport() {
    return readFile(fixtures::sourceDir() + "/survey/tests/data/report_all_unsure.txt");
}

// Calls the hook with the checkpoint's number right after it is taken.
class HookedApp : public RecordingApp {
  public:
    HookedApp(ProgramState& programState, std::vector<Checkpoint>& log,
              std::function<void(std::size_t)> hook)
        : RecordingApp(programState, log), log_(log), hook_(std::move(hook)) {}
    void getEvent(kvl::Event& event) override {
        const std::size_t before = log_.size();
        RecordingApp::getEvent(event);
        if (hook_ && log_.size() != before) hook_(log_.size() - 1);
    }

  private:
    std::vector<Checkpoint>& log_;
    std::function<void(std::size_t)> hook_;
};

std::vector<Checkpoint> runPrinting(const std::string& script, const std::string& printer,
                                    std::function<void(std::size_t)> hook = {}) {
    RunOptions options;
    options.printer = printer;
    std::vector<Checkpoint> log;
    runProgram(script, options,
               [&](ProgramState& state) { return new HookedApp(state, log, hook); });
    return log;
}

class PrintProgram : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return (dir_ / name).string(); }

  private:
    const pc::testkit::TempDir dir_{"quintav-print"};
};

const std::string kQuit = keys("Alt+x") + keys("y");

} // namespace

TEST_F(PrintProgram, TheReportOfTheSurveyReachesThePrinter) {
    const std::string printer = path("PRN.TXT");
    const auto log =
        runPrinting(unsureSurvey() + keys("Alt+p") + keys("F12") + // [0] the confirmation
                        keys("Enter") +                            // Ok
                        keys("F12") +                              // [1] while printing
                        "wait 3000\n" +                            //
                        keys("F12") +                              // [2] afterwards
                        kQuit,
                    printer);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].shows("Get your printer Ready."));
    EXPECT_TRUE(log[0].shows("Confirmation"));
    EXPECT_TRUE(log[0].shows("ancel"));
    EXPECT_FALSE(log[0].shows("End of Survey"));
    EXPECT_FALSE(log[0].enabled.at(0)); // the menus are off

    // The progress window centred on the desktop, the End of Survey dialog
    // off it: the window's title bar lies at the top of (170, 205).
    const auto title = pc::testkit::findText(log[1].screen, "Press ESC to cancel", 16);
    ASSERT_TRUE(title);
    EXPECT_GT(title->x, 170);
    EXPECT_LT(title->x, 470);
    EXPECT_GT(title->y, 205);
    EXPECT_LT(title->y, 240);
    EXPECT_FALSE(log[1].shows("End of Survey"));
    EXPECT_FALSE(log[1].enabled.at(0));

    EXPECT_EQ(log[2].state, SurveyState::ended);
    EXPECT_TRUE(log[2].shows("End of Survey"));
    EXPECT_FALSE(log[2].shows("Press ESC to cancel"));
    EXPECT_TRUE(log[2].enabled.at(0));

    EXPECT_EQ(readFile(printer), expectedReport());
}

TEST_F(PrintProgram, CancelInTheConfirmationPrintsNothing) {
    const std::string printer = path("PRN.TXT");
    const auto log =
        runPrinting(unsureSurvey() + keys("Alt+p") + keys("c") + keys("F12") + kQuit, printer);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(fs::exists(printer));
    EXPECT_EQ(log[0].state, SurveyState::ended);
    EXPECT_TRUE(log[0].shows("End of Survey"));
    EXPECT_TRUE(log[0].enabled.at(0));
}

TEST_F(PrintProgram, EscStopsTheReportAndTheSurveyCanBePrintedAgain) {
    const std::string printer = path("PRN.TXT");
    const auto log = runPrinting(unsureSurvey() + keys("Alt+p") + keys("Enter") + keys("Esc") +
                                     "wait 1000\n" + keys("F12") + // [0]
                                     keys("Alt+p") + keys("Enter") + "wait 3000\n" + kQuit,
                                 printer);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].state, SurveyState::ended);
    EXPECT_TRUE(log[0].shows("End of Survey"));
    const std::string all = readFile(printer);
    const std::string report = expectedReport();
    // The first report stopped within the work-task section; the second is whole.
    ASSERT_GT(all.size(), report.size());
    const std::string first = all.substr(0, all.size() - report.size());
    EXPECT_EQ(all.substr(first.size()), report);
    EXPECT_EQ(report.compare(0, first.size(), first), 0);
    EXPECT_NE(first.find("Work Tasks and Interests"), std::string::npos);
    EXPECT_EQ(first.find("World-of-Work"), std::string::npos);
}

TEST_F(PrintProgram, APrinterOutOfPaperCancelledThenRetriedWhenPutRight) {
    // The printer is a link: first to a full device, then to a file.
    const std::string printer = path("prn");
    const std::string paper = path("paper.txt");
    fs::create_symlink("/dev/full", printer);
    const auto log =
        runPrinting(unsureSurvey() + keys("Alt+p") + keys("Enter") + keys("F12") + // [0] the error
                        keys("c") +     // Cancel: the report stops
                        keys("F12") +   // [1] back at the End of Survey dialog
                        keys("Alt+p") + //
                        keys("Enter") + //
                        keys("F12") +   // [2] the error again; the printer is put right
                        keys("r") +     // Retry
                        "wait 3000\n" + //
                        keys("F12") +   // [3]
                        kQuit,
                    printer, [&](std::size_t n) {
                        if (n != 2) return;
                        fs::remove(printer);
                        fs::create_symlink(paper, printer);
                    });
    ASSERT_EQ(log.size(), 4u);
    for (std::size_t n : {0u, 2u}) {
        EXPECT_TRUE(log[n].shows("Printer out of paper (1Ch)")) << n;
        EXPECT_TRUE(log[n].shows("Error")) << n;
        EXPECT_TRUE(log[n].shows("etry")) << n;
        EXPECT_TRUE(log[n].shows("ancel")) << n;
    }
    EXPECT_EQ(log[1].state, SurveyState::ended);
    EXPECT_TRUE(log[1].shows("End of Survey"));
    EXPECT_FALSE(log[1].shows("Printer out of paper"));
    EXPECT_FALSE(log[1].shows("Press ESC to cancel"));
    EXPECT_FALSE(log[1].shows("Printing NOT successful")); // the report adds no message
    EXPECT_TRUE(log[1].enabled.at(0));

    EXPECT_EQ(log[3].state, SurveyState::ended);
    EXPECT_TRUE(log[3].shows("End of Survey"));
    EXPECT_EQ(readFile(paper), expectedReport());
}

TEST_F(PrintProgram, ClosingTheWindowWhilePrintingAsksOnceTheReportIsOut) {
    const std::string printer = path("PRN.TXT");
    const auto log = runPrinting(unsureSurvey() + keys("Alt+p") + keys("Enter") + "close\n" +
                                     "wait 3000\n" + keys("F12") + // [0]
                                     keys("y"),
                                 printer);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].shows("Abandon this survey?"));
    EXPECT_EQ(readFile(printer), expectedReport());
}
