#include "toolkit/gallery/gallery.h"

#include <cstdio>

namespace gallery {

using namespace kvl;

namespace {

constexpr FrameColours kFrameColours{15, 10, 15, 1, 0};
constexpr std::uint16_t kDesktopColour = 5;
constexpr std::uint16_t kWindowColour = 11;
constexpr std::uint16_t kTextColour = 0;

} // namespace

void loadPalette() {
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
}

void TextPanel::draw() {
    DrawScope scope(*this);
    const Point g = globalOrigin();
    const int sx = g.x & 7; // composed at the same place within its column as on the screen
    clipToScreen();
    gfxSetPage(1);
    gfxSetClip({0, screenMaxX, 0, screenMaxY});
    gfxSetColor(color);
    gfxFillRect({sx, sx + size.x, 0, size.y});
    gfxSetColor(ink_);
    gfxJustify(-1, -1);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        gfxMove(sx + 4, 2 + 16 * static_cast<int>(i + 1) - 1);
        gfxPrint(lines_[i].c_str(), static_cast<int>(lines_[i].size()));
    }
    applyClip();
    copyPageRect(*this, sx, 0, sx + size.x, size.y, g.x, g.y, 1, 0);
}

// ---------------------------------------------------------------- dialog

GalleryDialog::GalleryDialog()
    : Dialog({1, 1}, {289, 175}, kWindowColour, "Gallery dialog", kFrameColours) {
    options |= of::centerX | of::centerY;
    Rect area = client->getExtent();
    insert(new TextPanel(
        {4, 4}, {area.x2 - 7, area.y2 - 7}, kWindowColour, kTextColour,
        {"A modal dialog.", "", "Esc     cancels (2)", "Enter   accepts (3)", "F6      moves it"}));
}

void GalleryDialog::handleEvent(Event& event) {
    Dialog::handleEvent(event);
    if (event.what == ev::broadcast && event.command == cm::unusedEnter && (state & sf::modal)) {
        endState = cm::ok;
        clearEvent(event);
    }
}

// ---------------------------------------------------------------- application

GalleryApp::GalleryApp() {
    setName("Gallery");
    desktop = new Desktop({0, 0}, {screenMaxX + 1, screenMaxY + 1}, kDesktopColour);
    insert(desktop);

    hotKeys.put(0x2D00, cm::quit);       // Alt-X
    hotKeys.put(0x3D00, cmOpenWindow);   // F3
    hotKeys.put(0x3E00, cmRunDialog);    // F4
    hotKeys.put(0x3F00, cm::zoom);       // F5
    hotKeys.put(0x4000, cm::move);       // F6
    hotKeys.put(0x6A00, cm::close);      // Alt-F3
    hotKeys.put(0x4100, cm::nextWindow); // F7
    hotKeys.put(0x5A00, cm::prevWindow); // Shift-F7

    Window* intro =
        openWindow("Toolkit gallery", {30, 30}, {360, 210},
                   {"F3      open a window", "F4      run a dialog", "F5      zoom   F6  move",
                    "Alt-F3  close  F7  next", "Alt-X   exit", "", "Last dialog: none"});
    resultPanel_ = dynamic_cast<TextPanel*>(intro->client->last);
    if (resultPanel_) resultPanel_->watcher = &resultPanel_;
    openWindow(
        "Second window", {250, 220}, {340, 180},
        {"Drag the title bar to move.", "Double click it to zoom.", "Drag the corner to resize."});
}

GalleryApp::~GalleryApp() {
    if (resultPanel_) resultPanel_->watcher = nullptr;
}

Window* GalleryApp::openWindow(const std::string& windowTitle, Point windowOrigin, Point windowSize,
                               std::vector<std::string> lines) {
    auto* w = new Window(windowOrigin, windowSize, kWindowColour, windowTitle, kFrameColours);
    w->windowFlags = wf::close | wf::zoom | wf::resize | wf::move;
    const Rect area = w->client->getExtent();
    w->insert(new TextPanel({4, 4}, {area.x2 - 7, area.y2 - 7}, kWindowColour, kTextColour,
                            std::move(lines)));
    // Inserting selects the new window; the one it replaces is repainted so
    // that its title bar turns inactive.
    View* previous = desktop->current;
    desktop->insert(w);
    if (previous) previous->drawView();
    ++windowsOpened_;
    return w;
}

std::uint16_t GalleryApp::runDialog() {
    auto* dialog = new GalleryDialog;
    const std::uint16_t result = desktop->execView(dialog);
    destroyView(dialog);
    lastDialogResult = result;
    if (resultPanel_) {
        char text[40];
        std::snprintf(text, sizeof text, "Last dialog: %u", static_cast<unsigned>(result));
        resultPanel_->setLines({"F3      open a window", "F4      run a dialog",
                                "F5      zoom   F6  move", "Alt-F3  close  F7  next",
                                "Alt-X   exit", "", text});
    }
    return result;
}

void GalleryApp::handleEvent(Event& event) {
    Application::handleEvent(event);
    if (event.what != ev::command) return;
    switch (event.command) {
    case cmOpenWindow: {
        clearEvent(event);
        const int n = windowsOpened_ + 1;
        char windowName[32];
        std::snprintf(windowName, sizeof windowName, "Window %d", n);
        const int step = (n % 8) * 24;
        openWindow(windowName, {60 + step, 60 + step}, {300, 160},
                   {"A window opened with F3.", "Alt-F3 or the close box", "closes it."});
        break;
    }
    case cmRunDialog:
        clearEvent(event);
        runDialog();
        break;
    default:
        break;
    }
}

const char* GalleryApp::titleHint() {
    return "KVL VGA Library gallery";
}

int run() {
    ScreenMode screenMode;
    setVideoMode(18, 0);
    loadPalette();
    auto* app = new GalleryApp;
    if (!mouseOff) showPointer();
    app->drawView();
    const int result = app->execute();
    destroyView(app);
    return result;
}

} // namespace gallery
