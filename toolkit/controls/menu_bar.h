// The one-row bar of submenu entries at the top of the screen. It owns the
// whole menu tree; between openings it shows no highlight.
#pragma once

#include "toolkit/controls/menu.h"

#include <memory>

namespace kvl {

class MenuBar : public MenuView {
  public:
    // items: the chain of entries, built with appendToSubMenu and appendItem;
    // the bar takes it over.
    MenuBar(Point origin, Point dimensions, MenuItem* items, std::uint16_t colour,
            const MenuColours& colours);

    // The selection loop, then the whole bar again without a highlight.
    std::uint16_t execute() override;
    void draw() override;
    // From 8 pixels left to 8 pixels right of the entry's box, the bar's
    // height, so that neighbouring entries meet.
    Rect getItemRect(MenuItem* item) override;
    void drawItem(MenuItem* item, std::uint16_t background) override;

  private:
    // The left and right columns of an entry's box (bar coordinates); false
    // for an item that is not an entry with text.
    bool entrySpan(const MenuItem* item, int& left, int& right) const;
    void printEntry(const MenuItem* item, int x, int ink, int hotInk);

    std::unique_ptr<Menu> ownedMenu_;
};

} // namespace kvl
