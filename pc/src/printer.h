// The printer port as the host offers it: PC_PRINTER names a file or device
// that output is appended to, or "|command", whose standard input takes the
// output of each job. A job starts with its first byte and ends when the
// program ends it or after five seconds without output.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace pc {

class Printer {
  public:
    explicit Printer(std::string destination);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // How a write went: the DOS error code (0 success, 21 not ready, 28 out
    // of paper, 29 write fault) and the host's errno.
    struct Outcome {
        int code = 0;
        int err = 0;
    };
    // Writes one byte, starting a job when none runs. A failed write ends the
    // job, so that a retry starts afresh.
    Outcome put(std::uint8_t byte, std::uint64_t nowUs);
    // Flushes the job: end of input for a command, which is waited for.
    void endJob();
    // Called from the event pump: ends a job left idle.
    void idle(std::uint64_t nowUs);

    // The BIOS printer time-out byte (0040:0078).
    std::uint8_t timeoutByte() const { return timeoutByte_; }
    void setTimeoutByte(std::uint8_t value) { timeoutByte_ = value; }

  private:
    bool startJob(int& err);

    std::string destination_;
    int fd_ = -1;
    pid_t child_ = -1;
    std::uint64_t lastWriteUs_ = 0;
    std::uint8_t timeoutByte_ = 20;
};

} // namespace pc
