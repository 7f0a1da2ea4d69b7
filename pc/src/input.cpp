// The mouse driver.
#include "pc/src/machine_impl.h"

#include <algorithm>

namespace pc {

// ================================================================ mouse

void Machine::Impl::moveMouse(int x, int y, bool report) {
    // std::clamp needs a low bound no higher than its high one, so a maximum below the minimum
    // counts as the minimum: with a range of 10 to 5 the pointer stays at 10.
    x = std::clamp(x, rangeMinX, std::max(rangeMinX, rangeMaxX));
    y = std::clamp(y, rangeMinY, std::max(rangeMinY, rangeMaxY));
    if (x != mouseX || y != mouseY) {
        mouseX = x;
        mouseY = y;
        // A hidden pointer's moves change no picture, so they present none.
        if (pointerShown()) ++pointerVersion;
        // The new position is already stored, so it holds even when no handler hears of it. While
        // a handler runs, inHandler keeps a further move from calling it again; that move is
        // recorded but not queued.
        if (report && mousePresent && mouseHandler && (handlerMask & kMouseMoved) && !inHandler) {
            inHandler = true;
            auto handler = mouseHandler; // the handler may replace itself
            handler(kMouseMoved, mouseButtons, mouseX, mouseY);
            inHandler = false;
        }
    }
}

// Compares the new button bits with mouseButtons and reports each difference as its own event, in
// the order of bits 0, 1, 2. Going from 0 to 3 gives kLeftPressed with buttons 1, then
// kRightPressed with buttons 3: a handler sees the buttons changed so far, not the final set.
void Machine::Impl::setButtons(int buttons) {
    static constexpr std::uint16_t kPress[3] = {kLeftPressed, kRightPressed, kMiddlePressed};
    static constexpr std::uint16_t kRelease[3] = {kLeftReleased, kRightReleased, kMiddleReleased};
    for (int b = 0; b < 3; ++b) {
        const int bit = 1 << b;
        if ((buttons & bit) == (mouseButtons & bit)) continue;
        const bool down = buttons & bit;
        mouseButtons = down ? (mouseButtons | bit) : (mouseButtons & ~bit);
        const std::uint16_t condition = down ? kPress[b] : kRelease[b];
        if (mousePresent && mouseHandler && (handlerMask & condition) && !inHandler) {
            inHandler = true;
            // The copy keeps the callable alive if the handler calls mouseSetHandler while it
            // runs.
            auto handler = mouseHandler;
            handler(condition, mouseButtons, mouseX, mouseY);
            inHandler = false;
        }
    }
}

bool mouseReset(int* buttons) {
    Machine::Impl& m = current();
    if (!m.settings.mouse) {
        m.mousePresent = false;
        return false;
    }
    m.mousePresent = true;
    // One step below shown, so a single mouseShow brings the pointer up.
    m.mouseCounter = -1;
    m.mouseHandler = nullptr;
    m.handlerMask = 0;
    m.rangeMinX = 0;
    // With no width or height set yet, the range is 0 to 639 by 0 to 199; a width of 320 ends it
    // at 319.
    m.rangeMaxX = m.width ? m.width - 1 : 639;
    m.rangeMinY = 0;
    m.rangeMaxY = m.height ? m.height - 1 : 199;
    m.ratioX = 8;
    m.ratioY = 16;
    // The driver's own pointer until the program sets one: a white arrow
    // with a black border, its tip at the hot spot.
    static constexpr std::uint16_t kArrowScreen[16] = {
        0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
        0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F};
    static constexpr std::uint16_t kArrowCursor[16] = {
        0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
        0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
    m.hotX = 0;
    m.hotY = 0;
    std::copy(std::begin(kArrowScreen), std::end(kArrowScreen), m.screenMask.begin());
    std::copy(std::begin(kArrowCursor), std::end(kArrowCursor), m.cursorMask.begin());
    ++m.pointerVersion;
    if (buttons) *buttons = 3;
    return true;
}

void mouseShow() {
    Machine::Impl& m = current();
    if (!m.mousePresent) return;
    // The counter stops at 0, so extra shows do not add up, while hides do: two hides take it from
    // 0 to -2, and two shows must follow. Only the step from -1 to 0 changes the picture.
    if (m.mouseCounter < 0 && ++m.mouseCounter == 0) ++m.pointerVersion;
}

void mouseHide() {
    Machine::Impl& m = current();
    if (!m.mousePresent) return;
    if (m.mouseCounter-- == 0) ++m.pointerVersion;
}

bool mouseVisible() {
    return current().pointerShown();
}

MouseState mouseState() {
    Machine::Impl& m = current();
    m.pump();
    // Without a driver the answer is all zeros, and a poll loop still waits.
    auto read = [&m] {
        return m.mousePresent ? MouseState{m.mouseX, m.mouseY, m.mouseButtons} : MouseState{};
    };
    MouseState s = read();
    // Polled again with nothing new: wait for input or the next tick.
    const MouseState& last = m.lastMousePoll;
    const bool same = s.x == last.x && s.y == last.y && s.buttons == last.buttons;
    // A nested call must not wait. The serial also moves on for a stuffed key, so a poll after
    // stuffKey answers at once even if the mouse stood still.
    if (!m.nested() && same && m.lastMousePollSerial == m.inputSerial &&
        m.lastMousePollTick == m.clock.currentTick()) {
        m.idleWait();
        s = read();
    }
    // Stored after the wait, with the tick and serial of that moment, so the next poll is compared
    // with what the program last saw.
    m.lastMousePoll = s;
    m.lastMousePollTick = m.clock.currentTick();
    m.lastMousePollSerial = m.inputSerial;
    return s;
}

void mouseSetPosition(int x, int y) {
    Machine::Impl& m = current();
    if (!m.mousePresent) return;
    m.moveMouse(x, y, false); // a move by the driver is not reported as movement
    // Sends the clamped position, not the one asked for, so the host's pointer agrees with mouseX
    // and mouseY.
    m.backend->warpMouse(m.mouseX, m.mouseY);
}

void mouseSetRangeX(int minX, int maxX) {
    Machine::Impl& m = current();
    if (minX > maxX) std::swap(minX, maxX);
    m.rangeMinX = minX;
    m.rangeMaxX = maxX;
    // Setting the position to itself pulls it into the new range: at 200, a range of 0 to 100
    // moves it to 100. Without a driver the range is stored and the pointer stays.
    mouseSetPosition(m.mouseX, m.mouseY);
}

void mouseSetRangeY(int minY, int maxY) {
    Machine::Impl& m = current();
    if (minY > maxY) std::swap(minY, maxY);
    m.rangeMinY = minY;
    m.rangeMaxY = maxY;
    mouseSetPosition(m.mouseX, m.mouseY);
}

void mouseSetGraphicsCursor(int hotX, int hotY, const std::uint16_t screenMask[16],
                            const std::uint16_t cursorMask[16]) {
    Machine::Impl& m = current();
    m.hotX = hotX;
    m.hotY = hotY;
    std::copy(screenMask, screenMask + 16, m.screenMask.begin());
    std::copy(cursorMask, cursorMask + 16, m.cursorMask.begin());
    ++m.pointerVersion;
}

void mouseSetRatio(int mickeysX, int mickeysY) {
    Machine::Impl& m = current();
    m.ratioX = mickeysX;
    m.ratioY = mickeysY;
}

void mouseGetRatio(int& mickeysX, int& mickeysY) {
    Machine::Impl& m = current();
    mickeysX = m.ratioX;
    mickeysY = m.ratioY;
}

void mouseSetHandler(std::uint16_t mask, MouseHandler handler) {
    Machine::Impl& m = current();
    // The handler is tested before it is moved from on the next line. An empty one clears the mask
    // too.
    m.handlerMask = handler ? mask : 0;
    m.mouseHandler = std::move(handler);
}

} // namespace pc
