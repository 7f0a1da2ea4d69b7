// The video adapter: the two pages, the palette registers of both modes, and
// presenting the shown page (the mouse's pointer over it) to the backend
// when it changed.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"
#include "pc/src/backend.h"
#include "pc/src/clock.h"
#include "pc/src/mouse.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

class Video {
  public:
    // Frames go to the backend only when it is a window (settings.video).
    Video(const Settings& settings, Backend& backend, const Clock& clock, const Mouse& mouse);

    bool modeAvailable(int mode, int pages);
    // Sets a BIOS video mode; true when it is a graphics mode, whose pages
    // are cleared. When no display can be opened the program is ended.
    bool setMode(int mode);
    void closePicture(); // the window goes (the machine's end)
    int mode() const { return mode_; }
    int width() const { return width_; }
    int height() const { return height_; }

    std::uint8_t* page(int p); // null for a page the mode lacks
    void setVisiblePage(int p);
    int visiblePage() const { return visible_; }
    void setDac(int index, int red, int green, int blue);
    const std::array<std::uint8_t, 3>& dac(int index) const { return dac_[index & 15]; }
    void setPaletteRegister(int index, int egaValue);
    int paletteRegister(int index) const { return ega_[index & 15]; }
    std::uint32_t rgbOf(int index) const; // with the mode's palette
    bool snapshot(const std::string& path) const;

    // Presenting.
    bool framesWanted() const { return framesWanted_; }
    void presentIfChanged();
    // From the pump: presents what changed, every 16 ms at most.
    void presentIfDue();
    // Before a wait of the real clock: presents what changed, at most about
    // 60 times a second; a change that must wait its turn shortens the wait
    // (until) to that turn.
    void presentBeforeWait(std::uint64_t& until);
    // The whole frame the window would get now, for benchmarks.
    const std::uint32_t* prepareFrame();

  private:
    void resetPalette();
    bool pictureStateChanged() const;
    // Converts rows [firstRow, firstRow + rowCount) of the shown page into out
    // (mode size), the pointer over them when withPointer, in the backend's
    // order when forBackend (else 0xRRGGBB).
    void buildFrame(std::vector<std::uint32_t>& out, bool withPointer, bool forBackend,
                    int firstRow, int rowCount) const;
    void sayWhyNoWindow(); // once, when no window could be opened

    const Settings& settings_;
    Backend& backend_;
    const Clock& clock_;
    const Mouse& mouse_;

    int mode_ = kTextMode;
    int width_ = 0, height_ = 0;
    std::array<std::vector<std::uint8_t>, kPages> pages_;
    int visible_ = 0;
    std::array<std::array<std::uint8_t, 3>, 16> dac_{};
    std::array<std::uint8_t, 16> ega_{};
    unsigned paletteVersion_ = 0;

    bool framesWanted_ = false;
    bool pictureOpen_ = false;
    std::vector<std::uint8_t> presentedPage_;
    std::vector<std::uint32_t> frame_;
    unsigned presentedPalette_ = ~0u;
    unsigned presentedPointer_ = ~0u; // the mouse's pointer version presented
    int presentedVisible_ = -1;
    int pointerRowsTop_ = 0, pointerRowsBottom_ = 0; // where the presented pointer lies
    std::uint64_t lastPresentCheckUs_ = 0;
    std::uint64_t lastPresentUs_ = 0; // when a frame last went to the window
    std::uint64_t lastFullCompareUs_ = 0;
    bool pagesTouched_ = true; // page() was called since the last comparison
    bool framePresented_ = false;
    bool noWindowSaid_ = false;
};

} // namespace pc
