// The BIOS clock, and its services: the tick count, the time of day and the
// waits.
#include "pc/src/clock.h"

#include "pc/src/machine_impl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace pc {
namespace {

// Ticks are 65536 / 1193182 s long: the PIT's divisor over its clock.
constexpr std::uint64_t kPitHz = 1193182;
constexpr std::uint64_t kTickUsNumerator = 65536ull * 1000000ull; // us per tick x kPitHz

void civilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

bool parseStartTime(const std::string& text, int& days, std::uint64_t& secondOfDay) {
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return false;
    days = daysFromCivil(y, mo, d);
    secondOfDay = static_cast<std::uint64_t>(h) * 3600 + mi * 60 + s;
    return true;
}

} // namespace

int daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// ================================================================ the clock

Clock::Clock(const Settings& settings) {
    virtual_ = settings.clock == ClockKind::Virtual;
    realStart_ = std::chrono::steady_clock::now();
    std::uint64_t secondOfDay = 0;
    if (virtual_) {
        if (!parseStartTime(settings.startTime, startDays_, secondOfDay))
            parseStartTime("2000-01-03T09:00:00", startDays_, secondOfDay);
        startOfDayUs_ = secondOfDay * 1000000ull;
    } else {
        auto wall = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(wall);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &t);
#else
        localtime_r(&t, &local);
#endif
        startDays_ = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(wall.time_since_epoch()).count() %
            1000000;
        startOfDayUs_ =
            (static_cast<std::uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) *
                1000000ull +
            static_cast<std::uint64_t>(us);
    }
    lastHookTick_ = currentTick();
}

std::uint64_t Clock::nowUs() const {
    if (virtual_) return virtualUs_;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - realStart_)
                                          .count());
}

std::uint32_t Clock::tickAt(std::uint64_t us) const {
    const std::uint64_t t = startOfDayUs_ + us;
    // Split so that the products stay within 64 bits for any run time.
    const std::uint64_t whole = t / kTickUsNumerator;
    const std::uint64_t part = t % kTickUsNumerator;
    return static_cast<std::uint32_t>(whole * kPitHz + part * kPitHz / kTickUsNumerator);
}

std::uint64_t Clock::timeOfTick(std::uint32_t tick) const {
    // The first microsecond at which tickAt() reaches tick (ticks counted
    // from midnight of the start day, which the start tick lies after).
    const std::uint64_t whole = tick / kPitHz;
    const std::uint64_t part = tick % kPitHz;
    const std::uint64_t t =
        whole * kTickUsNumerator + (part * kTickUsNumerator + kPitHz - 1) / kPitHz;
    return t > startOfDayUs_ ? t - startOfDayUs_ : 0;
}

void Clock::runTicks() {
    const std::uint32_t now = currentTick();
    if (!hook_) {
        lastHookTick_ = now;
        return;
    }
    if (inHook_) return;
    // After a long stall the hook catches up on at most ten seconds.
    if (now - lastHookTick_ > 182) lastHookTick_ = now - 182;
    while (lastHookTick_ != now) {
        ++lastHookTick_;
        inHook_ = true;
        auto hook = hook_; // the hook may replace itself
        hook();
        inHook_ = false;
    }
}

void Clock::advanceTo(std::uint64_t us) {
    while (virtualUs_ < us) {
        const std::uint64_t next = timeOfTick(currentTick() + 1);
        virtualUs_ = std::min(us, std::max(next, virtualUs_ + 1));
        runTicks();
    }
}

void Clock::setHook(std::function<void()> hook) {
    hook_ = std::move(hook);
    lastHookTick_ = currentTick();
}

DateTime Clock::dateTime() const {
    const std::uint64_t us = startOfDayUs_ + nowUs();
    const std::uint64_t dayUs = 86400ull * 1000000ull;
    const int days = startDays_ + static_cast<int>(us / dayUs);
    const std::uint64_t inDay = us % dayUs;
    DateTime t{};
    civilFromDays(days, t.year, t.month, t.day);
    t.weekday = ((days % 7) + 11) % 7; // 1970-01-01 was a Thursday
    t.hour = static_cast<int>(inDay / 3600000000ull);
    t.minute = static_cast<int>(inDay / 60000000ull % 60);
    t.second = static_cast<int>(inDay / 1000000ull % 60);
    t.hundredths = static_cast<int>(inDay / 10000ull % 100);
    return t;
}

// ================================================================ services

void Machine::Impl::sleepUntil(std::uint64_t us) {
    const std::uint64_t now = clock.nowUs();
    // The speaker hands its waiting tones over a little at a time.
    us = std::min(us, std::max(speaker.dueUs(), now + 1000));
    if (us <= now) return;
    // Even a wait for input alone ends within the hour.
    constexpr std::uint64_t kLongestMs = 3600000;
    const std::uint64_t ms = (us - now + 999) / 1000;
    ++hostWaits;
    backend->wait(static_cast<int>(std::min(ms, kLongestMs)), signals.wake());
    signals.drainWake(); // the signal itself stays pending
    // Whatever woke the wait is fetched by the next pump: left pending, it
    // would end every wait at once until the poll interval has passed.
    lastPollUs = 0;
}

std::uint32_t ticks() {
    Machine::Impl& m = current();
    m.pump();
    return m.clock.currentTick();
}

std::uint64_t elapsedMs() {
    Machine::Impl& m = current();
    m.pump();
    return m.clock.nowUs() / 1000;
}

void delayMs(unsigned ms) {
    Machine::Impl& m = current();
    const std::uint64_t until = m.clock.nowUs() + static_cast<std::uint64_t>(ms) * 1000;
    if (m.clock.isVirtual()) {
        m.pump();
        m.clock.advanceTo(until);
        return;
    }
    for (;;) {
        m.pump();
        const std::uint64_t now = m.clock.nowUs();
        if (now >= until) break;
        // Nothing can arrive for the program during a delay: the ticks in
        // between are slept through unless something needs them.
        std::uint64_t wake = m.mayOversleep()
                                 ? until
                                 : std::min(until, m.clock.timeOfTick(m.clock.currentTick() + 1));
        m.video.presentBeforeWait(wake);
        m.sleepUntil(wake);
    }
}

int dayNumber(int year, int month, int day) {
    return daysFromCivil(year, month, day);
}

void waitTicks(unsigned n) {
    Machine::Impl& m = current();
    m.pump();
    const std::uint32_t target = m.clock.currentTick() + n;
    const std::uint64_t until = m.clock.timeOfTick(target);
    if (until > m.clock.nowUs())
        delayMs(static_cast<unsigned>((until - m.clock.nowUs() + 999) / 1000));
}

DateTime now() {
    Machine::Impl& m = current();
    m.pump();
    return m.clock.dateTime();
}

void setTickHook(std::function<void()> hook) {
    current().clock.setHook(std::move(hook));
}

void idle() {
    current().idleWait();
}

void idleUntilTick(std::uint32_t tick) {
    Machine::Impl& m = current();
    m.pump();
    // A tick already reached, or one so far ahead it can only be a past
    // tick wrapped around, is the next tick.
    const std::uint32_t ahead = tick - m.clock.currentTick();
    if (ahead == 0 || ahead > 0x7FFFFFFFu) {
        m.idleWait();
        return;
    }
    m.idleWait(m.clock.timeOfTick(tick));
}

void idleUntilInput() {
    current().idleWait(UINT64_MAX);
}

} // namespace pc
