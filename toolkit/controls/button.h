// The push button: a bevelled title with an optional hot letter that posts
// its command when pressed with the mouse, its hot letter, Alt and the hot
// letter, Space or Enter; greyed and out of the tab order while its command
// is disabled. One button of a client may be the default button, which Enter
// presses from anywhere in it unless the focused view uses Enter itself.
#pragma once

#include "toolkit/core/view.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

struct ButtonColours {
    std::int16_t bevelLight = 15;
    std::int16_t bevelDark = 10; // also the focus rectangle
    std::int16_t text = 0;
    std::int16_t hotKey = 1;
    std::int16_t disabledText = 10;
    std::int16_t outline = 0; // inner outline, and the outer one of a default or selected button
    std::int16_t spare = 2;   // not used by the button
};

class Button : public View {
  public:
    // colour is the background; font 8, 14 or 16 selects that ROM font for
    // the title, 0 keeps the current one.
    Button(Point origin, Point dimensions, std::uint16_t colour, std::string_view title,
           std::uint16_t command, const ButtonColours& colours, bool isDefault = false,
           int font = 0);

    bool handlesEnter() override;
    void setState(std::uint16_t mask, bool enable, bool draw) override;
    void handleEvent(Event& event) override;
    void draw() override;

    // Called on every pass of the mouse tracking loop while the pointer is
    // inside the pressed button; for derived buttons.
    virtual void whilePressed();

    // The hot letter in upper case, or 0.
    char hotLetter() const;

    std::uint16_t command;
    std::string title;
    ButtonColours colours;
    bool pressed = false;
    int font = 0;

  private:
    // Selectable exactly while the command is enabled.
    void followCommand();
    // Not selectable; the focus moves on when it was here.
    void leaveTabOrder();
    bool keyPresses(const Event& event);
    void trackMouse(Event& event);
    void pressByKeyboard(Event& event);
    void post(Event& event);
};

} // namespace kvl
