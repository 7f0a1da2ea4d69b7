/*
 * Supplies the drawing steps that views share: bevels, font changes, clipped copies between video
 * pages, and the scope that saves and restores drawing state. A view opens a DrawScope, draws or
 * composes, and uses copyPageRect to bring the result into its clip. Rectangles include their last
 * row and column.
 */
#include "toolkit/core/drawing.h"

#include "toolkit/core/event.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/view.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace kvl::gfx;

namespace kvl {

void drawBevel(BevelColours colours, int mode, int x1, int y1, int x2, int y2, int n) {
    const int lit = mode == bevelRaised ? colours.first : colours.second;
    const int shaded = mode == bevelRaised ? colours.second : colours.first;
    for (int i = 0; i < n; ++i) {
        gfxSetColor(lit);
        // Starting one pixel above the bottom leaves the bottom-left corner to the shaded colour,
        // while the top-right corner goes to the lit one.
        gfxMove(x1 + i, y2 - i - 1);
        gfxLineTo(x1 + i, y1 + i);
        gfxLineTo(x2 - i, y1 + i);
        gfxSetColor(shaded);
        gfxMove(x2 - i, y1 + i + 1);
        gfxLineTo(x2 - i, y2 - i);
        gfxLineTo(x1 + i, y2 - i);
    }
}

int displayLength(std::string_view text, char marker) {
    return static_cast<int>(text.size() - std::count(text.begin(), text.end(), marker));
}

void setFontHeight(int height) {
    gfxSetFontHeight(height);
    setPointerShape();
}

void copyPageRect(View& view, int x1, int y1, int x2, int y2, int tx, int ty, int fromPage,
                  int toPage) {
    // The source, clipped to the screen.
    if (x1 < 0) {
        tx -= x1;
        x1 = 0;
    }
    if (y1 < 0) {
        ty -= y1;
        y1 = 0;
    }
    x2 = std::min(x2, screenMaxX);
    y2 = std::min(y2, screenMaxY);
    // The target, clipped to the view.
    int tx2 = tx + (x2 - x1), ty2 = ty + (y2 - y1);
    // What is cut from the target is cut from the source by the same amount, so the remaining
    // pixels keep their places.
    const Rect& c = view.clip;
    if (tx < c.x1) {
        x1 += c.x1 - tx;
        tx = c.x1;
    }
    if (ty < c.y1) {
        y1 += c.y1 - ty;
        ty = c.y1;
    }
    if (tx2 > c.x2) {
        x2 -= tx2 - c.x2;
        tx2 = c.x2;
    }
    if (ty2 > c.y2) {
        y2 -= ty2 - c.y2;
        ty2 = c.y2;
    }
    if (x1 > x2 || y1 > y2 || tx > tx2 || ty > ty2) return;

    const int h = y2 - y1 + 1;
    const int activePage = gfxGetPage();
    std::vector<std::uint8_t> buffer;
    // Columns from..to of the source, through an image block.
    auto copyBlock = [&](int from, int to) {
        const int w = to - from + 1;
        buffer.resize(static_cast<std::size_t>(gfxImageSize(w, h)));
        gfxSetPage(fromPage);
        gfxMove(from, y2);
        gfxGetImage(buffer.data(), w, h);
        gfxSetPage(toPage);
        gfxMove(tx + (from - x1), ty2);
        gfxPutImage(buffer.data(), w, h);
    };
    if (((x1 - tx) & 7) != 0) {
        // Source and target lie differently within their 8-pixel columns:
        // the page transfer cannot serve.
        copyBlock(x1, x2);
    } else {
        // The unaligned edges go through the image block and the whole 8-pixel columns through the
        // page transfer. For x1 5, x2 30 and tx 13, columns 5 to 7 and 24 to 30 are copied as
        // blocks and 8 to 23 are transferred.
        int from = x1;
        if (from & 7) {
            const int edge = std::min(x2, from | 7);
            copyBlock(from, edge);
            from = edge + 1;
        }
        int to = x2;
        if (from <= to && (to & 7) != 7) {
            const int edge = std::max(from, to & ~7);
            copyBlock(edge, to);
            to = edge - 1;
        }
        if (from <= to)
            gfxTransfer(gfxRect(from, y1, to, y2), tx + (from - x1), ty2, fromPage, toPage);
    }
    // copyBlock switches pages, so the caller's page is put back.
    gfxSetPage(activePage);
}

DrawScope::DrawScope(View& view)
    : colour_(gfxGetColor()), page_(gfxGetPage()), fontHeight_(gfxGetFontHeight()) {
    // Views draw on the shown page whichever page the program left active.
    if (page_ != 0) gfxSetPage(0);
    // The state was saved in the initialiser list, before anything here changes it.
    view.applyClip();
    hidePointer();
}

DrawScope::~DrawScope() {
    if (gfxGetPage() != page_) gfxSetPage(page_);
    gfxSetColor(colour_);
    // Goes through setFontHeight so that the pointer shape is set again before the pointer is
    // shown.
    if (gfxGetFontHeight() != fontHeight_) setFontHeight(fontHeight_);
    showPointer();
}

} // namespace kvl
