/*
 * Builds a dialog whose credits are ordinary child views and whose text pages share one scroller,
 * laid over those credits with its scroll bar. The constructor lays out the credits from the
 * picture's size; the scroller is made at the first request for a page and then kept. Commands
 * arrive in handleEvent, which passes them to showCredits, showPage or printText. Two pieces of
 * state must agree with what is on view: the About command is disabled exactly while the credits
 * show, and pageOutside_ tells whether the box or its destructor destroys the scroller and bar.
 */
#include "toolkit/services/about_box.h"

#include "toolkit/core/drawing.h"
#include "toolkit/core/globals.h"
#include "toolkit/services/bevel.h"
#include "toolkit/services/progress_window.h"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace kvl::gfx;

namespace kvl {

namespace {

constexpr std::uint16_t kBackground = 11;
constexpr FrameColours kFrameColours{15, 10, 15, 1, 0};
constexpr BevelColours kImageBevel{15, 10};
constexpr ButtonColours kButtonColours{15, 10, 0, 1, 10, 0, 2};
constexpr TextScrollerColours kScrollerColours{15, 10, 0, 1, 11};
constexpr ScrollBarColours kScrollBarColours{15, 10, 15, 10, 0, 15};

constexpr Point kBoxSize{520, 350};
constexpr Point kButtonSize{75, 25};
constexpr int kButtonsY = 285;
// The page covers the credits from the box's corner down to 280, just above the buttons at 285;
// the bar begins at 492, beside the page's 490.
constexpr Point kScrollerSize{490, 280};
constexpr Point kScrollBarOrigin{492, 0}, kScrollBarSize{14, 280};

// The line arrays' end: a null pointer.
const char* const kNoLines[] = {nullptr};

// Puts the centring marker in front of the text, so an empty text still gives a string of one
// character.
std::string centred(std::string_view text) {
    std::string s(1, centredText);
    s += text;
    return s;
}

} // namespace

// The day in __DATE__ is padded to two places, so the year starts at offset 7 for every date; it
// is converted once, at the first call.
int buildYear() {
    // __DATE__ is "Mmm dd yyyy".
    static const int year = std::atoi(&__DATE__[7]);
    return year;
}

std::string ownershipNotice(int year, std::string_view owner) {
    std::string notice = "Copyright (C) " + std::to_string(year) + " ";
    notice += owner;
    return notice;
}

// ---------------------------------------------------------------- ImageView

ImageView::ImageView(Point viewOrigin, Point viewSize, std::uint16_t background,
                     BevelColours bevelColours, const std::uint8_t* runImage, int runCount,
                     int mode, int width)
    : View(viewOrigin, viewSize, background), image(runImage),
      runs(static_cast<std::uint16_t>(runCount)),
      bevelColour1(static_cast<std::uint16_t>(bevelColours.first)),
      bevelColour2(static_cast<std::uint16_t>(bevelColours.second)),
      bevelMode(static_cast<std::uint16_t>(mode)), bevelWidth(static_cast<std::uint16_t>(width)) {}

// Builds the background, bevel and picture out of sight on page 1, then copies the finished
// rectangle to the screen in one step.
void ImageView::draw() {
    DrawScope scope(*this);
    const Point p = globalOrigin();
    // The same place within its 8-pixel column on page 1 as on the screen,
    // so that the copy moves whole columns.
    const int sx = p.x & 7;
    const int w = size.x, h = size.y, bw = bevelWidth;
    // The view's clipping belongs to its place on the screen, but the image is built at the top of
    // page 1, so the clip is opened to the whole screen first.
    clipToScreen();
    gfxSetClip(gfxRect(0, 0, screenMaxX, screenMaxY));
    gfxSetPage(1);
    // What the runs leave uncovered shows the background.
    gfxSetColor(color);
    gfxFillRect(gfxRect(sx, 0, sx + w, h));
    if (bevelMode != im::noBevel)
        drawBevel({bevelColour1, bevelColour2}, bevelMode == im::raised ? bevelRaised : bevelSunken,
                  sx, 0, sx + w, h, bw);
    const int rowWidth = w + 1 - 2 * bw;
    // The runs fill upwards, so drawing starts at h - bw, the lowest row inside the bevel. Nothing
    // is drawn without runs or when the bevel leaves no room.
    if (image && runs && rowWidth > 0 && h - bw >= bw) {
        gfxMove(sx + bw, h - bw);
        gfxDisplayRuns(image, runs, rowWidth);
    }
    // The view's own clip must be back before the copy, which writes to the screen; page 0 is
    // selected again last, for whatever draws next.
    applyClip();
    copyPageRect(*this, sx, 0, sx + w, h, p.x, p.y, 1, 0);
    gfxSetPage(0);
}

// ---------------------------------------------------------------- LogoView

LogoView::LogoView(Point viewOrigin, Point viewSize, std::uint16_t background,
                   BevelColours bevelColours, const std::uint8_t* runImage, int runCount,
                   TextView* line, std::string_view label, std::uint16_t key, int mode, int width)
    : ImageView(viewOrigin, viewSize, background, bevelColours, runImage, runCount, mode, width),
      hotKey(key), revisionLine(line), revisionText(label) {
    setName("LogoView");
    // Sees the hot key before whatever view has the focus.
    options |= of::preProcess;
    eventMask |= ev::key;
}

// Does nothing when the label already shows, so followMouse can call it for each event and the
// line is redrawn only on a change. Without a revision line, shown stays 0.
void LogoView::showLabel() {
    if (shown || !revisionLine) return;
    revisionLine->setText(revisionText);
    revisionLine->drawView();
    shown = 1;
}

void LogoView::hideLabel() {
    if (!shown || !revisionLine) return;
    revisionLine->setText("");
    revisionLine->drawView();
    shown = 0;
}

// Another key passes through untouched for other views; the hot key is consumed even when there is
// no line to show the label on.
void LogoView::handleEvent(Event& event) {
    ImageView::handleEvent(event);
    if (event.what == ev::key) {
        if (event.keyCode != hotKey) return;
        if (shown)
            hideLabel();
        else
            showLabel();
        clearEvent(event);
    } else if (event.what == ev::mouse) {
        if ((event.condition & mb::leftPressed) && mouseInView(event)) {
            showLabel();
            // Does not return until the hold ends. The label may still show then, if the pointer
            // was on the logo, so it is hidden afterwards.
            followMouse();
            hideLabel();
        }
        clearEvent(event);
    }
}

void LogoView::followMouse() {
    TrackingLoop loop; // a window close ends the hold, then closes the box
    for (;;) {
        Event e;
        getEventOfKind(e, ev::mouse);
        // Kind 0 is the pointer's position and buttons when no mouse event
        // is waiting: it follows moves, and ends the hold when the release
        // was lost.
        if (e.what != ev::mouse && e.what != ev::nothing) continue;
        if (containsPoint(e.where))
            showLabel();
        else
            hideLabel();
        if (e.what == ev::mouse && (e.condition & mb::leftReleased)) return;
        // Tested apart from the release event, so that a position report with the left button up
        // also ends the loop.
        if (!(e.buttons & mb::left)) return;
    }
}

// ---------------------------------------------------------------- AboutBox

void TextPage::draw() {
    // A page shorter than the view would show the credits through the rows
    // it leaves.
    View::draw();
    TextScroller::draw();
}

// Null line lists are replaced by an empty one, so the scroller is given a list with an end in
// either case.
AboutBox::AboutBox(std::string_view productName, std::string_view programmer,
                   std::string_view artist, const char* const* makerLines,
                   const char* const* warrantyLines, std::string_view version,
                   std::string_view revision, const RunImage& picture, const RunImage& logo,
                   const char* ownershipText)
    : Dialog({0, 0}, kBoxSize, kBackground, "", kFrameColours),
      makerText(makerLines ? makerLines : kNoLines),
      warrantyText(warrantyLines ? warrantyLines : kNoLines) {
    title = "About ";
    title += productName;
    setName("AboutBox");
    options |= of::centerX | of::centerY;

    // The columns follow from the picture's width. With pw 200 the picture's view runs from 5 to
    // 209, the upright panel from 209 to 215 and the text from 215 to 519; that last edge stays
    // the same for other widths.
    const int pw = picture.size.x, ph = picture.size.y;
    const int lw = logo.size.x, lh = logo.size.y;

    insert(new ImageView({5, 5}, {pw + 4, ph + 4}, kBackground, kImageBevel, picture.runs,
                         picture.count, im::sunken, 2));

    // The text column right of the picture; the notices span the box.
    const int x = pw + 15, width = 504 - pw;
    struct Row {
        int y, height;
        std::string text;
        std::uint16_t colour;
        int font; // 0: the current font
        // A wide row ignores the text column and starts at the box's left edge, 508 across.
        bool wide = false;
    };
    std::string versionText = "Version ";
    versionText += version;
    const std::string ownership =
        ownershipText ? std::string(ownershipText) : ownershipNotice(buildYear(), maker::owner);
    const Row rows[] = {
        {8, 16, "Presenting", 10, 14},
        {26, 20, std::string(productName), 0, 0},
        {51, 10, versionText, 1, 8},
        {66, 10, "", 1, 8}, // the revision label's line
        {89, 16, "From", 10, 14},
        {107, 20, maker::nameLine1, 0, 0},
        {127, 20, maker::nameLine2, 0, 0},
        {157, 10, "Programmed by", 0, 8},
        {172, 16, std::string(programmer), 1, 0},
        {195, 10, "Artwork by", 0, 8},
        {210, 16, std::string(artist), 1, 0},
        {253, 10, ownership, 0, 8, true},
        {265, 10, maker::trademarkNotice, 0, 8, true},
    };
    for (const Row& row : rows) {
        auto* view = new TextView({row.wide ? 0 : x, row.y}, {row.wide ? 508 : width, row.height},
                                  row.colour, kBackground, centred(row.text), row.font);
        insert(view);
        // The label's line is recognised by its y, so this 66 and the one in the table must change
        // together. The logo view below takes the pointer, so the rows have to be built first.
        if (row.y == 66) revisionLine = view;
    }

    // The panel and the logo share the centre height m. With ph 150, m is 210: the panel runs from
    // 154 to 267 and a logo 60 high starts at 180.
    const int m = (ph + 270) / 2;
    insert(new BevelPanel({pw + 9, m - 56}, {6, 113}, 15, 10, 1, 1));

    // Half the picture's width less half the logo's centres the logo under the picture; both views
    // carry the same 5-pixel offset and 4 pixels for the bevel.
    logoView = new LogoView({pw / 2 - lw / 2 + 5, m - lh / 2}, {lw + 4, lh + 4}, kBackground,
                            kImageBevel, logo.runs, logo.count, revisionLine, centred(revision),
                            LogoView::kAltV, im::sunken, 2);
    insert(logoView);

    struct Place {
        // A reference to the member pointer, so the loop below fills in the box's own button
        // fields.
        Button*& button;
        const char* title;
        std::uint16_t command;
        int x;
    };
    // Buttons 75 wide stand 99 apart, which leaves 24 between neighbours and before the first.
    const Place places[] = {
        {aboutButton, "~A~bout", cm::aboutCredits, 24},
        {makerButton, maker::buttonTitle, cm::aboutMaker, 123},
        {printButton, "~P~rint", cm::aboutPrint, 222},
        {warrantyButton, "~W~arranty", cm::aboutWarranty, 321},
        {continueButton, "~C~ontinue", cm::ok, 420},
    };
    for (const Place& p : places) {
        p.button = new Button({p.x, kButtonsY}, kButtonSize, kBackground, p.title, p.command,
                              kButtonColours);
        insert(p.button);
    }

    // The credits show: About and Print have nothing to do. The box is in
    // no group yet, so its buttons hear of it directly.
    const struct {
        std::uint16_t command;
        bool enable;
        Button* button;
    } commands[] = {
        {cm::aboutCredits, false, aboutButton},
        {cm::aboutPrint, false, printButton},
        {cm::aboutMaker, true, makerButton},
        {cm::aboutWarranty, true, warrantyButton},
    };
    for (const auto& c : commands) {
        if (c.enable)
            enableCommand(c.command);
        else
            disableCommand(c.command);
        message(c.button, ev::broadcast, c.enable ? cm::commandEnabled : cm::commandDisabled,
                infoFromWord(c.command));
    }
}

AboutBox::~AboutBox() {
    // Outside the box while the credits show; inside, the box's shut-down
    // has destroyed them already.
    if (pageOutside_) {
        destroyView(scroller);
        destroyView(scrollBar);
    }
}

// Derived from the command's state and not stored, so code that switches pages must enable or
// disable the About command to match.
bool AboutBox::creditsShowing() {
    return !commandEnabled(cm::aboutCredits);
}

// Makes the bar first, because the scroller takes a pointer to it. Neither is inserted here;
// showPage does that. Each call makes a new scroller, so showPage calls it only while there is
// none.
void AboutBox::makeScroller(const char* const* lines) {
    if (!scrollBar) {
        scrollBar = new ScrollBar(kScrollBarOrigin, kScrollBarSize, kBackground, kScrollBarColours);
        // The keys no other view took scroll the page.
        scrollBar->eventMask |= ev::key;
        scrollBar->options |= of::postProcess;
    }
    scroller = new TextPage({0, 0}, kScrollerSize, kBackground, kScrollerColours, lines, nullptr,
                            scrollBar, 3, 0);
}

void AboutBox::printText() {
    // No title: the page starts with a carriage return; the progress window
    // wears the box's frame colours.
    if (scroller) printTextLines(*this, scroller->lines, std::nullopt, kFrameColours);
}

// The box is marked invisible while commands and children change, then its client is drawn once.
void AboutBox::showCredits() {
    setState(sf::visible, false, false);
    disableCommand(cm::aboutCredits);
    disableCommand(cm::aboutPrint);
    enableCommand(cm::aboutMaker);
    enableCommand(cm::aboutWarranty);
    // The page is taken out but not destroyed, so the next request can use it again. From here the
    // destructor has to destroy it, which the flag records.
    if (scroller && !pageOutside_) {
        remove(scroller);
        remove(scrollBar);
        pageOutside_ = true;
    }
    setState(sf::visible, true, false);
    client->drawView();
}

// Shows the maker's page or, for any other command, the warranty. Both use the same scroller with
// its lines exchanged.
void AboutBox::showPage(std::uint16_t command) {
    const char* const* lines = command == cm::aboutMaker ? makerText : warrantyText;
    const std::uint16_t other = command == cm::aboutMaker ? cm::aboutWarranty : cm::aboutMaker;
    setState(sf::visible, false, false);
    if (!scroller) {
        makeScroller(lines);
        // makeScroller is virtual and may leave a pointer null; the box then becomes visible again
        // with its commands unchanged.
        if (!scroller || !scrollBar) {
            setState(sf::visible, true, false);
            return;
        }
        // Built but not yet inserted, so the page counts as outside until the insertion below.
        pageOutside_ = true;
    }
    // Must be asked before the commands change further down. When going from one page to the other
    // the views are in the box already and must not be inserted twice.
    if (creditsShowing()) {
        // Over the credits, which stay in the box underneath.
        insert(scroller);
        insert(scrollBar);
        pageOutside_ = false;
    }
    // The new lines go in before the limits are worked out from them, and the position returns to
    // the top so that the last page's scrolling does not carry over.
    scroller->lines = lines;
    scroller->scrollTo(0, 0);
    scrollBar->value = 0;
    scroller->setLimits();
    // Disabling the shown page's command makes handleEvent ignore a second request for it.
    disableCommand(command);
    enableCommand(other);
    enableCommand(cm::aboutCredits);
    enableCommand(cm::aboutPrint);
    setState(sf::visible, true, false);
    // Only the page, its bar and the buttons are drawn; the credits underneath are left alone.
    for (View* v : {static_cast<View*>(scroller), static_cast<View*>(scrollBar),
                    static_cast<View*>(aboutButton), static_cast<View*>(makerButton),
                    static_cast<View*>(printButton), static_cast<View*>(warrantyButton),
                    static_cast<View*>(continueButton)})
        v->drawView();
}

void AboutBox::handleEvent(Event& event) {
    // The revision label's line lies under the text page: its hot key waits
    // for the credits.
    if (event.what == ev::key && logoView && event.keyCode == logoView->hotKey &&
        !creditsShowing()) {
        clearEvent(event);
        return;
    }
    // The dialog goes first. Continue sends cm::ok, which is not one of the four commands below
    // and so is left to the dialog.
    Dialog::handleEvent(event);
    if (event.what != ev::command) return;
    // Copied because the event is cleared before the command is carried out.
    const std::uint16_t command = event.command;
    if (command != cm::aboutCredits && command != cm::aboutPrint && command != cm::aboutMaker &&
        command != cm::aboutWarranty)
        return;
    clearEvent(event);
    // A disabled page (the one shown) has nothing to do.
    if (!commandEnabled(command)) return;
    switch (command) {
    case cm::aboutCredits:
        showCredits();
        break;
    case cm::aboutPrint:
        printText();
        break;
    default:
        showPage(command);
        break;
    }
}

} // namespace kvl
