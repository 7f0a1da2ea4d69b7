// Fuzz target: globrain's picture library and its PCX decoder, fed the same
// bytes.
#include "game/gfx/image_library.h"
#include "game/gfx/pcx.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Decodes the input as one picture, then searches it as a library for four names and decodes what
// it finds; the results are discarded, so a failure shows as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto image = game::gfx::decodePcx(bytes)) {
        // Volatile keeps the pixel reads from being optimised away.
        volatile std::uint8_t sink = 0;
        for (std::uint8_t p : image->pixels)
            sink = static_cast<std::uint8_t>(sink ^ p);
    }
    for (const char* name : {"titr.pcx", "label.pcx", "game_lib.pcx", "field.pcx"})
        if (auto entry = game::gfx::findImage(bytes, name)) {
            (void)game::gfx::pcxPalette(*entry);
            (void)game::gfx::decodePcx(*entry);
        }
    return 0;
}
