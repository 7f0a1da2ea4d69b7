// What the about box says of the program and its maker: the credits and the
// maker's information pages (one string per line, at most 60 characters, a
// leading byte 3 centring a heading, ended by a null pointer).
#pragma once

namespace survey {

extern const char* const programmerCredit;
extern const char* const artistCredit;

inline constexpr int kMakerPageLines = 36;
extern const char* const makerPages[kMakerPageLines + 1];

} // namespace survey
