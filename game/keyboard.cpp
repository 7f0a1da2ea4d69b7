#include "game/keyboard.h"

#include "game/exit.h"
#include "game/gfx/graphics.h"
#include "pc/pc.h"

namespace game {

int keyCode(std::uint16_t bios) {
    const int ch = bios & 0xFF;
    // 0xE0 marks the grey keys of the enhanced keyboard: no character.
    if (ch != 0 && ch != 0xE0) return ch;
    return 256 + (bios >> 8);
}

void pauseWithInput(unsigned ms) {
    // Whole ticks are waited for with the platform's idle wait, which lets
    // input in; what is left of the pause, less than a tick, is a delay.
    constexpr std::uint64_t kTickMs = 55;
    const std::uint64_t until = pc::elapsedMs() + ms;
    for (;;) {
        const std::uint64_t now = pc::elapsedMs();
        if (now >= until) return;
        if (until - now <= kTickMs) {
            pc::delayMs(static_cast<unsigned>(until - now));
            return;
        }
        pc::idle();
    }
}

void Keyboard::checkClose() {
    if (pc::closeRequested()) throw ExitProgram{0, {}};
}

int Keyboard::readKey() {
    while (!pc::keyWaiting())
        checkClose();
    const int code = keyCode(pc::readKey());
    if (code == kKeyEsc) throw ExitProgram{0, {}};
    return code;
}

bool Keyboard::realKeyPending() {
    checkClose();
    return pc::peekKey() != 0;
}

bool Keyboard::keyWaiting() {
    checkClose();
    if (demo_ && !busy()) return true;
    return pc::keyWaiting();
}

int Keyboard::getKey() {
    if (demo_ && !busy()) {
        if (realKeyPending()) {
            demo_ = false;
            flushKeys();
            return kKeyF10;
        }
        return demoSource_ ? demoSource_->nextKey(state_) : 0;
    }
    return realKeyPending() ? readKey() : 0;
}

void Keyboard::flushKeys() {
    if (demo_) return;
    while (realKeyPending())
        readKey();
}

bool Keyboard::keyBefore(const TickTimer& timer) {
    for (;;) {
        if (keyWaiting()) return true;
        if (timer.elapsed(gfx::tickCount())) return false;
        pc::idleUntilTick(timer.start + static_cast<std::uint32_t>(timer.duration));
    }
}

void Keyboard::waitSeconds(int seconds) {
    TickTimer timer;
    timer.begin(gfx::tickCount(), secondsToTicks(seconds));
    beginBusy();
    if (keyBefore(timer)) getKey();
    endBusy();
    flushKeys();
}

} // namespace game
