// For tests: an announcement log (PC_ANNOUNCE_LOG) read back, line by line,
// without the times: "polite Question 1 of 56".
#pragma once

#include "pc/testkit/files.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace pc::testkit {

inline std::vector<std::string> announcements(const std::filesystem::path& log) {
    std::vector<std::string> lines;
    std::istringstream in(readText(log));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// The lines from the first that equals `first` on, `count` of them at most:
// fewer at the end of the log, none when `first` never came.
inline std::vector<std::string> heardFrom(const std::vector<std::string>& lines,
                                          const std::string& first, std::size_t count) {
    const auto it = std::find(lines.begin(), lines.end(), first);
    const auto n = std::min(static_cast<std::size_t>(lines.end() - it), count);
    return {it, it + static_cast<std::ptrdiff_t>(n)};
}

} // namespace pc::testkit
