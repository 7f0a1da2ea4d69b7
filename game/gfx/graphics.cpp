/*
 * Draws bars, lines, pixels, images and text into display pages that hold one byte per pixel, row
 * after row. open() must succeed first: outside the EGA mode the drawing calls change nothing and
 * pixel reads give 0. Most drawing goes to the active page while the visual page is shown, so a
 * picture can be built unseen; blit is told its page instead. The functions at the end pass sound
 * and timing on to the platform layer.
 */
#include "game/gfx/graphics.h"

#include "game/gfx/line_walk.h"

#include "pc/pc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace game::gfx {
namespace {

constexpr int kGlyph = 8;

bool onScreen(int x, int y) {
    return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
}

} // namespace

bool Graphics::open() {
    if (!pc::videoModeAvailable(pc::kEgaMode, 2)) {
        error_ = "no EGA or VGA display with two 640x350 pages";
        return false;
    }
    pc::setVideoMode(pc::kEgaMode);
    active_ = 0;
    visual_ = 0;
    pc::setVisiblePage(0);
    return true;
}

void Graphics::close() {
    pc::setVideoMode(pc::kTextMode);
}

std::uint8_t* Graphics::drawn() const {
    if (pc::videoMode() != pc::kEgaMode) return nullptr;
    return pc::page(active_);
}

void Graphics::bar(int x1, int y1, int x2, int y2) {
    std::uint8_t* p = drawn();
    if (!p) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    y2 = std::min(y2, kScreenHeight - 1);
    // A bar wholly to the right of the screen has x1 above x2 after clipping: columns 700 to 720
    // on a 640-wide screen give 700 and 639. Without the test, memset would take the negative
    // length as a huge count.
    for (int y = y1; y <= y2; ++y)
        if (x1 <= x2) std::memset(p + y * kScreenWidth + x1, fill_, x2 - x1 + 1);
}

void Graphics::putPixel(int x, int y, int colour) {
    std::uint8_t* p = drawn();
    if (p && onScreen(x, y)) p[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour & 15);
}

void Graphics::line(int x1, int y1, int x2, int y2) {
    walkLine(x1, y1, x2, y2, [this](int x, int y) { putPixel(x, y, colour_); });
}

// Both corners belong to the area, hence the 1 added to each side: (0,0) to (7,7) needs 64 bytes.
std::size_t Graphics::imageSize(int x1, int y1, int x2, int y2) {
    const std::size_t w = static_cast<std::size_t>(std::abs(x2 - x1)) + 1;
    const std::size_t h = static_cast<std::size_t>(std::abs(y2 - y1)) + 1;
    return w * h;
}

ImageBlock Graphics::getImage(int x1, int y1, int x2, int y2) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    ImageBlock block;
    block.width = x2 - x1 + 1;
    block.height = y2 - y1 + 1;
    // The zeros remain wherever the area lies off the screen, so the block keeps its full size.
    block.pixels.assign(imageSize(x1, y1, x2, y2), 0);
    const std::uint8_t* p = drawn();
    if (!p) return block;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            if (onScreen(x1 + x, y1 + y))
                block.pixels[static_cast<std::size_t>(y) * block.width + x] =
                    p[(y1 + y) * kScreenWidth + x1 + x];
    return block;
}

void Graphics::putImage(int x, int y, const ImageBlock& block) {
    // blit gets a bare pointer and cannot check its length, so a block with too few pixels is
    // dropped here.
    if (block.pixels.size() < imageSize(0, 0, block.width - 1, block.height - 1)) return;
    blit(active_, x, y, block.width, block.height, block.pixels.data());
}

void Graphics::blit(int page, int x, int y, int width, int height, const std::uint8_t* pixels) {
    if (pc::videoMode() != pc::kEgaMode || page < 0 || page >= pc::kPages || width <= 0 ||
        height <= 0)
        return;
    std::uint8_t* p = pc::page(page);
    // x2 and y2 lie one past the end here, unlike in bar. With x -3 and width 10, x1 is 0 and x2
    // is 7, so each row copies 7 bytes from source column 3 on.
    const int x1 = std::max(x, 0), x2 = std::min(x + width, kScreenWidth);
    const int y1 = std::max(y, 0), y2 = std::min(y + height, kScreenHeight);
    if (x1 >= x2) return;
    for (int row = y1; row < y2; ++row)
        std::memcpy(p + row * kScreenWidth + x1,
                    pixels + static_cast<std::size_t>(row - y) * width + (x1 - x), x2 - x1);
}

void Graphics::setTextStyle(TextFont font, int size) {
    textScale_ = font == TextFont::Default ? std::clamp(size, 1, 10) : 1;
}

void Graphics::outTextXY(int x, int y, std::string_view text) {
    const std::uint8_t* font = pc::romFont(kGlyph);
    const int s = textScale_;
    // y is the bottom row of the text: at y 20 and scale 2 the glyphs fill rows 5 to 20.
    const int top = y - kGlyph * s + 1;
    for (unsigned char c : text) {
        const std::uint8_t* glyph = font + c * kGlyph;
        // Dividing by s turns each font bit into an s by s square, the top bit leftmost. Clear
        // bits are skipped, so the background shows through.
        for (int row = 0; row < kGlyph * s; ++row)
            for (int col = 0; col < kGlyph * s; ++col)
                if (glyph[row / s] & (0x80 >> (col / s))) putPixel(x + col, top + row, colour_);
        x += kGlyph * s;
    }
}

int Graphics::textWidth(std::string_view text) const {
    return static_cast<int>(text.size()) * kGlyph * textScale_;
}

int Graphics::textHeight(std::string_view) const {
    return kGlyph * textScale_;
}

int Graphics::getPixel(int x, int y) const {
    const std::uint8_t* p = drawn();
    return p && onScreen(x, y) ? p[y * kScreenWidth + x] : 0;
}

void Graphics::setActivePage(int page) {
    active_ = std::clamp(page, 0, pc::kPages - 1);
}

void Graphics::setVisualPage(int page) {
    visual_ = std::clamp(page, 0, pc::kPages - 1);
    pc::setVisiblePage(visual_);
}

void Graphics::copyPage0To1() {
    if (pc::videoMode() != pc::kEgaMode) return;
    std::memcpy(pc::page(1), pc::page(0), static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
}

void Graphics::setPalette(const std::uint8_t (&ega)[16]) {
    // Only the low six bits are kept, so 64 becomes 0.
    for (int i = 0; i < 16; ++i)
        pc::setPaletteRegister(i, ega[i] & 63);
}

void startSpeaker() {
    pc::setSpeakerMinimum(kShortestToneMs, kLongestSoundLagMs);
}
void toneOn(unsigned hz) {
    pc::speakerOn(hz);
}
void toneOff() {
    pc::speakerOff();
}
void pause(unsigned ms) {
    pc::delayMs(ms);
}
std::uint32_t tickCount() {
    return pc::ticks();
}

} // namespace game::gfx
