#include "pc/src/printer.h"

#include "pc/src/machine_impl.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pc {
namespace {

// A job is kept for a command run again up to this size.
constexpr std::size_t kMaxKeptJob = 16u << 20;

std::uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

void pauseMs(int ms) {
    poll(nullptr, 0, ms);
}

// Waits for a child to end, until the deadline; true with its status when it
// did.
bool waitForChild(pid_t pid, std::uint64_t deadlineMs, int& status) {
#ifdef SYS_pidfd_open
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    const int pidfd = -1;
#endif
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (pidfd >= 0) close(pidfd);
            return true;
        }
        const std::uint64_t now = monotonicMs();
        if (now >= deadlineMs) break;
        const int left = static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, 1000));
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            poll(&p, 1, left);
        } else {
            pauseMs(std::min(left, 20)); // an old kernel: no descriptor to wait on
        }
    }
    if (pidfd >= 0) close(pidfd);
    return false;
}

// Ends a child that is left running: asked first, then killed.
void stopChild(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    if (waitForChild(pid, monotonicMs() + 500, status)) return;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// Starts argv[0] (found on PATH) with its standard input from the file
// descriptor input; 0, or the error that kept it from starting.
int spawnReading(char* const argv[], int input, pid_t& pid) {
#ifdef PC_PRINTER_STARTS_NO_COMMANDS
    // This build's C library cannot start programs; no printer asks it to.
    (void)argv;
    (void)input;
    (void)pid;
    return ENOSYS;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    // The command gets the usual SIGPIPE, not the one ignored here.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
#endif
}

} // namespace

Printer::Printer(std::string destination, bool startsCommands)
    : destination_(std::move(destination)), startsCommands_(startsCommands) {}

Printer::~Printer() {
    if (closeJob(true).code != 0) report("failed or did not finish in time");
    reapEnded(true);
}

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

bool Printer::startCommand(int& err) {
    {
        std::istringstream words(destination_.substr(1));
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        if (args.empty()) {
            err = ENOENT;
            return false;
        }
        if (!startsCommands_) {
            err = ENOSYS;
            return false;
        }
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            err = errno;
            return false;
        }
        std::signal(SIGPIPE, SIG_IGN); // a command that stops reading fails the write
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int rc = spawnReading(argv.data(), fds[0], pid);
        close(fds[0]);
        if (rc != 0) {
            close(fds[1]);
            err = rc;
            return false;
        }
        // Writes wait for a command that reads slowly, up to the time-out.
        fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
        fd_ = fds[1];
        child_ = pid;
        return true;
    }
}

bool Printer::openDevice(int& err) {
    // Without O_NONBLOCK a FIFO nobody reads would block the open for good;
    // with it the open fails at once, and is tried again until the time-out.
    const std::uint64_t deadline = monotonicMs() + kTimeoutMs;
    for (;;) {
        const int fd = open(destination_.c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd >= 0) {
            fd_ = fd;
            return true;
        }
        err = errno;
        if (err != ENXIO || monotonicMs() >= deadline) return false;
        pauseMs(100);
    }
}

bool Printer::writeAll(const std::uint8_t* data, std::size_t size, int& err) {
    const std::uint64_t deadline = monotonicMs() + kTimeoutMs;
    while (size > 0) {
        const ssize_t n = write(fd_, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            err = errno;
            return false;
        }
        // Full: wait until the reader takes some, up to the time-out.
        const std::uint64_t now = monotonicMs();
        if (now >= deadline) {
            err = ETIMEDOUT;
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) {
            err = errno;
            return false;
        }
    }
    return true;
}

Printer::Outcome Printer::put(std::uint8_t byte, std::uint64_t nowUs) {
    reapEnded(false);
    int err = 0;
    if (fd_ < 0 && !startJob(err)) return {21, err};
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
    if (fd_ < 0 && !startJob(err)) return {21, err};
    return endJob();
}

void Printer::dropJob() {
    job_.clear();
    jobComplete_ = true;
}

void Printer::idle(std::uint64_t nowUs) {
    if (!ended_.empty()) reapEnded(false);
    if (fd_ >= 0 && nowUs - lastWriteUs_ > 5000000) {
        closeJob(false);
        dropJob();
    }
}

Printer::Outcome Printer::closeJob(bool wait) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (child_ <= 0) return {};
    const pid_t pid = child_;
    child_ = -1;
    if (!wait) {
        ended_.push_back({pid, monotonicMs() + kTimeoutMs});
        return {};
    }
    int status = 0;
    if (!waitForChild(pid, monotonicMs() + kTimeoutMs, status)) {
        stopChild(pid);
        return {29, ETIMEDOUT};
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return {29, EIO};
}

void Printer::abandonJob() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (child_ > 0) stopChild(child_);
    child_ = -1;
}

void Printer::reapEnded(bool wait) {
    for (std::size_t i = 0; i < ended_.size();) {
        const Ended e = ended_[i];
        int status = 0;
        bool done = waitpid(e.pid, &status, WNOHANG) == e.pid;
        if (!done && (wait || monotonicMs() >= e.deadlineMs))
            done = waitForChild(e.pid, e.deadlineMs, status);
        if (!done && !wait && monotonicMs() < e.deadlineMs) {
            ++i;
            continue;
        }
        if (!done) {
            stopChild(e.pid);
            report("did not finish in time and was stopped");
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            report("failed");
        }
        ended_.erase(ended_.begin() + static_cast<std::ptrdiff_t>(i));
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
