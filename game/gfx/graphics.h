// The game's drawing layer: one 640x350 16-colour screen of two pages, drawn
// with a current colour and fill, image blocks, 8x8 text and the speaker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game::gfx {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;

// A saved rectangle of pixels, one colour index per byte, rows top to bottom.
struct ImageBlock {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The two character fonts the game asks for. The small font falls back to
// the 8x8 one at size 1, as the game always did when its font file was
// missing; its screens are laid out for that.
enum class TextFont { Default, Small };

class Graphics {
  public:
    // Starts the 640x350 two-page mode; false (and errorText) when the
    // display cannot give it. Draws on page 0 and shows page 0.
    bool open();
    // Returns to text mode.
    void close();
    const char* errorText() const { return error_; }

    void setFillSolid(int colour) { fill_ = colour & 15; }
    // The empty fill: the background colour, black.
    void setFillEmpty() { fill_ = 0; }
    int fillColour() const { return fill_; }
    // Fills a rectangle with both corners included, in the fill colour.
    void bar(int x1, int y1, int x2, int y2);

    void setColour(int colour) { colour_ = colour & 15; }
    int colour() const { return colour_; }
    void putPixel(int x, int y, int colour);
    // A one-pixel line in the drawing colour, both ends included.
    void line(int x1, int y1, int x2, int y2);

    // The bytes a block of that rectangle occupies (both corners included).
    static std::size_t imageSize(int x1, int y1, int x2, int y2);
    // Saves a rectangle of the drawn page; pixels off the screen read as 0.
    ImageBlock getImage(int x1, int y1, int x2, int y2) const;
    // Puts a block with its top-left corner at (x, y), replacing what is
    // there; what falls off the screen is clipped.
    void putImage(int x, int y, const ImageBlock& block);
    // The same for pixels of any source onto a given page.
    void blit(int page, int x, int y, int width, int height, const std::uint8_t* pixels);

    void setTextStyle(TextFont font, int size);
    // Draws text in the drawing colour with its left end at x and its bottom
    // line at y. Only the glyphs' set pixels are drawn.
    void outTextXY(int x, int y, std::string_view text);
    int textWidth(std::string_view text) const;
    int textHeight(std::string_view text) const;

    // The colour of a pixel of the drawn page (0 off the screen).
    int getPixel(int x, int y) const;

    void setActivePage(int page);
    int activePage() const { return active_; }
    void setVisualPage(int page);
    int visualPage() const { return visual_; }
    // Copies all of page 0 onto page 1.
    void copyPage0To1();

    // Sets the 16 palette registers (EGA values 0..63).
    void setPalette(const std::uint8_t (&ega)[16]);

  private:
    std::uint8_t* drawn() const;

    const char* error_ = "";
    int fill_ = 0;
    int colour_ = 15;
    int active_ = 0;
    int visual_ = 0;
    int textScale_ = 1;
};

// Speaker and clock.
//
// The game switches a tone on, draws a cell or two and switches it off: on
// the PCs it was made for that drawing took long enough to hear, today it
// takes microseconds. So every tone on its own sounds at least
// kShortestToneMs, queued behind the one before, and the rising sweep of a
// throw, a tone for each flight step, plays as the speaker's sweep: every
// step in order, a few milliseconds each. 20 ms: about the least in which a
// tone is heard as a pitch rather than a click (the arrival notes of 1 to
// 4 kHz get 20 to 80 waves), and less than the 33 ms between the keys of
// the fastest auto-repeat, so held keys never pile their clicks up. No tone
// waits more than kLongestSoundLagMs behind the game, so what sounds ends
// within 300 ms of it: a long throw's steps shorten to make room.
constexpr unsigned kShortestToneMs = 20;
constexpr unsigned kLongestSoundLagMs = 280;
void startSpeaker();
void toneOn(unsigned hz);
void toneOff();
void pause(unsigned ms);
std::uint32_t tickCount();

} // namespace game::gfx
