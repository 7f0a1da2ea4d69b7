// 16-colour PCX pictures (ZSoft format): the decoder the game draws with and
// the encoder its picture generator writes with. The decoder trusts nothing
// in the file: any header, length or run is checked before it is used.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game::gfx {

constexpr std::size_t kPcxHeaderSize = 128;
// The game's pictures fill its 640 x 350 screen; a header that claims a
// larger picture is damaged, and nothing is allocated for it.
constexpr int kPcxMaxWidth = 640;
constexpr int kPcxMaxHeight = 350;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct PcxImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // colour indices 0..15, rows top to bottom
    std::array<Rgb, 16> palette{};
    bool complete = false; // false when the data ended early (the rest is 0)
};

// The 16-colour palette of the header, or nothing when the data is no
// 16-colour PCX picture.
std::optional<std::array<Rgb, 16>> pcxPalette(std::span<const std::uint8_t> data);
// Decodes 1 to 4 bit planes of 1 bit, or one plane of 4 bits, run-length
// encoded or raw. Nothing when the header is not of such a picture. Line by
// line: besides the picture (at most 640 x 350) only the part of one scan
// line that holds pixels is kept, whatever padding the header claims.
std::optional<PcxImage> decodePcx(std::span<const std::uint8_t> data);

// A picture in four planes, run-length encoded, version 5.
std::vector<std::uint8_t> encodePcx(int width, int height, std::span<const std::uint8_t> pixels,
                                    const std::array<Rgb, 16>& palette);

// The EGA palette register value (bits: 0 blue, 1 green, 2 red, 3 secondary
// blue, 4 secondary green, 5 secondary red) nearest to a colour.
std::uint8_t egaValue(Rgb colour);
// The colour an EGA palette register value shows.
Rgb egaColour(std::uint8_t value);

} // namespace game::gfx
