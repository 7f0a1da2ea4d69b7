/*
 * Ranks, shows and stores the best games of the width and set now in the settings. After a game
 * with a score the table is loaded afresh, the score is put in its place if it earns one, the
 * screen is drawn on page 1, and a name is typed into the new line before the table is written
 * back. The table in memory carries the pair it belongs to, so it can stand in when the file
 * cannot be opened, but not for another pair. Page 0 keeps the playing screen meanwhile, so going
 * back is only a switch of pages.
 */
#include "game/high_scores.h"

#include "pc/pc.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace game {
namespace {

// Only a path that does not exist counts. When stat fails for another reason, such as denied
// access, this is false and saveTable gives up.
bool missing(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// The table screen's grid of frame tiles.
constexpr int kTableX = 10, kTableY = 8, kTableColumns = 16, kTableRows = 17;
constexpr int kNameX = 55, kLineX = 110;
// The bottom line of an entry's text: entry 0 at 120, entry 1 at 136.
constexpr int lineY(int entry) {
    return 120 + 16 * entry;
}

} // namespace

void HighScores::loadTable() {
    const auto file = FileSource::open(path());
    const int w = game_.settings.width, s = game_.settings.set;
    if (!file) {
        // What this run kept of the pair stays; another pair's table is not
        // this one's.
        if (tableWidth_ != w || tableSet_ != s) table_ = {};
    } else {
        table_ = readTable(*file, w, s);
    }
    // Recorded even when no file was read, so that scores added to a cleared table survive the
    // next load without a file.
    tableWidth_ = w;
    tableSet_ = s;
}

// Reads into a table of its own and leaves table_ alone. The first entry is taken as the best,
// which relies on the highest score standing first; an empty table gives 0.
std::uint32_t HighScores::readBest() {
    const int w = game_.settings.width, s = game_.settings.set;
    ScoreTable t;
    if (const auto file = FileSource::open(path()))
        t = readTable(*file, w, s);
    else if (tableWidth_ == w && tableSet_ == s)
        t = table_;
    best_ = t.count > 0 ? t.entries[0].score : 0;
    return best_;
}

// The block goes under the settings' pair, not the remembered one, so loadTable must have run
// since the settings last changed.
bool HighScores::saveTable() {
    const std::string file = path();
    const auto old = FileSource::open(file);
    if (!old && !missing(file)) return false; // there but unreadable: not ours to overwrite
    if (!prepareDataDirectory(dir_)) return false;
    // A SIGTERM or a hang-up waits until the table is saved.
    const pc::TerminationHold hold;
    // The other pairs' blocks are copied over as they are, block by block.
    return replaceFile(file, [&](ByteSink& out) {
        // With no file yet, an empty source takes its place; the cast gives both branches one
        // type.
        MemorySource none({});
        return writeTable(old ? static_cast<ByteSource&>(*old) : none, out, game_.settings.width,
                          game_.settings.set, table_);
    });
}

void HighScores::drawFrame() {
    auto tile = [&](int c, int r, const gfx::ImageBlock& block) {
        g_.putImage(kTableX + 26 * c, kTableY + 20 * r, block);
    };
    // Column 15 and row 16, so the last corner lands at x = 10 + 26 * 15 = 400, y = 8 + 20 * 16 =
    // 328.
    const int right = kTableColumns - 1, bottom = kTableRows - 1;
    tile(0, 0, sprites_.cornerTopLeft);
    tile(right, 0, sprites_.cornerTopRight);
    tile(0, bottom, sprites_.cornerBottomLeft);
    tile(right, bottom, sprites_.cornerBottomRight);
    for (int c = 1; c < right; ++c) {
        tile(c, 0, sprites_.edgeTop);
        tile(c, bottom, sprites_.edgeBottom);
    }
    for (int r = 1; r < bottom; ++r) {
        tile(0, r, sprites_.edgeLeft);
        tile(right, r, sprites_.edgeRight);
    }
}

void HighScores::drawTable(int highlighted) {
    g_.copyPage0To1();
    // Page 1 stays the drawn page on return, which enterName needs to draw into the table.
    g_.setActivePage(1);
    g_.setFillSolid(0);
    g_.bar(10, 13, 440, 348);
    drawFrame();
    g_.setTextStyle(gfx::TextFont::Small, 5);
    char line[140];
    g_.setColour(4);
    g_.outTextXY(60, 60, "H I  -  S C O R E");
    g_.setColour(12);
    std::snprintf(line, sizeof line, "Width %u  Set      %u",
                  static_cast<unsigned>(game_.settings.width),
                  static_cast<unsigned>(game_.settings.set));
    g_.outTextXY(200, 76, line);
    g_.setColour(4);
    g_.outTextXY(kNameX, 90, "Name");
    g_.outTextXY(kLineX, 90, "       Level  Drops  Score Date  ");
    for (int j = 0; j < table_.count; ++j) {
        const ScoreEntry& e = table_.entries[j];
        g_.setColour(j == highlighted ? 7 : 14);
        g_.outTextXY(kNameX, lineY(j), e.name);
        // Two digits of the year: 1992 shows as 92, 2005 as 05.
        std::snprintf(line, sizeof line, "       %u->%u %5u   %5lu  %02d.%02d.%02d",
                      static_cast<unsigned>(e.startLevel), static_cast<unsigned>(e.levelReached),
                      static_cast<unsigned>(e.runs), static_cast<unsigned long>(e.score),
                      static_cast<int>(e.day), static_cast<int>(e.month),
                      static_cast<int>(e.year % 100));
        g_.outTextXY(kLineX, lineY(j), line);
    }
}

void HighScores::showPlayingScreen() {
    g_.setActivePage(0);
    g_.setVisualPage(0);
}

void HighScores::offerScore(std::uint32_t score, int levelReached) {
    if (score == 0) return;
    // A demonstration's entry is shown and typed but never kept, even when
    // a key ends the demonstration during the name entry.
    const bool demoGame = keyboard_.demo();
    loadTable();
    // Taken after the load and before the insertion, so a demonstration puts back exactly what was
    // there.
    const ScoreTable backup = table_;
    const int place = placeOf(table_, score);
    if (place >= 0) {
        const pc::DateTime today = pc::now();
        ScoreEntry e;
        e.startLevel = static_cast<std::uint16_t>(game_.settings.startLevel);
        e.levelReached = static_cast<std::uint16_t>(levelReached);
        e.runs = static_cast<std::uint16_t>(game_.runs);
        e.score = score;
        e.year = static_cast<std::uint16_t>(today.year);
        e.day = static_cast<std::uint8_t>(today.day);
        e.month = static_cast<std::uint8_t>(today.month);
        insertEntry(table_, place, e);
    }
    drawTable(place);
    // enterName draws in the current colour, and drawTable leaves that of the last line it drew.
    g_.setColour(7);
    g_.setVisualPage(1);
    narration_.table(table_, game_.settings, place);
    // Keys left over from play would otherwise be typed into the name.
    keyboard_.flushKeys();
    if (place >= 0) {
        table_.entries[place].name = enterName(kNameX, lineY(place), kNameSize);
        narration_.nameTaken(table_.entries[place].name);
        if (demoGame)
            table_ = backup;
        else
            saveTable();
    }
    keyboard_.waitSeconds(15);
    showPlayingScreen();
}

void HighScores::showTable() {
    loadTable();
    drawTable(-1);
    g_.setVisualPage(1);
    narration_.table(table_, game_.settings, -1);
    keyboard_.waitSeconds(15);
    showPlayingScreen();
}

std::string HighScores::enterName(int x, int y, int size) {
    // The background is read before any text is drawn here, so the bars below erase without a
    // trace.
    g_.setFillSolid(g_.getPixel(x, y));
    const int h = g_.textHeight("W"), right = x + size * g_.textWidth("W");
    std::string text;
    for (;;) {
        TickTimer timer;
        // Started anew for each key, even an ignored one; 360 ticks of about 55 ms are 19.8
        // seconds.
        timer.begin(gfx::tickCount(), 360);
        g_.bar(x, y - h, right, y + 4);
        g_.outTextXY(x, y, text + "_");
        int key = kKeyEnter; // 20 seconds without a key accept the text
        if (keyboard_.keyBefore(timer)) key = keyboard_.getKey();
        if (key == kKeyEnter || key == kKeyF10) break;
        const std::string before = text;
        if (key == kKeyBackspace) {
            if (!text.empty()) text.pop_back();
        } else if (key >= 32 && key <= 154) {
            // One place is kept for the "_": a size of 12 takes 11 characters.
            if (static_cast<int>(text.size()) < size - 1) text += static_cast<char>(key);
        } else {
            continue;
        }
        narration_.nameEdited(before, text);
    }
    g_.bar(x, y - h + 1, right, y + 4);
    g_.outTextXY(x, y, text);
    return text;
}

} // namespace game
