// SDL's keyboard and mouse events as the machine's host input: keys through
// the one key translation, mouse positions through the window's layout.
// Part of the SDL window module.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/src/backend.h"
#include "pc/src/scaler.h"

#include <SDL.h>
#include <cstdint>

namespace pc {

class SdlInput {
  public:
    // Hands a keyboard or mouse event to input; false for events of other
    // kinds. Mouse events count only once the picture is laid out (scaler).
    bool handle(const SDL_Event& e, HostInput& input, SDL_Window* window, const Scaler& scaler,
                bool laidOut);
    // The shift state SDL holds now, as BIOS bits.
    static std::uint8_t shiftState();

  private:
    void keyDown(const SDL_Keysym& ks, HostInput& input, SDL_Window* window);
    void text(const char* utf8, HostInput& input);

    std::uint8_t pendingScan_ = 0; // the key whose character comes as text
    bool dropText_ = false;        // the text of an Alt or Ctrl key that follows
};

} // namespace pc
