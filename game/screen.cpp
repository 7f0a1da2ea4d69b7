/*
 * Draws the playing screen from sprites, with the board on a grid of 26 by 20 pixel cells framed
 * by an outer ring. Board column c is grid column c + 1; grid row 1 holds the previews, row 2 the
 * separators, rows 3 to 15 the board and row 16 the player. Tiles are turned into sprites by
 * spriteOf and placed by putGrid, while numbers and menu parts go to fixed pixel positions. The
 * right edge follows width_, so the width must be set before the frame, marker or bars are drawn,
 * and a wider old board must be cleared before the width shrinks.
 */
#include "game/screen.h"

#include <cstdio>
#include <cstring>

namespace game {

using namespace place;

// The remainders keep shape, colour and picture inside the sprite arrays as long as they are not
// negative. Empty leaves the switch, so the empty cell is also the fallback for a type without a
// case.
const gfx::ImageBlock& PlayScreen::spriteOf(const Tile& tile) const {
    switch (tile.type) {
    case Tile::Drop:
        return sprites_
            .drop[tile.kind.shape % layout::kShapes][tile.kind.colour % layout::kColours];
    case Tile::Dead:
        return sprites_.deadBlock;
    case Tile::NoPreview:
        return sprites_.noPreview;
    case Tile::EmptyHand:
        return sprites_.emptyHand;
    case Tile::GameOver:
        return sprites_.gameOver[tile.picture % layout::kGameOverPictures];
    case Tile::Separator:
        return sprites_.separatorMiddle;
    case Tile::Empty:
        break;
    }
    return sprites_.emptyCell;
}

void PlayScreen::drawCell(int column, int row, const Tile& tile) {
    putGrid(column + 1, row + 3, spriteOf(tile));
}

void PlayScreen::drawPreview(int column, const Tile& tile) {
    putGrid(column + 1, 1, spriteOf(tile));
}

// The last column has a separator piece of its own, which spriteOf cannot choose because it does
// not know the column. Other tiles can be shown in this row too.
void PlayScreen::drawSeparator(int column, const Tile& tile) {
    if (tile.type == Tile::Separator)
        putGrid(column + 1, 2,
                column == width_ - 1 ? sprites_.separatorLast : sprites_.separatorMiddle);
    else
        putGrid(column + 1, 2, spriteOf(tile));
}

void PlayScreen::drawHeld(int playerColumn, const Tile& tile) {
    putGrid(playerColumn + 1, kPlayerRow, spriteOf(tile));
}

// Draws two lines side by side from the top of the first empty cell to just above the player row.
// Row 0 gives y 69 to 327; a full column, row 13, gives 329 to 327 and draws nothing.
void PlayScreen::aimLine(int playerColumn, int firstEmptyRow, int first, int second) {
    const int x = kBoardX + 26 * playerColumn + 37;
    const int y1 = kBoardY + 20 * firstEmptyRow + 60, y2 = kBoardY + 20 * kRows + 58;
    if (y1 > y2) return; // a full column leaves no room for it
    g_.setColour(first);
    g_.line(x, y1, x, y2);
    g_.setColour(second);
    g_.line(x + 1, y1, x + 1, y2);
}

void PlayScreen::drawAimLine(int playerColumn, int firstEmptyRow, bool holding) {
    if (holding)
        aimLine(playerColumn, firstEmptyRow, 15, 2);
    else
        aimLine(playerColumn, firstEmptyRow, 2, 3);
}

// Repeats the line in colour 0, so it needs the column and row the line was drawn with. A larger
// row leaves the line's top standing, a smaller one paints over cells above it.
void PlayScreen::eraseAimLine(int playerColumn, int firstEmptyRow) {
    aimLine(playerColumn, firstEmptyRow, 0, 0);
}

// The frame tile of the player row at a grid column.
void PlayScreen::drawBottomTile(int column) {
    if (column == 0)
        putGrid(column, kPlayerRow, sprites_.cornerBottomLeft);
    else if (column == width_ + 1)
        putGrid(column, kPlayerRow, sprites_.cornerBottomRight);
    else
        putGrid(column, kPlayerRow, sprites_.edgeBottom);
}

// The marker covers three grid cells: left piece at p, held tile at p + 1, right piece at p + 2.
// Against a wall one piece takes the place of a frame corner; away from it the corner is drawn
// again, since the marker may just have left it.
void PlayScreen::drawMarker(int p, const Tile& held) {
    if (p != 0) putGrid(0, kPlayerRow, sprites_.cornerBottomLeft);
    putGrid(p, kPlayerRow, sprites_.markerLeft);
    if (p != width_ - 1) putGrid(width_ + 1, kPlayerRow, sprites_.cornerBottomRight);
    putGrid(p + 2, kPlayerRow, sprites_.markerRight);
    drawHeld(p, held);
}

// Works for steps of one column only, as a single cell is restored. From 3 to 2 the marker goes
// from cells 3..5 to 2..4 and leaves 5, which is from + 2; from 3 to 4 it leaves 3.
void PlayScreen::moveMarker(int from, int to, const Tile& held) {
    // The cell the marker leaves gets its frame tile back.
    const int leaving = to < from ? from + 2 : from;
    g_.setFillSolid(0);
    g_.bar(gridX(leaving), gridY(kPlayerRow), gridX(leaving) + 25, gridY(kPlayerRow) + 19);
    drawBottomTile(leaving);
    drawMarker(to, held);
}

void PlayScreen::drawFrame(int playerColumn, const Tile& held) {
    const int w = width_;
    putGrid(0, 0, sprites_.cornerTopLeft);
    for (int c = 1; c <= w; ++c)
        putGrid(c, 0, sprites_.edgeTop);
    putGrid(w + 1, 0, sprites_.cornerTopRight);
    for (int r = 1; r <= kRows + 2; ++r) {
        // The separator row gets its own end pieces below.
        if (r == 2) continue;
        putGrid(0, r, sprites_.edgeLeft);
        putGrid(w + 1, r, sprites_.edgeRight);
    }
    putGrid(0, 2, sprites_.separatorLeft);
    for (int c = 0; c < w; ++c)
        drawSeparator(c, {Tile::Separator, {}, 0});
    putGrid(w + 1, 2, sprites_.separatorRight);
    for (int c = 0; c <= w + 1; ++c)
        drawBottomTile(c);
    // The marker comes last because it replaces tiles of the bottom row just drawn.
    drawMarker(playerColumn, held);
}

void PlayScreen::clearBoardArea() {
    g_.setFillSolid(0);
    g_.bar(gridX(0), gridY(0), gridX(width_ + 2) - 1, gridY(kPlayerRow + 1) - 1);
}

// Zeros in front are blanked in the first four places only, so "00042" shows 42 and "00000" still
// shows one 0. Blanks are drawn, not skipped, so that a shorter number wipes the old digits there.
// Text beyond five characters runs on to the right.
void PlayScreen::drawDigits(int x, int y, const char* text) {
    const std::size_t n = std::strlen(text);
    bool leading = true;
    for (std::size_t i = 0; i < n; ++i) {
        const char ch = text[i];
        leading = leading && ch == '0' && i < 4;
        const gfx::ImageBlock& block = !leading && ch >= '0' && ch <= '9'
                                           ? sprites_.scoreDigit[ch - '0']
                                           : sprites_.blankDigit;
        put(x + 26 * static_cast<int>(i), y, block);
    }
}

void PlayScreen::showScore(std::int32_t score) {
    // A score below 0 (negative base points in a hand-edited level table)
    // shows as 0, as the high-score table takes it: the digits have no
    // minus sign, and "-0003" would read as 3.
    char text[16];
    std::snprintf(text, sizeof text, "%05ld", static_cast<long>(score > 0 ? score : 0));
    drawDigits(kScoreX, kScoreY, text);
}

void PlayScreen::showRuns(int runs) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", runs);
    drawDigits(kRunsX, kRunsY, text);
}

void PlayScreen::showBest(std::uint32_t best) {
    char text[16];
    // Five is a minimum width: the largest value has ten digits and still fits the buffer.
    std::snprintf(text, sizeof text, "%05lu", static_cast<unsigned long>(best));
    drawDigits(kBestX, kBestY, text);
}

void PlayScreen::showSetting(int y, int digit) {
    // Only the last digit is shown, and the unsigned cast keeps the index within 0..9 even for a
    // negative value.
    put(kValueX, y, sprites_.settingDigit[static_cast<unsigned>(digit) % 10]);
}

void PlayScreen::showLevel(int level) {
    showSetting(kLevelY, level);
}

void PlayScreen::showSound(bool on) {
    put(kValueX, kSoundY, on ? sprites_.soundOn : sprites_.soundOff);
}

// The bars lie on the frame's side tiles, so drawFrame paints over them and they must be drawn
// after it.
void PlayScreen::resetBars() {
    const int left = kBoardX + 11, right = kBoardX + 26 * width_ + 28;
    g_.setFillSolid(15);
    g_.bar(left, kBarTop, left + 3, kBarBottom);
    g_.bar(right, kBarTop, right + 3, kBarBottom);
    g_.setFillSolid(0);
}

// Fills upwards from the bottom, so the later time gives the smaller y. With span 200, a band from
// 50 to 100 covers y 179 to 254; the next band starts at 179 again, which leaves no gap. A span of
// 0 would divide by zero.
void PlayScreen::fillBars(std::int32_t earlier, std::int32_t later, std::int32_t span) {
    if (span <= 0) return;
    const int left = kBoardX + 11, right = kBoardX + 26 * width_ + 28;
    auto y = [span](std::int32_t part) {
        // The product is taken in 64 bits because 299 times a part above about 7 million overflows
        // 32.
        return kBarBottom - static_cast<int>(static_cast<std::int64_t>(kBarLength) * part / span);
    };
    g_.setFillSolid(1);
    g_.bar(left, y(later), left + 3, y(earlier));
    g_.bar(right, y(later), right + 3, y(earlier));
    g_.setFillSolid(0);
}

// The index is not checked, and it selects position and sprite alike, so both must keep the same
// order.
void PlayScreen::drawArrow(int arrow, bool pressed) {
    const Point at = kArrows[arrow];
    put(at.x, at.y, pressed ? sprites_.arrowPressed[arrow] : sprites_.arrowNormal[arrow]);
}

void PlayScreen::drawArrows() {
    for (int a = 0; a < layout::kArrows; ++a)
        drawArrow(a, false);
}

void PlayScreen::drawMenuItem(int item, bool selected) {
    put(kMenuX, menuY(item), selected ? sprites_.menuSelected[item] : sprites_.menuNormal[item]);
}

// Takes the place of menu item 0, which has to be drawn again to bring it back.
void PlayScreen::drawDemoLabel() {
    put(kMenuX, menuY(0), sprites_.demoLabel);
}

// Drawing all items unselected first removes an earlier mark. The values follow because they share
// rows with items: the level's y of 181 is menuY(2), 123 + 58.
void PlayScreen::drawMenu(int selected, const Settings& settings, int levelIndex) {
    for (int i = 0; i < layout::kMenuItems; ++i)
        drawMenuItem(i, false);
    drawMenuItem(selected, true);
    showSetting(kSetY, settings.set);
    showSetting(kLevelY, levelIndex + 1);
    showSound(settings.sound);
    showSetting(kWidthY, settings.width);
}

} // namespace game
