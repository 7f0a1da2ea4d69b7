// A short text in a modal dialog with a caption that names its kind and up
// to four buttons; answers the command of the button chosen. Its colours are
// the status line's, so it always matches the bottom line of the screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvl {

// The options word: a caption in bits 0 to 2, then one bit per button.
namespace mf {
inline constexpr std::uint16_t warning = 0;
inline constexpr std::uint16_t error = 1;
inline constexpr std::uint16_t information = 2;
inline constexpr std::uint16_t confirmation = 3;
inline constexpr std::uint16_t ownTitle = 4; // the caller's title
inline constexpr std::uint16_t captionBits = 0x0007;
inline constexpr std::uint16_t yesButton = 0x0100;    // "~Y~es", command 4
inline constexpr std::uint16_t noButton = 0x0200;     // "~N~o", command 5
inline constexpr std::uint16_t okButton = 0x0400;     // "~O~k", command 3
inline constexpr std::uint16_t cancelButton = 0x0800; // "~C~ancel", command 2
} // namespace mf

// Runs the box on the desktop and answers 4 Yes, 5 No, 3 Ok or 2 Cancel; 2
// also for Esc and when the box cannot be built (a text longer than nine
// lines, no desktop), in which case nothing is shown. The code 1 in the text
// switches between its normal and its highlighted colour; the highlight is
// the status line's background, so a passage between two codes 1 is hidden.
std::uint16_t messageBox(std::string_view text, std::uint16_t options, std::string_view title = {});

} // namespace kvl
