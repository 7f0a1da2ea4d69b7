// The results screens of a finished survey: the Occupational Preference
// Profile bar chart, the People/Things and Data/Ideas balances and the
// World-of-Work map with the career families, four modal dialogs shown one
// after the other.
#pragma once

#include "survey/model/scoring.h"
#include "toolkit/core/dialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace survey {

class SurveyWindow;

// What the Help (1002), Job Areas (1023) and Careers (1026) buttons of the
// results screens ask the application for; the screen stays meanwhile.
using CommandRequest = std::function<void(std::uint16_t command)>;

// The bar lengths of the profile chart, in pixels, for job areas 1..14.
constexpr std::int16_t kFullBar = 376;
constexpr std::int16_t kShortestBar = 5;
using ProfileBars = std::array<std::int16_t, kJobAreas>;
ProfileBars profileBars(const Scoring& scoring);

// The needle's column inside a balance meter whose last column is w:
// -100 at 5, 100 at w - 5, in 32-bit arithmetic.
int meterColumn(int w, std::int16_t balance);

// The map's geometry, as offsets from its centre (y downwards).
struct MapPoint {
    int dx, dy;
};
constexpr int kMapRadius = 140;
// Where each region's sector is flood-filled from.
extern const std::array<MapPoint, kRegions> regionFillPoints;
// Where each career family's letter stands, and the letters themselves.
extern const std::array<MapPoint, kCareerFamilies> familyLetterPoints;
extern const std::array<char, kCareerFamilies> familyLetters;

class ProfileDialog : public kvl::Dialog {
  public:
    ProfileDialog(const ProfileBars& bars, CommandRequest request);
    void handleEvent(kvl::Event& event) override;

    ProfileBars bars; // what the chart shows, also to a listener

  private:
    CommandRequest request_;
};

// A scale from -100 to 100 with a needle at the balance.
class BalanceMeter : public kvl::View {
  public:
    BalanceMeter(kvl::Point origin, kvl::Point dimensions, std::uint16_t colour,
                 std::int16_t balance);
    void draw() override;

    std::int16_t value;
};

// One balance: the two sides' labels, the meter and the message of the
// balance's category.
struct BalanceText {
    const char* title;
    const char* firstSide;
    const char* middle;
    const char* secondSide;
    const std::array<const char*, 3>* messages;
};
extern const BalanceText kPeopleThings;
extern const BalanceText kDataIdeas;

class BalanceDialog : public kvl::Dialog {
  public:
    BalanceDialog(const BalanceText& text, std::int16_t balance);

    const BalanceText& text;
    BalanceMeter* meter = nullptr;
};

// The World-of-Work disc: twelve sectors, those of the selected regions
// coloured, with the career families' letters.
class WorkMap : public kvl::View {
  public:
    WorkMap(kvl::Point origin, kvl::Point dimensions, std::uint16_t colour,
            const RegionFlags& regions);
    void draw() override;

    // The map's centre, from the view's top-left corner.
    std::int16_t halfWidth, halfHeight;
    RegionFlags selected;
};

class WorldOfWorkDialog : public kvl::Dialog {
  public:
    WorldOfWorkDialog(const RegionFlags& regions, CommandRequest request);
    void handleEvent(kvl::Event& event) override;

    WorkMap* map = nullptr;

  private:
    CommandRequest request_;
};

// The four screens in order, each run modally on the desktop and destroyed
// afterwards; Esc in any of the first three ends the sequence. The regions
// are computed by the window right before the map.
void showResults(SurveyWindow& window, const CommandRequest& request);

} // namespace survey
