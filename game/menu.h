// The title menu and the play loop: the seven menu items, the idle timer
// that starts a demonstration, and one game from its start to its end.
#pragma once

#include "game/demo.h"
#include "game/high_scores.h"
#include "game/keyboard.h"
#include "game/narration.h"
#include "game/rules.h"
#include "game/screen.h"
#include "game/sprite_layout.h"

#include <functional>

namespace game {

constexpr std::int16_t kIdleTicks = 364; // about 20 seconds

class TitleMenu {
  public:
    TitleMenu(Game& game, PlayScreen& screen, Keyboard& keyboard, Narration& narration,
              HighScores& scores, DemoKeys& demo, std::function<bool()> saveSettings)
        : game_(game), screen_(screen), keyboard_(keyboard), narration_(narration), scores_(scores),
          demo_(demo), saveSettings_(std::move(saveSettings)) {}

    // The menu, for ever; the program ends from inside it.
    [[noreturn]] void run();
    // One game from start to end.
    void playGame();
    // A demonstration game, the menu's selection kept.
    void runDemo();
    // What one key does in the menu.
    void actOn(int key);

    int selected() const { return selected_; }

  private:
    void select(int item);
    void enter();
    void adjust(int direction); // -1 Left, +1 Right
    void change(int direction);
    void changeWidth(int direction);
    void switchSound();
    void showBest();
    // The arrow keys on the screen follow the keys.
    void showPressed(int key);
    void showReleased(int key);

    Game& game_;
    PlayScreen& screen_;
    Keyboard& keyboard_;
    Narration& narration_;
    HighScores& scores_;
    DemoKeys& demo_;
    std::function<bool()> saveSettings_;
    int selected_ = layout::kPlay;
};

} // namespace game
