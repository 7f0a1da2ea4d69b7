// The printer port on Windows: a file or device opened for overlapped
// appending, a command started with CreateProcessW reading a pipe of its
// own. Every write, open and wait for a command has the port's time-out;
// a command that outlives the program is ended with it (a job object).
#include "pc/src/printer.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace pc {
namespace {

// What the pipe to a command holds before a write waits for it to read.
constexpr DWORD kPipeBytes = 65536;

std::uint64_t monotonicMs() {
    return GetTickCount64();
}

DWORD msUntil(std::uint64_t deadlineMs) {
    const std::uint64_t now = monotonicMs();
    return now >= deadlineMs ? 0 : static_cast<DWORD>(deadlineMs - now);
}

std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// The errno that stands for a Windows error, as the port reports them.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_PIPE_BUSY:
    case ERROR_SEM_TIMEOUT:
        return ETIMEDOUT;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return ENOEXEC;
    default:
        return EIO;
    }
}

void closeHandle(HANDLE& h) {
    if (h) CloseHandle(h);
    h = nullptr;
}

// Waits for a command to end, until the deadline; true with its exit code
// when it did.
bool waitForChild(HANDLE process, std::uint64_t deadlineMs, DWORD& code) {
    if (WaitForSingleObject(process, msUntil(deadlineMs)) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process, &code) != 0;
}

// Ends a command that is left running. Windows has no polite request for a
// program without a window: it is ended outright.
void stopChild(HANDLE process) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 500);
}

// A handle of ours that the command gets as it is (for its output and
// errors), inheritable; null when there is none.
HANDLE inheritable(DWORD which) {
    const HANDLE own = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (own == nullptr || own == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

} // namespace

struct Printer::Host {
    HANDLE out = nullptr;   // the job's file, device or pipe, opened overlapped
    HANDLE child = nullptr; // the command's process
    HANDLE written = CreateEventW(nullptr, TRUE, FALSE, nullptr); // a write's end
    HANDLE commands = nullptr; // the job object the commands run in
    struct Ended {
        HANDLE process;
        std::uint64_t deadlineMs;
    };
    std::vector<Ended> ended; // commands whose input ended, not yet finished

    ~Host() {
        closeHandle(written);
        closeHandle(commands);
    }

    // The job object that ends the commands still running when the program
    // ends (its last handle closes then); null where it cannot be had.
    HANDLE commandJob() {
        if (commands) return commands;
        commands = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (commands && !SetInformationJobObject(commands, JobObjectExtendedLimitInformation,
                                                 &limits, sizeof limits))
            closeHandle(commands);
        return commands;
    }
};

Printer::Printer(std::string destination, bool startsCommands)
    : destination_(std::move(destination)), startsCommands_(startsCommands),
      host_(std::make_unique<Host>()) {}

Printer::~Printer() {
    if (closeJob(true).code != 0) report("failed or did not finish in time");
    reapEnded(true);
}

bool Printer::startCommand(int& err) {
    // The command line as Windows reads it: the program (found as
    // CreateProcess finds it, quoted when its path has spaces) and its
    // arguments. No shell: "cmd /c ..." asks for one.
    std::wstring line = widen(destination_.substr(1));
    if (line.find_first_not_of(L" \t") == std::wstring::npos) {
        err = ENOENT;
        return false;
    }
    if (!startsCommands_) {
        err = ENOSYS;
        return false;
    }
    // A named pipe, so that our end writes overlapped and every write can
    // end at the time-out; the command reads the other end as its input.
    static unsigned serial = 0;
    const std::wstring name = L"\\\\.\\pipe\\quintavera-printer-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++serial);
    HANDLE out = CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBytes, kPipeBytes, 0,
        nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        err = errnoOf(GetLastError());
        return false;
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE in = CreateFileW(name.c_str(), GENERIC_READ, 0, &inherited, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        err = errnoOf(GetLastError());
        CloseHandle(out);
        return false;
    }
    HANDLE output = inheritable(STD_OUTPUT_HANDLE);
    HANDLE errors = inheritable(STD_ERROR_HANDLE);

    // Only these handles go to the command: another handle of ours that it
    // held (our end of the pipe above all) would outlive the job in it.
    std::vector<HANDLE> given{in};
    for (HANDLE h : {output, errors})
        if (h) given.push_back(h);
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> attributeSpace(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeSpace.data());
    const bool listed =
        InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, given.data(),
                                  given.size() * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = errors;
    if (listed) startup.lpAttributeList = attributes;
    // Suspended until it is in the job object; without a console window
    // of its own (this program has a window, not a console).
    const DWORD flags =
        CREATE_SUSPENDED | CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                   nullptr, &startup.StartupInfo, &started);
    const DWORD error = GetLastError();
    if (listed) DeleteProcThreadAttributeList(attributes);
    CloseHandle(in);
    if (output) CloseHandle(output);
    if (errors) CloseHandle(errors);
    if (!ok) {
        CloseHandle(out);
        err = errnoOf(error);
        return false;
    }
    if (HANDLE job = host_->commandJob()) AssignProcessToJobObject(job, started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    host_->out = out;
    host_->child = started.hProcess;
    return true;
}

bool Printer::openDevice(int& err) {
    const std::wstring path = widen(destination_);
    // A device of the \\.\ namespace (a pipe, a port) exists or not; a file
    // is made when missing.
    const bool device = path.rfind(L"\\\\.\\", 0) == 0;
    const std::uint64_t deadline = monotonicMs() + kTimeoutMs;
    for (;;) {
        HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               device ? OPEN_EXISTING : OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            host_->out = h;
            return true;
        }
        const DWORD error = GetLastError();
        err = errnoOf(error);
        // A pipe whose every instance is busy: waited for, up to the
        // time-out.
        if (error != ERROR_PIPE_BUSY || msUntil(deadline) == 0) return false;
        WaitNamedPipeW(path.c_str(), std::max<DWORD>(msUntil(deadline), 1));
    }
}

bool Printer::writeAll(const std::uint8_t* data, std::size_t size, int& err) {
    const std::uint64_t deadline = monotonicMs() + kTimeoutMs;
    while (size > 0) {
        OVERLAPPED at{};
        // At the end of a file, whatever was appended by others meanwhile;
        // a pipe or device ignores the offset.
        at.Offset = at.OffsetHigh = 0xFFFFFFFF;
        at.hEvent = host_->written;
        ResetEvent(host_->written);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        DWORD done = 0;
        if (!WriteFile(host_->out, data, chunk, nullptr, &at) &&
            GetLastError() != ERROR_IO_PENDING) {
            err = errnoOf(GetLastError());
            return false;
        }
        // Full: wait until the reader takes some, up to the time-out.
        if (WaitForSingleObject(host_->written, msUntil(deadline)) != WAIT_OBJECT_0) {
            CancelIoEx(host_->out, &at);
            GetOverlappedResult(host_->out, &at, &done, TRUE);
            err = ETIMEDOUT;
            return false;
        }
        if (!GetOverlappedResult(host_->out, &at, &done, FALSE)) {
            err = errnoOf(GetLastError());
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

Printer::Outcome Printer::closeJob(bool wait) {
    closeHandle(host_->out);
    if (!host_->child) return {};
    HANDLE process = host_->child;
    host_->child = nullptr;
    if (!wait) {
        host_->ended.push_back({process, monotonicMs() + kTimeoutMs});
        return {};
    }
    DWORD code = 0;
    const bool ended = waitForChild(process, monotonicMs() + kTimeoutMs, code);
    if (!ended) stopChild(process);
    CloseHandle(process);
    if (!ended) return {29, ETIMEDOUT};
    return code == 0 ? Outcome{} : Outcome{29, EIO};
}

void Printer::abandonJob() {
    closeHandle(host_->out);
    if (host_->child) {
        stopChild(host_->child);
        closeHandle(host_->child);
    }
}

void Printer::reapEnded(bool wait) {
    for (std::size_t i = 0; i < host_->ended.size();) {
        const Host::Ended e = host_->ended[i];
        DWORD code = 0;
        const bool due = wait || monotonicMs() >= e.deadlineMs;
        const bool done = waitForChild(e.process, due ? e.deadlineMs : 0, code);
        if (!done && !due) {
            ++i;
            continue;
        }
        if (!done) {
            stopChild(e.process);
            report("did not finish in time and was stopped");
        } else if (code != 0) {
            report("failed");
        }
        CloseHandle(e.process);
        host_->ended.erase(host_->ended.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool Printer::jobOpen() const {
    return host_->out != nullptr;
}

bool Printer::finishing() const {
    return !host_->ended.empty();
}

} // namespace pc
