// The mouse driver (INT 33h): position, buttons, ranges, the pointer's shape
// and counter, and the handler the program installs.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"

#include <array>
#include <cstdint>

namespace pc {

class Mouse {
  public:
    // fn 0: the driver answers only when installed; the pointer is hidden,
    // the handler dropped, the ranges cover a screen of that size (0: none
    // set).
    bool reset(bool installed, int screenWidth, int screenHeight);
    bool present() const { return present_; }

    void show(); // fn 1: the driver's own counter; visible when it reaches 0
    void hide(); // fn 2
    bool pointerShown() const { return present_ && counter_ == 0; }

    int x() const { return x_; }
    int y() const { return y_; }
    int buttons() const { return buttons_; }
    // Moves within the ranges; the handler hears of it when report is set
    // (a move by the driver itself is not reported as movement).
    void move(int x, int y, bool report = true);
    // Presses and releases, each reported to the handler that asked.
    void setButtons(int buttons);

    void setRangeX(int minX, int maxX); // either way round
    void setRangeY(int minY, int maxY);
    // A new video mode: the ranges are its whole screen.
    void fitScreen(int width, int height);
    void setCursor(int hotX, int hotY, const std::uint16_t screenMask[16],
                   const std::uint16_t cursorMask[16]);
    void setRatio(int mickeysX, int mickeysY) {
        ratioX_ = mickeysX;
        ratioY_ = mickeysY;
    }
    int ratioX() const { return ratioX_; }
    int ratioY() const { return ratioY_; }
    void setHandler(std::uint16_t mask, MouseHandler handler);

    // The pointer as video draws it; version() changes with every change
    // of the shown pointer.
    int hotX() const { return hotX_; }
    int hotY() const { return hotY_; }
    const std::array<std::uint16_t, 16>& screenMask() const { return screenMask_; }
    const std::array<std::uint16_t, 16>& cursorMask() const { return cursorMask_; }
    unsigned version() const { return version_; }

    // A poll that finds nothing new within the same tick, with no input
    // since, waits for input or the next tick.
    bool pollRepeats(const MouseState& s, std::uint32_t tick, std::uint64_t inputSerial) const;
    void polled(const MouseState& s, std::uint32_t tick, std::uint64_t inputSerial);

  private:
    void report(std::uint16_t condition);

    bool present_ = false;
    int counter_ = -1;
    int x_ = 320, y_ = 240, buttons_ = 0;
    int rangeMinX_ = 0, rangeMaxX_ = 639, rangeMinY_ = 0, rangeMaxY_ = 479;
    int hotX_ = 0, hotY_ = 0;
    std::array<std::uint16_t, 16> screenMask_{}, cursorMask_{};
    unsigned version_ = 0;
    int ratioX_ = 8, ratioY_ = 16;
    std::uint16_t handlerMask_ = 0;
    MouseHandler handler_;
    bool inHandler_ = false;
    MouseState lastPoll_;
    std::uint32_t lastPollTick_ = 0;
    std::uint64_t lastPollSerial_ = ~0ull;
};

} // namespace pc
