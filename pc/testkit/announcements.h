// For tests: an announcement log (PC_ANNOUNCE_LOG) read back, line by line,
// without the times: "polite Question 1 of 56".
#pragma once

#include "pc/testkit/files.h"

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

} // namespace pc::testkit
