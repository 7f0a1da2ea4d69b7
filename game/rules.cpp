/*
 * Runs a game on columns whose cells hold an index into kinds or a negative marker, and sends each
 * change of a cell to the view as it happens. Columns stay packed from row 0 downwards: drops
 * enter at the top and push the rest down, throws fill the first empty row, and removals start at
 * the bottom run. addDrop, grabRun and throwHeld hand the changed column to checkColumn, which
 * clears runs and scores. Animations block inside these calls, so throwHeld and checkColumn call
 * updateLevel at each step to keep the level clock moving.
 */
#include "game/rules.h"

#include <algorithm>

namespace game {

// The board's zero initialisation would read as drops of kind 0, so it must be cleared before use.
GameState::GameState() {
    clearBoard();
    applySettings(settings);
}

void GameState::applySettings(const Settings& s) {
    settings = s;
    levelIndex = s.startLevel - 1;
    playerColumn = s.width / 2;
}

int GameState::lowestDrop(int column) const {
    for (int r = kRows - 1; r >= 0; --r)
        if (board[column][r] >= 0) return r;
    return -1;
}

int GameState::firstEmptyRow(int column) const {
    for (int r = 0; r < kRows; ++r)
        if (board[column][r] == kEmpty) return r;
    return kRows;
}

// Compares upwards from the lowest drop: kinds 2, 1, 1 in rows 0 to 2 give 2.
int GameState::bottomRunLength(int column) const {
    const int low = lowestDrop(column);
    if (low < 0) return 0;
    int n = 0;
    for (int r = low; r >= 0 && board[column][r] == board[column][low]; --r)
        ++n;
    return n;
}

bool GameState::boardEmpty() const {
    // Row 0 is enough, because a packed column with an empty top cell holds nothing.
    for (int c = 0; c < width(); ++c)
        if (board[c][0] != kEmpty) return false;
    return true;
}

void GameState::clearBoard() {
    preview.fill(kNoPreview);
    for (auto& column : board)
        column.fill(kEmpty);
    heldKind = kNothingHeld;
}

Tile Game::tileOf(std::int16_t value) const {
    if (value >= 0 && value < kMaxSet) return {Tile::Drop, kinds[value], 0};
    return {value == kDead ? Tile::Dead : Tile::Empty, {}, 0};
}

Tile Game::previewTile(int column) const {
    // kNoPreview has the same value as kDead, so it must be caught before tileOf, which would
    // return a dead tile. heldTile has the same need, as kNothingHeld equals kEmpty.
    if (preview[column] == kNoPreview) return {Tile::NoPreview, {}, 0};
    return tileOf(preview[column]);
}

Tile Game::heldTile() const {
    if (heldKind == kNothingHeld) return {Tile::EmptyHand, {}, 0};
    return tileOf(heldKind);
}

void Game::redrawAimLine() {
    const int j = firstEmptyRow(playerColumn);
    view_.eraseAimLine(playerColumn, j);
    view_.drawAimLine(playerColumn, j, heldKind != kNothingHeld);
}

void Game::drawBoard() {
    for (int c = 0; c < width(); ++c) {
        view_.drawPreview(c, previewTile(c));
        for (int r = 0; r < kRows; ++r)
            view_.drawCell(c, r, tileOf(board[c][r]));
    }
    view_.drawHeld(playerColumn, heldTile());
}

void Game::chooseKinds() {
    // Each kind gets a shape and a colour that no earlier kind has.
    for (int k = 0; k < settings.set; ++k) {
        int shape = random_.below(kShapeCount);
        for (int i = 0; i < k; ++i)
            if (kinds[i].shape == shape) {
                shape = (shape + 1) % kShapeCount;
                // Restarts the scan, since the next shape may belong to a kind already passed.
                // With shapes 4 and 3 taken, a 3 becomes 4 and then, on the second scan, 5. The
                // search ends only while the set is no larger than kShapeCount; colours work the
                // same way.
                i = -1;
            }
        int colour = random_.below(kColourCount);
        for (int i = 0; i < k; ++i)
            if (kinds[i].colour == colour) {
                colour = (colour + 1) % kColourCount;
                i = -1;
            }
        kinds[k] = {shape, colour};
    }
}

void Game::startGame() {
    running = 1;
    host_.setInputState(InputState::Playing);
    t = tPrev = 0;
    levelIndex = settings.startLevel - 1;
    chooseKinds();
    view_.showBest(host_.readBest());
    score = 0;
    view_.showScore(score);
    runs = 0;
    // clearBoard empties the hand but not this count, and a throw that ends the game leaves it
    // above zero. The next grab would add to the leftover.
    heldCount = 0;
    view_.showRuns(runs);
    clearBoard();
    // Must follow clearBoard, which wipes the previews, and precede addDrop, which moves a preview
    // into the board.
    for (int c = 0; c < width(); ++c)
        preview[c] = static_cast<std::int16_t>(random_.below(settings.set));
    drawBoard();
    view_.resetBars();
    view_.drawAimLine(playerColumn, firstEmptyRow(playerColumn), false);
    gameClock.begin(host_.ticks(), 0);
    if (settings.sound) {
        host_.toneOn(2000);
        host_.pause(25);
        host_.toneOn(1000);
        host_.pause(25);
        host_.toneOff();
    }
    addDrop();
}

void Game::addDrop() {
    const int c = random_.below(width());
    tone(kNotes[noteRow - 4][c]);
    // The drop passes through the separator on its way in.
    view_.drawPreview(c, {Tile::Empty, {}, 0});
    view_.drawSeparator(c, previewTile(c));
    auto& column = board[c];
    // Shifts from the bottom up so that no drop is overwritten before it is copied. With drops in
    // rows 0 to 2, i runs 3, 2, 1 and row 0 becomes free. The min keeps the index inside the array
    // for a full column.
    for (int i = std::min(firstEmptyRow(c), kRows - 1); i > 0; --i) {
        column[i] = column[i - 1];
        view_.drawCell(c, i, tileOf(column[i]));
    }
    column[0] = preview[c];
    view_.drawCell(c, 0, tileOf(column[0]));
    preview[c] = static_cast<std::int16_t>(random_.below(settings.set));
    view_.drawPreview(c, previewTile(c));
    view_.drawSeparator(c, {Tile::Separator, {}, 0});
    silence();
    checkColumn(c);
    if (column[kRows - 1] != kEmpty) {
        endGame(c);
        return;
    }
    // Quickly at first, until some column is four deep; then at the level's
    // pace.
    int interval = 3;
    // A drop in row 3 means four in a packed column. The test is made afresh for each drop, so the
    // interval returns to 3 once all columns are shorter again.
    for (int col = 0; col < width(); ++col)
        if (board[col][3] >= 0) interval = levels.interval(levelIndex, settings.set);
    dropTimer.begin(host_.ticks(), static_cast<std::int16_t>(interval));
}

void Game::grabRun() {
    const int p = playerColumn;
    int r = lowestDrop(p);
    if (r < 0) return;
    // A second grab is allowed only for the kind already in hand, and its drops add to heldCount.
    if (heldKind != kNothingHeld && board[p][r] != heldKind) return;
    heldKind = board[p][r];
    while (r >= 0 && board[p][r] == heldKind) {
        board[p][r] = kEmpty;
        view_.drawCell(p, r, tileOf(kEmpty));
        ++heldCount;
        --r;
    }
    view_.drawHeld(p, heldTile());
    redrawAimLine();
    // Taking the bottom run can expose a run of five or more that was covered until now.
    checkColumn(p);
}

void Game::throwHeld() {
    if (heldKind == kNothingHeld) return;
    const std::int16_t k = heldKind;
    const int p = playerColumn;
    heldKind = kNothingHeld;
    view_.drawHeld(p, heldTile());
    int pitch = 100;
    auto& column = board[p];
    while (heldCount > 0) {
        const int j = firstEmptyRow(p);
        if (j >= kRows) { // cannot happen while the game runs: a full column ends it
            endGame(p);
            return;
        }
        // The drop flies up the column with a rising tone.
        for (int i = kRows - 1; i >= j; --i) {
            updateLevel();
            tone(static_cast<unsigned>(10000 - 10 * pitch));
            --pitch;
            column[i] = k;
            view_.drawCell(p, i, tileOf(k));
            column[i] = kEmpty;
            silence();
            view_.drawCell(p, i, tileOf(kEmpty));
        }
        column[j] = k;
        view_.drawCell(p, j, tileOf(k));
        // A drop in the last row may complete a run, which must clear before the test below ends
        // the game. With its kind in rows 8 to 11, the fifth drop in row 12 clears them all, and
        // the remaining drops land from row 8. Otherwise the check waits until all have landed, so
        // the whole run counts for the bonus.
        if (j == kRows - 1) checkColumn(p);
        if (column[kRows - 1] != kEmpty) {
            endGame(p);
            return;
        }
        --heldCount;
    }
    redrawAimLine();
    checkColumn(p);
}

void Game::movePlayer(int direction) {
    const int from = playerColumn;
    const int to = direction == 0 ? from - 1 : from + 1;
    if (to < 0 || to >= width()) return;
    view_.eraseAimLine(from, firstEmptyRow(from));
    view_.moveMarker(from, to, heldTile());
    playerColumn = to;
    view_.drawAimLine(to, firstEmptyRow(to), heldKind != kNothingHeld);
}

void Game::checkColumn(int c) {
    const int r = lowestDrop(c);
    if (r < 4) return; // none, or fewer than five drops
    const int n = bottomRunLength(c);
    if (n < 5) return;
    auto& column = board[c];
    host_.beginBusy();
    bool keyTaken = false;
    // The run slides down out of the board; the drops above it stay.
    for (int i = r - n + 1; i < kRows; ++i) {
        if (!keyTaken && host_.keyWaiting()) {
            host_.discardKey();
            keyTaken = true;
        }
        tone(20);
        for (int row = kRows - 1; row > i; --row) {
            column[row] = column[row - 1];
            view_.drawCell(c, row, tileOf(column[row]));
        }
        column[i] = kEmpty;
        view_.drawCell(c, i, tileOf(kEmpty));
        silence();
        if (!keyTaken) host_.pause(200);
        updateLevel();
    }
    host_.endBusy();
    noteRow = 4 + random_.below(2);
    const LevelRow& row = levels.rows[levelIndex];
    // Seven drops earn base plus twice bonus, at the level reached when the slide ends. Unsigned
    // addition makes an overflow wrap instead of being undefined.
    score = static_cast<std::int32_t>(static_cast<std::uint32_t>(score) +
                                      static_cast<std::uint32_t>(row.base + (n - 5) * row.bonus));
    ++runs;
    view_.showScore(score);
    view_.showRuns(runs);
    host_.scoreChanged(score);
    // The drops left may end in another long run. Each clearance removes at least five drops, so
    // the recursion ends. If the inner call empties the board it adds the new drop itself, and the
    // outer call then finds the board occupied.
    checkColumn(c);
    redrawAimLine();
    if (boardEmpty()) addDrop();
    host_.flushKeys();
}

void Game::updateLevel() {
    if (levelIndex >= kLevels - 1) return;
    t = static_cast<std::int32_t>(host_.ticks() - gameClock.start);
    if (t - tPrev < 20) return;
    const std::int32_t period = levels.ticksPerLevel;
    const std::int32_t start = settings.startLevel;
    // A smaller remainder means a period boundary was crossed. With period 1000 and start level 2,
    // going from 990 to 1010 changes nothing, as 1 is below 2, but 1990 to 2010 raises the level.
    // tPrev then becomes 2000, so the fresh bars fill from 0 to 10.
    if (t % period < tPrev % period && t / period >= start) {
        tPrev = t - t % period;
        ++levelIndex;
        view_.showLevel(levelIndex + 1);
        host_.levelChanged(levelIndex + 1);
        tone(5000);
        view_.resetBars();
        silence();
    }
    // Before the first rise the bars measure the whole stay at the start
    // level, afterwards each level.
    const std::int32_t span = t / period < start ? start * period : period;
    view_.fillBars(tPrev % span, t % span, span);
    tPrev = t;
}

void Game::endGame(int c) {
    running = 0;
    host_.gameOver(score, runs, levelIndex + 1);
    host_.beginBusy();
    int filled = 0;
    bool animate = true;
    const int w = width();
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < w; ++col) {
            if (board[col][row] != kEmpty) continue;
            // Keys typed just before the end must not cut the show short.
            if (filled < 4) {
                host_.flushKeys();
            } else if (animate && host_.keyWaiting()) {
                host_.discardKey();
                animate = false;
            }
            if (animate) tone(static_cast<unsigned>(1500 - 4 * (col * w + row)));
            // Dead cells count as neither empty nor drops, so the board needs clearBoard before it
            // can be played again.
            board[col][row] = kDead;
            view_.drawCell(col, row, tileOf(kDead));
            silence();
            if (animate) host_.pause(50);
            ++filled;
        }
    view_.drawHeld(playerColumn, tileOf(kDead));
    for (int k = 0; k < 9; ++k) {
        if (animate) tone(static_cast<unsigned>(1500 - 4 * (k * w + kRows)));
        Tile tile{Tile::Dead, {}, 0};
        // Row 4 stays dead as a gap: rows 0 to 3 show pictures 0 to 3, rows 5 to 8 pictures 4 to
        // 7. Only the screen changes, not the board.
        if (k != 4) tile = {Tile::GameOver, {}, k < 4 ? k : k - 1};
        view_.drawCell(c, k, tile);
        silence();
        if (animate) host_.pause(50);
    }
    host_.endBusy();
    host_.waitSeconds(4);
    host_.setInputState(InputState::NameEntry);
    // A level table with negative base points can drive the score below 0;
    // offered as it stands it would read as a huge unsigned number and top
    // the table, so it counts as no score.
    host_.offerScore(static_cast<std::uint32_t>(score > 0 ? score : 0), levelIndex + 1);
    view_.showBest(host_.readBest());
}

// Offers no score and reports no game over; running becomes -1 to tell this from a finished game.
void Game::abortGame() {
    clearBoard();
    drawBoard();
    view_.resetBars();
    running = -1;
}

} // namespace game
