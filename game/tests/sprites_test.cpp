// The sprites cut from the shipped sprite sheet are the ones meant.
#include "game/files.h"
#include "game/gfx/image_kit.h"
#include "game/sprites.h"
#include "pc/testing.h"
#include "pc/testkit/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace game {
namespace {

namespace L = layout;
using gfx::ImageBlock;

// Checks the sprites cut from one drawing of the sprite sheet by their sizes, colours and pixel
// differences. The suite's setup opens graphics on a headless machine, draws the sheet from the
// built library file and cuts the sprites once; the tests then only read that shared result, so
// their order does not matter. Most comparisons ask for a minimum count of differing pixels, so
// two looks that came from the same place on the sheet would fail.
struct Sheet : ::testing::Test {
    static void SetUpTestSuite() {
        pc::testing::HeadlessMachine machine;
        gfx::Graphics g;
        ASSERT_TRUE(g.open());
        gfx::ImageKit kit(g);
        auto library =
            readFile(pc::testkit::builtFile("globrain.dat").string(), gfx::kMaxLibraryBytes);
        // Must stop here on failure: the next step dereferences the library.
        ASSERT_TRUE(library);
        kit.useLibrary(std::move(*library));
        // The sheet has to be drawn before the cut, because cutSprites takes its pixels from g.
        ASSERT_TRUE(kit.draw("game_lib.pcx", 0, 0, 0));
        // Kept on the heap because machine, g and kit all end with this function while the tests
        // still need the sprites.
        sprites = new Sprites(cutSprites(g));
    }
    static void TearDownTestSuite() { delete sprites; }
    static Sprites* sprites;
};
Sprites* Sheet::sprites = nullptr;

// Pixels lie row after row, so in a block 26 wide the point (11, 1) is index 1 * 26 + 11 = 37.
// Nothing is range-checked; x and y must lie inside the block.
int at(const ImageBlock& b, int x, int y) {
    return b.pixels[static_cast<std::size_t>(y) * b.width + x];
}

// Compares by index over the length of a, so b needs at least as many pixels, and the count means
// differing places only when both have the same width.
int differences(const ImageBlock& a, const ImageBlock& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

bool isShade(int colour) {
    return colour == 0 || colour == 7 || colour == 8 || colour == 15;
}

TEST_F(Sheet, SpritesHaveTheSizesOfTheirPlaces) {
    const Sprites& s = *sprites;
    EXPECT_EQ(s.drop[7][11].width, 26);
    EXPECT_EQ(s.drop[7][11].height, 20);
    EXPECT_EQ(s.menuNormal[L::kPlay].width, 104);
    EXPECT_EQ(s.menuSelected[L::kSound].width, 78);
    EXPECT_EQ(s.demoLabel.height, 20);
    EXPECT_EQ(s.arrowPressed[L::kDown].width, 26);
    EXPECT_EQ(s.deadBlock.pixels.size(), 26u * 20u);
}

TEST_F(Sheet, EachDropShowsItsColourAndItsOwnShape) {
    const Sprites& s = *sprites;
    for (int k = 0; k < L::kColours; ++k)
        for (int shape = 0; shape < L::kShapes; ++shape) {
            std::map<int, int> counts;
            // Shades are left out, so what remains is the drop's own colour.
            for (std::uint8_t p : s.drop[shape][k].pixels)
                if (!isShade(p)) ++counts[p];
            // An empty map would leave most at end(), which must not be dereferenced below.
            ASSERT_FALSE(counts.empty());
            auto most = counts.begin();
            for (auto it = counts.begin(); it != counts.end(); ++it)
                if (it->second > most->second) most = it;
            EXPECT_EQ(most->first, L::kDropPalette[k]) << "shape " << shape << " colour " << k;
            EXPECT_EQ(counts.size(), 1u) << "one colour a drop";
            EXPECT_GE(most->second, 80) << "shape " << shape << " colour " << k;
        }
    // Shapes of one colour differ clearly from each other.
    for (int k = 0; k < L::kColours; ++k)
        for (int a = 0; a < L::kShapes; ++a)
            for (int b = a + 1; b < L::kShapes; ++b)
                EXPECT_GE(differences(s.drop[a][k], s.drop[b][k]), 30)
                    << "shapes " << a << " and " << b << " colour " << k;
}

TEST_F(Sheet, TheAimLineRunsOverBlackInEmptyCells) {
    const ImageBlock& e = sprites->emptyCell;
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(at(e, 11, y), 0);
        EXPECT_EQ(at(e, 12, y), 0);
    }
    EXPECT_GE(differences(e, sprites->noPreview), 100);
    EXPECT_GE(differences(e, sprites->deadBlock), 300);
}

TEST_F(Sheet, DigitsAndMenuLooksDiffer) {
    const Sprites& s = *sprites;
    for (int a = 0; a < 10; ++a) {
        EXPECT_GE(differences(s.scoreDigit[a], s.blankDigit), 10) << a;
        for (int b = a + 1; b < 10; ++b) {
            // Starting b at a + 1 tests each pair once and never a digit against itself.
            EXPECT_GE(differences(s.scoreDigit[a], s.scoreDigit[b]), 10) << a << " " << b;
            EXPECT_GE(differences(s.settingDigit[a], s.settingDigit[b]), 10) << a << " " << b;
        }
    }
    for (int i = 0; i < L::kMenuItems; ++i)
        EXPECT_GE(differences(s.menuNormal[i], s.menuSelected[i]), 500) << i;
    EXPECT_GE(differences(s.soundOn, s.soundOff), 10);
    for (int a = 0; a < L::kArrows; ++a)
        EXPECT_GE(differences(s.arrowNormal[a], s.arrowPressed[a]), 20) << a;
    for (int a = 0; a < L::kGameOverPictures; ++a)
        EXPECT_GE(differences(s.gameOver[a], s.deadBlock), 200) << a;
}

TEST_F(Sheet, TheFramePiecesLeaveRoomForTheLevelBars) {
    // The bars run at x 11..14 of the left pieces and 2..5 of the right ones,
    // from y 15 of the top corners down to the last board row.
    const Sprites& s = *sprites;
    for (int y = 0; y < 20; ++y)
        for (int x = 11; x <= 14; ++x) {
            EXPECT_EQ(at(s.edgeLeft, x, y), 0);
            EXPECT_EQ(at(s.separatorLeft, x, y), 0);
            // Taking 9 off moves columns 11..14 to 2..5, the bar's place in the right-hand pieces.
            EXPECT_EQ(at(s.edgeRight, x - 9, y), 0);
            EXPECT_EQ(at(s.separatorRight, x - 9, y), 0);
            if (y >= 15) {
                EXPECT_EQ(at(s.cornerTopLeft, x, y), 0);
                EXPECT_EQ(at(s.cornerTopRight, x - 9, y), 0);
            }
        }
}

} // namespace
} // namespace game
