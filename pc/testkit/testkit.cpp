/*
 * Copies a machine page or a PNG file into a Picture, then searches, counts or prints its pixels.
 * Page pictures hold colour indices and shownPicture turns those into RGB; the search and the
 * count only compare values for equality, so they work on either kind. Picture::at checks no
 * bounds, so the code here clips regions or tests coordinates before reading. A page that does not
 * exist gives an empty picture, in which nothing is found or counted.
 */
#include "pc/testkit/testkit.h"

#include "pc/pc.h"
#include "pc/png.h"

#include <algorithm>

namespace pc::testkit {

Picture pagePicture(int p) {
    Picture pic;
    // Null when the machine has no such page, as in text mode; the picture then keeps its zero
    // size.
    const std::uint8_t* pixels = page(p);
    if (!pixels) return pic;
    pic.width = screenWidth();
    pic.height = screenHeight();
    pic.pixels.assign(pixels, pixels + static_cast<std::size_t>(pic.width) * pic.height);
    return pic;
}

Picture shownPicture() {
    Picture pic = pagePicture(visiblePage());
    for (auto& px : pic.pixels)
        px = colourRgb(static_cast<int>(px));
    return pic;
}

std::optional<Picture> loadPng(const std::string& path) {
    Picture pic;
    if (!readPng(path, pic.pixels, pic.width, pic.height)) return std::nullopt;
    return pic;
}

bool savePng(const Picture& rgb, const std::string& path) {
    return writePng(path, rgb.pixels.data(), rgb.width, rgb.height);
}

namespace {

// A region wholly off the picture comes out with its end before its start, so the callers' loops
// run zero times.
Region clipped(const Picture& p, Region r) {
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, p.width - 1);
    r.y2 = std::min(r.y2, p.height - 1);
    return r;
}

// Whether the glyph of c matches at (x, y) with ink colour `ink`.
bool cellMatches(const Picture& p, const std::uint8_t* font, int h, unsigned char c, int x, int y,
                 std::uint32_t ink) {
    const std::uint8_t* glyph = font + c * h;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < 8; ++col) {
            // The top bit is the leftmost pixel: a row byte of 0x18 sets columns 3 and 4.
            const bool set = glyph[row] & (0x80 >> col);
            const bool isInk = p.at(x + col, y + row) == ink;
            if (set != isInk) return false;
        }
    }
    return true;
}

// The ink of a glyph at (x, y): the colour of its first set pixel.
std::optional<std::uint32_t> inkAt(const Picture& p, const std::uint8_t* font, int h,
                                   unsigned char c, int x, int y) {
    const std::uint8_t* glyph = font + c * h;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < 8; ++col)
            if (glyph[row] & (0x80 >> col)) return p.at(x + col, y + row);
    return std::nullopt;
}

} // namespace

std::vector<Found> findAllText(const Picture& picture, const std::string& text, int fontHeight,
                               Region region) {
    std::vector<Found> found;
    const std::uint8_t* font = romFont(fontHeight);
    if (!font || text.empty() || picture.width == 0) return found;
    region = clipped(picture, region);
    const int w = static_cast<int>(text.size()) * 8;
    // The first character with ink fixes the colour.
    auto blank = [&](unsigned char c) {
        const std::uint8_t* glyph = font + c * fontHeight;
        return std::all_of(glyph, glyph + fontHeight, [](std::uint8_t row) { return row == 0; });
    };
    std::size_t key = 0;
    // The cast keeps codes above 127 from becoming negative glyph offsets where char is signed.
    while (key < text.size() && blank(static_cast<unsigned char>(text[key])))
        ++key;
    if (key == text.size()) return found; // nothing visible to look for
    for (int y = region.y1; y + fontHeight - 1 <= region.y2; ++y) {
        // The whole text must fit: with x2 at 639 and two characters (w = 16), the last start
        // tried is 624.
        for (int x = region.x1; x + w - 1 <= region.x2; ++x) {
            // Leading blanks shift the cell that gives the ink: for " A" key is 1, so the colour
            // is read 8 pixels right of x.
            const int kx = x + static_cast<int>(key) * 8;
            auto ink =
                inkAt(picture, font, fontHeight, static_cast<unsigned char>(text[key]), kx, y);
            if (!ink) continue;
            bool ok = true;
            // Blank characters are compared too, and fail if their cell holds a pixel of the ink
            // colour.
            for (std::size_t i = 0; i < text.size() && ok; ++i)
                ok = cellMatches(picture, font, fontHeight, static_cast<unsigned char>(text[i]),
                                 x + static_cast<int>(i) * 8, y, *ink);
            if (ok) found.push_back({x, y, *ink});
        }
    }
    return found;
}

std::optional<Found> findText(const Picture& picture, const std::string& text, int fontHeight,
                              Region region) {
    auto all = findAllText(picture, text, fontHeight, region);
    if (all.empty()) return std::nullopt;
    // Rows are the outer loop of the search, so the front is the topmost match, and the leftmost
    // on its row.
    return all.front();
}

int countColour(const Picture& picture, std::uint32_t colour, Region region) {
    region = clipped(picture, region);
    int n = 0;
    for (int y = region.y1; y <= region.y2; ++y)
        for (int x = region.x1; x <= region.x2; ++x)
            n += picture.at(x, y) == colour;
    return n;
}

std::string art(const Picture& picture, int x, int y, int w, int h, char separator) {
    std::string s;
    for (int r = 0; r < h; ++r) {
        // Put between rows only: a 2 x 2 block reads "1./.F" with '/', but "1.\n.F\n" with a
        // newline.
        if (r && separator != '\n') s += separator;
        for (int c = 0; c < w; ++c) {
            const int px = x + c, py = y + r;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) {
                s += ' '; // off the picture
                continue;
            }
            const std::uint32_t v = picture.at(px, py);
            // Values of 16 and up, such as most RGB colours, have no single digit and show as '?'.
            s += v == 0 ? '.' : v < 16 ? "0123456789ABCDEF"[v] : '?';
        }
        if (separator == '\n') s += '\n';
    }
    return s;
}

std::string pageArt(int p, int x, int y, int w, int h, char separator) {
    return art(pagePicture(p), x, y, w, h, separator);
}

} // namespace pc::testkit
