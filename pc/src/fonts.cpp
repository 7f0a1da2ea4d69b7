/*
 * Picks the font table for a character height of 8, 14 or 16 lines, and gives null for any other
 * height.
 */
#include "pc/pc.h"

namespace pc::fonts {
extern const unsigned char k8x16[256 * 16];
extern const unsigned char k8x14[256 * 14];
extern const unsigned char k8x8[256 * 8];
} // namespace pc::fonts

namespace pc {

const std::uint8_t* romFont(int height) {
    switch (height) {
    case 8:
        return fonts::k8x8;
    case 14:
        return fonts::k8x14;
    case 16:
        return fonts::k8x16;
    default:
        return nullptr;
    }
}

} // namespace pc
