// Where the running program lies, on Windows: its module's path, in UTF-8
// as the programs' strings are (their manifest makes it the code page).
#include "survey/entry.h"

#include <windows.h>

#include <vector>

namespace survey {

std::string runningProgramDirectory(const char* argv0) {
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n > 0 && n < path.size()) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(n), nullptr,
                                              0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
        if (bytes > 0 && WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(n),
                                             utf8.data(), bytes, nullptr, nullptr) == bytes)
            return directoryOf(utf8);
    }
    return argv0 ? directoryOf(argv0) : std::string();
}

} // namespace survey
