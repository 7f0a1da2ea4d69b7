/*
 * Gives tests temporary folders, whole-file reads and writes, and child processes with captured
 * output. A ScratchDir owns its folder for as long as it lives. runProcess makes one of its own,
 * sends the child's stdout and stderr to files in it, and reads them back once the child has ended
 * or been killed. With files instead of pipes, a child that prints a lot can't block on a full
 * pipe while the parent polls. findProgram picks a program for such a run.
 */
#include "setup/tests/host.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace setup::testing {
namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "setup-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, and the real name is known
    // only after the call.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The overload with an error code is used because an exception leaving a destructor would end
    // the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void writeFile(const fs::path& path, const std::string& bytes, fs::perms mode) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, mode);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool waitForFile(const fs::path& path, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ScratchDir outputs;
    std::string outPath = (outputs / "out").string();
    std::string errPath = (outputs / "err").string();

    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        // An inherited variable that options.env also names is dropped here, so the value added
        // below replaces it and the child doesn't see the name twice.
        bool drop = options.env.count(name) != 0;
        for (const std::string& prefix : options.dropPrefixes) {
            drop = drop || name.compare(0, prefix.size(), prefix) == 0;
        }
        if (!drop) env.push_back(text);
    }
    for (const auto& [name, value] : options.env) {
        if (!value.empty()) env.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    // envp holds pointers into the strings of env, so env must not change from here until the
    // spawn. The same goes for args and argp.
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args)
        argp.push_back(arg.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own pid. That is why kill
    // with -child below also reaches the processes it started.
    posix_spawnattr_setpgroup(&attributes, 0);

    ProcessResult result;
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int error =
        ::posix_spawnp(&child, args[0].c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        result.err = std::string("cannot start ") + args[0] + ": " + std::strerror(error);
        return result;
    }

    auto deadline = start + std::chrono::milliseconds(options.timeoutMs);
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            // A child ended by a signal has no exit code and gives -1.
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            // exitCode keeps its initial -1 after a timeout. The stderr text is appended to this
            // prefix below, so what the child wrote before it was killed is kept.
            result.err = "timed out; ";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.out = readFile(outPath);
    result.err += readFile(errPath);
    return result;
}

std::string findProgram(const std::vector<std::string>& names) {
    auto runnable = [](const std::string& path) {
        std::error_code error;
        return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
    };
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (name.find('/') != std::string::npos) {
            if (runnable(name)) return name;
            continue;
        }
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');) {
            // An empty entry in PATH stands for the current directory.
            std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
            if (runnable(candidate)) return candidate;
        }
    }
    return {};
}

} // namespace setup::testing
