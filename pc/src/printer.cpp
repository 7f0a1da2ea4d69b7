#include "pc/src/printer.h"

#include "pc/src/machine_impl.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pc {

Printer::Printer(std::string destination) : destination_(std::move(destination)) {}

Printer::~Printer() {
    endJob();
}

bool Printer::startJob(int& err) {
    const std::string& dest = destination_;
    if (!dest.empty() && dest[0] == '|') {
        std::istringstream words(dest.substr(1));
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        if (args.empty()) {
            err = ENOENT;
            return false;
        }
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            err = errno;
            return false;
        }
        std::signal(SIGPIPE, SIG_IGN); // a command that stops reading fails the write
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // The command gets the usual SIGPIPE, not the one ignored here.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        if (rc != 0) {
            close(fds[1]);
            err = rc;
            return false;
        }
        fd_ = fds[1];
        child_ = pid;
        return true;
    }
    const int fd = open(dest.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return false;
    }
    fd_ = fd;
    return true;
}

void Printer::endJob() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (child_ > 0) {
        int status = 0;
        waitpid(child_, &status, 0);
    }
    child_ = -1;
}

void Printer::idle(std::uint64_t nowUs) {
    if (fd_ >= 0 && nowUs - lastWriteUs_ > 5000000) endJob();
}

Printer::Outcome Printer::put(std::uint8_t byte, std::uint64_t nowUs) {
    int err = 0;
    if (fd_ < 0 && !startJob(err)) return {21, err};
    const ssize_t n = write(fd_, &byte, 1);
    if (n == 1) {
        lastWriteUs_ = nowUs;
        return {};
    }
    err = n < 0 ? errno : EIO;
    endJob(); // start afresh on a retry
    return {err == ENOSPC ? 28 : 29, err};
}

// ================================================================ PRN

bool printerPut(std::uint8_t byte) {
    Machine::Impl& m = current();
    // errno tells the caller that a write failed, so a success leaves it as
    // it was (starting a piped command sets it while searching PATH).
    const int callerErrno = errno;
    for (;;) {
        const auto [code, err] = m.printer.put(byte, m.nowUs());
        if (code == 0) {
            errno = callerErrno;
            return true;
        }
        m.lastError = {code, code == 21 ? 2 : 5, code == 28 ? 4 : 3, 4};
        // INT 24h error word: 02 not ready, 09 out of paper, 0A write fault.
        const std::uint16_t dosError = code == 21 ? 0x02 : code == 28 ? 0x09 : 0x0A;
        CriticalAction action = CriticalAction::Fail;
        if (m.criticalHandler) action = m.criticalHandler(dosError, 0x8100);
        switch (action) {
        case CriticalAction::Retry:
            continue;
        case CriticalAction::Ignore:
            errno = callerErrno;
            return true;
        case CriticalAction::Abort:
            speakerOff();
            setVideoMode(kTextMode);
            std::exit(1);
        case CriticalAction::Fail:
            break;
        }
        errno = err ? err : EIO;
        return false;
    }
}

void printerEndJob() {
    current().printer.endJob();
}

std::uint8_t printerTimeout() {
    return current().printer.timeoutByte();
}

void setPrinterTimeout(std::uint8_t value) {
    current().printer.setTimeoutByte(value);
}

} // namespace pc
