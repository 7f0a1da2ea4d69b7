/*
 * Checks the rules of a game of stacked drops by calling them on a game object and reading back
 * its board, score and timers. A Table joins that game to a view, a host and a random source that
 * record or script what passes between them. A test either goes through applySettings and
 * startGame or uses playing to get a running game, with setBoard where the stacks matter, and then
 * calls one rule. Board strings run from the top row down, with A, B, C for kinds 0, 1, 2. Queued
 * random numbers are used up in order, so expectations depend on the order of the draws.
 */
#include "fakes.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using testing::Table;

// Each kind takes two draws, first its shape and then its colour, and a value already in use has
// to give way to a free one. In the last case the third kind draws 1 and 3, both taken, and moves
// on to 2 and 4.
TEST(Kinds, EveryKindHasItsOwnShapeAndColourWhateverTheNumbersDrawn) {
    struct Case {
        int width, set;
        std::vector<int> numbers; // what random below n answers, in turn
    };
    const Case cases[] = {
        {3, 8, {}}, // always 0: every kind collides
        {3, 8, {7, 11, 7, 11, 7, 11, 7, 11, 7, 11, 7, 11, 7, 11, 7, 11}}, // always the last
        {7, 3, {2, 5, 2, 5, 2, 5}},
        {5, 6, {1, 3, 4, 9, 1, 3, 0, 0, 6, 2, 7, 11}},
    };
    for (const Case& c : cases) {
        Table t;
        // The four settings are board width, number of kinds, start level and sound.
        t.game.applySettings({c.width, c.set, 1, false});
        t.random.values.assign(c.numbers.begin(), c.numbers.end());
        t.game.startGame();
        std::set<int> shapes, colours;
        for (int k = 0; k < c.set; ++k) {
            shapes.insert(t.game.kinds[k].shape);
            colours.insert(t.game.kinds[k].colour);
            // The upper bounds matter when the last value is drawn again and again: the search for
            // a free one has to wrap round instead of running past the end.
            EXPECT_LT(t.game.kinds[k].shape, kShapeCount);
            EXPECT_LT(t.game.kinds[k].colour, kColourCount);
        }
        // A set drops duplicates, so its size equals the number of kinds only if no two of them
        // share a shape.
        EXPECT_EQ(shapes.size(), static_cast<std::size_t>(c.set)) << "set " << c.set;
        EXPECT_EQ(colours.size(), static_cast<std::size_t>(c.set)) << "set " << c.set;
    }
}

TEST(Kinds, CollisionsMoveToTheNextFreeShape) {
    Table t;
    t.game.applySettings({3, 3, 1, false});
    // kind 0: shape 2, colour 5; kind 1: shape 2 -> 3, colour 5 -> 6;
    // kind 2: shape 3 -> 4 (2 taken too), colour 6 -> 7.
    t.random.values = {2, 5, 2, 5, 3, 6};
    // The kinds are chosen before the first drop comes in, so the six queued numbers go to them
    // and to nothing else.
    t.game.startGame();
    EXPECT_EQ(t.game.kinds[0], (Kind{2, 5}));
    EXPECT_EQ(t.game.kinds[1], (Kind{3, 6}));
    EXPECT_EQ(t.game.kinds[2], (Kind{4, 7}));
}

// A run scores the level's base points plus the bonus for each drop beyond five. Twelve alike at
// level 9 give 18 + 7 x 9 = 81. Only the run that touches the bottom of the stack counts, but once
// it has gone the next one is examined, which is how ten drops in two kinds make two runs.
TEST(Removal, RunsOfFiveOrMoreAtTheBottomVanishAndScore) {
    struct Case {
        const char* column; // top to bottom
        int startLevel;
        const char* after;
        std::int32_t points;
        int runs;
    };
    const Case cases[] = {
        {"AAAA", 1, "AAAA", 0, 0},                // four deep: never removed
        {"BAAAA", 1, "BAAAA", 0, 0},              // bottom run of four
        {"AAAAA", 1, "", 1, 1},                   // five: base
        {"AAAAAAA", 1, "", 3, 1},                 // seven: base + 2 x bonus
        {"BAAAAA", 1, "B", 1, 1},                 // the drops above stay
        {"AAAAA", 4, "", 5, 1},                   // level 4: base 5
        {"AAAAAAA", 4, "", 13, 1},                // 5 + 2 x 4
        {"BBBBBAAAAA", 1, "", 2, 2},              // the next bottom run goes too
        {"ABBBBBBBBBBBB", 9, "A", 18 + 7 * 9, 1}, // 12 alike under one other
    };
    for (const Case& c : cases) {
        Table t;
        t.playing(3, 3, c.startLevel);
        // The C in the second column keeps the board from becoming empty, because that would bring
        // in a new drop and could change the column under test.
        t.setBoard({c.column, "C"});
        t.game.checkColumn(0);
        EXPECT_EQ(t.column(0), c.after) << c.column;
        EXPECT_EQ(t.game.score, c.points) << c.column;
        EXPECT_EQ(t.game.runs, c.runs) << c.column;
        if (c.runs > 0) {
            EXPECT_EQ(t.view.score, c.points);
            EXPECT_EQ(t.view.runs, c.runs);
            // The busy count has to be back at zero after the removal, so every raise needs its
            // matching release.
            EXPECT_EQ(t.host.busy, 0);
            EXPECT_GE(t.host.flushes, 1); // keys typed meanwhile are dropped
        }
    }
}

// The same removal runs once without a key and once with one waiting. A key takes away the pauses
// but not the steps, so the twelve 20 Hz tones sound in both rounds.
TEST(Removal, SlidesTheRunDownOneRowAStepWithPausesUnlessAKeyShortensIt) {
    for (int keys : {0, 1}) {
        Table t;
        t.playing(3, 3);
        t.setBoard({"BAAAAA", "C"});
        t.host.keys = keys;
        t.game.checkColumn(0);
        // The run starts in row 1: rows 1..12 are twelve steps.
        EXPECT_EQ(t.host.pausedMs, keys ? 0u : 12u * 200u);
        // The key that shortens the slide is used up by it and must not reach the game as a move.
        EXPECT_EQ(t.host.discarded, keys);
        // Busy is raised to one and never nested, however many steps the slide takes.
        EXPECT_EQ(t.host.maxBusy, 1);
        int twenties = 0;
        for (unsigned hz : t.host.tones)
            twenties += hz == 20;
        EXPECT_EQ(twenties, 12);
        // A removal also picks a new note row, and 4 and 5 are the two rows accepted here.
        EXPECT_TRUE(t.game.noteRow == 4 || t.game.noteRow == 5);
    }
    // Half way: the run has slid six rows and part of it has left.
    Table t;
    t.playing(3, 3);
    t.setBoard({"BAAAAA", "C"});
    t.game.checkColumn(0);
    int cellDraws = 0;
    for (const auto& d : t.view.drawn)
        cellDraws += d.what == "cell" && d.column == 0;
    // Counts the cell draws of column 0 over the whole removal: 11 down to 0 add up to 66, and
    // twelve more make 78. That is more than five cells a step, so the redrawing covers more than
    // the run itself.
    EXPECT_EQ(cellDraws, 11 + 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1 + 0 + 12);
}

// Removing the last drops must not leave the player waiting for the timer: checkColumn itself lets
// the next drop in and restarts the timer.
TEST(Removal, EmptyingTheBoardBringsADropAtOnce) {
    Table t;
    t.playing(4, 3);
    t.setBoard({"", "AAAAA"});
    t.random.values = {0, 2}; // note row; then the column of the new drop
    // An arriving drop takes its kind from the preview of its column, so kind 1 here is the B
    // expected in column 2.
    t.game.preview[2] = 1;
    t.game.checkColumn(1);
    EXPECT_EQ(t.column(1), "");
    EXPECT_EQ(t.column(2), "B");
    // Nothing four deep: the next drop comes in 3 ticks.
    EXPECT_EQ(t.game.dropTimer.duration, 3);
    // The timer restarts at the present time, so the three ticks count from this arrival and not
    // from an earlier one.
    EXPECT_EQ(t.game.dropTimer.start, t.host.now);
}

// The whole run at the bottom is taken, never part of it, and only with empty hands or the same
// kind held. Holding three B and taking two from ABB gives five and leaves A. A refused grab
// changes neither the column nor what is held.
TEST(Grab, TakesTheWholeBottomRunWhenItMatchesWhatIsHeld) {
    struct Case {
        const char* column;
        std::int16_t heldKind;
        int heldCount;
        const char* after;
        std::int16_t heldAfter;
        int countAfter;
    };
    const Case cases[] = {
        {"ABB", kNothingHeld, 0, "A", 1, 2},
        {"ABB", 1, 3, "A", 1, 5},                   // adds to what is held
        {"ABB", 0, 2, "ABB", 0, 2},                 // another kind: nothing happens
        {"", kNothingHeld, 0, "", kNothingHeld, 0}, // empty column
        {"", 2, 1, "", 2, 1},
        {"CCC", kNothingHeld, 0, "", 2, 3},
    };
    for (const Case& c : cases) {
        Table t;
        t.playing(3, 3);
        // The neighbours keep the board from emptying when CCC is taken whole, so no new drop can
        // come in and disturb the result.
        t.setBoard({"A", c.column, "A"});
        t.game.playerColumn = 1;
        t.game.heldKind = c.heldKind;
        t.game.heldCount = c.heldCount;
        t.game.grabRun();
        EXPECT_EQ(t.column(1), c.after) << c.column;
        EXPECT_EQ(t.game.heldKind, c.heldAfter) << c.column;
        EXPECT_EQ(t.game.heldCount, c.countAfter) << c.column;
    }
}

// Taking the B makes the five A the bottom run, and grabRun must have the column checked for it.
// The grabbed B stays in hand and adds nothing to the score, which is the level 1 base of 1.
TEST(Grab, AnUncoveredRunOfFiveIsRemoved) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"C", "AAAAAB", ""});
    t.game.playerColumn = 1;
    t.game.grabRun();
    EXPECT_EQ(t.game.heldKind, 1);
    EXPECT_EQ(t.game.heldCount, 1);
    EXPECT_EQ(t.column(1), "");
    EXPECT_EQ(t.game.runs, 1);
    EXPECT_EQ(t.game.score, 1);
}

TEST(Grab, RedrawsTheHeldCellAndTheAimLine) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"", "AB", ""});
    t.game.playerColumn = 1;
    t.game.grabRun();
    // The last three draws are looked up from the end, so the count is tested first; the number of
    // draws before them is left open.
    ASSERT_GE(t.view.drawn.size(), 4u);
    const auto n = t.view.drawn.size();
    // What is held is drawn first, then the old line is erased and the aim line drawn anew. Both
    // start at row 1, the first free row once B has left and A remains in row 0.
    EXPECT_EQ(t.view.drawn[n - 3], (testing::Drawn{"held", 1, 0, {Tile::Drop, {1, 1}, 0}}));
    EXPECT_EQ(t.view.drawn[n - 2], (testing::Drawn{"erase", 1, 1, {}}));
    EXPECT_EQ(t.view.drawn[n - 1], (testing::Drawn{"aim", 1, 1, {}}));
}

// Held drops go up one at a time and each is settled before the next. The board has thirteen rows,
// so a drop landing on a stack of twelve fills the bottom row and ends the game, unless it
// completes a run of five: the removal comes before the test for the end.
TEST(Throw, AddsTheHeldDropsBelowTheStack) {
    struct Case {
        const char* column;
        std::int16_t kind;
        int count;
        const char* after;
        int running;
    };
    const Case cases[] = {
        {"BB", 0, 3, "BBAAA", 1},
        {"", 2, 1, "C", 1},
        {"BBBBBBBBBBBB", 2, 1, "", 0},         // twelve deep: the drop fills the bottom row
        {"BCBCBCBAAAA", 0, 1, "BCBCBCB", 1},   // a run completed in time
        {"BCBCBCBCAAAA", 0, 1, "BCBCBCBC", 1}, // ... also when it lands in the bottom row
        {"BBBBBBBBBBB", 2, 3, "", 0},          // the second drop ends the game
    };
    for (const Case& c : cases) {
        Table t;
        t.playing(3, 3);
        t.setBoard({"A", c.column, "A"});
        t.game.playerColumn = 1;
        t.game.heldKind = c.kind;
        t.game.heldCount = c.count;
        t.game.throwHeld();
        EXPECT_EQ(t.game.running, c.running) << c.column;
        // The hand is empty afterwards even if the game ended with drops still to be thrown, as in
        // the last case.
        EXPECT_EQ(t.game.heldKind, kNothingHeld);
        // After an end the column is not compared, since the end of the game fills empty cells;
        // the text in those two cases is unused. Only the bottom cell is looked at.
        if (c.running)
            EXPECT_EQ(t.column(1), c.after) << c.column;
        else
            EXPECT_EQ(t.game.board[1][kRows - 1] == kEmpty, false) << c.column;
    }
}

TEST(Throw, NothingHeldDoesNothing) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"A", "B", "C"});
    t.game.throwHeld();
    EXPECT_TRUE(t.view.drawn.empty());
    EXPECT_EQ(t.column(1), "B");
}

// A drop flies from row 12 to the first free row. Above two B the first lands in row 2 and the
// second in row 3, which makes 11 + 10 = 21 steps with one tone each.
TEST(Throw, TheDropFliesUpWithARisingTone) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"", "BB", ""});
    t.game.playerColumn = 1;
    t.game.heldKind = 0;
    t.game.heldCount = 2;
    t.game.throwHeld();
    // First drop: rows 12 .. 2 (11 steps), second: rows 12 .. 3 (10 steps).
    std::vector<unsigned> rising;
    for (unsigned hz : t.host.tones)
        if (hz) rising.push_back(hz);
    ASSERT_EQ(rising.size(), 21u);
    EXPECT_EQ(rising.front(), 9000u);
    EXPECT_EQ(rising.back(), 10000u - 10u * 80u);
    // The flight does not use the host's pause, unlike the slide of a removed run.
    EXPECT_EQ(t.host.pausedMs, 0u);
}

// Direction 0 is left and 1 is right. At an edge the player stays put instead of wrapping to the
// other side.
TEST(Move, StaysWithinTheBoard) {
    struct Case {
        int width, from, direction, to;
    };
    const Case cases[] = {{3, 0, 0, 0}, {3, 0, 1, 1}, {3, 2, 1, 2}, {7, 6, 0, 5}, {7, 6, 1, 6}};
    for (const Case& c : cases) {
        Table t;
        t.playing(c.width, 3);
        t.game.playerColumn = c.from;
        t.game.movePlayer(c.direction);
        EXPECT_EQ(t.game.playerColumn, c.to);
        // A move that leads nowhere must not draw anything, so draws are expected exactly when the
        // column changes.
        EXPECT_EQ(t.view.drawn.empty(), c.from == c.to);
    }
}

// The new drop enters at row 0 and moves the others one row down, so AB becomes CAB. Its kind
// comes from the preview, which is then refilled by the second random number.
TEST(Arrival, PushesTheStackDownAndDrawsItsWayIn) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"", "AB", ""});
    t.game.preview[1] = 2;
    t.random.values = {1, 0}; // column 1; its next preview A
    t.game.addDrop();
    EXPECT_EQ(t.column(1), "CAB");
    EXPECT_EQ(t.game.preview[1], 0);
    const std::vector<testing::Drawn> expected = {
        {"preview", 1, 0, {Tile::Empty, {}, 0}},       {"separator", 1, 0, {Tile::Drop, {2, 2}, 0}},
        {"cell", 1, 2, {Tile::Drop, {1, 1}, 0}},       {"cell", 1, 1, {Tile::Drop, {0, 0}, 0}},
        {"cell", 1, 0, {Tile::Drop, {2, 2}, 0}},       {"preview", 1, 0, {Tile::Drop, {0, 0}, 0}},
        {"separator", 1, 0, {Tile::Separator, {}, 0}},
    };
    // The whole sequence is compared, so the order counts: the preview empties, the drop passes
    // the separator, and the cells are drawn from the bottom up before the new preview and the
    // separator return.
    EXPECT_EQ(t.view.drawn, expected);
    EXPECT_EQ(t.host.tones, (std::vector<unsigned>{2350, 0})); // note row 5, column 1
}

// The depth is judged after the arrival, and the deepest column decides: in the last case the drop
// goes to column 0 while column 2 is ten deep. From four on, the interval comes from the level's
// row and the number of kinds.
TEST(Arrival, ComesEveryThreeTicksUntilAColumnIsFourDeep) {
    struct Case {
        std::vector<std::string> board;
        int set, levelIndex;
        int interval;
    };
    const Case cases[] = {
        {{"", "", ""}, 3, 0, 3},
        {{"AB", "", ""}, 3, 0, 3},   // the new drop makes it three deep
        {{"ABC", "", ""}, 3, 0, 50}, // ... four deep: level 1, set 3
        {{"ABC", "", ""}, 8, 0, 60},
        {{"ABC", "", ""}, 5, 6, 19}, // level 7, set 5
        {{"", "", "ABCABCABCA"}, 3, 8, 5},
    };
    for (const Case& c : cases) {
        Table t;
        t.playing(3, c.set);
        // The index counts from 0, so 6 stands for level 7.
        t.game.levelIndex = c.levelIndex;
        t.setBoard(c.board);
        t.random.values = {0, 0};
        t.game.addDrop();
        EXPECT_EQ(t.game.dropTimer.duration, c.interval) << c.board[0];
    }
}

// Twelve drops pushed down by one reach row 12. The kinds alternate, so no run can be removed to
// save the game.
TEST(Arrival, FillingTheBottomRowEndsTheGame) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"ABCABCABCABC", "", ""});
    t.random.values = {0, 0};
    t.game.preview[0] = 0;
    t.game.addDrop();
    EXPECT_EQ(t.game.running, 0);
    EXPECT_EQ(t.host.offers.size(), 1u);
}

// The first rise comes after start level x period ticks and later ones a period apart. From level
// 5 that is tick 500, then 600, 700 and 800, where level 9 is reached.
TEST(Level, RisesAfterTheStartLevelHasLastedItsTimeThenEveryPeriod) {
    const int period = 100;
    struct Case {
        int startLevel;
        std::vector<std::pair<int, int>> rises; // tick of the game clock, new level
    };
    const Case cases[] = {
        {1, {{100, 2}, {200, 3}, {300, 4}, {400, 5}, {500, 6}, {600, 7}, {700, 8}, {800, 9}}},
        {5, {{500, 6}, {600, 7}, {700, 8}, {800, 9}}},
        {9, {}},
    };
    for (const Case& c : cases) {
        Table t;
        t.playing(3, 3, c.startLevel);
        t.game.levels.ticksPerLevel = period;
        std::vector<std::pair<int, int>> rises;
        // The loop goes on well past tick 800 to show that level 9 is the last and that nothing
        // rises beyond it.
        for (int tick = 1; tick <= 1200; ++tick) {
            // Time is set relative to the start of the game clock, as levels are measured from
            // there and not from the host's zero.
            t.host.now = t.game.gameClock.start + static_cast<std::uint32_t>(tick);
            const int before = t.game.levelIndex;
            t.game.updateLevel();
            if (t.game.levelIndex != before) rises.push_back({tick, t.game.levelIndex + 1});
        }
        EXPECT_EQ(rises, c.rises) << "start level " << c.startLevel;
        if (c.startLevel == 9) {
            EXPECT_TRUE(t.view.bands.empty());
            EXPECT_EQ(t.view.resets, 0);
        }
    }
}

// Ticks 20 to 180 give nine bands, numbers 0 to 8. The rise at 200 gives band 9, and ticks 220,
// 240 and 260 give three more, thirteen in all.
TEST(Level, BarsFillInStepsOfTwentyTicksOverTheStayThenOverEachLevel) {
    Table t;
    t.playing(3, 3, 2);
    t.game.levels.ticksPerLevel = 100;
    for (int tick = 1; tick <= 260; ++tick) {
        t.host.now = t.game.gameClock.start + static_cast<std::uint32_t>(tick);
        t.game.updateLevel();
    }
    // Start level 2: the bars span 200 ticks until the first rise, then 100.
    ASSERT_EQ(t.view.bands.size(), 13u);
    EXPECT_EQ(t.view.bands[0].earlier, 0);
    EXPECT_EQ(t.view.bands[0].later, 20);
    EXPECT_EQ(t.view.bands[0].span, 200);
    EXPECT_EQ(t.view.bands[9].earlier, 0); // the rise at 200 starts the bars anew
    EXPECT_EQ(t.view.bands[9].later, 0);
    EXPECT_EQ(t.view.bands[9].span, 100);
    EXPECT_EQ(t.view.bands[12].later, 60);
    EXPECT_EQ(t.view.resets, 1);
    EXPECT_EQ(t.view.level, 3);
}

// Empty cells become dead blocks while drops stay where they are, then nine pictures are drawn
// over the column passed to endGame.
TEST(GameOver, FillsTheEmptyCellsWithDeadBlocksAndShowsThePictures) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"AB", "ABCABCABCABCA", ""});
    t.game.score = 42;
    t.game.levelIndex = 3;
    t.game.endGame(1);
    EXPECT_EQ(t.game.running, 0);
    EXPECT_EQ(t.column(0), "AB###########");
    EXPECT_EQ(t.column(2), "#############");
    EXPECT_EQ(t.column(1), "ABCABCABCABCA"); // drops stay
    // The pictures over column 1, a dead block in the middle.
    std::vector<Tile> pictures;
    // Column 1 is already full, so filling draws nothing there and every cell draw in it belongs
    // to the pictures.
    for (const auto& d : t.view.drawn)
        if (d.what == "cell" && d.column == 1) pictures.push_back(d.tile);
    ASSERT_EQ(pictures.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        // The dead block in the middle uses no picture number, so those after it are one behind
        // their place: the sixth cell shows picture 4.
        if (k == 4)
            EXPECT_EQ(pictures[k].type, Tile::Dead);
        else
            EXPECT_EQ(pictures[k], (Tile{Tile::GameOver, {}, k < 4 ? k : k - 1}));
    }
    EXPECT_EQ(t.host.waits, std::vector<int>{4});
    EXPECT_EQ(t.host.state, InputState::NameEntry);
    ASSERT_EQ(t.host.offers.size(), 1u);
    EXPECT_EQ(t.host.offers[0].score, 42u);
    // The offered level counts from 1, so index 3 is offered as 4.
    EXPECT_EQ(t.host.offers[0].level, 4);
    EXPECT_EQ(t.host.busy, 0);
    // 11 + 13 cells filled and 9 pictures, 50 ms each.
    EXPECT_EQ(t.host.pausedMs, (11u + 13u + 9u) * 50u);
}

TEST(GameOver, AKeyAfterTheFourthCellEndsTheAnimation) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"", "", "ABCABCABCABCA"});
    t.host.keys = 1; // typed before the end: dropped with the first cells
    t.game.endGame(2);
    EXPECT_EQ(t.host.discarded, 0);
    // Two empty columns make 26 cells, and with nine pictures that is 35 pauses of 50 ms, the full
    // length.
    EXPECT_EQ(t.host.pausedMs, (26u + 9u) * 50u);

    // A key that arrives after the fourth cell cuts the show short.
    Table u;
    u.playing(3, 3);
    u.setBoard({"", "", "ABCABCABCABCA"});
    // The key arrives at the sixth pause, after the early cells during which waiting keys are
    // thrown away.
    u.host.keyAtPause = 6;
    u.game.endGame(2);
    EXPECT_EQ(u.host.discarded, 1);
    // Six pauses make 300 ms; the rest is done without waiting.
    EXPECT_EQ(u.host.pausedMs, 6u * 50u);
    EXPECT_EQ(u.column(0), "#############"); // the cells are filled all the same
}

// An abort sets running to -1, which tells it from a game that ended with 0, and offers no score
// to the table.
TEST(Abort, ClearsTheBoardWithoutAnEnd) {
    Table t;
    t.playing(3, 3);
    t.setBoard({"AB", "C", ""});
    t.game.heldKind = 1;
    t.game.abortGame();
    EXPECT_EQ(t.game.running, -1);
    EXPECT_EQ(t.column(0), "");
    EXPECT_EQ(t.game.heldKind, kNothingHeld);
    EXPECT_EQ(t.game.preview[0], kNoPreview);
    EXPECT_TRUE(t.host.offers.empty());
    EXPECT_EQ(t.view.resets, 1);
    int noPreview = 0;
    for (const auto& d : t.view.drawn)
        noPreview += d.what == "preview" && d.tile.type == Tile::NoPreview;
    // Each of the three columns has its preview drawn as absent, besides the value being cleared
    // in the game.
    EXPECT_EQ(noPreview, 3);
}

TEST(Start, PreparesAnEmptyBoardAndLetsTheFirstDropIn) {
    Table t;
    t.game.applySettings({4, 5, 3, true});
    // A score and a held kind left from an earlier game must not survive the start.
    t.game.score = 99;
    t.game.heldKind = 2;
    t.host.best = 1234;
    t.game.startGame();
    EXPECT_EQ(t.game.running, 1);
    EXPECT_EQ(t.host.state, InputState::Playing);
    EXPECT_EQ(t.game.levelIndex, 2);
    EXPECT_EQ(t.game.score, 0);
    EXPECT_EQ(t.view.best, 1234u);
    EXPECT_EQ(t.game.heldKind, kNothingHeld);
    // Only one drop may be on the board, wherever it fell, and its column must have a fresh
    // preview like the others.
    int drops = 0;
    for (int c = 0; c < 4; ++c) {
        drops += static_cast<int>(t.column(c).size());
        EXPECT_GE(t.game.preview[c], 0);
        EXPECT_LT(t.game.preview[c], 5);
    }
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(t.view.resets, 1);
    EXPECT_EQ(t.game.dropTimer.duration, 3);
    // Only the first three tones are compared, because the first drop adds its own after the start
    // signal.
    EXPECT_EQ((std::vector<unsigned>(t.host.tones.begin(), t.host.tones.begin() + 3)),
              (std::vector<unsigned>{2000, 1000, 0}));
}

TEST(Start, SilentWithSoundOff) {
    Table t;
    t.game.applySettings({4, 5, 3, false});
    t.game.startGame();
    t.game.playerColumn = 0;
    t.game.heldKind = 0;
    // Five alike also complete a run, so the silence covers the removal as well as the start, the
    // arrival and the flight.
    t.game.heldCount = 5;
    t.game.throwHeld();
    EXPECT_TRUE(t.host.tones.empty());
}

TEST(GameOver, ANegativeScoreIsOfferedAsNoScore) {
    // Negative base points in a hand-edited level table can drive the score
    // below zero; it must not reach the table as a huge number.
    for (std::int32_t score : {-5, 0, 7}) {
        Table t;
        t.playing(3, 3);
        t.setBoard({"", "", "ABCABCABCABCA"});
        t.game.score = score;
        t.game.endGame(2);
        ASSERT_EQ(t.host.offers.size(), 1u) << score;
        // Converted as it stands, -5 would become 4294967291. A score of 0 is still offered, so
        // the number of offers stays one.
        EXPECT_EQ(t.host.offers[0].score, static_cast<std::uint32_t>(score > 0 ? score : 0))
            << score;
    }
}

} // namespace
} // namespace game
