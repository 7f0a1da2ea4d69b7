// The demonstration player: it looks at the board and answers with the
// player's keys, as a person would press them. It never changes the board.
#pragma once

#include "game/keyboard.h"
#include "game/rules.h"

#include <functional>

namespace game {

// A run of like drops found by a search; length 0 when nothing was found.
struct RunInfo {
    int kind = 0;
    int column = 0;
    int row = 0; // of its lowest cell
    int length = 0;
    bool operator==(const RunInfo&) const = default;
};

// The searches over the board. Columns are scanned from left to right and a
// candidate replaces the best only when it is strictly longer, so ties go to
// the leftmost column. `except` leaves one column out (-1: none).
RunInfo bottomRunOf(const GameState& g, int kind, int except = -1);
RunInfo lowestRunOf(const GameState& g, int kind, int except = -1);
struct RunPair {
    RunInfo first, partner;
};
// The longest bottom run whose kind is also at the bottom of another column,
// and that column's run.
RunPair pairAtBottoms(const GameState& g);
// The longest bottom run whose kind lies anywhere in another column, and
// the lowest such run there.
RunPair pairBuried(const GameState& g);
int countBottomKind(const GameState& g, int kind);
// The column with the shortest stack, the rightmost on a tie; up to two
// columns left out.
int emptiestColumn(const GameState& g, int leaveOut1 = -1, int leaveOut2 = -1);
// Left or Right toward the target column, the action's key under it.
int toward(const GameState& g, int target, int action);

class DemoPlayer {
  public:
    using Pause = std::function<void(unsigned ms)>;
    DemoPlayer(const GameState& game, Pause pause) : game_(game), pause_(std::move(pause)) {}

    // Pauses the shorter the deeper the stacks reach, then gives the next
    // key, or 0 for none.
    int chooseDemoKey();
    // The pause that comes before the key, in milliseconds.
    static unsigned pauseFor(const GameState& game);
    // The key without the pause.
    static int decide(const GameState& game);

  private:
    const GameState& game_;
    Pause pause_;
};

// The keys of a demonstration: the player's moves while it plays, then the
// demo name, typed at a steady pace, in the score table.
class DemoKeys : public DemoKeySource {
  public:
    DemoKeys(const GameState& game, DemoPlayer::Pause pause)
        : pause_(pause), player_(game, std::move(pause)) {}
    // A new demonstration types the whole name again.
    void start();
    int nextKey(InputState state) override;
    int nameLeft() const { return nameLeft_; }

  private:
    DemoPlayer::Pause pause_;
    DemoPlayer player_;
    int nameLeft_ = 0;
};

} // namespace game
