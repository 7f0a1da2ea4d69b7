// The full-screen pictures: splash label, title and playing field.
#include "game/assets/art.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace game::assets {
namespace {

// Repeatable scatter for the decorations.
struct Scatter {
    std::uint32_t state;
    // A linear congruential step modulo 2^32; the result comes from the upper 16 bits, because the
    // low bits of such a generator repeat in short cycles. n must be above 0. From state 7 the
    // next state is 3429651764, its upper half 52332, and below(600) gives 132.
    int below(int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    }
};

void centred(Canvas& c, int y, std::string_view text, int colour, int shadow,
             const Lettering& style, int x1 = 0, int x2 = kPictureWidth - 1) {
    const int x = x1 + (x2 - x1 + 1 - textWidth(text, style)) / 2;
    drawShadowText(c, x, y, text, colour, shadow, style);
}

void centredRom(Canvas& c, int y, std::string_view text, int colour, int x1, int x2) {
    // Characters count as 8 pixels wide and both ends belong to the span. From 108 to 531 there
    // are 424 pixels, so a 41-character line of 328 starts at 108 + 96 / 2 = 156.
    const int x = x1 + (x2 - x1 + 1 - static_cast<int>(text.size()) * 8) / 2;
    drawRomText(c, x + 1, y + 1, text, kBlack);
    drawRomText(c, x, y, text, colour);
}

// A raised panel with a two-pixel edge.
void panel(Canvas& c, int x1, int y1, int x2, int y2, int face) {
    c.frame(x1, y1, x2, y2, kBlack);
    c.fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, face);
    c.bevel(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kWhite, kBlack);
    c.bevel(x1 + 2, y1 + 2, x2 - 2, y2 - 2, kPaleAqua, kDarkGrey);
}

// A sunken black well for displays and controls.
void well(Canvas& c, int x1, int y1, int x2, int y2) {
    // The bevels lie outside the given rectangle, so a caller must leave two pixels free on every
    // side. The dark colour comes first, the reverse of panel, which makes the edge look sunken.
    c.fill(x1, y1, x2, y2, kBlack);
    c.bevel(x1 - 1, y1 - 1, x2 + 1, y2 + 1, kBlack, kPaleAqua);
    c.bevel(x1 - 2, y1 - 2, x2 + 2, y2 + 2, kDarkGrey, kWhite);
}

void navy(Canvas& c, int x1, int y1, int x2, int y2, int amount = 3) {
    c.dither(x1, y1, x2, y2, kBlack, kBlue, amount);
}

// A sphere of the logo.
void ball(Canvas& c, int x, int y, int d, int colour) {
    // shadeShape hands the predicate coordinates relative to the box, so the centre is (r, r)
    // wherever the ball is drawn.
    const double r = d / 2.0;
    shadeShape(
        c, x, y, d, d,
        [r](double px, double py) { return (px - r) * (px - r) + (py - r) * (py - r) <= r * r; },
        colour);
}

// Text in balls: every pixel of our lettering becomes a ball.
void ballText(Canvas& c, int x, int y, std::string_view text, int pitch, int d, bool shadow) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int colour = dropColour(static_cast<int>((i * 5 + 1) % 12));
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (!glyphPixel(text[i], col, row)) continue;
                // A letter is 5 columns plus a blank one, so it advances by 6 * pitch: at pitch 10
                // from x 85 the eighth letter starts at 505.
                const int bx = x + static_cast<int>(i) * pitch * 6 + col * pitch;
                const int by = y + row * pitch;
                // The title calls this twice, shadow first, so that the balls cover the shadow
                // wherever the two overlap. The shadow paints every other pixel and falls 4 pixels
                // right and 5 down.
                if (shadow) {
                    for (int yy = 0; yy < d; ++yy)
                        for (int xx = 0; xx < d; ++xx) {
                            const double dx = xx + 0.5 - d / 2.0, dy = yy + 0.5 - d / 2.0;
                            if (dx * dx + dy * dy <= d * d / 4.0 && (xx + yy) % 2 == 0)
                                c.set(bx + xx + 4, by + yy + 5, kBlack);
                        }
                } else {
                    ball(c, bx, by, d, colour);
                }
            }
    }
}

// A drop, with a few dots of spray above it when it is falling.
void fallingDrop(Canvas& c, int x, int y, int shape, int colour, int trail) {
    // The drop is drawn on a small canvas of its own and copied without black and dark grey, so
    // the cell's background stays transparent. The shading goes with it: shadeShape darkens in one
    // of these two colours, so shaded pixels show what lies behind.
    Canvas cell(26, 20);
    drawDrop(cell, 0, 0, shape, colour);
    // The gaps widen with height: a trail of 20 puts dots 1, 4, 8, 13 and 19 pixels above the
    // cell, odd ones left of the middle and even ones right, up to 3 pixels out. Those in the
    // lower half take the drop's colour.
    for (int i = 1; i <= trail; i += 3 + i / 4)
        c.set(x + 13 + (i % 2 ? -1 : 1) * (i / 5), y - i,
              i < trail / 2 ? dropColour(colour) : kDarkGrey);
    for (int yy = 0; yy < 20; ++yy)
        for (int xx = 0; xx < 26; ++xx)
            if (cell.get(xx, yy) != kBlack && cell.get(xx, yy) != kDarkGrey)
                c.set(x + xx, y + yy, cell.get(xx, yy));
}

// Whether a drop at (x, y) would touch a rectangle.
bool touches(int x, int y, int x1, int y1, int x2, int y2) {
    // The 26x20 cell is tested with 4 pixels to spare at the sides and below, and 20 above for the
    // spray. Against x1 = 140 a drop at x 110 is clear, since 110 + 30 is not greater than 140.
    return x + 26 + 4 > x1 && x - 4 < x2 && y + 20 + 4 > y1 && y - 20 < y2;
}

void dropRow(Canvas& c, int x, int y, int count, int step) {
    for (int i = 0; i < count; ++i) {
        Canvas cell(26, 20);
        drawDrop(cell, 0, 0, i % 8, (i * 7 + 3) % 12);
        for (int yy = 0; yy < 20; ++yy)
            for (int xx = 0; xx < 26; ++xx)
                if (cell.get(xx, yy) != kBlack && cell.get(xx, yy) != kDarkGrey)
                    c.set(x + i * step + xx, y + yy, cell.get(xx, yy));
    }
}

} // namespace

Canvas drawLabel() {
    Canvas c(kPictureWidth, kPictureHeight, kBlack);
    // A few drops drift down behind the label.
    Scatter s{7};
    for (int i = 0; i < 26; ++i) {
        // x stays in 8..607 and y in 10..329, so a 26x20 drop ends at (632, 348) at the furthest,
        // inside the picture.
        const int x = s.below(600) + 8, y = s.below(320) + 10;
        if (touches(x, y, 140, 100, 499, 249)) continue;
        fallingDrop(c, x, y, s.below(8), s.below(12), 6 + s.below(20));
    }
    panel(c, 140, 100, 499, 249, kDarkGrey);
    navy(c, 150, 110, 489, 239, 4);
    c.bevel(149, 109, 490, 240, kBlack, kPaleAqua);
    const Lettering big{2, 3, true, 1};
    centred(c, 124, "QUINTAVERA", kYellow, kBlack, big, 150, 489);
    centred(c, 154, "DISK", kYellow, kBlack, big, 150, 489);
    centred(c, 184, "PRESENTS", kWhite, kBlack, {1, 2, true, 2}, 150, 489);
    dropRow(c, 216, 208, 8, 26);
    return c;
}

Canvas drawTitle() {
    Canvas c(kPictureWidth, kPictureHeight, kBlack);
    // Night sky, lighter towards the floor.
    for (int y = 0; y < kPictureHeight; ++y) {
        // One step more blue every 30 rows: 1 up to row 179, 2 from row 180, and 7 from row 330 to
        // the last one, 349.
        const int amount = y < 150 ? 1 : std::min(7, 1 + (y - 150) / 30);
        navy(c, 0, y, kPictureWidth - 1, y, amount);
    }
    // Rain of drops behind the logo.
    Scatter s{1992};
    for (int i = 0; i < 40; ++i) {
        const int x = s.below(614), y = s.below(330);
        // Keeps the drops off the logo with its subtitle, the rules panel and the bottom line. A
        // rejected place is not tried again, so fewer than 40 drops may appear.
        if (touches(x, y, 80, 44, 560, 154) || touches(x, y, 100, 168, 539, 294) ||
            touches(x, y, 180, 306, 460, 330))
            continue;
        fallingDrop(c, x, y, s.below(8), s.below(12), 8 + s.below(30));
    }

    ballText(c, 85, 48, "GLOBRAIN", 10, 10, true);
    ballText(c, 85, 48, "GLOBRAIN", 10, 10, false);
    centred(c, 134, "A FALLING-DROPS PUZZLE", kWhite, kBlue, {2, 2, true, 1});

    panel(c, 100, 168, 539, 294, kDarkGrey);
    c.fill(108, 176, 531, 286, kBlack);
    c.bevel(107, 175, 532, 287, kBlack, kPaleAqua);
    static constexpr const char* kLines[] = {
        "Drops rain into the columns of the board.",
        "Grab the run of like drops at the bottom of a",
        "column and throw it up into another column.",
        "Five or more alike in a column vanish and score.",
        "Keep every column clear of the bottom row!",
    };
    int y = 184;
    for (const char* line : kLines) {
        // The highlight goes by position: the fifth line, at y 264, is yellow. A line inserted
        // before the warning would take the colour from it.
        centredRom(c, y, line, y == 184 + 4 * 20 ? kYellow : kPaleAqua, 108, 531);
        y += 20;
    }
    centred(c, 312, "A QUINTAVERA DISK GAME", kCyan, kBlack, {1, 2, true, 1});
    return c;
}

Canvas drawField() {
    Canvas c(kPictureWidth, kPictureHeight, kBlack);
    navy(c, 0, 0, kPictureWidth - 1, kPictureHeight - 1, 2);

    // Left: best score and the title menu.
    panel(c, 8, 4, 196, 345, kDarkGrey);
    centred(c, 13, "GLOBRAIN", kYellow, kBlack, {2, 2, true, 1}, 8, 196);
    drawShadowText(c, 51, 39, "BEST SCORE", kWhite, kBlack, {1, 1, true, 1});
    // 138 by 28 pixels hold five 26x20 cells with 4 pixels to spare on each side; the SCORE and
    // DROPS wells, 164 wide, hold six.
    well(c, 47, 49, 184, 76);
    drawShadowText(c, 51, 105, "MENU", kWhite, kBlack, {1, 1, true, 1});
    well(c, 45, 117, 160, 322);
    drawShadowText(c, 30, 331, "ESC QUITS THE GAME", kPaleAqua, kBlack, {1, 1, false, 1});

    // Middle: the board stays black; the game draws its frame there.
    c.fill(205, 9, 439, 349, kBlack);

    // Right: score, runs, help and the arrow keys.
    panel(c, 446, 4, 633, 345, kDarkGrey);
    well(c, 458, 14, 621, 84);
    const Lettering small{1, 1, false, 1};
    drawText(c, 464, 20, "F10  ENDS THE GAME", kPaleAqua, small);
    drawText(c, 464, 32, "S    SOUND ON/OFF", kPaleAqua, small);
    drawText(c, 464, 44, "ESC  QUITS", kPaleAqua, small);
    drawText(c, 464, 60, "5 ALIKE IN A COLUMN", kYellow, small);
    drawText(c, 464, 70, "VANISH AND SCORE", kYellow, small);
    drawShadowText(c, 462, 106, "SCORE", kWhite, kBlack, {1, 1, true, 1});
    well(c, 458, 118, 621, 145);
    drawShadowText(c, 462, 180, "DROPS", kWhite, kBlack, {1, 1, true, 1});
    well(c, 458, 192, 621, 219);
    drawShadowText(c, 462, 234, "KEYS", kWhite, kBlack, {1, 1, true, 1});
    well(c, 454, 246, 625, 339);
    drawShadowText(c, 527, 263, "THROW", kCyan, kBlack, {1, 1, true, 1});
    drawShadowText(c, 527, 321, "GRAB", kCyan, kBlack, {1, 1, true, 1});
    drawShadowText(c, 562, 292, "MOVE", kCyan, kBlack, {1, 1, true, 1});
    return c;
}

} // namespace game::assets
