// The survey program run in-process under an input script. The key F12
// (which the program does not use) takes a checkpoint wherever the program
// is waiting for input, in the main loop or in a modal dialog: what the
// screen shows, the survey's state and the commands enabled at that moment.
#pragma once

#include "pc/testing.h"
#include "pc/testkit/testkit.h"
#include "survey/entry.h"
#include "survey/program.h"
#include "survey/survey_app.h"
#include "survey/tests/fixtures.h"
#include "toolkit/controls/text_view.h"
#include "toolkit/core/toolkit.h"
#include "toolkit/testkit/toolkit_machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace programtest {

using namespace survey;

inline constexpr std::uint16_t kF12 = 0x8600;

// Commands whose state the checkpoints record.
inline const std::uint16_t kWatched[] = {0,       kCmNew,       kCmSound,     kCmPrevious,
                                         kCmNext, kCmEndSurvey, kCmBeginning, kCmQuitSurvey};

struct Checkpoint {
    SurveyState state = SurveyState::idle;
    std::map<std::uint16_t, bool> enabled;
    std::int16_t position = 0, length = 0;
    std::string question;
    std::vector<std::string> questionLines; // as the question field lays it out
    std::vector<std::int16_t> answers;      // index = position; entry 0 unused
    int focusedAnswer = 0;                  // the answer button holding the focus, 0 none
    std::vector<int> markedLabels;          // answers whose labels are marked
    bool sumsMatchAnswers = false;          // the accumulators are the sums of the answers given
    std::int16_t surveyLength = 0;
    bool soundEnabled = false;
    SurveyTables tables;                    // the sums and region flags
    std::vector<std::uint16_t> intercepted; // commands taken from the application so far
    // The labels of the dialog being run: where each lies on the screen
    // and its text.
    struct Label {
        kvl::Point at;
        std::string text;
    };
    std::vector<Label> labels;
    kvl::Point windowOrigin, windowSize;
    std::vector<pc::testing::Tone> tones; // speaker tones so far
    pc::testkit::Picture screen;
    // The inside of the counter field, with a blank row below: its white
    // text ends right above the field's white bevel line, where the finder
    // would see the glyphs' last (blank) row touched by ink.
    pc::testkit::Picture counter;

    bool shows(const std::string& text) const {
        return pc::testkit::findText(screen, text, 16).has_value();
    }
    bool counterShows(const std::string& text) const {
        return pc::testkit::findText(counter, text, 16).has_value();
    }
    // The colour the text is drawn in; -1 when it is not on the screen.
    long inkOf(const std::string& text, pc::testkit::Region region = {}) const {
        auto found = pc::testkit::findText(screen, text, 16, region);
        return found ? static_cast<long>(found->ink) : -1;
    }
    std::int16_t answerAt(int p) const {
        return p >= 0 && p < static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(p)]
                                                              : -1;
    }
};

// Whether the tables' score and weight sums are exactly what the answers now
// recorded contribute.
inline bool sumsMatch(const SurveyModel& model, const SurveyTables& tables) {
    AreaTable score{}, weight{};
    const QuestionBank& bank = model.bank();
    for (int i = 0; i < bank.count(); ++i) {
        const Question& q = bank.at(i);
        const std::int16_t a = model.answerAt(q.position());
        if (q.position() == 0 || a == 0) continue;
        const std::size_t area = static_cast<std::size_t>(q.jobArea() - 1);
        score[area] = static_cast<std::int16_t>(score[area] + (3 - a) * q.weight());
        weight[area] = static_cast<std::int16_t>(weight[area] + 2 * std::abs(q.weight()));
    }
    return score == tables.score && weight == tables.weight;
}

// A bevelled field's inside and one more row of its background.
inline pc::testkit::Picture fieldInside(const pc::testkit::Picture& screen,
                                        kvl::BevelledEditor& field) {
    const kvl::Point g = field.globalOrigin();
    const int inset = field.bevelWidth;
    pc::testkit::Picture inside;
    inside.width = field.size.x + 1 - 2 * inset;
    inside.height = field.size.y + 2 - 2 * inset;
    for (int y = 0; y < inside.height; ++y)
        for (int x = 0; x < inside.width; ++x)
            inside.pixels.push_back(
                y + 1 < inside.height ? screen.at(g.x + inset + x, g.y + inset + y) : field.color);
    return inside;
}

// Commands the application does not get to handle: they are only recorded.
struct Interception {
    std::vector<std::uint16_t> commands; // the commands to take
    std::vector<std::uint16_t> seen;     // those taken, in order
};

class RecordingApp : public SurveyApp {
  public:
    RecordingApp(ProgramState& programState, std::vector<Checkpoint>& log,
                 Interception* interception = nullptr)
        : SurveyApp(programState), log_(log), interception_(interception) {}

  protected:
    bool handleCommand(std::uint16_t command) override {
        if (interception_) {
            for (std::uint16_t taken : interception_->commands)
                if (taken == command) {
                    interception_->seen.push_back(command);
                    return true;
                }
        }
        return SurveyApp::handleCommand(command);
    }

  public:
    void getEvent(kvl::Event& event) override {
        SurveyApp::getEvent(event);
        if (event.what == kvl::ev::key && event.keyCode == kF12) {
            log_.push_back(capture());
            event.what = kvl::ev::nothing;
        }
    }

  private:
    Checkpoint capture() {
        Checkpoint c;
        c.state = surveyState();
        for (std::uint16_t command : kWatched)
            c.enabled[command] = commandEnabled(command);
        c.surveyLength = programState().surveyLength;
        c.soundEnabled = programState().soundEnabled;
        c.tables = programState().tables;
        if (interception_) c.intercepted = interception_->seen;
        if (auto* dialog = dynamic_cast<kvl::Window*>(kvl::modalView); dialog && dialog->client) {
            // Bottom up, as they were inserted.
            for (kvl::View* v = dialog->client->first; v; v = v->next) {
                if (auto* label = dynamic_cast<kvl::TextView*>(v))
                    c.labels.push_back({label->globalOrigin(), label->text});
                if (v == dialog->client->last) break;
            }
        }
        c.tones = pc::testing::tones();
        c.screen = pc::testkit::pagePicture(0);
        // SURVEY_TEST_SNAPS=<folder> keeps every checkpoint's screen for a look.
        if (const char* dir = std::getenv("SURVEY_TEST_SNAPS")) {
            static int n = 0;
            pc::testkit::savePng(pc::testkit::shownPicture(),
                                 std::string(dir) + "/cp" + std::to_string(n++) + ".png");
        }
        if (SurveyWindow* w = surveyWindow(); w && w->model()) {
            const SurveyModel& m = *w->model();
            c.position = m.currentPosition();
            c.length = m.length();
            if (m.currentQuestion()) c.question = m.currentQuestion()->text();
            c.answers.assign(m.answers().begin(), m.answers().begin() + m.length() + 1);
            c.sumsMatchAnswers = sumsMatch(m, programState().tables);
            c.windowOrigin = w->origin;
            c.windowSize = w->size;
            w->questionText->getLines(c.questionLines);
            c.counter = fieldInside(c.screen, *w->counterText);
            for (int i = 0; i < 5; ++i) {
                if (w->client->current == w->answerButtons[static_cast<std::size_t>(i)])
                    c.focusedAnswer = i + 1;
                if (w->answerLabels[static_cast<std::size_t>(i)]->color == kMarkedLabelColour)
                    c.markedLabels.push_back(i + 1);
            }
        }
        return c;
    }

    std::vector<Checkpoint>& log_;
    Interception* interception_;
};

struct RunOptions {
    std::string directory;    // the program's directory; empty: the build's
    bool sound = true;        // false as with /NOSOUND
    bool passAboutBox = true; // the script starts after Continue in the about box
    // When given, the run's state, left as the run ends for a look afterwards.
    ProgramState* state = nullptr;
    // When given, commands the application does not handle.
    Interception* interception = nullptr;
    // Where the printer writes; empty: the machine's default.
    std::string printer = {};
    // Where announcements are logged; empty: nobody listens.
    std::string announceLog = {};
};

// Continue, in the about box the program opens on.
inline const char* const kContinue = "key c\n";

// Runs the program in-process, on a headless machine of its own under the
// script, with the application that makeApp builds on the run's state,
// until it exits; the script must end by leaving it.
inline void runProgram(const std::string& script, const RunOptions& options,
                       const std::function<SurveyApp*(ProgramState&)>& makeApp) {
    pc::Settings settings =
        pc::testing::headlessSettings(options.passAboutBox ? kContinue + script : script);
    if (!options.printer.empty()) settings.printer = options.printer;
    settings.announceLog = options.announceLog;
    kvl::testkit::ToolkitMachine machine(settings);
    pc::testing::recordTones();
    ProgramState own;
    ProgramState& state = options.state ? *options.state : own;
    state = ProgramState{};
    state.programDirectory =
        options.directory.empty() ? fixtures::binDir() + "/" : options.directory;
    state.soundEnabled = options.sound;
    runProgramWith([&] { return makeApp(state); });
}

// The same with the recording application: its checkpoints.
inline std::vector<Checkpoint> runSurvey(const std::string& script, RunOptions options = {}) {
    std::vector<Checkpoint> log;
    runProgram(script, options, [&](ProgramState& state) {
        return new RecordingApp(state, log, options.interception);
    });
    return log;
}

// "key <name>" lines.
inline std::string keys(const std::string& name, int count = 1) {
    // Appended piece by piece: GCC 12 at -O3 warns about "literal" + string.
    std::string s = "key ";
    s += name;
    if (count > 1) {
        s += ' ';
        s += std::to_string(count);
    }
    s += '\n';
    return s;
}

} // namespace programtest
