// The modal dialog: a window run with execView that ends with a command.
#pragma once

#include "toolkit/core/window.h"

#include <cstdint>
#include <string_view>

namespace kvl {

// A window run modally that ends with a command: Esc gives 2, commands 2 to
// 5 end it with their number.
class Dialog : public Window {
  public:
    Dialog(Point origin, Point dimensions, std::uint16_t color, std::string_view dialogTitle,
           const FrameColours& frameColours);

    void handleEvent(Event& event) override;
};

} // namespace kvl
