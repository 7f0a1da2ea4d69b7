#include "pc/src/sdl/input.h"

#include "pc/src/keys.h"

namespace pc {
namespace {

std::uint8_t biosShift(SDL_Keymod mod) {
    std::uint8_t s = 0;
    if (mod & KMOD_RSHIFT) s |= keys::kRightShift;
    if (mod & KMOD_LSHIFT) s |= keys::kShift;
    if (mod & KMOD_CTRL) s |= keys::kCtrl;
    if (mod & KMOD_LALT) s |= keys::kAlt; // the right Alt is AltGr: it types
    if (mod & KMOD_NUM) s |= keys::kNumLock;
    if (mod & KMOD_CAPS) s |= keys::kCapsLock;
    return s;
}

// Decodes one UTF-8 sequence; advances p.
std::uint32_t nextCodePoint(const unsigned char*& p) {
    std::uint32_t c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    while (extra-- > 0 && (*p & 0xC0) == 0x80)
        c = c << 6 | (*p++ & 0x3F);
    return c;
}

void toggleFullscreen(SDL_Window* window) {
    if (!window) return;
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A window position (in the points events count in) as a mode pixel.
void modePixelOfWindow(SDL_Window* window, const Scaler& scaler, int wx, int wy, int& x, int& y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const long long px = ww > 0 ? static_cast<long long>(wx) * scaler.surfaceWidth() / ww : wx;
    const long long py = wh > 0 ? static_cast<long long>(wy) * scaler.surfaceHeight() / wh : wy;
    scaler.modePixelOf(px, py, x, y);
}

} // namespace

std::uint8_t SdlInput::shiftState() {
    return biosShift(SDL_GetModState());
}

bool SdlInput::handle(const SDL_Event& e, HostInput& input, SDL_Window* window,
                      const Scaler& scaler, bool laidOut) {
    switch (e.type) {
    case SDL_KEYDOWN:
        keyDown(e.key.keysym, input, window);
        return true;
    case SDL_TEXTINPUT:
        text(e.text.text, input);
        return true;
    case SDL_MOUSEMOTION: {
        if (!laidOut) return true;
        int x = 0, y = 0;
        modePixelOfWindow(window, scaler, e.motion.x, e.motion.y, x, y);
        input.mouseMoved(x, y);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                  : e.button.button == SDL_BUTTON_RIGHT  ? 2
                  : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                         : 0;
        if (!bit || !laidOut) return true;
        int x = 0, y = 0;
        modePixelOfWindow(window, scaler, e.button.x, e.button.y, x, y);
        input.mouseButton(bit, e.type == SDL_MOUSEBUTTONDOWN, x, y);
        return true;
    }
    default:
        return false;
    }
}

void SdlInput::keyDown(const SDL_Keysym& ks, HostInput& input, SDL_Window* window) {
    if ((ks.mod & KMOD_ALT) && ks.scancode == SDL_SCANCODE_RETURN) {
        toggleFullscreen(window);
        return;
    }
    keys::HostKey host;
    host.usage = static_cast<std::uint16_t>(ks.scancode); // SDL's scan codes are USB usages
    host.shiftState = biosShift(static_cast<SDL_Keymod>(ks.mod));
    host.letter = ks.sym >= 'a' && ks.sym <= 'z' ? static_cast<char>(ks.sym) : 0;
    const keys::BiosKey bios = keys::translate(host);
    dropText_ = bios.ignoresText;
    if (bios.code) input.key(bios.code);
    // A key that types gets its character from the text input that
    // follows; a hot key's text is dropped.
    if (bios.textScan)
        pendingScan_ = bios.textScan;
    else if (host.shiftState & (keys::kAlt | keys::kCtrl))
        pendingScan_ = 0;
}

void SdlInput::text(const char* utf8, HostInput& input) {
    // X11 types the letter of Alt+X or the digit of Ctrl+1 too; the BIOS gave
    // the key's own code only, which keyDown sent.
    if (dropText_) {
        dropText_ = false;
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        const std::uint16_t code = keys::keyOfText(nextCodePoint(p), pendingScan_);
        if (!code) continue;
        input.key(code);
        pendingScan_ = 0;
    }
}

} // namespace pc
