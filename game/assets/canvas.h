// Drawing surface of the picture generator: a picture of colour indices with
// the few primitives our pictures are made of, and the generator's own
// 5x7 lettering.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace game::assets {

// The palette indices the pictures use; the game relies on some of them
// (aim line 2 and 3, progress bars 1 and 15, score table 4, 7, 12, 14).
enum Colour : std::uint8_t {
    kBlack = 0,
    kBlue = 1,
    kGreen = 2,
    kCyan = 3,
    kRed = 4,
    kMagenta = 5,
    kBrown = 6,
    // The light face of plates and frames, and the highlighted line of the
    // score table, which must read as lit beside its yellow lines (a grey
    // there looked disabled).
    kPaleAqua = 7,
    kDarkGrey = 8,
    kSky = 9,
    kLime = 10,
    kPurple = 11,
    kRose = 12,
    kOrange = 13,
    kYellow = 14,
    kWhite = 15,
};

class Canvas {
  public:
    Canvas(int width, int height, std::uint8_t colour = kBlack);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    void set(int x, int y, int colour);
    int get(int x, int y) const;
    // Rectangles include both corners.
    void fill(int x1, int y1, int x2, int y2, int colour);
    void frame(int x1, int y1, int x2, int y2, int colour);
    // Raised (or, with the colours swapped, sunken) edge of a rectangle.
    void bevel(int x1, int y1, int x2, int y2, int light, int dark, int thickness = 1);
    void line(int x1, int y1, int x2, int y2, int colour);
    // Two colours mixed by a 4x4 ordered dither; amount 0..16 of the second.
    void dither(int x1, int y1, int x2, int y2, int a, int b, int amount);
    // Pixels whose centre lies inside (x, y in pixel units of the canvas).
    void fillShape(const std::function<bool(double, double)>& inside, int colour, int x1 = 0,
                   int y1 = 0, int x2 = -1, int y2 = -1);
    // Copies a rectangle of another canvas to (x, y).
    void paste(const Canvas& from, int fx1, int fy1, int fx2, int fy2, int x, int y);

  private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// 4x4 ordered-dither threshold (0..15) at a pixel.
int bayer(int x, int y);

// The lettering: capitals, digits and a little punctuation, 5x7 each; each
// font pixel becomes sx by sy pixels; bold draws each column twice.
struct Lettering {
    int sx = 1, sy = 1;
    bool bold = false;
    int spacing = 1; // pixels between characters, before scaling
};
int textWidth(std::string_view text, const Lettering& style);
void drawText(Canvas& c, int x, int y, std::string_view text, int colour, const Lettering& style);
// The same, with a drop shadow one pixel down and right.
void drawShadowText(Canvas& c, int x, int y, std::string_view text, int colour, int shadow,
                    const Lettering& style);
// Whether the font pixel (col 0..4, row 0..6) of a character is set.
bool glyphPixel(char ch, int col, int row);

// Text in the machine's 8x14 character set (code page 437), for longer lines.
void drawRomText(Canvas& c, int x, int y, std::string_view text, int colour, int height = 14);

} // namespace game::assets
