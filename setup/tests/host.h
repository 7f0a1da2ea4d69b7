#pragma once
// Scratch folders and child processes for the tests that run setup as a
// program.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace setup::testing {

// A fresh folder under the temporary directory, removed with everything in
// it at the end.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes,
               std::filesystem::perms mode = std::filesystem::perms(0644));
std::string readFile(const std::filesystem::path& path);
// Waits up to the given time for a file to appear.
bool waitForFile(const std::filesystem::path& path, int timeoutMs);
// Lines of a text file, without their line ends.
std::vector<std::string> readLines(const std::filesystem::path& path);

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not end by itself
    std::string out;
    std::string err;
    double seconds = 0;
};

struct ProcessOptions {
    std::string cwd;
    // Variables to set; an empty value removes the variable.
    std::map<std::string, std::string> env;
    // Prefixes of variables taken away from the inherited environment.
    std::vector<std::string> dropPrefixes;
    int timeoutMs = 30000;
};

// Runs a program (looked up in PATH when it has no slash) in its own process
// group, killing the group when it takes too long.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

// The first of the names that is an executable file, searched in PATH for a
// name without a slash; empty when there is none.
std::string findProgram(const std::vector<std::string>& names);

} // namespace setup::testing
