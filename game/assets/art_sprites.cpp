// The sprite sheet: every sprite at the place the game cuts it from.
#include "game/assets/art.h"

#include "game/sprite_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::assets {
namespace {

namespace L = game::layout;

// Drop colours in the order of the sheet's rows.
constexpr int kDropColours[L::kColours] = {kRed, kOrange, kYellow, kLime,    kGreen, kCyan,
                                           kSky, kBlue,   kPurple, kMagenta, kRose,  kBrown};
// Ties this table to the layout's kDropPalette at compile time: changing a colour in one but not
// in the other stops the build.
static_assert([] {
    for (int k = 0; k < L::kColours; ++k)
        if (kDropColours[k] != L::kDropPalette[k]) return false;
    return true;
}());

// Decides the shadow in shadeShape: these bodies are shaded in dark grey, the others, such as red
// or blue, in black.
bool isLight(int colour) {
    switch (colour) {
    case kYellow:
    case kLime:
    case kCyan:
    case kRose:
    case kOrange:
    case kSky:
    case kMagenta:
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------ drop shapes

bool inCircle(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Even-odd rule: a ray to the right of the point flips the answer at each edge it crosses. j
// trails i, starting at the last vertex, so the outline closes by itself. The height test also
// drops horizontal edges, for which the division would be by zero.
bool inPolygon(double x, double y, const double* xs, const double* ys, int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((ys[i] > y) != (ys[j] > y) &&
            x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i])
            in = !in;
    return in;
}

bool inTeardrop(double x, double y) {
    const double cx = 13, cy = 12.2, r = 7.0, apex = 0.6;
    if (inCircle(x, y, cx, cy, r)) return true;
    // The tip is a cone whose sides touch the circle. With d = 11.6 and s = 7 / 11.6 = 0.603 they
    // meet it at y 7.98, where cone and circle both reach 5.58 to either side of x 13, so the
    // outline has no kink.
    const double d = cy - apex, s = r / d, cos2 = 1 - s * s;
    const double tangentY = apex + d * cos2;
    return y >= apex && y <= tangentY && std::fabs(x - cx) <= (y - apex) * s / std::sqrt(cos2);
}

bool inBall(double x, double y) {
    return inCircle(x, y, 13, 10, 8.1);
}

bool inDiamond(double x, double y) {
    // The scaled distances from the centre add up to 1 on the edge, which puts the tips at x 3.4
    // and 22.6 and at y 1.2 and 18.8.
    return std::fabs(x - 13) / 9.6 + std::fabs(y - 10) / 8.8 <= 1;
}

bool inBlock(double x, double y) {
    const double x1 = 5, x2 = 21, y1 = 2.2, y2 = 17.8, r = 3.5;
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    // Clamping finds the nearest point of the rectangle left after taking r off each side, so only
    // the corners are rounded. For (5.2, 2.4) that point is (8.5, 5.7), 4.67 away and more than
    // 3.5: outside.
    const double cx = std::clamp(x, x1 + r, x2 - r), cy = std::clamp(y, y1 + r, y2 - r);
    return inCircle(x, y, cx, cy, r);
}

bool inTriangle(double x, double y) {
    const double xs[] = {13, 23.2, 2.8}, ys[] = {1.2, 18, 18};
    return inPolygon(x, y, xs, ys, 3);
}

bool inStar(double x, double y) {
    double xs[10], ys[10];
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart from straight up, alternate between the outer and the
        // inner radius. A five-pointed star reaches further up than down, hence a centre below the
        // middle of the cell: after the 0.88 squeeze the tips span y 1.3 to 19.2.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? 5.0 : 11.2;
        xs[i] = 13 + r * std::cos(a);
        ys[i] = 11.2 + r * std::sin(a) * 0.88;
    }
    return inPolygon(x, y, xs, ys, 10);
}

bool inHeart(double x, double y) {
    // Two lobes and a point.
    if (inCircle(x, y, 8.6, 7.0, 5.2) || inCircle(x, y, 17.4, 7.0, 5.2)) return true;
    // The upper corners lie almost on the outer edges of the lobes, which at y 8.6 are at x 3.65
    // and 22.35, so the sides run on without a visible step.
    const double xs[] = {3.7, 22.3, 13}, ys[] = {8.6, 8.6, 18.6};
    return inPolygon(x, y, xs, ys, 3);
}

bool inCross(double x, double y) {
    const double dx = std::fabs(x - 13), dy = std::fabs(y - 10);
    return (dx <= 3.2 && dy <= 8.6) || (dy <= 3.2 && dx <= 9.6);
}

// Indexed by the shape number that drawDrop and the sheet use, so the order matters: swapping two
// entries swaps their sprites.
const Inside kShapes[L::kShapes] = {inTeardrop, inBall, inDiamond, inBlock,
                                    inTriangle, inStar, inHeart,   inCross};

// ------------------------------------------------------------ small pieces

Lettering plateText() {
    return {1, 2, false, 1};
}

void centredText(Canvas& c, int x1, int x2, int y, std::string_view text, int colour,
                 const Lettering& style, int shadow = -1) {
    // A shadow of -1 means none, since 0 is a real palette index. The shadow goes first so that
    // the text covers it where they overlap.
    const int x = x1 + (x2 - x1 + 1 - textWidth(text, style)) / 2;
    if (shadow >= 0) drawText(c, x + 1, y + 1, text, shadow, style);
    drawText(c, x, y, text, colour, style);
}

// A raised plate: outline, light and dark edges, face.
void plate(Canvas& c, const L::Rect& r, int face, int light, int dark) {
    c.fill(r.x1, r.y1, r.x2, r.y2, kBlack);
    c.fill(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, face);
    c.bevel(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, light, dark);
}

// Seven-segment digit in a 26x20 cell; unlit segments are faint.
void segmentDigit(Canvas& c, int x, int y, int digit, int lit, int unlit) {
    // a b c d e f g
    static constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                    0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // A negative digit lights nothing and leaves only the faint segments; the sheet's blank digit
    // is drawn this way.
    const unsigned on = digit >= 0 ? kSegments[digit] : 0;
    c.fill(x, y, x + 25, y + 19, kBlack);
    // Left, right, top, middle and bottom of the figure. Segments are two pixels thick, so it
    // fills x 6 to 19 and y 2 to 17 of the cell.
    const int l = x + 6, r = x + 19, t = y + 2, m = y + 9, b = y + 16;
    auto segment = [&](int bit, int x1, int y1, int x2, int y2) {
        for (int yy = y1; yy <= y2; ++yy)
            for (int xx = x1; xx <= x2; ++xx) {
                if (on & (1u << bit))
                    c.set(xx, yy, lit);
                else if ((xx + yy) % 2 == 0)
                    c.set(xx, yy, unlit);
            }
    };
    // Horizontal segments are 10 by 2 pixels and vertical ones 2 by 5; the corners between them
    // stay black, which keeps the segments apart.
    segment(0, l + 2, t, r - 2, t + 1);
    segment(1, r - 1, t + 2, r, m - 1);
    segment(2, r - 1, m + 2, r, b - 1);
    segment(3, l + 2, b, r - 2, b + 1);
    segment(4, l, m + 2, l + 1, b - 1);
    segment(5, l, t + 2, l + 1, m - 1);
    segment(6, l + 2, m, r - 2, m + 1);
    // A lit segment gets a bright core so the digits read at a glance.
    if (lit == kYellow)
        for (int yy = y; yy < y + 20; ++yy)
            for (int xx = x; xx < x + 26; ++xx)
                if (c.get(xx, yy) == kYellow && c.get(xx - 1, yy) == kYellow &&
                    c.get(xx, yy - 1) == kYellow && c.get(xx + 1, yy) != kYellow)
                    c.set(xx, yy, kOrange);
}

void valuePlate(Canvas& c, const L::Rect& r) {
    plate(c, r, kPaleAqua, kWhite, kDarkGrey);
}

void settingDigit(Canvas& c, const L::Rect& r, int digit) {
    valuePlate(c, r);
    // Works for a single digit, 0 to 9; a larger value would give some other character.
    const std::string text(1, static_cast<char>('0' + digit));
    centredText(c, r.x1, r.x2, r.y1 + 3, text, kBlue, {2, 2, false, 1}, kWhite);
}

void speaker(Canvas& c, const L::Rect& r, bool on) {
    valuePlate(c, r);
    const int x = r.x1, y = r.y1;
    c.fill(x + 4, y + 7, x + 6, y + 12, kBlack);
    // The cone opens by one pixel up and down per column, from 6 rows high to 14.
    for (int i = 0; i < 5; ++i)
        c.fill(x + 7 + i, y + 7 - i, x + 7 + i, y + 12 + i, kBlack);
    if (on) {
        // Sound waves.
        for (int radius : {4, 7})
            for (int yy = -8; yy <= 8; ++yy)
                for (int xx = 1; xx <= 9; ++xx) {
                    // Each wave is a ring about one pixel thick, cut off at 0.8 of its radius in
                    // height so that only the part facing right is left: 3 rows either way for
                    // radius 4, 5 for radius 7.
                    const double d = std::sqrt(double(xx * xx + yy * yy));
                    if (std::fabs(d - radius) < 0.6 && std::abs(yy) <= radius * 0.8)
                        c.set(x + 12 + xx, y + 9 + yy + (yy >= 0 ? 1 : 0), kGreen);
                }
    } else {
        // Two crossing strokes, each two pixels wide, over the same six rows as the speaker's box.
        for (int i = 0; i < 6; ++i) {
            c.fill(x + 14 + i, y + 7 + i, x + 15 + i, y + 7 + i, kRed);
            c.fill(x + 19 - i, y + 7 + i, x + 20 - i, y + 7 + i, kRed);
        }
    }
}

void menuItem(Canvas& c, const L::Rect& r, std::string_view text, bool selected) {
    if (selected) {
        plate(c, r, kBlue, kSky, kBlack);
        centredText(c, r.x1, r.x2, r.y1 + 3, text, kYellow, plateText(), kBlack);
        // Pointers at both ends mark the chosen item, where the text leaves
        // room for them.
        if (textWidth(text, plateText()) + 24 <= r.width())
            for (int i = 0; i < 4; ++i) {
                // Each column is two pixels shorter than the one before, which gives triangles
                // pointing inwards. Gap and triangle take 8 pixels at each end, within the 12 per
                // side that the width test reserves.
                c.fill(r.x1 + 4 + i, r.y1 + 6 + i, r.x1 + 4 + i, r.y2 - 6 - i, kWhite);
                c.fill(r.x2 - 4 - i, r.y1 + 6 + i, r.x2 - 4 - i, r.y2 - 6 - i, kWhite);
            }
    } else {
        plate(c, r, kPaleAqua, kWhite, kDarkGrey);
        centredText(c, r.x1, r.x2, r.y1 + 3, text, kBlack, plateText(), kWhite);
    }
}

void arrowKey(Canvas& c, const L::Rect& r, int direction, bool pressed) {
    c.fill(r.x1, r.y1, r.x2, r.y2, kBlack);
    const int o = pressed ? 1 : 0;
    c.fill(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, kDarkGrey);
    // Unpressed, the cap ends at y2 - 3 and leaves two dark rows below it as the side of the key.
    // Pressed, it moves one pixel right and down and covers one of them; the arrow moves with it.
    c.fill(r.x1 + 1 + o, r.y1 + 1 + o, r.x2 - 2 + o, r.y2 - 3 + o, kPaleAqua);
    if (!pressed) {
        c.bevel(r.x1 + 1, r.y1 + 1, r.x2 - 2, r.y2 - 3, kWhite, kDarkGrey);
        c.fill(r.x1 + 1, r.y2 - 2, r.x2 - 1, r.y2 - 1, kDarkGrey);
    } else {
        c.bevel(r.x1 + 2, r.y1 + 2, r.x2 - 1, r.y2 - 2, kDarkGrey, kPaleAqua);
    }
    const int cx = r.x1 + 12 + o, cy = r.y1 + 8 + o;
    const int ink = pressed ? kRed : kBlack;
    // The head is built from its tip backwards: slice i is 2i + 1 pixels across, so 1, 3, 5, 7 and
    // 9.
    for (int i = 0; i <= 4; ++i) {
        switch (direction) {
        case L::kLeft:
            c.fill(cx - 5 + i, cy - i, cx - 5 + i, cy + i, ink);
            break;
        case L::kRight:
            c.fill(cx + 5 - i, cy - i, cx + 5 - i, cy + i, ink);
            break;
        case L::kUp:
            c.fill(cx - i, cy - 5 + i, cx + i, cy - 5 + i, ink);
            break;
        default:
            c.fill(cx - i, cy + 5 - i, cx + i, cy + 5 - i, ink);
            break;
        }
    }
    // The shaft, three pixels across, starts right behind the head and runs six pixels back. A
    // direction other than left, right or up is drawn as down, here and in the head.
    switch (direction) {
    case L::kLeft:
        c.fill(cx, cy - 1, cx + 5, cy + 1, ink);
        break;
    case L::kRight:
        c.fill(cx - 5, cy - 1, cx, cy + 1, ink);
        break;
    case L::kUp:
        c.fill(cx - 1, cy, cx + 1, cy + 5, ink);
        break;
    default:
        c.fill(cx - 1, cy - 5, cx + 1, cy, ink);
        break;
    }
}

// ------------------------------------------------------------ the frame
//
// Metal pillars left and right of the board, a beam on top, a rail below.
// The game paints its two level bars into the grooves of the pillars
// (x 11..14 of the left tiles, x 2..5 of the right ones, from y 15 of the
// top corners down).

void rivet(Canvas& c, int x, int y) {
    c.set(x, y, kWhite);
    c.set(x + 1, y, kPaleAqua);
    c.set(x, y + 1, kPaleAqua);
    c.set(x + 1, y + 1, kDarkGrey);
}

// One row of a pillar; side 0 left, 1 right. The board lies to the right of
// the left pillar and to the left of the right one.
void pillarRow(Canvas& c, int x, int y, int side) {
    for (int i = 0; i < 26; ++i) {
        int colour = kPaleAqua;
        // A dark line left of the groove and a white one right of it, columns 10 and 15, make it
        // look cut in; the right pillar has them at 1 and 6.
        if (side == 0) {
            if (i == 0 || i >= 24)
                colour = kBlack;
            else if (i == 1 || i == 15)
                colour = kWhite;
            else if (i == 9 || i == 10 || i == 23)
                colour = kDarkGrey;
            else if (i >= 11 && i <= 14)
                colour = kBlack; // the groove the level bar is painted into
        } else {
            if (i == 0 || i == 25)
                colour = kBlack;
            else if (i == 1 || i == 24)
                colour = kDarkGrey;
            else if (i >= 2 && i <= 5)
                colour = kBlack;
            else if (i == 6 || i == 8)
                colour = kWhite;
        }
        c.set(x + i, y, colour);
    }
}

void pillar(Canvas& c, int x, int y, int side, int fromRow = 0, int toRow = 19) {
    for (int r = fromRow; r <= toRow; ++r)
        pillarRow(c, x, y + r, side);
    // The rivet ignores fromRow and toRow: a corner that draws only part of the pillar still gets
    // one at row 9.
    rivet(c, side == 0 ? x + 4 : x + 17, y + 9);
}

void beamRows(Canvas& c, int x1, int x2, int y) {
    c.fill(x1, y, x2, y, kBlack);
    c.fill(x1, y + 1, x2, y + 1, kWhite);
    c.fill(x1, y + 2, x2, y + 12, kPaleAqua);
    c.fill(x1, y + 13, x2, y + 13, kDarkGrey);
    c.fill(x1, y + 14, x2, y + 14, kBlack);
    c.fill(x1, y + 15, x2, y + 19, kBlack);
}

void topEdge(Canvas& c, int x, int y) {
    beamRows(c, x, x + 25, y);
    for (int i = 0; i < 26; i += 2)
        c.set(x + i, y + 12, kDarkGrey);
    rivet(c, x + 12, y + 6);
}

void topCorner(Canvas& c, int x, int y, int side) {
    beamRows(c, x, x + 25, y);
    pillar(c, x, y, side, 14, 19);
    // Outer side of the pillar closes the beam.
    const int outer = side == 0 ? x : x + 25;
    c.fill(outer, y, outer, y + 19, kBlack);
    c.fill(side == 0 ? x + 1 : x + 24, y + 1, side == 0 ? x + 1 : x + 24, y + 19,
           side == 0 ? kWhite : kDarkGrey);
    // The groove starts below the beam.
    const int g1 = side == 0 ? x + 10 : x + 1, g2 = side == 0 ? x + 15 : x + 6;
    // Row 14 caps the groove. From row 15 on it is one pixel narrower at each end, columns 11 to
    // 14 on the left and 2 to 5 on the right, in line with pillarRow, so the channel runs on
    // straight into the tile below.
    c.fill(g1, y + 14, g2, y + 14, kDarkGrey);
    c.fill(g1 + 1, y + 15, g2 - 1, y + 19, kBlack);
    rivet(c, side == 0 ? x + 4 : x + 18, y + 6);
    c.set(outer, y, kBlack);
}

void separatorShelf(Canvas& c, int y, int x1, int x2) {
    // Paints rows 7 to 12 only, so the caller chooses the background: black in the middle tiles,
    // the pillar at the left end.
    c.fill(x1, y + 7, x2, y + 7, kWhite);
    c.fill(x1, y + 8, x2, y + 11, kPaleAqua);
    c.fill(x1, y + 12, x2, y + 12, kDarkGrey);
}

void separatorMiddle(Canvas& c, int x, int y, bool last) {
    c.fill(x, y, x + 25, y + 19, kBlack);
    separatorShelf(c, y, x, x + 25);
    // The gate through which the next drop falls into its column.
    c.fill(x + 8, y + 8, x + 17, y + 11, kBlack);
    // Dark above and to the left, light below: the reverse of a raised edge, so the gate looks
    // sunk into the shelf. Its 10 columns leave 8 on either side.
    c.fill(x + 8, y + 8, x + 17, y + 8, kDarkGrey);
    c.fill(x + 8, y + 8, x + 8, y + 11, kDarkGrey);
    c.fill(x + 9, y + 11, x + 17, y + 11, kPaleAqua);
    c.set(x + 12, y + 10, kDarkGrey);
    c.set(x + 13, y + 10, kDarkGrey);
    rivet(c, x + 3, y + 9);
    rivet(c, x + 21, y + 9);
    if (!last) {
        // A post between this column and the next.
        c.fill(x + 24, y + 2, x + 24, y + 17, kPaleAqua);
        c.fill(x + 25, y + 2, x + 25, y + 17, kDarkGrey);
        c.set(x + 24, y + 2, kWhite);
    }
}

void separatorEnd(Canvas& c, int x, int y, int side) {
    pillar(c, x, y, side);
    // A bracket holds the shelf.
    if (side == 0) {
        // Begins at column 16, right of the groove and its white line at 15, so the channel for
        // the level bar stays open. The right end is the plain pillar.
        separatorShelf(c, y, x + 16, x + 25);
        c.fill(x + 16, y + 13, x + 22, y + 13, kDarkGrey);
    }
}

void railRows(Canvas& c, int x1, int x2, int y) {
    c.fill(x1, y, x2, y + 19, kBlack);
    c.fill(x1, y + 13, x2, y + 13, kWhite);
    c.fill(x1, y + 14, x2, y + 16, kPaleAqua);
    c.fill(x1, y + 17, x2, y + 17, kDarkGrey);
    // The dots start anew in each tile: they fall at 0, 4 and so on to 24, so the first one of the
    // next tile is only 2 pixels further on.
    for (int i = x1; i <= x2; i += 4)
        c.set(i, y + 15, kDarkGrey);
}

void bottomEdge(Canvas& c, int x, int y) {
    railRows(c, x, x + 25, y);
}

void bottomCorner(Canvas& c, int x, int y, int side) {
    railRows(c, x, x + 25, y);
    pillar(c, x, y, side, 0, 17);
    // The grooves end above this row; the pillar is closed at its foot.
    const int g1 = side == 0 ? x + 10 : x + 1, g2 = side == 0 ? x + 15 : x + 6;
    // Paints over the groove that pillar has just drawn; the dark row and the white one under it
    // form the lip at its lower end.
    c.fill(g1, y, g2, y + 17, kPaleAqua);
    c.fill(g1, y, g2, y, kDarkGrey);
    c.fill(g1, y + 1, g2, y + 1, kWhite);
    c.fill(x, y + 18, x + 25, y + 18, kDarkGrey);
    c.fill(x, y + 19, x + 25, y + 19, kBlack);
    rivet(c, side == 0 ? x + 4 : x + 18, y + 8);
    rivet(c, side == 0 ? x + 18 : x + 10, y + 8);
}

// ------------------------------------------------------------ the player

// The carrier rides the rail: two arms around the cell that holds the drops.
void markerPiece(Canvas& c, int x, int y, int side) {
    railRows(c, x, x + 25, y);
    // Body of the arm, rounded towards the outside.
    auto inside = [side](double px, double py) {
        // Mirroring x lets one outline describe both arms. The arm runs flat to the tile's edge on
        // the side of the drops and is round at the other end, a circle centred 14 pixels in.
        const double ax = side == 0 ? px : 26 - px;
        if (py < 6 || py > 17.5 || ax < 8) return false;
        return ax >= 14 || inCircle(ax, py, 14, 11.75, 5.9);
    };
    shadeShape(c, x, y, 26, 20, inside, kSky);
    // Wheel on the rail.
    const int wx = side == 0 ? x + 12 : x + 13;
    // The limit of 5 drops just the four corners of the 5x5 square, where the sum is 8, and leaves
    // 21 pixels.
    for (int yy = -2; yy <= 2; ++yy)
        for (int xx = -2; xx <= 2; ++xx)
            if (xx * xx + yy * yy <= 5)
                c.set(wx + xx, y + 16 + yy, xx + yy < 0 ? kPaleAqua : kDarkGrey);
    c.set(wx, y + 16, kBlack);
    // Signal lamp at the tip of the arm.
    const int lx = side == 0 ? x + 22 : x + 3;
    c.fill(lx, y + 6, lx + 1, y + 7, kYellow);
    c.set(lx, y + 6, kWhite);
}

void emptyHand(Canvas& c, int x, int y) {
    railRows(c, x, x + 25, y);
    // The open tray between the arms.
    c.fill(x, y + 12, x + 25, y + 12, kWhite);
    // The tray covers the rail in the same colour as the arms, so the three tiles read as one
    // carrier.
    c.fill(x, y + 13, x + 25, y + 16, kSky);
    c.fill(x, y + 17, x + 25, y + 17, kBlue);
    for (int i = 0; i < 26; i += 3)
        c.set(x + i, y + 15, kBlue);
    // A faint outline shows where the drops will sit.
    for (int i = 5; i <= 20; i += 2) {
        // These two rows and the two columns below dot a box from (4, 1) to (21, 10) of the cell.
        c.set(x + i, y + 10, kDarkGrey);
        c.set(x + i, y + 1, kDarkGrey);
    }
    for (int j = 1; j <= 10; j += 2) {
        c.set(x + 4, y + j, kDarkGrey);
        c.set(x + 21, y + j, kDarkGrey);
    }
}

// ------------------------------------------------------------ cells

void noPreview(Canvas& c, int x, int y) {
    c.fill(x, y, x + 25, y + 19, kBlack);
    // A closed shutter.
    c.fill(x + 3, y + 2, x + 22, y + 17, kDarkGrey);
    // The slats repeat every 3 rows: one light and two dark, the second dark row being left over
    // from the fill.
    for (int r = 0; r < 5; ++r) {
        c.fill(x + 4, y + 3 + r * 3, x + 21, y + 3 + r * 3, kPaleAqua);
        c.fill(x + 4, y + 4 + r * 3, x + 21, y + 4 + r * 3, kDarkGrey);
    }
    c.frame(x + 3, y + 2, x + 22, y + 17, kBlack);
}

void deadBlock(Canvas& c, int x, int y) {
    c.fill(x, y, x + 25, y + 19, kBlack);
    c.fill(x + 1, y + 1, x + 24, y + 18, kPaleAqua);
    // Scaling the coordinates by 3 and 5 takes the dither thresholds out of their usual order, so
    // the grain differs from an even dither.
    for (int yy = y + 2; yy <= y + 17; ++yy)
        for (int xx = x + 2; xx <= x + 23; ++xx)
            if (bayer(xx * 3, yy * 5) < 3) c.set(xx, yy, kDarkGrey);
    c.bevel(x + 1, y + 1, x + 24, y + 18, kWhite, kDarkGrey);
    // Cracks.
    c.line(x + 6, y + 2, x + 9, y + 7, kDarkGrey);
    c.line(x + 9, y + 7, x + 8, y + 11, kDarkGrey);
    c.line(x + 9, y + 7, x + 14, y + 9, kDarkGrey);
    c.line(x + 14, y + 9, x + 19, y + 8, kDarkGrey);
    c.line(x + 19, y + 8, x + 23, y + 12, kDarkGrey);
    c.line(x + 14, y + 10, x + 16, y + 17, kDarkGrey);
    // Runs one pixel right of and below the first crack, as its lit edge, and comes last so that
    // it stays on top.
    c.line(x + 7, y + 3, x + 10, y + 8, kWhite);
}

void gameOverPicture(Canvas& c, int x, int y, int k) {
    static constexpr char kLetters[] = "GAMEOVER";
    c.fill(x, y, x + 25, y + 19, kBlack);
    c.fill(x + 1, y + 1, x + 24, y + 18, kRed);
    c.bevel(x + 1, y + 1, x + 24, y + 18, kRose, kBrown);
    // k picks one letter, 0 to 7; the eight pictures in order spell GAMEOVER.
    const std::string text(1, kLetters[k]);
    const Lettering style{2, 2, false, 1};
    centredText(c, x, x + 25, y + 3, text, kYellow, style, kBlack);
}

// The rest of the sheet: a little assembled board, so that the pieces can be
// judged together.
void sampleBoard(Canvas& c) {
    const int x0 = 416, y0 = 20;
    for (int col = 17; col <= 21; ++col)
        if (col != 19) topEdge(c, L::cell(col, 1).x1, y0);
    for (int col = 17; col <= 21; ++col) {
        const auto r = L::cell(col, 2);
        // Steps of 3 modulo 8 and of 5 modulo 12 give the five columns different drops: shapes 3,
        // 6, 1, 4, 7 in colours 1, 6, 11, 4, 9.
        drawDrop(c, r.x1, r.y1, (col * 3) % 8, (col * 5) % 12);
    }
    for (int col = 17; col <= 20; ++col)
        separatorMiddle(c, L::cell(col, 3).x1, L::cell(col, 3).y1, false);
    for (int col = 17; col <= 21; ++col) {
        const auto r = L::cell(col, 4);
        drawEmptyCell(c, r.x1, r.y1);
        pillar(c, x0, r.y1, 0);
        pillar(c, L::cell(22, 4).x1, r.y1, 1);
    }
    bottomEdge(c, L::cell(21, 5).x1, L::cell(21, 5).y1);
}

} // namespace

// ------------------------------------------------------------ shared

std::array<gfx::Rgb, 16> palette() {
    // An entry's position is the index that the pixels hold, so reordering the list recolours
    // every picture. Each component is a multiple of 0x55, that is, two bits per channel.
    return {{{0x00, 0x00, 0x00},
             {0x55, 0x55, 0xFF},
             {0x00, 0xAA, 0x00},
             {0x55, 0xFF, 0xFF},
             {0xFF, 0x00, 0x00},
             {0xFF, 0x55, 0xFF},
             {0xAA, 0x55, 0x00},
             {0xAA, 0xFF, 0xFF},
             {0x55, 0x55, 0x55},
             {0x00, 0xAA, 0xFF},
             {0xAA, 0xFF, 0x00},
             {0xAA, 0x00, 0xFF},
             {0xFF, 0xAA, 0xAA},
             {0xFF, 0xAA, 0x00},
             {0xFF, 0xFF, 0x55},
             {0xFF, 0xFF, 0xFF}}};
}

int dropColour(int k) {
    // k is not checked and must be 0 to 11.
    return kDropColours[k];
}

void shadeShape(Canvas& c, int x0, int y0, int w, int h, const Inside& inside, int body) {
    // The first pass builds a mask of the shape and finds its extent. The shading needs both: it
    // looks at neighbouring pixels and measures from the middle of the shape rather than of the
    // box.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int cover = 0;
            // Sixteen samples, at 1/8, 3/8, 5/8 and 7/8 across and down; a pixel belongs to the
            // shape when at least half of them are inside.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    cover += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
            if (cover >= 8) {
                mask[static_cast<std::size_t>(y) * w + x] = 1;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    // No pixel was covered, so the extent still holds its starting values and means nothing.
    if (maxX < 0) return;
    auto in = [&](int x, int y) {
        // Places beyond the box count as outside the shape, so the rim test may ask for x + 1 and
        // y + 1 at the last column and row.
        return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<std::size_t>(y) * w + x];
    };
    // The + 1 counts the full width of the last pixel: the block covers columns 5 to 20, which
    // gives cx = 13 and rx = 8.
    const double cx = (minX + maxX + 1) / 2.0, cy = (minY + maxY + 1) / 2.0;
    const double rx = std::max(1.0, (maxX - minX + 1) / 2.0),
                 ry = std::max(1.0, (maxY - minY + 1) / 2.0);
    const int shadow = isLight(body) ? kDarkGrey : kBlack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) continue;
            // u and v run from about -1 to 1 across the shape, so the light falls alike on small
            // and large ones. In the block, pixel (18, 15) has u = v = 0.69.
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            const bool rimLow = !in(x + 1, y) || !in(x, y + 1) || !in(x + 1, y + 1);
            // Grows towards the lower right, and faster downwards than sideways; at that pixel of
            // the block it is 0.93.
            const double d = 0.55 * u + 0.8 * v;
            // Distance from the centre of the highlight, which sits above and to the left of the
            // middle.
            const double hl = std::hypot(u + 0.36, (v + 0.42) * 1.1);
            int colour = body;
            const bool checker = (x0 + x + y0 + y) % 2 == 0;
            // The first match wins: highlight, then the dark rim, then the shaded side. Chequered
            // pixels soften the steps between them; the block's pixel (18, 15), with 0.93 above
            // 0.62, lies in such a zone.
            if (hl < 0.2)
                colour = kWhite;
            else if (hl < 0.32)
                colour = checker ? kWhite : body;
            else if (rimLow && d > 0.05)
                colour = shadow;
            else if (d > 0.62)
                colour = checker ? shadow : body;
            c.set(x0 + x, y0 + y, colour);
        }
}

void drawEmptyCell(Canvas& c, int x, int y) {
    c.fill(x, y, x + 25, y + 19, kBlack);
    // Faint marks where four cells meet; columns 11 and 12, where the aim
    // line runs, stay black.
    c.set(x, y, kDarkGrey);
    c.set(x + 25, y, kDarkGrey);
    c.set(x, y + 19, kDarkGrey);
    c.set(x + 25, y + 19, kDarkGrey);
}

void drawDrop(Canvas& c, int x, int y, int shape, int colour) {
    // The cell comes first because shadeShape touches only pixels inside the shape and would leave
    // the old background around it.
    drawEmptyCell(c, x, y);
    shadeShape(c, x, y, 26, 20, kShapes[shape], dropColour(colour));
}

Canvas drawSpriteSheet() {
    Canvas c(kPictureWidth, kPictureHeight, kBlack);
    // A dark backdrop makes the unused parts of the sheet easy to tell.
    c.dither(0, 0, 639, 349, kBlack, kBlue, 1);

    for (int d = 0; d < 10; ++d) {
        // Places come from the layout, so a sprite is moved there and not here.
        const auto r = L::scoreDigit(d);
        segmentDigit(c, r.x1, r.y1, d, kYellow, kDarkGrey);
        settingDigit(c, L::settingDigit(d), d);
    }
    segmentDigit(c, L::kBlankDigit.x1, L::kBlankDigit.y1, -1, kYellow, kDarkGrey);
    for (int s = 0; s < L::kShapes; ++s)
        for (int k = 0; k < L::kColours; ++k) {
            const auto r = L::drop(s, k);
            drawDrop(c, r.x1, r.y1, s, k);
        }
    for (int k = 0; k < L::kGameOverPictures; ++k)
        gameOverPicture(c, L::gameOver(k).x1, L::gameOver(k).y1, k);

    static constexpr const char* kItems[L::kMenuItems] = {
        "PLAY", "HIGH SCORES", "LEVEL", "SET", "WIDTH", "SOUND", "SAVE SETTINGS"};
    // Texts and rectangles are matched by index, so kItems must keep the order of kMenuNormal and
    // kMenuSelected.
    for (int i = 0; i < L::kMenuItems; ++i) {
        menuItem(c, L::kMenuNormal[i], kItems[i], false);
        menuItem(c, L::kMenuSelected[i], kItems[i], true);
    }
    plate(c, L::kDemoLabel, kMagenta, kWhite, kPurple);
    centredText(c, L::kDemoLabel.x1, L::kDemoLabel.x2, L::kDemoLabel.y1 + 3, "- DEMO -", kWhite,
                plateText(), kPurple);

    // a serves as both index and direction, so the arrow rectangles must follow the values of
    // kLeft, kRight and kUp.
    for (int a = 0; a < L::kArrows; ++a) {
        arrowKey(c, L::kArrowNormal[a], a, false);
        arrowKey(c, L::kArrowPressed[a], a, true);
    }

    // Drawn before the frame and carrier tiles, which therefore win wherever the sample shares a
    // cell with them.
    sampleBoard(c);
    topCorner(c, L::kCornerTopLeft.x1, L::kCornerTopLeft.y1, 0);
    topCorner(c, L::kCornerTopRight.x1, L::kCornerTopRight.y1, 1);
    topEdge(c, L::kEdgeTop.x1, L::kEdgeTop.y1);
    pillar(c, L::kEdgeLeft.x1, L::kEdgeLeft.y1, 0);
    pillar(c, L::kEdgeRight.x1, L::kEdgeRight.y1, 1);
    separatorEnd(c, L::kSeparatorLeft.x1, L::kSeparatorLeft.y1, 0);
    separatorMiddle(c, L::kSeparatorMiddle.x1, L::kSeparatorMiddle.y1, false);
    // The last column goes without a post, as the right pillar follows it.
    separatorMiddle(c, L::kSeparatorLast.x1, L::kSeparatorLast.y1, true);
    separatorEnd(c, L::kSeparatorRight.x1, L::kSeparatorRight.y1, 1);
    bottomCorner(c, L::kCornerBottomLeft.x1, L::kCornerBottomLeft.y1, 0);
    bottomCorner(c, L::kCornerBottomRight.x1, L::kCornerBottomRight.y1, 1);
    bottomEdge(c, L::kEdgeBottom.x1, L::kEdgeBottom.y1);
    markerPiece(c, L::kMarkerLeft.x1, L::kMarkerLeft.y1, 0);
    emptyHand(c, L::kEmptyHand.x1, L::kEmptyHand.y1);
    markerPiece(c, L::kMarkerRight.x1, L::kMarkerRight.y1, 1);

    speaker(c, L::kSoundOn, true);
    speaker(c, L::kSoundOff, false);
    noPreview(c, L::kNoPreview.x1, L::kNoPreview.y1);
    drawEmptyCell(c, L::kEmptyCell.x1, L::kEmptyCell.y1);
    deadBlock(c, L::kDeadBlock.x1, L::kDeadBlock.y1);
    return c;
}

} // namespace game::assets
