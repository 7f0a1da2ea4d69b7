#include "toolkit/controls/menu.h"

#include "toolkit/controls/hot_text.h"
#include "toolkit/controls/menu_box.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/group.h"

#include <cctype>

using namespace kvl::gfx;

namespace kvl {

// ---------------------------------------------------------------- items

MenuItem::MenuItem(const char* itemText, std::uint16_t itemCommand, std::uint16_t itemKeyCode,
                   std::uint16_t itemHelpCtx, const char* itemParam, MenuItem* nextItem)
    : next(nextItem), text(itemText ? itemText : ""), name("MenuItem"), command(itemCommand),
      keyCode(itemKeyCode), helpCtx(itemHelpCtx), param(itemParam ? itemParam : "") {}

MenuItem::~MenuItem() = default;

void MenuItem::itemChosen(MenuItem*) {}

void MenuItem::setName(std::string_view text_) {
    name = text_;
}

MenuCheckItem::MenuCheckItem(const char* itemText, std::uint16_t itemCommand,
                             std::uint16_t itemKeyCode, std::uint16_t itemHelpCtx,
                             const char* itemParam, MenuItem* nextItem)
    : MenuItem(itemText, itemCommand, itemKeyCode, itemHelpCtx, itemParam, nextItem) {
    setName("MenuCheckItem");
}

void MenuCheckItem::itemChosen(MenuItem* item) {
    // execute tells every item of the level about the choice, so the comparison keeps the other
    // check items from toggling too.
    if (item == this && hasText()) setChecked(!checked());
}

bool MenuCheckItem::checked() const {
    return hasText() && text.front() == kMark;
}

// The mark overwrites the first character instead of being inserted, so the text has to reserve
// one: " Grid" keeps its length when switched on.
void MenuCheckItem::setChecked(bool on) {
    if (hasText()) text.front() = on ? kMark : ' ';
}

SubMenu::SubMenu(const char* itemText, std::uint16_t itemKeyCode, std::uint16_t itemHelpCtx)
    : MenuItem(itemText, 0, itemKeyCode, itemHelpCtx) {}

Menu::Menu(MenuItem* firstItem) : items(firstItem), deflt(firstItem) {}

Menu::~Menu() {
    // The link is read before the delete frees it. Submenus go with their entries through subMenu,
    // so deleting the top Menu destroys the whole tree; items must therefore come from new and be
    // in one list only.
    for (MenuItem* item = items; item;) {
        MenuItem* following = item->next;
        delete item;
        item = following;
    }
}

namespace {

MenuItem* lastOf(MenuItem* chain) {
    while (chain && chain->next)
        chain = chain->next;
    return chain;
}

} // namespace

// With a null chain or item nothing is linked and the chain comes back as it was. A menu that
// exists but is empty gets item as deflt too, so that execute has an entry to start on.
MenuItem* appendToSubMenu(MenuItem* chain, MenuItem* item) {
    MenuItem* last = lastOf(chain);
    if (!last || !item) return chain;
    if (last->subMenu) {
        if (MenuItem* tail = lastOf(last->subMenu->items))
            tail->next = item;
        else
            last->subMenu->items = last->subMenu->deflt = item;
    } else {
        last->subMenu = std::make_unique<Menu>(item);
    }
    return chain;
}

MenuItem* appendItem(MenuItem* chain, MenuItem* item) {
    if (MenuItem* last = lastOf(chain)) last->next = item;
    return chain;
}

// ---------------------------------------------------------------- MenuView

MenuView::MenuView(Point viewOrigin, Point viewSize, Menu* viewMenu, MenuView* parent,
                   std::uint16_t colour, const MenuColours& menuColours)
    : View(viewOrigin, viewSize, colour), saveX(static_cast<std::int16_t>(screenMaxX)),
      parentMenu(parent), menu(viewMenu), colours(menuColours) {
    setName("MenuView");
}

Rect MenuView::getItemRect(MenuItem*) {
    return {0, 0, -1, -1};
}

// A null item counts as disabled, so callers may pass a currentItem that is not set.
bool MenuView::isItemDisabled(const MenuItem* item) {
    return !item || !commandEnabled(item->command);
}

bool MenuView::usable(const MenuItem* item) {
    return item && item->hasText() && commandEnabled(item->command);
}

void MenuView::restoreUnder() {}
void MenuView::drawItem(MenuItem*, std::uint16_t) {}

void MenuView::drawItemHighlighted(MenuItem* item) {
    drawItem(item, static_cast<std::uint16_t>(colours.highlight));
}

// execute passes null here and to drawItemHighlighted when no item is highlighted, so an override
// of drawItem has to accept null.
void MenuView::drawItemNormal(MenuItem* item) {
    drawItem(item, color);
}

int MenuView::composeBackground() {
    // For a view at x 83 this is 3: the picture starts at 3 on page 1 and, like its target on the
    // screen, three pixels into an 8-pixel column. showComposed must be given the same value.
    const int sx = globalOrigin().x & 7;
    gfxJustify(-1, -1);
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, 319));
    gfxSetColor(color);
    gfxFillRect(gfxRect(sx, 0, sx + size.x, size.y));
    drawBevel({colours.bevelLight, colours.bevelDark}, bevelRaised, sx, 0, sx + size.x, size.y, 2);
    return sx;
}

void MenuView::showComposed(int sx) {
    const Point g = globalOrigin();
    applyClip();
    copyPageRect(*this, sx, 0, sx + size.x, size.y, g.x, g.y, 1, 0);
}

void MenuView::trackMouse(const Event& event) {
    const Point local = makeLocal(event.where);
    // Cleared first, so a pointer that is on no item leaves nothing highlighted.
    currentItem = nullptr;
    if (!menu) return;
    for (MenuItem* item = menu->items; item; item = item->next) {
        if (getItemRect(item).contains(local)) {
            currentItem = item;
            return;
        }
    }
}

// The entry that opened this box is still the parent's currentItem, because the parent's execute
// is waiting inside openSubMenu.
bool MenuView::mouseInOwner(const Event& event) {
    if (!parentMenu || !parentMenu->currentItem) return false;
    const Point local = parentMenu->makeLocal(event.where);
    return parentMenu->getItemRect(parentMenu->currentItem).contains(local);
}

bool MenuView::mouseInMenus(const Event& event) {
    for (MenuView* v = parentMenu; v; v = v->parentMenu)
        if (v->containsPoint(event.where)) return true;
    return false;
}

MenuView* MenuView::topMenu() {
    MenuView* v = this;
    while (v->parentMenu)
        v = v->parentMenu;
    return v;
}

void MenuView::nextItem() {
    if (!currentItem || !menu) return;
    currentItem = currentItem->next ? currentItem->next : menu->items;
}

void MenuView::prevItem() {
    if (!currentItem || !menu) return;
    // The list has no backward links, so this goes all the way round. With A, B, C and A current,
    // it steps to B, then C, and stops there because A is the first item and C has no successor. A
    // single item steps onto itself.
    MenuItem* old = currentItem;
    // One step forward at a time, with wrap, until just before the old one.
    do {
        nextItem();
    } while (currentItem->next != old && !(old == menu->items && !currentItem->next));
}

// Skips separators and disabled entries. Coming back to the start ends the search, so a level with
// no usable item keeps its selection instead of looping for ever.
void MenuView::moveSelection(bool forward) {
    if (!currentItem) return;
    MenuItem* start = currentItem;
    do {
        if (forward)
            nextItem();
        else
            prevItem();
    } while (currentItem != start && !usable(currentItem));
}

MenuItem* MenuView::findItem(char letter) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // A text without a hot letter reports 0, so a wanted letter of 0 has to be refused here or it
    // would match such an item.
    if (!wanted || !menu) return nullptr;
    for (MenuItem* item = menu->items; item; item = item->next)
        if (item->hasText() && !isItemDisabled(item) && splitHotText(item->text).letter() == wanted)
            return item;
    return nullptr;
}

namespace {

MenuItem* searchHotKey(MenuView& view, Menu* level, std::uint16_t keyCode) {
    if (!level) return nullptr;
    // Depth first, so when two enabled items share a key code, the one met first in list order
    // wins, with a submenu's items counted at the place of its entry. Codes of 0 are skipped, as
    // they mean that the item has no key.
    for (MenuItem* item = level->items; item; item = item->next) {
        if (item->isSubMenu()) {
            if (MenuItem* found = searchHotKey(view, item->subMenu.get(), keyCode)) return found;
        } else if (item->keyCode != 0 && item->keyCode == keyCode && !view.isItemDisabled(item)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

MenuItem* MenuView::hotKey(std::uint16_t keyCode) {
    return searchHotKey(*this, menu, keyCode);
}

std::uint16_t MenuView::getHintContext() {
    // The innermost level whose highlighted item has a help context decides. If that item is
    // disabled the answer is 0, and outer levels are not asked.
    for (MenuView* v = this; v; v = v->parentMenu) {
        const MenuItem* item = v->currentItem;
        if (item && item->helpCtx && item->hasText())
            return commandEnabled(item->command) ? item->helpCtx : 0;
    }
    return 0;
}

// ---------------------------------------------------------------- the loop

MenuView::Action MenuView::handleKey(Event& event, bool& autoSelect, std::uint16_t& result) {
    // The view without a parent is the bar. autoSelect and result are locals of execute: the first
    // makes later turns open boxes without a new choice, the second carries a hot key's command
    // out.
    const bool inBar = !parentMenu;
    switch (event.keyCode) {
    case kb::esc:
        // Esc in a box opened from the bar leaves the key to the bar, which
        // closes too; in a deeper box it closes only that box.
        if (inBar || parentMenu->parentMenu) clearEvent(event);
        return Action::leave;
    case kb::enter:
        if (inBar) autoSelect = true;
        return currentItem && !isItemDisabled(currentItem) ? Action::select : Action::nothing;
    case kb::home:
    case kb::end:
        if (inBar || !menu) return Action::nothing;
        // Home takes the first item even when it cannot be chosen; End
        // steps back from it to the last one that can.
        currentItem = menu->items;
        if (event.keyCode == kb::end) moveSelection(false);
        return Action::nothing;
    case kb::up:
        if (!inBar) moveSelection(false);
        return Action::nothing;
    case kb::down:
        if (inBar)
            autoSelect = true; // opens the box of the current entry
        else
            moveSelection(true);
        return Action::nothing;
    case kb::left:
    case kb::right:
        // execute puts the key back as it leaves, and each outer box does the same until the bar
        // reads it. There the selection moves and, with autoSelect still on, the neighbouring box
        // opens in the same turn.
        if (!inBar) return Action::leave; // the key stays for the bar
        moveSelection(event.keyCode == kb::right);
        return Action::nothing;
    default:
        break;
    }
    // Alt letters name entries of the bar, plain letters items of this level.
    MenuView* level = this;
    char letter = altKeyChar(event.keyCode);
    if (letter)
        level = topMenu();
    else
        letter = static_cast<char>(event.charCode());
    MenuItem* found = level->findItem(letter);
    if (!found) {
        // Searched from the top, so a hot key works whichever box is open, even for items of other
        // boxes.
        MenuItem* q = topMenu()->hotKey(event.keyCode);
        if (q && commandEnabled(q->command)) {
            result = q->command;
            return Action::leave;
        }
        return Action::nothing;
    }
    if (level == this) {
        currentItem = found;
        if (inBar) autoSelect = true;
        return Action::select;
    }
    // An entry of the bar named from a box: the bar opens it, unless it is
    // the one whose box this is.
    if (parentMenu == level && parentMenu->currentItem == found) return Action::nothing;
    // The key is put back at each level on the way out, and the bar then finds the entry in its
    // own list.
    return Action::leave;
}

std::uint16_t MenuView::openSubMenu(Event& event) {
    if (!owner) return 0;
    // A press is handed on so that the box's loop sees it too. infoPtr marks the view that put an
    // event back, which keeps the same view from queuing it twice.
    if (event.what == ev::mouse && (event.condition & mb::leftPressed) && event.infoPtr != this) {
        event.infoPtr = this;
        putEvent(event);
    }
    // The box's corner is in the owner's coordinates. For a bar at 0,0 of height 20 and an entry
    // starting at 40,0 it is 48,21; from a box at x 48 of width 100 the next one starts at x 149.
    // The far corner is set from the owner's size, not from the items.
    Rect r = getItemRect(currentItem);
    r.y1 = static_cast<std::int16_t>(r.y1 + origin.y);
    r.x2 = static_cast<std::int16_t>(owner->size.x + 1);
    r.y2 = static_cast<std::int16_t>(owner->size.y + 1);
    if (!parentMenu) {
        r.x1 = static_cast<std::int16_t>(r.x1 + origin.x + 8);
        r.y1 = static_cast<std::int16_t>(r.y1 + size.y + 1);
    } else {
        r.x1 = static_cast<std::int16_t>(origin.x + size.x + 1);
    }
    Group* const group = owner;
    View* const savedCurrent = group->current;
    auto* box = new MenuBox(r, currentItem->subMenu.get(), this, color, colours);
    if (!box->valid(0)) { // the screen under it could not be kept
        delete box;
        return 0;
    }
    // The box goes into the group before the run, so that taking it out
    // afterwards does not pass the selection on (which could repaint it).
    group->insert(box);
    const std::uint16_t result = group->execView(box);
    destroyView(box);
    // Inserting and running the box may have changed the group's current view, so the earlier one
    // is selected again, after the box is gone.
    if (group->current != savedCurrent) group->setCurrent(savedCurrent, SelectMode::enter);
    return result;
}

std::uint16_t MenuView::execute() {
    bool autoSelect = false;
    std::uint16_t result = 0;
    // The item drawn highlighted at the moment; currentItem is the one that should be. It starts
    // null, so the first turn draws the initial highlight, after the first event has been handled.
    MenuItem* shown = nullptr;
    Action action = Action::nothing;
    Event e;
    currentItem = menu ? menu->deflt : nullptr;
    do {
        action = Action::nothing;
        getEvent(e);
        switch (e.what) {
        case ev::mouse:
            if (e.condition & mb::leftPressed) {
                if (containsPoint(e.where) || mouseInOwner(e)) {
                    trackMouse(e);
                    if (!parentMenu) autoSelect = true;
                } else {
                    action = Action::leave;
                }
            } else if (e.condition & mb::leftReleased) {
                // Released on the owner entry, the box stays open with its default item
                // highlighted, so a plain click opens a menu. Released on a disabled item, a
                // separator or no item, it closes.
                trackMouse(e);
                if (mouseInOwner(e))
                    currentItem = menu ? menu->deflt : nullptr;
                else if (currentItem && currentItem->hasText())
                    action = isItemDisabled(currentItem) ? Action::leave : Action::select;
                else
                    action = Action::leave;
            }
            break;
        case ev::key:
            action = handleKey(e, autoSelect, result);
            break;
        case ev::command:
            if (e.command == cm::menu) {
                // The command closes each box in turn and is put back every time, so it reaches
                // the bar, which stays active but opens no box until autoSelect is set again.
                autoSelect = false;
                if (parentMenu) action = Action::leave;
            } else {
                action = Action::leave;
            }
            break;
        case ev::nothing:
            // Dragging with a button held: follow the pointer, and close
            // when it has been dragged back into an outer menu.
            if (mouseFound() && e.buttons) {
                trackMouse(e);
                if (!containsPoint(e.where) && !mouseInOwner(e) && mouseInMenus(e))
                    action = Action::leave;
            }
            break;
        default:
            break;
        }

        if (currentItem != shown) {
            drawItemNormal(shown);
            shown = currentItem;
            drawItemHighlighted(shown);
        }
        // With autoSelect on, merely moving along the bar opens each entry's box, but a command
        // item still needs an explicit select.
        if ((action == Action::select || (action == Action::nothing && autoSelect)) &&
            currentItem && currentItem->hasText()) {
            if (currentItem->command == 0) {
                // A greyed entry, or one never given items, opens nothing.
                if (!isItemDisabled(currentItem) && currentItem->subMenu &&
                    currentItem->subMenu->items)
                    result = openSubMenu(e);
            } else if (action == Action::select) {
                result = currentItem->command;
                for (MenuItem* item = menu->items; item; item = item->next)
                    item->itemChosen(currentItem);
            }
        }
        // The command may come from this level, a hot key or a box below. Clearing the event stops
        // it from being put back, so outer levels get only the return value: a box returning 20
        // makes the bar leave with 20 as well.
        if (result && commandEnabled(result)) {
            action = Action::leave;
            clearEvent(e);
        }
    } while (action != Action::leave);

    // What ended a box (or a command that ended the bar) goes on to the
    // parent menu or the application.
    if (e.what != ev::nothing && (parentMenu || e.what == ev::command) && e.infoPtr != this) {
        e.infoPtr = this;
        putEvent(e);
    }
    // Remembered so that the level opens on the same item next time. Leaving with nothing
    // highlighted keeps the earlier default.
    if (currentItem) {
        menu->deflt = currentItem;
        currentItem = nullptr;
    }
    restoreUnder();
    return result;
}

void MenuView::runSelection(Event& event) {
    if (event.infoPtr != this) {
        event.infoPtr = this;
        putEvent(event); // the loop reads it first
    }
    // The loop returns only after all boxes are closed. Its command is then posted as an event
    // rather than acted on here, and the opening event is cleared because the loop has already
    // dealt with it.
    const std::uint16_t result = owner ? owner->execView(this) : execute();
    if (result && commandEnabled(result)) {
        Event chosen;
        chosen.toCommand(ev::command, result, this);
        putEvent(chosen);
    }
    clearEvent(event);
}

void MenuView::handleEvent(Event& event) {
    if (!menu) return;
    switch (event.what) {
    case ev::mouse:
        if ((event.condition & mb::leftPressed) && containsPoint(event.where)) runSelection(event);
        break;
    case ev::command:
        if (event.command == cm::menu) runSelection(event);
        break;
    case ev::key: {
        const char letter = altKeyChar(event.keyCode);
        // A hot letter of this level goes before a hot key: if Alt-F names an entry here and is
        // also some item's key code, the menu opens.
        if (letter && findItem(letter)) {
            runSelection(event);
            break;
        }
        MenuItem* q = hotKey(event.keyCode);
        if (q && commandEnabled(q->command)) {
            // The command is built in a copy, so the key event can be cleared for the caller while
            // the command waits to be read.
            Event posted = event;
            posted.toCommand(ev::command, q->command, nullptr);
            putEvent(posted);
            clearEvent(event);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace kvl
