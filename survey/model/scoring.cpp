/*
 * Turns the sums a survey gathers per job area into its results: two balances, a fit per area and
 * the World-of-Work regions. The fits feed regionValues, whose twelve values selectRegions reduces
 * to flags, while the balances read the sums directly and become messages through balanceCategory.
 * The free functions at the end build a short-lived Scoring over a survey's tables, and
 * computeRegions stores its flags back there.
 */
#include "survey/model/scoring.h"

#include <algorithm>

namespace survey {

const std::array<const char*, kCareerFamilies> careerFamilyNames = {
    "Promotion & Direct Sales",
    "Management & Planning",
    "Retail Sales & Services",
    "Office Management & Secretarial",
    "Paying, Receiving & Accounting",
    "Data Processing/Computer Operator",
    "Transportation/Distribution Mgr.",
    "Human Services/Crafts",
    "Equipment/Machine Operator/Repair",
    "Agriculture, Forestry & Related",
    "Engineering/Applied Technologies",
    "Natural Sciences & Mathematics",
    "Medicine & Medical Technologies",
    "Social Sciences & Legal Services",
    "Creative Arts",
    "Applied Arts (Verbal)",
    "Applied Arts (Visual)",
    "Popular Entertainment",
    "Education & Social Services",
    "Medical/Dental Patient Care",
    "Personal and Household Services",
    "Law Enforcement & Security",
};

// Indexed in step with careerFamilyNames, so an insertion or reordering must touch both: family 4,
// "Paying, Receiving & Accounting", lies in region 2.
const std::array<std::int16_t, kCareerFamilies> careerFamilyRegion = {
    0, 1, 0, 3, 2, 4, 4, 5, 5, 5, 6, 7, 9, 11, 9, 10, 8, 11, 11, 11, 11, 11,
};

const std::array<const char*, 3> peopleThingsMessages = {
    "Your profile tends toward working with people.",
    "Your profile shows no strong preference in this area.",
    "Your profile tends toward working with things.",
};

const std::array<const char*, 3> dataIdeasMessages = {
    "Your profile tends toward working with data.",
    "Your profile shows no strong preference in this area.",
    "Your profile tends toward working with ideas.",
};

BalanceSide balanceCategory(std::int16_t balance) {
    if (balance <= -33) return BalanceSide::First;
    if (balance >= 33) return BalanceSide::Second;
    return BalanceSide::Neutral;
}

const char* balanceText(const std::array<const char*, 3>& messages, std::int16_t balance) {
    return messages[static_cast<std::size_t>(balanceCategory(balance))];
}

namespace {

// The arithmetic of the results is 16-bit: sums and products wrap.
std::int16_t wrap16(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

// P x 100 / D in 32 bits; 0 for a zero divisor.
std::int16_t percentOf(std::int16_t p, std::int16_t d) {
    if (d == 0) return 0;
    return wrap16(static_cast<std::int32_t>(p) * 100 / d);
}

} // namespace

bool Scoring::resultsAvailable() const {
    return std::none_of(weight_.begin(), weight_.end(), [](std::int16_t v) { return v == 0; });
}

std::int16_t Scoring::peopleThingsBalance() const {
    if (!resultsAvailable()) return 0;
    auto times = [this](int k, int area) { return wrap16(k * s(area)); };
    // Each halved term is truncated on its own.
    auto half = [&](int k, int area) { return wrap16(times(k, area) / 2); };
    // Areas 2, 8 and 11 have no term here and enter only through the divisor. The halves truncate
    // toward zero: a score of 3 in area 1 gives 27 / 2 = 13, one of -3 gives -13.
    const std::int16_t p =
        wrap16(half(9, 1) + times(7, 3) + times(7, 4) + times(5, 5) + s(12) - times(5, 6) -
               half(11, 7) - half(7, 9) - half(7, 10) - half(13, 13) - half(13, 14));
    std::int16_t weights = 0;
    for (int area = 1; area <= kJobAreas; ++area)
        weights = wrap16(weights + w(area));
    // The two-sided areas count twice in the divisor.
    const std::int16_t d = wrap16(10 * weights + 10 * wrap16(w(2) + w(8) + w(11)));
    return percentOf(p, d);
}

std::int16_t Scoring::dataIdeasBalance() const {
    if (!resultsAvailable()) return 0;
    std::int16_t p = 0, d = 0;
    for (int area = 1; area <= kJobAreas; ++area) {
        const bool data = area >= 4 && area <= 8;
        p = wrap16(data ? p - s(area) : p + s(area));
        d = wrap16(d + w(area));
    }
    return percentOf(p, d);
}

std::int32_t Scoring::scaledFit(int area, std::int32_t scale) const {
    // W / 2 is the area's sum of |weight|, and four times that spans the scores from -2 to +2 per
    // unit of weight; 2 * share_ shifts them to start near 0. With length 42 the share is 3, so S
    // = 3 and W = 6 give (3 + 6) * 100 / 12 = 75.
    const std::int16_t divisor = wrap16(4 * (w(area) / 2));
    if (divisor == 0) return 0;
    return static_cast<std::int32_t>(wrap16(s(area) + 2 * share_)) * scale / divisor;
}

std::int16_t Scoring::areaFit(int area) const {
    // The share is an average over the areas, so one area can leave the scale: with a share of 3,
    // S = 2 and W = 2 give 200, cut to 100.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(scaledFit(area, 100), 0, 100));
}

std::int16_t Scoring::profileBar(int area, std::int16_t full) const {
    // std::clamp requires a lower bound no greater than the upper one.
    if (full < 1) return 1;
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(scaledFit(area, full), 1, full));
}

RegionValues Scoring::regionValues() const {
    auto f = [this](int area) { return areaFit(area); };
    // Regions 2 and 3 both take area 8, and regions 4 and 7 both take area 1, so each pair is
    // selected or left out together.
    return {
        std::max(f(7), f(8)),
        f(6),
        f(8),
        f(8),
        f(1),
        std::max({f(4), f(5), f(14)}),
        std::max(f(2), f(3)),
        f(1),
        std::max(f(11), f(12)),
        std::max(f(2), f(11)),
        std::max(f(9), f(10)),
        std::max({f(2), f(9), f(13), f(14)}),
    };
}

RegionFlags Scoring::computeRegions() const {
    return selectRegions(regionValues());
}

RegionFlags selectRegions(const RegionValues& values) {
    // The largest value strictly between 0 and the bound; 0 when none.
    auto largestBelow = [&values](std::int16_t bound) {
        std::int16_t best = 0;
        for (std::int16_t v : values)
            if (v > best && v < bound) best = v;
        return best;
    };
    auto reaching = [&values](std::int16_t top) {
        return std::count_if(values.begin(), values.end(),
                             [top](std::int16_t v) { return v >= top; });
    };
    // Each value found bounds the next search, so ties count once, and 0 follows when the positive
    // values run out. For 90, 90, 80, 70 and lower ones, two regions reach 90 and three reach 80,
    // so the threshold is 80. A threshold of 0 selects every region whose value is not negative.
    const std::int16_t t1 = largestBelow(32767);
    const std::int16_t t2 = largestBelow(t1);
    const std::int16_t t3 = largestBelow(t2);
    const std::int16_t threshold = reaching(t1) >= 3 ? t1 : reaching(t2) >= 3 ? t2 : t3;
    RegionFlags flags{};
    for (std::size_t r = 0; r < flags.size(); ++r)
        flags[r] = values[r] >= threshold ? 1 : 0;
    return flags;
}

bool resultsAvailable(const SurveyTables& tables) {
    // Length 0 will do here and for both balances, as none of them reads the share.
    return Scoring(tables.score, tables.weight, 0).resultsAvailable();
}

std::int16_t peopleThingsBalance(const SurveyTables& tables) {
    return Scoring(tables.score, tables.weight, 0).peopleThingsBalance();
}

std::int16_t dataIdeasBalance(const SurveyTables& tables) {
    return Scoring(tables.score, tables.weight, 0).dataIdeasBalance();
}

void computeRegions(SurveyTables& tables, std::int16_t length) {
    tables.regions = Scoring(tables.score, tables.weight, length).computeRegions();
}

} // namespace survey
