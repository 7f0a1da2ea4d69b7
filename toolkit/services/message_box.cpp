/*
 * Shows a text in a modal dialog and returns the command that ended it. The editor is built and
 * filled before the dialog, because the number of lines it needs sets the dialog's height and the
 * buttons' position. The option bits choose the caption and buttons, and the colours come from the
 * status line. If the editor or dialog cannot be made the result is cm::cancel, the same as a
 * press on Cancel.
 */
#include "toolkit/services/message_box.h"

#include "toolkit/controls/button.h"
#include "toolkit/controls/status_line.h"
#include "toolkit/core/app.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/globals.h"
#include "toolkit/services/bevel.h"

#include <new>

namespace kvl {

namespace {

constexpr int kButtonWidth = 65, kButtonHeight = 32;

struct ButtonKind {
    std::uint16_t bit;
    const char* label;
    std::uint16_t command;
};
// The order here is the order of the buttons from left to right.
constexpr ButtonKind kButtons[] = {
    {mf::yesButton, "~Y~es", cm::yes},
    {mf::noButton, "~N~o", cm::no},
    {mf::okButton, "~O~k", cm::ok},
    {mf::cancelButton, "~C~ancel", cm::cancel},
};

std::string_view caption(std::uint16_t options, std::string_view title) {
    switch (options & mf::captionBits) {
    case mf::warning:
        return "Warning";
    case mf::error:
        return "Error";
    case mf::information:
        return "Information";
    case mf::confirmation:
        return "Confirmation";
    case mf::ownTitle:
        return title;
    default:
        return {}; // not a caption
    }
}

} // namespace

std::uint16_t messageBox(std::string_view text, std::uint16_t options, std::string_view title) {
    Group* runner = desktop ? static_cast<Group*>(desktop) : application;
    if (!runner) return cm::cancel;
    // The status line's colours at this moment; its defaults without one.
    StatusLineColours sl;
    std::uint16_t background = 11;
    // A missing status line, or one of another type, leaves the defaults above in place.
    if (auto* line = dynamic_cast<StatusLine*>(statusLine)) {
        sl = line->colours;
        background = line->color;
    }
    const std::uint16_t sl0 = static_cast<std::uint16_t>(sl.bevelLight);
    const std::uint16_t sl1 = static_cast<std::uint16_t>(sl.bevelDark);
    const std::uint16_t sl2 = static_cast<std::uint16_t>(sl.text);

    auto* editor = new (std::nothrow) BevelledEditor(
        {1, 1}, {300, 200}, background, {{sl2, background, sl2, 0}, sl0, sl1}, 9, 300, 2, 1, 0, 9);
    if (!editor || !editor->valid(0) || !editor->setText(text)) {
        destroyView(editor);
        return cm::cancel;
    }
    // Exactly as high as its lines; centred, and never the focus.
    const int editorHeight = 16 * (editor->lastLine + 1) + 4;
    // Three lines give lastLine 2 and a height of 16 * 3 + 4 = 52, the 4 being the bevel's 2
    // pixels above and below; size.y is set one less, 51.
    editor->size.y = static_cast<std::int16_t>(editorHeight - 1);
    editor->options |= of::centerX;
    editor->options &= static_cast<std::uint16_t>(~of::selectable);

    auto* dialog = new (std::nothrow)
        Dialog({1, 1}, {320, editorHeight + 100}, background, caption(options, title),
               {static_cast<std::int16_t>(sl0), sl.bevelDark, sl.text,
                static_cast<std::int16_t>(background), sl.bevelDark});
    if (!dialog) {
        // The editor is not in a dialog yet, so it has to be destroyed separately; after the
        // insertion it goes with the dialog.
        destroyView(editor);
        return cm::cancel;
    }
    dialog->options |= of::centerX | of::centerY;
    dialog->insert(editor);

    const ButtonColours colours{sl.bevelLight, sl.bevelDark, sl.text, sl.spare,
                                sl.bevelDark,  sl.bevelDark, 12};
    int count = 0;
    for (const ButtonKind& kind : kButtons)
        count += (options & kind.bit) != 0;
    // Equal gaps before, between and after the buttons. Two buttons give (308 - 130) / 3 = 59, so
    // they stand at 59 and 183. The count + 1 also avoids a division by zero when no button is
    // chosen.
    const int gap = (308 - kButtonWidth * count) / (count + 1);
    int x = gap;
    for (const ButtonKind& kind : kButtons) {
        if (!(options & kind.bit)) continue;
        auto* button = new (std::nothrow) Button({0, 0}, {kButtonWidth, kButtonHeight}, background,
                                                 kind.label, kind.command, colours);
        if (!button || !button->valid(0)) {
            destroyView(button);
            // x has not moved on, so the next button takes this one's place.
            continue;
        }
        dialog->insert(button);
        button->moveTo(x, editorHeight + 19);
        x += kButtonWidth + gap;
    }

    std::uint16_t result = cm::cancel;
    if (dialog->valid(0)) {
        // The editor is not selectable, so the focus goes to a button.
        dialog->client->selectNext(true);
        result = runner->execView(dialog);
    }
    destroyView(dialog);
    return result;
}

} // namespace kvl
