// What the toolkit keeps for the whole program, by name. The storage is the
// session's (session.h), which resetToolkit() returns to the start-up state.
#pragma once

namespace kvl {

class Application;
class Desktop;
class StatusLineBase;
class View;

extern Application*& application; // set by the application's constructor
extern Desktop*& desktop;         // these three: set by the derived application,
extern View*& menuBar;            // destroyed by the application's destructor
extern StatusLineBase*& statusLine;
extern View*& modalView;             // the view being run by execView, or null
extern int &screenMaxX, &screenMaxY; // last column and row of the current mode
extern int& screenMode;
extern int& screenLineHeight; // pixel height of a text row in the standard font
extern bool& mouseOff;        // the user asked for no mouse

} // namespace kvl
