/*
 * Prints a list of lines page by page while a window shows how far it has come. printTextLines()
 * runs the loop: before each line it asks PrintCancelCheck for Esc, and after it sends the line's
 * index as a broadcast, from which ProgressWindow works out the width of its bar. Nothing else
 * handles events during the loop, so the check takes them itself and gives back those that must
 * survive. The result goes to the narrator as a note.
 */
#include "toolkit/services/progress_window.h"

#include "toolkit/core/globals.h"
#include "toolkit/services/bevel.h"
#include "toolkit/services/narrator.h"
#include "toolkit/services/printer.h"

#include "pc/pc.h"

#include <cstring>
#include <new>
#include <string>

namespace kvl {

ProgressBar::ProgressBar(Point barOrigin, Point barSize, std::uint16_t colour)
    : View(barOrigin, barSize, colour) {}

Point ProgressBar::minSize() {
    return {0, 0};
}

ProgressWindow::ProgressWindow(Point windowOrigin, Point windowSize, std::uint16_t background,
                               std::string_view windowTitle, const FrameColours& frameColours,
                               std::int32_t max, int trough, std::uint16_t barColour)
    : Window(windowOrigin, windowSize, background, windowTitle, frameColours), maxValue(max),
      troughWidth(static_cast<std::uint16_t>(trough)) {
    // Panel and bar are both placed from the client's extent. With a trough of 2 the panel starts
    // at (5, 5) and the bar inside its bevel at (7, 7).
    const Rect r = client->getExtent();
    if (trough != 0) {
        insert(new BevelPanel({5, 5}, {r.x2 - 10 + 1, r.y2 - 10 + 1},
                              static_cast<std::uint16_t>(frameColours.bevelLight),
                              static_cast<std::uint16_t>(frameColours.bevelDark), trough, 2));
    }
    bar = new ProgressBar({5 + trough, 5 + trough}, {1, r.y2 - 10 - 2 * trough}, barColour);
    insert(bar);
}

void ProgressWindow::handleEvent(Event& event) {
    Window::handleEvent(event);
    if (event.what != ev::broadcast || event.command != cm::progress || !bar) return;
    const Rect r = client->getExtent();
    const std::int32_t inner = r.x2 - 2 * troughWidth - 10;
    // Multiplied before dividing, as value / maxValue alone would be 0 in integers until the end.
    // An inner width of 275 with value 5 of 10 gives 137. A maximum of 0 shows a full bar instead
    // of dividing by zero.
    const std::int32_t width = maxValue != 0 ? inner * progressValue(event) / maxValue : inner;
    bar->setSize(static_cast<int>(width), r.y2 - 2 * troughWidth - 11);
    bar->drawView();
}

// The number itself travels in the event's pointer field; it is not an address and must not be
// followed. progressValue() reverses the casts.
void sendProgress(View* window, std::int32_t value) {
    if (!window) return;
    message(window, ev::broadcast, cm::progress,
            reinterpret_cast<void*>(static_cast<std::intptr_t>(value)));
}

std::int32_t progressValue(const Event& event) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(event.infoPtr));
}

// ---------------------------------------------------------------- text printer

PrintCancelCheck::~PrintCancelCheck() {
    // What is still queued came after what was kept (the quit behind a
    // close's cancel, when the job ended between the two): it goes behind.
    std::vector<Event> later;
    // The queue is emptied first so that the kept events can go in ahead of it. With a cancel kept
    // and its quit still queued, the order stays cancel, then quit.
    Event e;
    while (eventQueue().take(e))
        later.push_back(e);
    for (const Event& k : kept_)
        putEvent(k);
    // Put back with the ticks they had, not as new events.
    for (const Event& l : later)
        eventQueue().put(l, l.ticks);
}

bool PrintCancelCheck::escPressed() {
    if (!source_) return false;
    Event event;
    source_->getEvent(event);
    // A close of the window comes as a cancel for the dialog being run and
    // a quit behind it: both are kept, or a dialog that prints would stay.
    if (event.what == ev::command && (event.command == cm::quit || event.command == cm::cancel))
        kept_.push_back(event);
    return event.what == ev::key && event.keyCode == kb::esc;
}

namespace {

// With a title the count starts at 2, so the first page holds 57 lines of text and later ones 59.
constexpr int kPageLines = 59;

// Answers whether printing may go on. With a title, the first part that fails stops the rest.
bool printHeader(std::optional<std::string_view> title, int& pageLine) {
    if (!title) {
        pageLine = 0;
        if (printString("\r")) return true;
        reportPrintFailure();
        return false;
    }
    pageLine = 2;
    return printString("\r") && printCentered(*title, 79) && printString("\r\n\n");
}

} // namespace

void printTextLines(View& owner, const char* const* lines, std::optional<std::string_view> title,
                    const FrameColours& frameColours) {
    int pageLine = 0;
    if (!printHeader(title, pageLine)) {
        // The job is ended on this early way out too.
        pc::printerEndJob();
        if (Narrator* n = narrator()) n->note("Printing failed");
        return;
    }
    // A first run through the lines: count becomes the bar's maximum, and longest gives one indent
    // for the whole block. A longest line of 18 is indented by (79 - 18) / 2 = 30.
    int count = 0, longest = 0;
    for (const char* const* l = lines; l && *l; ++l) {
        ++count;
        longest = std::max(longest, static_cast<int>(std::strlen(*l)));
    }
    // A line too long for the page is not indented (by less than nothing).
    const int indent = std::max(0, (79 - longest) / 2);

    // Not shown when it cannot be made; printing goes on.
    auto* progress = new (std::nothrow)
        ProgressWindow({0, 0}, {300, 70}, 11, "Press ESC to cancel", frameColours, count, 2, 1);
    // May be null from here on; sendProgress() accepts that, and the end of the function tests for
    // it.
    if (progress) {
        progress->options |= of::centerX | of::centerY;
        if (desktop) desktop->insert(progress);
    }

    // Lives until the function returns, so the events it kept go back into the queue after the
    // progress window is destroyed and the job ended.
    PrintCancelCheck check(&owner);
    // Cleared when Esc has already ejected the page or when a line failed.
    bool ejectAtEnd = true;
    const char* outcome = "Printing finished";
    for (int k = 0; k < count; ++k) {
        if (check.escPressed()) {
            printString(std::string(1, formFeed));
            ejectAtEnd = false;
            outcome = "Printing stopped";
            break;
        }
        const char* text = lines[k];
        const bool centred = text[0] == 3;
        // "%*c%s": a space in a field of the indent (0 for a centred line).
        const int field = centred ? 0 : indent;
        // At least one space, even for a field of 0. "\3NO WARRANTY" thus becomes two spaces and
        // the heading once the 3 is translated; with "\n\r" that is 15 characters, which
        // printCentered() puts in a field of (80 + 15) / 2 = 47.
        std::string buffer(static_cast<std::size_t>(std::max(1, field)), ' ');
        buffer += text;
        translateTextLine(buffer);
        buffer += "\n\r";
        const int printed = centred ? printCentered(buffer, 80) : printString(buffer);
        sendProgress(progress, k);
        if (!printed) {
            ejectAtEnd = false;
            outcome = "Printing failed";
            break;
        }
        if (++pageLine == kPageLines) {
            printString(std::string(1, formFeed));
            pageLine = 0;
        }
    }
    if (ejectAtEnd && !printString(std::string(1, formFeed))) outcome = "Printing failed";
    // Runs however the loop ended, and a failure here replaces the earlier outcome.
    if (!pc::printerEndJob()) outcome = "Printing failed";
    if (progress) {
        // Needed even if there was no desktop to insert the window into, since this function
        // created it.
        destroyView(progress);
        if (desktop) desktop->drawView();
    }
    if (Narrator* n = narrator()) n->note(outcome);
}

} // namespace kvl
