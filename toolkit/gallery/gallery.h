// The toolkit's gallery: a small application built only on the toolkit, with
// a desktop, a few windows and a modal dialog. Scripts drive it headless and
// a developer can look at the controls in a real window.
#pragma once

#include "toolkit/core/toolkit.h"

#include <string>
#include <vector>

namespace gallery {

// Commands of the gallery.
inline constexpr std::uint16_t cmOpenWindow = 100;
inline constexpr std::uint16_t cmRunDialog = 101;

// Lines of text on a plain background, following its owner's size.
class TextPanel : public kvl::View {
  public:
    TextPanel(kvl::Point origin, kvl::Point size, std::uint16_t background, std::uint16_t ink,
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

// The gallery's modal dialog: Esc ends it with 2 and an Enter that no view
// took with 3.
class GalleryDialog : public kvl::Dialog {
  public:
    GalleryDialog();
    void handleEvent(kvl::Event& event) override;
};

class GalleryApp : public kvl::Application {
  public:
    GalleryApp();
    ~GalleryApp() override;
    void handleEvent(kvl::Event& event) override;
    const char* titleHint() override;

    // Opens a further framed window on the desktop.
    kvl::Window* openWindow(const std::string& title, kvl::Point origin, kvl::Point size,
                            std::vector<std::string> lines);
    // Runs the dialog modally; its result is shown in the first window.
    std::uint16_t runDialog();

    std::uint16_t lastDialogResult = 0;

  private:
    TextPanel* resultPanel_ = nullptr;
    int windowsOpened_ = 0;
};

// Palette indices 0..15 as the survey program loads them (6-bit RGB).
void loadPalette();

// The whole program: mode, palette, application, main loop, teardown.
// Returns the main loop's result.
int run();

} // namespace gallery
