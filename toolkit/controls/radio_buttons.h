// Mutually exclusive choices: radio buttons in a bevelled group box with a
// title strip. Choosing a button checks it, unchecks its siblings and tells
// the application the button's command at once, as a broadcast whose infoPtr
// is the group.
#pragma once

#include "toolkit/core/group.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

namespace cm {
inline constexpr std::uint16_t itemPressed = 101;  // broadcast in a group; infoPtr the item
inline constexpr std::uint16_t checkCurrent = 102; // broadcast in a group: check its current item
} // namespace cm

struct ToggleColours {
    std::int16_t focusedBackground = 1;
    std::int16_t mark1 = 15, mark2 = 10;               // the mark's two colours
    std::int16_t focusedMark1 = 10, focusedMark2 = 15; // the same while focused
    std::int16_t text = 0;
    std::int16_t hotKey = 1;
    std::int16_t disabled = 10; // text and hot letter while the command is disabled
    std::int16_t focusedText = 11;
    std::int16_t focusedHotKey = 15;
};

// A labelled two-state item; the label's hot letter is marked with '~'.
class ToggleItem : public View {
  public:
    ToggleItem(Point origin, Point dimensions, std::uint16_t background,
               const ToggleColours& colours, std::string_view label, std::uint16_t command,
               std::uint16_t hintContext, int font);

    void handleEvent(Event& event) override;
    void draw() override;
    void setState(std::uint16_t mask, bool enable, bool draw) override;

    // The item's own operations, after View's. drawMark draws on page 1,
    // whose column x is the view's left edge and row 0 its top.
    virtual void drawMark(int x) = 0;
    virtual bool acceptsPress();
    virtual void press(bool wasSelected) = 0;

    // press, then tells the owner (broadcast cm::itemPressed).
    void pressItem(bool wasSelected);
    // The hot letter in upper case, or 0.
    char hotLetter() const;

    std::uint16_t disabled = 0;
    std::uint16_t checked = 0;
    std::string label;
    std::uint16_t reserved = 0;
    std::uint16_t font;
    ToggleColours colours;
    std::uint16_t command;
};

class RadioButton : public ToggleItem {
  public:
    RadioButton(Point origin, Point dimensions, std::uint16_t background,
                const ToggleColours& colours, std::string_view label, std::uint16_t command,
                std::uint16_t hintContext, int font);

    void handleEvent(Event& event) override;
    // A diamond, filled while checked.
    void drawMark(int x) override;
    void press(bool wasSelected) override;
};

// The group box. Its buttons see the routing phase of the group's owner, so
// a plain hot letter works whenever the dialog's focused view did not take
// the key. Up and Down move the focus among the buttons.
class ControlGroup : public Group {
  public:
    // An empty title draws no title strip. font: the buttons' font, 0 the
    // current one.
    ControlGroup(Point origin, Point dimensions, std::uint16_t background, std::uint16_t bevelLight,
                 std::uint16_t bevelDark, std::uint16_t titleColour, std::string_view title,
                 int font);

    void handleEvent(Event& event) override;
    void draw() override;
    void shutDown() override;
    // After both, exactly one button is checked.
    void insert(View* view) override;
    void remove(View* view) override;

    std::string title;
    std::uint16_t bevelLight;
    std::uint16_t bevelDark;
    std::uint16_t titleColour;
    std::uint16_t font;
    std::uint16_t destroying = 0;

  private:
    void route(Event& event);
    ToggleItem* child(const void* view) const;
    ToggleItem* firstChecked() const;
    void announce(const ToggleItem& item);
};

} // namespace kvl
