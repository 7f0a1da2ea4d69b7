// The base of views whose content is larger than the view: the offsets of
// what is shown, their limits, and the scroll bars that move them. The bars
// belong to the same group as the scroller; it only holds them.
#pragma once

#include "toolkit/core/view.h"

#include <cstdint>

namespace kvl {

class ScrollBar;

class Scroller : public View {
  public:
    Scroller(Point origin, Point dimensions, ScrollBar* horizontal, ScrollBar* vertical,
             std::uint16_t color);

    // A bar of this scroller changed: scrollDraw.
    void handleEvent(Event& event) override;
    void draw() override;
    // The limits follow every resize.
    void growBy(int dw, int dh) override;
    void userGrowBy(int dw, int dh) override;
    void userSetSize(int w, int h) override;
    void setSize(int w, int h) override;

    // The scroller's own operations, after View's.
    virtual void scrollTo(int x, int y);
    // Computes limitX and limitY from the content and hands them to the bars.
    virtual void setLimits() = 0;
    // Takes the offsets from the bars and redraws when they changed.
    virtual void scrollDraw();

    std::int16_t deltaX = 0, deltaY = 0;
    std::int16_t limitX = 0, limitY = 0;
    ScrollBar* vScrollBar = nullptr;
    ScrollBar* hScrollBar = nullptr;
    // The offsets changed while the view could not show it.
    std::uint16_t needsRedraw = 1;

  protected:
    // Reads the bars' values into the offsets. When they changed and the view
    // can show it, redraws the bars and answers true; when it cannot, only
    // notes that it must redraw.
    bool offsetsChanged();
    static constexpr std::uint16_t kShowing = sf::visible | sf::selected | sf::active;
};

} // namespace kvl
