// The high-score tables on screen and on disk: the table of the current
// width and set, the best score shown while playing, the table screen drawn
// on page 1 over a copy of the playing screen, and the name entry.
#pragma once

#include "game/files.h"
#include "game/gfx/graphics.h"
#include "game/keyboard.h"
#include "game/narration.h"
#include "game/rules.h"
#include "game/score_file.h"
#include "game/sprites.h"

#include <cstdint>
#include <string>

namespace game {

// The high-score table as the rules and the playing screen see it.
class ScoreBook {
  public:
    virtual ~ScoreBook() = default;
    virtual std::uint32_t readBest() = 0;
    virtual void offerScore(std::uint32_t score, int levelReached) = 0;
};

constexpr const char* kScoreFileName = "GLOBRAIN.RES";
constexpr int kNameSize = 12; // the name entry's field, in characters of "W"

class HighScores : public ScoreBook {
  public:
    HighScores(DataDirectory dir, gfx::Graphics& graphics, const Sprites& sprites,
               Keyboard& keyboard, Narration& narration, const GameState& game)
        : dir_(std::move(dir)), g_(graphics), sprites_(sprites), keyboard_(keyboard),
          narration_(narration), game_(game) {}

    // Makes the table in memory that of the current width and set. When the
    // file cannot be read the table stays, as long as it is that pair's.
    void loadTable();
    // The best score of the current width and set, also kept as best().
    std::uint32_t readBest() override;
    // Writes the table in memory as the current pair's block; false when
    // the file cannot be written (which the game does not report).
    bool saveTable();
    // After a game: the table with the new score in its place and the name
    // asked for, nothing at all for a score of 0.
    void offerScore(std::uint32_t score, int levelReached) override;
    // The table of the current pair, for 15 seconds or until a key.
    void showTable();
    // The line editor: the text so far with "_" behind it, until Enter, F10
    // or 20 seconds without a key.
    std::string enterName(int x, int y, int size);

    std::uint32_t best() const { return best_; }
    const ScoreTable& table() const { return table_; }
    std::string path() const { return dataFile(dir_, kScoreFileName); }

  private:
    // Page 1: a copy of page 0 with the table in a tile frame; -1 marks no
    // entry.
    void drawTable(int highlighted);
    void drawFrame();
    void showPlayingScreen();

    DataDirectory dir_;
    gfx::Graphics& g_;
    const Sprites& sprites_;
    Keyboard& keyboard_;
    Narration& narration_;
    const GameState& game_;
    ScoreTable table_;
    int tableWidth_ = 0, tableSet_ = 0; // the pair the table in memory is of
    std::uint32_t best_ = 0;
};

} // namespace game
