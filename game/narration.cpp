#include "game/narration.h"

#include "game/sprite_layout.h"
#include "pc/pc.h"

namespace game {
namespace {

namespace L = layout;
using pc::Politeness;

constexpr const char* kMonths[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

std::string number(long value) {
    return std::to_string(value);
}

} // namespace

bool Narration::listening() const {
    return !keyboard_.demo() && pc::announcing();
}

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

std::string Narration::entryText(int place, const ScoreEntry& e) {
    std::string text = number(place + 1) + ": " + (e.name.empty() ? "no name" : e.name) + ", " +
                       number(static_cast<long>(e.score)) + " points, " + number(e.runs) +
                       " drops, level " + number(e.startLevel) + " to " + number(e.levelReached);
    if (e.month >= 1 && e.month <= 12)
        text += ", " + number(e.day) + " " + kMonths[e.month - 1] + " " + number(e.year);
    return text;
}

void Narration::menuShown(int item, const Settings& s) {
    if (!listening()) return;
    pc::announce("globrain menu: Up and Down choose, Enter starts, Left and Right change a "
                 "value, Esc ends the game.",
                 Politeness::Assertive);
    pc::announce(itemText(item, s));
}

void Narration::menuItem(int item, const Settings& s) {
    if (listening()) pc::announce(itemText(item, s), Politeness::Assertive);
}

void Narration::menuValue(int item, const Settings& s, std::uint32_t best) {
    if (!listening()) return;
    std::string text = itemText(item, s);
    if (item != L::kLevel) text += ", best score " + number(static_cast<long>(best));
    pc::announce(text, Politeness::Assertive);
}

void Narration::menuBack(int item, const Settings& s) {
    if (listening()) pc::announce("Menu: " + itemText(item, s), Politeness::Assertive);
}

void Narration::sound(bool on) {
    if (listening()) pc::announce(on ? "Sound on" : "Sound off", Politeness::Assertive);
}

void Narration::settingsSaved(bool saved) {
    if (listening())
        pc::announce(saved ? "Settings saved" : "The settings could not be saved",
                     Politeness::Assertive);
}

void Narration::demoStarted() {
    // Said before the demonstration's keys take over: the only word of it.
    if (pc::announcing())
        pc::announce("Demonstration game; any key ends it", Politeness::Assertive);
}

void Narration::gameStarted(const Settings& s) {
    if (!listening()) return;
    pc::announce("Game started: level " + number(s.startLevel) + ", set " + number(s.set) +
                     ", width " + number(s.width),
                 Politeness::Assertive);
}

void Narration::scoreChanged(std::int32_t score) {
    if (listening()) pc::announce("Score " + number(score));
}

void Narration::levelChanged(int level) {
    if (listening()) pc::announce("Level " + number(level));
}

void Narration::gameOver(std::int32_t score, int runs, int level) {
    if (!listening()) return;
    pc::announce("Game over: score " + number(score) + ", " + number(runs) + " drops, level " +
                     number(level),
                 Politeness::Assertive);
}

void Narration::table(const ScoreTable& t, const Settings& s, int placed) {
    if (!listening()) return;
    pc::announce("High scores, width " + number(s.width) + ", set " + number(s.set) +
                 (t.count == 0 ? ": none yet" : ""));
    for (int j = 0; j < t.count; ++j)
        pc::announce(j == placed ? number(j + 1) + ": your score, " +
                                       number(static_cast<long>(t.entries[j].score)) + " points"
                                 : entryText(j, t.entries[j]));
    pc::announce(placed >= 0 ? "Type your name, Enter when done" : "Any key returns to the menu");
}

void Narration::nameEdited(const std::string& before, const std::string& after) {
    if (!listening()) return;
    auto spoken = [](char c) { return c == ' ' ? std::string("space") : std::string(1, c); };
    if (after.size() > before.size())
        pc::announce(spoken(after.back()), Politeness::Assertive);
    else if (after.size() < before.size())
        pc::announce(spoken(before.back()) + " deleted", Politeness::Assertive);
    else
        pc::announce(after.empty() ? "Nothing to delete" : "The name is full",
                     Politeness::Assertive);
}

void Narration::nameTaken(const std::string& name) {
    if (!listening()) return;
    pc::announce((name.empty() ? std::string("No name") : "Name " + name) +
                 ". Any key returns to the menu");
}

} // namespace game
