// The border and title bar a window draws around itself, and the presses on
// them that close, zoom, move or resize the window.
#pragma once

#include "toolkit/core/view.h"

#include <cstdint>

namespace kvl {

class Window;

struct FrameColours {
    std::int16_t bevelLight = 15; // top and left of raised bevels
    std::int16_t bevelDark = 10;  // the other two edges
    std::int16_t activeTitleText = 15;
    std::int16_t activeTitleBar = 1;
    std::int16_t inactiveTitle = 0; // title text and separator lines while inactive
};

class Frame : public View {
  public:
    Frame(Point origin, Point dimensions, std::uint16_t colour, const FrameColours& frameColours);

    void handleEvent(Event& event) override;
    void draw() override;

    // The frame's own operations (52 to 57). Coordinates are frame-local.
    virtual bool hitCloseBox(int x, int y);
    virtual bool hitZoomBox(int x, int y);
    virtual bool hitGrowCorner(int x, int y);
    virtual void drawCloseBox(bool pressed);
    virtual void drawZoomBox(bool pressed);
    // The window's drag with its drag mode plus `mode`; clears the event.
    virtual void dragWindow(Event& event, std::uint16_t mode);

    FrameColours colours;

  private:
    enum class Box { close, zoom };
    Window* window() const;
    void paint();
    void paintBox(Box box, bool pressed);
    // Follows the pointer while the left button is held, the box drawn
    // pressed while the pointer is on it; whether it was released on it. A
    // double click on the title starts it pressed wherever the pointer is.
    bool trackBox(Box box);
};

} // namespace kvl
