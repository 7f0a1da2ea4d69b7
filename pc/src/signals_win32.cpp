// The end on signals, Windows' way: the console's control events stand for
// the signals (Ctrl+C and Ctrl+Break for SIGINT, the console's closing, the
// log-off and the shut-down for SIGHUP and SIGTERM), and an event handle is
// the wake-up every wait watches. A window's close box (WM_CLOSE, also what
// taskkill sends) is the window's close request, not a signal.
#include "pc/src/signals.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace pc {
namespace {

// The control event that asks the program to end, plus one; 0 while none
// did. Set on the handler's own thread.
std::atomic<DWORD> gEndEvent{0};
// Manual-reset: set by the handler, reset by the waits once they saw it.
HANDLE gWake = nullptr;

// How long the handler of a closing console holds Windows back, which ends
// the process once the handler returns: the program ends itself meanwhile
// (Windows allows a few seconds before it ends it anyway).
constexpr DWORD kClosingGraceMs = 10000;

BOOL WINAPI onControlEvent(DWORD event) {
    gEndEvent = event + 1;
    if (gWake) SetEvent(gWake);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // The process ends on the main thread's exit, which ends this wait.
    Sleep(kClosingGraceMs);
    return TRUE;
}

bool usable(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// The programs are of the window subsystem, so they have no console of
// their own. Started from one (cmd, PowerShell), they write their messages
// there and get its Ctrl+C, as a console program does; standard handles
// that the starter gave (a redirection, a pipe) are kept. Before main, so
// that /VER and --help reach it.
struct ParentConsole {
    ParentConsole() {
        const bool out = usable(GetStdHandle(STD_OUTPUT_HANDLE));
        const bool err = usable(GetStdHandle(STD_ERROR_HANDLE));
        if (out && err) return;
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        if (!out && !std::freopen("CONOUT$", "w", stdout)) return;
        if (!err) std::freopen("CONOUT$", "w", stderr);
    }
} gParentConsole;

} // namespace

EndSignals::EndSignals(bool install) {
    if (!install) return;
    if (!gWake) gWake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A program started with Ctrl+C ignored (a new process group) keeps
    // ignoring it: Windows then calls no handler for it.
    installed_ = SetConsoleCtrlHandler(onControlEvent, TRUE) != 0;
}

void EndSignals::restore() {
    if (!installed_) return;
    SetConsoleCtrlHandler(onControlEvent, FALSE);
    installed_ = false;
}

bool EndSignals::pending() const {
    return installed_ && gEndEvent != 0;
}

WakeHandle EndSignals::wake() const {
    return installed_ ? gWake : kNoWake;
}

void EndSignals::drainWake() {
    if (installed_ && gWake) ResetEvent(gWake);
}

void sleepOrWake(int ms, WakeHandle wake) {
    if (wake)
        WaitForSingleObject(wake, static_cast<DWORD>(ms));
    else
        Sleep(static_cast<DWORD>(ms));
}

} // namespace pc
