// The warranty text keeps the layout of the program's reference texts.
#include "survey/warranty_text.h"

#include <gtest/gtest.h>

#include <cstring>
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
