/*
 * Gives a view its place in the owner tree: coordinates, clip rectangle, moving and sizing rules,
 * dragging, and the base handling of events and commands. Events and commands climb from a view
 * through its owners to the application, and the event queue is read only where that climb ends.
 * Positions are relative to the owner, so the screen position and the clip are worked out by
 * walking up the same chain. A drag changes origin and size through the moving and sizing methods,
 * which refuse steps that leave too little visible. Teardown runs shutDown first, then the
 * destructor, which clears the globals that still name the view.
 */
#include "toolkit/core/view.h"

#include "pc/pc.h"
#include "toolkit/core/app.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/group.h"
#include "toolkit/core/narration.h"
#include "toolkit/core/window.h"

#include <cstdlib>

using namespace kvl::gfx;

namespace kvl {

namespace {

Rect screenRect() {
    return {0, 0, screenMaxX, screenMaxY};
}

// Whether the visible width (or height) of a clip falls short of a minimum.
bool tooSmall(int from, int to, int minimum) {
    // Both ends count as visible, hence the + 1: 0 to 19 is 20 columns and meets a minimum of 20.
    return std::abs(to - from + 1) < minimum;
}

} // namespace

// The size is stored as the last coordinate inside the view: dimensions of 300 x 200 become 299 x
// 199.
View::View(Point viewOrigin, Point viewSize, std::uint16_t viewColor)
    : origin(viewOrigin), size(viewSize.x - 1, viewSize.y - 1), color(viewColor),
      clip(screenRect()), name("View") {}

View::~View() {
    // A view is shut down before it is deleted; one that was not must not
    // leave its owner pointing at it. Nor may a global name a view that is gone.
    if (owner) owner->unlink(this);
    // These globals are followed elsewhere without further checks: topView returns modalView as it
    // is, and getEvent calls application whenever it is set.
    if (desktop == static_cast<View*>(this)) desktop = nullptr;
    if (menuBar == this) menuBar = nullptr;
    if (statusLine == static_cast<View*>(this)) statusLine = nullptr;
    if (modalView == this) modalView = nullptr;
    if (application == static_cast<View*>(this)) application = nullptr;
    if (Narration* n = narration()) n->forget(this);
}

// The test against this keeps the application from calling itself for ever. At the end of the
// climb an empty queue gives ev::nothing after one idle call, so callers that wait have to loop.
void View::getEvent(Event& event) {
    if (owner) {
        owner->getEvent(event);
    } else if (application && application != this) {
        application->getEvent(event);
    } else {
        takeEvent(event);
        if (event.what == ev::nothing) pc::idle();
    }
}

void View::getEventOfKind(Event& event, std::uint16_t what) {
    if (owner) {
        owner->getEventOfKind(event, what);
    } else if (application && application != this) {
        application->getEventOfKind(event, what);
    } else {
        takeEventOfKind(event, what);
        if (event.what == ev::nothing) pc::idle();
    }
}

Point View::minSize() {
    return {20, 20};
}
int View::lineHeight() {
    return screenLineHeight;
}
bool View::valid(std::uint16_t) {
    return true;
}
void View::setName(std::string_view text) {
    name = text;
}
bool View::handlesEnter() {
    return false;
}

// The drag contexts replace the view's own: 4 for a keyboard drag, 3 for a mouse drag. keyDrag
// counts only while dragging is set, so its value left over from an earlier drag has no effect
// here.
std::uint16_t View::getHintContext() {
    if (state & sf::dragging) return (state & sf::keyDrag) ? 4 : 3;
    return hintContext;
}

// Refreshes the clips of the owners first, so a change higher up is taken in. For example, a view
// 300 wide at x = 600 on a 640-wide desktop at the screen's origin gets columns 600 to 639.
void View::calcClip() {
    clip = screenRect();
    if (!owner) return;
    owner->calcClip();
    const Point topLeft = owner->makeGlobal(origin);
    clip = Rect(topLeft, topLeft + size).intersect(owner->clip);
}

// Lasts only until the next calcClip, which applyClip also calls.
void View::clipToScreen() {
    clip = screenRect();
}

// Brings the view to the front by taking it out of its group and inserting it again.
void View::makeFirst() {
    if (!owner) return;
    Group* group = owner;
    if (View* old = group->current) {
        old->setState(sf::selected, false, false);
        if ((old->state & sf::visible) && (state & sf::visible)) old->drawView();
    }
    // The option bits steer what the group does, so selectable is masked during the removal and
    // the centring bits during the insertion, where they could shift a view that has been moved.
    // The saved word goes back at the end.
    const std::uint16_t saved = options;
    options = static_cast<std::uint16_t>(saved & ~of::selectable);
    group->remove(this);
    options = static_cast<std::uint16_t>(saved & ~(of::centerX | of::centerY));
    group->insert(this);
    options = saved;
}

// With minOrigin, keeps a strip of the view inside its owner. In an owner of size 639, x may reach
// 619, leaving columns 619 to 639; a view of size 299 may go left to -279, leaving columns 0 to
// 20.
Point View::maxOrigin() {
    if (owner) return {owner->size.x - 20, owner->size.y - 20};
    return size;
}

Point View::minOrigin() {
    if (owner) return {20 - size.x, 20 - size.y};
    return {0, 0};
}

int View::itemCount() {
    return 0;
}
void View::itemActionA(int) {}
void View::itemActionB(int) {}

// Both kinds of drag use the owner for clipping or repainting, so a view without one cannot be
// dragged.
void View::dragView(Event& event, std::uint16_t mode) {
    if (!owner) return;
    if (event.what == ev::mouse)
        dragByMouse(event, mode);
    else
        dragByKeyboard(mode);
}

void View::dragByMouse(Event& event, std::uint16_t mode) {
    // The button may already be up by the time the press is handled; then no release would follow
    // to end the loop.
    if (!(pc::mouseState().buttons & mb::left)) return;
    const Point startOrigin = origin, startSize = size;
    bool cancelled = false;
    // Settled before dragging goes on, because getHintContext reads both bits.
    setState(sf::keyDrag, false, false);
    setState(sf::dragging, true, true);
    // Shows the first outline. While dragging, a second draw at the same place removes the first,
    // so each draw needs its partner before the geometry changes.
    drawView();
    if (mode & (dm::move | dm::resize)) {
        owner->calcClip();
        const Rect area = owner->clip;
        int minX = area.x1, minY = area.y1;
        if (mode & dm::resize) {
            // Keep the pointer where the view would stay at least its minimum size.
            const Point least = minSize();
            // With the view at x = 100 in an owner whose clip starts at 0, and a minimum width of
            // 20, the pointer stops at 120.
            if (origin.x > 0) minX += origin.x + least.x;
            if (origin.y > 0) minY += origin.y + least.y;
        }
        pc::mouseSetRangeX(minX, area.x2 - 1);
        pc::mouseSetRangeY(minY, area.y2 - 1);
        pc::mouseSetRatio(16, 32);

        Point last = event.where, pointer = event.where;
        Event e;
        TrackingLoop loop;
        for (;;) {
            // While the pointer is outside the owner, last stays put, so the next step inside
            // covers the whole distance at once.
            if (pointer != last && owner->containsPoint(pointer)) {
                // Erases the outline at the old place; the draw after the change shows it at the
                // new one.
                drawView();
                const Point d = pointer - last;
                if (mode & dm::move)
                    userMoveBy(d.x, d.y);
                else
                    userGrowBy(d.x, d.y);
                drawView();
                last = pointer;
            }
            getEvent(e);
            if (closePending()) {
                cancelled = true;
                break;
            }
            const pc::MouseState m = pc::mouseState();
            pointer = {m.x, m.y};
            if (e.what == ev::mouse && (e.condition & mb::leftReleased)) break;
        }
        // Puts back fixed values, the normal ratio and the full screen, on every way out of the
        // loop.
        pc::mouseSetRatio(8, 16);
        pc::mouseSetRangeX(0, screenMaxX);
        pc::mouseSetRangeY(0, screenMaxY);
    }
    // Has to come before the geometry is put back, or the outline would be drawn at a different
    // place and both would stay on the screen.
    drawView(); // erases the outline
    // The window is closing: the drag goes back, as the keyboard's Esc does.
    if (cancelled) {
        userMoveTo(startOrigin.x, startOrigin.y);
        userSetSize(startSize.x, startSize.y);
    }
    setState(sf::dragging, false, true);
    // The owner repaints only after a real change; a drag that ends where it began costs no
    // redraw.
    if (origin != startOrigin || size != startSize) owner->drawView();
}

void View::dragByKeyboard(std::uint16_t mode) {
    // A mode of move without resize keeps the size: Shift with an arrow
    // moves as the arrow alone does.
    const bool mayResize = (mode & dm::resize) || !(mode & dm::move);
    const Point startOrigin = origin, startSize = size;
    setState(sf::keyDrag, true, false);
    setState(sf::dragging, true, true);
    drawView();
    Event e;
    TrackingLoop loop;
    bool cancelled = false;
    for (;;) {
        getEvent(e);
        if (closePending()) { // the window is closing: as Esc
            cancelled = true;
            break;
        }
        // Without this, each idle pass would erase and redraw an unchanged outline.
        if (e.what == ev::nothing) continue;
        drawView();
        if (e.what == ev::key) {
            const bool ctrl = e.shift & kb::ctrl;
            int dx = 0, dy = 0;
            // Ctrl makes a sideways step 5 instead of 1, while PgUp and PgDn are the vertical
            // steps of 5. Right three times, Ctrl+Right, PgDn and Up take a window from (100, 100)
            // to (108, 104).
            switch (e.scanCode()) {
            case kb::left >> 8:
            case kb::ctrlLeft >> 8:
                dx = ctrl ? -5 : -1;
                break;
            case kb::right >> 8:
            case kb::ctrlRight >> 8:
                dx = ctrl ? 5 : 1;
                break;
            case kb::up >> 8:
                dy = -1;
                break;
            case kb::pgUp >> 8:
                dy = -5;
                break;
            case kb::down >> 8:
                dy = 1;
                break;
            case kb::pgDn >> 8:
                dy = 5;
                break;
            default:
                break;
            }
            if (dx || dy) {
                if ((e.shift & kb::shift) && mayResize)
                    growBy(dx, dy);
                else
                    moveBy(dx, dy);
            }
        }
        drawView();
        if (e.what == ev::key && (e.keyCode == kb::esc || e.keyCode == kb::enter)) break;
    }
    drawView(); // erases the outline
    // Enter leaves the loop too but keeps the new bounds.
    if (cancelled || (e.what == ev::key && e.keyCode == kb::esc)) {
        userMoveTo(startOrigin.x, startOrigin.y);
        userSetSize(startSize.x, startSize.y);
    }
    setState(sf::dragging, false, true);
    if (origin != startOrigin || size != startSize) owner->drawView();
}

Rect View::getExtent() {
    return {0, 0, size.x, size.y};
}
// The corners are inclusive: a 300 x 200 view at (100, 100) gives (100, 100, 399, 299).
Rect View::getBounds() {
    return {origin, origin + size};
}
void View::hide() {
    setState(sf::visible, false, true);
}
void View::show() {
    setState(sf::visible, true, true);
}

// Hiding comes first, while the owner is still known; the links are cleared last, since the
// removal may need them.
void View::shutDown() {
    hide();
    if (owner) owner->remove(this);
    owner = nullptr;
    next = prev = nullptr;
}

Point View::makeGlobal(Point p) {
    for (View* v = this; v; v = v->owner)
        p += v->origin;
    return p;
}

// Takes a point in the owner's coordinates, where makeGlobal takes one in the view's own.
Point View::ownerOffset(Point p) {
    return owner ? owner->makeGlobal(p) : p;
}

Point View::makeLocal(Point p) {
    for (View* v = this; v; v = v->owner)
        p -= v->origin;
    return p;
}

std::uint16_t View::execute() {
    return 0;
}

// Leaves the view's address in infoPtr, so the sender can see who consumed the event.
void View::clearEvent(Event& event) {
    event.what = ev::nothing;
    event.infoPtr = this;
}

// The last call needs its kvl:: prefix; the bare name would find this member and recurse without
// end.
void View::putEvent(const Event& event) {
    if (owner)
        owner->putEvent(event);
    else if (application && application != this)
        application->putEvent(event);
    else
        kvl::putEvent(event);
}

void View::select() {
    if (options & of::topSelect)
        makeFirst();
    else if (owner)
        owner->setCurrent(this, SelectMode::normal);
}

// A left press selects an enabled, selectable view that is not yet selected. Without firstClick
// that press is used up by the selection and does nothing further.
void View::handleEvent(Event& event) {
    if (event.what == ev::mouse && (event.condition & mb::leftPressed) &&
        (options & of::selectable) && !(state & (sf::selected | sf::disabled))) {
        select();
        if (!(options & of::firstClick)) clearEvent(event);
    }
}

Point View::maxSize() {
    return owner ? owner->size : size;
}

void View::draw() {
    DrawScope scope(*this);
    const Point g = globalOrigin();
    gfxSetColor(color);
    gfxFillRectClipped(gfxRect(g.x, g.y, g.x + size.x, g.y + size.y));
}

void View::drawView() {
    if (state & sf::visible) draw();
}

void View::applyClip() {
    calcClip();
    gfxSetClip(kitRect(clip));
}

// A global modalView wins over the chain; otherwise the nearest modal view counts, starting with
// this one. Null means nothing is modal.
View* View::topView() {
    if (modalView) return modalView;
    for (View* v = this; v; v = v->owner)
        if (v->state & sf::modal) return v;
    return nullptr;
}

// The mouse drag calls the user forms for its steps, the keyboard drag calls moveBy and growBy
// directly. An override of userMoveBy therefore sees only the former, while a cancelled drag of
// either kind goes back through userMoveTo and userSetSize.
void View::userMoveTo(int x, int y) {
    moveTo(x, y);
}
void View::userMoveBy(int dx, int dy) {
    moveBy(dx, dy);
}
void View::moveBy(int dx, int dy) {
    moveTo(origin.x + dx, origin.y + dy);
}
void View::growBy(int dw, int dh) {
    setSize(size.x + dw, size.y + dh);
}
void View::userGrowBy(int dw, int dh) {
    growBy(dw, dh);
}

// Each axis is judged alone, so a move refused sideways can still succeed vertically. An origin
// outside the limits is ignored, not clamped, and one that leaves too little of the view visible
// is taken back.
void View::moveTo(int x, int y) {
    const Point old = origin;
    const Point most = maxOrigin(), least = minOrigin();
    if (least.x <= x && x <= most.x) origin.x = static_cast<std::int16_t>(x);
    if (least.y <= y && y <= most.y) origin.y = static_cast<std::int16_t>(y);
    calcClip();
    const Point smallest = minSize();
    bool restored = false;
    if (tooSmall(clip.x1, clip.x2, smallest.x)) {
        origin.x = old.x;
        restored = true;
    }
    if (tooSmall(clip.y1, clip.y2, smallest.y)) {
        origin.y = old.y;
        restored = true;
    }
    if (restored) calcClip();
}

void View::userSetSize(int w, int h) {
    setSize(w, h);
}

// The new size is tried first and each axis falls back to its old value if too little would show
// or the owner, less sizeMargin, is smaller.
void View::setSize(int w, int h) {
    const Point old = size;
    size = {w, h};
    const Point smallest = minSize();
    calcClip();
    if (tooSmall(clip.x1, clip.x2, smallest.x) || (owner && owner->size.x - sizeMargin.x < size.x))
        size.x = old.x;
    if (tooSmall(clip.y1, clip.y2, smallest.y) || (owner && owner->size.y - sizeMargin.y < size.y))
        size.y = old.y;
    if (size != old) {
        calcClip();
        // Any real change of size ends the zoomed state, so code that zooms must set the bit after
        // sizing.
        setState(sf::zoomed, false, true);
    }
}

// The draw argument has no effect at this level; it is there for overrides.
void View::setState(std::uint16_t mask, bool enable, bool) {
    if (enable)
        state |= mask;
    else
        state = static_cast<std::uint16_t>(state & ~mask);
}

// Wraps round to the owner's first view, so an only child gets itself and a loop over siblings
// must remember where it began.
View* View::nextView() {
    if (!owner) return nullptr;
    return next ? next : owner->first;
}

View* View::prevView() {
    if (!owner) return nullptr;
    return prev ? prev : owner->last;
}

void View::disableCommand(std::uint16_t command) {
    if (owner)
        owner->disableCommand(command);
    else if (application && application != this)
        application->disableCommand(command);
}

void View::enableCommand(std::uint16_t command) {
    if (owner)
        owner->enableCommand(command);
    else if (application && application != this)
        application->enableCommand(command);
}

// With nobody above to ask, every command counts as enabled.
bool View::commandEnabled(std::uint16_t command) {
    if (owner) return owner->commandEnabled(command);
    if (application && application != this) return application->commandEnabled(command);
    return true;
}

// Tests the whole rectangle, not the clip, so a part hidden beyond the owner's edge counts as
// inside.
bool View::containsPoint(Point p) {
    return getExtent().contains(makeLocal(p));
}

bool View::mouseInView(const Event& event) {
    return (state & sf::visible) && containsPoint(event.where);
}

// shutDown is virtual and must run while the object is still whole; inside the destructor of View
// a derived version would no longer be reached.
void destroyView(View* view) {
    if (!view) return;
    view->setState(sf::visible, false, false);
    view->shutDown();
    delete view;
}

} // namespace kvl
