// The gallery's menu tree and its hints.
#include "toolkit/gallery/controls_demo.h"
#include "toolkit/gallery/gallery.h"

namespace gallery {

using namespace kvl;

// Builds the tree of menus as linked heap items and maps help contexts to hint sentences. The two
// halves meet in the context numbers: each submenu and command is created with one, and hintText
// turns such a number into text. The tree is built strictly in order, since items join whichever
// top-level menu was appended last. Nothing here frees the items; the caller receives the first
// one.
MenuItem* makeMenus(bool soundOn) {
    MenuItem* bar = new SubMenu("~F~ile", 0x2100, hint::file);
    // The key code and the key's label are separate arguments, so changing a hot key means
    // changing both. Print and the check items pass 0 and no label.
    appendToSubMenu(bar, new MenuItem("~N~ew window", cmOpenWindow, 0x3D00, hint::newWindow, "F3"));
    appendToSubMenu(bar, new MenuItem("~D~ialog", cmRunDialog, 0x3E00, hint::dialog, "F4"));
    appendToSubMenu(bar, new MenuItem("~B~uttons", cmButtons, 0x3C00, hint::buttons, "F2"));
    appendToSubMenu(bar, new MenuItem("~C~ontrols", cmControlsWindow, 0x4200, hintControls, "F8"));
    appendToSubMenu(bar, newSeparator());
    appendToSubMenu(bar, new MenuItem("~P~rint", cmPrint, 0, hint::print));
    appendToSubMenu(bar, newSeparator());
    appendToSubMenu(bar, new MenuItem("E~x~it", cm::quit, 0x2D00, hint::exit, "Alt-X"));

    // From here on the same pointer fills Window, although it still points to File:
    // appendToSubMenu works on the last menu in the chain. Moving an item past one of these
    // appendItem calls would put it in another menu.
    appendItem(bar, new SubMenu("~W~indow", 0x1100, hint::window));
    appendToSubMenu(bar, new MenuItem("~Z~oom", cm::zoom, 0x3F00, hint::zoom, "F5"));
    appendToSubMenu(bar, new MenuItem("~M~ove", cm::move, 0x4000, hint::move, "F6"));
    appendToSubMenu(bar, new MenuItem("~N~ext", cm::nextWindow, 0x4100, hint::next, "F7"));
    appendToSubMenu(bar,
                    new MenuItem("~P~revious", cm::prevWindow, 0x5A00, hint::previous, "Shift-F7"));
    appendToSubMenu(bar, newSeparator());
    appendToSubMenu(bar, new MenuItem("~C~lose", cm::close, 0x6A00, hint::close, "Alt-F3"));

    appendItem(bar, new SubMenu("~O~ptions", 0x1800, hint::options));
    auto* sound = new MenuCheckItem("  ~S~ound", cmSound, 0, hint::sound);
    // Only Sound takes its starting mark from the caller; Lock is given none here.
    sound->setChecked(soundOn);
    appendToSubMenu(bar, sound);
    appendToSubMenu(bar, new MenuCheckItem("  ~L~ock new windows", cmLock, 0, hint::lock));
    appendToSubMenu(bar, newSeparator());
    // The colours are added through their own pointer; added through bar, they would land directly
    // in Options.
    MenuItem* colours = new SubMenu("~D~esktop colour", 0, hint::colour);
    appendToSubMenu(colours, new MenuItem("~B~lue", cmDeskBlue, 0, hint::blue));
    appendToSubMenu(colours, new MenuItem("~G~reen", cmDeskGreen, 0, hint::green));
    appendToSubMenu(colours, new MenuItem("~S~late", cmDeskSlate, 0, hint::slate));
    appendToSubMenu(bar, colours);

    appendItem(bar, new SubMenu("~H~elp", 0x2300, hint::help));
    appendToSubMenu(bar, new MenuItem("~K~eys", cmKeys, 0x3B00, hint::keys, "F1"));
    appendToSubMenu(bar, newSeparator());
    appendToSubMenu(bar, new MenuItem("~A~bout", cmAbout, 0x4300, hint::about, "F9"));
    return bar;
}

// Searches the table from the top and returns the first match, so a second row for the same
// context would never be reached. The table's texts are literals and stay valid after the call.
const char* hintText(std::uint16_t context) {
    struct Hint {
        std::uint16_t context;
        const char* text;
    };
    static const Hint kHints[] = {
        {hint::file, "Windows, dialogs and leaving the gallery"},
        {hint::newWindow, "Opens another framed window"},
        {hint::dialog, "Runs a modal dialog: Esc cancels, Enter accepts"},
        {hint::buttons, "Opens the window of buttons"},
        {hint::print, "The gallery has nothing to print"},
        {hint::exit, "Leaves the gallery"},
        {hint::window, "Commands for the active window"},
        {hint::zoom, "Zooms the active window to the whole desktop and back"},
        {hint::move, "Moves the active window with the arrow keys; Enter places it"},
        {hint::next, "Makes the next window active"},
        {hint::previous, "Makes the previous window active"},
        {hint::close, "Closes the active window"},
        {hint::options, "Options of the gallery"},
        {hint::sound, "Clicks the speaker whenever a button is pressed"},
        {hint::lock, "Greys out New window, in the menu and on its button"},
        {hint::colour, "Chooses the colour of the desktop"},
        {hint::blue, "A dark blue desktop"},
        {hint::green, "A dark green desktop"},
        {hint::slate, "A slate grey desktop"},
        {hint::help, "Keys and credits"},
        {hint::keys, "Lists the keys of the gallery"},
        {hint::about, "About the gallery"},
        {hint::framedWindow, "Drag the title to move, the corner to resize; F10 opens the menu"},
        {hint::dialogHelp, "Ends the dialog with 4"},
    };
    for (const Hint& h : kHints)
        if (h.context == context) return h.text;
    // Contexts without a row end up here, among them hintControls, which the Controls item
    // carries.
    return controlsHintText(context);
}

} // namespace gallery
