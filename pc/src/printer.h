// The printer port as the host offers it: PC_PRINTER names a file or device
// that output is appended to, or "|command", whose standard input takes the
// output of each job. A job starts with its first byte and ends when the
// program ends it or after five seconds without output.
//
// Nothing here waits longer than the time-out: a command or device that
// takes no more output, a FIFO without a reader, a command that does not
// finish once its input has ended, all count as failures after it. A
// command is stopped with all it started, and it never outlives the
// program: the host kills it when the program dies (on POSIX its own
// process group and a parent-death signal, on Windows a job object).
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pc {

class Printer {
  public:
    static constexpr int kTimeoutMs = 3000;
    // Whether a piped destination may start its command. The browser build
    // starts no programs (a page cannot): there such a job fails to start,
    // as a command missing from PATH does.
#ifdef PC_PRINTER_STARTS_NO_COMMANDS
    static constexpr bool kStartsCommands = false;
#else
    static constexpr bool kStartsCommands = true;
#endif

    explicit Printer(std::string destination, bool startsCommands = kStartsCommands);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // How an operation went: the DOS error code (0 success, 21 not ready,
    // 28 out of paper, 29 write fault) and the host's errno.
    struct Outcome {
        int code = 0;
        int err = 0;
    };
    // Writes one byte, starting a job when none runs. A failed write ends the
    // job; the next put starts it afresh, and a command then gets the whole
    // job again from its first byte.
    Outcome put(std::uint8_t byte, std::uint64_t nowUs);
    // Ends the job: end of input for a command, which then has the time-out
    // to finish with status 0, or it is killed and the job failed. After a
    // failure, retryJob() runs the command again with the whole job.
    Outcome endJob();
    Outcome retryJob();
    // Forgets a failed job (the program gave it up).
    void dropJob();
    // Called from the event pump: ends a job left idle, without waiting for
    // the command; a failure of such a job is reported on standard error.
    void idle(std::uint64_t nowUs);
    // Whether idle() has something to time: an open job or a command still
    // finishing.
    bool busy() const;

    // The BIOS printer time-out byte (0040:0078).
    std::uint8_t timeoutByte() const {
        return timeoutByte_;
    }
    void setTimeoutByte(std::uint8_t value) {
        timeoutByte_ = value;
    }

  private:
    bool piped() const {
        return !destination_.empty() && destination_[0] == '|';
    }
    bool startJob(int& err);
    // The host's side (printer_posix.cpp, printer_win32.cpp) from here to
    // finishing(): its state is in host_.
    bool startCommand(int& err);
    bool openDevice(int& err);
    bool writeAll(const std::uint8_t* data, std::size_t size, int& err);
    void abandonJob(); // after a failed write: the command is stopped
    // Closes the job's descriptor; a command is waited for (at most until
    // the time-out) when wait is set, else left to reapEnded().
    Outcome closeJob(bool wait);
    void reapEnded(bool wait);
    bool jobOpen() const;   // the job's output is open
    bool finishing() const; // commands whose input ended have not finished
    void report(const char* what) const;

    std::string destination_;
    bool startsCommands_;
    // The job's output and its command, and the commands still finishing.
    struct Host;
    std::unique_ptr<Host> host_;
    std::uint64_t lastWriteUs_ = 0;
    std::uint8_t timeoutByte_ = 20;
    // A command's job as written so far, for a command run again.
    std::vector<std::uint8_t> job_;
    bool jobComplete_ = true; // job_ holds the whole job
};

} // namespace pc
