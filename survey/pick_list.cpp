/*
 * Keeps a highlighted item and a span of visible rows over a borrowed list of strings, and moves
 * both by keys, mouse, typed letters and a scroll bar. handleEvent hands input to handleKey or
 * pressAt, which change selected, pull top along through setTop, redraw the rows and queue a
 * broadcast. count is a copy of the list's size taken in updateCount, so that has to run again
 * after words are added. The bar follows top through setTop, and its own broadcast comes back
 * through scrollTo.
 */
#include "survey/pick_list.h"

#include "toolkit/core/drawing.h"
#include "toolkit/core/group.h"
#include "toolkit/core/scopes.h"

#include "pc/pc.h"

#include <algorithm>
#include <cctype>
#include <new>

using namespace kvl::gfx;

using namespace kvl;

namespace survey {

namespace {

// Its low byte is 8, so without a case of its own handleKey would refuse it as below 32.
constexpr std::uint16_t kBackspace = 0x0E08;
constexpr int kInset = 4; // the bevel and the space inside it, above the first row
constexpr int kFlashMs = 50;

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- ListWordArray

bool ListWordArray::add(std::string_view text) {
    try {
        // Asks for room for 10, 15, 20 words and so on. If this or the next line runs out of
        // memory, the stored words are unchanged.
        if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + kGrowBy);
        items_.push_back(std::make_unique<ListWord>(text));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- PickList

PickList::PickList(Point listOrigin, Point listSize, std::uint16_t background,
                   const PickListColours& listColours, ListWordArray* list, int visibleRows,
                   ScrollBar* bar)
    : View(listOrigin, listSize, background), scrollBar(bar),
      rows(static_cast<std::int16_t>(visibleRows)), items(nullptr), colours(listColours),
      prefixCapacity_(std::max((size.x + 1) / 8 - 4, 0)) {
    setName("PickList");
    // A press that selects the list goes on to select the row under it.
    options |= of::selectable | of::firstClick;
    eventMask |= ev::key;
    // A list 200 pixels wide takes 21 letters: 201 / 8 is 25, less 4.
    prefix_.reserve(static_cast<std::size_t>(prefixCapacity_));
    attach(list);
}

int PickList::rowHeight() const {
    return gfxRowToY(1) + 1;
}

int PickList::lastTop() const {
    return std::max(count - rows, 0);
}

void PickList::attach(ListWordArray* list) {
    items = list;
    selected = 0;
    top = 0;
    prefix_.clear();
    updateCount();
}

void PickList::updateCount() {
    count = static_cast<std::int16_t>(items ? items->count() : 0);
    if (scrollBar) {
        scrollBar->setSteps(1, std::max(rows - 1, 1));
        scrollBar->setMaxValue(lastTop());
    }
}

void PickList::setTop(int row) {
    top = static_cast<std::int16_t>(std::clamp(row, 0, lastTop()));
    if (scrollBar && scrollBar->value != top) {
        scrollBar->value = top;
        scrollBar->drawView();
    }
}

void PickList::scrollTo(int row) {
    top = static_cast<std::int16_t>(std::clamp(row, 0, lastTop()));
    drawRows();
}

void PickList::selectItem(int index) {
    if (count == 0) return;
    moveSelection(index);
    announce(kBcSelectionChanged);
}

void PickList::moveSelection(int index) {
    selected = static_cast<std::int16_t>(std::clamp(index, 0, std::max(count - 1, 0)));
    // Scrolls only as far as needed: with 8 rows and top 0, item 10 makes top 3 and lands on the
    // last row.
    if (selected < top)
        setTop(selected);
    else if (selected >= top + rows)
        setTop(selected - rows + 1);
    drawRows();
}

void PickList::announce(std::uint16_t command) {
    // Queued, so that whoever listens (the dialog ends on a choice) acts
    // after the list has finished with the event.
    Event e;
    e.what = ev::broadcast;
    e.command = command;
    e.infoPtr = this;
    putEvent(e);
}

void PickList::setState(std::uint16_t mask, bool enable, bool redraw) {
    const std::uint16_t before = state;
    View::setState(mask, enable, redraw);
    if (!(mask & (sf::selected | sf::focused))) return;
    // Only a real gain counts, so the state from before the base call is compared. Until the next
    // idle broadcast, a press on the highlighted row selects and does not choose.
    if (enable && (mask & ~before & (sf::selected | sf::focused))) justFocused = 1;
    if (redraw) drawView();
    if (enable && (mask & sf::selected) && !(before & sf::selected)) announce(kBcSelectionChanged);
}

void PickList::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case ev::key:
        if (handleKey(event.keyCode)) clearEvent(event);
        break;
    case ev::mouse:
        if (event.condition & mb::leftPressed) {
            pressAt(event.where);
            clearEvent(event);
        }
        break;
    case ev::broadcast:
        // Other bars broadcast too, hence the pointer test. selected stays put, so the highlight
        // may scroll out of sight.
        if (event.command == cm::scrollBarChanged && scrollBar && event.infoPtr == scrollBar) {
            prefix_.clear();
            scrollTo(scrollBar->value);
        } else if (event.command == cm::idle && justFocused) {
            justFocused = 0;
            if (!prefix_.empty()) {
                prefix_.clear();
                drawRows();
            }
        }
        break;
    default:
        break;
    }
}

bool PickList::handleKey(std::uint16_t keyCode) {
    // An empty list leaves its keys to others, and the clamp below never gets an upper bound under
    // 0.
    if (count == 0) return false;
    const int page = std::max(rows - 1, 1);
    int target = -1;
    switch (keyCode) {
    case kb::up:
        target = selected - 1;
        break;
    case kb::down:
        target = selected + 1;
        break;
    case kb::pgUp:
        target = selected - page;
        break;
    case kb::pgDn:
        target = selected + page;
        break;
    case kb::home:
        target = 0;
        break;
    case kb::end:
        target = count - 1;
        break;
    case kb::enter:
        prefix_.clear();
        drawRows();
        announce(kBcItemChosen);
        return true;
    case kBackspace:
        // The selected item still fits the shorter prefix, so there is no new search and one row
        // is enough.
        if (!prefix_.empty()) {
            prefix_.pop_back();
            drawRow(selected - top);
        }
        return true;
    default: {
        const auto c = static_cast<unsigned char>(keyCode & 0xFF);
        if (c < 32) return false;
        typeCharacter(static_cast<char>(c));
        return true;
    }
    }
    prefix_.clear();
    const int index = std::clamp(target, 0, count - 1);
    const int before = selected;
    if (keyCode == kb::home) setTop(0);
    if (keyCode == kb::end) setTop(lastTop());
    // The highlight keeps its place on screen: with 8 rows, top 5 and selected 7, PgDn gives index
    // 14 and top 12, row 2 both times. This needs the old selected, so it precedes moveSelection.
    if (keyCode == kb::pgUp || keyCode == kb::pgDn) setTop(top + (index - selected));
    moveSelection(index);
    if (selected != before) announce(kBcSelectionChanged);
    return true;
}

// Looks from the first item for one that begins with the longer prefix and takes the letter back
// if there is none, so prefix_ never holds text without a match. With Baker and Banker, b and a
// stay on Baker, n goes to Banker and a z is dropped.
void PickList::typeCharacter(char c) {
    if (static_cast<int>(prefix_.size()) >= prefixCapacity_) return;
    prefix_.push_back(c);
    for (int i = 0; i < count; ++i) {
        if (startsWithIgnoringCase(items->at(i).text(), prefix_)) {
            selected = static_cast<std::int16_t>(i);
            setTop(i);
            drawRows();
            announce(kBcSelectionChanged);
            return;
        }
    }
    prefix_.pop_back();
}

void PickList::pressAt(Point where) {
    const Point local = makeLocal(where);
    const int lh = rowHeight();
    // Without this test a press on the bevel at y 2 would count as row 0, since (2 - 4) / lh
    // rounds towards zero.
    if (local.y >= kInset) {
        const int row = (local.y - kInset) / lh;
        const int index = top + row;
        if (row < rows && index < count) {
            prefix_.clear();
            if (index == selected && !justFocused) {
                // The choice shows as a short flash of the row.
                showSelection = 0;
                drawRow(row);
                pc::delayMs(kFlashMs);
                // Must go back to 1, as drawRow shows no highlight while it is 0.
                showSelection = 1;
                drawRow(row);
                announce(kBcItemChosen);
            } else {
                moveSelection(index);
            }
        }
    }
    // Sent for every left press, also one on the bevel or after a choice, so it does not prove
    // that selected changed.
    announce(kBcSelectionChanged);
}

void PickList::draw() {
    DrawScope scope(*this);
    const Point g = globalOrigin();
    gfxSetColor(color);
    gfxFillRectClipped(gfxRect(g.x + 2, g.y + 2, g.x + size.x - 2, g.y + size.y - 2));
    drawBevel({colours.bevelLight, colours.bevelDark}, bevelSunken, g.x, g.y, g.x + size.x,
              g.y + size.y, 2);
    drawRows();
}

void PickList::drawRows() {
    if (!(state & sf::visible)) return;
    // No blank rows below the last item while the list is longer than a page.
    if (top > lastTop()) setTop(lastTop());
    for (int row = 0; row < rows; ++row)
        drawRow(row);
}

void PickList::drawRow(int row) {
    if (!(state & sf::visible) || row < 0 || row >= rows) return;
    DrawScope scope(*this);
    applyClip();
    const Rect viewClip = clip;
    const Point g = globalOrigin();
    const int lh = rowHeight() - 1;
    const int x1 = g.x + 2, x2 = g.x + size.x - 2;
    const int rowTop = g.y + kInset + row * (lh + 1);
    // The last row's spacing line would reach into the bevel.
    const int rowBottom = std::min(lh, g.y + size.y - 2 - rowTop);
    if (rowBottom < 0) return;
    const int index = top + row;
    const bool isSelected = showSelection && index == selected && index < count;
    const bool listSelected = (state & sf::selected) != 0;

    clipToScreen();
    gfxSetPage(1);
    // The strip is at y 0 on page 1 whatever the row, so only the left and right limits of the
    // view's clip carry over.
    gfxSetClip(gfxRect(viewClip.x1, 0, viewClip.x2, lh));
    // An unselected list has no bar: its item differs by text colour alone.
    gfxSetColor(isSelected && listSelected ? colours.item : color);
    gfxFillRectClipped(gfxRect(x1, 0, x2, lh));
    if (index < count) {
        const std::string& text = items->at(index).text();
        // Whole 8-pixel characters only: a width of 200 leaves 195 pixels, so 24 characters.
        const int columns = std::max((x2 - (g.x + kInset) + 1) / 8, 0);
        const int shown = std::min(static_cast<int>(text.size()), columns);
        gfxJustify(-1, -1);
        gfxSetColor(isSelected ? colours.selectedItem : colours.item);
        gfxMove(g.x + kInset, lh - 1);
        gfxPrint(text.data(), shown);
        // The letters are reprinted from the item, so they keep its case and not the typed one.
        if (isSelected && (state & sf::focused) && !prefix_.empty()) {
            gfxSetColor(colours.typedPrefix);
            gfxMove(g.x + kInset, lh - 1);
            gfxPrint(text.data(), std::min(static_cast<int>(prefix_.size()), shown));
        }
    }
    // The strip's clip ends at y lh, so the view's own has to be back before the copy to rowTop.
    applyClip();
    copyPageRect(*this, x1, 0, x2, rowBottom, x1, rowTop, 1, 0);
    gfxSetPage(0);
}

} // namespace survey
