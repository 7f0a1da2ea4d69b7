// The reference material the program carries inside itself: a description
// of every job area and career family, and the help text. Each is a table of
// display lines ended by a null pointer, shown unchanged by showTextWindow.
#pragma once

#include "survey/model/question_bank.h"
#include "survey/model/scoring.h"

#include <array>

namespace survey {

// Job area k (1..14) at index k - 1; the first line is the area's name.
extern const std::array<const char* const*, kJobAreas> jobAreaDescriptions;
// Career family k (0..21) at index k; the first line is its name in upper
// case.
extern const std::array<const char* const*, kCareerFamilies> careerFamilyDescriptions;
// The help text, shown titled "Quintavera Help".
extern const char* const helpText[];

} // namespace survey
