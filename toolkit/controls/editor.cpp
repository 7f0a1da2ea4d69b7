/*
 * Edits one zero-terminated text that is shown as word-wrapped lines. Keys go through handleKey,
 * which changes the text by typeChar, deleteAt or removeRange, has reflow rebuild the line tables
 * and then redraws the lines marked as changed. The tables hold the start, length and changed flag
 * of each line; cursorOffset is the cursor's real place, and its line and column are derived from
 * it after a layout. A typed or deleted character whose layout needs more than maxLines lines is
 * undone. The cursor is drawn by inverting pixels, so it must be hidden before it moves or the
 * lines beneath it change.
 */
#include "toolkit/controls/editor.h"

#include "pc/pc.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/scopes.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace kvl::gfx;

namespace kvl {

namespace {

// Key words hold the scan code in the high byte and the character in the low byte; Delete and
// Insert have no character, so they need cases of their own.
constexpr std::uint16_t kBackspace = 0x0E08, kDelete = 0x5300, kInsert = 0x5200, kCtrlY = 0x1519;

// Answers null instead of throwing when memory runs out; valid(0) reports that, and the methods
// that use the arrays check for it.
template <typename T> std::unique_ptr<T[]> zeroed(std::size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]());
}

bool separates(char c) {
    return c == ' ' || c == Editor::carriageReturn;
}

} // namespace

int Editor::drawingFont() const {
    return fontHeight ? fontHeight : screenLineHeight;
}

Editor::Editor(Point editorOrigin, Point editorSize, std::uint16_t editorColor,
               const EditorColours& editorColours, int lines, int length, char marker, int font,
               int blink)
    : View(editorOrigin, editorSize, editorColor),
      text(zeroed<char>(static_cast<std::size_t>(std::clamp(length, 0, 0x7FFE)) + 1)),
      maxLength(static_cast<std::uint16_t>(std::clamp(length, 0, 0x7FFE))),
      maxLines(static_cast<std::uint16_t>(std::clamp(lines, 0, 0x7FFF))),
      textColor(editorColours.text), highlightColor(editorColours.highlight),
      spareColor(editorColours.spare), cursorColor(editorColours.cursor),
      fontHeight(static_cast<std::uint16_t>(font)), blinkTicks(static_cast<std::uint16_t>(blink)),
      markerChar(marker) {
    setName("Editor");
    options |= of::selectable;
    eventMask |= ev::key;
    lineStart = zeroed<std::int16_t>(maxLines);
    lineLength = zeroed<std::int16_t>(maxLines);
    lineChanged = zeroed<std::int16_t>(maxLines);
    nextBlink = pc::ticks() + blinkTicks;
}

Editor::~Editor() {
    hideCursor();
}

int Editor::textLength() const {
    return text ? static_cast<int>(std::strlen(text.get())) : 0;
}

// Cuts a source longer than maxLength without reporting it; false means that the lines do not fit
// or there is no buffer.
bool Editor::setText(std::string_view source) {
    if (!text) return false;
    // Clearing the whole buffer also supplies the terminator, since at most maxLength characters
    // are copied after it.
    std::memset(text.get(), 0, maxLength + 1u);
    const std::size_t n = std::min<std::size_t>(source.size(), maxLength);
    std::memcpy(text.get(), source.data(), n);
    // A new text is laid out whole, whatever line the cursor was on.
    const bool fits = layout(0);
    cursorOffset = static_cast<std::int16_t>(std::min<int>(cursorOffset, textLength()));
    cursorFromOffset();
    return fits;
}

int Editor::getText(std::string& target) const {
    const int n = textLength();
    target.assign(text ? text.get() : "", static_cast<std::size_t>(n));
    return n;
}

// Appends each line to whatever its target already holds, so a caller wanting the lines alone
// passes empty strings. Targets beyond the last line stay untouched, and the characters dropped at
// a break are not included.
int Editor::getLines(std::vector<std::string>& targets) const {
    if (!text || !lineStart) return 0;
    const std::size_t count = static_cast<std::size_t>(lastLine) + 1;
    if (targets.size() < count) targets.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        targets[i].append(text.get() + lineStart[i], static_cast<std::size_t>(lineLength[i]));
    return static_cast<int>(count);
}

bool Editor::valid(std::uint16_t command) {
    if (!View::valid(command)) return false;
    // Command 0 asks whether the view was built: it is refused when one of the arrays could not be
    // allocated.
    return command != 0 || (text && lineStart && lineLength && lineChanged);
}

bool Editor::handlesEnter() {
    return true;
}

void Editor::setState(std::uint16_t mask, bool enable, bool draw) {
    const bool leaving = !enable && (mask & (sf::selected | sf::focused | sf::active));
    // The cursor is taken off before the state changes, while the view still stands where the
    // cursor was drawn.
    if (leaving || (enable && (mask & sf::dragging))) {
        hideCursor();
        nextBlink = pc::ticks() + blinkTicks;
    }
    View::setState(mask, enable, draw);
}

int Editor::columns() {
    // Two pixels are kept free on each side and a character is 8 wide: a width of 84 gives 10
    // columns.
    return (size.x - 4) >> 3;
}

bool Editor::reflow() {
    // Starts one line above the cursor, because an edit at the start of a line can let its first
    // word move up to the line before.
    return layout(std::max(cursorLine - 1, 0));
}

// Breaks the text into lines from fromLine on; false leaves the tables as they were. With 10
// columns, "hello brave new world" becomes the lines (start 0, length 5), (6, 9) and (16, 5): the
// space at each break belongs to no line.
bool Editor::layout(int fromLine) {
    if (!text || !lineStart || !lineLength || !lineChanged || maxLines == 0) return false;
    const int w = std::max(columns(), 1);
    const int total = textLength();
    const int first = std::clamp(fromLine, 0, int{lastLine});
    int pos = first > 0 ? lineStart[first] : 0;

    // The new lines from `first` on; the tables change only when all fit.
    struct Line {
        int start, length;
    };
    std::vector<Line> lines;
    for (;;) {
        const char* rest = text.get() + pos;
        const int restLength = total - pos;
        const void* found = std::memchr(rest, carriageReturn, static_cast<std::size_t>(restLength));
        const int ret = found ? static_cast<int>(static_cast<const char*>(found) - rest) : -1;
        // A rest that fits and holds no return is the last line, added after the loop. An empty
        // text therefore has one empty line, and a text ending in a return has an empty line after
        // it.
        if (restLength <= w && ret < 0) break;
        // Room is needed for this line and for the last one still to come.
        if (first + static_cast<int>(lines.size()) >= maxLines) return false;
        int length = w, skip = 0;
        // A return among the first w characters ends the line there. One
        // right after w characters belongs to the next line, which it ends
        // at once: the full line is followed by an empty one.
        if (ret >= 0 && ret < w) {
            length = ret;
            skip = 1;
        } else {
            // The search starts at w, as a space right after a full line can be dropped too. More
            // than w characters remain here, so rest[w] is inside the text. Without a space the
            // word is cut at w and nothing is skipped. Index 0 is left out, since a break there
            // would make an empty line.
            for (int k = w; k >= 1; --k) {
                if (rest[k] == ' ') {
                    length = k;
                    skip = 1;
                    break;
                }
            }
        }
        lines.push_back({pos, length});
        pos += length + skip;
    }
    if (first + static_cast<int>(lines.size()) >= maxLines) return false;
    lines.push_back({pos, total - pos});

    int line = first;
    for (const Line& l : lines) {
        // Only lines that moved or changed length are marked, which keeps the redraw after a key
        // small.
        if (lineStart[line] != l.start || lineLength[line] != l.length) {
            lineStart[line] = static_cast<std::int16_t>(l.start);
            lineLength[line] = static_cast<std::int16_t>(l.length);
            lineChanged[line] = 1;
        }
        ++line;
    }
    lastLine = static_cast<std::int16_t>(line - 1);
    // Lines the text no longer reaches are emptied and marked, so that their old contents are
    // wiped from the screen.
    for (; line < maxLines; ++line) {
        if (lineStart[line] || lineLength[line]) {
            lineStart[line] = lineLength[line] = 0;
            lineChanged[line] = 1;
        }
    }
    return true;
}

int Editor::lineOf(int offset) const {
    int line = 0;
    while (line < lastLine && lineStart[line + 1] <= offset)
        ++line;
    return line;
}

void Editor::cursorFromOffset() {
    if (!lineStart) return;
    cursorLine = static_cast<std::int16_t>(lineOf(cursorOffset));
    cursorColumn = static_cast<std::int16_t>(cursorOffset - lineStart[cursorLine]);
}

int Editor::offsetAt(int line, int column) const {
    line = std::clamp(line, 0, int{lastLine});
    int most = lineLength[line];
    // A word cut at the line's end has no place after it on this line: that
    // offset is the next line's start.
    if (line < lastLine && most > 0 && lineStart[line + 1] == lineStart[line] + most) --most;
    return lineStart[line] + std::clamp(column, 0, most);
}

void Editor::setCursor(int column, int line) {
    if (!lineStart) return;
    const bool wasShown = cursorShown;
    // Hidden at the old place first: flipCursor draws from the current line and column, so a later
    // call would invert the wrong spot.
    if (wasShown) hideCursor();
    cursorLine = static_cast<std::int16_t>(std::clamp(line, 0, int{lastLine}));
    cursorColumn = static_cast<std::int16_t>(std::clamp(column, 0, int{lineLength[cursorLine]}));
    cursorOffset = static_cast<std::int16_t>(lineStart[cursorLine] + cursorColumn);
    if (wasShown) showCursor();
}

// Needed beside layout's own marks: overwriting a character changes neither the start nor the
// length of its line.
void Editor::markLine(int line) {
    if (line >= 0 && line < maxLines) lineChanged[line] = 1;
}

// ---------------------------------------------------------------- drawing

void Editor::drawLine(int line) {
    if (!text || line < 0 || line >= maxLines) return;
    DrawScope scope(*this);
    FontScope font(drawingFont());
    const int h = gfxRowToY(1);
    const Point g = globalOrigin();
    const int sx = g.x & 7; // the strip keeps the view's place within its column
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));
    gfxSetColor(color);
    gfxFillRect(gfxRect(sx, 0, sx + size.x, h));

    // A line beyond the last one has length 0, so it comes out as a blank strip.
    const char* chars = text.get() + lineStart[line];
    const int n = lineLength[line];
    // A passage that began on an earlier line stays highlighted.
    bool highlighted = markerChar != 0 &&
                       std::count(static_cast<const char*>(text.get()), chars, markerChar) % 2 == 1;
    gfxJustify(-1, -1);
    gfxMove(sx + 2, h);
    int run = 0;
    // Prints the runs between markers, each marker switching the colour without being printed:
    // with the marker '~', "a~b~c" gives a plain a, a highlighted b and a plain c. The extra pass
    // at k = n prints the final run.
    for (int k = 0; k <= n; ++k) {
        if (k < n && chars[k] != markerChar) continue;
        if (k > run) {
            gfxSetColor(highlighted ? highlightColor : textColor);
            gfxPrint(chars + run, k - run);
        }
        highlighted = !highlighted;
        run = k + 1;
    }
    applyClip();
    copyPageRect(*this, sx, 0, sx + size.x, h, g.x, g.y + line * h, 1, 0);
    gfxSetPage(0);
}

// Inverts the cursor's pixels, so a second call at the same place restores the picture. Line,
// column and insertMode must not change between the two calls.
void Editor::flipCursor() {
    DrawScope scope(*this);
    FontScope font(drawingFont());
    const int h = gfxRowToY(1);
    const Point g = globalOrigin();
    const int rowEnd = g.y + gfxRowToY(cursorLine + 1);
    // In a 16-pixel line the cursor covers rows 3 to 13, in an 8-pixel line rows 2 to 6.
    const int bottom = h == 8 ? rowEnd - 2 : rowEnd - 3;
    const int height = h == 8 ? 5 : (h == 14 ? 9 : 11);
    const int x = g.x + gfxColToX(cursorColumn) + 2;
    // Past the last column a full block would leave the view, so the thin bar is used there in
    // overwrite mode as well.
    const bool bar = insertMode || cursorColumn >= columns();
    gfxSetFunction(3);
    gfxSetColor(cursorColor);
    gfxFillRectClipped(gfxRect(x, bottom - height + 1, bar ? x : x + 7, bottom));
    gfxSetFunction(0);
}

void Editor::showCursor() {
    // Refuses while the view is hidden, unfocused or being dragged, so a blink that falls due then
    // draws nothing.
    if (cursorShown || !(state & sf::visible) || !(state & sf::focused) || (state & sf::dragging))
        return;
    flipCursor();
    cursorShown = 1;
}

void Editor::hideCursor() {
    if (!cursorShown || !(state & sf::visible)) return;
    flipCursor();
    cursorShown = 0;
}

void Editor::blink() {
    const std::uint32_t now = pc::ticks();
    // The signed difference survives a wrap of the tick counter: with nextBlink = 5 and now =
    // 0xFFFFFFFE it is -7, still too early.
    if (static_cast<std::int32_t>(now - nextBlink) < 0) return;
    if (cursorShown)
        hideCursor();
    else
        showCursor();
    nextBlink = now + blinkTicks;
}

void Editor::drawLines() {
    for (int i = 0; i <= lastLine; ++i)
        drawLine(i);
    // The fresh strips have painted over the cursor. The flag is reset without a flip, which would
    // draw a cursor instead of removing one.
    cursorShown = 0;
    blink();
}

void Editor::draw() {
    if (!text || !valid(0) || !reflow()) return;
    View::draw();
    DrawScope scope(*this);
    FontScope font(drawingFont());
    drawLines();
}

// ---------------------------------------------------------------- events

void Editor::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case ev::key:
        if (handleKey(event)) clearEvent(event);
        break;
    case ev::mouse:
        if ((event.condition & mb::leftPressed) && containsPoint(event.where) && lineStart) {
            // Rows and columns are worked out from the current font, so the editor's own must be
            // set before the click is converted.
            FontScope font(drawingFont());
            const Point p = makeLocal(event.where);
            const int line = std::min(gfxYToRow(p.y), int{lastLine});
            // A click to the right of a line lands at its end and one below the text lands on the
            // last line; offsetAt also keeps the cursor off the end of a cut word.
            setCursor(offsetAt(line, gfxXToCol(p.x)) - lineStart[line], line);
        }
        clearEvent(event);
        break;
    case ev::broadcast:
        if (event.command == cm::idle && (state & sf::focused)) {
            blink();
            // Asks for the next idle pass by the time the blink is due.
            wakeBy(nextBlink);
        }
        break;
    default:
        break;
    }
}

void Editor::removeRange(int from, int to) {
    const int total = textLength();
    // Moves the terminator along with the tail. Needs 0 <= from <= to <= the text's length, and
    // leaves the layout to the caller.
    std::memmove(text.get() + from, text.get() + to, static_cast<std::size_t>(total - to) + 1);
}

bool Editor::deleteAt(int offset) {
    const int total = textLength();
    if (offset < 0 || offset >= total) return false;
    const char removed = text[offset];
    removeRange(offset, offset + 1);
    markLine(lineOf(offset));
    // Deleting can need more lines: with 6 columns "x aaaa bb cc" takes two, but without its
    // second space the joined word moves down and makes three. If that exceeds maxLines the
    // character is put back.
    if (reflow()) {
        state |= edited;
        return true;
    }
    std::memmove(text.get() + offset + 1, text.get() + offset,
                 static_cast<std::size_t>(total - offset));
    text[offset] = removed;
    reflow();
    return false;
}

bool Editor::typeChar(char c) {
    const int total = textLength();
    const int at = cursorOffset;
    // Overwriting at the end of the text has nothing to replace, so it inserts.
    const bool replacing = !insertMode && at < total;
    if (!replacing && total >= maxLength) return false; // a full text takes nothing more
    const char replaced = text[at];
    if (replacing) {
        text[at] = c;
    } else {
        std::memmove(text.get() + at + 1, text.get() + at,
                     static_cast<std::size_t>(total - at) + 1);
        text[at] = c;
    }
    markLine(cursorLine);
    if (reflow()) {
        // Moved only once the layout has accepted the character; a refused one leaves the cursor
        // where it was.
        ++cursorOffset;
        state |= edited;
        return true;
    }
    if (replacing)
        text[at] = replaced;
    else
        removeRange(at, at + 1);
    reflow();
    return false;
}

// Answers whether the key was used; false leaves the event uncleared for others, as with Esc, Tab,
// Up on the first line and Down on the last.
bool Editor::handleKey(const Event& event) {
    if (!text || !lineStart) return false;
    // Old marks are dropped, so the loop at the end draws what this key changed.
    std::fill(lineChanged.get(), lineChanged.get() + maxLines, std::int16_t{0});
    const bool wasShown = cursorShown;
    if (wasShown) hideCursor();
    const int total = textLength();
    int offset = cursorOffset;
    switch (event.keyCode) {
    case kb::left:
        if (offset > 0) --offset;
        break;
    case kb::right:
        if (offset < total) ++offset;
        break;
    case kBackspace:
        if (offset > 0) {
            cursorOffset = static_cast<std::int16_t>(--offset);
            deleteAt(offset);
        }
        break;
    case kDelete:
        deleteAt(offset);
        break;
    case kb::home:
        offset = lineStart[cursorLine];
        break;
    case kb::end:
        offset = offsetAt(cursorLine, lineLength[cursorLine]);
        break;
    case kb::up:
        if (cursorLine == 0) return false;
        offset = offsetAt(cursorLine - 1, cursorColumn);
        break;
    case kb::down:
        if (cursorLine >= lastLine) return false;
        offset = offsetAt(cursorLine + 1, cursorColumn);
        break;
    case kb::pgUp:
        offset = offsetAt(0, cursorColumn);
        break;
    case kb::pgDn:
        offset = offsetAt(lastLine, cursorColumn);
        break;
    case kb::ctrlLeft:
        // First over the separators, then over the word: in "one two" offset 7 goes to 4, and 4
        // goes to 0.
        while (offset > 0 && separates(text[offset - 1]))
            --offset;
        while (offset > 0 && !separates(text[offset - 1]))
            --offset;
        break;
    case kb::ctrlRight:
        while (offset < total && !separates(text[offset]))
            ++offset;
        while (offset < total && separates(text[offset]))
            ++offset;
        break;
    case kCtrlY: {
        const int from = lineStart[cursorLine];
        // Reaching to the next line's start takes the dropped space or return along; on the last
        // line just its characters go.
        const int to = cursorLine == lastLine ? total : lineStart[cursorLine + 1];
        if (to > from) {
            removeRange(from, to);
            markLine(cursorLine);
            reflow();
            state |= edited;
        }
        offset = from;
        break;
    }
    case kInsert:
        insertMode ^= 1;
        break;
    case kb::esc:
    case kb::tab:
        return false;
    default:
        // A key without a character that has no case above is not the editor's.
        if (!(event.keyCode & 0xFF)) return false;
        typeChar(static_cast<char>(event.keyCode & 0xFF));
        // typeChar has moved cursorOffset itself; keeping the old offset would undo that step
        // below.
        offset = cursorOffset;
        break;
    }
    // The text may have become shorter, and line and column are valid only when derived from the
    // new tables.
    cursorOffset = static_cast<std::int16_t>(std::clamp(offset, 0, textLength()));
    cursorFromOffset();
    // Runs to maxLines rather than lastLine, so that lines which have just vanished are blanked
    // too.
    if (state & sf::visible)
        for (int i = 0; i < maxLines; ++i)
            if (lineChanged[i]) drawLine(i);
    if (wasShown) showCursor();
    return true;
}

} // namespace kvl
