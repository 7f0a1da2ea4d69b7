/*
 * Keeps a doubly linked list of child views, bottom to top, and drives them as one view. Events
 * enter through handleEvent, which chooses the children and leaves the filtering by phase, options
 * and mask to deliver. Drawing goes up the list, so that higher children paint over lower ones,
 * while events and searches go down it. setCurrent moves the selection, and the focus with it when
 * the group has the focus. execView runs a view's own execute loop, which for a group lasts until
 * endState is nonzero and valid agrees.
 */
#include "toolkit/core/group.h"

#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"

#include <algorithm>

using namespace kvl::gfx;

namespace kvl {

Group::Group(Point groupOrigin, Point groupSize, std::uint16_t groupColor)
    : View(groupOrigin, groupSize, groupColor) {
    setName("Group");
    // Without the key bit, a parent group's deliver would drop keys here and no child would see
    // them.
    eventMask |= ev::key;
}

Group::~Group() {
    // Children are normally gone by now (shutDown); whatever is left is
    // destroyed with the group rather than left pointing at it.
    while (first) {
        View* child = first;
        unlink(child);
        destroyView(child);
    }
}

void Group::unlink(View* view) {
    if (view->owner != this) return;
    // Keeps current from pointing at a view that has left. No successor is chosen here; remove
    // does that before it unlinks.
    if (current == view) current = nullptr;
    if (view->prev)
        view->prev->next = view->next;
    else
        first = view->next;
    if (view->next)
        view->next->prev = view->prev;
    else
        last = view->prev;
    view->owner = nullptr;
    view->next = view->prev = nullptr;
}

Point Group::minSize() {
    Point least = View::minSize();
    for (View* v = first; v; v = v->next) {
        const Point m = v->minSize();
        // Each axis takes its own maximum: 40 x 100 and 120 x 30 give 120 x 100.
        least = {std::max(least.x, m.x), std::max(least.y, m.y)};
    }
    return least;
}

bool Group::valid(std::uint16_t command) {
    for (View* v = first; v; v = v->next)
        if (!v->valid(command)) return false;
    return true;
}

std::uint16_t Group::getHintContext() {
    if (current) {
        // Context 0 counts as none, and the group's own is used instead.
        if (const std::uint16_t context = current->getHintContext()) return context;
    }
    return View::getHintContext();
}

int Group::itemCount() {
    int n = 0;
    for (View* v = first; v; v = v->next)
        n += v->itemCount();
    return n;
}

void Group::itemActionA(int firstItem) {
    // Items are numbered from the top child down: with firstItem 1 and three items in the top
    // child, the next child starts at 4. itemActionB must count the same way, so that both give an
    // item the same number.
    for (View* v = last; v; v = v->prev) {
        v->itemActionA(firstItem);
        firstItem += v->itemCount();
    }
}

void Group::itemActionB(int firstItem) {
    for (View* v = last; v; v = v->prev) {
        v->itemActionB(firstItem);
        firstItem += v->itemCount();
    }
}

void Group::shutDown() {
    // Nothing here advances first, so the loop relies on destroyView taking the child out of the
    // list.
    while (first)
        destroyView(first);
    current = first = last = nullptr;
    View::shutDown();
}

std::uint16_t Group::execute() {
    do {
        // Needed again after valid refuses: the refused command would otherwise end the loop after
        // a single event.
        endState = 0;
        Event event;
        do {
            getEvent(event);
            handleEvent(event);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void Group::deliver(View* child, Event& event) {
    if (!child) return;
    // A disabled child misses keys, commands and mouse events but can still get the other kinds.
    if ((child->state & sf::disabled) && (event.what & (ev::key | ev::command | ev::mouse))) return;
    if (phase == kPreProcess && !(child->options & of::preProcess)) return;
    if (phase == kPostProcess && !(child->options & of::postProcess)) return;
    if (event.what & child->eventMask) child->handleEvent(event);
}

void Group::handleEvent(Event& event) {
    if (event.what == ev::nothing) return;
    View::handleEvent(event);
    if (event.what == ev::nothing) return;
    // Children are taken from the top down; each one's neighbour is read
    // before it is handed the event, which may make it move or leave.
    auto eachFromTop = [&](auto&& visit) {
        for (View* v = last; v && event.what != ev::nothing;) {
            View* below = v->prev;
            visit(v);
            v = below;
        }
    };
    // Three rounds: preProcess children, the current child, postProcess children. Once a child
    // clears the event, nobody later gets it; until then, a current child with both options is
    // offered it three times.
    if (event.what & (ev::key | ev::command)) {
        phase = kPreProcess;
        eachFromTop([&](View* v) { deliver(v, event); });
        if (event.what != ev::nothing) {
            phase = kFocused;
            deliver(current, event);
        }
        phase = kPostProcess;
        eachFromTop([&](View* v) { deliver(v, event); });
    } else if (event.what & ev::mouse) {
        phase = kFocused;
        // The search stops at the topmost view under the pointer even if that view ignores the
        // event, so nothing falls through to a view below.
        for (View* v = last; v; v = v->prev) {
            if (v->mouseInView(event)) {
                deliver(v, event);
                break;
            }
        }
    } else {
        phase = kFocused;
        eachFromTop([&](View* v) { deliver(v, event); });
    }
    phase = kFocused;
}

void Group::draw() {
    if (state & sf::dragging)
        drawDragOutline();
    else
        drawSubViews(first, nullptr);
}

void Group::drawDragOutline() {
    DrawScope scope(*this);
    // Function 3 is exclusive or, so colour 15 flips all four bits of a pixel: 5 becomes 10.
    gfxSetFunction(3);
    gfxSetColor(15);
    const Point g = globalOrigin();
    const int x1 = g.x + 1, y1 = g.y + 1, x2 = g.x + size.x, y2 = g.y + size.y;
    constexpr std::uint16_t pattern = 0xF0F0;
    // Each side stops short of the next corner, so every pixel is flipped
    // once and a second drawing restores the screen.
    if (x2 > x1 && y2 > y1) {
        gfxMove(x1, y1);
        // From x1 101 to x2 399 the length is 297, covering 101 to 398; the next side starts at
        // 399.
        gfxDashRel(x2 - x1 - 1, 0, pattern);
        gfxMove(x2, y1);
        gfxDashRel(0, y2 - y1 - 1, pattern);
        gfxMove(x2, y2);
        gfxDashRel(x1 + 1 - x2, 0, pattern);
        gfxMove(x1, y2);
        gfxDashRel(0, y1 + 1 - y2, pattern);
    } else if (x2 >= x1 && y2 >= y1) {
        // An outline one pixel wide or high gets a single stroke, since opposite sides would fall
        // on each other and cancel.
        gfxMove(x1, y1);
        gfxDashRel(x2 - x1, y2 - y1, pattern);
    }
    gfxSetFunction(0);
}

void Group::drawView() {
    if (state & sf::visible) draw();
}

void Group::setSize(int w, int h) {
    const Point old = size;
    View::setSize(w, h);
    // Read back from size, so the children follow what the base class settled on. A dw of 50
    // widens a growWidth child by 50 and shifts a moveX child by 50.
    const int dw = size.x - old.x, dh = size.y - old.y;
    if (dw == 0 && dh == 0) return;
    for (View* v = first; v; v = v->next) {
        const GrowMode g = v->growMode;
        if (g.growWidth || g.growHeight) v->growBy(g.growWidth ? dw : 0, g.growHeight ? dh : 0);
        if (g.moveX || g.moveY) v->moveBy(g.moveX ? dw : 0, g.moveY ? dh : 0);
    }
}

void Group::setState(std::uint16_t mask, bool enable, bool draw) {
    View::setState(mask, enable, draw);
    if (mask & (sf::visible | sf::dragging | sf::active | sf::keyDrag))
        for (View* v = first; v; v = v->next)
            v->setState(mask, enable, draw);
    if ((mask & sf::focused) && current) current->setState(mask, enable, draw);
    if (mask & sf::exposed)
        for (View* v = first; v; v = v->next)
            if (v->state & sf::visible) v->setState(sf::exposed, enable, draw);
    if ((mask & sf::active) && draw) drawView();
}

void Group::insert(View* view) {
    if (!view) return;
    if (view->owner) view->owner->unlink(view); // never linked twice
    view->owner = this;
    view->prev = last;
    view->next = nullptr;
    if (last) last->next = view;
    if (!first) first = view;
    last = view;
    // Centring halves the spare room: size 299 in a group of 639 goes to 170. A child larger than
    // the group gets a negative origin.
    if (view->options & of::centerX)
        view->origin.x = static_cast<std::int16_t>((size.x - view->size.x) >> 1);
    if (view->options & of::centerY)
        view->origin.y = static_cast<std::int16_t>((size.y - view->size.y) >> 1);
    if (view->options & of::selectable) setCurrent(view, SelectMode::normal);
    // A child put into a hidden group stays hidden until setState passes visible on.
    view->setState(sf::visible, (state & sf::visible) != 0, true);
    if (state & sf::visible) view->drawView();
}

void Group::remove(View* view) {
    if (!view || view->owner != this) return;
    if (view == current) {
        // The neighbour has to be found while the links still hold. If no other child is
        // selectable, current is cleared.
        selectNext(false);
        if (view == current) current = nullptr;
    }
    unlink(view);
    view->setState(sf::visible, false, true);
}

void Group::drawSubViews(View* from, View* to) {
    for (View* v = from; v && v != to;) {
        v->drawView();
        v = v->nextView();
        if (v == from) break;
    }
}

void Group::focusView(View* view, bool enable) {
    if ((state & sf::focused) && view) view->setState(sf::focused, enable, true);
}

void Group::setCurrent(View* view, SelectMode mode) {
    if (view == current) return;
    // With enter the old child keeps its selected bit; with leave the new one is not given it.
    if (mode != SelectMode::enter && current) current->setState(sf::selected, false, false);
    if (mode != SelectMode::leave && view) view->setState(sf::selected, true, false);
    View* old = current;
    current = view;
    focusView(old, false);
    if ((state & sf::focused) && view) view->setState(sf::focused, true, true);
}

void Group::resetCurrent() {
    setCurrent(firstMatch(sf::visible, of::selectable), SelectMode::normal);
}

void Group::selectNext(bool forwards) {
    if (!current) return;
    View* p = current;
    // Coming back to current means no other child is selectable, and the selection stays.
    do {
        p = forwards ? p->nextView() : p->prevView();
    } while (p && p != current && !(p->options & of::selectable));
    if (p && p != current) p->select();
}

View* Group::firstMatch(std::uint16_t stateMask, std::uint16_t optionsMask) {
    for (View* v = last; v; v = v->prev)
        if ((v->state & stateMask) == stateMask && (v->options & optionsMask) == optionsMask)
            return v;
    return nullptr;
}

View* Group::firstThat(const std::function<bool(View&)>& test) {
    for (View* v = last; v; v = v->prev)
        if (test(*v)) return v;
    return nullptr;
}

void Group::forEach(const std::function<void(View&)>& action) {
    for (View* v = last; v; v = v->prev)
        action(*v);
}

std::uint16_t Group::execView(View* view) {
    if (!view) return 0;
    const std::uint16_t savedOptions = view->options;
    Group* const savedOwner = view->owner;
    View* const savedModal = modalView;
    View* const savedCurrent = current;

    modalView = view;
    // With selectable off, insert makes no choice of its own; setCurrent below picks the view in
    // enter mode, which leaves the previous child marked as selected.
    view->options = static_cast<std::uint16_t>(view->options & ~of::selectable);
    view->setState(sf::modal, true, true);

    const std::uint16_t visibleBit = state & sf::visible;
    // Cleared directly rather than through setState, so the children are not told; the group's
    // drawView does nothing while the bit is off.
    state = static_cast<std::uint16_t>(state & ~sf::visible);
    setCurrent(view, SelectMode::enter);
    state |= visibleBit;

    if (!savedOwner) insert(view);
    view->options |= of::selectable;
    const std::uint16_t result = view->execute();

    state = static_cast<std::uint16_t>(state & ~sf::visible);
    // A view inserted for the run is taken out again, and remove picks a neighbour if it was still
    // current. A view that had an owner stays, and the earlier current child is put back.
    if (!savedOwner)
        remove(view);
    else
        setCurrent(savedCurrent, SelectMode::enter);
    view->options = savedOptions;
    setState(sf::visible, true, true);
    view->setState(sf::modal, false, true);
    modalView = savedModal;
    return result;
}

void Group::setSelectedState(View* view, bool enable) {
    if (view) view->setState(sf::selected, enable, true);
}

} // namespace kvl
