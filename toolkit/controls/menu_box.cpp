#include "toolkit/controls/menu_box.h"

#include "toolkit/controls/hot_text.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/group.h"

#include <algorithm>
#include <new>

using namespace kvl::gfx;

namespace kvl {

namespace {

// The box's origin (x1, y1) and constructor size (x2, y2) for its items:
// placed at the bounds' corner, moved left and up as far as needed to stay
// inside them, never past column or row 0.
Rect placement(const Rect& bounds, const Menu* menu) {
    int w = 0, n = 0;
    for (const MenuItem* item = menu ? menu->items : nullptr; item; item = item->next) {
        ++n;
        if (!item->hasText()) continue;
        int width = (splitHotText(item->text).length() + 2) * 8;
        if (item->isSubMenu())
            width += 24;
        else if (!item->param.empty())
            width += (static_cast<int>(item->param.size()) + 2) * 8;
        w = std::max(w, width);
    }
    const int h = 16 * n;
    // The box is 8 rows taller than its items; it is that whole height that
    // has to fit.
    const int fullHeight = h + 8;
    int x = bounds.x1, y = bounds.y1;
    if (x + w > bounds.x2) x = bounds.x2 - w;
    x = std::max(x, 0);
    if (y + fullHeight > bounds.y2) y = bounds.y2 - fullHeight;
    y = std::max(y, 0);
    return {x, y, w, h};
}

constexpr int kTriangle = 16; // the right-pointing triangle of the character set

} // namespace

MenuBox::MenuBox(const Rect& bounds, Menu* boxMenu, MenuView* parent, std::uint16_t colour,
                 const MenuColours& menuColours)
    : MenuView(placement(bounds, boxMenu).topLeft(), placement(bounds, boxMenu).bottomRight(),
               boxMenu, parent, colour, menuColours) {
    setName("MenuBox");
    options |= of::preProcess;
    size.y = static_cast<std::int16_t>(size.y + 8); // 4 spare rows above and below the items
    saveUnder();
}

void MenuBox::saveUnder() {
    Group* group = parentMenu ? parentMenu->owner : nullptr;
    savedAt_ = group ? group->makeGlobal(origin) : origin;
    const int width = size.x + 1, height = size.y + 1;
    const int parentSaveX = parentMenu ? parentMenu->saveX : screenMaxX;
    saveX = static_cast<std::int16_t>((parentSaveX - width) & ~7);
    hidePointer();
    // Page 1 serves unless the box, composed at its top-left corner, would
    // overlap its own save area there (wider than the columns left of it
    // and taller than half the save rows), or the area would run off the
    // page's left edge.
    const bool inMemory = (size.x > saveX && size.y > kSaveRow / 2) || saveX < 0;
    if (inMemory) {
        saveX = static_cast<std::int16_t>(parentSaveX);
        saveY = 0;
        try {
            saveBuffer.resize(static_cast<std::size_t>(gfxImageSize(width, height)));
        } catch (const std::bad_alloc&) {
            // Nothing saved: valid(0) says so, and the box is not run.
            saveBuffer.clear();
            showPointer();
            return;
        }
        const int page = gfxGetPage();
        gfxSetPage(0);
        gfxMove(savedAt_.x, savedAt_.y + size.y);
        gfxGetImage(saveBuffer.data(), width, height);
        gfxSetPage(page);
    } else {
        saveY = kSaveRow;
        clipToScreen();
        copyPageRect(*this, savedAt_.x, savedAt_.y, savedAt_.x + size.x, savedAt_.y + size.y, saveX,
                     kSaveRow - size.y, 0, 1);
    }
    showPointer();
}

void MenuBox::restoreUnder() {
    hidePointer();
    if (saveY != 0) {
        clipToScreen();
        copyPageRect(*this, saveX, kSaveRow - size.y, saveX + size.x, kSaveRow, savedAt_.x,
                     savedAt_.y, 1, 0);
    } else if (!saveBuffer.empty()) {
        const int page = gfxGetPage();
        gfxSetPage(0);
        gfxMove(savedAt_.x, savedAt_.y + size.y);
        gfxPutImage(saveBuffer.data(), size.x + 1, size.y + 1);
        gfxSetPage(page);
        saveBuffer.clear();
        saveBuffer.shrink_to_fit();
    }
    showPointer();
}

bool MenuBox::valid(std::uint16_t command) {
    if (!View::valid(command)) return false;
    return command != 0 || saveY != 0 || !saveBuffer.empty();
}

int MenuBox::indexOf(const MenuItem* item) const {
    int i = 0;
    for (const MenuItem* m = menu ? menu->items : nullptr; m; m = m->next, ++i)
        if (m == item) return i;
    return -1;
}

Rect MenuBox::getItemRect(MenuItem* item) {
    const int i = indexOf(item);
    if (i < 0) return {0, 0, -1, -1};
    return {2, 3 + 16 * i, size.x - 5, 18 + 16 * i};
}

void MenuBox::paintItem(const MenuItem* item, int sx, int bottom, int fill) {
    const int W = size.x;
    if (!item->hasText()) { // an etched line
        gfxSetColor(colours.bevelDark);
        gfxFillRect(gfxRect(sx + 2, bottom - 9, sx + W - 2, bottom - 8));
        gfxSetColor(colours.bevelLight);
        gfxMove(sx + 2, bottom - 7);
        gfxLineTo(sx + W - 2, bottom - 7);
        return;
    }
    const bool disabled = isItemDisabled(item);
    if (fill >= 0) {
        gfxSetColor(fill);
        gfxFillRect(gfxRect(sx + 4, bottom - 16, sx + W - 4, bottom - 1));
    }
    const int ink = disabled              ? colours.disabledText
                    : item == currentItem ? colours.highlightText
                                          : colours.text;
    const int hotInk = disabled ? ink : colours.hotLetter;
    gfxMove(sx + 8, bottom);
    printHotText(splitHotText(item->text), ink, hotInk);
    if (item->isSubMenu()) {
        const char triangle = kTriangle;
        gfxSetColor(ink);
        gfxMove(sx + W - 16, bottom);
        gfxPrint(&triangle, 1);
    } else if (!item->param.empty()) {
        const int n = static_cast<int>(item->param.size());
        gfxSetColor(hotInk);
        gfxMove(sx + W - (n + 1) * 8, bottom);
        gfxPrint(item->param.c_str(), n);
    }
}

void MenuBox::draw() {
    DrawScope scope(*this);
    const int sx = composeBackground();
    int i = 0;
    for (MenuItem* item = menu ? menu->items : nullptr; item; item = item->next, ++i)
        paintItem(item, sx, 19 + 16 * i, item == currentItem ? colours.highlight : -1);
    showComposed(sx);
}

void MenuBox::drawItem(MenuItem* item, std::uint16_t background) {
    if (!item || isItemDisabled(item)) return;
    const int i = indexOf(item);
    if (i < 0) return;
    DrawScope scope(*this);
    const Point g = globalOrigin();
    const int sx = g.x & 7, W = size.x;
    // The band from the item's top row to its text's bottom row (17 rows),
    // drawn with the same geometry as the whole box.
    const int bottom = g.y + 19 + 16 * i;
    gfxJustify(-1, -1);
    clipToScreen();
    copyPageRect(*this, g.x, bottom - 16, g.x + W, bottom, sx, 0, 0, 1);
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, kSaveRow - 1));
    paintItem(item, sx, 16, background);
    applyClip();
    copyPageRect(*this, sx, 0, sx + W, 16, g.x, bottom - 16, 1, 0);
}

} // namespace kvl
