// The drop-down box one opening of a submenu shows: sized from its items,
// placed inside the bounds it is given, and saving the screen under it
// (on video page 1, or in memory when page 1 has no room) so that closing
// it puts back exactly what was there.
#pragma once

#include "toolkit/controls/menu.h"

namespace kvl {

class MenuBox : public MenuView {
  public:
    // bounds: the box's top-left corner wanted (x1, y1) and the right and
    // bottom limits it must keep within (x2, y2), in the coordinates of the
    // group that will run it (the parent menu's owner).
    MenuBox(const Rect& bounds, Menu* menu, MenuView* parentMenu, std::uint16_t colour,
            const MenuColours& colours);

    // For a new view (0): also that the screen under it was saved.
    bool valid(std::uint16_t command) override;
    void draw() override;
    // Item i (separators counted): columns 2 to width - 4, 16 rows from 3 + 16 i.
    Rect getItemRect(MenuItem* item) override;
    void restoreUnder() override;
    void drawItem(MenuItem* item, std::uint16_t background) override;

    static constexpr int kSaveRow = 320; // the save areas' bottom row on page 1

  private:
    int indexOf(const MenuItem* item) const;
    // One item with its text's bottom row on `bottom` (page coordinates,
    // columns from sx); fill >= 0 paints the item's slot first.
    void paintItem(const MenuItem* item, int sx, int bottom, int fill);
    void saveUnder();

    Point savedAt_; // the box's top-left corner on the screen
};

} // namespace kvl
