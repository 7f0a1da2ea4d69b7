// The carved look of dialogs: a transparent rectangle outlined by a raised
// or sunken bevel, and the text editor set inside a sunken bevel.
#pragma once

#include "toolkit/controls/editor.h"
#include "toolkit/core/view.h"

#include <cstdint>

namespace kvl {

class BevelPanel : public View {
  public:
    // The bevel's colours are bevelColour1 and the view's own colour; mode 1
    // is raised, any other sunken.
    BevelPanel(Point origin, Point dimensions, std::uint16_t bevelColour1, std::uint16_t colour,
               int bevelWidth, int bevelMode);

    // Only the bevel: what lies inside shows through.
    void draw() override;

    std::uint16_t bevelColour1;
    std::uint16_t bevelWidth;
    std::uint16_t bevelMode;
};

// The editor's four colours, then the bevel's two.
struct BevelledEditorColours {
    EditorColours editor;
    std::uint16_t bevelLight = 15; // the sunken bevel's bottom and right edges
    std::uint16_t bevelDark = 10;  // its top and left edges
};

class BevelledEditor : public Editor {
  public:
    BevelledEditor(Point origin, Point dimensions, std::uint16_t colour,
                   const BevelledEditorColours& editorColours, int maxLines, int maxLength,
                   int bevelWidth, char markerChar, int fontHeight, int blinkTicks);
    ~BevelledEditor() override;

    void draw() override;
    // Lines and cursor keep inside the bevel.
    void drawLine(int line) override;
    void showCursor() override;
    void hideCursor() override;

    std::uint16_t bevelWidth;
    BevelledEditorColours bevelColours;
};

} // namespace kvl
