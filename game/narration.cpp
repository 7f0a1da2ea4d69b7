/*
 * Turns menu, game and high-score events into sentences and hands them to pc::announce(). Apart
 * from demoStarted(), an event method first asks listening(), then empties last_ and speaks
 * through say(), which records each line. last_ therefore holds the lines of the latest spoken
 * event, and repeat() reads them out again. A new event method has to keep that order: clearing
 * before the check would lose the text, and not clearing would let F11 repeat older events too.
 */
#include "game/narration.h"

#include "game/sprite_layout.h"
#include "pc/pc.h"

namespace game {
namespace {

namespace L = layout;
using pc::Politeness;

// Counted from 0, so a month number is reduced by one before the lookup.
constexpr const char* kMonths[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

std::string number(long value) {
    return std::to_string(value);
}

} // namespace

void Narration::say(const std::string& text, Politeness politeness) {
    pc::announce(text, politeness);
    last_.push_back(text);
}

// Calls pc::announce() directly, because say() would append to last_ while the loop walks it, and
// the loop would never reach the end. With nothing recorded it stays silent.
void Narration::repeat() {
    if (!listening()) return;
    for (std::size_t i = 0; i < last_.size(); ++i)
        pc::announce(last_[i], i == 0 ? Politeness::Assertive : Politeness::Polite);
}

// The whole reading becomes the recorded text, so F11 afterwards repeats the full menu and not
// just the selected item.
void Narration::readMenu(int selected, const Settings& s, std::uint32_t best) {
    if (!listening()) return;
    last_.clear();
    say("globrain menu, best score " + number(static_cast<long>(best)), Politeness::Assertive);
    for (int item = 0; item < L::kMenuItems; ++item)
        say(itemText(item, s) + (item == selected ? ", selected" : ""));
}

// The demonstration runs through the same play loop as a real game, so this test is what keeps its
// start, scores and end unspoken.
bool Narration::listening() const {
    return !keyboard_.demo() && pc::announcing();
}

// The one place for the menu's wording, shared by the methods that name an item. An item number
// outside the menu gives an empty string.
std::string Narration::itemText(int item, const Settings& s) {
    switch (item) {
    case L::kPlay:
        return "Play";
    case L::kHighScores:
        return "High scores";
    case L::kLevel:
        return "Level " + number(s.startLevel);
    case L::kSet:
        return "Set " + number(s.set);
    case L::kWidth:
        return "Width " + number(s.width);
    case L::kSound:
        return s.sound ? "Sound on" : "Sound off";
    case L::kSaveSettings:
        return "Save settings";
    }
    return {};
}

// Places count from 0 and are spoken from 1. Place 0 with name Ann, score 120, 30 runs and levels
// 1 to 3 reads "1: Ann, 120 points, 30 drops, level 1 to 3".
std::string Narration::entryText(int place, const ScoreEntry& e) {
    std::string text = number(place + 1) + ": " + (e.name.empty() ? "no name" : e.name) + ", " +
                       number(static_cast<long>(e.score)) + " points, " + number(e.runs) +
                       " drops, level " + number(e.startLevel) + " to " + number(e.levelReached);
    // The range test protects the lookup in kMonths; an entry with any other month is read without
    // a date.
    if (e.month >= 1 && e.month <= 12)
        text += ", " + number(e.day) + " " + kMonths[e.month - 1] + " " + number(e.year);
    return text;
}

void Narration::menuShown(int item, const Settings& s) {
    if (!listening()) return;
    last_.clear();
    say("globrain menu: Up and Down choose, Enter starts, Left and Right change a "
        "value, Esc ends the game.",
        Politeness::Assertive);
    say(itemText(item, s));
}

void Narration::menuItem(int item, const Settings& s) {
    if (!listening()) return;
    last_.clear();
    say(itemText(item, s), Politeness::Assertive);
}

void Narration::menuValue(int item, const Settings& s, std::uint32_t best) {
    if (!listening()) return;
    last_.clear();
    std::string text = itemText(item, s);
    // The level is left out here because changing it does not alter which best score is shown. A
    // set reads, for example, "Set 4, best score 250".
    if (item != L::kLevel) text += ", best score " + number(static_cast<long>(best));
    say(text, Politeness::Assertive);
}

void Narration::menuBack(int item, const Settings& s) {
    if (!listening()) return;
    last_.clear();
    say("Menu: " + itemText(item, s), Politeness::Assertive);
}

void Narration::sound(bool on) {
    if (!listening()) return;
    last_.clear();
    say(on ? "Sound on" : "Sound off", Politeness::Assertive);
}

void Narration::settingsSaved(bool saved) {
    if (!listening()) return;
    last_.clear();
    say(saved ? "Settings saved" : "The settings could not be saved", Politeness::Assertive);
}

// Asks pc::announcing() and not listening(), so it does not depend on the demonstration flag. Its
// text stays in last_ throughout the demonstration, since the other events return before clearing
// it.
void Narration::demoStarted() {
    // Said before the demonstration's keys take over: the only word of it.
    if (!pc::announcing()) return;
    last_.clear();
    say("Demonstration game; any key ends it", Politeness::Assertive);
}

void Narration::gameStarted(const Settings& s) {
    if (!listening()) return;
    last_.clear();
    say("Game started: level " + number(s.startLevel) + ", set " + number(s.set) + ", width " +
            number(s.width),
        Politeness::Assertive);
}

// Polite, unlike the start and end of a game. Score and level events each replace the recorded
// text, so F11 during play repeats just the later of the two.
void Narration::scoreChanged(std::int32_t score) {
    if (!listening()) return;
    last_.clear();
    say("Score " + number(score));
}

void Narration::levelChanged(int level) {
    if (!listening()) return;
    last_.clear();
    say("Level " + number(level));
}

void Narration::gameOver(std::int32_t score, int runs, int level) {
    if (!listening()) return;
    last_.clear();
    say("Game over: score " + number(score) + ", " + number(runs) + " drops, level " +
            number(level),
        Politeness::Assertive);
}

void Narration::table(const ScoreTable& t, const Settings& s, int placed) {
    if (!listening()) return;
    last_.clear();
    say("High scores, width " + number(s.width) + ", set " + number(s.set) +
        (t.count == 0 ? ": none yet" : ""));
    // The new entry is read without name or date, as its name is still to be typed: with placed 2
    // and 120 points, "3: your score, 120 points". A placed of -1 matches no line.
    for (int j = 0; j < t.count; ++j)
        say(j == placed ? number(j + 1) + ": your score, " +
                              number(static_cast<long>(t.entries[j].score)) + " points"
                        : entryText(j, t.entries[j]));
    say(placed >= 0 ? "Type your name, Enter when done" : "Any key returns to the menu");
}

// Works out the key from the two lengths, so before must be copied ahead of the edit, and one call
// covers one character. "AB" to "ABC" says "C"; "AB " to "AB" says "space deleted". Equal lengths
// mean the key changed nothing: an empty name had nothing to delete, any other is full.
void Narration::nameEdited(const std::string& before, const std::string& after) {
    if (!listening()) return;
    last_.clear();
    auto spoken = [](char c) { return c == ' ' ? std::string("space") : std::string(1, c); };
    if (after.size() > before.size())
        say(spoken(after.back()), Politeness::Assertive);
    else if (after.size() < before.size())
        say(spoken(before.back()) + " deleted", Politeness::Assertive);
    else
        say(after.empty() ? "Nothing to delete" : "The name is full", Politeness::Assertive);
}

// An empty name is accepted and spoken as "No name". The hint about returning is given here
// because table() asked for the name instead.
void Narration::nameTaken(const std::string& name) {
    if (!listening()) return;
    last_.clear();
    say((name.empty() ? std::string("No name") : "Name " + name) + ". Any key returns to the menu");
}

} // namespace game
