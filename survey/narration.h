// What a screen-reader user hears of the survey's own views: the question
// and its counter, the answer buttons with their answers, the browsers'
// lists, and the results screens in words: the profile area by area, each
// balance with its value and message, the map as the sectors it colours
// and the career families in them.
#pragma once

#include "survey/results.h"
#include "toolkit/services/narrator.h"

#include <string>
#include <vector>

namespace survey {

// Teaches the narrator the survey's views.
void narrateSurvey(kvl::Narrator& narrator);

// The results in words, as the screens are read.
std::vector<std::string> profileSentences(const ProfileBars& bars);
std::vector<std::string> balanceSentences(const BalanceText& text, std::int16_t balance);
std::vector<std::string> mapSentences(const RegionFlags& regions);

// The answer scale's words for a profile bar: the nearest of the chart's five
// columns.
const char* profileLevel(std::int16_t bar);

} // namespace survey
