// The bar at the bottom of the screen that shows the hint of whatever the
// user is working in. The application hands it a help context whenever it
// is idle; the bar looks the text up through the application and redraws
// only when the context changes.
#pragma once

#include "toolkit/core/app.h"

#include <cstdint>

namespace kvl {

struct StatusLineColours {
    std::int16_t bevelLight = 15;
    std::int16_t bevelDark = 10;
    std::int16_t text = 1;
    std::int16_t spare = 11; // not used by the bar
};

class StatusLine : public StatusLineBase {
  public:
    // colour is the bar's background.
    StatusLine(Point origin, Point dimensions, std::uint16_t colour,
               const StatusLineColours& colours);

    void draw() override;
    // Stores the context and redraws, unless it is the one shown already.
    void showHelpContext(std::uint16_t context) override;

    StatusLineColours colours;
};

} // namespace kvl
