/*
 * Turns a mouse press or a key into one posted command. handleEvent sorts the events: trackMouse
 * follows the pointer until the mouse is released, pressByKeyboard plays a short press, and both
 * end in post, which queues the command. The command set governs the rest: while the command is
 * disabled the title is greyed, mouse and keys are ignored and the button leaves the tab order.
 * The pressed flag links input to draw, which shows the button raised or sunken by it.
 */
#include "toolkit/controls/button.h"

#include "toolkit/controls/hot_text.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/group.h"

#include "pc/pc.h"

#include <cctype>

using namespace kvl::gfx;

namespace kvl {

Button::Button(Point buttonOrigin, Point buttonSize, std::uint16_t colour, std::string_view text,
               std::uint16_t buttonCommand, const ButtonColours& buttonColours, bool isDefault,
               int titleFont)
    : View(buttonOrigin, buttonSize, colour), command(buttonCommand), title(text),
      colours(buttonColours), font(titleFont) {
    setName("Button");
    options |= of::selectable | of::firstClick | of::preProcess | of::postProcess;
    if (isDefault) options |= of::isDefault;
    // A button made while its command is disabled is not in the tab order
    // until the command is enabled, as if it had heard the broadcast.
    if (!commandEnabled(command)) options &= static_cast<std::uint16_t>(~of::selectable);
    eventMask |= ev::key;
}

bool Button::handlesEnter() {
    return true;
}

char Button::hotLetter() const {
    return splitHotText(title).letter();
}

void Button::whilePressed() {}

void Button::setState(std::uint16_t mask, bool enable, bool draw) {
    View::setState(mask, enable, draw);
    // A button whose window was not on the screen missed the broadcasts of
    // its command: it takes its place in the tab order from the command set
    // when it is shown.
    if ((mask & sf::visible) && enable) followCommand();
    // The selected state adds an outer outline and a focus rectangle, so a change of it must be
    // redrawn.
    if (draw && (mask & (sf::selected | sf::focused))) drawView();
}

void Button::followCommand() {
    if (commandEnabled(command))
        options |= of::selectable;
    else
        leaveTabOrder();
}

void Button::leaveTabOrder() {
    options &= static_cast<std::uint16_t>(~of::selectable);
    // The flag is cleared first, so the button no longer counts as selectable when the owner looks
    // for the next view.
    if ((state & sf::selected) && owner) owner->selectNext(true);
}

void Button::draw() {
    DrawScope scope(*this);
    if (clip.empty()) return;
    const Point p = globalOrigin();
    if (font) setFontHeight(font);
    gfxJustify(-1, -1);
    // Composed at the same place within its 8-pixel column as on the screen,
    // so that the copy back is a plain column transfer.
    const int sx = p.x & 7;
    const int W = size.x, H = size.y;
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));

    gfxSetColor(color);
    gfxFillRect(gfxRect(sx, 0, sx + W, H));
    drawBevel({colours.bevelLight, colours.bevelDark}, pressed ? bevelSunken : bevelRaised, sx + 2,
              2, sx + W - 2, H - 2, 2);

    gfxSetColor(colours.outline);
    gfxSetBoxDepth(1, 1);
    // A default button drops its outer outline while the owner's current view takes Enter for
    // itself. Buttons do so too, so the outline then marks the selected one.
    const bool ownerUsesEnter = owner && owner->current && owner->current->handlesEnter();
    if ((state & sf::selected) || ((options & of::isDefault) && !ownerUsesEnter))
        gfxBox(gfxRect(sx, 0, sx + W, H));
    gfxBox(gfxRect(sx + 1, 1, sx + W - 1, H - 1));

    const bool enabled = commandEnabled(command);
    if (!pressed && enabled && (state & sf::selected)) {
        gfxSetColor(colours.bevelDark);
        gfxBox(gfxRect(sx + 5, 5, sx + W - 5, H - 5));
    }

    const HotText parts = splitHotText(title);
    // With W = 65 and a title of 2 characters, x is sx + 25. With H = 32 and a 16-pixel font, y is
    // 24, the bottom of the centred text.
    int x = sx + ((W + 1 - parts.length() * 8) >> 1);
    int y = ((H + 1) >> 1) + (gfxGetFontHeight() >> 1);
    if (pressed) {
        x += 2;
        y += 1;
    }
    gfxMove(x, y);
    if (enabled)
        printHotText(parts, colours.text, colours.hotKey);
    else
        printHotText(parts, colours.disabledText, colours.disabledText);

    applyClip();
    copyPageRect(*this, sx, 0, sx + W, H, p.x, p.y, 1, 0);
}

void Button::post(Event& event) {
    // A copy is turned into the command, so the caller's event keeps its contents until the caller
    // clears it.
    Event posted = event;
    posted.toCommand(ev::command, command, owner);
    putEvent(posted);
}

void Button::trackMouse(Event& event) {
    pressed = true;
    applyClip();
    // Differs from pressed at the start, so the first pass draws the button sunken; later passes
    // redraw only when the pointer crosses the edge.
    bool drawn = false;
    Event e;
    TrackingLoop loop;
    do {
        if (pressed != drawn) {
            drawView();
            drawn = pressed;
        }
        getEvent(e);
        if (closePending()) { // the window is closing: the press counts for nothing
            pressed = false;
            break;
        }
        // Key and command events carry no position: the pointer's counts.
        const Point where =
            (e.what == ev::mouse || e.what == ev::nothing) ? e.where : pointerEvent().where;
        pressed = containsPoint(where);
        if (pressed) whilePressed();
    } while (pc::mouseState().buttons != 0);
    // The position seen in the last pass decides: released outside the button, the press posts
    // nothing.
    if (pressed) {
        post(event);
        pressed = false;
    }
    if (drawn) drawView();
}

bool Button::keyPresses(const Event& event) {
    const char hot = hotLetter();
    const int ch = event.charCode();
    // A bare hot letter and the default button's Enter count only in the owner's post-process
    // phase, so without an owner they do nothing. Alt with the letter counts in any phase.
    const bool postProcess = owner && owner->phase == Group::kPostProcess;
    if ((state & sf::focused) && (ch == ' ' || event.keyCode == kb::enter)) return true;
    if (hot && event.keyCode == altKeyCode(hot)) return true;
    if (postProcess && hot && std::toupper(ch) == static_cast<unsigned char>(hot)) return true;
    return (options & of::isDefault) && event.keyCode == kb::enter && postProcess;
}

void Button::pressByKeyboard(Event& event) {
    pressed = true;
    drawView();
    // The sunken picture stays for three ticks; without the wait the press could hardly be seen.
    gfxWaitTicks(3);
    pressed = false;
    drawView();
    post(event);
    clearEvent(event);
}

void Button::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case ev::mouse:
        if (!(state & sf::active) || !commandEnabled(command)) return;
        if ((event.condition & mb::leftPressed) && containsPoint(event.where)) trackMouse(event);
        clearEvent(event);
        break;
    case ev::key:
        if (!(state & sf::active) || !commandEnabled(command)) return;
        if (keyPresses(event)) pressByKeyboard(event);
        break;
    case ev::broadcast:
        // The broadcast carries the command it is about; one for another command changes nothing
        // here. It is left uncleared after use, as several buttons may share a command.
        if (event.infoWord() != command) return;
        if (event.command == cm::commandDisabled) {
            leaveTabOrder();
            drawView();
        } else if (event.command == cm::commandEnabled) {
            options |= of::selectable;
            drawView();
        }
        break;
    default:
        break;
    }
}

} // namespace kvl
