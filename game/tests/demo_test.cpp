// The demonstration player's choices, on boards given as columns of letters
// from the top row down ('A' is kind 0).
#include "fakes.h"
#include "game/banner.h"
#include "game/demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::Table;

const char* keyName(int key) {
    switch (key) {
    case kKeyLeft:
        return "Left";
    case kKeyRight:
        return "Right";
    case kKeyUp:
        return "Up";
    case kKeyDown:
        return "Down";
    case 0:
        return "none";
    }
    return "?";
}

TEST(DemoPlayer, ChoosesItsKeyFromTheBoard) {
    struct Case {
        const char* what;
        std::vector<std::string> columns;
        int player;
        char held; // ' ' for nothing
        int heldCount;
        int key;
    };
    const std::string twelve = "ABABABABABAB", eleven = "BABABABABAB";
    const Case cases[] = {
        // A stack about to reach the bottom wins over everything, the
        // leftmost of the lowest first.
        {"row 11 left of the player",
         {"CC", "DD", "E" + eleven, "CC", "E" + eleven},
         3,
         ' ',
         0,
         kKeyLeft},
        {"row 11 under the player",
         {"CC", "DD", "E" + eleven, "CC", "E" + eleven},
         2,
         ' ',
         0,
         kKeyDown},
        {"row 12 beats row 11", {"C" + eleven, "CC", "D" + twelve}, 0, ' ', 0, kKeyRight},
        {"row 10 is not yet urgent", {"CA", "DA", "ABABABABABA"}, 0, ' ', 0, kKeyDown},
        // Pairs at the bottoms: the longer bottom run is grabbed.
        {"A-runs of 2 and 3", {"BAA", "CAAA", "D"}, 0, ' ', 0, kKeyRight},
        {"A-runs of 2 and 3, under it", {"BAA", "CAAA", "D"}, 1, ' ', 0, kKeyDown},
        {"equal runs: the leftmost", {"D", "BAA", "CAA"}, 1, ' ', 0, kKeyDown},
        // Then held A with the only other A at the bottom of column 0: throw.
        {"held A joins the only A run", {"BAA", "C", "D"}, 1, 'A', 3, kKeyLeft},
        {"held A joins the only A run, under it", {"BAA", "C", "D"}, 0, 'A', 3, kKeyUp},
        // Held A and two columns end in A: collect more from the longer.
        {"collect more of the held kind", {"A", "BAA", "C"}, 2, 'A', 2, kKeyLeft},
        {"collect more, under it", {"A", "BAA", "C"}, 1, 'A', 2, kKeyDown},
        // Buried pairs: the partner column is grabbed to uncover the kind.
        {"buried partner", {"A", "AB", "C"}, 0, ' ', 0, kKeyRight},
        {"buried partner, under it", {"A", "AB", "C"}, 1, ' ', 0, kKeyDown},
        {"nothing to pair", {"A", "B", "C"}, 1, ' ', 0, 0},
        {"empty board", {"", "", ""}, 1, ' ', 0, 0},
        // Five or more held of a kind nowhere else: into the shortest column,
        // the rightmost on a tie.
        {"five into the shortest", {"BCD", "E", "BC", "F", "GBC"}, 0, 'A', 5, kKeyRight},
        {"five, under the shortest", {"BCD", "E", "BC", "F", "GBC"}, 3, 'A', 5, kKeyUp},
        {"six, one shortest", {"BCD", "", "BC", "F"}, 3, 'A', 6, kKeyLeft},
        // Fewer held, a pair at the bottoms elsewhere: out of its way.
        {"out of the pair's way", {"BC", "C", "DDD", "EF"}, 2, 'A', 2, kKeyRight},
        {"out of the pair's way, there", {"BC", "C", "DDD", "EF"}, 3, 'A', 2, kKeyUp},
        {"out of the buried pair's way", {"CB", "BD", "EFG", "HHHH"}, 3, 'A', 1, kKeyLeft},
        // Only the held kind buried somewhere: not on top of it.
        {"held kind buried", {"AB", "CDE", "FGH"}, 0, 'A', 1, kKeyRight},
        {"held kind buried, empty column", {"AB", "", "EFG"}, 0, 'A', 1, kKeyRight},
        {"held kind nowhere, nothing to do", {"B", "C", "D"}, 0, 'A', 1, 0},
    };
    for (const Case& c : cases) {
        Table t;
        t.playing(static_cast<int>(c.columns.size()), 8);
        t.setBoard(c.columns);
        t.game.playerColumn = c.player;
        t.game.heldKind = c.held == ' ' ? kNothingHeld : static_cast<std::int16_t>(c.held - 'A');
        t.game.heldCount = c.heldCount;
        EXPECT_STREQ(keyName(DemoPlayer::decide(t.game)), keyName(c.key)) << c.what;
    }
}

TEST(DemoPlayer, TheSearchesFindTheLongestRunLeftmostAndKeepThePartnerOfTheChosenColumn) {
    Table t;
    t.playing(5, 8);
    // Bottom runs: A(1), A(2), C(3) alone, B(1), B buried in column 0.
    t.setBoard({"BA", "DAA", "CCC", "EB", "A"});
    EXPECT_EQ(bottomRunOf(t.game, 0), (RunInfo{0, 1, 2, 2}));
    EXPECT_EQ(bottomRunOf(t.game, 0, 1), (RunInfo{0, 0, 1, 1}));
    EXPECT_EQ(bottomRunOf(t.game, 5), RunInfo{});
    EXPECT_EQ(lowestRunOf(t.game, 1), (RunInfo{1, 0, 0, 1}));
    EXPECT_EQ(lowestRunOf(t.game, 1, 0), (RunInfo{1, 3, 1, 1}));
    EXPECT_EQ(countBottomKind(t.game, 0), 3);
    // Column 2's run of three beats the others but pairs with nothing; the
    // partner stays that of column 1.
    const RunPair bottoms = pairAtBottoms(t.game);
    EXPECT_EQ(bottoms.first, (RunInfo{0, 1, 2, 2}));
    EXPECT_EQ(bottoms.partner, (RunInfo{0, 0, 1, 1}));
    const RunPair buried = pairBuried(t.game);
    EXPECT_EQ(buried.first, (RunInfo{0, 1, 2, 2}));
    EXPECT_EQ(buried.partner, (RunInfo{0, 0, 1, 1}));
    // Heights 2, 3, 3, 2, 1.
    EXPECT_EQ(emptiestColumn(t.game), 4);
    EXPECT_EQ(emptiestColumn(t.game, 4), 3);
    EXPECT_EQ(emptiestColumn(t.game, 4, 3), 0);
}

TEST(DemoPlayer, PausesTheShorterTheDeeperTheStacksReach) {
    struct Case {
        std::vector<std::string> columns;
        unsigned ms;
    };
    const Case cases[] = {
        {{"", "A", ""}, 240},
        {{"", "", ""}, 240},
        {{"AAAA", "B", ""}, 180},
        {{"ABABABABABAB", "B", ""}, 20},
        {{"A", "ABABABABABABA", ""}, 0},
    };
    for (const Case& c : cases) {
        Table t;
        t.playing(3, 3);
        t.setBoard(c.columns);
        std::vector<unsigned> pauses;
        DemoPlayer player(t.game, [&](unsigned ms) { pauses.push_back(ms); });
        player.chooseDemoKey();
        EXPECT_EQ(pauses, std::vector<unsigned>{c.ms}) << c.columns[0] << "|" << c.columns[1];
    }
}

TEST(DemoKeys, PlayWhilePlayingAndTypeTheDemoNameInTheTable) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"BAA", "CAAA", "D"});
    t.game.playerColumn = 0;
    std::vector<unsigned> pauses;
    DemoKeys keys(t.game, [&](unsigned ms) { pauses.push_back(ms); });
    EXPECT_EQ(keys.nextKey(InputState::Idle), 0);
    EXPECT_EQ(keys.nextKey(InputState::Playing), kKeyRight);
    keys.start();
    std::string typed;
    for (int key; (key = keys.nextKey(InputState::NameEntry)) != kKeyEnter;)
        typed += static_cast<char>(key);
    EXPECT_EQ(typed, kDemoName);
    EXPECT_EQ(keys.nextKey(InputState::NameEntry), kKeyEnter);
    // 180 ms before the move (the lowest drop is in row 3), 300 ms before
    // each character.
    ASSERT_EQ(pauses.size(), 13u);
    EXPECT_EQ(pauses[0], 180u);
    for (std::size_t i = 1; i < pauses.size(); ++i)
        EXPECT_EQ(pauses[i], 300u);
}

} // namespace
} // namespace game
