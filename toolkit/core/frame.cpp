/*
 * Draws a window's border, title bar and close and zoom boxes, and turns left presses on them into
 * commands or drags. handleEvent() sorts a press by its frame-local position: a box press goes to
 * trackBox(), which fetches mouse events itself until the release and decides whether the command
 * is sent, while other accepted presses go to dragWindow(). The full repaint and the tracking loop
 * both draw the boxes through paintBox(), whose offsets must stay equal to those in the hit tests.
 * Flags, title and zoomed state are read from the owning window at each use.
 */
#include "toolkit/core/frame.h"

#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/window.h"

#include <algorithm>

using namespace kvl::gfx;

namespace kvl {

namespace {

// Unsigned 16-bit comparison: a negative coordinate is far outside.
bool within(int v, int low, int high) {
    // Both ends count. For 8 to 22, v = 22 gives 14 <= 14 and passes, while v = 5 gives -3, which
    // wraps to 65533 and fails.
    return static_cast<std::uint16_t>(v - low) <= static_cast<std::uint16_t>(high - low);
}

void fill(int x1, int y1, int x2, int y2) {
    gfxFillRectClipped(gfxRect(x1, y1, x2, y2));
}

void line(int x1, int y1, int x2, int y2) {
    gfxMove(x1, y1);
    gfxLineTo(x2, y2);
}

void triangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    const int points[6] = {x1, y1, x2, y2, x3, y3};
    gfxPolygonFill(points, nullptr, 3);
}

} // namespace

Frame::Frame(Point frameOrigin, Point frameSize, std::uint16_t colour,
             const FrameColours& frameColours)
    : View(frameOrigin, frameSize, colour), colours(frameColours) {
    setName("Frame");
    options |= of::firstClick;
    growMode.growWidth = growMode.growHeight = 1;
}

// Null when the frame has no owner or the owner is not a Window, so callers test the result before
// using it.
Window* Frame::window() const {
    return dynamic_cast<Window*>(owner);
}

bool Frame::hitCloseBox(int x, int y) {
    return within(x, 8, 22) && within(y, 9, 23);
}
bool Frame::hitZoomBox(int x, int y) {
    // Measured from the right edge: with size.x = 200 the box spans x = 178 to 192, the columns
    // paintBox() draws.
    return within(size.x - x, 8, 22) && within(y, 9, 23);
}
bool Frame::hitGrowCorner(int x, int y) {
    return x >= size.x - 6 && y >= size.y - 6;
}

void Frame::drawCloseBox(bool pressed) {
    DrawScope scope(*this);
    paintBox(Box::close, pressed);
}

void Frame::drawZoomBox(bool pressed) {
    DrawScope scope(*this);
    paintBox(Box::zoom, pressed);
}

void Frame::paintBox(Box box, bool pressed) {
    const Point g = globalOrigin();
    const BevelColours bevel{colours.bevelLight, colours.bevelDark};
    const int look = pressed ? bevelSunken : bevelRaised;
    if (box == Box::close) {
        const int x = g.x, y = g.y;
        gfxSetColor(color);
        fill(x + 10, y + 11, x + 20, y + 21);
        gfxSetColor(0);
        if (pressed) {
            line(x + 10, y + 11, x + 20, y + 21);
            line(x + 20, y + 11, x + 10, y + 21);
        } else {
            fill(x + 13, y + 14, x + 17, y + 18);
        }
        drawBevel(bevel, look, x + 8, y + 9, x + 22, y + 23, 2);
        return;
    }
    // X is the box's right edge, 8 pixels in from the frame's, so the bevel from X - 14 to X
    // matches hitZoomBox().
    const int X = g.x + size.x - 8, Y = g.y + 9;
    const Window* w = window();
    const bool isZoomed = w && (w->state & sf::zoomed);
    gfxSetColor(color);
    fill(X - 12, Y + 2, X - 2, Y + 12);
    gfxSetColor(0);
    if (pressed && isZoomed) { // a large down arrow
        triangle(X - 12, Y + 9, X - 7, Y + 12, X - 2, Y + 9);
        line(X - 7, Y + 2, X - 7, Y + 8);
        gfxPoint(X - 7, Y + 12);
    } else if (pressed) { // a large up arrow
        triangle(X - 13, Y + 6, X - 7, Y + 2, X - 1, Y + 6);
        line(X - 7, Y + 12, X - 7, Y + 6);
        gfxPoint(X - 7, Y + 2);
    } else if (isZoomed) { // a small down triangle
        fill(X - 9, Y + 5, X - 5, Y + 7);
        line(X - 8, Y + 8, X - 6, Y + 8);
        gfxPoint(X - 7, Y + 9);
    } else { // a small up triangle
        fill(X - 9, Y + 7, X - 5, Y + 9);
        line(X - 8, Y + 6, X - 6, Y + 6);
        gfxPoint(X - 7, Y + 5);
    }
    drawBevel(bevel, look, X - 14, Y, X, Y + 14, 2);
}

void Frame::draw() {
    DrawScope scope(*this);
    paint();
}

void Frame::paint() {
    const Point g = globalOrigin();
    const int W = size.x, H = size.y;
    const Window* w = window();
    const std::uint16_t flags = w ? w->windowFlags : 0;
    const bool isActive = state & sf::active;

    gfxSetColor(color);
    fill(g.x, g.y, g.x + W, g.y + H);
    gfxJustify(0, 0);
    drawBevel({colours.bevelLight, colours.bevelDark}, bevelRaised, g.x, g.y, g.x + W, g.y + H, 3);

    // With W = 200 the bar starts as 6 to 194. The close box moves its left end to 27 and keeps
    // the right; the zoom box then pulls the right end in to 173, clear of the box at 178.
    int x = g.x + 6, y = g.y + 6, width = W - 12;
    if ((flags & wf::close) && isActive) {
        x += 21;
        paintBox(Box::close, false);
        width -= 21;
    }
    if ((flags & wf::zoom) && isActive) {
        paintBox(Box::zoom, false);
        width -= 21;
    }
    if (isActive) {
        drawBevel({colours.bevelLight, colours.bevelDark}, bevelSunken, x, y, x + width, y + 24, 3);
    } else {
        gfxSetColor(colours.inactiveTitle);
        gfxMove(x, y + 24);
        gfxLineRel(width, 0);
        gfxMove(x, y + 23);
        gfxLineRel(width, 0);
    }

    // The title is composed on page 1, where the kit's text is not clipped,
    // and only the bar's columns are copied back.
    x += 3;
    // Steps inside the 3-pixel bevel: of rows y to y + 24, 19 remain, the rows 0 to 18 composed on
    // page 1.
    y += 3;
    width -= 6;
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(x, 0, x + width, screenMaxY));
    gfxSetColor(isActive ? colours.activeTitleBar : color);
    gfxFillRect(gfxRect(std::max(x, 0), 0, std::min(x + width, screenMaxX), 18));
    if (w && !w->title.empty()) {
        gfxSetColor(isActive ? colours.activeTitleText : colours.inactiveTitle);
        gfxMove(x + width / 2, 9);
        gfxPrint(w->title.c_str(), static_cast<int>(w->title.size()));
    }
    // Puts the view's own clip back in place of the title's before anything reaches the shown
    // page.
    applyClip();
    copyPageRect(*this, x, 0, x + width, 18, x, y, 1, 0);
    // The active page is global kit state, so leaving it at 1 would send all later drawing to the
    // hidden page.
    gfxSetPage(0);
}

bool Frame::trackBox(Box box) {
    auto drawBox = [&](bool pressed) {
        applyClip();
        if (box == Box::close)
            drawCloseBox(pressed);
        else
            drawZoomBox(pressed);
    };
    // These differ at the start so that the first pass draws the box pressed. From then on a
    // redraw happens only when the pointer crosses the box's edge.
    bool inside = true, drawn = false;
    Event e;
    TrackingLoop loop;
    for (;;) {
        if (inside != drawn) drawBox(inside);
        getEventOfKind(e, ev::mouse);
        if (closePending()) { // the window is closing: the press counts for nothing
            // The redraw at the top of the loop has already brought the screen in line with the
            // old value of inside, so saving it here lets the check after the loop raise a box
            // still shown pressed. The false result makes handleEvent() send no command.
            drawn = inside;
            inside = false;
            break;
        }
        // Uses the pointer's position now, not the one stored in the event, which may have waited
        // in the queue.
        const Point p = makeLocal(pointerEvent().where);
        drawn = inside;
        inside = box == Box::close ? hitCloseBox(p.x, p.y) : hitZoomBox(p.x, p.y);
        // The release ends it; so does a pointer report with the button up,
        // should the release have been lost to a queue full of keys.
        if (e.what == ev::mouse ? (e.condition & mb::leftReleased) != 0 : !(e.buttons & mb::left))
            break;
    }
    // Released away from the box: it must not stay looking pressed (a double
    // click on the title showed it pressed from the start).
    if (drawn && !inside) drawBox(false);
    // Can be true with the box never redrawn as pressed, when the pointer returns to it in the
    // same pass as the release.
    return inside;
}

void Frame::dragWindow(Event& event, std::uint16_t mode) {
    if (Window* w = window()) w->dragView(event, static_cast<std::uint16_t>(w->dragMode | mode));
    // Cleared even without a window, so the press goes no further.
    clearEvent(event);
}

void Frame::handleEvent(Event& event) {
    View::handleEvent(event);
    // Tested after the base class has run, since that call may change both the event and the
    // active state.
    if (event.what != ev::mouse || !(event.condition & mb::leftPressed) || !(state & sf::active))
        return;
    Window* w = window();
    if (!w) return;
    const Point p = makeLocal(event.where);
    if (p.y >= 0 && p.y <= 32) {
        // The order matters: a double click on the close box closes, one elsewhere in the strip
        // zooms if the window has that flag, and only what is left starts a move.
        if ((w->windowFlags & wf::close) && hitCloseBox(p.x, p.y)) {
            if (trackBox(Box::close))
                event.toCommand(ev::command, cm::close, w);
            else
                clearEvent(event);
        } else if ((w->windowFlags & wf::zoom) && (hitZoomBox(p.x, p.y) || event.doubleClick)) {
            if (trackBox(Box::zoom))
                event.toCommand(ev::command, cm::zoom, w);
            else
                clearEvent(event);
        } else if (w->windowFlags & wf::move) {
            dragWindow(event, dm::move);
        }
    } else if (hitGrowCorner(p.x, p.y) && (w->windowFlags & wf::resize)) {
        dragWindow(event, dm::resize);
    }
}

} // namespace kvl
