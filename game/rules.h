// The board and the rules of the game: drops arrive in the columns, the
// player grabs the bottom run of a column and throws it into another, runs of
// five or more vanish and score, the level rises with playing time, and a
// column that reaches the bottom row ends the game.
//
// Drawing goes through BoardView and everything else the rules need from the
// program (clock, speaker, keys, the score table) through GameHost, so that
// the rules can be played on boards given in tests.
#pragma once

#include "game/level_table.h"
#include "game/settings.h"
#include "game/timing.h"

#include <array>
#include <cstdint>

namespace game {

constexpr int kRows = 13;
constexpr int kShapeCount = 8;
constexpr int kColourCount = 12;
constexpr std::int16_t kEmpty = -2;
constexpr std::int16_t kDead = -1;
constexpr std::int16_t kNoPreview = -1;
constexpr std::int16_t kNothingHeld = -2;

// The key layer's input states (a busy game adds 1).
enum class InputState { Idle = 0, Playing = 2, NameEntry = 8 };

struct Kind {
    int shape = 0;  // 0..7
    int colour = 0; // 0..11
    bool operator==(const Kind&) const = default;
};

// What one cell of the screen shows.
struct Tile {
    enum Type { Empty, Dead, Drop, NoPreview, EmptyHand, Separator, GameOver } type = Empty;
    Kind kind{};     // Drop
    int picture = 0; // GameOver: 0..7
    bool operator==(const Tile&) const = default;
};

class BoardView {
  public:
    virtual ~BoardView() = default;
    virtual void drawCell(int column, int row, const Tile& tile) = 0; // rows 0..12
    virtual void drawPreview(int column, const Tile& tile) = 0;
    // Tile::Separator draws the separator piece of that column.
    virtual void drawSeparator(int column, const Tile& tile) = 0;
    virtual void drawHeld(int playerColumn, const Tile& tile) = 0;
    virtual void drawAimLine(int playerColumn, int firstEmptyRow, bool holding) = 0;
    virtual void eraseAimLine(int playerColumn, int firstEmptyRow) = 0;
    // Moves the player marker one column (aim line excluded).
    virtual void moveMarker(int from, int to, const Tile& held) = 0;
    virtual void showScore(std::int32_t score) = 0;
    virtual void showRuns(int runs) = 0;
    virtual void showBest(std::uint32_t best) = 0;
    virtual void showLevel(int level) = 0; // 1..9
    virtual void resetBars() = 0;
    // Fills the band of both level bars between the fractions earlier/span
    // and later/span of their length.
    virtual void fillBars(std::int32_t earlier, std::int32_t later, std::int32_t span) = 0;
};

class GameHost {
  public:
    virtual ~GameHost() = default;
    virtual std::uint32_t ticks() = 0;
    virtual void pause(unsigned ms) = 0;
    virtual void toneOn(unsigned hz) = 0;
    virtual void toneOff() = 0;
    virtual bool keyWaiting() = 0;
    virtual void discardKey() = 0; // takes one key and drops it
    virtual void flushKeys() = 0;
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
    virtual void waitSeconds(int seconds) = 0;
    virtual void setInputState(InputState state) = 0;
    virtual std::uint32_t readBest() = 0;
    virtual void offerScore(std::uint32_t score, int levelReached) = 0;
    // What a player who listens is told (nothing, unless the host says it).
    virtual void scoreChanged(std::int32_t /*score*/) {}
    virtual void levelChanged(int /*level*/) {}
    virtual void gameOver(std::int32_t /*score*/, int /*runs*/, int /*level*/) {}
};

// The note table's two rows in use (rows 4 and 5: C D E F G A B).
constexpr unsigned kNotes[2][7] = {{1046, 1175, 1319, 1397, 1568, 1760, 1976},
                                   {2092, 2350, 2638, 2794, 3136, 3520, 3952}};

// Everything a game is played on; it lives for the whole run.
struct GameState {
    Settings settings;
    LevelTable levels = kBuiltInLevels;
    std::array<std::array<std::int16_t, kRows>, kMaxWidth> board{};
    std::array<Kind, kMaxSet> kinds{};
    std::array<std::int16_t, kMaxWidth> preview{};
    std::int16_t heldKind = kNothingHeld;
    int heldCount = 0;
    int playerColumn = kMaxWidth / 2;
    std::int32_t score = 0;
    int runs = 0;
    int levelIndex = 0;
    TickTimer gameClock;
    std::int32_t t = 0, tPrev = 0;
    TickTimer dropTimer;
    int noteRow = 5;
    int running = 0; // 1 playing, 0 after game over, -1 after an abort

    GameState();
    int width() const { return settings.width; }
    // Takes settings: the level index and the player column follow them.
    void applySettings(const Settings& s);
    // The row of the lowest drop of a column, or -1 when it holds none.
    int lowestDrop(int column) const;
    // The first empty row from the top (kRows when the column is full).
    int firstEmptyRow(int column) const;
    // The length of the bottom run (0 for an empty column).
    int bottomRunLength(int column) const;
    bool boardEmpty() const;
    void clearBoard();
};

// Where the rules' random numbers come from.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual int below(int n) = 0; // 0 .. n-1
};

class RandomNumbers : public RandomSource {
  public:
    explicit RandomNumbers(Random& random) : random_(random) {}
    int below(int n) override { return random_.below(n); }

  private:
    Random& random_;
};

class Game : public GameState {
  public:
    Game(BoardView& view, GameHost& host, RandomSource& random)
        : view_(view), host_(host), random_(random) {}

    void startGame();
    void addDrop();
    void grabRun();
    void throwHeld();
    void movePlayer(int direction); // 0 left, 1 right
    void checkColumn(int column);
    void updateLevel();
    void endGame(int column);
    void abortGame();

    bool dropDue() { return dropTimer.elapsed(host_.ticks()); }
    // The tile a cell or preview value shows.
    Tile tileOf(std::int16_t value) const;
    Tile previewTile(int column) const;
    Tile heldTile() const;
    void redrawAimLine();
    // Draws the previews, all cells and the held-drop cell.
    void drawBoard();

  private:
    void tone(unsigned hz) {
        if (settings.sound) host_.toneOn(hz);
    }
    void silence() {
        if (settings.sound) host_.toneOff();
    }
    void chooseKinds();

    BoardView& view_;
    GameHost& host_;
    RandomSource& random_;
};

} // namespace game
