// Video: the two pages, the palette registers, and presenting the shown page
// to the backend when it changed.
#include "pc/src/machine_impl.h"

#include "pc/png.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace pc {
namespace {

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

} // namespace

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

void Machine::Impl::buildFrame(std::vector<std::uint32_t>& out, bool withPointer, int firstRow,
                               int rowCount) const {
    const std::vector<std::uint8_t>& shown = pages[visible];
    out.resize(static_cast<std::size_t>(width) * height);
    std::array<std::uint32_t, 16> lut;
    for (int i = 0; i < 16; ++i)
        lut[i] = rgbOf(i);
    // Two pixels per lookup: the table of all pairs fits in 2 KiB.
    std::array<std::uint64_t, 256> pairs;
    for (int i = 0; i < 256; ++i)
        pairs[i] = lut[i & 15] | static_cast<std::uint64_t>(lut[i >> 4]) << 32;
    const std::size_t begin = static_cast<std::size_t>(firstRow) * width;
    const std::size_t end = begin + static_cast<std::size_t>(rowCount) * width;
    const std::uint8_t* src = shown.data();
    std::uint32_t* dst = out.data();
    std::size_t i = begin;
    for (; i + 1 < end; i += 2) {
        const std::uint64_t two = pairs[(src[i] & 15) | (src[i + 1] & 15) << 4];
        std::memcpy(dst + i, &two, sizeof two);
    }
    if (i < end) dst[i] = lut[src[i] & 15];
    if (!withPointer || !mouse.pointerShown()) return;
    // The driver's pointer: screen mask AND, cursor mask XOR, on the colour
    // index of the picture below it.
    for (int row = 0; row < 16; ++row) {
        const int y = mouse.y() - mouse.hotY() + row;
        if (y < firstRow || y >= firstRow + rowCount) continue;
        for (int col = 0; col < 16; ++col) {
            const int x = mouse.x() - mouse.hotX() + col;
            if (x < 0 || x >= width) continue;
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> col);
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            int index = shown[at] & 15;
            if (!(mouse.screenMask()[row] & bit)) index = 0;
            if (mouse.cursorMask()[row] & bit) index ^= 15;
            out[at] = lut[index];
        }
    }
}

void Machine::Impl::buildFrame(bool withPointer) {
    buildFrame(frame, withPointer, 0, height);
}

bool Machine::Impl::pictureStateChanged() const {
    return presentedPalette != paletteVersion || presentedPointer != mouse.version() ||
           presentedVisible != visible || presentedPage.size() != pages[visible].size();
}

void Machine::Impl::presentBeforeWait(std::uint64_t& until) {
    constexpr std::uint64_t kFrameUs = 16000;
    if (!framesWanted) return;
    if (!framePresented || clock.nowUs() - lastPresentUs >= kFrameUs) {
        presentIfChanged();
    } else if (pagesTouched || pictureStateChanged()) {
        until = std::min(until, lastPresentUs + kFrameUs);
    }
}

void Machine::Impl::presentIfChanged() {
    const std::uint64_t now = clock.nowUs();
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
    // The rows that differ: the page's, and where the pointer was and is.
    const std::size_t rowBytes = static_cast<std::size_t>(width);
    int first = 0, last = height; // [first, last)
    const bool whole =
        stateChanged && (presentedPalette != paletteVersion || presentedVisible != visible ||
                         presentedPage.size() != shown.size() || !framePresented);
    if (!whole) {
        const std::uint8_t* a = presentedPage.data();
        const std::uint8_t* b = shown.data();
        while (first < height &&
               std::memcmp(a + first * rowBytes, b + first * rowBytes, rowBytes) == 0)
            ++first;
        while (last > first &&
               std::memcmp(a + (last - 1) * rowBytes, b + (last - 1) * rowBytes, rowBytes) == 0)
            --last;
        if (presentedPointer != mouse.version()) {
            const int top = mouse.pointerShown() ? std::max(0, mouse.y() - mouse.hotY()) : height;
            const int bottom =
                mouse.pointerShown() ? std::min(height, mouse.y() - mouse.hotY() + 16) : 0;
            const int from = std::min(top, pointerRowsTop);
            const int to = std::max(bottom, pointerRowsBottom);
            if (from < to) {
                if (first >= last) {
                    first = from;
                    last = to;
                } else {
                    first = std::min(first, from);
                    last = std::max(last, to);
                }
            }
        }
        if (first >= last) {
            presentedPointer = mouse.version();
            return;
        }
    }
    // Only the differing rows are copied and converted.
    if (presentedPage.size() != shown.size())
        presentedPage = shown;
    else
        std::memcpy(presentedPage.data() + first * rowBytes, shown.data() + first * rowBytes,
                    (last - first) * rowBytes);
    presentedPalette = paletteVersion;
    presentedPointer = mouse.version();
    presentedVisible = visible;
    pointerRowsTop = mouse.pointerShown() ? std::max(0, mouse.y() - mouse.hotY()) : height;
    pointerRowsBottom = mouse.pointerShown() ? std::min(height, mouse.y() - mouse.hotY() + 16) : 0;
    buildFrame(frame, true, first, last - first);
    backend->present(frame.data(), first, last - first);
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

void Machine::Impl::sayWhyNoWindow() {
    if (noWindowSaid || settings.noWindowReason.empty()) return;
    noWindowSaid = true;
    std::fprintf(stderr,
                 "%s: no window can be opened: %s. Set DISPLAY to a running X server, or run "
                 "without a window with PC_VIDEO=headless and an input script in PC_SCRIPT.\n",
                 settings.title.c_str(), settings.noWindowReason.c_str());
}

bool videoModeAvailable(int mode, int pages) {
    Machine::Impl& m = current();
    if (mode == kTextMode) return pages <= 1;
    if (mode != kVgaMode && mode != kEgaMode) return false;
    if (!m.backend->hasDisplay()) m.sayWhyNoWindow();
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
        if (!m.backend->hasDisplay() && !m.settings.noWindowReason.empty())
            m.sayWhyNoWindow();
        else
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
    m.mouse.fitScreen(640, h);
    // Nothing is presented yet: the first frame is the program's first
    // picture, at its first wait, not the blank page.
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
    std::vector<std::uint32_t> picture;
    m.buildFrame(picture, false, 0, m.height);
    return writePng(path, picture.data(), m.width, m.height);
}

} // namespace pc
