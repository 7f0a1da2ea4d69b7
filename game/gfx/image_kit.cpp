/*
 * Turns a picture's name into screen changes: each method finds the name in the library bytes, has
 * the PCX code read the data, and passes on only a result that was obtained, so a failed lookup or
 * header leaves registers and pixels as they were.
 */
#include "game/gfx/image_kit.h"

#include "game/gfx/image_library.h"
#include "game/gfx/pcx.h"

namespace game::gfx {

bool ImageKit::paletteOf(std::string_view name, std::uint8_t (&ega)[16]) const {
    auto data = findImage(library_, name);
    if (!data) return false;
    auto palette = pcxPalette(*data);
    if (!palette) return false;
    for (int i = 0; i < 16; ++i)
        ega[i] = egaValue((*palette)[i]);
    return true;
}

bool ImageKit::setPaletteOf(std::string_view name) {
    std::uint8_t ega[16];
    if (!paletteOf(name, ega)) return false;
    graphics_.setPalette(ega);
    return true;
}

bool ImageKit::draw(std::string_view name, int page, int x, int y) {
    auto data = findImage(library_, name);
    if (!data) return false;
    auto image = decodePcx(*data);
    if (!image) return false;
    graphics_.blit(page, x, y, image->width, image->height, image->pixels.data());
    return true;
}

} // namespace game::gfx
