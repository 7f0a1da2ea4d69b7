/*
 * Keeps the shown offsets in step with up to two scroll bars. A bar's broadcast leads through
 * scrollDraw to offsetsChanged, which copies the bar values and either lets the view draw now or
 * sets needsRedraw, which draw clears. Resizes go to View first and then to the derived class's
 * setLimits.
 */
#include "toolkit/controls/scroller.h"

#include "toolkit/controls/scroll_bar.h"

namespace kvl {

Scroller::Scroller(Point scrollerOrigin, Point scrollerSize, ScrollBar* horizontal,
                   ScrollBar* vertical, std::uint16_t scrollerColor)
    : View(scrollerOrigin, scrollerSize, scrollerColor), vScrollBar(vertical),
      hScrollBar(horizontal) {
    setName("Scroller");
}

void Scroller::handleEvent(Event& event) {
    View::handleEvent(event);
    // A missing bar is a null pointer, so without the infoPtr test a broadcast carrying null would
    // match it.
    if (event.what == ev::broadcast && event.command == cm::scrollBarChanged && event.infoPtr &&
        (event.infoPtr == vScrollBar || event.infoPtr == hScrollBar))
        scrollDraw();
}

void Scroller::draw() {
    View::draw();
    needsRedraw = 0;
}

void Scroller::growBy(int dw, int dh) {
    View::growBy(dw, dh);
    setLimits();
}

void Scroller::userGrowBy(int dw, int dh) {
    View::userGrowBy(dw, dh);
    setLimits();
}

void Scroller::userSetSize(int w, int h) {
    View::userSetSize(w, h);
    setLimits();
}

void Scroller::setSize(int w, int h) {
    View::setSize(w, h);
    setLimits();
}

// Leaves the bars alone, so the next offsetsChanged puts their values, or 0 for a missing bar,
// back into the offsets.
void Scroller::scrollTo(int x, int y) {
    if (x != deltaX || y != deltaY) needsRedraw = 1;
    deltaX = static_cast<std::int16_t>(x);
    deltaY = static_cast<std::int16_t>(y);
}

bool Scroller::offsetsChanged() {
    const std::int16_t x = hScrollBar ? hScrollBar->value : 0;
    const std::int16_t y = vScrollBar ? vScrollBar->value : 0;
    if (x == deltaX && y == deltaY) return false;
    deltaX = x;
    deltaY = y;
    // One of the kShowing bits is enough. The offsets are already stored, so a second call finds
    // no change; only needsRedraw remembers the pending draw.
    if (!(state & kShowing)) {
        needsRedraw = 1;
        return false;
    }
    if (hScrollBar) hScrollBar->drawView();
    if (vScrollBar) vScrollBar->drawView();
    return true;
}

void Scroller::scrollDraw() {
    if (offsetsChanged()) drawView();
}

} // namespace kvl
