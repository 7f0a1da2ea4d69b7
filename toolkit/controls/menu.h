// The menu system's data and its common view: items (commands, check items,
// submenus, separators), the item list of one level, the operations that
// build a tree, and MenuView, the base of the bar and the boxes, with the
// modal selection loop, hot letters, hot keys and the hint of the
// highlighted item.
#pragma once

#include "toolkit/core/drawing.h"
#include "toolkit/core/view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

class Menu;

// One entry of a menu level. A command of 0 makes it a submenu entry (or,
// without text, a separator). Items are chained by `next` and owned by the
// Menu whose list they are in.
class MenuItem {
  public:
    // text null: a separator. param: the text shown at the right edge of a
    // box, for command items ("Alt-N", "F1"), or null.
    MenuItem(const char* text, std::uint16_t command, std::uint16_t keyCode = 0,
             std::uint16_t helpCtx = 0, const char* param = nullptr, MenuItem* next = nullptr);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Told about the item chosen on its level; nothing here.
    virtual void itemChosen(MenuItem* item);
    virtual void setName(std::string_view text);
    virtual ~MenuItem();

    bool hasText() const { return !text.empty(); }
    bool isSubMenu() const { return command == 0 && hasText(); }

    MenuItem* next;
    std::string text; // empty for a separator
    std::string name;
    std::uint16_t command;
    std::uint16_t keyCode; // chooses the item from anywhere; 0 none
    std::uint16_t helpCtx;
    std::string param;             // command items
    std::unique_ptr<Menu> subMenu; // submenu entries; null until given items
};

// A separator line of a box.
inline MenuItem* newSeparator() {
    return new MenuItem(nullptr, 0);
}

// An item whose first character is a check mark (byte 251) while on and a
// space while off; choosing it toggles the mark.
class MenuCheckItem : public MenuItem {
  public:
    MenuCheckItem(const char* text, std::uint16_t command, std::uint16_t keyCode = 0,
                  std::uint16_t helpCtx = 0, const char* param = nullptr, MenuItem* next = nullptr);
    void itemChosen(MenuItem* item) override;
    bool checked() const;
    void setChecked(bool on);

    static constexpr char kMark = static_cast<char>(251);
};

// An entry that opens a box; its items are added with appendToSubMenu.
class SubMenu : public MenuItem {
  public:
    SubMenu(const char* text, std::uint16_t keyCode, std::uint16_t helpCtx);
};

// One menu level: its items and the one highlighted when it opens.
class Menu {
  public:
    explicit Menu(MenuItem* firstItem = nullptr);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    virtual ~Menu(); // destroys every item of the list

    MenuItem* items;
    MenuItem* deflt;
};

// Appends item to the menu of the chain's last element (giving it one when
// it has none). Returns the chain.
MenuItem* appendToSubMenu(MenuItem* chain, MenuItem* item);
// Links item after the chain's last element. Returns the chain.
MenuItem* appendItem(MenuItem* chain, MenuItem* item);

struct MenuColours {
    std::int16_t bevelLight = 15;
    std::int16_t bevelDark = 10;
    std::int16_t text = 0;
    std::int16_t hotLetter = 1; // and the parameter texts of boxes
    std::int16_t disabledText = 10;
    std::int16_t highlight = 13;
    std::int16_t highlightText = 15;
};

class MenuView : public View {
  public:
    MenuView(Point origin, Point dimensions, Menu* menu, MenuView* parentMenu, std::uint16_t colour,
             const MenuColours& colours);

    // The selection loop; the command chosen, or 0.
    std::uint16_t execute() override;
    // While closed: opens on a press, command 7 or an Alt letter of this
    // level; turns the hot keys of the tree into their commands.
    void handleEvent(Event& event) override;
    std::uint16_t getHintContext() override;

    // The menu view's own operations, continuing the order.
    // An item's rectangle in view coordinates (inclusive); empty here.
    virtual Rect getItemRect(MenuItem* item);
    virtual bool isItemDisabled(const MenuItem* item);
    virtual void restoreUnder();
    // Draws one item with that background; nothing here.
    virtual void drawItem(MenuItem* item, std::uint16_t background);
    virtual void drawItemHighlighted(MenuItem* item);
    virtual void drawItemNormal(MenuItem* item);

    void trackMouse(const Event& event);
    bool mouseInOwner(const Event& event);
    bool mouseInMenus(const Event& event);
    MenuView* topMenu();
    void nextItem();
    void prevItem();
    void moveSelection(bool forward);
    MenuItem* findItem(char letter);
    MenuItem* hotKey(std::uint16_t keyCode);

    std::vector<std::uint8_t> saveBuffer; // a box's screen copy in memory
    std::int16_t saveX;                   // where boxes opened from here save
    std::int16_t saveY = 0;
    MenuView* parentMenu;
    Menu* menu;
    MenuItem* currentItem = nullptr;
    MenuColours colours;

  protected:
    // The whole view's picture is composed on page 1 (inside a DrawScope):
    // the background and raised bevel at the same place within the 8-pixel
    // column as on the screen; returns that column offset.
    int composeBackground();
    // Copies the composed picture to the screen.
    void showComposed(int sx);

  private:
    enum class Action { nothing, select, leave };
    bool usable(const MenuItem* item);
    Action handleKey(Event& event, bool& autoSelect, std::uint16_t& result);
    std::uint16_t openSubMenu(Event& event);
    void runSelection(Event& event);
};

} // namespace kvl
