// BINXZ.EXE: the disk's installer as setup starts it, and the uninstaller
// that it leaves in the install folder (the same program, with /U).
#include "installer/invocation.h"
#include "installer/paths.h"
#include "installer/removal.h"
#include "installer/win32/text.h"
#include "installer/win32/win32_system.h"
#include "installer/win32/window.h"

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace installer::win32 {
namespace {

constexpr const char* kProduct = "Quintavera";
constexpr const char* kScriptName = "SETUP.INF";
// How long a helper waits for the program it outlives: far more than an
// exit takes, and never for ever.
constexpr DWORD kOutliveMs = 60000;

enum Exit { kDone = 0, kFailed = 1, kRefused = 2 };

// GetModuleFileNameW fills the buffer and returns its size when the path does not fit, so a
// smaller length means the whole path. The buffer doubles until then: 260, 520, 1040. A failure
// returns 0 and so gives an empty string.
std::string modulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

// Empty when Windows cannot give the folder. The buffer has to be freed after a failure too, and
// CoTaskMemFree takes null.
std::string knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = utf8(path);
    CoTaskMemFree(path);
    return folder;
}

std::string windowsFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    UINT length = GetWindowsDirectoryW(path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? utf8(std::wstring(path, length)) : std::string();
}

// A backslash before the closing quote would escape it: "C:\" is read back as C:" with the quote
// in it.
std::string quoted(const std::string& text) {
    // No path of ours ends with a backslash here, nor holds a quote.
    return "\"" + text + "\"";
}

// Blocks until the box is closed, so callers must test for a silent run first.
void say(const std::string& text, UINT style) {
    MessageBoxW(nullptr, wide(text).c_str(), wide(std::string(kProduct) + " Setup").c_str(),
                MB_OK | style);
}

// Starts this program (or its copy) with a handle on this process that the
// child waits on before it touches what this process holds.
bool startOutliving(const std::string& program, const std::string& arguments) {
    // GetCurrentProcess gives a pseudo handle that would mean the child itself if passed on. The
    // duplicate is a real handle, inheritable and good for waiting alone.
    HANDLE self = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                         SYNCHRONIZE, TRUE, 0)) {
        return false;
    }
    // An inherited handle has the same value in the child, so its number can travel on the command
    // line: handle 0x1a4 becomes /W=420.
    std::wstring line = wide(quoted(program) + " " + arguments +
                             " /W=" + std::to_string(reinterpret_cast<std::uintptr_t>(self)));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence data() on a string of our own. The
    // TRUE lets the child inherit the handle; without it the number would mean nothing there.
    bool started = CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, nullptr, &startup, &process);
    if (started) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(self);
    return started;
}

void outlive(const std::string& handle) {
    if (handle.empty()) return;
    auto value = static_cast<std::uintptr_t>(std::strtoull(handle.c_str(), nullptr, 10));
    HANDLE parent = reinterpret_cast<HANDLE>(value);
    // A handle that is not one fails at once, and then there is nothing to
    // wait for.
    WaitForSingleObject(parent, kOutliveMs);
    CloseHandle(parent);
}

// The launcher's copies in the Windows folder go once they have served: the
// script at once, the running installer by the installed uninstaller once
// this process has ended (or, with nothing installed, at the next start of
// Windows).
void removeLauncherCopies(const Invocation& invocation, const std::string& self,
                          const WindowResult& result) {
    std::string windows = windowsFolder();
    if (windows.empty()) return;
    std::vector<std::string> later;
    for (const std::string& copy :
         launcherCopies(windows, {invocation.scriptCopy, invocation.installerCopy})) {
        // A running program cannot be deleted, so its own copy is put off; the comparison ignores
        // case as Windows paths do.
        if (paths::sameIgnoringCase(copy, self)) {
            later.push_back(copy);
        } else {
            DeleteFileW(wide(copy).c_str());
        }
    }
    if (later.empty()) return;
    std::string helper = paths::join(result.installDir, kUninstallerName);
    // The helper is tried only after an installation, since that is what put the uninstaller
    // there. If it cannot start, Windows is asked to delete the copy instead.
    if (!result.installed || !startOutliving(helper, "/CLEAN " + quoted(later[0]))) {
        MoveFileExW(wide(later[0]).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

int install(const Invocation& invocation, const std::string& self, int cmdShow) {
    // Started by hand from the disk's BIN folder, the disk is the folder above.
    std::string disk =
        invocation.diskDir.empty() ? paths::parent(paths::parent(self)) : invocation.diskDir;
    std::string scriptPath =
        invocation.scriptCopy.empty() ? paths::join(disk, kScriptName) : invocation.scriptCopy;
    Win32System system;
    WindowResult result;
    // Every early end of install passes through here, so the launcher's copies go after a failure
    // too. result is not yet assigned at these calls, so removeLauncherCopies takes nothing as
    // installed.
    auto fail = [&](const std::string& text) {
        if (!invocation.silent) say(text, MB_ICONSTOP);
        removeLauncherCopies(invocation, self, result);
        return kFailed;
    };
    std::optional<std::string> text = system.readFile(scriptPath);
    if (!text) return fail("Setup cannot read " + scriptPath + ".");
    ScriptError error;
    std::optional<Script> script = parseScript(*text, error);
    if (!script) return fail(describe(error));

    Placement placement;
    placement.sourceDir = disk;
    placement.self = self;
    placement.scope = IsUserAnAdmin() ? Scope::Machine : Scope::User;
    placement.menuDir = knownFolder(placement.scope == Scope::Machine ? FOLDERID_CommonPrograms
                                                                      : FOLDERID_Programs);
    placement.installDir = invocation.folder.empty()
                               ? paths::join(knownFolder(FOLDERID_ProgramFiles), script->folder)
                               : paths::trimmed(invocation.folder);
    if (placement.menuDir.empty()) return fail("Setup cannot find the Start menu.");

    if (invocation.silent) {
        Installation installation(system, *script, placement);
        // step returns false at the end and after a failure alike; finished tells them apart.
        while (installation.step()) {}
        if (!installation.finished()) {
            installation.rollBack();
            return fail(installation.failure());
        }
        result = {true, placement.installDir};
    } else {
        result = runWindow(system, *script, placement, cmdShow);
    }
    removeLauncherCopies(invocation, self, result);
    return result.installed ? kDone : kFailed;
}

// Runs in two stages. The first, without uninstallDir, asks, copies itself to the temporary folder
// and starts the copy with /U= and the folder; its kDone means that the copy was started, not that
// anything is gone. The second, in the copy, waits for the first to end, removes what the list
// names and reports.
int uninstall(const Invocation& invocation, const std::string& self) {
    if (invocation.uninstallDir.empty()) {
        // The uninstaller lies in what it removes: a copy of it in the
        // temporary folder does the work once this one has ended.
        std::string dir = paths::parent(self);
        if (!invocation.silent &&
            MessageBoxW(nullptr,
                        wide("Remove " + std::string(kProduct) + " from " + dir + "?").c_str(),
                        wide(std::string(kProduct) + " Setup").c_str(),
                        MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return kRefused;
        }
        wchar_t temp[MAX_PATH + 1] = {};
        DWORD length = GetTempPathW(MAX_PATH, temp);
        std::string copy =
            paths::join(utf8(std::wstring(temp, length)),
                        "Quintavera-uninstall-" + std::to_string(GetCurrentProcessId()) + ".exe");
        // The whole argument is quoted, as the folder may hold blanks: "/U=C:\Program
        // Files\Quintavera" arrives as one. /S is passed on so that the copy stays silent too.
        if (length == 0 || length > MAX_PATH ||
            !CopyFileW(wide(self).c_str(), wide(copy).c_str(), FALSE) ||
            !startOutliving(copy, quoted("/U=" + dir) + (invocation.silent ? " /S" : ""))) {
            if (!invocation.silent) say("The uninstaller cannot start.", MB_ICONSTOP);
            return kFailed;
        }
        return kDone;
    }
    // The first stage still runs from the uninstaller in the folder, and Windows does not delete a
    // running program, so nothing may be removed before it has ended.
    outlive(invocation.waitFor);
    // This copy goes at the next start of Windows.
    MoveFileExW(wide(self).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    Win32System system;
    const std::string& dir = invocation.uninstallDir;
    std::string listPath = paths::join(dir, kRemovalListName);
    // The list is read whole before anything goes, since it lies in the folder being removed.
    std::optional<std::string> text = system.readFile(listPath);
    std::string error;
    std::optional<std::vector<Removal>> list;
    if (text) {
        // Both menu folders are given because the scope at install time decided which one was
        // used, and that is not known here.
        list = parseRemovalList(
            *text, {dir, knownFolder(FOLDERID_CommonPrograms), knownFolder(FOLDERID_Programs)},
            error);
    } else {
        error = "Cannot read " + listPath + ".";
    }
    if (!list) {
        if (!invocation.silent) say(error + "\n\nNothing was removed.", MB_ICONSTOP);
        return kFailed;
    }
    std::vector<std::string> left = removeAll(system, *list);
    if (!invocation.silent) {
        std::string report = std::string(kProduct) + " was removed.";
        if (!left.empty()) report += "\n\nThese stay:";
        for (const std::string& line : left)
            report += "\n" + line;
        say(report, left.empty() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    }
    return left.empty() ? kDone : kFailed;
}

// Started from the installed uninstaller by removeLauncherCopies. The file to delete is the
// program it waits for, so the wait must come first.
int clean(const Invocation& invocation) {
    outlive(invocation.waitFor);
    std::string windows = windowsFolder();
    if (windows.empty()) return kFailed;
    for (const std::string& copy : launcherCopies(windows, invocation.files))
        DeleteFileW(wide(copy).c_str());
    return kDone;
}

} // namespace
} // namespace installer::win32

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int cmdShow) {
    using namespace installer;
    using namespace installer::win32;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; argv != nullptr && i < count; ++i)
        args.push_back(utf8(argv[i]));
    LocalFree(argv);
    std::string error;
    std::optional<Invocation> invocation = parseInvocation(args, error);
    if (!invocation) {
        // The arguments did not parse, so /S is looked for by hand; a message box would otherwise
        // hold up a silent run.
        bool silent = false;
        for (const std::string& arg : args)
            silent = silent || paths::sameIgnoringCase(arg, "/S");
        if (!silent) say(error + ".", MB_ICONSTOP);
        return kRefused;
    }
    // COM has to be up before the install or removal starts, and down only after it: Win32System
    // lives inside those calls and is gone by CoUninitialize.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string self = modulePath();
    int exit = kRefused;
    switch (invocation->mode) {
    case Invocation::Mode::Install:
        exit = install(*invocation, self, cmdShow);
        break;
    case Invocation::Mode::Uninstall:
        exit = uninstall(*invocation, self);
        break;
    case Invocation::Mode::Clean:
        exit = clean(*invocation);
        break;
    }
    CoUninitialize();
    return exit;
}
