// A fixed array of text lines in a sunken frame, scrolled by scroll bars.
// A scroll by one line moves the shown lines with screen-to-screen copies and
// draws only the line that comes into view.
#pragma once

#include "toolkit/controls/scroller.h"

#include <cstdint>

namespace kvl {

struct TextScrollerColours {
    std::int16_t light = 15; // the frame's bottom and right edges
    std::int16_t dark = 10;  // its top and left edges
    std::int16_t text = 0;
    std::int16_t spare1 = 0, spare2 = 0;
};

class TextScroller : public Scroller {
  public:
    // lines: ended by a null pointer; neither copied nor owned, so they must
    // outlive the view. Either bar may be null. font 0 keeps the current font.
    TextScroller(Point origin, Point dimensions, std::uint16_t background,
                 const TextScrollerColours& scrollerColours, const char* const* textLines,
                 ScrollBar* horizontal, ScrollBar* vertical, int margin, int font);

    void draw() override;
    void setLimits() override;
    void scrollDraw() override;

    // The scroller's own operation, after Scroller's: draws every whole row.
    virtual void drawLines();

    TextScrollerColours colours;
    std::uint16_t margin;
    const char* const* lines;
    std::uint16_t font;

  private:
    struct Rows;
    Rows rows();
    int lineCount() const;
    // Composes text line i on page 1 and copies it to the row whose top is y.
    void drawRow(const Rows& r, int i, int top);
};

} // namespace kvl
