// The survey program's command numbers (beside the toolkit's 1 Exit, 2
// Cancel, 3 OK, 4 Help, 7 menu and 23 move) and the broadcasts of the
// survey-length buttons.
#pragma once

#include <cstdint>

namespace survey {

constexpr std::uint16_t kCmAbout = 1000;
constexpr std::uint16_t kCmWarranty = 1001;
constexpr std::uint16_t kCmHelp = 1002;
constexpr std::uint16_t kCmNew = 1003;
constexpr std::uint16_t kCmEndOfQuestions = 1006; // sent by the survey window
constexpr std::uint16_t kCmSound = 1007;
constexpr std::uint16_t kCmFirstAnswer = 1012; // answers 1..5: 1012..1016
constexpr std::uint16_t kCmLastAnswer = 1016;
constexpr std::uint16_t kCmPrevious = 1017;
constexpr std::uint16_t kCmNext = 1018;
constexpr std::uint16_t kCmEndSurvey = 1019;
constexpr std::uint16_t kCmViewResults = 1020;
constexpr std::uint16_t kCmPrintResults = 1021;
constexpr std::uint16_t kCmReturnToQuestions = 1022;
constexpr std::uint16_t kCmJobAreas = 1023;
constexpr std::uint16_t kCmBeginning = 1024;
constexpr std::uint16_t kCmQuitSurvey = 1025;
constexpr std::uint16_t kCmCareerFamilies = 1026;

// Broadcasts of the Short, Medium and Long buttons.
constexpr std::uint16_t kBcShort = 3001;
constexpr std::uint16_t kBcMedium = 3002;
constexpr std::uint16_t kBcLong = 3003;

} // namespace survey
