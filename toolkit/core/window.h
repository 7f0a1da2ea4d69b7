// Framed windows, the client group that holds a window's contents, and the
// desktop that holds the windows.
#pragma once

#include "toolkit/core/frame.h"
#include "toolkit/core/group.h"

#include <string>
#include <string_view>

namespace kvl {

class Client;

// Window flags.
namespace wf {
inline constexpr std::uint16_t close = 0x01;
inline constexpr std::uint16_t zoom = 0x02;
inline constexpr std::uint16_t resize = 0x04;
inline constexpr std::uint16_t move = 0x08;
} // namespace wf

class Window : public Group {
  public:
    // The frame lies at (1, 1) just inside the window's rectangle, the client
    // at (6, 33); row 0 and column 0 show what lies below.
    Window(Point origin, Point dimensions, std::uint16_t color, std::string_view windowTitle,
           const FrameColours& frameColours);

    Point minSize() override;
    Point minOrigin() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t mask, bool enable, bool draw) override;
    // Views put into a window go into its client, in client coordinates.
    void insert(View* view) override;
    void remove(View* view) override;

    // The window's own operations (64 to 68).
    virtual void close(); // destroys the window and repaints its former owner
    virtual Rect getClientBounds();
    virtual Frame* makeFrame(Point frameOrigin, Point windowSize, const FrameColours& frameColours);
    virtual Client* makeClient();
    virtual void zoom();

    std::int16_t frameHeight = 0; // size.y minus the client's size.y
    Frame* frame = nullptr;
    std::string title;
    Client* client = nullptr;
    std::uint16_t windowFlags = 0;
    Rect savedBounds; // origin and stored size before zooming
};

class Client : public Group {
  public:
    Client(Point origin, Point dimensions, std::uint16_t color);

    void insert(View* view) override;
    void remove(View* view) override;
    void focusView(View* view, bool enable) override;
    void draw() override;

    View* defaultView = nullptr; // the child with the default option
};

class Desktop : public Group {
  public:
    Desktop(Point origin, Point dimensions, std::uint16_t color);

    void draw() override;
    void handleEvent(Event& event) override;
    // Repaints itself after running a view that was inserted only for the run.
    std::uint16_t execView(View* view) override;
};

} // namespace kvl
