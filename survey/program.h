// The program run: graphics mode and palette, the application, the about
// box, the first New command and the event loop; returns when the user has
// exited and the application is gone.
#pragma once

#include <functional>

namespace survey {

class SurveyApp;
struct ProgramState;

void runProgram(ProgramState& programState);
// The same run with an application object of the caller's making (a class
// derived from SurveyApp); null from it ends the run at once.
void runProgramWith(const std::function<SurveyApp*()>& makeApp);

} // namespace survey
