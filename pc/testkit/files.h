// For tests of every room: a folder of their own, removed afterwards, whole
// files read and written, and where the build put the programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pc::testkit {

using Bytes = std::vector<std::uint8_t>;

// A new, empty folder under the system's temporary folder, removed with all
// it holds when the object goes. Throws std::system_error when none can be
// made, so a test never writes into a folder that is not its own.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "disk-test") : path(make(prefix)) {}
    ~TempDir() {
        if (keepOnFailure_ && ::testing::Test::HasFailure()) {
            std::printf("kept for a look: %s\n", path.string().c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Kept for a look when the test fails (the destructor then leaves it).
    void keepOnFailure() { keepOnFailure_ = true; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    const std::filesystem::path path;

  private:
    static std::filesystem::path make(const std::string& prefix);
    bool keepOnFailure_ = false;
};

// Whole files; a missing file reads as empty.
std::string readText(const std::filesystem::path& path);
Bytes readBytes(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, std::string_view text);
void writeBytes(const std::filesystem::path& path, const Bytes& bytes);

// What `work` gives when run as another user (user and group `user`, no
// other groups; no account is needed), in a child process of its own: its
// exit status, -1 when it did not end normally, 99 when the user could not
// be taken on (that needs root).
int asUser(unsigned user, const std::function<int()>& work);

// The folder of the built programs and their data files ($DISK_BIN, which
// the test runner sets, else the build's own), and a program or file there.
std::filesystem::path binDir();
std::filesystem::path builtFile(const std::string& name);
// The source tree ($DISK_SOURCE, else the one the build was made from).
std::filesystem::path sourceDir();

} // namespace pc::testkit
