#include "pc/src/sdl/messages_win32.h"

#include <windows.h>

namespace pc {

void waitForMessages(int timeoutMs, WakeHandle wake) {
    // MWMO_INPUTAVAILABLE: a message already queued, though looked at by a
    // peek, still ends the wait.
    HANDLE handles[1] = {wake};
    MsgWaitForMultipleObjectsEx(wake ? 1 : 0, handles, static_cast<DWORD>(timeoutMs), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
}

} // namespace pc
