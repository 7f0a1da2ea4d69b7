/*
 * Draws carved bevels and keeps an editor's text and cursor clear of its own bevel. The editor
 * overrides open an InsetScope around the inherited work, so the inset lasts only for that call,
 * while the bevel itself is drawn on the view's full rectangle.
 */
#include "toolkit/services/bevel.h"

#include "toolkit/core/drawing.h"
#include "toolkit/core/scopes.h"

namespace kvl {

BevelPanel::BevelPanel(Point panelOrigin, Point panelSize, std::uint16_t firstColour,
                       std::uint16_t colour, int width, int mode)
    : View(panelOrigin, panelSize, colour), bevelColour1(firstColour),
      bevelWidth(static_cast<std::uint16_t>(width)), bevelMode(static_cast<std::uint16_t>(mode)) {}

void BevelPanel::draw() {
    DrawScope scope(*this);
    const Point g = globalOrigin();
    drawBevel({bevelColour1, color}, bevelMode, g.x, g.y, g.x + size.x, g.y + size.y, bevelWidth);
}

BevelledEditor::BevelledEditor(Point editorOrigin, Point editorSize, std::uint16_t colour,
                               const BevelledEditorColours& editorColours, int lines, int length,
                               int width, char marker, int font, int blink)
    : Editor(editorOrigin, editorSize, colour, editorColours.editor, lines, length, marker, font,
             blink),
      bevelWidth(static_cast<std::uint16_t>(width)), bevelColours(editorColours) {}

// The cursor must go here: once Editor's destructor runs, a virtual call no longer reaches the
// override that applies the inset.
BevelledEditor::~BevelledEditor() {
    hideCursor(); // while the inset still applies
}

void BevelledEditor::drawLine(int line) {
    InsetScope inset(*this, bevelWidth);
    Editor::drawLine(line);
}

void BevelledEditor::showCursor() {
    InsetScope inset(*this, bevelWidth);
    Editor::showCursor();
}

void BevelledEditor::hideCursor() {
    InsetScope inset(*this, bevelWidth);
    Editor::hideCursor();
}

void BevelledEditor::draw() {
    // Draws nothing without text, in an invalid editor or when the reflow fails.
    if (!text || !valid(0) || !reflow()) return;
    FontScope font(drawingFont());
    {
        InsetScope inset(*this, bevelWidth);
        View::draw();
    }
    // The inset has ended, so the bevel gets the full size; drawLine opens its own for the text.
    DrawScope scope(*this);
    const Point g = globalOrigin();
    drawBevel({bevelColours.bevelLight, bevelColours.bevelDark}, bevelSunken, g.x, g.y,
              g.x + size.x, g.y + size.y, bevelWidth);
    drawLines();
}

} // namespace kvl
