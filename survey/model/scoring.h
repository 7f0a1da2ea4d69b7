// Results of a survey, from its sums per job area: whether they can be given,
// the People/Things and Data/Ideas balances, the top World-of-Work regions
// and the bar of each area's profile.
#pragma once

#include "survey/model/survey_model.h"

#include <array>
#include <cstdint>

namespace survey {

constexpr int kCareerFamilies = 22;

// Names of career families 0..21 and the region each lies in.
extern const std::array<const char*, kCareerFamilies> careerFamilyNames;
extern const std::array<std::int16_t, kCareerFamilies> careerFamilyRegion;

enum class BalanceSide { First, Neutral, Second };
// <= -33 the first side (people, data), >= 33 the second (things, ideas).
BalanceSide balanceCategory(std::int16_t balance);
// Messages by BalanceSide order: first side, no preference, second side.
extern const std::array<const char*, 3> peopleThingsMessages;
extern const std::array<const char*, 3> dataIdeasMessages;
const char* balanceText(const std::array<const char*, 3>& messages, std::int16_t balance);

using RegionValues = std::array<std::int16_t, kRegions>;

class Scoring {
  public:
    // length: the survey's number of questions (the per-area share is
    // length / 14).
    Scoring(const AreaTable& score, const AreaTable& weight, std::int16_t length)
        : score_(score), weight_(weight), share_(static_cast<std::int16_t>(length / kJobAreas)) {}

    // Every job area has an answered question of non-zero weight.
    bool resultsAvailable() const;
    // Negative: people (data); positive: things (ideas). 0 without results.
    std::int16_t peopleThingsBalance() const;
    std::int16_t dataIdeasBalance() const;

    // Fit of job area 1..14 on a scale of 0..100.
    std::int16_t areaFit(int area) const;
    RegionValues regionValues() const;
    RegionFlags computeRegions() const;
    // Bar length of job area 1..14 for a bar of `full` units: 1..full.
    std::int16_t profileBar(int area, std::int16_t full) const;

  private:
    // (S + 2q) x scale / (4 x (W / 2)), unclamped; 0 when the area has no weight.
    std::int32_t scaledFit(int area, std::int32_t scale) const;
    std::int16_t s(int area) const { return score_[static_cast<std::size_t>(area - 1)]; }
    std::int16_t w(int area) const { return weight_[static_cast<std::size_t>(area - 1)]; }

    const AreaTable& score_;
    const AreaTable& weight_;
    std::int16_t share_;
};

// The regions selected by a set of region values: those reaching the highest
// of the top three values that at least three regions reach.
RegionFlags selectRegions(const RegionValues& values);

// The same operations on a survey's tables (those three do not depend on
// the survey's length).
bool resultsAvailable(const SurveyTables& tables);
std::int16_t peopleThingsBalance(const SurveyTables& tables);
std::int16_t dataIdeasBalance(const SurveyTables& tables);
// Sets tables.regions for a survey of `length` questions.
void computeRegions(SurveyTables& tables, std::int16_t length);

} // namespace survey
