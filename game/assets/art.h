// The game's pictures, drawn procedurally: the splash label, the title, the
// sprite sheet and the playing field, all in one 16-colour palette.
#pragma once

#include "game/assets/canvas.h"
#include "game/gfx/pcx.h"

#include <array>
#include <functional>

namespace game::assets {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 350;

std::array<gfx::Rgb, 16> palette();

// Palette index of drop colour k (0..11) and the shape names' order
// (teardrop, ball, diamond, block, triangle, star, heart, cross).
int dropColour(int k);

using Inside = std::function<bool(double x, double y)>;
// A lit, shaded solid: the pixels of a w x h box at (x, y) whose centres are
// inside, in the body colour with a highlight and a shaded lower right.
void shadeShape(Canvas& c, int x, int y, int w, int h, const Inside& inside, int body);

// Pieces shared by several pictures, each drawn at the top-left of a 26x20
// cell.
void drawEmptyCell(Canvas& c, int x, int y);
void drawDrop(Canvas& c, int x, int y, int shape, int colour);

Canvas drawSpriteSheet();
Canvas drawLabel();
Canvas drawTitle();
Canvas drawField();

} // namespace game::assets
