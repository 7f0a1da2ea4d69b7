#include "pc/src/signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace pc {
namespace {

// The signal that asks the program to end, 0 while none did.
volatile std::sig_atomic_t gEndSignal = 0;
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction gPreviousActions[3];

// Written by the handler, watched by every wait: a signal that comes
// between the last look at gEndSignal and the wait still ends it.
int gWakePipe[2] = {-1, -1};

extern "C" void onEndSignal(int signal) {
    gEndSignal = signal;
    const int saved = errno;
    const char byte = 1;
    if (gWakePipe[1] >= 0 && ::write(gWakePipe[1], &byte, 1) < 0) {
        // full: a wake-up is pending already
    }
    errno = saved;
}

} // namespace

EndSignals::EndSignals(bool install) {
    if (!install) return;
    if (gWakePipe[0] < 0 && ::pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        gWakePipe[0] = gWakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocking call returns to the pump
    for (int i = 0; i < 3; ++i) {
        sigaction(kEndSignals[i], nullptr, &gPreviousActions[i]);
        // A program started to ignore hang-ups or interrupts (nohup, a
        // background job) keeps ignoring them.
        if (kEndSignals[i] != SIGTERM && gPreviousActions[i].sa_handler == SIG_IGN) continue;
        sigaction(kEndSignals[i], &action, nullptr);
    }
    installed_ = true;
}

void EndSignals::restore() {
    if (!installed_) return;
    for (int i = 0; i < 3; ++i)
        sigaction(kEndSignals[i], &gPreviousActions[i], nullptr);
    installed_ = false;
}

bool EndSignals::pending() const {
    return installed_ && gEndSignal != 0;
}

WakeHandle EndSignals::wake() const {
    return installed_ ? gWakePipe[0] : kNoWake;
}

void EndSignals::drainWake() {
    char bytes[16];
    if (!installed_) return;
    while (::read(gWakePipe[0], bytes, sizeof bytes) > 0) {}
}

void sleepOrWake(int ms, WakeHandle wake) {
    pollfd p{wake, POLLIN, 0};
    ::poll(&p, wake >= 0 ? 1 : 0, ms);
}

} // namespace pc
