// The printer port's jobs, and the PRN services. What starts a command,
// opens a device and writes, waits and stops is the host's:
// printer_posix.cpp, printer_win32.cpp.
#include "pc/src/printer.h"

#include "pc/src/machine_impl.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pc {
namespace {

// A job is kept for a command run again up to this size.
constexpr std::size_t kMaxKeptJob = 16u << 20;

} // namespace

bool Printer::startJob(int& err) {
    if (!piped()) return openDevice(err);
    if (!startCommand(err)) return false;
    // A command run again gets the job from its first byte.
    if (!job_.empty() && !writeAll(job_.data(), job_.size(), err)) {
        abandonJob();
        return false;
    }
    return true;
}

bool Printer::busy() const {
    return jobOpen() || finishing();
}

Printer::Outcome Printer::put(std::uint8_t byte, std::uint64_t nowUs) {
    reapEnded(false);
    int err = 0;
    if (!jobOpen() && !startJob(err)) return {21, err};
    if (!writeAll(&byte, 1, err)) {
        abandonJob(); // start afresh on a retry
        return {err == ENOSPC ? 28 : 29, err};
    }
    lastWriteUs_ = nowUs;
    if (piped() && jobComplete_) {
        if (job_.size() < kMaxKeptJob)
            job_.push_back(byte);
        else
            jobComplete_ = false;
    }
    return {};
}

Printer::Outcome Printer::endJob() {
    reapEnded(false);
    const Outcome o = closeJob(true);
    if (o.code == 0) dropJob();
    return o;
}

Printer::Outcome Printer::retryJob() {
    if (!jobComplete_) return {29, EFBIG}; // too large to be kept: cannot be run again
    int err = 0;
    if (!jobOpen() && !startJob(err)) return {21, err};
    return endJob();
}

void Printer::dropJob() {
    job_.clear();
    jobComplete_ = true;
}

void Printer::idle(std::uint64_t nowUs) {
    if (finishing()) reapEnded(false);
    if (jobOpen() && nowUs - lastWriteUs_ > 5000000) {
        closeJob(false);
        dropJob();
    }
}

void Printer::report(const char* what) const {
    std::fprintf(stderr, "printer: the print command \"%s\" %s\n", destination_.c_str() + 1, what);
}

// ================================================================ PRN

namespace {

// Asks the program's critical-error handler about a failure, as DOS does for
// a character device; Abort ends the program there and then.
CriticalAction askAboutFailure(Machine::Impl& m, const Printer::Outcome& o) {
    const int code = o.code;
    m.dos.setExtendedError({code, code == 21 ? 2 : 5, code == 28 ? 4 : 3, 4});
    // INT 24h error word: 02 not ready, 09 out of paper, 0A write fault.
    const std::uint16_t dosError = code == 21 ? 0x02 : code == 28 ? 0x09 : 0x0A;
    const CriticalAction action = m.dos.criticalError(dosError, 0x8100);
    if (action == CriticalAction::Abort) {
        speakerOff();
        setVideoMode(kTextMode);
        std::exit(1);
    }
    return action;
}

} // namespace

bool printerPut(std::uint8_t byte) {
    Machine::Impl& m = current();
    // errno tells the caller that a write failed, so a success leaves it as
    // it was (starting a piped command sets it while searching PATH).
    const int callerErrno = errno;
    for (;;) {
        const Printer::Outcome o = m.printer.put(byte, m.clock.nowUs());
        if (o.code == 0) {
            errno = callerErrno;
            return true;
        }
        switch (askAboutFailure(m, o)) {
        case CriticalAction::Retry:
            continue;
        case CriticalAction::Ignore:
            errno = callerErrno;
            return true;
        default:
            m.printer.dropJob(); // given up: the next byte starts a new job
            errno = o.err ? o.err : EIO;
            return false;
        }
    }
}

bool printerEndJob() {
    Machine::Impl& m = current();
    const int callerErrno = errno;
    for (Printer::Outcome o = m.printer.endJob();; o = m.printer.retryJob()) {
        if (o.code == 0) {
            errno = callerErrno;
            return true;
        }
        const CriticalAction action = askAboutFailure(m, o);
        if (action == CriticalAction::Retry) continue;
        m.printer.dropJob();
        if (action == CriticalAction::Ignore) {
            errno = callerErrno;
            return true;
        }
        errno = o.err ? o.err : EIO;
        return false;
    }
}

std::uint8_t printerTimeout() {
    return current().printer.timeoutByte();
}

void setPrinterTimeout(std::uint8_t value) {
    current().printer.setTimeoutByte(value);
}

} // namespace pc
