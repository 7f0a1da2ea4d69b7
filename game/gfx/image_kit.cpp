#include "game/gfx/image_kit.h"

#include "game/gfx/image_library.h"
#include "game/gfx/pcx.h"

#include <cstdio>
#include <memory>

namespace game::gfx {

bool ImageKit::openLibrary(const std::string& path) {
    library_.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        if (bytes.size() + n > kMaxLibraryBytes) return false;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    library_ = std::move(bytes);
    return true;
}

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
