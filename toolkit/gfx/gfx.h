// The graphics kit (namespace kvl::gfx): the drawing operations of the
// survey program's toolkit, over the platform's video pages. VGA mode 18
// (640x480, 16 colours), pages 0 (shown) and 1. Pixels: x right, y down.
// Colours are palette indices 0..15.
//
// Kit state (colour, cursor, clip region, pages, function, justification,
// font height, box depth) is global, as the toolkit expects; gfxReset()
// returns it to the state after gfxSetMode.
//
// Conventions of every operation below:
// - Rectangles are inclusive; one with minx > maxx or miny > maxy is empty
//   and draws or copies nothing.
// - "Clipped" operations write only inside the clip region, the others only
//   inside the screen; nothing ever writes outside the screen. In text mode
//   (no pages) drawing does nothing, while the kit state still changes.
// - Drawing operations leave the cursor where it was unless they say
//   otherwise (gfxLineTo, gfxLineRel, gfxDashRel, gfxPrint move it).
// - The drawing function (gfxSetFunction) applies to every pixel write of
//   points, lines, dashed lines, rectangles, boxes, discs, flood fills,
//   polygons and text. Page transfers, save / restore, image puts and run
//   images copy their pixels unchanged.
// - Coordinates are plain ints; lines limit theirs to +-2^24, far beyond
//   any screen, so no input overflows.
#pragma once

#include <cstdint>

namespace kvl::gfx {

// A rectangle of the kit: minx, maxx, miny, maxy, all inclusive.
struct GfxRect {
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
};

// The rectangle from corner (x1, y1) to corner (x2, y2), both inclusive: the
// corners in the order the rest of the code writes them.
constexpr GfxRect gfxRect(int x1, int y1, int x2, int y2) {
    return {x1, x2, y1, y2};
}

// ---- modes
// 18: 640x480x16 (the platform's mode 0x12, two pages); 16: 640x350x16; 3:
// text. A mode the platform does not know leaves the mode as it was. Every
// call, -1 included (which keeps the mode), then resets the kit as gfxReset.
void gfxSetMode(int mode);
int gfxGetMode();
int gfxTestMode(int mode, int pages); // 1 if available with that many pages, else 0
int gfxMaxX();                        // 639 (the screen's last column; 79 in text mode)
int gfxMaxY();                        // 479 (350-line mode 349; 24 in text mode)
// The kit state after a mode change, pages untouched: colour 15, cursor
// (0, 0), clip the whole screen, active page 0, shown page 0, hidden page 1,
// function 0 (replace), justification (-1, -1), font height 16, box depth 1, 1.
void gfxReset();

// ---- colour, cursor, function
void gfxSetColor(int c); // kept modulo 16
int gfxGetColor();
// 0 replace, 1 and, 2 or, 3 exclusive-or: for every later pixel write (see
// above). Other values are ignored.
void gfxSetFunction(int f);
int gfxGetFunction();
void gfxMove(int x, int y);
void gfxMoveRel(int dx, int dy);
int gfxGetX();
int gfxGetY();

// ---- clipped drawing (the clip region applies)
// The region is stored limited to the screen (gfxGetClip returns that part).
void gfxSetClip(const GfxRect& r);
GfxRect gfxGetClip();
// Lines are Bresenham lines with both end points drawn: along the major
// axis, step i from the start has the minor coordinate start +
// floor((2 i |d minor| + |d major|) / (2 |d major|)) in the line's direction
// (halfway cases step early); x is the major axis when |dx| >= |dy|. Joined
// lines draw the shared point twice, which exclusive-or erases again.
void gfxLineTo(int x, int y); // from the cursor, which moves to (x, y)
void gfxLineRel(int dx, int dy);
// The same line; pixel i from the start (i = 0 at the cursor) is drawn when
// bit 15 - i % 16 of the pattern is set. Each call starts at bit 15.
void gfxDashRel(int dx, int dy, std::uint16_t pattern);
void gfxPoint(int x, int y);
void gfxFillRectClipped(const GfxRect& r);
// Outline: the top and bottom h rows and the left and right v columns of r,
// each pixel written once (so an exclusive-or box is a clean outline); sides
// thicker than half the box make it solid.
void gfxBox(const GfxRect& r);
void gfxSetBoxDepth(int h,
                    int v); // top and bottom h rows, left and right v columns; below 1 counts as 1
// Filled disc centred at the cursor: the pixels (x, y) with
// dx * dx + dy * dy <= r * r + r, that is whose centre lies nearer than
// r + 1/2; so it spans exactly 2r + 1 pixels across both axes (radius 0 is
// one pixel, 1 a 3x3 square, 2 has 21 pixels). A negative radius, or one
// beyond 2^24, draws nothing.
void gfxCircle(int radius);
// Flood fill: the 4-connected region of pixels of the colour of (x, y) that
// contains (x, y) and lies inside the clip region becomes the current colour
// (through the drawing function). Diagonal gaps do not leak, so an 8-connected
// line (any kit line) is a tight border. A seed outside the clip region, or a
// fill that would not change the seed's colour, does nothing. No recursion;
// the seed stack is kept between calls.
void gfxPaint(int x, int y); // flood fill of the region of (x, y)'s colour
// Filled polygon of n vertices, points = x0, y0, x1, y1, ...; the outline
// closes from the last vertex to the first. Filled: the even-odd interior,
// sampled at pixel centres (an edge counts on the rows from its upper to
// just above its lower end), together with every edge drawn as gfxLineTo
// would from vertex i to vertex i + 1; each pixel is written once. One
// vertex is a point, two a line drawn there and back. `work` is not used:
// the kit keeps scratch space of its own (it may be null).
void gfxPolygonFill(const int* points, int* work, int n);

// ---- unclipped drawing (clipped to the screen only)
void gfxFillRect(const GfxRect& r);

// ---- pages (0 and 1; other numbers are ignored)
void gfxSetPage(int p); // the page all drawing writes
int gfxGetPage();
void gfxSetVisualPage(int p);
int gfxGetVisualPage();
void gfxSetHiddenPage(int p);
int gfxGetHiddenPage();
void gfxSaveRect(const GfxRect& r);    // copy exactly r from the active page to the hidden page
void gfxRestoreRect(const GfxRect& r); // and back
// Copies r from page `from` to page `to`, (x, y) the target's lower-left
// corner. Whole 8-pixel columns only: r.minx is rounded down and r.maxx up to
// a column edge, x down (toward minus infinity). Rows are copied exactly.
// What lies off the screen at either end is left out; overlapping copies on
// one page come out as if through a buffer.
void gfxTransfer(const GfxRect& r, int x, int y, int from, int to);

// ---- image blocks: one byte per pixel, rows from the bottom up; the block's
// lower-left corner is the cursor; clipped to the screen, not the clip region.
// gfxGetImage leaves the bytes of pixels off the screen as they were;
// gfxPutImage skips them (the buffer keeps its width-byte rows either way).
int gfxImageSize(int width, int height); // width * height; 0 for an empty block
void gfxGetImage(std::uint8_t* buffer, int width, int height);
void gfxPutImage(const std::uint8_t* buffer, int width, int height);
// (colour, count) byte pairs, filling rows of `width` pixels upward from the
// cursor (lower-left corner), left to right; a run may go on into the next
// row, a count of 0 draws nothing. Colours are taken modulo 16.
void gfxDisplayRuns(const std::uint8_t* map, int runs, int width);

// ---- palette
// DAC registers first .. first + count - 1 from 6-bit triples (the upper two
// bits of each byte are ignored; registers beyond 15 are ignored).
void gfxSetDac(int first, int count, const std::uint8_t* rgb);

// ---- text: ROM font, 8 pixels a character, only the character's pixels
// are drawn; the clip region does not apply
// With n characters and font height h, the text's cells are 8n x h:
// x: -1 leftmost pixel at the cursor, 0 leftmost at x - 4n (centred),
//    1 rightmost pixel at the cursor (leftmost x - 8n + 1);
// y: -1 bottom row on the cursor (top y - h + 1), 0 bottom row h / 2 below
//    the cursor (rows y - 7 .. y + 8 for h = 16), 1 top row on the cursor.
//    Centred, the cell's middle lies half a row below the cursor: a label
//    centres its text on row (height - 1) >> 1, which for an even height is
//    the upper of the two middle rows, so an 8-row font fills an 8-row
//    label from its first row to its last.
// Other values count as their sign.
void gfxJustify(int x, int y);
// Characters are code page 437 codes (the byte's value). The cursor moves
// 8 pixels right per character, whatever the justification.
void gfxPrint(const char* text, int n);
void gfxSetFontHeight(int h); // 8, 14 or 16; other heights are ignored
int gfxGetFontHeight();
// Character cells: 8 pixels per column, and rows as high as the current font
// (16 in the standard font); pixels to cells round toward minus infinity
// (x = -1 is column -1).
int gfxColToX(int n);
int gfxXToCol(int x);
int gfxRowToY(int n);
int gfxYToRow(int y);

// ---- time, sound, mouse
void gfxWaitTicks(int n); // n < 1 returns at once
// Plays the tone for that many ticks, returning when it has ended; hz < 1
// waits silently; ticks < 1 does nothing.
void gfxSound(int hz, int ticks);
int gfxMouseInit(); // resets the driver; -1 when no mouse driver answers, else the buttons

} // namespace kvl::gfx
