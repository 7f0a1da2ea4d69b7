#include "pc/src/machine_impl.h"

#include "pc/src/png.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pc {
namespace {

Machine* gCurrent = nullptr;

// Ticks are 65536 / 1193182 s long: the PIT's divisor over its clock.
constexpr std::uint64_t kPitHz = 1193182;
constexpr std::uint64_t kTickUsNumerator = 65536ull * 1000000ull; // us per tick x kPitHz

// Civil dates as day numbers (days since 1970-01-01).
int daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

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

// Default 16 colours of the VGA DAC (6-bit) and of the EGA palette registers.
constexpr std::uint8_t kDefaultDac[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
constexpr std::uint8_t kDefaultEga[16] = {0,    1,    2,    3,    4,    5,    0x14, 7,
                                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

std::uint32_t egaRgb(int v) {
    auto channel = [v](int primary, int secondary) {
        return static_cast<std::uint32_t>(((v >> primary) & 1) * 170 + ((v >> secondary) & 1) * 85);
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

std::uint32_t dacRgb(const std::array<std::uint8_t, 3>& c) {
    auto channel = [](unsigned v) { return (v * 255 + 31) / 63; };
    return channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// ================================================================ machine

Machine& machine() {
    if (!gCurrent) {
        std::fprintf(stderr, "pc: no machine\n");
        std::abort();
    }
    return *gCurrent;
}

bool haveMachine() {
    return gCurrent != nullptr;
}

Machine::Impl& current() {
    return machine().impl();
}

Machine::Machine(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {
    previous_ = gCurrent;
    gCurrent = this;
}

Machine::~Machine() {
    impl_.reset();
    gCurrent = previous_;
}

const Settings& Machine::settings() const {
    return impl_->settings;
}

void Machine::setScriptEndThrows(bool throws) {
    impl_->scriptEndThrows = throws;
}

Machine::Impl::Impl(const Settings& s) : settings(s) {
    switch (settings.video) {
    case VideoBackend::Sdl:
        backend = makeSdlBackend(settings);
        if (!backend) backend = makeNoneBackend();
        break;
    case VideoBackend::Headless:
        backend = makeHeadlessBackend();
        break;
    case VideoBackend::None:
        backend = makeNoneBackend();
        break;
    }
    framesWanted = settings.video == VideoBackend::Sdl;
    virtualClock = settings.clock == ClockKind::Virtual;
    realStart = std::chrono::steady_clock::now();

    std::uint64_t secondOfDay = 0;
    if (virtualClock) {
        if (!parseStartTime(settings.startTime, startDays, secondOfDay))
            parseStartTime("2000-01-03T09:00:00", startDays, secondOfDay);
        startOfDayUs = secondOfDay * 1000000ull;
    } else {
        auto wall = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(wall);
        std::tm local{};
        localtime_r(&t, &local);
        startDays = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(wall.time_since_epoch()).count() %
            1000000;
        startOfDayUs =
            (static_cast<std::uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) *
                1000000ull +
            static_cast<std::uint64_t>(us);
    }
    lastHookTick = currentTick();

    resetPalette();
    mousePresent = false;

    if (!settings.soundLog.empty()) {
        soundLog = std::fopen(settings.soundLog.c_str(), "w");
        if (!soundLog)
            std::fprintf(stderr, "%s: cannot write the sound log %s: %s\n", settings.title.c_str(),
                         settings.soundLog.c_str(), std::strerror(errno));
    }

    scriptActive = settings.hasScript || virtualClock;
    std::string text = settings.scriptText;
    std::string name = "script";
    if (!settings.scriptPath.empty()) {
        bool ok = false;
        name = settings.scriptPath;
        text = readFile(settings.scriptPath, ok);
        if (!ok) {
            std::fprintf(stderr, "%s: cannot read the input script %s\n", settings.title.c_str(),
                         settings.scriptPath.c_str());
            std::exit(2);
        }
    }
    try {
        steps = script::parse(text);
    } catch (const script::Error& e) {
        std::fprintf(stderr, "%s: %s: %s\n", settings.title.c_str(), name.c_str(), e.what());
        std::exit(2);
    }
}

Machine::Impl::~Impl() {
    endTone();
    backend->tone(0);
    endPrinterJob();
    if (pictureOpen) backend->closePicture();
    if (soundLog) std::fclose(soundLog);
}

// ================================================================ clock

std::uint64_t Machine::Impl::nowUs() const {
    if (virtualClock) return virtualUs;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - realStart)
                                          .count());
}

std::uint32_t Machine::Impl::tickAt(std::uint64_t us) const {
    const std::uint64_t t = startOfDayUs + us;
    // Split so that the products stay within 64 bits for any run time.
    const std::uint64_t whole = t / kTickUsNumerator;
    const std::uint64_t part = t % kTickUsNumerator;
    return static_cast<std::uint32_t>(whole * kPitHz + part * kPitHz / kTickUsNumerator);
}

std::uint64_t Machine::Impl::timeOfTick(std::uint32_t tick) const {
    // The first microsecond at which tickAt() reaches tick (ticks counted
    // from midnight of the start day, which the start tick lies after).
    const std::uint64_t whole = tick / kPitHz;
    const std::uint64_t part = tick % kPitHz;
    const std::uint64_t t =
        whole * kTickUsNumerator + (part * kTickUsNumerator + kPitHz - 1) / kPitHz;
    return t > startOfDayUs ? t - startOfDayUs : 0;
}

void Machine::Impl::runTicks() {
    const std::uint32_t now = currentTick();
    if (!tickHook) {
        lastHookTick = now;
        return;
    }
    if (inHook) return;
    // After a long stall the hook catches up on at most ten seconds.
    if (now - lastHookTick > 182) lastHookTick = now - 182;
    while (lastHookTick != now) {
        ++lastHookTick;
        inHook = true;
        auto hook = tickHook; // the hook may replace itself
        hook();
        inHook = false;
    }
}

void Machine::Impl::advanceTo(std::uint64_t us) {
    while (virtualUs < us) {
        const std::uint64_t next = timeOfTick(currentTick() + 1);
        virtualUs = std::min(us, std::max(next, virtualUs + 1));
        runTicks();
    }
}

void Machine::Impl::sleepUntil(std::uint64_t us) {
    const std::uint64_t now = nowUs();
    if (us <= now) return;
    const std::uint64_t ms = (us - now + 999) / 1000;
    backend->wait(static_cast<int>(std::min<std::uint64_t>(ms, 1000)));
    // Whatever woke the wait is fetched by the next pump: left pending, it
    // would end every wait at once until the poll interval has passed.
    lastPollUs = 0;
}

// ================================================================ the pump

void Machine::Impl::pump() {
    if (nested()) return;
    inPump = true;
    // Host events are fetched at most every 2 ms (and after every wait):
    // asking the window system costs system calls.
    const std::uint64_t pollNow = nowUs();
    if (virtualClock || lastPollUs == 0 || pollNow - lastPollUs >= 2000) {
        lastPollUs = pollNow;
        backend->poll(*this);
    }
    runTicks();
    if (framesWanted) {
        const std::uint64_t now = nowUs();
        if (now - lastPresentCheckUs >= 16000) presentIfChanged();
    }
    if (printerFd >= 0 && nowUs() - lastPrinterUs > 5000000) endPrinterJob();
    inPump = false;
}

void Machine::Impl::idleWait() {
    if (nested()) return;
    pump();
    if (scriptActive && scriptStep()) return;
    const std::uint64_t now = nowUs();
    std::uint64_t until = timeOfTick(currentTick() + 1);
    if (waiting) until = std::min(until, std::max(waitUntilUs, now));
    if (virtualClock) {
        if (framesWanted) presentIfChanged();
        advanceTo(std::max(until, now + 1));
    } else {
        presentBeforeWait(until);
        sleepUntil(until);
        pump();
    }
}

bool Machine::Impl::scriptStep() {
    if (waiting) {
        if (nowUs() < waitUntilUs) return false;
        waiting = false;
    }
    if (keyCount > 0) return false; // what was delivered is not consumed yet
    if (nextStep >= steps.size()) scriptEnded();
    deliver(steps[nextStep++]);
    return true;
}

void Machine::Impl::deliver(const script::Step& step) {
    switch (step.kind) {
    case script::Step::Key:
        scriptShift = step.modifiers;
        pushKey(step.code);
        ++inputSerial;
        break;
    case script::Step::Mouse:
        scriptShift = 0;
        moveMouse(step.x, step.y);
        setButtons(step.buttons);
        ++inputSerial;
        break;
    case script::Step::Wait:
        waiting = true;
        waitUntilUs = nowUs() + static_cast<std::uint64_t>(step.ms) * 1000;
        break;
    case script::Step::Snap:
        if (!snapshot(step.file))
            std::fprintf(stderr, "%s: script line %d: cannot write %s\n", settings.title.c_str(),
                         step.line, step.file.c_str());
        break;
    case script::Step::Close:
        closeFlag = true;
        ++inputSerial;
        break;
    }
}

void Machine::Impl::scriptEnded() {
    if (scriptEndThrows) throw ScriptEnded{};
    endTone();
    if (soundLog) std::fflush(soundLog);
    std::fflush(stdout);
    std::exit(124);
}

// ================================================================ HostInput

void Machine::Impl::key(std::uint16_t code) {
    pushKey(code);
    ++inputSerial;
}

void Machine::Impl::mouseMoved(int x, int y) {
    moveMouse(x, y);
    ++inputSerial;
}

void Machine::Impl::mouseButton(int buttonBit, bool down, int x, int y) {
    moveMouse(x, y);
    setButtons(down ? (mouseButtons | buttonBit) : (mouseButtons & ~buttonBit));
    ++inputSerial;
}

void Machine::Impl::modifiers(std::uint8_t shiftState) {
    hostShift = shiftState;
}

void Machine::Impl::closeRequested() {
    closeFlag = true;
    ++inputSerial;
}

// ================================================================ video

void Machine::Impl::resetPalette() {
    for (int i = 0; i < 16; ++i) {
        dac[i] = {kDefaultDac[i][0], kDefaultDac[i][1], kDefaultDac[i][2]};
        ega[i] = kDefaultEga[i];
    }
    ++paletteVersion;
}

std::uint32_t Machine::Impl::rgbOf(int index) const {
    index &= 15;
    if (mode == kEgaMode) return egaRgb(ega[index]);
    return dacRgb(dac[index]);
}

void Machine::Impl::buildFrame(bool withPointer) {
    const std::vector<std::uint8_t>& shown = pages[visible];
    const std::size_t n = static_cast<std::size_t>(width) * height;
    frame.resize(n);
    std::array<std::uint32_t, 16> lut;
    for (int i = 0; i < 16; ++i)
        lut[i] = rgbOf(i);
    // Two pixels per lookup: the table of all pairs fits in 2 KiB.
    std::array<std::uint64_t, 256> pairs;
    for (int i = 0; i < 256; ++i)
        pairs[i] = lut[i & 15] | static_cast<std::uint64_t>(lut[i >> 4]) << 32;
    const std::uint8_t* src = shown.data();
    std::uint32_t* dst = frame.data();
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const std::uint64_t two = pairs[(src[i] & 15) | (src[i + 1] & 15) << 4];
        std::memcpy(dst + i, &two, sizeof two);
    }
    if (n & 1) dst[n - 1] = lut[src[n - 1] & 15];
    if (!withPointer || !pointerShown()) return;
    // The driver's pointer: screen mask AND, cursor mask XOR, on the colour
    // index of the picture below it.
    for (int row = 0; row < 16; ++row) {
        const int y = mouseY - hotY + row;
        if (y < 0 || y >= height) continue;
        for (int col = 0; col < 16; ++col) {
            const int x = mouseX - hotX + col;
            if (x < 0 || x >= width) continue;
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> col);
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            int index = shown[at] & 15;
            if (!(screenMask[row] & bit)) index = 0;
            if (cursorMask[row] & bit) index ^= 15;
            frame[at] = lut[index];
        }
    }
}

bool Machine::Impl::pictureStateChanged() const {
    return presentedPalette != paletteVersion || presentedPointer != pointerVersion ||
           presentedVisible != visible || presentedPage.size() != pages[visible].size();
}

void Machine::Impl::presentBeforeWait(std::uint64_t& until) {
    constexpr std::uint64_t kFrameUs = 16000;
    if (!framesWanted) return;
    if (!framePresented || nowUs() - lastPresentUs >= kFrameUs) {
        presentIfChanged();
    } else if (pagesTouched || pictureStateChanged()) {
        until = std::min(until, lastPresentUs + kFrameUs);
    }
}

void Machine::Impl::presentIfChanged() {
    const std::uint64_t now = nowUs();
    lastPresentCheckUs = now;
    if (!pictureOpen || width == 0) return;
    const std::vector<std::uint8_t>& shown = pages[visible];
    const bool stateChanged = pictureStateChanged();
    // Pages change only through pointers from page(); without such a call
    // the comparison is skipped, except once a second for a writer that kept
    // its pointer.
    if (!stateChanged && !pagesTouched && now - lastFullCompareUs < 1000000) return;
    pagesTouched = false;
    lastFullCompareUs = now;
    const bool changed =
        stateChanged || std::memcmp(presentedPage.data(), shown.data(), shown.size()) != 0;
    if (!changed) return;
    presentedPage = shown;
    presentedPalette = paletteVersion;
    presentedPointer = pointerVersion;
    presentedVisible = visible;
    buildFrame(true);
    backend->present(frame.data());
    if (!framePresented && !settings.firstFrameLog.empty()) {
        // The wall-clock instant of the first frame, for start-up measurements.
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        if (std::FILE* f = std::fopen(settings.firstFrameLog.c_str(), "w")) {
            std::fprintf(f, "%lld\n",
                         static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fclose(f);
        }
    }
    framePresented = true;
    lastPresentUs = now;
}

bool videoModeAvailable(int mode, int pages) {
    Machine::Impl& m = current();
    if (mode == kTextMode) return pages <= 1;
    if (mode != kVgaMode && mode != kEgaMode) return false;
    return pages <= kPages && m.backend->hasDisplay();
}

void setVideoMode(int mode) {
    Machine::Impl& m = current();
    if (mode == kTextMode) {
        if (m.pictureOpen) m.backend->closePicture();
        m.pictureOpen = false;
        m.mode = kTextMode;
        m.width = m.height = 0;
        for (auto& p : m.pages)
            p.clear();
        return;
    }
    if (mode != kVgaMode && mode != kEgaMode) return;
    const int h = mode == kVgaMode ? 480 : 350;
    if (!m.backend->openPicture(640, h)) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", m.settings.title.c_str(),
                     m.backend->error().c_str());
        std::exit(1);
    }
    m.pictureOpen = true;
    m.mode = mode;
    m.width = 640;
    m.height = h;
    for (auto& p : m.pages)
        p.assign(static_cast<std::size_t>(640) * h, 0);
    m.visible = 0;
    m.resetPalette();
    m.presentedPage.clear();
    m.rangeMinX = 0;
    m.rangeMaxX = 639;
    m.rangeMinY = 0;
    m.rangeMaxY = h - 1;
    m.moveMouse(m.mouseX, m.mouseY, false);
    if (m.framesWanted) m.presentIfChanged();
}

int videoMode() {
    return current().mode;
}
int screenWidth() {
    return current().width;
}
int screenHeight() {
    return current().height;
}

std::uint8_t* page(int p) {
    Machine::Impl& m = current();
    if (p < 0 || p >= kPages || m.pages[p].empty()) return nullptr;
    m.pagesTouched = true;
    return m.pages[p].data();
}

void setVisiblePage(int p) {
    if (p >= 0 && p < kPages) current().visible = p;
}

int visiblePage() {
    return current().visible;
}

void setDac(int index, int red, int green, int blue) {
    Machine::Impl& m = current();
    if (index < 0 || index > 15) return;
    m.dac[index] = {static_cast<std::uint8_t>(red & 63), static_cast<std::uint8_t>(green & 63),
                    static_cast<std::uint8_t>(blue & 63)};
    ++m.paletteVersion;
}

void getDac(int index, int& red, int& green, int& blue) {
    const auto& c = current().dac[index & 15];
    red = c[0];
    green = c[1];
    blue = c[2];
}

void setPaletteRegister(int index, int egaValue) {
    Machine::Impl& m = current();
    if (index < 0 || index > 15) return;
    m.ega[index] = static_cast<std::uint8_t>(egaValue & 63);
    ++m.paletteVersion;
}

int paletteRegister(int index) {
    return current().ega[index & 15];
}

std::uint32_t colourRgb(int index) {
    return current().rgbOf(index);
}

void outPort(std::uint16_t, std::uint16_t) {}

bool snapshot(const std::string& path) {
    Machine::Impl& m = current();
    if (m.width == 0) return false;
    m.buildFrame(false);
    return writePng(path, m.frame.data(), m.width, m.height);
}

// ================================================================ keyboard

bool Machine::Impl::pushKey(std::uint16_t code) {
    if (keyCount >= 15) return false; // the BIOS buffer holds 15 keys
    keyBuffer[(keyHead + keyCount) % keyBuffer.size()] = code;
    ++keyCount;
    return true;
}

std::uint16_t Machine::Impl::popKey() {
    if (keyCount == 0) return 0;
    const std::uint16_t code = keyBuffer[keyHead];
    keyHead = (keyHead + 1) % static_cast<int>(keyBuffer.size());
    --keyCount;
    return code;
}

bool keyWaiting() {
    Machine::Impl& m = current();
    m.pump();
    if (m.keyCount > 0) {
        m.lastKeyPollEmpty = false;
        return true;
    }
    // Polled again with nothing new: wait for input or the next tick.
    if (!m.nested() && m.lastKeyPollEmpty && m.lastKeyPollTick == m.currentTick() &&
        m.lastKeyPollSerial == m.inputSerial)
        m.idleWait();
    const bool has = m.keyCount > 0;
    m.lastKeyPollEmpty = !has;
    m.lastKeyPollTick = m.currentTick();
    m.lastKeyPollSerial = m.inputSerial;
    return has;
}

std::uint16_t peekKey() {
    Machine::Impl& m = current();
    m.pump();
    return m.keyCount > 0 ? m.keyBuffer[m.keyHead] : 0;
}

std::uint16_t readKey() {
    Machine::Impl& m = current();
    m.pump();
    while (m.keyCount == 0) {
        if (m.nested()) return 0; // a hook cannot wait for a key
        m.idleWait();
    }
    m.lastKeyPollEmpty = false;
    return m.popKey();
}

std::uint8_t shiftState() {
    Machine::Impl& m = current();
    m.pump();
    return static_cast<std::uint8_t>(m.hostShift | m.scriptShift);
}

void flushKeys() {
    Machine::Impl& m = current();
    m.pump();
    m.keyCount = 0;
}

void setTypematic(int, int) {}

bool stuffKey(std::uint16_t code) {
    Machine::Impl& m = current();
    const bool ok = m.pushKey(code);
    ++m.inputSerial;
    return ok;
}

// ================================================================ clock

std::uint32_t ticks() {
    Machine::Impl& m = current();
    m.pump();
    return m.currentTick();
}

std::uint64_t elapsedMs() {
    Machine::Impl& m = current();
    m.pump();
    return m.nowUs() / 1000;
}

void delayMs(unsigned ms) {
    Machine::Impl& m = current();
    const std::uint64_t until = m.nowUs() + static_cast<std::uint64_t>(ms) * 1000;
    if (m.virtualClock) {
        m.pump();
        m.advanceTo(until);
        return;
    }
    for (;;) {
        m.pump();
        const std::uint64_t now = m.nowUs();
        if (now >= until) break;
        std::uint64_t wake = std::min(until, m.timeOfTick(m.currentTick() + 1));
        m.presentBeforeWait(wake);
        m.sleepUntil(wake);
    }
}

int dayNumber(int year, int month, int day) {
    return daysFromCivil(year, month, day);
}

void waitTicks(unsigned n) {
    Machine::Impl& m = current();
    m.pump();
    const std::uint32_t target = m.currentTick() + n;
    const std::uint64_t until = m.timeOfTick(target);
    if (until > m.nowUs()) delayMs(static_cast<unsigned>((until - m.nowUs() + 999) / 1000));
}

DateTime now() {
    Machine::Impl& m = current();
    m.pump();
    const std::uint64_t us = m.startOfDayUs + m.nowUs();
    const std::uint64_t dayUs = 86400ull * 1000000ull;
    const int days = m.startDays + static_cast<int>(us / dayUs);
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

void setTickHook(std::function<void()> hook) {
    Machine::Impl& m = current();
    m.tickHook = std::move(hook);
    m.lastHookTick = m.currentTick();
}

void idle() {
    current().idleWait();
}

// ================================================================ mouse

void Machine::Impl::moveMouse(int x, int y, bool report) {
    x = std::clamp(x, rangeMinX, std::max(rangeMinX, rangeMaxX));
    y = std::clamp(y, rangeMinY, std::max(rangeMinY, rangeMaxY));
    if (x != mouseX || y != mouseY) {
        mouseX = x;
        mouseY = y;
        // A hidden pointer's moves change no picture, so they present none.
        if (pointerShown()) ++pointerVersion;
        if (report && mousePresent && mouseHandler && (handlerMask & kMouseMoved) && !inHandler) {
            inHandler = true;
            auto handler = mouseHandler; // the handler may replace itself
            handler(kMouseMoved, mouseButtons, mouseX, mouseY);
            inHandler = false;
        }
    }
}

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
    m.mouseCounter = -1;
    m.mouseHandler = nullptr;
    m.handlerMask = 0;
    m.rangeMinX = 0;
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
    if (!m.nested() && same && m.lastMousePollSerial == m.inputSerial &&
        m.lastMousePollTick == m.currentTick()) {
        m.idleWait();
        s = read();
    }
    m.lastMousePoll = s;
    m.lastMousePollTick = m.currentTick();
    m.lastMousePollSerial = m.inputSerial;
    return s;
}

void mouseSetPosition(int x, int y) {
    Machine::Impl& m = current();
    if (!m.mousePresent) return;
    m.moveMouse(x, y, false); // a move by the driver is not reported as movement
    m.backend->warpMouse(m.mouseX, m.mouseY);
}

void mouseSetRangeX(int minX, int maxX) {
    Machine::Impl& m = current();
    if (minX > maxX) std::swap(minX, maxX);
    m.rangeMinX = minX;
    m.rangeMaxX = maxX;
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
    m.handlerMask = handler ? mask : 0;
    m.mouseHandler = std::move(handler);
}

// ================================================================ speaker

void Machine::Impl::endTone() {
    if (toneHz == 0) return;
    const std::uint64_t now = nowUs();
    testing::Tone t{toneStartUs / 1000, toneHz, (now - toneStartUs) / 1000};
    tones.push_back(t);
    if (soundLog) {
        std::fprintf(soundLog, "%llu %u %llu\n", static_cast<unsigned long long>(t.startMs), t.hz,
                     static_cast<unsigned long long>(t.durationMs));
        std::fflush(soundLog);
    }
    toneHz = 0;
}

void speakerOn(unsigned hz) {
    Machine::Impl& m = current();
    if (hz == 0) {
        speakerOff();
        return;
    }
    if (m.toneHz == hz) return;
    m.endTone();
    m.toneHz = hz;
    m.toneStartUs = m.nowUs();
    m.backend->tone(hz);
}

void speakerOff() {
    Machine::Impl& m = current();
    if (m.toneHz == 0) return;
    m.endTone();
    m.backend->tone(0);
}

// ================================================================ DOS

DosVersion dosVersion() {
    const Settings& s = current().settings;
    return {s.dosMajor, s.dosMinor};
}

void setCriticalErrorHandler(CriticalErrorHandler handler) {
    current().criticalHandler = std::move(handler);
}

ExtendedError extendedError() {
    return current().lastError;
}

void setExtendedError(const ExtendedError& e) {
    current().lastError = e;
}

// ================================================================ printer

bool Machine::Impl::openPrinter(int& err) {
    const std::string& dest = settings.printer;
    if (!dest.empty() && dest[0] == '|') {
        std::istringstream words(dest.substr(1));
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        if (args.empty()) {
            err = ENOENT;
            return false;
        }
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            err = errno;
            return false;
        }
        std::signal(SIGPIPE, SIG_IGN); // a command that stops reading fails the write
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // The command gets the usual SIGPIPE, not the one ignored here.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        if (rc != 0) {
            close(fds[1]);
            err = rc;
            return false;
        }
        printerFd = fds[1];
        printerChild = pid;
        return true;
    }
    const int fd = open(dest.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return false;
    }
    printerFd = fd;
    return true;
}

void Machine::Impl::endPrinterJob() {
    if (printerFd >= 0) close(printerFd);
    printerFd = -1;
    if (printerChild > 0) {
        int status = 0;
        waitpid(printerChild, &status, 0);
    }
    printerChild = -1;
}

bool printerPut(std::uint8_t byte) {
    Machine::Impl& m = current();
    // errno tells the caller that a write failed, so a success leaves it as
    // it was (starting a piped command sets it while searching PATH).
    const int callerErrno = errno;
    for (;;) {
        int err = 0;
        int code = 0;
        if (m.printerFd < 0 && !m.openPrinter(err)) {
            code = 21; // not ready
        } else {
            const ssize_t n = write(m.printerFd, &byte, 1);
            if (n == 1) {
                m.lastPrinterUs = m.nowUs();
                errno = callerErrno;
                return true;
            }
            err = n < 0 ? errno : EIO;
            code = err == ENOSPC ? 28 : 29; // out of paper, write fault
            m.endPrinterJob();              // start afresh on a retry
        }
        m.lastError = {code, code == 21 ? 2 : 5, code == 28 ? 4 : 3, 4};
        // INT 24h error word: 02 not ready, 09 out of paper, 0A write fault.
        const std::uint16_t dosError = code == 21 ? 0x02 : code == 28 ? 0x09 : 0x0A;
        CriticalAction action = CriticalAction::Fail;
        if (m.criticalHandler) action = m.criticalHandler(dosError, 0x8100);
        switch (action) {
        case CriticalAction::Retry:
            continue;
        case CriticalAction::Ignore:
            errno = callerErrno;
            return true;
        case CriticalAction::Abort:
            speakerOff();
            setVideoMode(kTextMode);
            std::exit(1);
        case CriticalAction::Fail:
            break;
        }
        errno = err ? err : EIO;
        return false;
    }
}

void printerEndJob() {
    current().endPrinterJob();
}

std::uint8_t printerTimeout() {
    return current().printerTimeoutByte;
}

void setPrinterTimeout(std::uint8_t value) {
    current().printerTimeoutByte = value;
}

// ================================================================ window

bool closeRequested() {
    Machine::Impl& m = current();
    m.pump();
    return m.closeFlag;
}

void clearCloseRequest() {
    current().closeFlag = false;
}

} // namespace pc
