// How views draw: the draw scope every draw begins with, copies between the
// video pages, bevelled frames, the font height that keeps the pointer's
// shape, and the kit's rectangles from the toolkit's.
#pragma once

#include "toolkit/core/geometry.h"
#include "toolkit/gfx/gfx.h"

#include <string_view>

namespace kvl {

class View;

// n nested one-pixel frames; mode bevelRaised draws the left and top edges in
// the first colour, any other mode swaps the colours.
inline constexpr int bevelRaised = 1;
inline constexpr int bevelSunken = 0;
struct BevelColours {
    int first = 0, second = 0;
};
void drawBevel(BevelColours colours, int mode, int x1, int y1, int x2, int y2, int n);

// The length of a text without its marker characters.
int displayLength(std::string_view text, char marker);

// Changes the kit's ROM font and sets the pointer shape again.
void setFontHeight(int height);

// Copies a screen rectangle from one video page to another, (tx, ty) the
// target's top-left corner, clipped to the screen and to the view's clip.
void copyPageRect(View& view, int x1, int y1, int x2, int y2, int tx, int ty, int fromPage,
                  int toPage);

inline gfx::GfxRect kitRect(const Rect& r) {
    return gfx::gfxRect(r.x1, r.y1, r.x2, r.y2);
}

// The drawing protocol around one view's drawing: drawing goes to page 0,
// the view's clip becomes the kit's clip region and the pointer is hidden; on
// leaving, the drawing page, colour and font height are put back and the
// pointer is shown again.
class DrawScope {
  public:
    explicit DrawScope(View& view);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

  private:
    int colour_, page_, fontHeight_;
};

} // namespace kvl
