// The graphics kit: the drawing operations of the survey program's toolkit,
// over the platform's video pages. VGA mode 18 (640x480, 16 colours), pages 0
// (shown) and 1. Pixels: x right, y down. Colours are palette indices 0..15.
//
// Kit state (colour, cursor, clip region, pages, function, justification,
// font height, box depth) is global, as the toolkit expects; gfxReset()
// returns it to the state after gfxSetMode.
#pragma once

#include <cstdint>

// A rectangle of the kit: minx, maxx, miny, maxy, all inclusive.
struct GfxRect {
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
};

// ---- modes
void gfxSetMode(int mode); // 18: 640x480x16; 3: text; -1 keeps the mode and refreshes the kit
int gfxGetMode();
int gfxTestMode(int mode, int pages); // nonzero if available
int gfxMaxX();                        // 639
int gfxMaxY();                        // 479
void gfxReset();

// ---- colour, cursor, function
void gfxSetColor(int c);
int gfxGetColor();
void gfxSetFunction(int f); // 0 replace, 3 exclusive-or: for every later pixel write
void gfxMove(int x, int y);
void gfxMoveRel(int dx, int dy);
int gfxGetX();
int gfxGetY();

// ---- clipped drawing (the clip region applies)
void gfxSetClip(const GfxRect& r);
GfxRect gfxGetClip();
void gfxLineTo(int x, int y); // from the cursor, which moves to (x, y)
void gfxLineRel(int dx, int dy);
void gfxDashRel(int dx, int dy, std::uint16_t pattern); // 1 bits drawn, bit 15 first
void gfxPoint(int x, int y);
void gfxFillRectClipped(const GfxRect& r);
void gfxBox(const GfxRect& r); // outline, sides as thick as gfxSetBoxDepth says
void gfxSetBoxDepth(int h, int v); // top and bottom h rows, left and right v columns
void gfxCircle(int radius);        // filled disc centred at the cursor
void gfxPaint(int x, int y);       // flood fill of the region of (x, y)'s colour
// Filled polygon of n vertices, points = x0, y0, x1, y1, ...; work is scratch
// space of at least 4 * n ints (it may be null).
void gfxPolygonFill(const int* points, int* work, int n);

// ---- unclipped drawing (clipped to the screen only)
void gfxFillRect(const GfxRect& r);

// ---- pages
void gfxSetPage(int p); // the page all drawing writes
int gfxGetPage();
void gfxSetVisualPage(int p);
int gfxGetVisualPage();
void gfxSetHiddenPage(int p);
void gfxSaveRect(const GfxRect& r);    // copy r from the active page to the hidden page
void gfxRestoreRect(const GfxRect& r); // and back
// Copies r from page `from` to page `to`, (x, y) the target's lower-left
// corner. Whole 8-pixel columns only: r.minx is rounded down and r.maxx up to
// a column edge, x down.
void gfxTransfer(const GfxRect& r, int x, int y, int from, int to);

// ---- image blocks: one byte per pixel, rows from the bottom up; the block's
// lower-left corner is the cursor; clipped to the screen, not the clip region
int gfxImageSize(int width, int height);
void gfxGetImage(std::uint8_t* buffer, int width, int height);
void gfxPutImage(const std::uint8_t* buffer, int width, int height);
// (colour, count) byte pairs, filling rows of `width` pixels upward from the
// cursor (lower-left corner).
void gfxDisplayRuns(const std::uint8_t* map, int runs, int width);

// ---- palette
void gfxSetDac(int first, int count, const std::uint8_t* rgb); // 6-bit triples

// ---- text: ROM font, 8 pixels a character, only the character's pixels
// are drawn; the clip region does not apply
void gfxJustify(int x, int y); // x: -1 starts at the cursor, 0 centred, 1 ends there;
                               // y: -1 bottom row on the cursor, 0 centred, 1 top row
void gfxPrint(const char* text, int n); // the cursor moves 8 pixels per character
void gfxSetFontHeight(int h);           // 8, 14 or 16
int gfxGetFontHeight();
int gfxColToX(int n);
int gfxXToCol(int x);
int gfxRowToY(int n);
int gfxYToRow(int y);

// ---- time, sound, mouse
void gfxWaitTicks(int n);
void gfxSound(int hz, int ticks); // plays the tone for that many ticks
int gfxMouseInit();               // -1 when no mouse driver answers, else the buttons
