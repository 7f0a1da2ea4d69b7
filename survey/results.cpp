/*
 * Shows the survey's results as a run of four modal dialogs: the profile bars, two balance meters
 * and the map. showResults reads the window's tables, turns scores into bar lengths and balances,
 * and builds each dialog only when its turn comes; cancel in one of the first three ends the run.
 * The dialogs are filled by small helpers that hand new views to insert, later views lying over
 * earlier ones. Help and browser commands leave through passOn to the caller's request, and a
 * pending quit comes back as cancel.
 */
#include "survey/results.h"

#include "survey/browsers.h"
#include "survey/model/commands.h"
#include "survey/model/question_bank.h"
#include "survey/survey_window.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/text_view.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/scopes.h"
#include "toolkit/services/bevel.h"

#include <algorithm>
#include <new>
#include <string_view>

using namespace kvl::gfx;

namespace survey {

using namespace kvl;

// One point inside each 30-degree sector, as offsets from the map's centre with y growing
// downwards. They start just above the left end of the horizontal diameter and go clockwise; index
// r belongs to region flag r, so the order is fixed.
const std::array<MapPoint, kRegions> regionFillPoints = {{
    {-100, -50},
    {-90, -80},
    {-11, -110},
    {5, -75},
    {45, -40},
    {70, -10},
    {70, 10},
    {45, 40},
    {5, 75},
    {-11, 110},
    {-90, 80},
    {-100, 50},
}};

// Indexed like familyLetters. Some points, such as the first, are also fill points, which is why
// the letters are drawn after the painting.
const std::array<MapPoint, kCareerFamilies> familyLetterPoints = {{
    {-100, -50}, {-90, -80}, {-60, -20}, {5, -75},  {-11, -110}, {45, -40}, {40, -50}, {70, -10},
    {100, -30},  {68, -19},  {100, 13},  {60, 70},  {-9, 110},   {-90, 45}, {-30, 80}, {-40, 40},
    {7, 60},     {-100, 30}, {-110, 18}, {-65, 15}, {-35, 10},   {-45, 5},
}};

// K, L and M are left out, so a letter cannot be worked out from its index: index 10 is N.
const std::array<char, kCareerFamilies> familyLetters = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'N',
    'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y',
};

const BalanceText kPeopleThings{"People/Things", "People", "", "Things", &peopleThingsMessages};
const BalanceText kDataIdeas{"Data/Ideas", "Data", "", "Ideas", &dataIdeasMessages};

ProfileBars profileBars(const Scoring& scoring) {
    ProfileBars bars{};
    // Areas count from 1 and bars from 0. The lower limit keeps a bar visible for the lowest
    // score.
    for (int area = 1; area <= kJobAreas; ++area)
        bars[static_cast<std::size_t>(area - 1)] =
            std::max(kShortestBar, scoring.profileBar(area, kFullBar));
    return bars;
}

int meterColumn(int w, std::int16_t balance) {
    // Maps -100..100 to columns 5 to w - 5: at w 417, -100 gives 5, 0 gives 208 and 100 gives 412.
    // The product reaches 81400 there, hence 32 bits. The margin of 5 takes half an arrowhead.
    return static_cast<int>(static_cast<std::int32_t>(w - 10) * (balance + 100) / 200 + 5);
}

namespace {

constexpr std::uint16_t kDialogColour = 11;
constexpr FrameColours kResultsFrame{15, 10, 0, 11, 10};
constexpr ButtonColours kResultsButtons{15, 10, 0, 1, 0, 10, 2};
// Full-screen dialogs: the chart and the map.
constexpr Point kLargeSize{630, 415};
constexpr int kLargeHeight = kLargeSize.y;
constexpr Point kButtonSize{90, 32};

std::string centred(std::string_view text) {
    std::string s(1, centredText);
    s += text;
    return s;
}

Button* addButton(Dialog& dialog, Point origin, Point size, const char* title,
                  std::uint16_t command, std::uint16_t hint, bool isDefault = false,
                  bool centreX = false) {
    auto* button =
        new Button(origin, size, kDialogColour, title, command, kResultsButtons, isDefault);
    button->hintContext = hint;
    if (centreX) button->options |= of::centerX;
    dialog.insert(button);
    return button;
}

// Help on the left, the browser in the middle, OK on the right.
void addChartButtons(Dialog& dialog, const char* browserTitle, std::uint16_t browserCommand,
                     std::uint16_t browserHint) {
    const int y = kLargeHeight - 80;
    addButton(dialog, {135, y}, kButtonSize, "~H~elp", kCmHelp, 1002);
    addButton(dialog, {0, y}, kButtonSize, browserTitle, browserCommand, browserHint, false, true);
    addButton(dialog, {400, y}, kButtonSize, "~O~K", cm::ok, 1);
}

void addLabel(Dialog& dialog, Point origin, Point size, std::uint16_t ink, std::uint16_t background,
              std::string_view text, int font, bool centreX = false) {
    auto* label = new TextView(origin, size, ink, background, text, font);
    if (centreX) label->options |= of::centerX;
    dialog.insert(label);
}

// The full-screen dialogs are centred across the screen and stay put.
void placeLarge(Dialog& dialog) {
    dialog.options |= of::centerX;
    dialog.windowFlags = static_cast<std::uint16_t>(dialog.windowFlags & ~wf::move);
}

// The commands that open something on top of the dialog.
bool passOn(Dialog& dialog, const CommandRequest& request, Event& event,
            std::uint16_t browserCommand) {
    // True means the event is used up and the dialog's own handler must not see it.
    if (event.what != ev::command) return false;
    const std::uint16_t command = event.command;
    if (command != kCmHelp && command != browserCommand) return false;
    // Cleared first: what the request opens may run its own event loop.
    event.what = ev::nothing;
    if (request) request(command);
    // Closed with the program's window: the close cancelled only what was
    // on top, and this dialog goes too, so that the quit reaches the program.
    if (quitPending()) dialog.endState = cm::cancel;
    return true;
}

} // namespace

// ---------------------------------------------------------------- profile

ProfileDialog::ProfileDialog(const ProfileBars& shown, CommandRequest request)
    : Dialog({0, 0}, kLargeSize, kDialogColour, "Occupational Preference Profile", kResultsFrame),
      bars(shown), request_(std::move(request)) {
    setName("ProfileDialog");
    placeLarge(*this);
    addChartButtons(*this, "~J~ob Areas", kCmJobAreas, 1028);

    // The chart's frame comes first so that the dividers and bars lie on it; the bars begin at
    // 202, inside its 2-pixel bevel.
    insert(new BevelledTextView({200, 10}, {380, 290}, 5, 1, 15, 10, "", 2, 2, 0));
    // Names and bars share one formula, 15 + 20 * k, so each name stands level with its bar; the
    // last bar ends at 291, inside the frame's 300.
    for (int k = 0; k < kJobAreas; ++k)
        addLabel(*this, {2, 15 + 20 * k}, {196, 16}, 1, kDialogColour,
                 jobAreaNames[static_cast<std::size_t>(k)], 0);
    static const char* const kScale[5][2] = {
        {"Dislike", "Strongly"}, {"Dislike", "Moderately"}, {"Unsure, or", "No Opinion"},
        {"Like", "Moderately"},  {"Like", "Strongly"},
    };
    // The chart's inside is 376 pixels: four columns of 94.
    constexpr int kColumn = (380 - 4) / 4;
    // Five labels for four columns: each starts 26 pixels left of a column edge, 176 for the edge
    // at 202 and 270 for the one at 296.
    for (int j = 0; j < 5; ++j) {
        // 14 rows, centred on row 6, show the 16-row cells' rows 1 to 14:
        // all their ink. The second line overlaps only the first's rows 13
        // and 14, below its comma, as the first words have no descenders.
        addLabel(*this, {176 + kColumn * j, 300}, {kColumn, 14}, 5, kDialogColour, kScale[j][0], 0);
        addLabel(*this, {176 + kColumn * j, 312}, {kColumn, 14}, 5, kDialogColour, kScale[j][1], 0);
    }
    // Each line ends where a column does: 294 + 2 is 202 + 94. They go in before the bars, so a
    // long bar covers them.
    for (int j = 0; j < 3; ++j)
        insert(new BevelledTextView({294 + kColumn * j, 12}, {2, 286}, 5, 13, 13, 13, "", 2, 2, 0));
    for (int k = 0; k < kJobAreas; ++k)
        insert(new BevelledTextView({202, 15 + 20 * k}, {bars[static_cast<std::size_t>(k)], 16}, 5,
                                    3, 15, 10, "", 1, 2, 0));
}

void ProfileDialog::handleEvent(Event& event) {
    if (passOn(*this, request_, event, kCmJobAreas)) return;
    Dialog::handleEvent(event);
}

// ---------------------------------------------------------------- balances

BalanceMeter::BalanceMeter(Point viewOrigin, Point viewSize, std::uint16_t colour,
                           std::int16_t balance)
    : View(viewOrigin, viewSize, colour), value(balance) {
    setName("BalanceMeter");
}

void BalanceMeter::draw() {
    View::draw();
    DrawScope scope(*this);
    const Point p = globalOrigin();
    const int x0 = p.x, y0 = p.y, w = size.x, h = size.y;
    auto vertical = [](int x, int y, int length) {
        gfxMove(x, y);
        gfxLineRel(0, length);
    };
    gfxSetColor(3);
    // 41 ticks, about 10 pixels apart at the dialog's meter width of 417, each over the middle
    // half of the height.
    for (int v = -100; v <= 100; v += 5)
        vertical(x0 + meterColumn(w, static_cast<std::int16_t>(v)), y0 + h / 4, h / 2);
    gfxSetColor(15);
    gfxMove(x0 + meterColumn(w, -100), y0 + h / 2);
    gfxLineTo(x0 + meterColumn(w, 100), y0 + h / 2);
    vertical(x0 + meterColumn(w, 0), y0 + h / 8, 3 * h / 4);
    gfxSetColor(14);
    const int x = x0 + meterColumn(w, value);
    for (int dx = -1; dx <= 1; ++dx)
        vertical(x + dx, y0, h);
    // Arrowheads at both ends, widening towards the edges.
    for (int i = 0; i <= 5; ++i) {
        gfxMove(x - i, y0 + h - 5 + i);
        gfxLineTo(x + i, y0 + h - 5 + i);
        gfxMove(x - i, y0 + 5 - i);
        gfxLineTo(x + i, y0 + 5 - i);
    }
}

BalanceDialog::BalanceDialog(const BalanceText& shown, std::int16_t balance)
    : Dialog({81, 81}, {443, 240}, kDialogColour, shown.title, kResultsFrame), text(shown) {
    setName("BalanceDialog");
    constexpr int W = 443, H = 240;
    addButton(*this, {0, H - 80}, {75, 32}, "~O~K", cm::ok, 1, true, true);
    addLabel(*this, {2, 20}, {140, 25}, 5, kDialogColour, text.firstSide, 0);
    addLabel(*this, {0, 20}, {140, 25}, 5, kDialogColour, centred(text.middle), 0, true);
    // Puts the end of the word 18 pixels from the right edge: Things, 6 letters of 8 pixels,
    // starts at 377 and ends at 425. The label's width of 140 plays no part.
    const int rightX = W - 8 * static_cast<int>(std::string_view(text.secondSide).size()) - 18;
    addLabel(*this, {rightX, 20}, {140, 25}, 5, kDialogColour, text.secondSide, 0);
    auto* meterFrame = new BevelPanel({0, 50}, {W - 20, 60}, 15, 10, 3, 2);
    meterFrame->options |= of::centerX;
    insert(meterFrame);
    // The meter is 6 pixels smaller each way than its frame and both are centred across, so 3
    // pixels of frame show on every side.
    meter = new BalanceMeter({0, 53}, {W - 26, 54}, 1, balance);
    meter->options |= of::centerX;
    insert(meter);
    addLabel(*this, {0, 125}, {W - 20, 25}, 1, kDialogColour,
             centred(balanceText(*text.messages, balance)), 0, true);
}

// ---------------------------------------------------------------- map

WorkMap::WorkMap(Point viewOrigin, Point viewSize, std::uint16_t colour, const RegionFlags& regions)
    : View(viewOrigin, viewSize, colour), halfWidth(static_cast<std::int16_t>(viewSize.x / 2)),
      halfHeight(static_cast<std::int16_t>(viewSize.y / 2)), selected(regions) {
    setName("WorkMap");
}

void WorkMap::draw() {
    View::draw();
    DrawScope scope(*this);
    const Point p = globalOrigin();
    const int cx = p.x + halfWidth, cy = p.y + halfHeight;
    gfxJustify(0, 0);

    // A two-pixel black rim round the disc.
    gfxMove(cx, cy);
    gfxSetColor(0);
    gfxCircle(kMapRadius);
    gfxSetColor(13);
    gfxCircle(kMapRadius - 2);

    // Six diameters: twelve sectors of 30 degrees.
    gfxSetColor(0);
    auto diameter = [cx, cy](int dx, int dy) {
        gfxMove(cx + dx, cy + dy);
        gfxLineTo(cx - dx, cy - dy);
    };
    diameter(kMapRadius, 0);
    diameter(0, kMapRadius);
    // 121 and 70 make a length of about 140 at 30 degrees; swapped, at 60. The lines have to reach
    // the rim, or the painting would run into the next sector.
    diameter(121, 70);
    diameter(70, 121);
    diameter(70, -121);
    diameter(-121, 70);

    gfxSetColor(3);
    // The diameters and the rim are the borders the paint stops at, so this cannot move above
    // them.
    for (std::size_t r = 0; r < selected.size(); ++r)
        if (selected[r]) gfxPaint(cx + regionFillPoints[r].dx, cy + regionFillPoints[r].dy);

    // Holds to the end of draw, so the arrows use the small font too.
    FontScope small(8);
    gfxSetColor(1);
    for (std::size_t f = 0; f < familyLetters.size(); ++f) {
        gfxMove(cx + familyLetterPoints[f].dx, cy + familyLetterPoints[f].dy);
        gfxPrint(&familyLetters[f], 1);
    }
    // Up and down: work with both data and ideas (N, S, W); left and right:
    // with both people and things (H, T, P).
    struct Arrow {
        char glyph;
        MapPoint at;
    };
    // Each pair sits 9 pixels to either side of its letter: N at (100, 13) has arrows at y 4 and
    // 22. If a letter moves, its pair must move with it.
    static const Arrow kArrows[] = {
        {'\x1E', {100, 4}}, {'\x1F', {100, 22}}, {'\x1E', {-40, 31}},  {'\x1F', {-40, 49}},
        {'\x1E', {-65, 6}}, {'\x1F', {-65, 24}}, {'\x11', {61, -10}},  {'\x10', {79, -10}},
        {'\x11', {-2, 60}}, {'\x10', {16, 60}},  {'\x11', {-18, 110}}, {'\x10', {0, 110}},
    };
    gfxSetColor(2);
    for (const Arrow& a : kArrows) {
        gfxMove(cx + a.at.dx, cy + a.at.dy);
        gfxPrint(&a.glyph, 1);
    }
}

WorldOfWorkDialog::WorldOfWorkDialog(const RegionFlags& regions, CommandRequest request)
    : Dialog({0, 0}, kLargeSize, kDialogColour, "The World-Of-Work Map", kResultsFrame),
      request_(std::move(request)) {
    setName("WorldOfWorkDialog");
    placeLarge(*this);
    addChartButtons(*this, "~C~areers", kCmCareerFamilies, 1030);

    // The legend: the families by cluster, each with its letter.
    constexpr std::uint16_t kLegendColour = 12;
    addLabel(*this, {335, 0}, {290, 330}, 15, kLegendColour, "", 8);
    addLabel(*this, {415, 0}, {240, 16}, 0, kLegendColour, "CAREER FAMILIES", 16);
    struct Cluster {
        int firstFamily;
        const char* heading; // the leading spaces centre it
    };
    // Kept in rising order of firstFamily, because the loop below looks at one cluster at a time;
    // one out of order would hold back all after it.
    static const Cluster kClusters[] = {
        {0, "   BUSINESS SALES AND MANAGEMENT"}, {3, "        BUSINESS OPERATIONS"},
        {7, "      TECHNOLOGIES AND TRADES"},    {11, "NATURAL, SOCIAL AND MEDICAL SCIENCES"},
        {14, "     CREATIVE AND APPLIED ARTS"},  {18, "SOCIAL, HEALTH AND PERSONAL SERVICES"},
    };
    constexpr Point kRowSize{290, 8};
    // 22 families at 9 lines and 6 headings at 18 bring y from 16 to 322, inside the panel's 330.
    int y = 16;
    const Cluster* cluster = kClusters;
    for (int k = 0; k < kCareerFamilies; ++k) {
        // The end test comes first: after the sixth heading the pointer is past the array.
        if (cluster != std::end(kClusters) && cluster->firstFamily == k) {
            y += 9;
            addLabel(*this, {335, y}, kRowSize, 13, kLegendColour, cluster->heading, 8);
            y += 9;
            ++cluster;
        }
        const char letter[] = {familyLetters[static_cast<std::size_t>(k)], ' ', '\0'};
        addLabel(*this, {335, y}, kRowSize, 1, kLegendColour, letter, 8);
        addLabel(*this, {351, y}, kRowSize, 15, kLegendColour,
                 careerFamilyNames[static_cast<std::size_t>(k)], 8);
        y += 9;
    }

    map = new WorkMap({0, 0}, {330, 330}, kDialogColour, regions);
    // The map takes no input, and this keeps the focus on the buttons.
    map->options = static_cast<std::uint16_t>(map->options & ~of::selectable);
    insert(map);

    // These words and the two columns lie over the map's edges, so they are inserted after it.
    // DATA, 32 pixels wide, is centred on x 165, the map's middle.
    addLabel(*this, {149, 0}, {34, 16}, 5, kDialogColour, "DATA", 0);
    addLabel(*this, {145, 314}, {42, 16}, 5, kDialogColour, "IDEAS", 0);
    // 6 is the number of letters in each word, 16 pixels each; top comes to 111.
    constexpr int top = (kLargeHeight - 16 * 6 - 97) / 2;
    auto column = [this](int x, std::string_view word) {
        for (std::size_t i = 0; i < word.size(); ++i)
            addLabel(*this, {x, top + 16 * static_cast<int>(i)}, {10, 16}, 5, kDialogColour,
                     word.substr(i, 1), 0);
    };
    column(0, "PEOPLE");
    column(320, "THINGS");

    // The keys below the map.
    insert(new BevelledTextView({2, 294}, {16, 16}, 3, 3, 15, 10, "", 1, 2, 0));
    constexpr Point kKeySize{106, 8};
    addLabel(*this, {20, 302}, kKeySize, 0, kDialogColour, "Profile areas", 8);
    // The key repeats the map's colours: 2 for the arrows here, 3 for the painted sectors in the
    // box above.
    addLabel(*this, {2, 314}, kKeySize, 2, kDialogColour, "\x11\x10", 8);
    addLabel(*this, {20, 312}, kKeySize, 0, kDialogColour, "Involves both", 8);
    addLabel(*this, {20, 320}, kKeySize, 0, kDialogColour, "people/things", 8);
    addLabel(*this, {5, 330}, kKeySize, 2, kDialogColour, "\x1E", 8);
    addLabel(*this, {5, 336}, kKeySize, 2, kDialogColour, "\x1F", 8);
    addLabel(*this, {20, 330}, kKeySize, 0, kDialogColour, "Involves both", 8);
    addLabel(*this, {20, 338}, kKeySize, 0, kDialogColour, "data/ideas", 8);
}

void WorldOfWorkDialog::handleEvent(Event& event) {
    if (passOn(*this, request_, event, kCmCareerFamilies)) return;
    Dialog::handleEvent(event);
}

// ---------------------------------------------------------------- sequence

namespace {

// Runs a dialog on the desktop and destroys it; a dialog that could not be
// made is skipped, as the desktop's run of a missing view returns at once.
template <typename Make> std::uint16_t runResultDialog(Make&& make) {
    Dialog* dialog = nullptr;
    try {
        dialog = make();
    } catch (const std::bad_alloc&) {
        dialog = nullptr;
    }
    // Taken before the dialog is destroyed. Without a desktop nothing is shown and the result is
    // 0.
    const std::uint16_t result = desktop ? desktop->execView(dialog) : 0;
    destroyView(dialog);
    return result;
}

} // namespace

void showResults(SurveyWindow& window, const CommandRequest& request) {
    const SurveyTables& tables = window.tables();
    const Scoring scoring(tables.score, tables.weight, window.length());
    if (runResultDialog([&] { return new ProfileDialog(profileBars(scoring), request); }) ==
        cm::cancel)
        return;
    for (const BalanceText* text : {&kPeopleThings, &kDataIdeas}) {
        const std::int16_t balance =
            text == &kPeopleThings ? scoring.peopleThingsBalance() : scoring.dataIdeasBalance();
        if (runResultDialog([&] { return new BalanceDialog(*text, balance); }) == cm::cancel)
            return;
    }
    // The map draws the region flags, so they are computed first; a run cancelled earlier does not
    // get here.
    window.computeRegions();
    runResultDialog([&] { return new WorldOfWorkDialog(tables.regions, request); });
}

} // namespace survey
