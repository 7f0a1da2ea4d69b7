// Question banks made for tests.
#pragma once

#include "survey/question_bank.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace fixtures {

// The build's program directory and the source tree: from the environment
// the test runner gives, else as the build configured them.
inline std::string binDir() {
    const char* v = std::getenv("DISK_BIN");
    return v && *v ? v : SURVEY_TEST_BIN_DIR;
}
inline std::string sourceDir() {
    const char* v = std::getenv("DISK_SOURCE");
    return v && *v ? v : SURVEY_TEST_SOURCE_DIR;
}

constexpr const char* kHeader = "QUINTAVERA question bank\n1\n0\n";

// A bank file's text: the header and one record per area and count,
// texts "Area <a> activity <i>".
inline std::string bankText(const std::array<int, kJobAreas>& perArea, int weight = 1) {
    std::string text = kHeader;
    for (int area = 1; area <= kJobAreas; ++area)
        for (int i = 0; i < perArea[static_cast<std::size_t>(area - 1)]; ++i)
            text += "Area " + std::to_string(area) + " activity " + std::to_string(i) + "\n" +
                    std::to_string(weight) + "\n" + std::to_string(area) + "\n";
    return text;
}

inline std::unique_ptr<QuestionBank> bankOf(const std::string& contents) {
    auto bank = std::make_unique<QuestionBank>();
    bank->load(contents);
    return bank;
}

inline std::array<int, kJobAreas> each(int n) {
    std::array<int, kJobAreas> counts;
    counts.fill(n);
    return counts;
}

} // namespace fixtures
