// Texts with a hot letter: a '~' before and after one character marks it
// ("E~x~it"). Only the first pair counts; any further '~' is an ordinary
// character. Buttons and menus share the splitting and the drawing.
#pragma once

#include <string_view>

namespace kvl {

struct HotText {
    std::string_view prefix; // before the first '~'
    std::string_view hot;    // between the pair (normally one character)
    std::string_view rest;   // after the closing '~'

    // The hot letter in upper case, or 0 when the text marks none.
    char letter() const;
    // The characters drawn: the text without the two markers.
    int length() const { return static_cast<int>(prefix.size() + hot.size() + rest.size()); }
};

HotText splitHotText(std::string_view text);

// Prints the three parts from the graphics kit's cursor on: prefix and rest
// in `ink`, the hot part in `hotInk`.
void printHotText(const HotText& text, int ink, int hotInk);

} // namespace kvl
