// Everything the program changes while it runs, in one object: made by the
// start-up, owned for the run by the program and passed by reference to the
// application and to whatever reads or writes a part of it.
#pragma once

#include "survey/entry.h"
#include "survey/model/survey_model.h"

#include <cstdint>
#include <string>

namespace survey {

struct ProgramState {
    // Set before the event loop starts.
    std::string programDirectory; // ends with its separator; file names are appended
    bool forceVga = false;        // "/V": the display test is skipped
    std::int16_t exitMessage = kNoMessage;

    // Options, Sound (or "/NOSOUND"): the speaker's clicks.
    bool soundEnabled = true;
    // Length of the next survey: 56, 112 or 168.
    std::int16_t surveyLength = 168;
    // The sums and region flags of the running survey.
    SurveyTables tables;
    // Set while a survey window exists (on the desktop or kept behind the
    // End of Survey dialog), and while the End of Survey dialog is on the
    // desktop.
    bool surveyInProgress = false;
    bool endDialogShown = false;
};

} // namespace survey
