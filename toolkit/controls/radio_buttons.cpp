#include "toolkit/controls/radio_buttons.h"

#include "toolkit/controls/hot_text.h"
#include "toolkit/core/app.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/scopes.h"

#include <cctype>
#include <cstring>

using namespace kvl::gfx;

namespace kvl {

// ---------------------------------------------------------------- ToggleItem

ToggleItem::ToggleItem(Point itemOrigin, Point itemSize, std::uint16_t background,
                       const ToggleColours& itemColours, std::string_view itemLabel,
                       std::uint16_t itemCommand, std::uint16_t itemHint, int itemFont)
    : View(itemOrigin, itemSize, background), label(itemLabel),
      font(static_cast<std::uint16_t>(itemFont)), colours(itemColours), command(itemCommand) {
    hintContext = itemHint;
    // postProcess and the key bit in eventMask are both needed for hot letters:
    // ControlGroup::route tests them before it passes a key to an item that is not current.
    options |= of::selectable | of::firstClick | of::postProcess;
    eventMask |= ev::key;
}

char ToggleItem::hotLetter() const {
    return splitHotText(label).letter();
}

bool ToggleItem::acceptsPress() {
    return true;
}

// The broadcast goes out even if the item was already checked, so pressing a checked radio button
// announces its command again.
void ToggleItem::pressItem(bool wasSelected) {
    press(wasSelected);
    message(owner, ev::broadcast, cm::itemPressed, this);
}

void ToggleItem::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case ev::key: {
        if (disabled) return;
        const char hot = hotLetter();
        const unsigned char typed = event.charCode();
        // Three ways to press: space on the focused item, Alt with the hot letter, or the plain
        // letter in the post-process phase. In a ControlGroup, owner->phase is the phase of the
        // group's own owner. A label without a hot letter gives 0, which rules out the last two.
        const bool pressed =
            ((state & sf::focused) && typed == ' ') || (hot && event.keyCode == altKeyCode(hot)) ||
            (hot && owner && owner->phase == Group::kPostProcess && std::toupper(typed) == hot);
        if (!pressed) return;
        // Pressing comes before select, so wasSelected tells the state before the key. An item not
        // yet selected is left undrawn by RadioButton::press, and the focus change that select
        // brings redraws it through setState.
        pressItem((state & sf::selected) != 0);
        select();
        clearEvent(event);
        break;
    }
    case ev::mouse:
        if (disabled) return;
        if ((event.condition & mb::leftPressed) && acceptsPress()) pressItem(true);
        clearEvent(event);
        break;
    case ev::broadcast:
        // This return leaves only the base handler; RadioButton::handleEvent still goes on to look
        // at the broadcast.
        if (event.infoWord() != command) return;
        if (event.command == cm::commandDisabled) {
            // Without the selectable option the item is passed over when the focus moves; its
            // checked state stays as it is.
            options &= static_cast<std::uint16_t>(~of::selectable);
            disabled = 1;
            drawView();
        } else if (event.command == cm::commandEnabled) {
            options |= of::selectable;
            disabled = 0;
            drawView();
        }
        break;
    default:
        break;
    }
}

void ToggleItem::setState(std::uint16_t mask, bool enable, bool draw) {
    View::setState(mask, enable, draw);
    // The look follows the focus both ways.
    if ((mask & sf::focused) && draw) drawView();
}

void ToggleItem::draw() {
    DrawScope scope(*this);
    if (clip.empty()) return;
    FontScope fontScope(font);
    const Point g = globalOrigin();
    const bool focused = state & sf::focused;
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));
    gfxSetColor(focused ? colours.focusedBackground : color);
    // Composed on page 1 at the same columns as on the screen but from row 0, so the final copy
    // moves it only vertically.
    gfxFillRect(gfxRect(g.x, 0, g.x + size.x, size.y));
    drawMark(g.x);
    const int h = gfxRowToY(1);
    gfxJustify(-1, -1);
    // The label starts 8 pixels past a square as wide as the font is high, which leaves room for
    // the mark. The row is the text's bottom: with size.y 20 and a 14-row font it is 17.
    gfxMove(g.x + h + 8, (size.y + h) / 2);
    const int ink = disabled ? colours.disabled : focused ? colours.focusedText : colours.text;
    const int hotInk = disabled  ? colours.disabled
                       : focused ? colours.focusedHotKey
                                 : colours.hotKey;
    printHotText(splitHotText(label), ink, hotInk);
    applyClip();
    copyPageRect(*this, g.x, 0, g.x + size.x, size.y, g.x, g.y, 1, 0);
    gfxSetPage(0);
}

// ---------------------------------------------------------------- RadioButton

RadioButton::RadioButton(Point buttonOrigin, Point buttonSize, std::uint16_t background,
                         const ToggleColours& buttonColours, std::string_view buttonLabel,
                         std::uint16_t buttonCommand, std::uint16_t buttonHint, int buttonFont)
    : ToggleItem(buttonOrigin, buttonSize, background, buttonColours, buttonLabel, buttonCommand,
                 buttonHint, buttonFont) {
    setName("RadioButton");
}

void RadioButton::handleEvent(Event& event) {
    ToggleItem::handleEvent(event);
    if (event.what != ev::broadcast) return;
    // checkCurrent only ever sets a check. It is sent when no button is checked, so there is
    // nothing to clear.
    if (event.command == cm::checkCurrent) {
        if (owner && owner->current == this) {
            checked = 1;
            drawView();
        }
    } else if (event.command == cm::itemPressed && event.infoPtr != this) {
        checked = 0;
        drawView();
    }
}

namespace {

// The four edges of a diamond whose top corner is (x, y), n pixels to each
// side.
void diamond(int x, int y, int n) {
    gfxMove(x, y);
    gfxLineRel(-n, n);
    gfxLineRel(n, n);
    gfxLineRel(n, -n);
    gfxLineRel(-n, -n);
}

} // namespace

// The mark's size follows the font height. For h = 14, s is 11 and n is 5, so the top corner lies
// at x + 10 and the diamond covers columns x + 5 to x + 15.
void RadioButton::drawMark(int x) {
    const int h = gfxRowToY(1);
    const int s = h == 8 ? 6 : h == 14 ? 11 : h == 16 ? 13 : h;
    const bool focused = state & sf::focused;
    const int a = focused ? colours.focusedMark1 : colours.mark1;
    const int b = focused ? colours.focusedMark2 : colours.mark2;
    const int n = s / 2;
    const int tx = x + (h - s + 8) / 2 + n, ty = (size.y - s) / 2;
    // Raised while unchecked, sunken while checked.
    gfxMove(tx, ty);
    // The two left edges take one colour and the two right edges the other; swapping them turns
    // raised into sunken.
    gfxSetColor(checked ? b : a);
    gfxLineRel(-n, n);
    gfxLineRel(n, n);
    gfxSetColor(checked ? a : b);
    gfxLineRel(n, -n);
    gfxLineRel(-n, -n);
    if (!checked) return;
    // The dot: diamonds two pixels wide, ever smaller, around the middle.
    gfxSetColor(b);
    int px = tx - 1, py = ty + 3;
    // py moves down as k shrinks, so the diamonds share one centre row. For n = 5, k runs 2, 1 and
    // py ends at ty + 5, where the closing two-pixel line fills the middle. For n = 3 the loop
    // does not run and that line is the whole dot.
    for (int k = n - 3; k >= 1; --k, ++py) {
        diamond(px, py, k);
        diamond(px + 1, py, k);
    }
    gfxMove(px, py);
    gfxLineRel(1, 0);
}

// Draws only when the look changes and the item was already selected; otherwise the caller's
// select does the drawing.
void RadioButton::press(bool wasSelected) {
    const bool wasChecked = checked;
    checked = 1;
    if (!wasChecked && wasSelected) drawView();
}

// ---------------------------------------------------------------- ControlGroup

ControlGroup::ControlGroup(Point groupOrigin, Point groupSize, std::uint16_t background,
                           std::uint16_t light, std::uint16_t dark, std::uint16_t titleInk,
                           std::string_view groupTitle, int groupFont)
    : Group(groupOrigin, groupSize, background), title(groupTitle), bevelLight(light),
      bevelDark(dark), titleColour(titleInk), font(static_cast<std::uint16_t>(groupFont)) {
    // The name string is the class's fixed identity, which whoever reads view
    // names relies on; only the C++ name spells out "Group".
    setName("ControlGoup");
    options |= of::selectable | of::firstClick | of::postProcess;
}

// The pointer from an event is only compared, not followed, so one that belongs to no child simply
// yields null.
ToggleItem* ControlGroup::child(const void* view) const {
    for (View* v = first; v; v = v->next)
        if (v == view) return dynamic_cast<ToggleItem*>(v);
    return nullptr;
}

ToggleItem* ControlGroup::firstChecked() const {
    for (View* v = first; v; v = v->next)
        if (auto* item = dynamic_cast<ToggleItem*>(v); item && item->checked) return item;
    return nullptr;
}

void ControlGroup::announce(const ToggleItem& item) {
    // The group's own broadcasts would come back to it.
    if (item.command == cm::itemPressed || item.command == cm::checkCurrent) return;
    // The group is passed as infoPtr, so a receiver can tell which group the choice came from.
    message(application, ev::broadcast, item.command, this);
}

// Runs the pre-process, focused and post-process passes for keys and commands. The pass is handed
// to deliver as an argument because phase holds the owner's phase meanwhile. Calls nest, since a
// pressed item broadcasts back to this group while its key is still being delivered; each call
// therefore keeps its own saved value.
void ControlGroup::route(Event& event) {
    // As a group delivers, but every child reads the owner's phase from us.
    const std::uint16_t saved = phase;
    phase = owner ? owner->phase : kFocused;
    auto deliver = [&](View* v, std::uint16_t routing) {
        if (!v) return;
        // Broadcasts still reach a disabled child, so it can be unchecked or told that its command
        // is enabled.
        if ((v->state & sf::disabled) && (event.what & (ev::key | ev::command | ev::mouse))) return;
        if (routing == kPreProcess && !(v->options & of::preProcess)) return;
        if (routing == kPostProcess && !(v->options & of::postProcess)) return;
        if (event.what & v->eventMask) v->handleEvent(event);
    };
    auto eachFromTop = [&](std::uint16_t routing) {
        for (View* v = last; v && event.what != ev::nothing;) {
            // Taken before the delivery, because the handler may change the chain.
            View* below = v->prev;
            deliver(v, routing);
            v = below;
        }
    };
    if (event.what & (ev::key | ev::command)) {
        eachFromTop(kPreProcess);
        if (event.what != ev::nothing) deliver(current, kFocused);
        eachFromTop(kPostProcess);
    } else if (event.what & ev::mouse) {
        for (View* v = last; v; v = v->prev) {
            if (v->mouseInView(event)) {
                deliver(v, kFocused);
                // Only the topmost view under the pointer is tried, even if deliver turns it down.
                break;
            }
        }
    } else {
        eachFromTop(kFocused);
    }
    phase = saved;
}

void ControlGroup::handleEvent(Event& event) {
    if (event.what == ev::nothing) return;
    View::handleEvent(event);
    if (event.what == ev::nothing) return;
    // route takes the place of Group::handleEvent. It runs before the switch, so an event that a
    // child cleared is not acted on here, and by the time a press is announced the siblings are
    // already unchecked.
    route(event);
    switch (event.what) {
    case ev::key:
        if (event.keyCode == kb::down || event.keyCode == kb::up) {
            selectNext(event.keyCode == kb::down);
            clearEvent(event);
        }
        break;
    case ev::broadcast:
        if (event.command == cm::itemPressed) {
            if (!(state & sf::selected)) select();
            if (ToggleItem* item = child(event.infoPtr)) announce(*item);
        }
        break;
    case ev::command:
        if (event.command == cm::itemPressed && event.infoPtr != this) {
            if (ToggleItem* item = child(event.infoPtr)) {
                // The command form only announces the item; it changes no check.
                announce(*item);
                clearEvent(event);
            }
        }
        break;
    default:
        break;
    }
}

void ControlGroup::insert(View* view) {
    Group::insert(view);
    // This passes through handleEvent like a real press: it unchecks any further checked button,
    // selects the group and announces the command. The checkCurrent branch announces nothing.
    if (ToggleItem* item = firstChecked())
        message(this, ev::broadcast, cm::itemPressed, item);
    else
        message(this, ev::broadcast, cm::checkCurrent, nullptr);
}

void ControlGroup::remove(View* view) {
    Group::remove(view);
    if (!destroying && !firstChecked()) message(this, ev::broadcast, cm::checkCurrent, nullptr);
}

void ControlGroup::shutDown() {
    // Set first, so that a remove during the shutdown does not check one of the buttons still
    // left.
    destroying = 1;
    Group::shutDown();
}

void ControlGroup::draw() {
    View::draw();
    const Point g = globalOrigin();
    {
        DrawScope scope(*this);
        drawBevel({bevelLight, bevelDark}, bevelSunken, g.x, g.y, g.x + size.x, g.y + size.y, 2);
        if (!title.empty()) {
            const int h = gfxRowToY(1);
            const int x1 = g.x + 2, x2 = g.x + size.x - 2;
            clipToScreen();
            gfxSetPage(1);
            gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));
            gfxSetColor(color);
            gfxFillRect(gfxRect(x1, 0, x2, h + 5));
            gfxSetColor(titleColour);
            gfxJustify(-1, -1);
            // Centred for characters 8 pixels wide: 10 characters in a width of 200 start 60
            // pixels in.
            gfxMove(g.x + (size.x - 8 * static_cast<int>(title.size())) / 2, h + 1);
            gfxPrint(title.data(), static_cast<int>(title.size()));
            // An engraved line under the title.
            gfxSetColor(bevelDark);
            gfxFillRect(gfxRect(x1, h + 3, x2, h + 4));
            gfxSetColor(bevelLight);
            gfxMove(x1, h + 5);
            gfxLineRel(size.x - 4, 0);
            applyClip();
            // Starts at row 2 and two columns in, so the strip does not cover the bevel. For h =
            // 14 the title fills rows 2 to 15 and the line rows 17 to 19.
            copyPageRect(*this, x1, 2, x2, h + 5, x1, g.y + 2, 1, 0);
            gfxSetPage(0);
        }
    }
    // A font equal to the current line height needs no change, so 0 is passed. The title was drawn
    // before this and keeps the current font.
    FontScope fontScope(font != screenLineHeight ? font : 0);
    drawSubViews(first, nullptr);
}

} // namespace kvl
