// Everything the toolkit changes while a program runs, in one place: the
// shared pointers and the screen's measures that globals.h names, the event
// queue, and what the input hooks, the pointer and the idle wait keep. A
// program has one session; resetToolkit() starts it afresh, as a fresh
// machine needs (tests scope the two together with kvl::testkit's
// ToolkitMachine).
#pragma once

#include "toolkit/core/event.h"
#include "toolkit/core/globals.h"

#include <cstdint>

namespace kvl {

class Narration;

struct Session {
    // What globals.h names.
    Application* application = nullptr;
    Desktop* desktop = nullptr;
    View* menuBar = nullptr;
    StatusLineBase* statusLine = nullptr;
    View* modalView = nullptr;
    int screenMaxX = 639, screenMaxY = 479;
    int screenMode = 18;
    int screenLineHeight = 16;
    bool mouseOff = false;

    // Input.
    EventQueue queue;
    int keyboardCalls = 0;   // program-level BIOS keyboard calls under way
    bool tickActive = false; // the tick hook is running
    bool inputInstalled = false;
    bool mouseFound = false;
    int pointerCounter = 0; // 0: hidden
    int trackingLoops = 0;
    bool wakeAsked = false; // a view named the tick the idle wait must end by
    std::uint32_t wakeTick = 0;

    // The program's narrator (narration.h), or null.
    Narration* narration = nullptr;
};

// The program's session.
Session& session();

// Puts the whole session back to the start-up state, without calling the
// platform: for a fresh machine. Input hooks still installed on the old
// machine are to be removed first (removeInput).
void resetToolkit();

} // namespace kvl
