// The vertical scroll bar of scrolled views: a value between 0 and a maximum,
// two arrow buttons, a trough and a square thumb. Every change is announced
// to the owner with the broadcast cm::scrollBarChanged whose infoPtr is the
// bar; the scrolled view reads the value and redraws.
#pragma once

#include "toolkit/core/view.h"

#include <cstdint>

namespace kvl {

struct ScrollBarColours {
    std::int16_t bevelLight = 15;   // arrow buttons and thumb, top and left
    std::int16_t bevelDark = 10;    // arrow buttons and thumb, bottom and right
    std::int16_t outlineLight = 15; // the bar's sunken outline, bottom and right
    std::int16_t outlineDark = 10;  // the outline's top and left
    std::int16_t arrow = 0;         // arrow symbols
    std::int16_t arrowShade = 0;    // the shading beside them
};

class ScrollBar : public View {
  public:
    ScrollBar(Point origin, Point dimensions, std::uint16_t color,
              const ScrollBarColours& barColours);

    Point minSize() override;
    // A bar stays wholly inside its owner.
    Point maxOrigin() override;
    Point minOrigin() override;
    void handleEvent(Event& event) override;
    void draw() override;

    // The bar's own operations, after View's.
    // Follows a press at the screen point until the button is released;
    // whether the press stepped the value (arrows, page area) or a thumb drag
    // changed it.
    virtual bool trackClick(Point where);
    // Drags the thumb's outline, grabbed `grab` pixels below its top; whether
    // the value changed.
    virtual bool dragThumb(int x, int y, int grab);
    // A value above the new maximum comes down to it, and that change is
    // queued as the broadcast. Redraws.
    virtual void setMaxValue(int max);
    virtual void setSteps(int arrowSteps, int pageSteps);

    std::int16_t maxValue = 0; // 0: nothing to scroll
    std::int16_t value = 0;
    std::int16_t arrowStep = 1;
    std::int16_t pageStep = 1;
    std::uint16_t tracking = 0; // a press is being followed: the arrows keep their look
    ScrollBarColours colours;
    std::uint16_t repeatDelay = 9; // ticks from the first step of a held press to auto-repeat

    // Geometry, from the bar's extents W, H (size): the side of the arrow
    // buttons and of the thumb.
    int side() const;
    // Too short and too narrow for its arrows: draws nothing, ignores events.
    bool tooSmall() const;
    bool hasThumb() const;
    // The thumb's top row in screen coordinates (meaningful with a thumb).
    int thumbTop();

  private:
    void announce();
    void drawArrows(int gx, int gy);
    // The dotted outline of a dragged thumb, drawn and erased by exclusive-or.
    void flipOutline(int x, int top);
};

} // namespace kvl
