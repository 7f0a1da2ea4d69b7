/*
 * Draws into a grid of one-byte colour indices, from single pixels up to shapes, dithers and two
 * kinds of text. Every drawing call ends in Canvas::set, which drops pixels outside the grid, so
 * callers may draw partly or wholly off the edge. Nothing blends: a later call overwrites an
 * earlier one, so the order of calls decides what shows. For the built-in lettering, findGlyph
 * picks the bitmap, glyphPixel reads it and drawText turns each set font pixel into a filled
 * block. textWidth repeats drawText's spacing arithmetic, so the two must change together.
 */
#include "game/assets/canvas.h"

#include "game/gfx/line_walk.h"

#include "pc/pc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace game::assets {
namespace {

// Rows run top to bottom and '#' marks a set pixel. Each string needs five characters and all
// seven rows must be present, because glyphPixel checks col and row against 5 and 7, not against
// the strings.
struct Glyph {
    char ch;
    const char* rows[7];
};

// Our lettering, drawn for the game's pictures.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
};

// Lower case finds the capital's bitmap. The cast to unsigned char matters because toupper is
// undefined for negative values other than EOF. Characters without an entry, the space among them,
// give null.
const Glyph* findGlyph(char ch) {
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const Glyph& g : kGlyphs)
        if (g.ch == ch) return &g;
    return nullptr;
}

} // namespace

// The start colour is stored unmasked, unlike in set, so pass 0..15. Neither size may be negative,
// since the conversion to size_t would turn it into a huge count.
Canvas::Canvas(int width, int height, std::uint8_t colour)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour) {}

// Pixels are stored row after row. Only the low four bits of the colour are kept, so 17 is stored
// as 1.
void Canvas::set(int x, int y, int colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[static_cast<std::size_t>(y) * width_ + x] = static_cast<std::uint8_t>(colour & 15);
}

int Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Corners must be ordered: with x1 > x2 or y1 > y2 the loops never run and nothing is drawn.
void Canvas::fill(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            set(x, y, colour);
}

void Canvas::frame(int x1, int y1, int x2, int y2, int colour) {
    fill(x1, y1, x2, y1, colour);
    fill(x1, y2, x2, y2, colour);
    fill(x1, y1, x1, y2, colour);
    fill(x2, y1, x2, y2, colour);
}

void Canvas::bevel(int x1, int y1, int x2, int y2, int light, int dark, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        // Ring i lies i pixels further in: for 0,0 to 9,9 the second ring spans 1,1 to 8,8.
        fill(x1 + i, y1 + i, x2 - i, y1 + i, light);
        fill(x1 + i, y1 + i, x1 + i, y2 - i, light);
        // The dark edges start one pixel late, leaving the bottom-left and top-right corners
        // light; only the bottom-right corner turns dark.
        fill(x1 + i + 1, y2 - i, x2 - i, y2 - i, dark);
        fill(x2 - i, y1 + i + 1, x2 - i, y2 - i, dark);
    }
}

void Canvas::line(int x1, int y1, int x2, int y2, int colour) {
    gfx::walkLine(x1, y1, x2, y2, [&](int x, int y) { set(x, y, colour); });
}

int bayer(int x, int y) {
    static constexpr int kMatrix[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Masking with 3 repeats the matrix every four pixels and also keeps negative coordinates in
    // range. For x 5, y 2 it reads row 2, column 1, which is 11.
    return kMatrix[y & 3][x & 3];
}

// Thresholds run 0..15, so amount 0 gives only a and 16 only b; amount 4 picks four pixels of each
// 4x4 cell. The pattern is tied to canvas coordinates, not to x1 and y1, so neighbouring dithers
// join without a seam.
void Canvas::dither(int x1, int y1, int x2, int y2, int a, int b, int amount) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            set(x, y, bayer(x, y) < amount ? b : a);
}

void Canvas::fillShape(const std::function<bool(double, double)>& inside, int colour, int x1,
                       int y1, int x2, int y2) {
    // Any negative x2 or y2, not just the default -1, means the last column or row.
    if (x2 < 0) x2 = width_ - 1;
    if (y2 < 0) y2 = height_ - 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (inside(x + 0.5, y + 0.5)) set(x, y, colour);
}

// Colour 0 is copied like any other, and source positions outside from arrive as black. Pixels are
// copied one at a time without a buffer, so an overlapping paste within one canvas can read pixels
// it has already overwritten.
void Canvas::paste(const Canvas& from, int fx1, int fy1, int fx2, int fy2, int x, int y) {
    for (int yy = fy1; yy <= fy2; ++yy)
        for (int xx = fx1; xx <= fx2; ++xx)
            set(x + xx - fx1, y + yy - fy1, from.get(xx, yy));
}

// The null and range tests must come before the lookup; an unknown character simply reads as
// blank.
bool glyphPixel(char ch, int col, int row) {
    const Glyph* g = findGlyph(ch);
    return g && col >= 0 && col < 5 && row >= 0 && row < 7 && g->rows[row][col] == '#';
}

int textWidth(std::string_view text, const Lettering& s) {
    if (text.empty()) return 0;
    const int glyph = 5 * s.sx + (s.bold ? 1 : 0);
    // The gap after the last character is taken off: two characters at the default style give 2 *
    // (5 + 1) - 1 = 11. Without the early return, empty text would come out negative.
    return static_cast<int>(text.size()) * (glyph + s.spacing * s.sx) - s.spacing * s.sx;
}

void drawText(Canvas& c, int x, int y, std::string_view text, int colour, const Lettering& s) {
    const int advance = 5 * s.sx + (s.bold ? 1 : 0) + s.spacing * s.sx;
    for (char ch : text) {
        // Bold widens each block by one canvas pixel to the right, whatever sx is, which is why
        // the advance adds 1 unscaled.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyphPixel(ch, col, row))
                    c.fill(x + col * s.sx, y + row * s.sy,
                           x + col * s.sx + s.sx - 1 + (s.bold ? 1 : 0), y + row * s.sy + s.sy - 1,
                           colour);
        // Characters without a glyph still move the pen, which is how spaces work.
        x += advance;
    }
}

void drawShadowText(Canvas& c, int x, int y, std::string_view text, int colour, int shadow,
                    const Lettering& s) {
    // The shadow goes first so that the text covers it where they overlap.
    drawText(c, x + 1, y + 1, text, shadow, s);
    drawText(c, x, y, text, colour, s);
}

void drawRomText(Canvas& c, int x, int y, std::string_view text, int colour, int height) {
    const std::uint8_t* font = pc::romFont(height);
    if (!font) return;
    // Taking each character as unsigned keeps codes from 128 up as positive indices into the font.
    for (unsigned char ch : text) {
        // Each character takes height bytes, one per row, with the top bit leftmost. At height 14,
        // 'A' (65) starts at byte 910.
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < 8; ++col)
                if (font[ch * height + row] & (0x80 >> col)) c.set(x + col, y + row, colour);
        x += 8;
    }
}

} // namespace game::assets
