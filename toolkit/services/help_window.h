// A movable dialog that shows a fixed list of text lines in a scrolled view
// with a vertical scroll bar, and offers Print (the title and the lines on
// the printer, with a progress window) and OK. The caller sizes it from the
// text; it centres itself on the group it goes into.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_scroller.h"
#include "toolkit/core/dialog.h"

#include <cstdint>
#include <string_view>

namespace kvl {

// The Print button's command.
inline constexpr std::uint16_t kCmPrintText = 10;

class Helpwindow : public Dialog {
  public:
    // lines: ended by a null pointer; a line starting with byte 3 is centred.
    // Neither copied nor owned: the caller keeps them while the window lives.
    Helpwindow(Point origin, Point dimensions, std::uint16_t background,
               std::string_view windowTitle, const char* const* textLines,
               const FrameColours& frameColours, const ButtonColours& buttonColours,
               const ScrollBarColours& scrollBarColours, const TextScrollerColours& scrollerColours,
               int margin, int font);

    // Print runs printText; OK ends the run as in every dialog.
    void handleEvent(Event& event) override;

    // The help window's own operation, after Window's: the title and the
    // lines on the printer.
    virtual void printText();

    const char* const* lines;
    ScrollBar* scrollBar = nullptr;
    TextScroller* scroller = nullptr;
    Button* printButton = nullptr;
    Button* okButton = nullptr;
};

} // namespace kvl
