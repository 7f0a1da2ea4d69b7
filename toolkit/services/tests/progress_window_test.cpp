// The print-progress window's bar, and the printer of text pages: headers,
// the block indent and centred lines, the translation, the 59-line pages,
// Esc and printer failures.
#include "toolkit/controls/critical_error.h"
#include "toolkit/services/bevel.h"
#include "toolkit/services/printer.h"
#include "toolkit/services/progress_window.h"
#include "toolkit/services/tests/print_fixture.h"

#include <vector>

using namespace kvl;
using namespace kvltest;

namespace {

const std::string FF(1, '\f');

std::string spaces(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Lines "Line 01".. as a null-terminated list.
struct Lines {
    std::vector<std::string> text;
    std::vector<const char*> list;
    explicit Lines(int n) {
        for (int i = 1; i <= n; ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "Line %02d", i);
            text.emplace_back(buf);
        }
        for (const std::string& s : text)
            list.push_back(s.c_str());
        list.push_back(nullptr);
    }
};

// 7 characters a line: indented by (79 - 7) / 2.
std::string printedLine(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Line %02d", i);
    return spaces(36) + buf + "\n\r";
}

// What the progress window looked like at the first idle pass during
// printing, and whether it was there at all.
struct WatchingApp : PrintApp {
    bool windowSeen = false;
    Point windowOrigin;
    pc::testkit::Picture screenDuring;
    void idle() override {
        PrintApp::idle();
        for (View* v = desk->first; v; v = v->next) {
            auto* w = dynamic_cast<ProgressWindow*>(v);
            if (!w || windowSeen) continue;
            windowSeen = true;
            windowOrigin = w->origin;
            screenDuring = pc::testkit::pagePicture(0);
        }
    }
};

class ProgressWindowTest : public ToolkitTest {};
class TextPrintTest : public PrintTest {};

} // namespace

TEST_F(ProgressWindowTest, TheBarFillsTheTroughInProportion) {
    struct Case {
        int trough;
        std::int32_t max, value;
        int width; // stored width of the bar after the broadcast
    } cases[] = {
        // The client of a 300 x 70 window has the extent 286: the inner
        // trough is 286 - 4 - 10 = 272 (273 pixels).
        {2, 100, 100, 272}, {2, 100, 0, 0},   {2, 100, 50, 136},
        {2, 3, 2, 181},     {0, 10, 10, 276}, {0, 60, 59, 271},
    };
    for (const Case& c : cases) {
        TestApp app;
        ProgressWindow w({0, 0}, {300, 70}, 11, "Press ESC to cancel", kColours, c.max, c.trough,
                         1);
        EXPECT_EQ(w.name, "Window");
        const Rect r = w.client->getExtent();
        ASSERT_EQ(r.x2, 286);
        int panels = 0;
        for (View* v = w.client->first; v; v = v->next) {
            if (auto* p = dynamic_cast<BevelPanel*>(v)) {
                ++panels;
                EXPECT_EQ(p->origin, Point(5, 5));
                EXPECT_EQ(p->size, Point(r.x2 - 10, r.y2 - 10));
                EXPECT_EQ(p->bevelWidth, 2);
                EXPECT_EQ(p->bevelMode, 2);
                EXPECT_EQ(p->bevelColour1, 15);
                EXPECT_EQ(p->color, 10);
            }
        }
        EXPECT_EQ(panels, c.trough ? 1 : 0);
        ASSERT_TRUE(w.bar);
        EXPECT_EQ(w.bar->origin, Point(5 + c.trough, 5 + c.trough));
        EXPECT_EQ(w.bar->size, Point(0, r.y2 - 11 - 2 * c.trough));
        EXPECT_EQ(w.bar->color, 1);
        Event e;
        e.what = ev::broadcast;
        e.command = cm::progress;
        e.infoPtr = reinterpret_cast<void*>(static_cast<std::intptr_t>(c.value));
        w.handleEvent(e);
        EXPECT_EQ(e.what, ev::broadcast); // left for others
        EXPECT_EQ(w.bar->size, Point(c.width, r.y2 - 11 - 2 * c.trough))
            << c.trough << " " << c.value << "/" << c.max;
    }
}

TEST_F(ProgressWindowTest, TheBarIsDrawnOnTheScreen) {
    TestApp app;
    desktop = new Desktop({0, 30}, {640, 420}, 5);
    app.insert(desktop);
    app.drawView();
    auto* w = new ProgressWindow({0, 0}, {300, 70}, 11, "Press ESC to cancel", kColours, 4, 2, 1);
    desktop->insert(w);
    const Point inner = w->bar->globalOrigin();
    auto barPixels = [&] {
        return pc::testkit::countColour(screen(), 1, {inner.x, inner.y, inner.x + 272, inner.y});
    };
    EXPECT_EQ(barPixels(), 1);
    sendProgress(w, 2);
    EXPECT_EQ(barPixels(), 137);
    sendProgress(w, 4);
    EXPECT_EQ(barPixels(), 273);
    EXPECT_TRUE(pc::testkit::findText(screen(), "Press ESC to cancel", 16));
}

TEST_F(TextPrintTest, SixtyLinesOfTheAboutBoxFillAPageAndEjectTwice) {
    start("");
    WatchingApp app;
    Lines lines(60);
    printTextLines(*desktop, lines.list.data(), std::nullopt, kColours);
    std::string want = "\r";
    for (int i = 1; i <= 59; ++i)
        want += printedLine(i);
    want += FF + printedLine(60) + FF;
    EXPECT_EQ(printed(), want);
    // The progress window centred on the desktop while printing, gone after.
    EXPECT_TRUE(app.windowSeen);
    EXPECT_EQ(app.windowOrigin, Point(170, 175));
    EXPECT_TRUE(pc::testkit::findText(app.screenDuring, "Press ESC to cancel", 16));
    EXPECT_EQ(app.desk->first, nullptr);
    EXPECT_FALSE(pc::testkit::findText(screen(), "Press ESC to cancel", 16));
}

TEST_F(TextPrintTest, TheHelpWindowsTitleCountsTwoLinesOfTheFirstPage) {
    start("");
    PrintApp app;
    Lines lines(58);
    printTextLines(*desktop, lines.list.data(), "Quintavera Help", kColours);
    // The title in a field of (79 + 15) / 2 = 47; the page ends after 57 lines.
    std::string want = "\r" + spaces(32) + "Quintavera Help" + "\r\n\n";
    for (int i = 1; i <= 57; ++i)
        want += printedLine(i);
    want += FF + printedLine(58) + FF;
    EXPECT_EQ(printed(), want);
}

TEST_F(TextPrintTest, CentredLinesAndTheLineDrawingCharacters) {
    start("");
    PrintApp app;
    const char* const lines[] = {"\3Menu \xCD\xCD",
                                 "a\xB3"
                                 "b\x10\xAE\x1E\x1F\xB1\xC5\xFE",
                                 "\xDA\xC4\xBF", "", nullptr};
    printTextLines(*desktop, lines, std::nullopt, kColours);
    // The longest line has 10 characters: the block is indented by 34. The
    // centred line: "%*c" with width 0 is one space, its byte 3 another;
    // with the line end it is 11 long, right-aligned in (80 + 11) / 2 = 45.
    // 174 is not translated here.
    const std::string want = "\r" + spaces(34) + "  Menu --\n\r" + spaces(34) +
                             "a|b>\xAE^v:+#\n\r" + spaces(34) + "+-+\n\r" + spaces(34) + "\n\r" +
                             FF;
    EXPECT_EQ(printed(), want);
}

TEST_F(TextPrintTest, EscEjectsThePageAndStops) {
    struct Case {
        std::vector<std::uint16_t> keys; // queued before printing starts
        bool titled;
        std::string want;
    } cases[] = {
        {{kb::esc}, false, "\r" + FF},
        {{kb::esc}, true, "\r" + spaces(32) + "Quintavera Help\r\n\n" + FF},
        // Other keys read by the check are dropped.
        {{0x1E61, 0x3062, kb::esc}, false, "\r" + printedLine(1) + printedLine(2) + FF},
    };
    for (const Case& c : cases) {
        start("");
        PrintApp app;
        for (std::uint16_t key : c.keys)
            kvl::putEvent(keyEvent(key));
        Lines lines(5);
        printTextLines(*desktop, lines.list.data(),
                       c.titled ? std::optional<std::string_view>("Quintavera Help") : std::nullopt,
                       kColours);
        EXPECT_EQ(printed(), c.want);
        EXPECT_EQ(eventQueue().count(), 0);
        EXPECT_EQ(app.desk->first, nullptr);
    }
}

TEST_F(TextPrintTest, AQuitDuringPrintingWaitsForTheEnd) {
    // A close of the window comes as a cancel (for the dialog being run) and
    // a quit; Alt+X as a quit alone. Each line reads one event.
    const Event cancel = commandEvent(cm::cancel), quit = commandEvent(cm::quit),
                key = keyEvent(0x1E61);
    struct Case {
        const char* what;
        std::vector<Event> queued; // before printing three lines
        std::vector<std::uint16_t> after;
    };
    const Case cases[] = {
        {"a close and a key", {cancel, quit, key}, {cm::cancel, cm::quit}},
        {"a close whose quit the job ended before",
         {key, key, cancel, quit},
         {cm::cancel, cm::quit}},
        {"Alt+X, then a close", {quit, key, cancel, quit}, {cm::quit, cm::cancel, cm::quit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("");
        PrintApp app;
        for (const Event& e : c.queued)
            kvl::putEvent(e);
        Lines lines(3);
        printTextLines(*desktop, lines.list.data(), std::nullopt, kColours);
        EXPECT_EQ(printed(), "\r" + printedLine(1) + printedLine(2) + printedLine(3) + FF);
        // The commands are back in the queue in their order, keys are gone.
        std::vector<std::uint16_t> after;
        for (Event e; eventQueue().take(e);) {
            EXPECT_EQ(e.what, ev::command);
            after.push_back(e.command);
        }
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(TextPrintTest, APrinterThatFailsAtOnce) {
    // The about box: the carriage return fails, the critical error is
    // cancelled and "Printing NOT successful" follows; no progress window.
    {
        start("wait 50\nkey c\nwait 50\nkey Enter\n", "/dev/full");
        WatchingApp app;
        Lines lines(3);
        printTextLines(*desktop, lines.list.data(), std::nullopt, kColours);
        EXPECT_EQ(app.desk->runs, 2);
        EXPECT_FALSE(app.windowSeen);
        EXPECT_EQ(criticalErrorHandler().messageLabel->text, "\3Printing NOT successful");
        // The configuration is the critical errors' again.
        std::int16_t m, a, actA, b, actB;
        criticalErrorHandler().getButtons(m, a, actA, b, actB);
        EXPECT_EQ(std::vector<int>({m, a, actA, b, actB}), std::vector<int>({2, 2, 1, 1, 3}));
    }
    // The help window: nothing after the failed critical error.
    {
        start("wait 50\nkey c\n", "/dev/full");
        WatchingApp app;
        Lines lines(3);
        printTextLines(*desktop, lines.list.data(), "Quintavera Help", kColours);
        EXPECT_EQ(app.desk->runs, 1);
        EXPECT_FALSE(app.windowSeen);
        EXPECT_EQ(criticalErrorHandler().messageLabel->text, "\3Printer out of paper (1Ch)");
    }
}

TEST_F(TextPrintTest, TheShortTimeOutHoldsWhileAFailureIsAsked) {
    struct TimeoutApp : PrintApp {
        int timeout = -1;
        void idle() override {
            PrintApp::idle();
            if (modalView && timeout < 0) timeout = pc::printerTimeout();
        }
    };
    start("wait 50\nkey c\n", "/dev/full");
    TimeoutApp app;
    pc::setPrinterTimeout(20);
    errno = 0;
    EXPECT_EQ(printString("abc"), 0);
    EXPECT_NE(errno, 0);
    EXPECT_EQ(app.timeout, 3);
    EXPECT_EQ(pc::printerTimeout(), 20);
    EXPECT_EQ(app.desk->runs, 1); // the first byte failed: nothing more was tried
}

TEST_F(TextPrintTest, PrintStringRestoresTheTimeOutAndCentres) {
    start("");
    PrintApp app;
    pc::setPrinterTimeout(20);
    EXPECT_EQ(printString("abc"), 1);
    EXPECT_EQ(pc::printerTimeout(), 20);
    EXPECT_EQ(printCentered("Title", 79), 1); // field (79 + 5) / 2 = 42
    EXPECT_EQ(printCentered("A text longer than its line", 9), 1);
    pc::printerEndJob();
    EXPECT_EQ(printed(), "abc" + spaces(37) + "TitleA text longer than its line");
}

TEST(TextLineTranslation, EveryCharacterOfTheTable) {
    struct Row {
        int first, last;
        char becomes;
    } rows[] = {
        {3, 3, ' '},     {16, 16, '>'},   {17, 17, '<'},   {30, 30, '^'},
        {31, 31, 'v'},   {176, 178, ':'}, {179, 179, '|'}, {186, 186, '|'},
        {196, 196, '-'}, {205, 205, '-'}, {180, 185, '+'}, {187, 195, '+'},
        {197, 204, '+'}, {206, 218, '+'}, {249, 250, '#'}, {254, 254, '#'},
    };
    for (int c = 1; c < 256; ++c) {
        char want = static_cast<char>(c); // all others stay, 174 and 175 too
        for (const Row& r : rows)
            if (c >= r.first && c <= r.last) want = r.becomes;
        std::string line(1, static_cast<char>(c));
        translateTextLine(line);
        EXPECT_EQ(line[0], want) << c;
    }
}
