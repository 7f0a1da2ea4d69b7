// The BIOS keyboard and its INT 16h services.
#include "pc/src/keyboard.h"

#include "pc/src/machine_impl.h"

namespace pc {

// ================================================================ the keyboard

bool Keyboard::push(std::uint16_t code) {
    if (count_ >= 15) return false; // the BIOS buffer holds 15 keys
    buffer_[(head_ + count_) % buffer_.size()] = code;
    ++count_;
    return true;
}

std::uint16_t Keyboard::pop() {
    if (count_ == 0) return 0;
    const std::uint16_t code = buffer_[head_];
    head_ = (head_ + 1) % static_cast<int>(buffer_.size());
    --count_;
    return code;
}

void Keyboard::flush() {
    count_ = 0;
    typedCount_ = 0; // what was typed ahead is in the buffer as far as the program knows
}

void Keyboard::typed(std::uint16_t code, std::uint64_t batch) {
    // As full as the BIOS buffer would be: a key more is lost, as there.
    if (typedCount_ < 15) {
        typed_[(typedHead_ + typedCount_) % typed_.size()] = {code, batch};
        ++typedCount_;
    }
}

bool Keyboard::passTyped() {
    if (typedCount_ == 0 || count_ > 0) return false;
    const std::uint64_t batch = typed_[typedHead_].batch;
    while (typedCount_ > 0 && typed_[typedHead_].batch == batch) {
        push(typed_[typedHead_].code);
        typedHead_ = (typedHead_ + 1) % static_cast<int>(typed_.size());
        --typedCount_;
    }
    return true;
}

void Keyboard::polled(bool found, std::uint32_t tick, std::uint64_t inputSerial) {
    lastPollEmpty_ = !found;
    lastPollTick_ = tick;
    lastPollSerial_ = inputSerial;
}

// ================================================================ INT 16h

bool keyWaiting() {
    Machine::Impl& m = current();
    m.pump();
    // The program's own question lets a typed key in; the tick hook's does
    // not (it reads ahead of the program's work).
    if (!m.nested()) m.keyboard.passTyped();
    if (!m.keyboard.empty()) {
        m.keyboard.keyTaken();
        return true;
    }
    // Polled again with nothing new: wait for input or the next tick.
    if (!m.nested() && m.keyboard.pollRepeats(m.clock.currentTick(), m.inputSerial)) m.idleWait();
    const bool has = !m.keyboard.empty();
    m.keyboard.polled(has, m.clock.currentTick(), m.inputSerial);
    return has;
}

std::uint16_t peekKey() {
    Machine::Impl& m = current();
    m.pump();
    if (!m.nested()) m.keyboard.passTyped();
    return m.keyboard.peek();
}

std::uint16_t readKey() {
    Machine::Impl& m = current();
    m.pump();
    while (m.keyboard.empty()) {
        if (m.nested()) return 0; // a hook cannot wait for a key
        m.idleWait();
    }
    m.keyboard.keyTaken();
    return m.keyboard.pop();
}

std::uint8_t shiftState() {
    Machine::Impl& m = current();
    m.pump();
    return m.keyboard.shiftState();
}

void flushKeys() {
    Machine::Impl& m = current();
    m.pump();
    m.keyboard.flush();
}

void setTypematic(int, int) {}

bool stuffKey(std::uint16_t code) {
    Machine::Impl& m = current();
    const bool ok = m.keyboard.push(code);
    ++m.inputSerial;
    return ok;
}

} // namespace pc
