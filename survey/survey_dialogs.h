// The survey's two dialogs: Survey Options (the length of the next survey)
// and End of Survey (what to do with the answers).
#pragma once

#include "toolkit/core/dialog.h"

#include <cstdint>

namespace survey {

// The Survey Options dialog, centred, with the "Survey Length" group (Short,
// Medium, Long; the one of `length` checked) and OK, Cancel and Help.
// The caller runs it modally and destroys it.
kvl::Dialog* makeSurveyOptionsDialog(std::int16_t length);

// The End of Survey dialog, centred, with its six buttons and View The
// Results focused. Esc in it asks for command 2 even while it is not run
// modally.
kvl::Dialog* makeEndOfSurveyDialog();

} // namespace survey
