/*
 * Runs a small windowed application that shows the toolkit's windows, buttons, menus and modal
 * dialogs. run sets up the screen, the GalleryApp constructor builds the bars, the desktop and two
 * starting windows, and execute drives the event loop. Commands reach GalleryApp::handleEvent,
 * which lets the toolkit act first, then opens windows, runs dialogs or flips settings. Outcomes
 * come back as text: a dialog's result or a button's name goes to a TextPanel through setLines.
 * The app holds plain pointers to two such panels; a panel's watcher nulls its pointer when the
 * panel dies, so they are tested before use.
 */
#include "toolkit/gallery/gallery.h"

#include "toolkit/controls/critical_error.h"
#include "toolkit/core/drawing.h"
#include "toolkit/gallery/controls_demo.h"
#include "toolkit/services/narrator.h"

#include <cstdio>

using namespace kvl::gfx;

namespace gallery {

using namespace kvl;

namespace {

constexpr FrameColours kFrameColours{15, 10, 15, 1, 0};
constexpr ButtonColours kButtonColours{15, 10, 0, 1, 10, 0, 2};
constexpr MenuColours kMenuColours{15, 10, 0, 1, 10, 13, 15};
constexpr StatusLineColours kStatusColours{15, 10, 5, 1};
// An index into the colours set by loadPalette; cmDeskBlue uses the same 5 and so brings back the
// starting desktop.
constexpr std::uint16_t kDesktopColour = 5;
constexpr std::uint16_t kWindowColour = 11;
constexpr std::uint16_t kBarColour = 11;
constexpr std::uint16_t kTextColour = 0;

// Builds the full list each time because setLines replaces all lines. The strings are copies, so
// lastDialog may point into a caller's local buffer, but it must not be null.
std::vector<std::string> introLines(const char* lastDialog) {
    return {"F10     the menu bar",
            "F2      a window of buttons",
            "F3      open a window",
            "F4      run a dialog",
            "F5  zoom    F6  move",
            "Alt-F3  close  F7  next",
            "Alt-X   exit",
            "",
            lastDialog};
}

// A button of the gallery's usual colours with its hint.
Button* button(Point origin, Point size, std::uint16_t background, const char* title,
               std::uint16_t command, std::uint16_t hintContext, bool isDefault = false) {
    auto* b = new Button(origin, size, background, title, command, kButtonColours, isDefault);
    b->hintContext = hintContext;
    return b;
}

} // namespace

void loadPalette() {
    // Three values make one entry, but a source row holds 16 values, so entries run across row
    // ends; count in threes when changing one.
    static const std::uint8_t kPalette[16 * 3] = {
        0,  0,  0,  42, 0,  12, 63, 20, 12, 61, 52, 23, 0,  35, 0,  0,
        0,  42, 37, 63, 12, 63, 40, 35, 28, 4,  26, 18, 15, 22, 33, 33,
        34, 49, 50, 51, 13, 28, 33, 18, 44, 48, 24, 63, 63, 63, 63, 63,
    };
    gfxSetDac(0, 16, kPalette);
}

// ---------------------------------------------------------------- TextPanel

TextPanel::TextPanel(Point panelOrigin, Point panelSize, std::uint16_t background,
                     std::uint16_t ink, std::vector<std::string> lines)
    : View(panelOrigin, panelSize, background), ink_(ink), lines_(std::move(lines)) {
    setName("TextPanel");
    growMode.growWidth = growMode.growHeight = 1;
}

TextPanel::~TextPanel() {
    if (watcher) *watcher = nullptr;
}

void TextPanel::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    drawView();
    // Views draw over whatever lies above them: the windows stacked above
    // this panel's window are painted again.
    View* top = this;
    // Climbs from the panel through the client to the view that lies directly on the desktop. A
    // panel outside the desktop ends at a view without an owner.
    while (top->owner && top->owner != desktop)
        top = top->owner;
    // Following next goes upwards in the stack, so the topmost window is painted last and ends up
    // in front.
    if (top->owner == desktop)
        for (View* above = top->next; above; above = above->next)
            above->drawView();
}

// Composes the panel on page 1 and copies it to page 0 in one step, so the fill is not seen before
// the text.
void TextPanel::draw() {
    DrawScope scope(*this);
    const Point g = globalOrigin();
    // With g.x = 37 this gives 5, since 37 is 4 * 8 + 5: source and target then start at the same
    // pixel within a group of eight.
    const int sx = g.x & 7; // composed at the same place within its column as on the screen
    clipToScreen();
    gfxSetPage(1);
    // Composition happens near the page's corner, not at the panel's screen position, so a clip
    // set for that position would cut it off.
    gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));
    gfxSetColor(color);
    gfxFillRect(gfxRect(sx, 0, sx + size.x, size.y));
    gfxSetColor(ink_);
    gfxJustify(-1, -1);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        gfxMove(sx + 4, 2 + 16 * static_cast<int>(i + 1) - 1);
        gfxPrint(lines_[i].c_str(), static_cast<int>(lines_[i].size()));
    }
    applyClip();
    copyPageRect(*this, sx, 0, sx + size.x, size.y, g.x, g.y, 1, 0);
}

// ---------------------------------------------------------------- dialogs

GalleryDialog::GalleryDialog()
    : Dialog({1, 1}, {289, 175}, kWindowColour, "Gallery dialog", kFrameColours) {
    options |= of::centerX | of::centerY;
    insert(new TextPanel(
        {4, 4}, {184, 127}, kWindowColour, kTextColour,
        {"A modal dialog.", "", "Esc     cancels (2)", "Enter   OK (3)", "F6      moves it"}));
    insert(button({194, 7}, {76, 32}, kWindowColour, "~O~K", cm::ok, 1, true));
    insert(button({194, 46}, {76, 32}, kWindowColour, "~C~ancel", cm::cancel, 5));
    // Help answers with cm::yes, which runDialog reports as 4; it opens no help of its own.
    insert(button({194, 85}, {76, 32}, kWindowColour, "~H~elp", cm::yes, hint::dialogHelp));
    client->selectNext(true); // from the last button round to OK
}

TextDialog::TextDialog(const std::string& dialogTitle, std::vector<std::string> lines)
    : Dialog({1, 1}, {337, 87 + 16 * static_cast<int>(lines.size())}, kWindowColour, dialogTitle,
             kFrameColours) {
    options |= of::centerX | of::centerY;
    const Rect area = client->getExtent();
    // Taken before lines is moved into the panel below. Eight lines give 132, which puts the
    // button at y 140; the window's height grows by the same 16 per line.
    const int textHeight = 16 * static_cast<int>(lines.size()) + 4;
    insert(new TextPanel({4, 4}, {area.x2 - 7, textHeight}, kWindowColour, kTextColour,
                         std::move(lines)));
    // Centres an 80 pixel button, with x2 as the last column: for x2 = 319 it covers 120 to 199,
    // leaving 120 pixels on both sides.
    insert(button({(area.x2 - 79) / 2, textHeight + 8}, {80, 32}, kWindowColour, "~O~K", cm::ok, 1,
                  true));
}

// ---------------------------------------------------------------- buttons window

ButtonsWindow::ButtonsWindow(Point windowOrigin)
    : Window(windowOrigin, {300, 190}, kWindowColour, "Buttons", kFrameColours) {
    // Without wf::resize, unlike the windows from openWindow.
    windowFlags = wf::close | wf::zoom | wf::move;
    hintContext = hint::framedWindow;
    insert(button({8, 8}, {132, 32}, kWindowColour, "~N~ew window", cmOpenWindow, hint::newWindow,
                  true));
    insert(button({148, 8}, {132, 32}, kWindowColour, "~D~ialog", cmRunDialog, hint::dialog));
    insert(button({8, 48}, {132, 32}, kWindowColour, "~Z~oom", cm::zoom, hint::zoom));
    insert(button({148, 48}, {132, 32}, kWindowColour, "~C~lose", cm::close, hint::close));
    panel = new TextPanel({4, 90}, {280, 56}, kWindowColour, kTextColour,
                          {"Last button: none", "Tab, Space, Enter, letters"});
    insert(panel);
    client->selectNext(true); // the default button gets the focus first
}

// ---------------------------------------------------------------- application

GalleryApp::GalleryApp() {
    setName("Gallery");
    // Disk and printer failures are asked in the toolkit's dialog.
    criticalErrorHandler().install();
    // The status line takes the bottom 30 rows and the menu bar the top 30. On a 480 row screen
    // they cover 450 to 479 and 0 to 29, and the desktop gets the 420 rows between. Changing one
    // height means changing the others.
    statusLine =
        new StatusLine({0, screenMaxY - 29}, {screenMaxX + 1, 30}, kBarColour, kStatusColours);
    insert(statusLine);
    // makeMenus takes soundOn by value, so this sets just the item's first mark; cmSound flips the
    // flag later, and both must start out equal.
    menuBar =
        new MenuBar({0, 0}, {screenMaxX + 1, 30}, makeMenus(soundOn), kBarColour, kMenuColours);
    insert(menuBar);
    // Centred by the desktop's options between the bar and the status line.
    desktop = new Desktop({0, 30}, {screenMaxX + 1, screenMaxY + 1 - 60}, kDesktopColour);
    insert(desktop);

    hotKeys.put(0x2D00, cm::quit); // Alt-X
    hotKeys.put(0x4400, cm::menu); // F10
    hotKeys.put(0x4000, cm::move); // F6
    disableCommand(cmPrint);

    Window* intro =
        openWindow("Toolkit gallery", {30, 0}, {360, 210}, introLines("Last dialog: none"));
    // openWindow inserts a single view, the TextPanel, so it is the client's last. Should that
    // change, the cast may yield null and dialog results are no longer shown.
    resultPanel_ = dynamic_cast<TextPanel*>(intro->client->last);
    if (resultPanel_) resultPanel_->watcher = &resultPanel_;
    openWindow("Second window", {250, 190}, {340, 180},
               {"Drag the title bar to move.", "Its box at the right zooms.",
                "Drag the corner to resize."});
}

// The panels may outlive these members, which end with this destructor; a watcher left set would
// then write into a dead pointer field.
GalleryApp::~GalleryApp() {
    if (resultPanel_) resultPanel_->watcher = nullptr;
    if (buttonsPanel_) buttonsPanel_->watcher = nullptr;
}

void GalleryApp::showWindow(Window* w) {
    // Inserting selects the new window; the one it replaces is repainted so
    // that its title bar turns inactive.
    View* previous = desktop->current;
    // previous has to be read before this call, which makes w the current view.
    desktop->insert(w);
    if (previous) {
        previous->drawView();
        w->drawView(); // which lies above it
    }
}

Window* GalleryApp::openWindow(const std::string& windowTitle, Point windowOrigin, Point windowSize,
                               std::vector<std::string> lines) {
    auto* w = new Window(windowOrigin, windowSize, kWindowColour, windowTitle, kFrameColours);
    w->windowFlags = wf::close | wf::zoom | wf::resize | wf::move;
    w->hintContext = hint::framedWindow;
    const Rect area = w->client->getExtent();
    // With x2 and y2 as the last column and row, the panel leaves a margin of 4 pixels on all
    // sides.
    w->insert(new TextPanel({4, 4}, {area.x2 - 7, area.y2 - 7}, kWindowColour, kTextColour,
                            std::move(lines)));
    showWindow(w);
    ++windowsOpened_;
    return w;
}

void GalleryApp::openButtons() {
    if (buttonsPanel_) {
        // Already open: the client's owner is the window.
        if (View* w = buttonsPanel_->owner ? buttonsPanel_->owner->owner : nullptr) w->select();
        return;
    }
    auto* w = new ButtonsWindow({320, 10});
    buttonsPanel_ = w->panel;
    // From here closing the window resets buttonsPanel_ to null, which lets a later call build a
    // new one.
    buttonsPanel_->watcher = &buttonsPanel_;
    showWindow(w);
}

std::uint16_t GalleryApp::runDialog() {
    auto* dialog = new GalleryDialog;
    // Returns once the dialog has ended; the dialog still exists then and must be destroyed here.
    const std::uint16_t result = desktop->execView(dialog);
    destroyView(dialog);
    lastDialogResult = result;
    // The first window may have been closed by now, which leaves this null.
    if (resultPanel_) {
        char text[40];
        std::snprintf(text, sizeof text, "Last dialog: %u", static_cast<unsigned>(result));
        resultPanel_->setLines(introLines(text));
    }
    return result;
}

void GalleryApp::showText(const std::string& dialogTitle, std::vector<std::string> lines) {
    auto* dialog = new TextDialog(dialogTitle, std::move(lines));
    desktop->execView(dialog);
    destroyView(dialog);
}

// Expects one of the four commands of ButtonsWindow; a command it doesn't know would be labelled
// "Close".
void GalleryApp::noteButton(std::uint16_t command) {
    const char* label = command == cmOpenWindow  ? "New window"
                        : command == cmRunDialog ? "Dialog"
                        : command == cm::zoom    ? "Zoom"
                                                 : "Close";
    ++buttonPresses_;
    if (soundOn) gfxSound(1000, 1);
    if (!buttonsPanel_) return; // Close took the window with it
    char text[48];
    std::snprintf(text, sizeof text, "Last button: %s (%d)", label, buttonPresses_);
    buttonsPanel_->setLines({text, "Tab, Space, Enter, letters"});
}

// The sender is determined and the command saved before the toolkit handles the event, because
// Close destroys the panel that is compared and the event may come back cleared. The press is
// noted before the switch, so the count is already updated when a button's dialog opens.
void GalleryApp::handleEvent(Event& event) {
    // A button of the buttons window posts its command with its client as
    // the info pointer.
    const bool fromButtons =
        event.what == ev::command && buttonsPanel_ && event.infoPtr == buttonsPanel_->owner;
    const std::uint16_t command = event.command;
    Application::handleEvent(event);
    if (fromButtons) noteButton(command);
    // An event the toolkit has used up ends here, after its button press was noted.
    if (event.what != ev::command) return;
    switch (event.command) {
    case cmOpenWindow: {
        // Counts windows opened so far, not those still open, so numbers are not reused. The
        // constructor opens two, so the first one here is "Window 3".
        const int n = windowsOpened_ + 1;
        char windowName[32];
        std::snprintf(windowName, sizeof windowName, "Window %d", n);
        // Staggers the windows and wraps after eight: n = 3 gives 72 and the origin (132, 102), n
        // = 8 starts again at (60, 30).
        const int step = (n % 8) * 24;
        openWindow(windowName, {60 + step, 30 + step}, {300, 160},
                   {"A window opened with F3.", "Alt-F3 or the close box", "closes it."});
        break;
    }
    case cmRunDialog:
        runDialog();
        break;
    case cmButtons:
        openButtons();
        break;
    case cmControlsWindow:
        openControlsWindow();
        break;
    case cmSound:
        soundOn = !soundOn; // the check item shows the state
        break;
    case cmLock:
        // Disabling the command rather than a single control greys the menu item and the button
        // and silences F3 together.
        locked = !locked;
        if (locked)
            disableCommand(cmOpenWindow);
        else
            enableCommand(cmOpenWindow);
        break;
    case cmDeskBlue:
    case cmDeskGreen:
    case cmDeskSlate:
        desktop->color = event.command == cmDeskBlue ? 5 : event.command == cmDeskGreen ? 4 : 12;
        desktop->drawView();
        break;
    case cmKeys:
        showText("Keys", {"F10     the menu bar, Esc leaves it", "Alt+letter  opens a menu",
                          "F2      the buttons window", "F3      a new window",
                          "F4      the dialog", "F5  zoom   F6  move (arrows, Enter)",
                          "F7  next window  Alt-F3  close", "Alt-X   leaves the gallery"});
        break;
    case cmAbout:
        showText("About the gallery",
                 {"KVL VGA Library gallery", "", "Every control of the toolkit in",
                  "one small program.", "", "Made by the project team."});
        break;
    // Leaves unknown commands uncleared, so they can still be handled elsewhere.
    default:
        return;
    }
    clearEvent(event);
}

// The gallery's texts come first; a null falls through to the toolkit, as for contexts 1 and 5 of
// the OK and Cancel buttons.
const char* GalleryApp::getHint(std::uint16_t context) {
    if (const char* text = hintText(context)) return text;
    return Application::getHint(context);
}

const char* GalleryApp::titleHint() {
    return "KVL VGA Library gallery";
}

int run() {
    // Declared first and therefore destroyed last, after the narrator.
    ScreenMode screenMode;
    setVideoMode(18, 0);
    // Follows the mode change, since setting a VGA mode normally loads default colours.
    loadPalette();
    Narrator narrator; // for a listener; nothing while nobody listens
    auto* app = new GalleryApp;
    if (!mouseOff) showPointer();
    app->drawView();
    const int result = app->execute();
    // Destroys the app while narrator and screenMode still exist; those two end on return.
    destroyView(app);
    return result;
}

} // namespace gallery
