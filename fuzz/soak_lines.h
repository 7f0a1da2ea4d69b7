// The random input scripts of the soak (scripts/soak): every key of the
// keyboard with any modifiers, typed text, pointer moves inside and past the
// screen's edges, clicks, drags, double clicks, waits, and now and then a
// close, each line one the script parser takes. The same seed gives the
// same script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

// The snapshot every script takes last, before a closing `close`: a run
// that wrote it got through its whole script.
inline constexpr const char* kEndSnap = "end.png";

// `lines` random lines, then the end snapshot. Keys that reach the program
// as one in `without` are left out, in every spelling and by every key that
// gives its code or its character: a name alone ("Esc") with every
// modifier, and Ctrl+[ too, which types Esc's character; a combination
// ("Alt+Q") as the program sees it, so that "Alt+q" and "Shift+Alt+q" go
// too. Keys that end a program at once would keep the runs short.
std::string script(std::uint32_t seed, long lines, const std::vector<std::string>& without);

} // namespace soak
