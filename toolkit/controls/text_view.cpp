/*
 * Draws a one-line label by composing it at the top of page 1 and copying the finished rectangle
 * to its place on page 0. The bevelled form runs the same drawing inside an inset and then adds
 * the frame around it. Both take position and size from the view at draw time, so setText shows
 * nothing until the next draw.
 */
#include "toolkit/controls/text_view.h"

#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/scopes.h"

using namespace kvl::gfx;

namespace kvl {

TextView::TextView(Point viewOrigin, Point viewSize, std::uint16_t ink, std::uint16_t background,
                   std::string_view labelText, int fontHeight)
    : View(viewOrigin, viewSize, background), textColour(ink), extraColour1(ink), extraColour2(ink),
      text(labelText), font(static_cast<std::uint16_t>(fontHeight)) {
    setName("TextView");
}

void TextView::setText(std::string_view newText) {
    // Reuses the copy's room when the new text fits in it.
    text.assign(newText);
}

void TextView::draw() {
    View::draw();
    const Point p = globalOrigin();
    DrawScope scope(*this);
    FontScope fontScope(font);
    const int w = size.x, h = size.y;
    // The label is composed at y 0 to h, not at its screen position, so the view's clip must be
    // out of force until the copy.
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));
    gfxSetColor(color);
    gfxFillRect(gfxRect(p.x, 0, p.x + w, h));
    std::string_view shown = text;
    gfxJustify(-1, 0);
    gfxMove(p.x + 1, h >> 1);
    // The empty test must come first, since front() needs at least one character. The marker byte
    // is dropped before printing.
    if (!shown.empty() && shown.front() == centredText) {
        gfxJustify(0, 0);
        gfxMove(p.x + ((w + 1) >> 1), h >> 1);
        shown.remove_prefix(1);
    }
    gfxSetColor(textColour);
    gfxPrint(shown.data(), static_cast<int>(shown.size()));
    applyClip();
    copyPageRect(*this, p.x, 0, p.x + w, h, p.x, p.y, 1, 0);
    gfxSetPage(0);
}

BevelledTextView::BevelledTextView(Point viewOrigin, Point viewSize, std::uint16_t ink,
                                   std::uint16_t background, std::uint16_t bevelColour1,
                                   std::uint16_t bevelColour2, std::string_view labelText, int mode,
                                   int width, int fontHeight)
    : TextView(viewOrigin, viewSize, ink, background, labelText, fontHeight),
      bevelMode(static_cast<std::uint16_t>(mode)), bevelWidth(static_cast<std::uint16_t>(width)) {
    extraColour1 = bevelColour1;
    extraColour2 = bevelColour2;
}

void BevelledTextView::draw() {
    {
        // The inner block ends the inset before the bevel is drawn, so the frame uses the full
        // size and the label stays within bevelWidth of the edges.
        InsetScope inset(*this, bevelWidth);
        TextView::draw();
    }
    DrawScope scope(*this);
    const Point g = globalOrigin();
    drawBevel({extraColour1, extraColour2}, bevelMode, g.x, g.y, g.x + size.x, g.y + size.y,
              bevelWidth);
}

} // namespace kvl
