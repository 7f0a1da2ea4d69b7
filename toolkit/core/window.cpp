/*
 * Builds a window from two inner views, a frame and a client group, and passes other views
 * inserted or removed on to the client, so a window is filled like a plain group. Events go to the
 * group first; Tab keys and commands it leaves uncleared then move the focus, close, drag or zoom
 * the window. The client remembers its default view and repaints it as the focus moves. The
 * desktop steps between its windows and repaints itself after a modal run.
 */
#include "toolkit/core/window.h"

namespace kvl {

// ---------------------------------------------------------------- Window

Window::Window(Point windowOrigin, Point windowSize, std::uint16_t windowColor,
               std::string_view windowTitle, const FrameColours& frameColours)
    : Group(windowOrigin, windowSize, windowColor), title(windowTitle) {
    setName("Window");
    // Virtual calls in a constructor reach this class's own versions: a derived class's makeFrame
    // or makeClient is not used here.
    frame = makeFrame(windowOrigin, windowSize, frameColours);
    Group::insert(frame);
    client = makeClient();
    client->options |= of::centerX;
    Group::insert(client);
    frameHeight = static_cast<std::int16_t>(size.y - client->size.y);
    options |= of::selectable | of::firstClick | of::topSelect;
}

// The flags are read at each call, so they may be set after construction: close and zoom together
// ask for 54 columns more than the group does.
Point Window::minSize() {
    Point least = Group::minSize();
    least.y = static_cast<std::int16_t>(least.y + frameHeight);
    if (windowFlags & wf::close) least.x = static_cast<std::int16_t>(least.x + 27);
    if (windowFlags & wf::zoom) least.x = static_cast<std::int16_t>(least.x + 27);
    return least;
}

Point Window::minOrigin() {
    return {View::minOrigin().x, -10};
}

void Window::insert(View* view) {
    // The frame and the client stay direct children of the window, as does anything inserted while
    // there is no client.
    if (client && view != client && view != frame)
        client->insert(view);
    else
        Group::insert(view);
}

void Window::remove(View* view) {
    if (view == frame || view == client || !client)
        Group::remove(view);
    else
        client->remove(view);
}

void Window::setState(std::uint16_t mask, bool enable, bool draw) {
    Group::setState(mask, enable, draw);
    // The nested call has sf::active alone as its mask, so it goes no deeper.
    if (mask & sf::selected) setState(sf::active, enable, draw);
}

void Window::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what == ev::key) {
        if (event.keyCode == kb::tab || event.keyCode == kb::shiftTab) {
            if (client) client->selectNext(event.keyCode == kb::tab);
            clearEvent(event);
        }
    } else if (event.what == ev::command) {
        switch (event.command) {
        case cm::close:
            // Cleared before close, which may destroy this object; nothing of it may be used after
            // that call.
            clearEvent(event);
            close(); // the window is gone now
            return;
        case cm::move:
            if (windowFlags & wf::move) dragView(event, dragMode);
            clearEvent(event);
            break;
        case cm::zoom:
            zoom();
            clearEvent(event);
            break;
        default:
            break;
        }
    }
}

void Window::close() {
    // A window being run modally is still in use by its run: it ends the run
    // as Esc would, and whoever runs it destroys it afterwards.
    if (state & sf::modal) {
        endState = cm::cancel;
        return;
    }
    // Copied first, because the member goes with the window.
    Group* formerOwner = owner;
    destroyView(this);
    if (formerOwner) formerOwner->drawView();
}

Rect Window::getClientBounds() {
    return client ? client->getBounds() : Rect{};
}

Frame* Window::makeFrame(Point, Point windowSize, const FrameColours& frameColours) {
    return new Frame({1, 1}, {windowSize.x - 1, windowSize.y - 1}, color, frameColours);
}

Client* Window::makeClient() {
    return new Client({6, 33}, {size.x - 12, size.y - 39}, color);
}

// Toggles on sf::zoomed. In savedBounds x1, y1 hold the origin but x2, y2 the size, not a corner:
// a window zoomed from (250, 190) goes back there and hands x2, y2 to setSize.
void Window::zoom() {
    if (!owner) return;
    if (state & sf::zoomed) {
        userMoveTo(savedBounds.x1, savedBounds.y1);
        setSize(savedBounds.x2, savedBounds.y2);
        setState(sf::zoomed, false, true);
    } else {
        savedBounds = Rect(origin, size);
        moveTo(0, 0);
        setSize(owner->size.x, owner->size.y);
        setState(sf::zoomed, true, true);
    }
    owner->drawView();
}

// ---------------------------------------------------------------- Client

Client::Client(Point clientOrigin, Point clientSize, std::uint16_t clientColor)
    : Group(clientOrigin, clientSize, clientColor) {
    setName("Client");
    options |= of::selectable | of::topSelect;
    growMode.growWidth = growMode.growHeight = 1;
    sizeMargin = {-6, -6};
}

void Client::insert(View* view) {
    Group::insert(view);
    // The latest child with the option wins; removing it does not bring an earlier one back.
    if (view && (view->options & of::isDefault)) defaultView = view;
}

void Client::remove(View* view) {
    Group::remove(view);
    // Otherwise focusView would go on drawing a view that has left the client.
    if (view && view == defaultView) defaultView = nullptr;
}

void Client::focusView(View* view, bool enable) {
    Group::focusView(view, enable);
    // The default button's look depends on which view has the focus.
    if (defaultView && defaultView != view) defaultView->drawView();
}

void Client::draw() {
    View::draw();
    Group::draw();
}

// ---------------------------------------------------------------- Desktop

Desktop::Desktop(Point desktopOrigin, Point desktopSize, std::uint16_t desktopColor)
    : Group(desktopOrigin, desktopSize, desktopColor) {
    setName("Desktop");
    options |= of::selectable | of::topSelect | of::centerX | of::centerY;
}

void Desktop::draw() {
    View::draw();
    drawSubViews(first, nullptr);
}

void Desktop::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what == ev::command &&
        (event.command == cm::prevWindow || event.command == cm::nextWindow)) {
        selectNext(event.command == cm::nextWindow);
        clearEvent(event);
    }
}

std::uint16_t Desktop::execView(View* view) {
    const std::uint16_t result = Group::execView(view);
    // A view inserted only for the run has another owner, or none, by now. It is read after its
    // run, so callers must destroy it only once this returns.
    if (view && view->owner != this) drawView();
    return result;
}

} // namespace kvl
