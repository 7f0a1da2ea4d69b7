/*
 * Turns keys and commands into the end of a modal dialog. Window gets the event first; Esc is then
 * sent back to the dialog as a cancel command, which sets endState if the dialog is modal.
 */
#include "toolkit/core/dialog.h"

namespace kvl {

Dialog::Dialog(Point dialogOrigin, Point dialogSize, std::uint16_t dialogColor,
               std::string_view dialogTitle, const FrameColours& frameColours)
    : Window(dialogOrigin, dialogSize, dialogColor, dialogTitle, frameColours) {
    setName("Dialog");
    windowFlags = wf::move;
    growMode = GrowMode{};
}

void Dialog::handleEvent(Event& event) {
    Window::handleEvent(event);
    if (event.what == ev::nothing) return; // handled; the dialog may be gone
    if (event.what == ev::key) {
        if (event.keyCode == kb::esc) {
            message(this, ev::command, cm::cancel, this);
            clearEvent(event);
        } else if (event.keyCode == kb::enter) {
            // Enter is not an answer in itself: the event is rewritten as a broadcast and queued,
            // and then the local one is cleared.
            event.toCommand(ev::broadcast, cm::unusedEnter, nullptr);
            putEvent(event);
            clearEvent(event);
        }
    } else if (event.what == ev::command && (state & sf::modal) && event.command >= cm::cancel &&
               event.command <= cm::no) {
        // Reached only while modal, so a non-modal dialog leaves these commands unhandled here.
        endState = event.command;
        clearEvent(event);
    }
}

} // namespace kvl
