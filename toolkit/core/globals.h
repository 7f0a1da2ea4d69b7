// What the toolkit keeps for the whole program. resetToolkit() returns all of
// it to the start-up state (for a fresh machine, as tests make one).
#pragma once

#include <cstdint>

namespace kvl {

class Application;
class Desktop;
class StatusLineBase;
class View;

extern Application* application; // set by the application's constructor
extern Desktop* desktop;         // these three: set by the derived application,
extern View* menuBar;            // destroyed by the application's destructor
extern StatusLineBase* statusLine;
extern View* modalView;            // the view being run by execView, or null
extern int screenMaxX, screenMaxY; // last column and row of the current mode
extern int screenMode;
extern int screenLineHeight; // pixel height of a text row in the standard font
extern bool mouseOff;        // the user asked for no mouse

void resetToolkit();

} // namespace kvl
