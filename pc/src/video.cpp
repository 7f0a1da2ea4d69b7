// Video: the two pages, the palette registers, and presenting the shown page
// to the backend when it changed.
#include "pc/src/video.h"

#include "pc/src/files.h"
#include "pc/src/machine_impl.h"

#include "pc/png.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Each channel adds 170 for its primary bit and 85 for its secondary one, so 0x14, with bits 2 and
// 4 set, gives red 170 and green 85: 0xAA5500.
std::uint32_t egaRgb(int v) {
    auto channel = [v](int primary, int secondary) {
        return static_cast<std::uint32_t>(((v >> primary) & 1) * 170 + ((v >> secondary) & 1) * 85);
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

std::uint32_t dacRgb(const std::array<std::uint8_t, 3>& c) {
    // Adding 31 before dividing rounds to the nearest: 42 becomes 170, 21 becomes 85 and 63
    // becomes 255.
    auto channel = [](unsigned v) { return (v * 255 + 31) / 63; };
    return channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

// 0xRRGGBB as the bytes R, G, B, 255 of a canvas's picture, read as one
// little-endian word (the browser build's only target).
std::uint32_t canvasPixel(std::uint32_t rgb) {
    // Red and blue change places and green stays: 0x112233 becomes 0xff332211.
    return 0xff000000u | (rgb & 0xffu) << 16 | (rgb & 0xff00u) | (rgb >> 16 & 0xffu);
}

} // namespace

// ================================================================ the adapter

Video::Video(const Settings& settings, Backend& backend, const Clock& clock, const Mouse& mouse)
    : settings_(settings), backend_(backend), clock_(clock), mouse_(mouse),
      framesWanted_(settings.video == VideoBackend::Sdl) {
    resetPalette();
}

bool Video::modeAvailable(int mode, int pages) {
    if (mode == kTextMode) return pages <= 1;
    if (mode != kVgaMode && mode != kEgaMode) return false;
    if (!backend_.hasDisplay()) sayWhyNoWindow();
    return pages <= kPages && backend_.hasDisplay();
}

// True only when a picture has been opened, which tells setVideoMode to fit the mouse to it. Text
// mode empties the pages, so page() gives null until the next graphics mode. A display that cannot
// be opened ends the program with status 1, so callers never see that failure.
bool Video::setMode(int mode) {
    if (mode == kTextMode) {
        closePicture();
        mode_ = kTextMode;
        width_ = height_ = 0;
        for (auto& p : pages_)
            p.clear();
        return false;
    }
    if (mode != kVgaMode && mode != kEgaMode) return false;
    const int h = mode == kVgaMode ? 480 : 350;
    if (!backend_.openPicture(640, h)) {
        if (!backend_.hasDisplay() && !settings_.noWindowReason.empty())
            sayWhyNoWindow();
        else
            std::fprintf(stderr, "%s: cannot open a display: %s\n", settings_.title.c_str(),
                         backend_.error().c_str());
        std::exit(1);
    }
    pictureOpen_ = true;
    mode_ = mode;
    width_ = 640;
    height_ = h;
    for (auto& p : pages_)
        p.assign(static_cast<std::size_t>(640) * h, 0);
    visible_ = 0;
    resetPalette();
    // An empty copy differs in size from the shown page, so the next presentIfChanged draws every
    // row.
    presentedPage_.clear();
    // Nothing is presented yet: the first frame is the program's first
    // picture, at its first wait, not the blank page.
    return true;
}

void Video::closePicture() {
    if (pictureOpen_) backend_.closePicture();
    pictureOpen_ = false;
}

std::uint8_t* Video::page(int p) {
    if (p < 0 || p >= kPages || pages_[p].empty()) return nullptr;
    pagesTouched_ = true;
    return pages_[p].data();
}

void Video::setVisiblePage(int p) {
    if (p >= 0 && p < kPages) visible_ = p;
}

// Only the low six bits of each part are kept, so 64 becomes 0. The new version number makes the
// next presentIfChanged redraw the whole picture, as no page byte has changed to show it.
void Video::setDac(int index, int red, int green, int blue) {
    if (index < 0 || index > 15) return;
    dac_[index] = {static_cast<std::uint8_t>(red & 63), static_cast<std::uint8_t>(green & 63),
                   static_cast<std::uint8_t>(blue & 63)};
    ++paletteVersion_;
}

void Video::setPaletteRegister(int index, int egaValue) {
    if (index < 0 || index > 15) return;
    ega_[index] = static_cast<std::uint8_t>(egaValue & 63);
    ++paletteVersion_;
}

// Draws the visible page afresh, without the pointer and in plain 0xRRGGBB order, whether or not
// it has been presented. False in text mode, where there is no picture.
bool Video::snapshot(const std::string& path) const {
    if (width_ == 0) return false;
    std::vector<std::uint32_t> picture;
    buildFrame(picture, false, false, 0, height_);
    return writePng(path, picture.data(), width_, height_);
}

void Video::presentIfDue() {
    // Measured from the last check, not the last frame: an unchanged page is then not looked at on
    // every call.
    if (framesWanted_ && clock_.nowUs() - lastPresentCheckUs_ >= 16000) presentIfChanged();
}

// Converts every row and leaves the record of what was presented alone, so the next
// presentIfChanged still sees the same differences. The pointer leads into frame_, which later
// frames overwrite.
const std::uint32_t* Video::prepareFrame() {
    buildFrame(frame_, true, true, 0, height_);
    return frame_.data();
}

void Video::resetPalette() {
    for (int i = 0; i < 16; ++i) {
        dac_[i] = {kDefaultDac[i][0], kDefaultDac[i][1], kDefaultDac[i][2]};
        ega_[i] = kDefaultEga[i];
    }
    ++paletteVersion_;
}

std::uint32_t Video::rgbOf(int index) const {
    index &= 15;
    if (mode_ == kEgaMode) return egaRgb(ega_[index]);
    return dacRgb(dac_[index]);
}

// out has room for the whole picture, but only rowCount rows from firstRow are written; the rest
// keep what they held, which lets frame_ be brought up to date a band at a time. The rows must lie
// within the picture.
void Video::buildFrame(std::vector<std::uint32_t>& out, bool withPointer, bool forBackend,
                       int firstRow, int rowCount) const {
    const std::vector<std::uint8_t>& shown = pages_[visible_];
    out.resize(static_cast<std::size_t>(width_) * height_);
    const bool canvas = forBackend && backend_.canvasBytes();
    std::array<std::uint32_t, 16> lut;
    for (int i = 0; i < 16; ++i)
        lut[i] = canvas ? canvasPixel(rgbOf(i)) : rgbOf(i);
    // Two pixels per lookup: the table of all pairs fits in 2 KiB.
    std::array<std::uint64_t, 256> pairs;
    // The low half of the index is the left pixel and goes in the low word, which a little-endian
    // host stores first: pixels 1 and 2 look up entry 0x21.
    for (int i = 0; i < 256; ++i)
        pairs[i] = lut[i & 15] | static_cast<std::uint64_t>(lut[i >> 4]) << 32;
    const std::size_t begin = static_cast<std::size_t>(firstRow) * width_;
    const std::size_t end = begin + static_cast<std::size_t>(rowCount) * width_;
    const std::uint8_t* src = shown.data();
    std::uint32_t* dst = out.data();
    std::size_t i = begin;
    for (; i + 1 < end; i += 2) {
        const std::uint64_t two = pairs[(src[i] & 15) | (src[i + 1] & 15) << 4];
        std::memcpy(dst + i, &two, sizeof two);
    }
    if (i < end) dst[i] = lut[src[i] & 15];
    if (!withPointer || !mouse_.pointerShown()) return;
    // The driver's pointer: screen mask AND, cursor mask XOR, on the colour
    // index of the picture below it.
    for (int row = 0; row < 16; ++row) {
        const int y = mouse_.y() - mouse_.hotY() + row;
        // Pointer rows outside the band are skipped, which is why presentIfChanged widens its band
        // when the pointer has changed.
        if (y < firstRow || y >= firstRow + rowCount) continue;
        for (int col = 0; col < 16; ++col) {
            const int x = mouse_.x() - mouse_.hotX() + col;
            if (x < 0 || x >= width_) continue;
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> col);
            const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
            // Taken from the page, since out holds colours by now. A clear screen bit gives 0, or
            // 15 with the cursor bit set; a set screen bit keeps the picture, or inverts it, so 1
            // becomes 14.
            int index = shown[at] & 15;
            if (!(mouse_.screenMask()[row] & bit)) index = 0;
            if (mouse_.cursorMask()[row] & bit) index ^= 15;
            out[at] = lut[index];
        }
    }
}

bool Video::pictureStateChanged() const {
    return presentedPalette_ != paletteVersion_ || presentedPointer_ != mouse_.version() ||
           presentedVisible_ != visible_ || presentedPage_.size() != pages_[visible_].size();
}

void Video::presentBeforeWait(std::uint64_t& until) {
    constexpr std::uint64_t kFrameUs = 16000;
    if (!framesWanted_) return;
    // The first frame goes out without delay, later ones from here at least 16 ms apart. With the
    // last at 100000 and a change at 105000, until drops to 116000 at most, so the wait ends in
    // time for the frame.
    if (!framePresented_ || clock_.nowUs() - lastPresentUs_ >= kFrameUs) {
        presentIfChanged();
    } else if (pagesTouched_ || pictureStateChanged()) {
        until = std::min(until, lastPresentUs_ + kFrameUs);
    }
}

void Video::presentIfChanged() {
    const std::uint64_t now = clock_.nowUs();
    lastPresentCheckUs_ = now;
    if (!pictureOpen_ || width_ == 0) return;
    const std::vector<std::uint8_t>& shown = pages_[visible_];
    const bool stateChanged = pictureStateChanged();
    // Pages change only through pointers from page(); without such a call
    // the comparison is skipped, except once a second for a writer that kept
    // its pointer.
    if (!stateChanged && !pagesTouched_ && now - lastFullCompareUs_ < 1000000) return;
    pagesTouched_ = false;
    lastFullCompareUs_ = now;
    // The rows that differ: the page's, and where the pointer was and is.
    const std::size_t rowBytes = static_cast<std::size_t>(width_);
    int first = 0, last = height_; // [first, last)
    // A pointer change alone does not need the whole picture. When whole is false the two pages
    // have the same size, so the row comparisons below stay in bounds.
    const bool whole =
        stateChanged && (presentedPalette_ != paletteVersion_ || presentedVisible_ != visible_ ||
                         presentedPage_.size() != shown.size() || !framePresented_);
    if (!whole) {
        const std::uint8_t* a = presentedPage_.data();
        const std::uint8_t* b = shown.data();
        // Searching inwards from both ends gives one band: if rows 10 and 400 differ, it is [10,
        // 401), with the equal rows between included.
        while (first < height_ &&
               std::memcmp(a + first * rowBytes, b + first * rowBytes, rowBytes) == 0)
            ++first;
        while (last > first &&
               std::memcmp(a + (last - 1) * rowBytes, b + (last - 1) * rowBytes, rowBytes) == 0)
            --last;
        if (presentedPointer_ != mouse_.version()) {
            // A hidden pointer gets an empty range, height_ to 0, which drops out of min and max.
            // Moving from rows [100, 116) to [110, 126) redraws [100, 126), so the old image is
            // wiped as well.
            const int top =
                mouse_.pointerShown() ? std::max(0, mouse_.y() - mouse_.hotY()) : height_;
            const int bottom =
                mouse_.pointerShown() ? std::min(height_, mouse_.y() - mouse_.hotY() + 16) : 0;
            const int from = std::min(top, pointerRowsTop_);
            const int to = std::max(bottom, pointerRowsBottom_);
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
            // Nothing visible differs, as when the version rose while the pointer stayed hidden;
            // noting it keeps the next call from comparing again for that.
            presentedPointer_ = mouse_.version();
            return;
        }
    }
    // Only the differing rows are copied and converted.
    if (presentedPage_.size() != shown.size())
        presentedPage_ = shown;
    else
        std::memcpy(presentedPage_.data() + first * rowBytes, shown.data() + first * rowBytes,
                    (last - first) * rowBytes);
    // The record must match what the backend is about to get, as the next call works out its rows
    // from it.
    presentedPalette_ = paletteVersion_;
    presentedPointer_ = mouse_.version();
    presentedVisible_ = visible_;
    pointerRowsTop_ = mouse_.pointerShown() ? std::max(0, mouse_.y() - mouse_.hotY()) : height_;
    pointerRowsBottom_ =
        mouse_.pointerShown() ? std::min(height_, mouse_.y() - mouse_.hotY() + 16) : 0;
    buildFrame(frame_, true, true, first, last - first);
    backend_.present(frame_.data(), first, last - first);
    // framePresented_ is set only below, so the log is written for the first frame alone.
    if (!framePresented_ && !settings_.firstFrameLog.empty()) {
        // The wall-clock_ instant of the first frame_, for start-up measurements.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        if (std::FILE* f = fopenToWrite(settings_.firstFrameLog, "w")) {
            std::fprintf(f, "%lld\n", static_cast<long long>(ns));
            std::fclose(f);
        }
    }
    framePresented_ = true;
    // now was taken on entry, so the time spent drawing counts towards the 16 ms.
    lastPresentUs_ = now;
}

void Video::sayWhyNoWindow() {
    if (noWindowSaid_ || settings_.noWindowReason.empty()) return;
    noWindowSaid_ = true;
    std::fprintf(stderr,
                 "%s: no window can be opened: %s. Set DISPLAY to a running X server, or run "
                 "without a window with PC_VIDEO=headless and an input script in PC_SCRIPT.\n",
                 settings_.title.c_str(), settings_.noWindowReason.c_str());
}

// ================================================================ INT 10h and the rest

bool videoModeAvailable(int mode, int pages) {
    return current().video.modeAvailable(mode, pages);
}

void setVideoMode(int mode) {
    Machine::Impl& m = current();
    // For text mode and unknown modes setMode returns false, and the mouse is left alone.
    if (m.video.setMode(mode)) m.mouse.fitScreen(m.video.width(), m.video.height());
}

int videoMode() {
    return current().video.mode();
}
int screenWidth() {
    return current().video.width();
}
int screenHeight() {
    return current().video.height();
}

std::uint8_t* page(int p) {
    return current().video.page(p);
}

void setVisiblePage(int p) {
    current().video.setVisiblePage(p);
}

int visiblePage() {
    return current().video.visiblePage();
}

void setDac(int index, int red, int green, int blue) {
    current().video.setDac(index, red, green, blue);
}

void getDac(int index, int& red, int& green, int& blue) {
    const auto& c = current().video.dac(index);
    red = c[0];
    green = c[1];
    blue = c[2];
}

void setPaletteRegister(int index, int egaValue) {
    current().video.setPaletteRegister(index, egaValue);
}

int paletteRegister(int index) {
    return current().video.paletteRegister(index);
}

std::uint32_t colourRgb(int index) {
    return current().video.rgbOf(index);
}

// Both arguments are dropped: a port write changes nothing here.
void outPort(std::uint16_t, std::uint16_t) {}

bool snapshot(const std::string& path) {
    return current().video.snapshot(path);
}

} // namespace pc
