// Pictures from the image library, shown on the game's screen: the palette
// of a named picture and the picture itself at a place on a page. A missing
// or damaged library or picture is not reported; nothing is drawn for it.
#pragma once

#include "game/gfx/graphics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::gfx {

// A library larger than this is not a library of ours.
constexpr std::size_t kMaxLibraryBytes = 8u << 20;

class ImageKit {
  public:
    explicit ImageKit(Graphics& graphics) : graphics_(graphics) {}

    // The library file's bytes; none when it cannot be read (the kit then
    // has no pictures).
    void useLibrary(std::vector<std::uint8_t> bytes) { library_ = std::move(bytes); }

    // The 16 palette registers for the named picture; false (registers
    // unchanged) when it is not there.
    bool paletteOf(std::string_view name, std::uint8_t (&ega)[16]) const;
    bool setPaletteOf(std::string_view name);
    // Draws the named picture with its top-left corner at (x, y) on a page.
    bool draw(std::string_view name, int page, int x, int y);

  private:
    Graphics& graphics_;
    std::vector<std::uint8_t> library_;
};

} // namespace game::gfx
