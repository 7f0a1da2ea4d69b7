// One-line labels: a text drawn left-aligned, or centred when it starts with
// the byte 3, in a filled rectangle; and the same inside a bevel. The text
// is composed on page 1 and copied to the screen, so it never flickers.
#pragma once

#include "toolkit/core/view.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

// The first byte of a text that is drawn centred.
inline constexpr char centredText = 3;

class TextView : public View {
  public:
    // font: ROM font height 8, 14 or 16; 0 keeps the current font.
    TextView(Point origin, Point dimensions, std::uint16_t textColour, std::uint16_t background,
             std::string_view text, int font);

    void draw() override;
    // Replaces the text; draws nothing.
    void setText(std::string_view newText);

    std::uint16_t textColour;
    std::uint16_t extraColour1; // the bevelled label's bevel colours
    std::uint16_t extraColour2;
    std::string text;
    std::uint16_t font;
};

class BevelledTextView : public TextView {
  public:
    // bevelMode 1 raised, 2 sunken.
    BevelledTextView(Point origin, Point dimensions, std::uint16_t textColour,
                     std::uint16_t background, std::uint16_t bevelColour1,
                     std::uint16_t bevelColour2, std::string_view text, int bevelMode,
                     int bevelWidth, int font);

    void draw() override;

    std::uint16_t bevelMode;
    std::uint16_t bevelWidth;
};

} // namespace kvl
