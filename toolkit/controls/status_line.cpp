/*
 * Shows one line of hint text, composed on page 1 and copied to the screen in one piece. A new
 * context stored by showHelpContext leads to draw, which looks the text up afresh.
 */
#include "toolkit/controls/status_line.h"

#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"

#include <cstring>

using namespace kvl::gfx;

namespace kvl {

StatusLine::StatusLine(Point lineOrigin, Point lineSize, std::uint16_t colour,
                       const StatusLineColours& lineColours)
    : StatusLineBase(lineOrigin, lineSize, colour), colours(lineColours) {
    setName("StatusLine");
    options |= of::preProcess;
}

void StatusLine::showHelpContext(std::uint16_t context) {
    if (context == hintContext) return;
    hintContext = context;
    drawView();
}

void StatusLine::draw() {
    DrawScope scope(*this);
    const char* text = application ? application->getHint(hintContext) : "";
    const int length = static_cast<int>(std::strlen(text));
    const Point g = globalOrigin();
    const int W = size.x, H = size.y;
    gfxJustify(-1, -1);
    clipToScreen();
    // Coordinates on this page start at 0, 0; g serves only as the copy's target.
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));
    gfxSetColor(color);
    gfxFillRect(gfxRect(0, 0, W, H));
    // A hint wider than the bar starts left of it and is cut at both edges;
    // the bevel, drawn after it, stays whole.
    gfxSetColor(colours.text);
    // Counts 8 pixels a character: with W = 639, ten start at 279 and a hundred at -81.
    gfxMove((W - length * 8) >> 1, 22);
    gfxPrint(text, length);
    drawBevel({colours.bevelLight, colours.bevelDark}, bevelRaised, 0, 0, W, H, 2);
    // Replaces the whole-screen clip with the view's own before the copy.
    applyClip();
    copyPageRect(*this, 0, 0, W, H, g.x, g.y, 1, 0);
}

} // namespace kvl
