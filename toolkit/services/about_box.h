// The program's title card: a dialog with a picture, a logo, the product's
// name and version, the credits and notices, and five buttons that switch
// between the credits and a scrolled page of text (the maker's pages or the
// warranty), print that page and close the box. The pictures are run-length
// images drawn inside a bevel; the logo reveals a revision label while the
// mouse button is held on it, or after its hot key.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/text_scroller.h"
#include "toolkit/controls/text_view.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/drawing.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

// The maker of the toolkit, as the about box names it.
namespace maker {
inline constexpr const char* nameLine1 = "The Quintavera";
inline constexpr const char* nameLine2 = "Project";
// The ownership notice made when the caller gives none names this.
inline constexpr const char* owner = "the Quintavera project";
// The button that shows the maker's pages, the maker's short name: a
// 75-pixel button holds eight characters inside its bevel.
inline constexpr const char* buttonTitle = "~Q~-Team";
inline constexpr const char* trademarkNotice =
    "Quintavera and KVL are names of the Quintavera project.";
} // namespace maker

// The about box's commands (beside 3, Continue).
namespace cm {
inline constexpr std::uint16_t aboutCredits = 91;
inline constexpr std::uint16_t aboutPrint = 92;
inline constexpr std::uint16_t aboutWarranty = 94;
inline constexpr std::uint16_t aboutMaker = 95;
} // namespace cm

// Bevel modes of an image.
namespace im {
inline constexpr std::uint16_t noBevel = 0, raised = 1, sunken = 2;
}

// A run-length image: (colour, count) byte pairs filling rows from the
// bottom up (as gfxDisplayRuns draws them).
struct RunImage {
    const std::uint8_t* runs = nullptr;
    std::uint16_t count = 0; // pairs
    Point size;              // width and height in pixels
};

class ImageView : public View {
  public:
    // size includes the bevel; the image's rows are size.x - 2 bevelWidth
    // pixels wide.
    ImageView(Point origin, Point dimensions, std::uint16_t background, BevelColours bevelColours,
              const std::uint8_t* image, int runs, int bevelMode, int bevelWidth);

    // Composed on page 1 at the same place within its 8-pixel column, then
    // copied to the screen.
    void draw() override;

    const std::uint8_t* image;
    std::uint16_t runs;
    std::uint16_t bevelColour1, bevelColour2;
    std::uint16_t bevelMode;
    std::uint16_t bevelWidth;
};

class LogoView : public ImageView {
  public:
    static constexpr std::uint16_t kAltV = 0x2F00;

    // revisionLine: where the label shows (not owned); the label is copied.
    LogoView(Point origin, Point dimensions, std::uint16_t background, BevelColours bevelColours,
             const std::uint8_t* image, int runs, TextView* revisionLine,
             std::string_view revisionText, std::uint16_t hotKey, int bevelMode, int bevelWidth);

    // The hot key toggles the label; a left press shows it while the
    // pointer stays on the logo, until the button is released.
    void handleEvent(Event& event) override;

    void showLabel();
    void hideLabel();

    std::uint16_t shown = 0;
    std::uint16_t hotKey;
    TextView* revisionLine;
    std::string revisionText;

  private:
    void followMouse();
};

// The about box's text page: a text scroller that covers the credits under
// it wholly, also where its lines end before the view does.
class TextPage : public TextScroller {
  public:
    using TextScroller::TextScroller;
    void draw() override;
};

class AboutBox : public Dialog {
  public:
    // makerText and warrantyText: lines ended by a null pointer, neither
    // copied nor owned. ownershipText may be null: a notice is then made
    // from the build's year and the maker's name.
    AboutBox(std::string_view productName, std::string_view programmer, std::string_view artist,
             const char* const* makerText, const char* const* warrantyText,
             std::string_view version, std::string_view revision, const RunImage& picture,
             const RunImage& logo, const char* ownershipText);
    // The kept text page is destroyed with the box even while the credits
    // show (it is then outside the box).
    ~AboutBox() override;

    void handleEvent(Event& event) override;

    // The about box's own operations, after Window's.
    // Prints the lines of the page shown.
    virtual void printText();
    // The scroll bar (once) and the text page showing these lines.
    virtual void makeScroller(const char* const* lines);

    // Whether the credits are showing (the About command is then disabled).
    bool creditsShowing();

    TextView* revisionLine = nullptr;
    Button* printButton = nullptr;
    Button* aboutButton = nullptr;
    Button* makerButton = nullptr;
    Button* warrantyButton = nullptr;
    Button* continueButton = nullptr;
    const char* const* makerText;
    const char* const* warrantyText;
    TextScroller* scroller = nullptr;
    ScrollBar* scrollBar = nullptr;
    LogoView* logoView = nullptr;

  protected:
    // The scroller and its bar exist and are not in the box (the credits
    // show); the box's shut-down does not reach them then.
    bool pageOutside_ = false;

  private:
    void showCredits();
    void showPage(std::uint16_t command);
};

// The ownership notice made from a build year and an owner's name.
std::string ownershipNotice(int year, std::string_view owner);
// The year of the toolkit's build.
int buildYear();

} // namespace kvl
