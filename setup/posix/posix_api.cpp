/*
 * Carries out the Windows calls the setup launcher makes with POSIX ones. Settings come from the
 * environment and the module path from how the program was started; PosixApi keeps both and builds
 * a PathMap from the drive folders. Paths given to OpenFile and WinExec pass through
 * PathMap::toHost, which also finds names regardless of case, and the module path goes back
 * through toWindows. File handles are plain descriptors, memory handles are keys into a table of
 * blocks, and a window handle is the process id read from a registry folder.
 */
#include "setup/posix/posix_api.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

extern char** environ;

namespace setup::posix {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool hasDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The caller must have checked that this is a letter. Clearing bit 0x20 folds case: 'c' is 0x63,
// becomes 0x43, and less 'A' (0x41) gives 2.
int driveIndex(char letter) {
    return (letter & ~0x20) - 'A';
}

// Resolves links when the folder exists; otherwise keeps the text and trims its trailing slashes,
// leaving a lone "/" alone. Empty stays empty, which PathMap takes as a drive that is not mapped.
std::string canonicalFolder(const std::string& folder) {
    if (folder.empty()) return {};
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        std::string result(real);
        std::free(real);
        return result;
    }
    std::string result = folder;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

// A base of "." is dropped rather than written out, so relative results read "BIN/x" and not
// "./BIN/x".
std::string joinHost(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".") return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The entry of dir called name, matched regardless of case when there is no
// exact match; name itself when there is none at all.
std::string matchEntry(const std::string& dir, const std::string& name) {
    struct stat info {};
    // lstat rather than stat, so that a link to nowhere still counts as an exact match.
    if (::lstat(joinHost(dir, name).c_str(), &info) == 0) return name;
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) return name;
    std::string best;
    while (const dirent* entry = ::readdir(listing)) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        // Of several spellings, always the same one.
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    ::closedir(listing);
    return best.empty() ? name : best;
}

// The DOS error code that tells the host's error best.
std::uint16_t dosError(int error) {
    switch (error) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOMEM:
        return 8;
    case ENOEXEC:
        return 11;
    default:
        return 31;
    }
}

// WinExec answers the DOS code, but 0 for a lack of memory.
win::UINT execError(int error) {
    return error == ENOMEM ? 0 : dosError(error);
}

// Null when the type asks for no known icon; MessageBox then prints the caption without brackets.
const char* iconName(win::UINT type) {
    switch (type & win::MB_ICONMASK) {
    case win::MB_ICONSTOP:
        return "stop";
    case win::MB_ICONQUESTION:
        return "question";
    case win::MB_ICONEXCLAMATION:
        return "exclamation";
    case win::MB_ICONINFORMATION:
        return "information";
    default:
        return nullptr;
    }
}

// Answers 0 or an errno value, which the posix_spawn calls return directly instead of setting
// errno. The child is not waited for. argv only borrows the strings in args, so args must live
// until the call is over.
int spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    return searchPath
               ? ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ)
               : ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
}

// The registry folder, made when missing, and believed only when it is a
// folder of this user's that nobody else can write to: otherwise anyone
// could announce an installer that is not running.
bool trustedFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // A folder left by an earlier run is fine; the checks below decide whether it will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &info) != 0) return false;
    // 022 masks the write bits of group and others: mode 0755 passes, 0775 does not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

// An absolute path with "." and ".." and repeated slashes taken out, without
// following links.
std::string lexicallyAbsolute(const std::string& path) {
    std::string whole = path;
    if (whole.empty() || whole[0] != '/') {
        std::vector<char> cwd(PATH_MAX + 1);
        if (::getcwd(cwd.data(), cwd.size()) == nullptr) return {};
        whole = std::string(cwd.data()) + "/" + whole;
    }
    std::vector<std::string> parts;
    // Each turn takes the text up to the next slash, so "/a/./b/../c" leaves the parts a and c. A
    // ".." with nothing before it is dropped, as the root is its own parent.
    for (std::size_t pos = 0; pos <= whole.size();) {
        std::size_t end = whole.find('/', pos);
        if (end == std::string::npos) end = whole.size();
        std::string part = whole.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

} // namespace

// Answers a host path, not a Windows one. A name with a slash is taken as it stands, a bare name
// is looked up in PATH, and if that yields nothing the running executable is asked for.
std::string modulePathFrom(const char* startedAs) {
    std::string name = startedAs != nullptr ? startedAs : "";
    std::string path;
    if (name.find('/') != std::string::npos) {
        path = name;
    } else if (!name.empty()) {
        // Found in PATH, as the shell found it.
        const char* search = std::getenv("PATH");
        std::string dirs = search != nullptr ? search : "";
        // The bound is inclusive so that an empty last entry is looked at too. An empty entry
        // means the current folder, as it does to a shell.
        for (std::size_t pos = 0; pos <= dirs.size();) {
            std::size_t end = dirs.find(':', pos);
            if (end == std::string::npos) end = dirs.size();
            std::string dir = dirs.substr(pos, end - pos);
            pos = end + 1;
            std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
            struct stat info {};
            // A folder or a file without execute permission may bear the same name earlier in
            // PATH; the search goes past it.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                path = candidate;
                break;
            }
        }
    }
    if (path.empty()) {
        std::vector<char> exe(PATH_MAX + 1);
        // readlink writes no terminating NUL, so the string is built from the length it answers.
        ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
        return length > 0 ? std::string(exe.data(), static_cast<std::size_t>(length)) : "";
    }
    // The folder as the drive map sees it (links resolved), the name as it
    // was started: a link to setup on a floppy is setup on that floppy.
    std::string absolute = lexicallyAbsolute(path);
    std::size_t slash = absolute.rfind('/');
    std::string folder = canonicalFolder(slash == 0 ? "/" : absolute.substr(0, slash));
    std::string file = absolute.substr(slash + 1);
    // The root already ends in a slash; adding another would give "//setup".
    return folder == "/" ? "/" + file : folder + "/" + file;
}

std::vector<std::string> splitCommandLine(const char* commandLine) {
    std::vector<std::string> words;
    if (commandLine == nullptr) return words;
    const char* p = commandLine;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0') break;
        std::string word;
        bool quoted = false;
        while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
            std::size_t backslashes = 0;
            while (*p == '\\') {
                ++backslashes;
                ++p;
            }
            if (*p == '"') {
                // 2n backslashes and a quote: n backslashes, and the quote
                // opens or closes; 2n + 1: n backslashes and a quote.
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word += '"';
                } else if (quoted && p[1] == '"') {
                    // Two quotes inside quotes stand for one.
                    word += '"';
                    ++p;
                } else {
                    quoted = !quoted;
                }
                ++p;
            } else {
                word.append(backslashes, '\\');
                // The backslashes may have been followed by a blank or the end of the text.
                // Outside quotes that blank must stay unread, so that the outer loop ends the word
                // there.
                if (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) word += *p++;
            }
        }
        words.push_back(word);
    }
    return words;
}

Settings settingsFromEnvironment() {
    Settings settings;
    // Index 0 is drive A, the order that driveIndex and toWindows rely on. A drive whose variable
    // is unset or empty stays unmapped.
    for (int i = 0; i < 26; ++i) {
        std::string name = "WIN_DRIVE_";
        name += static_cast<char>('A' + i);
        if (const char* folder = std::getenv(name.c_str())) settings.drives[i] = folder;
    }
    // An empty value counts as unset and leaves the default in place.
    if (const char* dir = std::getenv("WIN_WINDIR"); dir != nullptr && *dir != '\0') {
        settings.windowsDir = dir;
    }
    if (const char* runner = std::getenv("WIN_EXEC_WITH")) settings.execWith = runner;

    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        settings.classDir = std::string(runtime) + "/win-classes";
    } else {
        // Per user, so that nobody else can pretend an installer is running.
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        settings.classDir = base + "/win-classes-" + std::to_string(::getuid());
    }
    return settings;
}

// The roots are resolved the same way as the folder in modulePathFrom, so that toWindows can
// compare the two as text.
PathMap::PathMap(const std::array<std::string, 26>& drives) {
    for (std::size_t i = 0; i < drives.size(); ++i)
        roots_[i] = canonicalFolder(drives[i]);
}

// Nothing is answered only for a drive without a folder. With A: on /mnt/a, "A:\BIN\..\SETUP.INF"
// becomes /mnt/a/SETUP.INF, or /mnt/a/setup.inf if that is the spelling on disk. "A:X" is read
// like "A:\X", as no current folder is kept per drive.
std::optional<std::string> PathMap::toHost(const std::string& windowsPath) const {
    std::string base;
    std::size_t start = 0;
    bool onDrive = hasDriveLetter(windowsPath);
    if (onDrive) {
        base = roots_[static_cast<std::size_t>(driveIndex(windowsPath[0]))];
        if (base.empty()) return std::nullopt;
        start = 2;
    } else if (!windowsPath.empty() && isSeparator(windowsPath[0])) {
        // Without a drive letter, a leading separator means the host's own root: "\tmp\x" is
        // /tmp/x.
        base = "/";
    } else {
        base = ".";
    }

    std::vector<std::string> parts;
    std::size_t pos = start;
    while (pos < windowsPath.size()) {
        std::size_t end = pos;
        while (end < windowsPath.size() && !isSeparator(windowsPath[end]))
            ++end;
        std::string part = windowsPath.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Nothing climbs out of a drive's folder.
            if (!parts.empty() && parts.back() != "..") {
                // A name and the ".." after it cancel out as text, without a look at the disk.
                // Only a relative path keeps leading ".." parts.
                parts.pop_back();
                continue;
            }
            if (onDrive || base == "/") continue;
        }
        parts.push_back(part);
    }

    std::string host = base;
    for (const std::string& part : parts) {
        // The parts are matched from left to right, because each listing needs the real spelling
        // of the folders above it.
        host = joinHost(host, part == ".." ? part : matchEntry(host, part));
    }
    // Splitting loses a trailing separator, so it is put back: "A:\" on /mnt/a gives /mnt/a/.
    if (!windowsPath.empty() && isSeparator(windowsPath.back()) && host.back() != '/') host += '/';
    return host;
}

// The longest matching root wins: with A: on /mnt and B: on /mnt/b, /mnt/b/x becomes "B:\x" and
// not "A:\b\x". A path on no drive only has its slashes turned.
std::string PathMap::toWindows(const std::string& hostPath) const {
    int best = -1;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        const std::string& root = roots_[i];
        if (root.empty()) continue;
        // The character after the root must be a slash, or /mnt/ab would pass for a path inside
        // /mnt/a.
        bool inside = root == "/" || hostPath == root ||
                      (hostPath.compare(0, root.size(), root) == 0 &&
                       hostPath.size() > root.size() && hostPath[root.size()] == '/');
        if (inside && (best < 0 || root.size() > roots_[static_cast<std::size_t>(best)].size())) {
            best = static_cast<int>(i);
        }
    }
    std::string rest = hostPath;
    std::string result;
    if (best >= 0) {
        const std::string& root = roots_[static_cast<std::size_t>(best)];
        rest = root == "/" ? hostPath : hostPath.substr(root.size());
        result = std::string(1, static_cast<char>('A' + best)) + ":";
        // A path equal to the root leaves nothing over, and the drive alone must still read "A:\".
        if (rest.empty() || rest[0] != '/') result += '\\';
    }
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return result + rest;
}

bool PathMap::isWindowsPath(const std::string& text) const {
    // Only a backslash or a mapped drive counts, so WinExec passes an argument such as "/ver" on
    // unchanged.
    if (hasDriveLetter(text)) return !roots_[static_cast<std::size_t>(driveIndex(text[0]))].empty();
    return !text.empty() && text[0] == '\\';
}

// paths_ reads settings_, since the parameter has been moved from by then. Members are initialised
// in the order the class declares them, so settings_ has to come before paths_ there.
PosixApi::PosixApi(Settings settings) : settings_(std::move(settings)), paths_(settings_.drives) {}

PosixApi::~PosixApi() = default;

// A class is registered as a file of that name holding a process id. The id doubles as the window
// handle; 0 means not found.
win::HWND PosixApi::FindWindow(const char* className, const char* windowName) {
    // Only classes are registered; windows have no titles here.
    if (className == nullptr || windowName != nullptr) return 0;
    std::string name = className;
    // The class name becomes a file name, so whatever could lead out of the folder is refused.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return 0;
    }
    if (!trustedFolder(settings_.classDir)) return 0;
    std::ifstream entry(settings_.classDir + "/" + name);
    long pid = 0;
    if (!(entry >> pid) || pid <= 0 || pid > INT_MAX) return 0;
    // Signal 0 sends nothing and only tests whether the process exists. EPERM means that it does
    // but belongs to someone else, so an entry left by a finished process is the one ignored.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return 0;
    return static_cast<win::HWND>(pid);
}

int PosixApi::MessageBox(win::HWND, const char* text, const char* caption, win::UINT type) {
    const char* title = caption != nullptr ? caption : "Error";
    if (const char* icon = iconName(type)) {
        std::fprintf(stderr, "%s [%s]\n%s\n", title, icon, text != nullptr ? text : "");
    } else {
        std::fprintf(stderr, "%s\n%s\n", title, text != nullptr ? text : "");
    }
    std::fflush(stderr);
    return win::IDOK;
}

win::HGLOBAL PosixApi::GlobalAlloc(win::UINT flags, std::size_t bytes) {
    Block block;
    // The trailing () zero-fills the block. With nothrow, a lack of memory gives a null pointer,
    // answered as handle 0, instead of an exception.
    block.data.reset((flags & win::GMEM_ZEROINIT) != 0 ? new (std::nothrow) unsigned char[bytes]()
                                                       : new (std::nothrow) unsigned char[bytes]);
    if (!block.data) return 0;
    win::HGLOBAL handle = nextBlock_++;
    blocks_.emplace(handle, std::move(block));
    return handle;
}

void* PosixApi::GlobalLock(win::HGLOBAL memory) {
    auto found = blocks_.find(memory);
    if (found == blocks_.end()) return nullptr;
    // Blocks do not move here, so a lock only counts, and each one needs its own GlobalUnlock.
    ++found->second.locks;
    return found->second.data.get();
}

win::BOOL PosixApi::GlobalUnlock(win::HGLOBAL memory) {
    auto found = blocks_.find(memory);
    if (found == blocks_.end() || found->second.locks == 0) return 0;
    // Nonzero while other locks remain. The last unlock gives 0, and so does a handle that is
    // unknown or not locked.
    return --found->second.locks > 0;
}

win::HGLOBAL PosixApi::GlobalFree(win::HGLOBAL memory) {
    // Windows answers 0 for success and the handle itself for failure. The lock count is not
    // looked at, so pointers from GlobalLock are dead after this.
    return blocks_.erase(memory) == 1 ? 0 : memory;
}

int PosixApi::GetModuleFileName(win::HINSTANCE, char* path, int size) {
    if (path == nullptr || size <= 0 || settings_.modulePath.empty()) return 0;
    std::string module = paths_.toWindows(settings_.modulePath);
    std::size_t length = std::min(module.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(path, module.data(), length);
    path[length] = '\0';
    // A cut path answers size itself. With size 255, a path of 254 characters fits and gives 254;
    // one of 255 is cut to 254 and gives 255, which the launcher takes as a failure.
    return module.size() < static_cast<std::size_t>(size) ? static_cast<int>(length) : size;
}

win::UINT PosixApi::GetWindowsDirectory(char* path, win::UINT size) {
    const std::string& dir = settings_.windowsDir;
    // When the buffer is too small nothing is written, and the answer is the size needed, with
    // room for the NUL.
    if (path == nullptr || dir.size() + 1 > size) return static_cast<win::UINT>(dir.size() + 1);
    std::memcpy(path, dir.c_str(), dir.size() + 1);
    return static_cast<win::UINT>(dir.size());
}

win::HFILE PosixApi::OpenFile(const char* path, win::OFSTRUCT& info, win::UINT style) {
    info = win::OFSTRUCT{};
    if (path == nullptr) return win::HFILE_ERROR;
    // Keeps the path as the caller wrote it, not the host's form, and cuts it if it is too long
    // for the field.
    std::snprintf(info.szPathName, sizeof info.szPathName, "%s", path);
    std::optional<std::string> host = paths_.toHost(path);
    if (!host) {
        info.nErrCode = 3;
        return win::HFILE_ERROR;
    }
    if ((style & win::OF_DELETE) != 0) {
        // The 1 only says that it worked, here and for OF_EXIST. No file is open, so it must not
        // go to _lclose, which would close descriptor 1.
        if (::unlink(host->c_str()) == 0) return 1;
        info.nErrCode = dosError(errno);
        return win::HFILE_ERROR;
    }
    if ((style & win::OF_EXIST) != 0) {
        // Whatever holds the name takes it: a file nobody may read, a link
        // to nowhere.
        struct stat entry {};
        if (::lstat(host->c_str(), &entry) == 0) return 1;
        info.nErrCode = dosError(errno);
        return win::HFILE_ERROR;
    }

    // A file is only ever created new, never through a link, and never
    // replaces one: a name found free and taken since fails the create.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if ((style & win::OF_CREATE) != 0) {
        flags |= O_CREAT | O_EXCL | O_NOFOLLOW | ((style & win::OF_WRITE) != 0 ? O_WRONLY : O_RDWR);
    } else if ((style & win::OF_READWRITE) != 0) {
        flags |= O_RDWR;
    } else if ((style & win::OF_WRITE) != 0) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    // Every file on a DOS disk can be run; the umask still has its say.
    // Opened without waiting, as a pipe with no writer would make it wait;
    // only plain files are files here, a pipe or a device would never end.
    int fd = ::open(host->c_str(), flags, 0777);
    if (fd < 0) {
        info.nErrCode = dosError(errno);
        return win::HFILE_ERROR;
    }
    struct stat opened {};
    // Asks the open descriptor rather than the path, so the answer is about the very file that was
    // opened. O_NONBLOCK was wanted for the open alone and is taken off again.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        info.nErrCode = 5;
        return win::HFILE_ERROR;
    }
    return fd;
}

win::LONG PosixApi::_llseek(win::HFILE file, win::LONG offset, int origin) {
    // An origin that is none of the three is refused before lseek sees it. Offset 0 from the end
    // answers the file's size, which is how copyFile measures its source.
    int whence = origin == win::FILE_BEGIN     ? SEEK_SET
                 : origin == win::FILE_CURRENT ? SEEK_CUR
                 : origin == win::FILE_END     ? SEEK_END
                                               : -1;
    if (whence < 0) return win::HFILE_ERROR;
    off_t position = ::lseek(file, offset, whence);
    // Beyond what a LONG can say is as good as a failure.
    if (position < 0 || position > INT32_MAX) return win::HFILE_ERROR;
    return static_cast<win::LONG>(position);
}

// Reads on until count is reached, so a short answer means the end of the file or an error after
// some bytes. The error value is given only when nothing was read.
win::UINT PosixApi::_lread(win::HFILE file, void* buffer, win::UINT count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    win::UINT done = 0;
    while (done < count) {
        ssize_t got = ::read(file, bytes + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return done > 0 ? done : static_cast<win::UINT>(win::HFILE_ERROR);
        if (got == 0) break;
        done += static_cast<win::UINT>(got);
    }
    return done;
}

win::UINT PosixApi::_lwrite(win::HFILE file, const void* buffer, win::UINT count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    win::UINT done = 0;
    while (done < count) {
        ssize_t put = ::write(file, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as failed too, or the loop would never end.
        if (put <= 0) return done > 0 ? done : static_cast<win::UINT>(win::HFILE_ERROR);
        done += static_cast<win::UINT>(put);
    }
    return done;
}

win::HFILE PosixApi::_lclose(win::HFILE file) {
    // Closing can still report an earlier write that failed, so the result is passed on; copyFile
    // counts it.
    return ::close(file) == 0 ? 0 : win::HFILE_ERROR;
}

// Starts the program without waiting for it; the show state is unused. Answers above 31 mean
// success in Windows, and 33 stands for that here; the others are error codes.
win::UINT PosixApi::WinExec(const char* commandLine, win::UINT) {
    if (commandLine == nullptr) return 2;
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty() || words[0].empty()) return 2;

    std::optional<std::string> program = paths_.toHost(words[0]);
    if (!program) return 3;
    // The started program lives on the host: paths on mapped drives reach it
    // as host paths.
    std::vector<std::string> args{*program};
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::optional<std::string> host;
        // Words such as AEKDB are no Windows paths and go through as they are.
        if (paths_.isWindowsPath(words[i])) host = paths_.toHost(words[i]);
        args.push_back(host ? *host : words[i]);
    }

    const std::string& runner = settings_.execWith;
    int error = 0;
    // With a runner set, a program without execute permission is not tried directly but treated
    // like one in a foreign format.
    if (!runner.empty() && ::access(program->c_str(), X_OK) != 0) {
        error = ENOEXEC;
    } else {
        error = spawn(*program, args, false);
    }
    // The host could not run the file itself, so the runner, looked up in PATH, gets the program's
    // path as its first argument and the program's own arguments after it.
    if (error == ENOEXEC && !runner.empty()) {
        std::vector<std::string> viaRunner{runner};
        viaRunner.insert(viaRunner.end(), args.begin(), args.end());
        error = spawn(runner, viaRunner, true);
    }
    return error == 0 ? 33 : execError(error);
}

} // namespace setup::posix
