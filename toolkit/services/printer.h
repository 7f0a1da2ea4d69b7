// Output to the printer (the PRN device): strings written byte by byte with
// a short printer time-out so that a missing printer fails quickly, the
// message that printing failed, and the plain-ASCII form of the screen's
// line-drawing characters.
#pragma once

#include <string>
#include <string_view>

namespace kvl {

inline constexpr char formFeed = 12;

// Writes the text (no line end is added) with the BIOS printer time-out set
// to 3, stopping at the first byte that fails. 1 on success, 0 on failure;
// a failure has been shown by the critical-error handler already.
int printString(std::string_view text);
// The text right-aligned in a field of (width + its length) / 2, which
// centres it in a line of that width.
int printCentered(std::string_view text, int width);
// Shows "Printing NOT successful" with one OK button, the critical-error
// handler's configuration put back afterwards.
void reportPrintFailure();

// Code page 437 graphics as plain ASCII, in place: 3 a space, the arrows
// 16, 17, 30, 31 as > < ^ v, shades as ':', vertical lines '|', horizontal
// lines '-', corners and crossings '+', bullets and blocks '#'.
void translateTextLine(std::string& line);

} // namespace kvl
