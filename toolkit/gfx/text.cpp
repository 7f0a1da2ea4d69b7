// Text in the ROM fonts: only the glyphs' set pixels are written, in the
// current colour and function, clipped to the screen but not to the clip
// region.
#include "toolkit/gfx/gfx.h"

#include "pc/pc.h"
#include "toolkit/gfx/kit.h"

#include <algorithm>

namespace kvl::gfx {

using namespace kit;

void gfxPrint(const char* text, int n) {
    State& st = state();
    if (!text || n <= 0) return;
    const int h = st.fontHeight;
    const std::uint8_t* font = pc::romFont(h);
    const Surface s = activeSurface();
    const int width = 8 * n;
    const int left = st.justX < 0 ? st.x : st.justX == 0 ? st.x - width / 2 : st.x - width + 1;
    const int top = st.justY < 0 ? st.y - h + 1 : st.justY == 0 ? st.y - h / 2 + 1 : st.y;
    st.x += width;
    if (!s.pixels || !font) return;
    const int r0 = std::max(0, -top), r1 = std::min(h - 1, s.height - 1 - top);
    if (r0 > r1) return;
    // Characters wholly left or right of the screen are skipped.
    const int first = left < 0 ? (-left) / 8 : 0;
    const int last = std::min(n - 1, (s.width - 1 - left) / 8 + (left > s.width - 1 ? -1 : 0));
    withWrite([&](auto write) {
        for (int i = first; i <= last; ++i) {
            const std::uint8_t* glyph = font + static_cast<unsigned char>(text[i]) * h;
            const int x = left + 8 * i;
            // Columns of this cell that lie on the screen, as a bit mask.
            unsigned mask = 0xFF;
            if (x < 0) mask &= 0xFFu >> -x;
            if (x + 7 >= s.width) mask &= (0xFFu << (x + 7 - (s.width - 1))) & 0xFFu;
            for (int r = r0; r <= r1; ++r) {
                const unsigned bits = glyph[r] & mask;
                if (!bits) continue;
                std::uint8_t* p = s.row(top + r) + x;
                for (int b = 0; b < 8; ++b)
                    if (bits & (0x80u >> b)) write(p[b]);
            }
        }
    });
}

} // namespace kvl::gfx
