// Modes, kit state, pages, palette, character cells, time, sound and mouse.
#include "toolkit/gfx/gfx.h"

#include "pc/pc.h"
#include "toolkit/gfx/kit.h"

namespace kvl::gfx {

namespace kit {

// Keeps the kit's one shared State, which the setters here write and the drawing code reads, and
// passes modes, pages, palette, sound and mouse on to the platform layer. A mode change ends in
// gfxReset, so colour, clip, pages and font height have to be set after it, not before. Colour,
// clip, page and font height are limited or refused on the way in, so drawing code can use them
// without checking again.
State& state() {
    static State s;
    return s;
}

// Without pixels for the page, the size is left unset too; callers test pixels before they use a
// row.
Surface surface(int page) {
    Surface s;
    s.pixels = pc::page(page);
    if (!s.pixels) return s;
    s.width = pc::screenWidth();
    s.height = pc::screenHeight();
    return s;
}

GfxRect screenRect() {
    return {0, pc::screenWidth() - 1, 0, pc::screenHeight() - 1};
}

// Does not clip: r must already lie within the surface, since its rows and columns are used as
// they are.
void fillArea(const Surface& s, const GfxRect& r) {
    if (empty(r)) return;
    withWrite([&](auto write) {
        const int n = r.maxx - r.minx + 1;
        for (int y = r.miny; y <= r.maxy; ++y)
            write.span(s.row(y) + r.minx, n);
    });
}

} // namespace kit

using namespace kit;

// ---------------------------------------------------------------- modes

void gfxReset() {
    State& s = state();
    s = State{};
    // Needs the new mode already set, because the clip is taken from the current screen size.
    s.clip = screenRect();
    pc::setVisiblePage(0);
}

void gfxSetMode(int mode) {
    if (mode != -1) pc::setVideoMode(mode);
    gfxReset();
}

int gfxGetMode() {
    return pc::videoMode();
}

int gfxTestMode(int mode, int pages) {
    return pc::videoModeAvailable(mode, pages) ? 1 : 0;
}

int gfxMaxX() {
    const int w = pc::screenWidth();
    // A width of 0 means there are no pixels, so the last column of 80-column text is returned.
    return w > 0 ? w - 1 : 79;
}

int gfxMaxY() {
    const int h = pc::screenHeight();
    return h > 0 ? h - 1 : 24;
}

// ---------------------------------------------------------------- state

void gfxSetColor(int c) {
    // Keeps the low four bits: 17 becomes 1, and -1 becomes 15.
    state().color = c & 15;
}
int gfxGetColor() {
    return state().color;
}

void gfxSetFunction(int f) {
    if (f >= 0 && f <= 3) state().function = f;
}
int gfxGetFunction() {
    return state().function;
}

void gfxMove(int x, int y) {
    state().x = x;
    state().y = y;
}

void gfxMoveRel(int dx, int dy) {
    state().x += dx;
    state().y += dy;
}

int gfxGetX() {
    return state().x;
}
int gfxGetY() {
    return state().y;
}

void gfxSetClip(const GfxRect& r) {
    // Fills and polygons index rows straight from the clip, so it must never reach beyond the
    // screen.
    state().clip = intersect(r, screenRect());
}
GfxRect gfxGetClip() {
    return state().clip;
}

void gfxSetBoxDepth(int h, int v) {
    state().boxH = h < 1 ? 1 : h;
    state().boxV = v < 1 ? 1 : v;
}

// ---------------------------------------------------------------- pages

void gfxSetPage(int p) {
    if (p >= 0 && p < pc::kPages) state().page = p;
}
int gfxGetPage() {
    return state().page;
}

void gfxSetVisualPage(int p) {
    pc::setVisiblePage(p);
}
int gfxGetVisualPage() {
    return pc::visiblePage();
}

void gfxSetHiddenPage(int p) {
    if (p >= 0 && p < pc::kPages) state().hidden = p;
}
int gfxGetHiddenPage() {
    return state().hidden;
}

// ---------------------------------------------------------------- palette

void gfxSetDac(int first, int count, const std::uint8_t* rgb) {
    if (!rgb) return;
    for (int i = 0; i < count; ++i)
        pc::setDac(first + i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

// ---------------------------------------------------------------- text cells

void gfxSetFontHeight(int h) {
    if (h == 8 || h == 14 || h == 16) state().fontHeight = h;
}
int gfxGetFontHeight() {
    return state().fontHeight;
}

void gfxJustify(int x, int y) {
    state().justX = x < 0 ? -1 : x > 0 ? 1 : 0;
    state().justY = y < 0 ? -1 : y > 0 ? 1 : 0;
}

namespace {
// Division rounding toward minus infinity, so that pixels left of or above
// the screen belong to cells -1, -2, ...
int floorDiv(int a, int b) {
    // Needs b > 0. With b = 8, -1 gives -(8 / 8) = -1 and -9 gives -(16 / 8) = -2, where plain
    // division would give 0 and -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

int gfxColToX(int n) {
    return n * 8;
}
int gfxXToCol(int x) {
    return floorDiv(x, 8);
}
int gfxRowToY(int n) {
    return n * kit::state().fontHeight;
}
int gfxYToRow(int y) {
    return floorDiv(y, kit::state().fontHeight);
}

// ---------------------------------------------------------------- time, sound, mouse

void gfxWaitTicks(int n) {
    // The test comes before the cast, which would turn a negative count into a huge wait.
    if (n > 0) pc::waitTicks(static_cast<unsigned>(n));
}

void gfxSound(int hz, int ticks) {
    if (ticks <= 0) return;
    // With hz below 1 the speaker stays off but the wait still runs, which makes a rest.
    if (hz > 0) pc::speakerOn(static_cast<unsigned>(hz));
    pc::waitTicks(static_cast<unsigned>(ticks));
    pc::speakerOff();
}

int gfxMouseInit() {
    int buttons = 0;
    if (!pc::mouseReset(&buttons)) return -1;
    return buttons;
}

} // namespace kvl::gfx
