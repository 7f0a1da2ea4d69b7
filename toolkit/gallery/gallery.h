// The toolkit's gallery: a small application built only on the toolkit,
// with a menu bar, a desktop of framed windows, a status line of hints, a
// window of buttons and modal dialogs. Scripts drive it headless and a
// developer can look at the controls in a real window.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/controls/menu_bar.h"
#include "toolkit/controls/status_line.h"
#include "toolkit/core/toolkit.h"

#include <string>
#include <vector>

namespace gallery {

// Commands of the gallery.
inline constexpr std::uint16_t cmOpenWindow = 100;
inline constexpr std::uint16_t cmRunDialog = 101;
inline constexpr std::uint16_t cmButtons = 102;
inline constexpr std::uint16_t cmPrint = 103; // never enabled: a greyed item
inline constexpr std::uint16_t cmSound = 104;
inline constexpr std::uint16_t cmLock = 105;
inline constexpr std::uint16_t cmDeskBlue = 106;
inline constexpr std::uint16_t cmDeskGreen = 107;
inline constexpr std::uint16_t cmDeskSlate = 108;
inline constexpr std::uint16_t cmKeys = 109;
inline constexpr std::uint16_t cmAbout = 110;

// Hint contexts of the gallery (the toolkit's are 0 to 5).
namespace hint {
inline constexpr std::uint16_t file = 100, newWindow = 101, dialog = 102, buttons = 103,
                               print = 104, exit = 105;
inline constexpr std::uint16_t window = 110, zoom = 111, move = 112, next = 113, previous = 114,
                               close = 115;
inline constexpr std::uint16_t options = 120, sound = 121, lock = 122, colour = 123, blue = 124,
                               green = 125, slate = 126;
inline constexpr std::uint16_t help = 130, keys = 131, about = 132;
inline constexpr std::uint16_t framedWindow = 140, dialogHelp = 141;
} // namespace hint

// The gallery's hint texts; null for a context that is not the gallery's.
const char* hintText(std::uint16_t context);

// The whole menu tree of the bar; the Sound item starts checked when asked.
kvl::MenuItem* makeMenus(bool soundOn);

// Lines of text on a plain background, following its owner's size.
class TextPanel : public kvl::View {
  public:
    TextPanel(kvl::Point origin, kvl::Point dimensions, std::uint16_t background, std::uint16_t ink,
              std::vector<std::string> lines);
    ~TextPanel() override;
    void draw() override;
    void setLines(std::vector<std::string> lines);

    // Cleared when the panel is destroyed, so an owner may keep a pointer.
    TextPanel** watcher = nullptr;

  private:
    std::uint16_t ink_;
    std::vector<std::string> lines_;
};

// The gallery's modal dialog: a text and the buttons OK (the default, 3),
// Cancel (2) and Help (4); Esc ends it with 2.
class GalleryDialog : public kvl::Dialog {
  public:
    GalleryDialog();
};

// A modal dialog with lines of text and a default OK button.
class TextDialog : public kvl::Dialog {
  public:
    TextDialog(const std::string& title, std::vector<std::string> lines);
};

// A framed window of four buttons, New window being the default one, and a
// line that names the last one pressed.
class ButtonsWindow : public kvl::Window {
  public:
    ButtonsWindow(kvl::Point origin);
    TextPanel* panel = nullptr;
};

class GalleryApp : public kvl::Application {
  public:
    GalleryApp();
    ~GalleryApp() override;
    void handleEvent(kvl::Event& event) override;
    const char* getHint(std::uint16_t context) override;
    const char* titleHint() override;

    // Opens a further framed window on the desktop.
    kvl::Window* openWindow(const std::string& title, kvl::Point origin, kvl::Point size,
                            std::vector<std::string> lines);
    // Runs the dialog modally; its result is shown in the first window.
    std::uint16_t runDialog();
    // Opens the buttons window, or brings it to the front.
    void openButtons();

    std::uint16_t lastDialogResult = 0;
    bool soundOn = false;
    bool locked = false;

  private:
    void showWindow(kvl::Window* window);
    void showText(const std::string& title, std::vector<std::string> lines);
    void noteButton(std::uint16_t command);

    TextPanel* resultPanel_ = nullptr;
    TextPanel* buttonsPanel_ = nullptr; // set while the buttons window is open
    int windowsOpened_ = 0;
    int buttonPresses_ = 0;
};

// Palette indices 0..15 as the survey program loads them (6-bit RGB).
void loadPalette();

// The whole program: mode, palette, application, main loop, teardown.
// Returns the main loop's result.
int run();

} // namespace gallery
