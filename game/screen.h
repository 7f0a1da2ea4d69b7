// The playing screen: the board in its frame, the player marker and aim
// line, the numbers, the level bars, the title menu and the arrow keys, all
// drawn with sprites on the drawn page.
#pragma once

#include "game/rules.h"
#include "game/sprites.h"

#include <cstdint>

namespace game {

// Screen positions.
namespace place {
constexpr int kBoardX = 205, kBoardY = 9; // grid cell (0, 0)
constexpr int gridX(int column) {
    return kBoardX + 26 * column;
}
constexpr int gridY(int row) {
    return kBoardY + 20 * row;
}
constexpr int kPlayerRow = kRows + 3;
constexpr int kScoreX = 462, kScoreY = 122;
constexpr int kRunsX = 462, kRunsY = 196;
constexpr int kBestX = 51, kBestY = 53;
constexpr int kMenuX = 51;
constexpr int menuY(int item) {
    return 123 + 29 * item;
}
constexpr int kValueX = 129;
constexpr int kLevelY = 181, kSetY = 210, kWidthY = 239, kSoundY = 268;
struct Point {
    int x, y;
};
// In the order left, right, up, down.
constexpr Point kArrows[layout::kArrows] = {{460, 285}, {529, 285}, {495, 256}, {495, 314}};
// Level bars.
constexpr int kBarTop = kBoardY + 15;
constexpr int kBarBottom = kBoardY + 20 * kRows + 59;
constexpr int kBarLength = 20 * kRows + 39;
} // namespace place

class PlayScreen : public BoardView {
  public:
    PlayScreen(gfx::Graphics& graphics, const Sprites& sprites) : g_(graphics), sprites_(sprites) {}

    // The board width the frame and separators are drawn for.
    void setWidth(int width) { width_ = width; }
    int width() const { return width_; }

    // BoardView
    void drawCell(int column, int row, const Tile& tile) override;
    void drawPreview(int column, const Tile& tile) override;
    void drawSeparator(int column, const Tile& tile) override;
    void drawHeld(int playerColumn, const Tile& tile) override;
    void drawAimLine(int playerColumn, int firstEmptyRow, bool holding) override;
    void eraseAimLine(int playerColumn, int firstEmptyRow) override;
    void moveMarker(int from, int to, const Tile& held) override;
    void showScore(std::int32_t score) override;
    void showRuns(int runs) override;
    void showBest(std::uint32_t best) override;
    void showLevel(int level) override;
    void resetBars() override;
    void fillBars(std::int32_t earlier, std::int32_t later, std::int32_t span) override;

    // All frame tiles of the current width, then the marker.
    void drawFrame(int playerColumn, const Tile& held);
    void drawMarker(int playerColumn, const Tile& held);
    // Fills the whole board area of the current width black.
    void clearBoardArea();
    void drawArrow(int arrow, bool pressed);
    void drawArrows();
    void drawMenuItem(int item, bool selected);
    void drawDemoLabel();
    void showSetting(int y, int digit);
    void showSound(bool on);
    // The menu items, the selected one marked, then the set, level, sound
    // and width values.
    void drawMenu(int selected, const Settings& settings, int levelIndex);

    // The sprite a tile shows.
    const gfx::ImageBlock& spriteOf(const Tile& tile) const;

  private:
    void put(int x, int y, const gfx::ImageBlock& block) { g_.putImage(x, y, block); }
    void putGrid(int column, int row, const gfx::ImageBlock& block) {
        put(place::gridX(column), place::gridY(row), block);
    }
    void drawDigits(int x, int y, const char* text);
    void aimLine(int playerColumn, int firstEmptyRow, int first, int second);
    void drawBottomTile(int column);

    gfx::Graphics& g_;
    const Sprites& sprites_;
    int width_ = kMaxWidth;
};

} // namespace game
