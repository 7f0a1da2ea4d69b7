// The SDL window's wait on Windows: the thread's message queue, which SDL's
// pump empties, watched together with the machine's wake-up.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/src/backend.h"

namespace pc {

// Blocks until a message for this thread's windows is queued, timeoutMs
// passes or wake is set.
void waitForMessages(int timeoutMs, WakeHandle wake);

} // namespace pc
