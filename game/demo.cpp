#include "game/demo.h"

#include "game/banner.h"

#include <cstring>

namespace game {
namespace {

// The run of like cells that starts at a row and goes up.
int runUpFrom(const GameState& g, int column, int row) {
    int n = 0;
    for (int r = row; r >= 0 && g.board[column][r] == g.board[column][row]; --r)
        ++n;
    return n;
}

// The best of the columns by a per-column search; the longest wins, the
// leftmost on a tie.
template <typename RunIn> RunInfo longest(const GameState& g, int kind, int except, RunIn runIn) {
    RunInfo best;
    for (int c = 0; c < g.width(); ++c) {
        if (c == except) continue;
        const int row = runIn(c);
        if (row < 0) continue;
        const int n = runUpFrom(g, c, row);
        if (n > best.length) best = {kind, c, row, n};
    }
    return best;
}

// The two pair searches: the partner search runs only for a column that
// would beat the best so far.
template <typename PartnerOf> RunPair pairSearch(const GameState& g, PartnerOf partnerOf) {
    RunPair best;
    for (int c = 0; c < g.width(); ++c) {
        const int low = g.lowestDrop(c);
        if (low < 0) continue;
        const int n = runUpFrom(g, c, low);
        if (n <= best.first.length) continue;
        const int kind = g.board[c][low];
        const RunInfo partner = partnerOf(kind, c);
        if (partner.length > 0) best = {{kind, c, low, n}, partner};
    }
    return best;
}

} // namespace

RunInfo bottomRunOf(const GameState& g, int kind, int except) {
    return longest(g, kind, except, [&](int c) {
        const int low = g.lowestDrop(c);
        return low >= 0 && g.board[c][low] == kind ? low : -1;
    });
}

RunInfo lowestRunOf(const GameState& g, int kind, int except) {
    return longest(g, kind, except, [&](int c) {
        for (int r = kRows - 1; r >= 0; --r)
            if (g.board[c][r] == kind) return r;
        return -1;
    });
}

RunPair pairAtBottoms(const GameState& g) {
    return pairSearch(g, [&](int kind, int c) { return bottomRunOf(g, kind, c); });
}

RunPair pairBuried(const GameState& g) {
    return pairSearch(g, [&](int kind, int c) { return lowestRunOf(g, kind, c); });
}

int countBottomKind(const GameState& g, int kind) {
    int n = 0;
    for (int c = 0; c < g.width(); ++c) {
        const int low = g.lowestDrop(c);
        if (low >= 0 && g.board[c][low] == kind) ++n;
    }
    return n;
}

int emptiestColumn(const GameState& g, int leaveOut1, int leaveOut2) {
    int best = -1, bestHeight = kRows + 1;
    for (int c = 0; c < g.width(); ++c) {
        if (c == leaveOut1 || c == leaveOut2) continue;
        int height = 0;
        while (height < kRows && g.board[c][height] >= 0)
            ++height;
        if (height <= bestHeight) {
            best = c;
            bestHeight = height;
        }
    }
    return best;
}

int toward(const GameState& g, int target, int action) {
    if (target < g.playerColumn) return kKeyLeft;
    if (target > g.playerColumn) return kKeyRight;
    return action;
}

namespace {

// The lowest cell of the board that is not empty: rows from the bottom up,
// columns from the left. An empty board counts as reaching row 0.
struct Lowest {
    int row = 0, column = 0;
};
Lowest lowestOnBoard(const GameState& g) {
    for (int r = kRows - 1; r >= 0; --r)
        for (int c = 0; c < g.width(); ++c)
            if (g.board[c][r] != kEmpty) return {r, c};
    return {};
}

} // namespace

unsigned DemoPlayer::pauseFor(const GameState& g) {
    const int ms = (kRows - 1) * 20 - lowestOnBoard(g).row * 20;
    return ms > 0 ? static_cast<unsigned>(ms) : 0;
}

int DemoPlayer::decide(const GameState& g) {
    const Lowest lowest = lowestOnBoard(g);
    if (g.heldKind == kNothingHeld) {
        // A stack about to reach the bottom comes first.
        if (lowest.row >= kRows - 2) return toward(g, lowest.column, kKeyDown);
        if (const RunPair p = pairAtBottoms(g); p.first.length > 0)
            return toward(g, p.first.column, kKeyDown);
        if (const RunPair p = pairBuried(g); p.first.length > 0)
            return toward(g, p.partner.column, kKeyDown);
        return 0;
    }
    const int k = g.heldKind;
    if (const RunInfo run = bottomRunOf(g, k); run.length > 0) {
        // Collect more of the kind while another column ends in it; else
        // the held drops join the only matching bottom run.
        return toward(g, run.column, countBottomKind(g, k) > 1 ? kKeyDown : kKeyUp);
    }
    if (g.heldCount >= 5) return toward(g, emptiestColumn(g), kKeyUp);
    if (const RunPair p = pairAtBottoms(g); p.first.length > 0)
        return toward(g, emptiestColumn(g, p.first.column, p.partner.column), kKeyUp);
    if (const RunPair p = pairBuried(g); p.first.length > 0)
        return toward(g, emptiestColumn(g, p.first.column, p.partner.column), kKeyUp);
    if (const RunInfo run = lowestRunOf(g, k); run.length > 0)
        return toward(g, emptiestColumn(g, run.column), kKeyUp);
    return 0;
}

int DemoPlayer::chooseDemoKey() {
    if (pause_) pause_(pauseFor(game_));
    return decide(game_);
}

void DemoKeys::start() {
    nameLeft_ = static_cast<int>(std::strlen(kDemoName));
}

int DemoKeys::nextKey(InputState state) {
    switch (state) {
    case InputState::Playing:
        return player_.chooseDemoKey();
    case InputState::NameEntry:
        if (nameLeft_ > 0) {
            if (pause_) pause_(300);
            const int typed = static_cast<int>(std::strlen(kDemoName)) - nameLeft_--;
            return static_cast<unsigned char>(kDemoName[typed]);
        }
        return kKeyEnter;
    case InputState::Idle:
        break;
    }
    return 0;
}

} // namespace game
