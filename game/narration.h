// What globrain says to a player who listens (pc::announce): the title
// menu's items and values, the score and level while a game runs, its end,
// and the high-score table with the name entry. The play itself stays
// visual. Nothing is built or said while nobody listens, nor during a
// demonstration beyond its start.
#pragma once

#include "game/keyboard.h"
#include "game/score_file.h"
#include "game/settings.h"
#include "pc/pc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Narration {
  public:
    explicit Narration(const Keyboard& keyboard) : keyboard_(keyboard) {}

    // The menu as it comes up, with its keys, then its selected item.
    void menuShown(int item, const Settings& s);
    // An item selected.
    void menuItem(int item, const Settings& s);
    // Its value after Left or Right (also at a limit); a set or width comes
    // with the best score shown for it.
    void menuValue(int item, const Settings& s, std::uint32_t best);
    // Back in the menu after a game, the table or a demonstration.
    void menuBack(int item, const Settings& s);
    void sound(bool on);
    void settingsSaved(bool saved);
    void demoStarted();

    void gameStarted(const Settings& s);
    void scoreChanged(std::int32_t score);
    void levelChanged(int level);
    void gameOver(std::int32_t score, int runs, int level);

    // The table of a width and set; placed is the new entry (-1 none).
    void table(const ScoreTable& t, const Settings& s, int placed);
    // A key of the name entry: what it typed or deleted, or that it could not.
    void nameEdited(const std::string& before, const std::string& after);
    void nameTaken(const std::string& name);

    // F11: the last of it again. F12 in the menu: every item and value.
    void repeat();
    void readMenu(int selected, const Settings& s, std::uint32_t best);

    // The text an item reads as: its name, and its value when it has one.
    static std::string itemText(int item, const Settings& s);
    // One line of the table as it is read out.
    static std::string entryText(int place, const ScoreEntry& e);

  private:
    bool listening() const;
    void say(const std::string& text, pc::Politeness politeness = pc::Politeness::Polite);

    const Keyboard& keyboard_;
    std::vector<std::string> last_; // what the last call said
};

} // namespace game
