// The printer port on POSIX: a file or device opened without blocking, a
// command started with fork and exec reading a pipe, in a process group of
// its own that ends with the program, waited for through its pidfd.
#include "pc/src/printer.h"

#include "pc/src/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pc {
namespace {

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

// Ends a child that is left running, with what it started (its process
// group): asked first, then killed.
void stopChild(pid_t pid) {
    kill(-pid, SIGTERM);
    int status = 0;
    if (waitForChild(pid, monotonicMs() + 500, status)) {
        kill(-pid, SIGKILL); // what it left behind
        return;
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// Starts argv[0] (found on PATH) with its standard input from the file
// descriptor input, in a process group of its own that ends with the
// program, however the program ends; 0, or the error that kept it from
// starting.
int spawnReading(char* const argv[], int input, pid_t& pid) {
#ifdef PC_PRINTER_STARTS_NO_COMMANDS
    // This build's C library cannot start programs; no printer asks it to.
    (void)argv;
    (void)input;
    (void)pid;
    return ENOSYS;
#else
    // The child says on this pipe why the command did not start; an exec
    // closes it unsaid.
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) return errno;
    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        const int err = errno;
        close(said[0]);
        close(said[1]);
        return err;
    }
    if (pid == 0) {
        // Between fork and exec: only calls that are safe in a copy of a
        // process with threads.
        setpgid(0, 0);
#ifdef __linux__
        // A program killed outright takes its command with it; one that was
        // gone before this was set is seen as the parent's change.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
#endif
        // The command gets the usual SIGPIPE, not the one ignored here.
        struct sigaction usual = {};
        usual.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &usual, nullptr);
        int err = 0;
        if (dup2(input, 0) < 0) {
            err = errno;
        } else {
            execvp(argv[0], argv);
            err = errno;
        }
        while (write(said[1], &err, sizeof err) < 0 && errno == EINTR) {}
        _exit(127);
    }
    close(said[1]);
    int err = 0;
    ssize_t n;
    while ((n = read(said[0], &err, sizeof err)) < 0 && errno == EINTR) {}
    close(said[0]);
    if (n != static_cast<ssize_t>(sizeof err)) return 0; // the command runs
    int status = 0;
    waitpid(pid, &status, 0);
    return err ? err : ENOEXEC;
#endif
}

} // namespace

struct Printer::Host {
    int fd = -1;
    pid_t child = -1;
    struct Ended {
        pid_t pid;
        std::uint64_t deadlineMs;
    };
    std::vector<Ended> ended; // commands whose input ended, not yet finished
};

Printer::Printer(std::string destination, bool startsCommands)
    : destination_(std::move(destination)), startsCommands_(startsCommands),
      host_(std::make_unique<Host>()) {}

Printer::~Printer() {
    if (closeJob(true).code != 0) report("failed or did not finish in time");
    reapEnded(true);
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
        host_->fd = fds[1];
        host_->child = pid;
        return true;
    }
}

bool Printer::openDevice(int& err) {
    // Without O_NONBLOCK a FIFO nobody reads would block the open for good;
    // with it the open fails at once, and is tried again until the time-out.
    const std::uint64_t deadline = monotonicMs() + kTimeoutMs;
    for (;;) {
        const int fd = openToWrite(destination_, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK);
        if (fd >= 0) {
            host_->fd = fd;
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
        const ssize_t n = write(host_->fd, data, size);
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
        pollfd p{host_->fd, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) {
            err = errno;
            return false;
        }
    }
    return true;
}

Printer::Outcome Printer::closeJob(bool wait) {
    if (host_->fd >= 0) close(host_->fd);
    host_->fd = -1;
    if (host_->child <= 0) return {};
    const pid_t pid = host_->child;
    host_->child = -1;
    if (!wait) {
        host_->ended.push_back({pid, monotonicMs() + kTimeoutMs});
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
    if (host_->fd >= 0) close(host_->fd);
    host_->fd = -1;
    if (host_->child > 0) stopChild(host_->child);
    host_->child = -1;
}

void Printer::reapEnded(bool wait) {
    for (std::size_t i = 0; i < host_->ended.size();) {
        const Host::Ended e = host_->ended[i];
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
        host_->ended.erase(host_->ended.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool Printer::jobOpen() const {
    return host_->fd >= 0;
}

bool Printer::finishing() const {
    return !host_->ended.empty();
}

} // namespace pc
