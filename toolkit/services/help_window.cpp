/*
 * Builds a dialog around the caller's list of lines and prints that list on command. The
 * constructor places everything from the client area's extent, and makes the scroll bar before the
 * scroller because the scroller is given it. Print arrives as a command event, which handleEvent
 * turns into the virtual printText.
 */
#include "toolkit/services/help_window.h"

#include "toolkit/services/progress_window.h"

namespace kvl {

Helpwindow::Helpwindow(Point windowOrigin, Point windowSize, std::uint16_t background,
                       std::string_view windowTitle, const char* const* textLines,
                       const FrameColours& frameColours, const ButtonColours& buttonColours,
                       const ScrollBarColours& scrollBarColours,
                       const TextScrollerColours& scrollerColours, int margin, int font)
    : Dialog(windowOrigin, windowSize, background, windowTitle, frameColours), lines(textLines) {
    setName("Helpwindow");
    options |= of::selectable | of::centerX | of::centerY;
    windowFlags |= wf::move;

    const Rect extent = client->getExtent();
    const int w = extent.x2, h = extent.y2;

    // Arrow and page keys that nothing else used scroll the text.
    scrollBar = new ScrollBar({w - 14, 3}, {14, h - 44}, background, scrollBarColours);
    scrollBar->eventMask |= ev::key;
    scrollBar->options |= of::postProcess;
    insert(scrollBar);

    scroller = new TextScroller({0, 3}, {w - 18, h - 44}, background, scrollerColours, lines,
                                nullptr, scrollBar, margin, font);
    insert(scroller);

    // A button 65 wide that starts 32 left of a third of the width is centred there: with w = 300
    // it covers 68 to 132, and OK, at two thirds, 168 to 232.
    printButton = new Button({w / 3 - 32, h - 38}, {65, 32}, background, "~P~rint", kCmPrintText,
                             buttonColours, false, font);
    printButton->hintContext = 2; // "Print this information"
    insert(printButton);

    okButton = new Button({2 * w / 3 - 32, h - 38}, {65, 32}, background, "~O~K", cm::ok,
                          buttonColours, true, font);
    okButton->hintContext = 1; // "Accept and continue"
    insert(okButton);
}

void Helpwindow::handleEvent(Event& event) {
    // The dialog goes first; a print command it leaves uncleared is run here, then cleared so that
    // nothing after this handles it again.
    Dialog::handleEvent(event);
    if (event.what == ev::command && event.command == kCmPrintText) {
        printText();
        clearEvent(event);
    }
}

void Helpwindow::printText() {
    // The title heads the first page; the progress window wears our frame's
    // colours.
    printTextLines(*this, lines, std::string_view(title), frame ? frame->colours : FrameColours{});
}

} // namespace kvl
