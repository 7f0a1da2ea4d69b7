/*
 * Draws a vertical scroll bar and turns keys, arrow presses, trough presses and thumb drags into a
 * value from 0 to maxValue. The layout follows from side(), which fixes the size of the arrow
 * buttons and the thumb. handleEvent applies keys itself and passes a left press to trackClick,
 * which runs its own event loop or hands over to dragThumb. These paths broadcast a change without
 * repainting the thumb, so the bar relies on the receiver to redraw it.
 */
#include "toolkit/controls/scroll_bar.h"

#include "pc/pc.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/group.h"

#include <algorithm>
#include <cstdint>

using namespace kvl::gfx;

namespace kvl {

namespace {

constexpr std::uint16_t kOutlinePattern = 0xCCCC;

// The end of a press: its release, or (should the release have been lost) a
// pointer report with the left button up.
bool released(const Event& e) {
    if (e.what == ev::mouse) return (e.condition & mb::leftReleased) != 0;
    return e.what == ev::nothing && !(e.buttons & mb::left);
}

// Only mouse records and pointer reports carry a position.
bool hasPosition(const Event& e) {
    return e.what == ev::mouse || e.what == ev::nothing;
}

std::int16_t clampValue(long v, int maxValue) {
    // The sum arrives as a long, so 32760 + 100 is cut to maxValue instead of wrapping in 16 bits.
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs bounds in order.
    return static_cast<std::int16_t>(std::clamp<long>(v, 0, std::max(maxValue, 0)));
}

} // namespace

ScrollBar::ScrollBar(Point barOrigin, Point barSize, std::uint16_t barColor,
                     const ScrollBarColours& barColours)
    : View(barOrigin, barSize, barColor), colours(barColours) {
    setName("ScrollBar");
    growMode.growHeight = 1;
    growMode.moveX = 1;
}

int ScrollBar::side() const {
    return std::min(size.x - 1, size.y - 1);
}

bool ScrollBar::tooSmall() const {
    const int d = side();
    // A bar 14 wide has d = 13 and needs 28 rows for its two buttons; with 27 it is too small.
    return size.x < 2 * d + 2 && size.y < 2 * d + 2;
}

bool ScrollBar::hasThumb() const {
    // For a bar 14 wide this means 3 * 13 + 3 = 42 rows. A shorter one still works by its arrows,
    // but a press between them does nothing.
    return maxValue > 0 && size.y >= 3 * side() + 3;
}

int ScrollBar::thumbTop() {
    const int d = side();
    const int gy = globalOrigin().y;
    // Returning here also keeps a zero maxValue out of the division below.
    if (maxValue <= 0) return gy + d + 1;
    // The rows the thumb can move: a 14 x 100 bar gives 100 - 1 - 39 = 60, so value 50 of 200 puts
    // the top 13 + 1 + 15 = 29 rows below gy. Multiplying before dividing keeps the fraction.
    const std::int32_t travel = size.y - 1 - 3 * d;
    return gy + d + 1 + static_cast<int>(std::int32_t{value} * travel / maxValue);
}

Point ScrollBar::minSize() {
    return {14, 14};
}

Point ScrollBar::maxOrigin() {
    if (!owner) return View::maxOrigin();
    return owner->size - size;
}

Point ScrollBar::minOrigin() {
    return {0, 0};
}

void ScrollBar::announce() {
    message(owner, ev::broadcast, cm::scrollBarChanged, this);
}

void ScrollBar::handleEvent(Event& event) {
    if (tooSmall()) return;
    View::handleEvent(event);
    if (event.what == ev::key) {
        // Up and Down move by 1 whatever arrowStep is and stay silent at a limit; the other four
        // keys announce even when the value stays put.
        bool changed = true;
        switch (event.keyCode) {
        case kb::down:
            changed = value < maxValue;
            if (changed) ++value;
            break;
        case kb::up:
            changed = value > 0;
            if (changed) --value;
            break;
        case kb::pgDn:
            value = clampValue(long{value} + pageStep, maxValue);
            break;
        case kb::pgUp:
            value = clampValue(long{value} - pageStep, maxValue);
            break;
        case kb::home:
            value = 0;
            break;
        case kb::end:
            value = maxValue;
            break;
        default:
            // A key the bar does not use stays uncleared, so another view can still take it.
            return;
        }
        clearEvent(event);
        if (changed) announce();
    } else if (event.what == ev::mouse) {
        if (!(event.condition & mb::leftPressed) || maxValue == 0) return;
        if (trackClick(event.where)) announce();
        clearEvent(event);
    }
}

void ScrollBar::drawArrows(int gx, int gy) {
    const int d = side(), w = size.x, h = size.y;
    const int cx = gx + d / 2;
    // Up: a triangle with its tip at the top and a stem, shaded on the right.
    gfxSetColor(color);
    gfxFillRectClipped(gfxRect(gx + 1, gy + 1, gx + w - 1, gy + d + 1));
    // With d = 13 the tip lies at gy + 3, and the triangle widens to cx - 3 .. cx + 3 three rows
    // further down, with the stem below it.
    const int y0 = gy + d / 2 - 3;
    gfxSetColor(colours.arrow);
    for (int i = 0; i <= 3; ++i) {
        gfxMove(cx - i, y0 + i);
        gfxLineTo(cx + i, y0 + i);
    }
    gfxFillRectClipped(gfxRect(cx - 1, y0 + 4, cx + 1, y0 + 7));
    gfxSetColor(colours.arrowShade);
    gfxMove(cx + 2, y0 + 4);
    gfxLineRel(0, 3);
    gfxMove(cx + 4, y0 + 3);
    gfxLineRel(-3, -3);
    drawBevel({colours.bevelLight, colours.bevelDark}, bevelRaised, gx + 1, gy + 1, gx + d, gy + d,
              1);
    // Down: the same, upside down.
    gfxSetColor(color);
    gfxFillRectClipped(gfxRect(gx + 1, gy + h - 2 - d, gx + w - 1, gy + h - 2));
    const int y1 = gy + h - d / 2 + 3;
    gfxSetColor(colours.arrow);
    for (int i = 0; i <= 3; ++i) {
        gfxMove(cx - i, y1 - i);
        gfxLineTo(cx + i, y1 - i);
    }
    gfxFillRectClipped(gfxRect(cx - 1, y1 - 7, cx + 1, y1 - 4));
    gfxSetColor(colours.arrowShade);
    gfxMove(cx + 2, y1 - 4);
    gfxLineRel(0, -3);
    gfxMove(cx + 4, y1 - 3);
    gfxLineRel(-3, 3);
    drawBevel({colours.bevelLight, colours.bevelDark}, bevelRaised, gx + w - d, gy + h - d,
              gx + w - 1, gy + h - 1, 1);
}

void ScrollBar::draw() {
    DrawScope scope(*this);
    if (tooSmall()) return;
    const Point g = globalOrigin();
    const int d = side(), w = size.x, h = size.y;
    gfxSetColor(color);
    // Repainting the trough first wipes the thumb from its old place.
    gfxFillRectClipped(gfxRect(g.x + 1, g.y + d + 1, g.x + w - 1, g.y + h - 1 - d));
    // During a press trackClick draws the held button itself; drawing the arrows here would raise
    // it again at each redraw.
    if (!tracking) drawArrows(g.x, g.y);
    drawBevel({colours.outlineLight, colours.outlineDark}, bevelSunken, g.x, g.y, g.x + w, g.y + h,
              1);
    if (hasThumb()) {
        const int t = thumbTop();
        drawBevel({colours.bevelLight, colours.bevelDark}, bevelRaised, g.x + 1, t, g.x + d,
                  t + d - 1, 1);
    }
}

bool ScrollBar::trackClick(Point where) {
    // Must be set before the first broadcast, whose receiver may redraw the bar, and cleared on
    // every way out, or the arrows would no longer be drawn.
    tracking = 1;
    const std::uint32_t deadline = pc::ticks() + repeatDelay;
    applyClip();
    const Point g = globalOrigin();
    const int d = side(), w = size.x, h = size.y;

    // The area that keeps stepping while the pointer stays in it, without
    // its right column and bottom row (an arrow's button is drawn around
    // it, so the pointer on the button's right or bottom edge is outside).
    Rect area;
    int step = 0;
    bool paging = false;
    if (where.y < g.y + d + 1) {
        area = {g.x + 1, g.y + 1, g.x + d, g.y + d};
        step = -arrowStep;
    } else if (where.y > g.y + h - 1 - d) {
        area = {g.x + 1, g.y + h - d, g.x + d, g.y + h - 1};
        step = arrowStep;
    } else if (!hasThumb()) {
        tracking = 0;
        return false;
    } else {
        const int t = thumbTop();
        if (where.x >= g.x && where.x <= g.x + d - 1 && where.y >= t && where.y <= t + d - 1) {
            // The last argument is how far into the thumb the press fell: 4 rows down, and the
            // outline's top stays 4 rows above the pointer.
            const bool changed = dragThumb(where.x, where.y, where.y - t);
            tracking = 0;
            return changed;
        }
        // The area is measured once, from the thumb's place at the press. A held press therefore
        // goes on paging past the pointer until it leaves the area or is released, with the value
        // stopping at its limit.
        paging = true;
        // Every column of the bar.
        if (where.y > t + d) {
            area = {g.x, t + d + 1, g.x + w + 1, g.y + h - 2 - d};
            step = pageStep;
        } else {
            area = {g.x, g.y + d + 1, g.x + w + 1, t - 2};
            step = -pageStep;
        }
    }

    bool sunken = false;
    auto drawButton = [&](bool down) {
        DrawScope scope(*this);
        drawBevel({colours.bevelLight, colours.bevelDark}, down ? bevelSunken : bevelRaised,
                  area.x1, area.y1, area.x2, area.y2, 1);
        sunken = down;
    };
    Point pointer = where;
    bool firstPass = true;
    Event e;
    TrackingLoop loop;
    for (;;) {
        const bool inside = pointer.x >= area.x1 && pointer.x < area.x2 && pointer.y >= area.y1 &&
                            pointer.y < area.y2;
        // Redraws only when the pointer crosses the button's edge; paging has no button to press
        // in.
        if (!paging && inside != sunken) drawButton(inside);
        if (inside) value = clampValue(long{value} + step, maxValue);
        announce();
        getEvent(e);
        // One step at once, then a pause of repeatDelay whole ticks before
        // the repeat starts.
        while (firstPass && !released(e) && !closePending() && pc::ticks() <= deadline)
            getEvent(e);
        firstPass = false;
        if (closePending()) break; // the window is closing: no more steps
        // An event without a position leaves the pointer where it was, so a key arriving meanwhile
        // does not interrupt the repeat.
        if (hasPosition(e)) pointer = e.where;
        if (released(e)) break;
    }
    if (sunken) drawButton(false);
    tracking = 0;
    return true;
}

// Calls come in pairs with the same top: the second restores the pixels, provided nothing else was
// drawn there in between.
void ScrollBar::flipOutline(int x, int top) {
    DrawScope scope(*this);
    gfxSetFunction(3);
    gfxSetColor(15);
    const int s = size.x - 2;
    gfxMove(x + 1, top);
    gfxDashRel(s, 0, kOutlinePattern);
    gfxDashRel(0, s, kOutlinePattern);
    gfxDashRel(-s, 0, kOutlinePattern);
    gfxDashRel(0, -s, kOutlinePattern);
    // Without this, later drawing would be combined with the screen as well.
    gfxSetFunction(0);
}

bool ScrollBar::dragThumb(int, int y, int grab) {
    const std::int16_t old = value;
    applyClip();
    const int gx = globalOrigin().x;
    // Holds the pointer's row; the outline's top is always this minus grab, so erasing must use
    // the old row before it is updated.
    int outlineY = y;
    flipOutline(gx, outlineY - grab);
    bool shown = true;
    Event e;
    TrackingLoop loop;
    do {
        getEvent(e);
        if (closePending()) { // the window is closing: as a release outside
            if (shown) flipOutline(gx, outlineY - grab);
            shown = false;
            break;
        }
        // In a do-while, continue still runs the test at the bottom; a key is no release, so the
        // drag goes on.
        if (!hasPosition(e)) continue;
        if (containsPoint(e.where)) {
            if (!shown || e.where.y != outlineY) {
                if (shown) flipOutline(gx, outlineY - grab);
                outlineY = e.where.y;
                flipOutline(gx, outlineY - grab);
                shown = true;
            }
        } else if (shown) {
            flipOutline(gx, outlineY - grab);
            shown = false;
        }
    } while (!released(e));
    // A release outside the bar has already removed the outline, so the value stays and nothing is
    // announced.
    if (shown) {
        flipOutline(gx, outlineY - grab);
        // Only a release gets here, so e.where is valid. The value follows the pointer's own row,
        // without grab: in a 14 x 100 bar with maxValue 200, row 50 gives (50 - 14) * 200 / 72 =
        // 100. Rows above size.x come out negative and clamp to 0.
        const std::int32_t local = makeLocal(e.where).y;
        const std::int32_t travel = size.y - 2 * size.x;
        if (travel > 0) value = clampValue((local - size.x) * maxValue / travel, maxValue);
    }
    if (value == old) return false;
    announce();
    return true;
}

void ScrollBar::setMaxValue(int max) {
    // Clamped before the cast, which would otherwise wrap: 40000 becomes 32767.
    maxValue = static_cast<std::int16_t>(std::clamp(max, 0, 0x7FFF));
    if (value > maxValue) {
        value = maxValue;
        // Queued instead of sent through announce, so the owner handles it after this call and not
        // in the middle of it.
        Event e;
        e.what = ev::broadcast;
        e.command = cm::scrollBarChanged;
        e.infoPtr = this;
        putEvent(e);
    }
    drawView();
}

void ScrollBar::setSteps(int arrowSteps, int pageSteps) {
    // The steps are not clamped here; only the value they lead to is.
    arrowStep = static_cast<std::int16_t>(arrowSteps);
    pageStep = static_cast<std::int16_t>(pageSteps);
}

} // namespace kvl
