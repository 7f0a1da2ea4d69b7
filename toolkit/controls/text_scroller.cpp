/*
 * Shows an array of text lines in a sunken bevel and sets the ranges of its scroll bars. Drawing
 * runs from draw through drawLines to drawRow, which composes one line on page 1 and copies it
 * into place; scrollDraw shortens this for a one-line vertical move. Geometry comes from rows,
 * which measures in the selected font, so a FontScope must be open first. In the loops, text index
 * i and row position y must move together.
 */
#include "toolkit/controls/text_scroller.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_view.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/scopes.h"

#include <algorithm>
#include <cstring>

using namespace kvl::gfx;

namespace kvl {

// The geometry of the rows, with the font selected and the clip applied.
struct TextScroller::Rows {
    int lh;      // row height
    int x;       // left edge of the text
    int width;   // text area width minus 1
    int top;     // bottom row of view line 0
    int bottom;  // lowest bottom row a whole row may have
    Rect clip;   // the view's clip
    int count;   // text lines
    int columns; // characters per row
};

TextScroller::TextScroller(Point viewOrigin, Point viewSize, std::uint16_t background,
                           const TextScrollerColours& scrollerColours, const char* const* textLines,
                           ScrollBar* horizontal, ScrollBar* vertical, int frameMargin,
                           int fontHeight)
    : Scroller(viewOrigin, viewSize, horizontal, vertical, background), colours(scrollerColours),
      margin(static_cast<std::uint16_t>(frameMargin)), lines(textLines),
      font(static_cast<std::uint16_t>(fontHeight)) {
    setName("TextScroller");
    growMode.growWidth = growMode.growHeight = 1;
    // Reads font, margin and lines, so it must come after the initialiser list.
    setLimits();
}

int TextScroller::lineCount() const {
    int n = 0;
    if (lines)
        while (lines[n])
            ++n;
    return n;
}

void TextScroller::setLimits() {
    FontScope fontScope(font);
    const int lh = gfxRowToY(1);
    // Characters count as 8 pixels wide. With size.x 200 and margin 4 there are 192 / 8 = 24
    // columns, so a longest line of 30 characters gives limitX 6. The max calls hold the results
    // at 0 for a tiny view or a short text.
    const int cols = std::max(size.x - 2 * margin, 0) / 8;
    const int shownRows = lh > 0 ? std::max(size.y - 2 * margin, 0) / lh : 0;
    const int count = lineCount();
    int longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, static_cast<int>(std::strlen(lines[i])));
    limitY = static_cast<std::int16_t>(std::max(count - shownRows, 0));
    limitX = static_cast<std::int16_t>(std::max(longest - cols, 0));
    if (vScrollBar) {
        vScrollBar->setMaxValue(limitY);
        vScrollBar->setSteps(1, shownRows);
    }
    if (hScrollBar) {
        hScrollBar->setMaxValue(limitX);
        hScrollBar->setSteps(1, cols);
    }
}

TextScroller::Rows TextScroller::rows() {
    applyClip();
    const Point g = globalOrigin();
    Rows r{};
    r.lh = gfxRowToY(1);
    r.x = g.x + margin;
    r.width = size.x - 2 * margin;
    // With g.y 100, size.y 60, margin 4 and 14-pixel rows, top is 118 and bottom 156: rows end at
    // 118, 132 and 146, and a fourth would not fit.
    r.top = g.y + margin + r.lh;
    r.bottom = g.y + size.y - margin;
    r.clip = clip;
    if (r.clip.y2 < r.bottom) r.bottom = r.clip.y2 - margin;
    r.count = lineCount();
    r.columns = std::max(r.width, 0) / 8;
    return r;
}

void TextScroller::drawRow(const Rows& r, int i, int top) {
    // The line is composed at y 0 to lh of page 1, where the view's screen clip would cut it;
    // applyClip brings that clip back before the copy.
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(r.clip.x1, 0, r.clip.x2, r.lh));
    gfxSetColor(color);
    gfxFillRectClipped(gfxRect(r.x, 0, r.x + r.width, r.lh));
    gfxSetColor(colours.text);
    const char* line = lines[i];
    const int length = static_cast<int>(std::strlen(line));
    // Centred lines ignore deltaX. For the others the length test keeps line + deltaX inside the
    // string, and a line scrolled out to the left leaves plain background.
    if (length > 0 && line[0] == centredText) {
        gfxJustify(0, -1);
        gfxMove(r.x + ((r.width + 1) >> 1), r.lh);
        gfxPrint(line + 1, std::min(length - 1, r.columns));
    } else if (length > deltaX) {
        gfxJustify(-1, -1);
        gfxMove(r.x, r.lh);
        gfxPrint(line + deltaX, std::min(length - deltaX, r.columns));
    }
    applyClip();
    copyPageRect(*this, r.x, 0, r.x + r.width, r.lh, r.x, top, 1, 0);
    gfxSetPage(0);
}

void TextScroller::drawLines() {
    DrawScope scope(*this);
    FontScope fontScope(font);
    const Rows r = rows();
    int i = deltaY, y = r.top;
    while (r.clip.y1 > y) {
        ++i;
        y += r.lh;
    }
    for (; y <= r.bottom && i < r.count; ++i, y += r.lh)
        drawRow(r, i, y - r.lh);
    gfxSetPage(0);
}

void TextScroller::draw() {
    DrawScope scope(*this);
    FontScope fontScope(font);
    const Point g = globalOrigin();
    drawBevel({colours.light, colours.dark}, bevelSunken, g.x, g.y, g.x + size.x, g.y + size.y,
              margin);
    drawLines();
    needsRedraw = 0;
}

void TextScroller::scrollDraw() {
    // Saved before offsetsChanged, which may update the deltas.
    const int oldX = deltaX, oldY = deltaY;
    if (!offsetsChanged()) return;
    if (deltaX != oldX || (deltaY != oldY + 1 && deltaY != oldY - 1)) {
        drawLines();
        return;
    }
    DrawScope scope(*this);
    FontScope fontScope(font);
    const Rows r = rows();
    const int right = r.x + r.width;
    int i = deltaY, y = r.top;
    if (deltaY == oldY + 1) {
        // Every row takes the one below it; the last row gets the new line.
        while (r.clip.y1 > y) {
            ++i;
            y += r.lh;
        }
        // Working downwards reads a row before it is overwritten. With rows ending at 118, 132 and
        // 146 this makes two copies, leaving y at 146 for the new line.
        for (; y <= r.bottom - r.lh && i < r.count; ++i, y += r.lh)
            copyPageRect(*this, r.x, y, right, y + r.lh, r.x, y - r.lh, 0, 0);
        if (i < r.count) drawRow(r, i, y - r.lh);
    } else {
        // From the last whole row up, every row takes the one above it; the
        // first row gets the new line.
        while (y + r.lh <= r.bottom && i < r.count) {
            ++i;
            y += r.lh;
        }
        // From here y is the top of a row, and i stays the index of the line that belongs there.
        y -= r.lh;
        for (; y >= r.clip.y1 + r.lh && i >= 1; --i, y -= r.lh)
            copyPageRect(*this, r.x, y - r.lh, right, y, r.x, y, 0, 0);
        if (i < r.count) drawRow(r, i, y);
    }
}

} // namespace kvl
