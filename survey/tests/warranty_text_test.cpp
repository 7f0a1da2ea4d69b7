// The warranty text keeps the layout of the program's reference texts, and
// the licence it points to is where it says.
#include "survey/tests/fixtures.h"
#include "survey/warranty_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

TEST(WarrantyText, FortySixLinesThatFitTheAboutBoxPage) {
    int count = 0;
    while (survey::warrantyText[count])
        ++count;
    EXPECT_EQ(count, survey::kWarrantyLines);
    EXPECT_EQ(count, 46);
    for (int i = 0; i < count; ++i) {
        const std::string_view line = survey::warrantyText[i];
        // 64 fit a text window; the about box's page shows 60.
        EXPECT_LE(line.size(), 60u) << i << ": " << line;
        EXPECT_FALSE(line.empty()) << i; // an empty line is one space, as in every text
        // Centred headings carry the byte 3 first; no other control bytes.
        for (std::size_t k = 0; k < line.size(); ++k) {
            const auto c = static_cast<unsigned char>(line[k]);
            EXPECT_TRUE(c >= 32 || (c == 3 && k == 0)) << i << ": " << line;
        }
    }
}

TEST(WarrantyText, NamesTheLicenceFileThatComesWithTheSource) {
    std::string all;
    for (int i = 0; survey::warrantyText[i]; ++i)
        all += std::string(survey::warrantyText[i]) + "\n";
    EXPECT_NE(all.find("the file LICENSE in the source code"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(fixtures::sourceDir() + "/LICENSE"));
    // The installed copy beside copyright: packaging/tests/install_test.sh.
    EXPECT_NE(all.find("share/doc/quintavera"), std::string::npos);
}
