// The window shown while text goes to the printer: a bar in a sunken trough
// that grows as the lines are printed, under the title that says Esc
// cancels; and the printer of text pages (the help window's and the about
// box's) that runs it.
#pragma once

#include "toolkit/core/window.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kvl {

// A view that can be made as narrow as nothing; it fills itself in its colour.
class ProgressBar : public View {
  public:
    ProgressBar(Point origin, Point dimensions, std::uint16_t colour);
    Point minSize() override;
};

class ProgressWindow : public Window {
  public:
    // The trough lies 5 pixels inside the client, with a sunken bevel of
    // troughWidth in the first two frame colours (none for 0); the bar
    // starts empty at its left edge.
    ProgressWindow(Point origin, Point dimensions, std::uint16_t background, std::string_view title,
                   const FrameColours& frameColours, std::int32_t maxValue, int troughWidth,
                   std::uint16_t barColour);

    // Broadcast 535 (cm::progress) with a value: the bar shows value / maxValue
    // of the trough's inner width. The broadcast stays for other views.
    void handleEvent(Event& event) override;

    ProgressBar* bar = nullptr;
    std::int32_t maxValue;
    std::uint16_t troughWidth;
};

// Sends the window the progress broadcast with that value; nothing for null.
void sendProgress(View* window, std::int32_t value);
// The value a progress broadcast carries.
std::int32_t progressValue(const Event& event);

// The Esc check of a printing loop: takes one event from the source's
// getEvent at a time and says whether it was Esc. Other events are dropped,
// but for a request to quit (the window's close button, Alt+X) and the
// cancel that the close button gives a dialog being run: they are put back
// into the queue when the check ends, in their order, to be handled once
// printing is over (the dialog ends, then the program).
class PrintCancelCheck {
  public:
    explicit PrintCancelCheck(View* source) : source_(source) {}
    ~PrintCancelCheck();
    PrintCancelCheck(const PrintCancelCheck&) = delete;
    PrintCancelCheck& operator=(const PrintCancelCheck&) = delete;
    bool escPressed();

  private:
    View* source_;
    std::vector<Event> kept_;
};

// Prints a null-terminated list of lines, centred as a block (a line
// starting with byte 3 centred on its own), a page ejected after every 59
// lines and at the end, with a progress window on the desktop. Esc (read
// through owner's getEvent before each line) ejects the page and stops; a
// line that fails stops without an eject.
//
// The header: without a title (the about box), a carriage return, and when
// that fails "Printing NOT successful" is shown and nothing else happens.
// With a title (the help window), a carriage return, the title centred in 79
// columns and a blank line, counted as two lines of the first page; when
// that fails nothing more is printed or shown.
void printTextLines(View& owner, const char* const* lines, std::optional<std::string_view> title,
                    const FrameColours& frameColours);

} // namespace kvl
