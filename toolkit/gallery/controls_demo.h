// The gallery's window of text and choices: a long text in a scroller with
// its scroll bar, an editor, a radio group that picks a kind of message box
// and a button that shows it, with the answer the box gave.
#pragma once

#include "toolkit/controls/text_view.h"
#include "toolkit/core/window.h"

#include <cstdint>

namespace gallery {

inline constexpr std::uint16_t cmControlsWindow = 200; // opens the window
inline constexpr std::uint16_t cmShowBox = 201;        // its Show button
inline constexpr std::uint16_t cmBoxKind = 210;        // 210..214: the radio buttons

// Hint contexts of the window's views and of the menu item that opens it.
inline constexpr std::uint16_t hintControls = 150;
// The texts of those contexts; null for any other.
const char* controlsHintText(std::uint16_t context);

class ControlsWindow : public kvl::Window {
  public:
    explicit ControlsWindow(kvl::Point origin);
    void handleEvent(kvl::Event& event) override;

    int boxKind = 0;                 // the radio button chosen
    std::uint16_t lastAnswer = 0;    // what the last box answered
    kvl::TextView* answer = nullptr; // shows it
    kvl::View* radioGroup = nullptr;
};

// Puts a new controls window on the desktop, the previous window repainted
// as inactive.
ControlsWindow* openControlsWindow();

} // namespace gallery
