#include "survey/program.h"

#include "survey/entry.h"
#include "survey/model/commands.h"
#include "survey/narration.h"
#include "survey/survey_app.h"
#include "toolkit/core/app.h"
#include "toolkit/core/screen_mode.h"
#include "toolkit/gfx/gfx.h"
#include "toolkit/services/narrator.h"

using namespace kvl::gfx;

namespace survey {

using namespace kvl;

void runProgram(ProgramState& programState) {
    runProgramWith([&programState] { return new SurveyApp(programState); });
}

void runProgramWith(const std::function<SurveyApp*()>& makeApp) {
    // Puts back the video mode the program was started in when the run ends.
    ScreenMode videoModeAtStart;
    setVideoMode(kVgaMode, 0);
    gfxSetPage(1);
    gfxSetDac(0, 16, surveyPalette.data());
    // What a screen-reader user hears; it costs nothing while nobody listens.
    Narrator narrator;
    narrateSurvey(narrator);

    SurveyApp* app = makeApp();
    if (!app) return;
    if (!mouseOff) showPointer();
    // Drawn once with the menus greyed, as during every modal step.
    app->setState(sf::visible, true, false);
    app->disableCommand(0);
    app->drawView();
    app->showAboutBox();
    app->enableCommand(0);
    if (menuBar) menuBar->drawView();

    // The first thing the user sees is the Survey Options dialog.
    Event start;
    start.what = ev::command;
    start.command = kCmNew;
    app->putEvent(start);
    app->execute();
    destroyView(app);
}

} // namespace survey
