// Fuzz target: setup's path mapping and command-line handling. A Windows
// path never leads out of its drive's folder, a quoted argument splits back
// to itself, and the first argument is found in any line.
#include "setup/launcher.h"
#include "setup/posix/posix_api.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drive A: and C: are two empty folders of a scratch directory, one per
// user and kept for the next run: libFuzzer may end without running exit
// handlers.
const std::array<std::string, 26>& drives() {
    static const std::array<std::string, 26> map = [] {
        std::array<std::string, 26> d;
        std::string root =
            (std::filesystem::temp_directory_path() / ("fuzz-setup-" + std::to_string(::getuid())))
                .string();
        std::filesystem::create_directories(root + "/a/BIN");
        std::filesystem::create_directories(root + "/c/WINDOWS");
        d[0] = std::filesystem::canonical(root + "/a").string();
        d[2] = std::filesystem::canonical(root + "/c").string();
        return d;
    }();
    return map;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;
    static const setup::posix::PathMap map(drives());

    // A drive path stays inside the drive's folder.
    for (char drive : {'A', 'c'}) {
        std::string path = std::string(1, drive) + ":" + text;
        std::optional<std::string> host = map.toHost(path);
        const std::string& root = drives()[drive == 'A' ? 0 : 2];
        if (!host || !startsWith(*host, root)) std::abort();
        std::string rest = host->substr(root.size());
        if (!rest.empty() && rest[0] != '/') std::abort();
        if (rest.find("/../") != std::string::npos ||
            (rest.size() >= 3 && rest.compare(rest.size() - 3, 3, "/..") == 0)) {
            std::abort();
        }
    }
    (void)map.toHost(text);
    (void)map.toWindows(text);
    (void)map.isWindowsPath(text);

    // Quoting and splitting agree, for one argument and for two.
    const std::string quoted = setup::quoteArgument(text);
    const std::string line = quoted + " " + quoted;
    std::vector<std::string> words = setup::posix::splitCommandLine(line.c_str());
    if (!text.empty() && text.find_first_of(" \t\"") == std::string::npos) {
        if (quoted != text) std::abort();
    }
    if (!text.empty()) {
        if (words != std::vector<std::string>{text, text}) std::abort();
    }
    (void)setup::posix::splitCommandLine(text.c_str());
    (void)setup::firstArgument(text.c_str());
    return 0;
}
