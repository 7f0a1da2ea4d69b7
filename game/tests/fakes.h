// A board view and a host that record what the rules do, with a clock that
// moves only when told to or when the rules pause.
#pragma once

#include "game/rules.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace game::testing {

struct Drawn {
    std::string what; // "cell", "preview", "separator", "held", "aim", "erase", ...
    int column = 0, row = 0;
    Tile tile{};
    bool operator==(const Drawn&) const = default;
};

class FakeView : public BoardView {
  public:
    std::vector<Drawn> drawn;
    std::int32_t score = -1;
    int runs = -1, level = -1, resets = 0;
    std::uint32_t best = 0;
    struct Band {
        std::int32_t earlier, later, span;
    };
    std::vector<Band> bands;

    void drawCell(int c, int r, const Tile& t) override { drawn.push_back({"cell", c, r, t}); }
    void drawPreview(int c, const Tile& t) override { drawn.push_back({"preview", c, 0, t}); }
    void drawSeparator(int c, const Tile& t) override { drawn.push_back({"separator", c, 0, t}); }
    void drawHeld(int p, const Tile& t) override { drawn.push_back({"held", p, 0, t}); }
    void drawAimLine(int p, int j, bool) override { drawn.push_back({"aim", p, j, {}}); }
    void eraseAimLine(int p, int j) override { drawn.push_back({"erase", p, j, {}}); }
    void moveMarker(int from, int to, const Tile& t) override {
        drawn.push_back({"marker", from, to, t});
    }
    void showScore(std::int32_t s) override { score = s; }
    void showRuns(int r) override { runs = r; }
    void showBest(std::uint32_t b) override { best = b; }
    void showLevel(int l) override { level = l; }
    void resetBars() override { ++resets; }
    void fillBars(std::int32_t e, std::int32_t l, std::int32_t s) override {
        bands.push_back({e, l, s});
    }
};

class FakeHost : public GameHost {
  public:
    std::uint32_t now = 1000; // ticks
    unsigned pausedMs = 0;
    int keys = 0; // keys waiting
    int discarded = 0, flushes = 0, busy = 0, maxBusy = 0;
    std::vector<unsigned> tones;
    std::vector<int> waits;
    InputState state = InputState::Idle;
    std::uint32_t best = 0;
    struct Offer {
        std::uint32_t score;
        int level;
    };
    std::vector<Offer> offers;

    std::uint32_t ticks() override { return now; }
    int pauses = 0, keyAtPause = -1; // a key arrives with that pause
    void pause(unsigned ms) override {
        if (++pauses == keyAtPause) ++keys;
        pausedMs += ms;
        carry += ms * 182ull;
        now += static_cast<std::uint32_t>(carry / 10000);
        carry %= 10000;
    }
    std::uint64_t carry = 0;
    void toneOn(unsigned hz) override { tones.push_back(hz); }
    void toneOff() override { tones.push_back(0); }
    bool keyWaiting() override { return keys > 0; }
    void discardKey() override {
        if (keys > 0) --keys;
        ++discarded;
    }
    void flushKeys() override {
        keys = 0;
        ++flushes;
    }
    void beginBusy() override { maxBusy = std::max(maxBusy, ++busy); }
    void endBusy() override { --busy; }
    void waitSeconds(int s) override { waits.push_back(s); }
    void setInputState(InputState s) override { state = s; }
    std::uint32_t readBest() override { return best; }
    void offerScore(std::uint32_t score, int level) override { offers.push_back({score, level}); }
};

// Random numbers given in advance; when they run out, 0.
class ScriptedRandom : public RandomSource {
  public:
    std::deque<int> values;
    std::vector<int> asked; // the n of each call
    int below(int n) override {
        asked.push_back(n);
        if (values.empty()) return 0;
        const int v = values.front();
        values.pop_front();
        return v % n;
    }
};

// A game on a fake view and host.
struct Table {
    FakeView view;
    FakeHost host;
    ScriptedRandom random;
    Game game{view, host, random};

    // Columns as text from the top row down: 'A' is kind 0, 'B' kind 1, ...
    void setBoard(const std::vector<std::string>& columns) {
        for (auto& column : game.board)
            column.fill(kEmpty);
        for (std::size_t c = 0; c < columns.size(); ++c)
            for (std::size_t r = 0; r < columns[c].size(); ++r)
                game.board[c][r] = static_cast<std::int16_t>(columns[c][r] - 'A');
    }
    std::string column(int c) const {
        std::string s;
        for (int r = 0; r < kRows && game.board[c][r] != kEmpty; ++r)
            s += game.board[c][r] == kDead ? '#' : static_cast<char>('A' + game.board[c][r]);
        return s;
    }
    // A game in progress with these settings, the board as given.
    void playing(int width, int set, int startLevel = 1) {
        game.applySettings({width, set, startLevel, true});
        game.running = 1;
        game.gameClock.begin(host.now, 0);
        for (int k = 0; k < set; ++k)
            game.kinds[k] = {k, k};
        for (int c = 0; c < width; ++c)
            game.preview[c] = 0;
    }
};

} // namespace game::testing
