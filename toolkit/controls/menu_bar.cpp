#include "toolkit/controls/menu_bar.h"

#include "toolkit/controls/hot_text.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"

using namespace kvl::gfx;

namespace kvl {

namespace {

constexpr int kTextBottom = 22;             // the entries' text row
constexpr int kBoxTop = 4, kBoxBottom = 25; // an entry's box

// Eight pixels a character plus one blank character on each side: a length of 4 gives 48.
int entryWidth(const MenuItem& item) {
    return (splitHotText(item.text).length() + 2) * 8;
}

} // namespace

MenuBar::MenuBar(Point barOrigin, Point barSize, MenuItem* items, std::uint16_t colour,
                 const MenuColours& menuColours)
    : MenuView(barOrigin, barSize, nullptr, nullptr, colour, menuColours),
      ownedMenu_(std::make_unique<Menu>(items)) {
    setName("MenuBar");
    // The base class is constructed before ownedMenu_, so it was given a null menu and gets the
    // real one here.
    menu = ownedMenu_.get();
    options |= of::preProcess;
    eventMask |= ev::key;
}

std::uint16_t MenuBar::execute() {
    const std::uint16_t result = MenuView::execute();
    drawView();
    return result;
}

bool MenuBar::entrySpan(const MenuItem* item, int& left, int& right) const {
    if (!item || !item->hasText() || !menu) return false;
    int x = 8;
    for (const MenuItem* i = menu->items; i; i = i->next) {
        if (!i->hasText()) continue; // takes no room
        const int end = x + entryWidth(*i);
        if (i == item) {
            left = x;
            right = end;
            return true;
        }
        // With a first entry of length 4, its box runs from 8 to 56 and the next one starts at 72.
        x = end + 16;
    }
    return false;
}

Rect MenuBar::getItemRect(MenuItem* item) {
    int left = 0, right = 0;
    if (!entrySpan(item, left, right)) return {0, 0, -1, -1};
    // For boxes at 8 to 56 and from 72 on, this gives columns 0 to 63 and then 64 onward.
    return {left - 8, 0, right + 7, size.y};
}

void MenuBar::printEntry(const MenuItem* item, int x, int ink, int hotInk) {
    gfxMove(x + 8, kTextBottom);
    printHotText(splitHotText(item->text), ink, hotInk);
}

void MenuBar::draw() {
    DrawScope scope(*this);
    const int sx = composeBackground();
    for (MenuItem* item = menu ? menu->items : nullptr; item; item = item->next) {
        int left = 0, right = 0;
        // An entry that does not fit is not drawn, but keeps its place.
        if (!entrySpan(item, left, right) || right >= size.x) continue;
        const int x = sx + left, end = sx + right;
        if (isItemDisabled(item)) {
            printEntry(item, x, colours.disabledText, colours.disabledText);
        } else if (item == currentItem) {
            gfxSetColor(colours.highlight);
            gfxFillRect(gfxRect(x, kBoxTop + 2, end, kBoxBottom - 2));
            drawBevel({colours.bevelLight, colours.bevelDark}, bevelSunken, x, kBoxTop, end,
                      kBoxBottom, 2);
            printEntry(item, x, colours.highlightText, colours.hotLetter);
        } else {
            printEntry(item, x, colours.text, colours.hotLetter);
        }
    }
    showComposed(sx);
}

void MenuBar::drawItem(MenuItem* item, std::uint16_t background) {
    int left = 0, right = 0;
    if (!item || isItemDisabled(item) || !entrySpan(item, left, right) || right >= size.x) return;
    DrawScope scope(*this);
    const Point g = globalOrigin();
    // Keeps the column's remainder modulo 8 equal on both pages: a bar at column 13 is composed
    // from column 5.
    const int sx = g.x & 7;
    const int x = sx + left, end = sx + right;
    gfxJustify(-1, -1);
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, 319));
    gfxSetColor(background);
    // Filling the whole box also wipes the bevel of an earlier highlight; with the bar's own
    // colour as background no new one is drawn.
    gfxFillRect(gfxRect(x, kBoxTop, end, kBoxBottom));
    if (background != color)
        drawBevel({colours.bevelLight, colours.bevelDark}, bevelSunken, x, kBoxTop, end, kBoxBottom,
                  2);
    printEntry(item, x, colours.text, colours.hotLetter);
    applyClip();
    copyPageRect(*this, x, kBoxTop, end, kBoxBottom, g.x + left, g.y + kBoxTop, 1, 0);
}

} // namespace kvl
