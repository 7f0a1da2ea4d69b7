// The maker's warranty text: the licence's disclaimer of warranty and its
// terms in plain words, one string per display line, ended by a null
// pointer. Shown by the Help menu's warranty item and on the about box's
// Warranty page, whose 60 columns every line fits.
#pragma once

namespace survey {

inline constexpr int kWarrantyLines = 46;
extern const char* const warrantyText[kWarrantyLines + 1];

} // namespace survey
