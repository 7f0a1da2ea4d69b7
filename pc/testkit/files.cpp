/*
 * File helpers for tests: a fresh folder, whole-file reads and writes, and paths to the built
 * programs and the source tree. Files are opened in binary, so bytes pass unchanged. Environment
 * variables outrank the folders compiled in.
 */
#include "pc/testkit/files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <unistd.h> // mkdtemp

namespace pc::testkit {

namespace fs = std::filesystem;

fs::path TempDir::make(const std::string& prefix) {
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's inside name itself, so afterwards name is the folder's real path.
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

namespace {
fs::path fromEnvironment(const char* variable, const char* built) {
    const char* v = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    return v && *v ? fs::path(v) : fs::path(built);
}
} // namespace

fs::path binDir() {
    return fromEnvironment("DISK_BIN", PC_TESTKIT_BIN_DIR);
}

fs::path builtFile(const std::string& name) {
    // Absolute, because a caller may change folder before using the path, as ScriptRun's command
    // does with cd.
    return fs::absolute(binDir() / name);
}

fs::path sourceDir() {
    return fromEnvironment("DISK_SOURCE", PC_TESTKIT_SOURCE_DIR);
}

} // namespace pc::testkit
