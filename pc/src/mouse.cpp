// The mouse driver and its INT 33h services.
#include "pc/src/mouse.h"

#include "pc/src/machine_impl.h"

#include <algorithm>

namespace pc {

// ================================================================ the driver

void Mouse::report(std::uint16_t condition) {
    // A handler that moves the mouse or changes the buttons itself still updates the state, but
    // inHandler_ keeps that from calling it again from within itself.
    if (!present_ || !handler_ || !(handlerMask_ & condition) || inHandler_) return;
    inHandler_ = true;
    auto handler = handler_; // the handler may replace itself
    handler(condition, buttons_, x_, y_);
    inHandler_ = false;
}

void Mouse::move(int x, int y, bool reportIt) {
    // std::clamp needs its low bound no greater than its high one, so the high bound is raised if
    // need be. After fitScreen with width 0 the maximum is -1, and x then ends at 0.
    x = std::clamp(x, rangeMinX_, std::max(rangeMinX_, rangeMaxX_));
    y = std::clamp(y, rangeMinY_, std::max(rangeMinY_, rangeMaxY_));
    if (x != x_ || y != y_) {
        x_ = x;
        y_ = y;
        // A hidden pointer's moves change no picture, so they present none.
        if (pointerShown()) ++version_;
        // The position is stored first, so the handler gets the clamped coordinates; a move that
        // clamps to the old position reports nothing.
        if (reportIt) report(kMouseMoved);
    }
}

void Mouse::setButtons(int buttons) {
    static constexpr std::uint16_t kPress[3] = {kLeftPressed, kRightPressed, kMiddlePressed};
    static constexpr std::uint16_t kRelease[3] = {kLeftReleased, kRightReleased, kMiddleReleased};
    // Buttons change one at a time, and buttons_ is updated before each report. Going from 0 to 3
    // reports the left press with buttons 1, then the right press with buttons 3. Bits above the
    // lowest three are ignored.
    for (int b = 0; b < 3; ++b) {
        const int bit = 1 << b;
        if ((buttons & bit) == (buttons_ & bit)) continue;
        const bool down = buttons & bit;
        buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
        report(down ? kPress[b] : kRelease[b]);
    }
}

bool Mouse::reset(bool installed, int screenWidth, int screenHeight) {
    if (!installed) {
        // Clearing present_ is enough to silence the driver: report, show, hide and pointerShown
        // all test it, so the rest of the state may stay as it was.
        present_ = false;
        return false;
    }
    present_ = true;
    // One below visible, so that a single show brings the pointer up. Position and buttons are
    // kept through a reset.
    counter_ = -1;
    handler_ = nullptr;
    handlerMask_ = 0;
    rangeMinX_ = 0;
    rangeMaxX_ = screenWidth ? screenWidth - 1 : 639;
    rangeMinY_ = 0;
    rangeMaxY_ = screenHeight ? screenHeight - 1 : 199;
    ratioX_ = 8;
    ratioY_ = 16;
    // The driver's own pointer until the program sets one: a white arrow
    // with a black border, its tip at the hot spot.
    static constexpr std::uint16_t kArrowScreen[16] = {
        0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
        0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F};
    static constexpr std::uint16_t kArrowCursor[16] = {
        0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
        0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
    hotX_ = 0;
    hotY_ = 0;
    std::copy(std::begin(kArrowScreen), std::end(kArrowScreen), screenMask_.begin());
    std::copy(std::begin(kArrowCursor), std::end(kArrowCursor), cursorMask_.begin());
    // The pointer may have been visible until now, so its disappearance has to count as a change.
    ++version_;
    return true;
}

void Mouse::show() {
    if (!present_) return;
    // The counter stops at 0, so extra shows are not saved up, while hides add up: two hides from
    // 0 give -2, and two shows are needed to undo them. The version changes only on the step to 0.
    if (counter_ < 0 && ++counter_ == 0) ++version_;
}

void Mouse::hide() {
    if (!present_) return;
    // The test sees the value before the decrement, so only the step from 0 to -1, which hides the
    // pointer, counts as a change.
    if (counter_-- == 0) ++version_;
}

void Mouse::setRangeX(int minX, int maxX) {
    // Only the limits are set here; a position outside them stays until the next move, which
    // mouseSetRangeX makes at once.
    if (minX > maxX) std::swap(minX, maxX);
    rangeMinX_ = minX;
    rangeMaxX_ = maxX;
}

void Mouse::setRangeY(int minY, int maxY) {
    if (minY > maxY) std::swap(minY, maxY);
    rangeMinY_ = minY;
    rangeMaxY_ = maxY;
}

void Mouse::fitScreen(int width, int height) {
    rangeMinX_ = 0;
    rangeMaxX_ = width - 1;
    rangeMinY_ = 0;
    rangeMaxY_ = height - 1;
    // Moving to its own position pulls the pointer into the new ranges without telling the
    // handler.
    move(x_, y_, false);
}

void Mouse::setCursor(int hotX, int hotY, const std::uint16_t screenMask[16],
                      const std::uint16_t cursorMask[16]) {
    hotX_ = hotX;
    hotY_ = hotY;
    std::copy(screenMask, screenMask + 16, screenMask_.begin());
    std::copy(cursorMask, cursorMask + 16, cursorMask_.begin());
    ++version_;
}

void Mouse::setHandler(std::uint16_t mask, MouseHandler handler) {
    // The mask has to be worked out before the handler is moved from. An empty handler clears it.
    handlerMask_ = handler ? mask : 0;
    handler_ = std::move(handler);
}

bool Mouse::pollRepeats(const MouseState& s, std::uint32_t tick, std::uint64_t inputSerial) const {
    // Tick and input serial are compared as well as the state, since input such as a key leaves
    // the mouse state alike yet must not make the caller wait.
    const bool same = s.x == lastPoll_.x && s.y == lastPoll_.y && s.buttons == lastPoll_.buttons;
    return same && lastPollSerial_ == inputSerial && lastPollTick_ == tick;
}

void Mouse::polled(const MouseState& s, std::uint32_t tick, std::uint64_t inputSerial) {
    lastPoll_ = s;
    lastPollTick_ = tick;
    lastPollSerial_ = inputSerial;
}

// ================================================================ INT 33h

bool mouseReset(int* buttons) {
    Machine::Impl& m = current();
    // When the driver does not answer, buttons is left untouched.
    if (!m.mouse.reset(m.settings.mouse, m.video.width(), m.video.height())) return false;
    if (buttons) *buttons = 3;
    return true;
}

void mouseShow() {
    current().mouse.show();
}

void mouseHide() {
    current().mouse.hide();
}

bool mouseVisible() {
    return current().mouse.pointerShown();
}

MouseState mouseState() {
    Machine::Impl& m = current();
    m.pump();
    // Without a driver the answer is all zeros, and a poll loop still waits.
    auto read = [&m] {
        return m.mouse.present() ? MouseState{m.mouse.x(), m.mouse.y(), m.mouse.buttons()}
                                 : MouseState{};
    };
    // The first poll in a tick returns at once and is recorded by polled; a second one in the same
    // tick, with the same state and serial, waits. A loop polling for a click thus does not spin.
    MouseState s = read();
    // Polled again with nothing new: wait for input or the next tick.
    if (!m.nested() && m.mouse.pollRepeats(s, m.clock.currentTick(), m.inputSerial)) {
        // The wait may have ended because of mouse input, so the state is read again rather than
        // returned stale.
        m.idleWait();
        s = read();
    }
    // Tick and serial are taken after the wait, so the next call compares against the moment this
    // answer was given.
    m.mouse.polled(s, m.clock.currentTick(), m.inputSerial);
    return s;
}

void mouseSetPosition(int x, int y) {
    Machine::Impl& m = current();
    if (!m.mouse.present()) return;
    m.mouse.move(x, y, false); // a move by the driver is not reported as movement
    // The host's pointer is sent to the position after clamping, not to the one asked for.
    m.backend->warpMouse(m.mouse.x(), m.mouse.y());
}

void mouseSetRangeX(int minX, int maxX) {
    Machine::Impl& m = current();
    m.mouse.setRangeX(minX, maxX);
    // Setting the position to itself applies the new range and takes the host's pointer along.
    // Without a driver the range is stored and nothing moves.
    mouseSetPosition(m.mouse.x(), m.mouse.y());
}

void mouseSetRangeY(int minY, int maxY) {
    Machine::Impl& m = current();
    m.mouse.setRangeY(minY, maxY);
    mouseSetPosition(m.mouse.x(), m.mouse.y());
}

void mouseSetGraphicsCursor(int hotX, int hotY, const std::uint16_t screenMask[16],
                            const std::uint16_t cursorMask[16]) {
    current().mouse.setCursor(hotX, hotY, screenMask, cursorMask);
}

void mouseSetRatio(int mickeysX, int mickeysY) {
    current().mouse.setRatio(mickeysX, mickeysY);
}

void mouseGetRatio(int& mickeysX, int& mickeysY) {
    const Mouse& mouse = current().mouse;
    mickeysX = mouse.ratioX();
    mickeysY = mouse.ratioY();
}

void mouseSetHandler(std::uint16_t mask, MouseHandler handler) {
    // A later successful reset drops the handler, so it has to be installed after mouseReset.
    current().mouse.setHandler(mask, std::move(handler));
}

} // namespace pc
