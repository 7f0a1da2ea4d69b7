/*
 * Puts the survey's windows and controls into words for the narrator. narrateSurvey registers two
 * describers for single views and one function for whole windows; each returns nullopt for what it
 * does not recognise. The results dialogs pass their current bars, balance or region flags to the
 * sentence builders, which work on plain values and need no window.
 */
#include "survey/narration.h"

#include "survey/model/question_bank.h"
#include "survey/pick_list.h"
#include "survey/survey_window.h"
#include "toolkit/services/bevel.h"

#include <algorithm>

namespace survey {
namespace {

using namespace kvl;

// A missing editor reads as an empty string, so callers need no check.
std::string text(const Editor* editor) {
    std::string out;
    if (editor) editor->getText(out);
    return out;
}

template <typename T> T* ancestor(View& view) {
    // The search starts at the view itself and climbs through its owners, returning null when none
    // has the type.
    for (View* v = &view; v; v = v->owner)
        if (auto* found = dynamic_cast<T*>(v)) return found;
    return nullptr;
}

// An answer button: its number, its answer and whether it is the one given.
std::optional<std::string> describeAnswer(View& view) {
    auto* window = ancestor<SurveyWindow>(view);
    if (!window) return std::nullopt;
    for (std::size_t i = 0; i < window->answerButtons.size(); ++i) {
        if (window->answerButtons[i] != &view) continue;
        // Button order defines the answer: index 0 is answer 1, and answerLabels must follow the
        // same order.
        const auto answer = static_cast<std::int16_t>(i + 1);
        const SurveyModel* model = window->model();
        // Without a model no button is marked as given; the number and label are still spoken.
        const bool given = model && model->answerAt(window->currentPosition()) == answer;
        return std::to_string(answer) + ", " + answerLabels[i] + ", button" +
               (given ? ", your answer" : "");
    }
    return std::nullopt;
}

std::optional<std::string> describeList(View& view) {
    auto* list = dynamic_cast<PickList*>(&view);
    if (!list || !list->items) return std::nullopt;
    // An index outside the list, as with no items at all, is spoken as an empty list rather than
    // used for access.
    if (list->selected < 0 || list->selected >= list->items->count()) return "empty list";
    // The selection counts from 0 but is spoken from 1: index 0 of 22 items is "1 of 22".
    return list->items->at(list->selected).text() + ", " + std::to_string(list->selected + 1) +
           " of " + std::to_string(list->items->count());
}

std::optional<std::vector<std::string>> windowTexts(Window& window) {
    if (auto* survey = dynamic_cast<SurveyWindow*>(&window))
        return std::vector<std::string>{"Quintavera, survey window", text(survey->counterText),
                                        text(survey->questionText)};
    if (auto* profile = dynamic_cast<ProfileDialog*>(&window)) {
        std::vector<std::string> texts = {Narrator::plain(window.title) + ", dialog"};
        for (std::string& s : profileSentences(profile->bars))
            texts.push_back(std::move(s));
        return texts;
    }
    if (auto* balance = dynamic_cast<BalanceDialog*>(&window)) {
        std::vector<std::string> texts = {Narrator::plain(window.title) + ", dialog"};
        // A dialog without its meter is read with a balance of 0.
        for (std::string& s :
             balanceSentences(balance->text, balance->meter ? balance->meter->value : 0))
            texts.push_back(std::move(s));
        return texts;
    }
    if (auto* map = dynamic_cast<WorldOfWorkDialog*>(&window)) {
        std::vector<std::string> texts = {Narrator::plain(window.title) + ", dialog"};
        // Without a map view only the title is spoken.
        if (map->map)
            for (std::string& s : mapSentences(map->map->selected))
                texts.push_back(std::move(s));
        return texts;
    }
    return std::nullopt;
}

// The map is read as a clock face: data at 12, things at 3, ideas at 6,
// people at 9. Region r is the sector from r + 9 to r + 10 o'clock.
std::string hour(int h) {
    // Region 3 runs from 12 to 13, spoken as "12 to 1"; a remainder of 0 stands for 12.
    h %= 12;
    return std::to_string(h == 0 ? 12 : h);
}

} // namespace

const char* profileLevel(std::int16_t bar) {
    static const char* const kLevels[5] = {"Dislike Strongly", "Dislike Moderately",
                                           "Unsure, or No Opinion", "Like Moderately",
                                           "Like Strongly"};
    // The chart's columns stand 94 pixels apart, from 0 to 376.
    const int column = std::clamp((bar + kFullBar / 8) / (kFullBar / 4), 0, 4);
    return kLevels[column];
}

std::vector<std::string> profileSentences(const ProfileBars& bars) {
    std::vector<std::string> out;
    for (int k = 0; k < kJobAreas; ++k) {
        const std::int16_t bar = bars[static_cast<std::size_t>(k)];
        out.push_back(std::string(jobAreaNames[static_cast<std::size_t>(k)]) + ": " +
                      profileLevel(bar) + " (bar " + std::to_string(bar) + " of " +
                      std::to_string(kFullBar) + ")");
    }
    return out;
}

std::vector<std::string> balanceSentences(const BalanceText& text, std::int16_t balance) {
    // firstSide belongs to the negative end and secondSide to the positive one, matching the sides
    // balanceText chooses from. text.messages is dereferenced and must not be null.
    return {"Balance " + std::to_string(balance) + ", on a scale from -100, " + text.firstSide +
                ", to 100, " + text.secondSide,
            balanceText(*text.messages, balance)};
}

std::vector<std::string> mapSentences(const RegionFlags& regions) {
    std::vector<std::string> out = {
        "A disc of twelve sectors like a clock face: data at 12, things at 3, ideas at 6, "
        "people at 9"};
    int selected = 0;
    for (int r = 0; r < kRegions; ++r) {
        if (!regions[static_cast<std::size_t>(r)]) continue;
        ++selected;
        std::string families;
        for (int f = 0; f < kCareerFamilies; ++f) {
            if (careerFamilyRegion[static_cast<std::size_t>(f)] != r) continue;
            const char letter = familyLetters[static_cast<std::size_t>(f)];
            // The std::string is needed: adding a char to a bare literal would move the pointer
            // instead of appending the letter.
            families += std::string(families.empty() ? "" : "; ") + letter + ", " +
                        careerFamilyNames[static_cast<std::size_t>(f)];
            if (letter == 'H' || letter == 'T' || letter == 'P')
                families += ", involves both people and things";
            else if (letter == 'N' || letter == 'S' || letter == 'W')
                families += ", involves both data and ideas";
        }
        out.push_back("Your profile area from " + hour(r + 9) + " to " + hour(r + 10) +
                      " o'clock: " + families);
    }
    // Makes an empty result audible, since otherwise only the description of the disc would be
    // read.
    if (selected == 0) out.push_back("No profile area is marked");
    return out;
}

void narrateSurvey(Narrator& narrator) {
    // The describers are tried on views of other kinds too, which is why both test the type or the
    // owning window before reading anything.
    narrator.addDescriber(describeAnswer);
    narrator.addDescriber(describeList);
    narrator.addWindowTexts(windowTexts);
}

} // namespace survey
