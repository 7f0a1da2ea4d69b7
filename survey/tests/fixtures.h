// Question banks made for tests.
#pragma once

#include "pc/testkit/files.h"
#include "survey/model/question_bank.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace fixtures {

using namespace survey;

// The build's program directory and the source tree: from the environment
// the test runner gives, else as the build configured them.
inline std::string binDir() {
    return pc::testkit::binDir().string();
}
inline std::string sourceDir() {
    return pc::testkit::sourceDir().string();
}

constexpr const char* kHeader = "QUINTAVERA question bank\n1\n0\n";

// Appends one record of a bank file.
inline void addRecord(std::string& file, const std::string& text, int weight, int area) {
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "\n%d\n%d\n", weight, area);
    file += text;
    file += numbers;
}

// "<prefix><n>", without the string concatenation GCC 12 warns about at -O3.
inline std::string numbered(const char* prefix, long n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

// A bank file's text: the header and one record per area and count,
// texts "Area <a> activity <i>".
inline std::string bankText(const std::array<int, kJobAreas>& perArea, int weight = 1) {
    std::string file = kHeader;
    char text[48];
    for (int area = 1; area <= kJobAreas; ++area)
        for (int i = 0; i < perArea[static_cast<std::size_t>(area - 1)]; ++i) {
            std::snprintf(text, sizeof text, "Area %d activity %d", area, i);
            addRecord(file, text, weight, area);
        }
    return file;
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
