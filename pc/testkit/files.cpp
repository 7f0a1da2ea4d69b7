/*
 * Gives tests whole-file access, private temporary folders, a way to run code under another user
 * id, and the paths of built and source files. Work under another id runs in a forked child, so
 * the test process keeps its own identity and gets back only an exit status.
 */
#include "pc/testkit/files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace pc::testkit {

namespace fs = std::filesystem;

fs::path TempDir::make(const std::string& prefix) {
    // mkdtemp writes the chosen name over the X's in place, so this must be a writable copy.
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
    return name;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

int asUser(unsigned user, const std::function<int()>& work) {
    const pid_t pid = ::fork();
    // The child leaves through _exit, which skips the exit handlers and stdio buffers copied from
    // the parent; only the low 8 bits of work's result survive, so -1 arrives as 255.
    if (pid == 0) {
        // Groups go first: once the user id is no longer root, they cannot be changed.
        const bool taken = ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
                           ::setresuid(user, user, user) == 0;
        ::_exit(taken ? work() : 99);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
fs::path fromEnvironment(const char* variable, const char* built) {
    const char* v = std::getenv(variable);
    // A variable set to the empty string counts as unset.
    return v && *v ? fs::path(v) : fs::path(built);
}
} // namespace

fs::path binDir() {
    return fromEnvironment("DISK_BIN", PC_TESTKIT_BIN_DIR);
}

fs::path builtFile(const std::string& name) {
    return fs::absolute(binDir() / name);
}

fs::path sourceDir() {
    return fromEnvironment("DISK_SOURCE", PC_TESTKIT_SOURCE_DIR);
}

} // namespace pc::testkit
