/*
 * Holds the credits and the maker's pages as constant text. The header must be included here: its
 * extern declarations give these constants external linkage, which const objects otherwise lack in
 * C++.
 */
#include "survey/about_texts.h"

namespace survey {

const char* const programmerCredit = "The Quintavera project";
const char* const artistCredit = "The Quintavera project team";

// The array has room for 36 lines and the closing null. Adding a line without raising
// kMakerPageLines fails to compile. A heading must not begin with a digit from 0 to 7 right after
// \3, because the compiler would read it as part of the octal escape.
const char* const makerPages[kMakerPageLines + 1] = {
    "\3THE QUINTAVERA PROJECT",
    " ",
    " Quintavera is made by the Quintavera project, a group of",
    " volunteers who rebuild a disk of programs from the early",
    " 1990s so that they run on the computers of today.",
    " ",
    "\3WHAT IS ON THE DISK",
    " ",
    " QUINTAVERA, the career-interest survey you are running: it",
    " asks what work activities you like and shows which job",
    " areas and career families suit your answers.",
    " ",
    " GLOBRAIN, a falling-drops puzzle game.",
    " ",
    " SETUP, a small launcher for an installer under Windows.",
    " ",
    "\3THE KVL VGA LIBRARY",
    " ",
    " The windows, menus, buttons and scroll bars of Quintavera",
    " come from its own toolkit, the KVL VGA Library, which the",
    " project rebuilt with it. It draws in 640 by 480 pixels and",
    " sixteen colours, as a VGA display of the time did.",
    " ",
    "\3ABOUT THE SURVEY",
    " ",
    " The survey is a guide, not a test: there are no right or",
    " wrong answers. Its results suggest where to start reading",
    " about occupations; talk them over with a counsellor, a",
    " teacher or people who do the work.",
    " ",
    "\3FREE SOFTWARE",
    " ",
    " Quintavera is free software under the GNU General Public",
    " License, version 2 or later. The Warranty page says what",
    " that means for you.",
    " ",
    nullptr,
};

} // namespace survey
