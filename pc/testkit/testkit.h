// What tests of every room need to look at a screen: pictures of pages or of
// PNG snapshots, and a finder for text drawn in a ROM font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc::testkit {

// A picture: colour indices (from a page) or 0xRRGGBB values (from a PNG).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture pagePicture(int page); // colour indices of a page of the current machine
Picture shownPicture();        // RGB of the shown page, as a snapshot has it
std::optional<Picture> loadPng(const std::string& path);
bool savePng(const Picture& rgb, const std::string& path);

struct Region {
    int x1 = 0, y1 = 0, x2 = 1 << 20, y2 = 1 << 20; // inclusive; clipped to the picture
};

struct Found {
    int x, y;          // top-left of the first character cell
    std::uint32_t ink; // the colour of the text
};

// Finds text drawn in the ROM font of that height (8, 14 or 16), 8 pixels a
// character, whatever its colours: every set pixel of each glyph has one
// colour and no clear pixel of it has that colour. Spaces match any cell
// without ink. The first match in reading order, or nothing.
std::optional<Found> findText(const Picture& picture, const std::string& text, int fontHeight,
                              Region region = {});
std::vector<Found> findAllText(const Picture& picture, const std::string& text, int fontHeight,
                               Region region = {});

// Counts the pixels of a colour in a rectangle (inclusive).
int countColour(const Picture& picture, std::uint32_t colour, Region region = {});

// The w x h block at (x, y) of a picture of colour indices as text, one
// character a pixel: '.' for colour 0, else the hexadecimal colour; rows end
// with `separator` (the last one too when it is a newline, so that a block
// can be written one row a line).
std::string art(const Picture& picture, int x, int y, int w, int h, char separator = '/');
// The same of a page of the current machine.
std::string pageArt(int page, int x, int y, int w, int h, char separator = '/');

} // namespace pc::testkit
