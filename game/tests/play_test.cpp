// The title menu, the play loop and the demonstration end to end: the
// program in-process on a headless machine, driven by scripts on the
// virtual clock (and, for a whole game, by a player at the keyboard).
#include "game/demo.h"
#include "score_bytes.h"
#include "session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace game {
namespace {

namespace fs = std::filesystem;
using pc::testkit::pagePicture;
using pc::testkit::Picture;
using testing::load;
using testing::pageShows;
using testing::save;
using testing::Session;
using testing::operator+;

constexpr const char* kAfterStartUp = "wait 9000\n";

// The menu as drawn: the selected item marked, every other one plain.
void expectMenu(const Session& s, int selected, const std::string& what) {
    const Sprites& sp = s.program.sprites();
    for (int i = 0; i < layout::kMenuItems; ++i) {
        const auto& sprite = i == selected ? sp.menuSelected[i] : sp.menuNormal[i];
        EXPECT_TRUE(pageShows(0, sprite, place::kMenuX, place::menuY(i))) << what << " item " << i;
    }
}

TEST(TitleMenu, UpAndDownWrapAround) {
    struct Case {
        const char* keys;
        int selected;
    };
    const Case cases[] = {
        {"", 0},
        {"key Up\n", 6},
        {"key Up\nkey Down\n", 0},
        {"key Down 7\n", 0},
        {"key Down 3\nkey Up\n", 2},
        {"key Up 2\n", 5},
        {"key x\nkey F10\nkey Tab\n", 0}, // other keys do nothing
    };
    for (const Case& c : cases) {
        Session s(std::string(kAfterStartUp) + c.keys);
        ASSERT_TRUE(s.runUntilScriptEnds());
        EXPECT_EQ(s.program.selectedItem(), c.selected) << c.keys;
        expectMenu(s, c.selected, c.keys);
    }
}

TEST(TitleMenu, KeysAnItemHasNoUseForChangeNothing) {
    struct Case {
        int item;
        const char* keys;
    };
    const Case cases[] = {
        {layout::kLevel, "key Enter\nkey Space\n"},       {layout::kSet, "key Enter\nkey Space\n"},
        {layout::kWidth, "key Enter\nkey Space\n"},       {layout::kPlay, "key Left\nkey Right\n"},
        {layout::kHighScores, "key Left\nkey Right\n"},   {layout::kSound, "key Left\nkey Right\n"},
        {layout::kSaveSettings, "key Left\nkey Right\n"},
    };
    for (const Case& c : cases) {
        testing::TempDir shots;
        const fs::path before = shots.path / "before.png", after = shots.path / "after.png";
        const std::string select =
            c.item > 0 ? "key Down " + std::to_string(c.item) + "\n" : std::string();
        Session s(std::string(kAfterStartUp) + select + "snap " + before.string() + "\n" + c.keys +
                  "snap " + after.string() + "\n");
        const Settings settings = s.program.game().settings;
        ASSERT_TRUE(s.runUntilScriptEnds());
        const auto a = pc::testkit::loadPng(before.string());
        const auto b = pc::testkit::loadPng(after.string());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->pixels, b->pixels) << c.item;
        EXPECT_EQ(s.program.game().settings, settings) << c.item;
        EXPECT_FALSE(fs::exists(s.file("globrain.cfg"))) << c.item;
        EXPECT_EQ(pc::elapsedMs() / 1000, 9u) << c.item; // no game, no table
    }
}

TEST(TitleMenu, LeftAndRightChangeTheSettingsWithinTheirRangesAndSaveWritesThem) {
    // Level up three times and once past 9; set down past 3; width down to
    // 5; sound off with Enter and on and off again with S and s; save.
    // Typed 40 ms apart, so that every click sounds whole before the next.
    std::string keys;
    for (const char* key : {"Down", "Down", "Right", "Right", "Right", "Down", "Left",
                            "Left", "Left", "Left",  "Left",  "Left",  "Down", "Left",
                            "Left", "Down", "Enter", "S",     "s",     "Down", "Enter"})
        keys += std::string("key ") + key + "\nwait 40\n";
    Session s(std::string(kAfterStartUp) + keys);
    ASSERT_TRUE(s.runUntilScriptEnds());
    const Game& g = s.program.game();
    EXPECT_EQ(g.settings, (Settings{5, 3, 4, false}));
    EXPECT_EQ(g.levelIndex, 3);
    EXPECT_EQ(g.playerColumn, 2);
    EXPECT_EQ(load(s.file("globrain.cfg")), (testing::Bytes{5, 0, 3, 0, 4, 0, 0, 0}));
    const Sprites& sp = s.program.sprites();
    EXPECT_TRUE(pageShows(0, sp.settingDigit[4], place::kValueX, place::kLevelY));
    EXPECT_TRUE(pageShows(0, sp.settingDigit[3], place::kValueX, place::kSetY));
    EXPECT_TRUE(pageShows(0, sp.settingDigit[5], place::kValueX, place::kWidthY));
    EXPECT_TRUE(pageShows(0, sp.soundOff, place::kValueX, place::kSoundY));
    // The arrow keys are back in their normal state, and clicked on the
    // way while the sound was on.
    for (int a = 0; a < layout::kArrows; ++a)
        EXPECT_TRUE(pageShows(0, sp.arrowNormal[a], place::kArrows[a].x, place::kArrows[a].y));
    int clicks = 0;
    for (const auto& t : pc::testing::tones())
        clicks += t.hz == 30 || t.hz == 70;
    EXPECT_EQ(clicks, 5 + 8); // Down five times and Left eight times with the sound on
}

TEST(TitleMenu, TheSetAndWidthShowTheirBestScores) {
    Session s(std::string(kAfterStartUp) + "key Down 3\nkey Left\nkey Down\nkey Left\n");
    save(s.file("GLOBRAIN.RES"),
         testing::block(7, 7, 1, {{"a", 321}}) + testing::block(6, 7, 1, {{"b", 45678}}));
    ASSERT_TRUE(s.runUntilScriptEnds());
    EXPECT_EQ(s.program.best(), 45678u);
    const Sprites& sp = s.program.sprites();
    const int digits[] = {4, 5, 6, 7, 8};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pageShows(0, sp.scoreDigit[digits[i]], place::kBestX + 26 * i, place::kBestY));
}

// The pixels of the board area of the widest board.
std::vector<std::uint32_t> boardArea(const Picture& p) {
    std::vector<std::uint32_t> out;
    for (int y = place::gridY(0); y < place::gridY(place::kPlayerRow + 1); ++y)
        for (int x = place::gridX(0); x < place::gridX(kMaxWidth + 2); ++x)
            out.push_back(p.at(x, y));
    return out;
}

TEST(TitleMenu, WidthAtItsLimitsLeavesTheBoardAlone) {
    for (int width : {3, 7}) {
        testing::TempDir shots;
        const fs::path before = shots.path / "before.png", after = shots.path / "after.png";
        Session s(std::string(kAfterStartUp) + "key Down 4\nsnap " + before.string() + "\n" +
                  (width == 3 ? "key Left\n" : "key Right\n") + "snap " + after.string() + "\n");
        save(s.file("globrain.cfg"), {static_cast<std::uint8_t>(width), 0, 8, 0, 1, 0, 1, 0});
        ASSERT_TRUE(s.runUntilScriptEnds());
        const auto a = pc::testkit::loadPng(before.string());
        const auto b = pc::testkit::loadPng(after.string());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(boardArea(*a), boardArea(*b)) << width;
        EXPECT_EQ(s.program.game().settings.width, width);
    }
}

TEST(TitleMenu, AWidthChangeClearsTheOldBoardAndCentresTheMarker) {
    struct Case {
        const char* keys;
        int width, column;
    };
    const Case cases[] = {{"key Left 4\n", 3, 1}, {"key Left\n", 6, 3}, {"key Left 2\n", 5, 2}};
    for (const Case& c : cases) {
        // A game first, aborted with F10, leaves empty cells all over the
        // board and the player at the right.
        Session s(std::string(kAfterStartUp) + "key Enter\nwait 3000\nkey Right 3\nkey F10\n" +
                  "key Down 4\n" + c.keys);
        ASSERT_TRUE(s.runUntilScriptEnds());
        const Game& g = s.program.game();
        EXPECT_EQ(g.settings.width, c.width) << c.keys;
        EXPECT_EQ(g.playerColumn, c.column) << c.keys;
        const Sprites& sp = s.program.sprites();
        const auto p = pagePicture(0);
        const int w = c.width, bottom = place::gridY(place::kPlayerRow);
        EXPECT_TRUE(pageShows(0, sp.cornerTopRight, place::gridX(w + 1), place::gridY(0)));
        EXPECT_TRUE(pageShows(0, sp.separatorLast, place::gridX(w), place::gridY(2)));
        EXPECT_TRUE(pageShows(0, sp.markerLeft, place::gridX(c.column), bottom));
        EXPECT_TRUE(pageShows(0, sp.emptyHand, place::gridX(c.column + 1), bottom));
        EXPECT_TRUE(pageShows(0, sp.markerRight, place::gridX(c.column + 2), bottom));
        // Inside the new frame and where the old board was: black.
        const pc::testkit::Region inside{place::gridX(1), place::gridY(3), place::gridX(w + 1) - 1,
                                         place::gridY(kRows + 3) - 1};
        EXPECT_EQ(pc::testkit::countColour(p, 0, inside),
                  (inside.x2 - inside.x1 + 1) * (inside.y2 - inside.y1 + 1))
            << c.keys;
        const pc::testkit::Region old{place::gridX(w + 2), place::gridY(0),
                                      place::gridX(kMaxWidth + 2) - 1,
                                      place::gridY(place::kPlayerRow + 1) - 1};
        EXPECT_EQ(pc::testkit::countColour(p, 0, old),
                  (old.x2 - old.x1 + 1) * (old.y2 - old.y1 + 1))
            << c.keys;
    }
}

TEST(Demonstration, StartsAfterTwentyIdleSecondsAndAKeyReturnsToTheMenu) {
    testing::TempDir shots;
    const fs::path before = shots.path / "before.png", during = shots.path / "during.png";
    Session s(std::string(kAfterStartUp) + "key Down\nwait 19000\nsnap " + before.string() +
              "\nwait 25000\nsnap " + during.string() + "\nkey Space\n");
    ASSERT_TRUE(s.runUntilScriptEnds());
    const auto a = pc::testkit::loadPng(before.string());
    const auto b = pc::testkit::loadPng(during.string());
    ASSERT_TRUE(a && b);
    const Sprites& sp = s.program.sprites();
    const int x = place::kMenuX, y = place::menuY(0);
    // Not yet after 19 seconds; then the label over Play.
    EXPECT_FALSE(testing::shows(*a, sp.demoLabel, x, y, true));
    EXPECT_TRUE(testing::shows(*b, sp.demoLabel, x, y, true));
    const Game& g = s.program.game();
    // The key ended the game as F10 does: an empty board, no table.
    EXPECT_EQ(g.running, -1);
    EXPECT_TRUE(g.boardEmpty());
    EXPECT_FALSE(s.program.keyboard().demo());
    EXPECT_FALSE(fs::exists(s.file("GLOBRAIN.RES")));
    // Back in the menu with the item chosen before.
    EXPECT_EQ(s.program.selectedItem(), 1);
    expectMenu(s, 1, "after the demo");
}

TEST(Demonstration, PlaysByItselfAndScores) {
    // 20 s idle, 2 s label, then five minutes of demonstration.
    Session s(std::string(kAfterStartUp) + "wait 320000\n");
    ASSERT_TRUE(s.runUntilScriptEnds());
    const Game& g = s.program.game();
    EXPECT_TRUE(s.program.keyboard().demo());
    EXPECT_GT(g.score, 0);
    EXPECT_GT(g.runs, 0);
}

// Key codes as the BIOS gives them.
std::uint16_t bios(int key) {
    return static_cast<std::uint16_t>(key >= 256 ? (key - 256) << 8 : key);
}

TEST(PlayLoop, TwoArrowKeysTypedTogetherMoveThePlayerOnce) {
    Session s(std::string(kAfterStartUp) + "key Enter\nwait 5000\n");
    bool typed = false;
    pc::setTickHook([&] {
        if (typed || s.program.keyboard().state() != InputState::Playing ||
            s.program.keyboard().busy())
            return;
        typed = true;
        pc::testing::hostKey(bios(kKeyLeft));
        pc::testing::hostKey(bios(kKeyLeft));
    });
    ASSERT_TRUE(s.runUntilScriptEnds());
    EXPECT_TRUE(typed);
    EXPECT_EQ(s.program.game().playerColumn, 2);
}

// Someone at the keyboard: plays the demo player's moves until the first
// run is removed and then lets the game run out; types a name when the
// table asks for one; presses Esc back in the menu.
struct Player {
    explicit Player(Session& session) : s(session) {}
    Session& s;
    bool named = false;
    std::optional<Picture> table;
    std::uint32_t score = 0;
    int runs = 0;
    unsigned typedAt = 0, tick = 0;
    pc::DateTime date{};

    void operator()() {
        ++tick;
        Keyboard& k = s.program.keyboard();
        const Game& g = s.program.game();
        if (named && !table && tick > typedAt + 20) table = pagePicture(1);
        if (pc::peekKey() != 0 || k.busy()) return;
        if (k.state() == InputState::Playing && g.running > 0 && g.score == 0) {
            if (const int key = DemoPlayer::decide(g)) pc::testing::hostKey(bios(key));
        } else if (k.state() == InputState::NameEntry && pc::visiblePage() == 1 && !named) {
            named = true;
            score = static_cast<std::uint32_t>(g.score);
            runs = g.runs;
            for (char ch : std::string("Zoe"))
                pc::testing::hostKey(static_cast<std::uint8_t>(ch));
            pc::testing::hostKey(bios(kKeyEnter));
            typedAt = tick;
            date = pc::now();
        } else if (named && table && k.state() == InputState::Idle) {
            pc::testing::hostKey(0x011B); // Esc
        }
    }
};

TEST(PlayLoop, AGamePlayedToItsEndOffersItsScoreAndSavesTheName) {
    Session s(std::string(kAfterStartUp) + "key Enter\nwait 3600000\n", "2009-07-04T12:00:00");
    Player player(s);
    pc::setTickHook([&] { player(); });
    EXPECT_EQ(s.program.run(), 0); // Esc in the menu
    ASSERT_TRUE(player.named);
    ASSERT_GT(player.score, 0u);
    const ScoreTable t = readTable(load(s.file("GLOBRAIN.RES")), 7, 8);
    ASSERT_EQ(t.count, 1);
    const ScoreEntry& e = t.entries[0];
    EXPECT_EQ(e.name, "Zoe");
    EXPECT_EQ(e.score, player.score);
    EXPECT_EQ(e.runs, player.runs);
    EXPECT_EQ(e.startLevel, 1);
    EXPECT_GE(e.levelReached, 1);
    EXPECT_EQ(e.year, player.date.year);
    EXPECT_EQ(e.month, player.date.month);
    EXPECT_EQ(e.day, player.date.day);
    ASSERT_TRUE(player.table);
    char line[64];
    std::snprintf(line, sizeof line, "%u->%u %5u   %5u  %02d.%02d.%02d", 1u,
                  unsigned(e.levelReached), unsigned(e.runs), unsigned(e.score), player.date.day,
                  player.date.month, player.date.year % 100);
    EXPECT_TRUE(pc::testkit::findText(*player.table, line, 8)) << line;
    EXPECT_TRUE(pc::testkit::findText(*player.table, "Zoe", 8));
    // The best score on the playing screen is the new one; the level shows
    // the start level again.
    EXPECT_EQ(s.program.best(), player.score);
    EXPECT_EQ(s.program.game().levelIndex, 0);
}

TEST(PlayLoop, AListenerHearsTheStartTheScoresTheEndAndTheTable) {
    const testing::TempDir dir;
    const fs::path log = dir.path / "said.log";
    Session s(std::string(kAfterStartUp) + "key Enter\nwait 3600000\n", "2009-07-04T12:00:00",
              log.string());
    Player player(s);
    pc::setTickHook([&] { player(); });
    EXPECT_EQ(s.program.run(), 0);
    ASSERT_TRUE(player.named);
    const ScoreTable t = readTable(load(s.file("GLOBRAIN.RES")), 7, 8);
    ASSERT_EQ(t.count, 1);
    const std::vector<std::string> heard = testing::announcements(log);
    const auto start =
        std::find(heard.begin(), heard.end(), "assertive Game started: level 1, set 8, width 7");
    ASSERT_NE(start, heard.end());
    const std::string over = "assertive Game over: score " + std::to_string(player.score) + ", " +
                             std::to_string(player.runs) + " drops, level " +
                             std::to_string(t.entries[0].levelReached);
    const auto end = std::find(start, heard.end(), over);
    ASSERT_NE(end, heard.end()) << over;
    // Between them only the score, as it rises, and the levels reached.
    std::string lastScore;
    for (auto line = start + 1; line != end; ++line) {
        if (line->rfind("polite Score ", 0) == 0)
            lastScore = line->substr(13);
        else
            EXPECT_EQ(line->rfind("polite Level ", 0), 0u) << *line;
    }
    EXPECT_EQ(lastScore, std::to_string(player.score));
    const std::vector<std::string> after(end + 1, heard.end());
    const std::vector<std::string> table = {
        "polite High scores, width 7, set 8",
        "polite 1: your score, " + std::to_string(player.score) + " points",
        "polite Type your name, Enter when done",
        "assertive Z",
        "assertive o",
        "assertive e",
        "polite Name Zoe. Any key returns to the menu",
        "assertive Menu: Play",
    };
    EXPECT_EQ(after, table);
}

TEST(PlayLoop, EscEndsTheProgramFromAnywhere) {
    const char* scripts[] = {
        "key Enter\nwait 2000\nkey Esc\n",           // in a game
        "key Enter\nwait 100000\nkey Esc\n",         // much later
        "key Down\nkey Enter\nwait 1000\nkey Esc\n", // the table screen
        "wait 25000\nkey Esc\n",                     // a demonstration
    };
    for (const char* script : scripts) {
        Session s(std::string(kAfterStartUp) + script);
        EXPECT_EQ(s.program.run(), 0) << script;
        EXPECT_EQ(pc::videoMode(), pc::kTextMode) << script;
    }
}

// A throw's notes rise as a sweep: the first the shortest length of a
// tone, then every flight step a short step after another, the game never
// held up.
TEST(Sound, AThrowsRisingNotesSoundAsASweepEveryStepInOrder) {
    testing::TempDir dir;
    const fs::path log = dir.path / "sound.log";
    pc::Settings settings = testing::sessionSettings("wait 100000\n", "2024-03-05T10:00:00");
    settings.soundLog = log.string();
    pc::testing::HeadlessMachine machine(settings);
    pc::testing::recordTones();
    Program program(testing::bin(), [&](const char* name) -> const char* {
        static std::string velk;
        velk = dir.path.string();
        return std::string(name) == "VELK" ? velk.c_str() : nullptr;
    });
    program.startUp();
    Game& g = program.game();
    g.clearBoard();
    g.playerColumn = 3;
    g.heldKind = 0;
    g.heldCount = 3;
    const std::size_t before = pc::testing::tones().size();
    const std::uint64_t start = pc::elapsedMs();
    g.throwHeld();
    EXPECT_EQ(pc::elapsedMs(), start);
    pc::testing::advanceMs(500); // the sound plays out
    const auto tones = pc::testing::tones();
    ASSERT_GT(tones.size(), before);
    const std::vector<pc::testing::Tone> thrown(tones.begin() + static_cast<long>(before),
                                                tones.end());
    // Three drops up the empty column: 13, 12 and 11 flight steps, all of
    // them heard, rising, back to back.
    ASSERT_EQ(thrown.size(), 36u);
    constexpr std::uint64_t kStepMs = 4;
    std::string expected;
    for (std::size_t i = 0; i < thrown.size(); ++i) {
        EXPECT_EQ(thrown[i].hz, 9000u + 10 * i) << i;
        EXPECT_EQ(thrown[i].durationMs, i == 0 ? gfx::kShortestToneMs : kStepMs) << i;
        EXPECT_EQ(thrown[i].startMs,
                  i == 0 ? start : start + gfx::kShortestToneMs + kStepMs * (i - 1))
            << i;
        expected += std::to_string(thrown[i].startMs) + " " + std::to_string(thrown[i].hz) + " " +
                    std::to_string(thrown[i].durationMs) + "\n";
    }
    // The sound log says the same.
    const std::string text = testing::slurp(log);
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST(Sound, EffectsWithPausesBetweenTheirTonesSoundTheShortestLengthEach) {
    struct Case {
        const char* what;
        std::function<void(Game&)> play;
        unsigned lowHz, highHz; // the effect's tones
        std::size_t count;
        std::uint64_t apart; // ms from the start of one to the next
    };
    const Case cases[] = {
        {"a removal: 20 Hz at every step, 200 ms apart",
         [](Game& g) {
             g.clearBoard();
             for (int r = 0; r < 5; ++r)
                 g.board[0][r] = 0;
             g.checkColumn(0);
         },
         20, 20, 13, 200},
        {"game over: a falling tone for every cell, 50 ms apart",
         [](Game& g) {
             g.clearBoard();
             g.endGame(0);
         },
         1200, 1500, 7 * 13 + 9, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s("wait 100000\n");
        s.program.startUp();
        const std::size_t before = pc::testing::tones().size();
        c.play(s.program.game());
        std::vector<pc::testing::Tone> effect;
        for (std::size_t i = before; i < pc::testing::tones().size(); ++i) {
            const auto t = pc::testing::tones()[i];
            if (t.hz >= c.lowHz && t.hz <= c.highHz) effect.push_back(t);
        }
        ASSERT_EQ(effect.size(), c.count);
        for (std::size_t i = 0; i < effect.size(); ++i) {
            EXPECT_EQ(effect[i].durationMs, gfx::kShortestToneMs) << i;
            if (i > 0) {
                EXPECT_EQ(effect[i].startMs - effect[i - 1].startMs, c.apart) << i;
            }
        }
    }
}

TEST(ScoreDisplay, NumbersShowBlankLeadingZerosAndEveryDigitOfALongScore) {
    struct Case {
        std::int32_t score;
        const char* digits; // ' ' for the blank digit
    };
    const Case cases[] = {
        {0, "    0"},     {7, "    7"},       {1000, " 1000"},
        {10203, "10203"}, {123456, "123456"}, {-3, "    0"}, // below 0: as the table takes it
    };
    for (const Case& c : cases) {
        Session s("wait 100000\n");
        s.program.startUp();
        s.program.screen().showScore(c.score);
        s.program.screen().showRuns(static_cast<int>(std::max(c.score, 0) % 100000));
        const Sprites& sp = s.program.sprites();
        const std::string d = c.digits;
        for (std::size_t i = 0; i < d.size(); ++i) {
            const auto& sprite = d[i] == ' ' ? sp.blankDigit : sp.scoreDigit[d[i] - '0'];
            const int x = place::kScoreX + 26 * static_cast<int>(i);
            EXPECT_TRUE(pageShows(0, sprite, x, place::kScoreY)) << c.score << " digit " << i;
        }
        if (d.size() == 6) {
            // The sixth digit ends the number at x = 592.
            EXPECT_TRUE(pageShows(0, sp.scoreDigit[6], 592, place::kScoreY));
            EXPECT_TRUE(pageShows(0, sp.scoreDigit[6], place::kRunsX + 26 * 4, place::kRunsY));
        }
    }
}

} // namespace
} // namespace game
