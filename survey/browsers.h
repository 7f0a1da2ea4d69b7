// The text window that shows every long text of the program, and the two
// browsers: a dialog with a pick list of the job areas (or career families)
// whose chosen item's description opens in a text window.
#pragma once

#include "survey/pick_list.h"
#include "toolkit/core/dialog.h"

#include <cstdint>
#include <string_view>

namespace survey {

// The title of the help text's window.
inline constexpr const char* kHelpTitle = "Quintavera Help";
extern const char* const kBrowserAllocationFailure; // "Memory allocation error, ..."

// Shows a null-terminated table of lines in a help window sized to the text
// (within the desktop), modally, with the menu bar off meanwhile.
void showTextWindow(const char* const* lines, std::string_view title);

// Whether an Exit command waits in the event queue, as closing the program's
// window leaves one behind the Cancel that ends the running dialog. A loop
// that would run a dialog again stops instead, so that the Exit reaches the
// program's own loop rather than being dropped by the new dialog.
bool quitPending();

// Switches the menu bar off for as long as it lives, when it is on.
class MenuBarOff {
  public:
    MenuBarOff();
    ~MenuBarOff();
    MenuBarOff(const MenuBarOff&) = delete;
    MenuBarOff& operator=(const MenuBarOff&) = delete;

  private:
    bool switched_ = false;
};

// Where a browser's dialog stands while the browser loops: first centred,
// then wherever the user left it.
struct BrowserPosition {
    static constexpr int kWidth = 289, kHeight = 290;
    kvl::Point origin{1, 1};
    kvl::Point size{kWidth, kHeight};
    bool centreOnce = true;
};

// The dialog of a browser: Help shows the help text, and a choice in its
// list ends it as OK would.
class PickDialog : public kvl::Dialog {
  public:
    PickDialog(kvl::Point origin, kvl::Point dimensions, std::string_view dialogTitle);
    void handleEvent(kvl::Event& event) override;

    PickList* list = nullptr;
};

// Runs the pick dialog over the items; 0 when the user cancels, otherwise 1
// + the index of the chosen item. A name longer than 23 characters (longest)
// widens the dialog by 8 pixels for every character more.
int runPickDialog(BrowserPosition& position, std::string_view title, ListWordArray& items,
                  int longest);

// The two browsers (commands 1023 and 1026). Each says so itself when its
// list cannot be made, and answers false then.
bool browseJobAreas();
bool browseCareerFamilies();

} // namespace survey
