// The help window: its layout from the client's extent, the keys that scroll
// its text from anywhere in it, OK as the default button, and its place on
// the desktop.
#include "toolkit/controls/status_line.h"
#include "toolkit/core/tests/fixture.h"
#include "toolkit/services/help_window.h"
#include "toolkit/services/tests/print_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace kvl;
using namespace kvltest;

namespace {

constexpr std::uint16_t kF12 = 0x8600; // takes a checkpoint

// Runs a checkpoint wherever the program waits for input when F12 comes.
struct CheckApp : TestApp {
    std::function<void()> checkpoint;
    void getEvent(Event& event) override {
        TestApp::getEvent(event);
        if (event.what == ev::key && event.keyCode == kF12) {
            if (checkpoint) checkpoint();
            event.what = ev::nothing;
        }
    }
};

// Thirty numbered lines and one centred heading.
struct Text {
    std::vector<std::string> store;
    std::vector<const char*> lines;
    Text() {
        store.push_back("\x03"
                        "HEADING");
        for (int i = 1; i <= 30; ++i)
            store.push_back(" Line " + std::to_string(i));
        for (const std::string& s : store)
            lines.push_back(s.c_str());
        lines.push_back(nullptr);
    }
};

// The survey's screen: the desktop below a menu bar's height, the status line.
struct Scene {
    CheckApp app;
    Text text;
    Scene() {
        desktop = new Desktop({0, 30}, {640, 420}, 5);
        app.insert(desktop);
        statusLine = new StatusLine({0, 450}, {640, 30}, 11, {15, 10, 5, 1});
        app.insert(statusLine);
        app.drawView();
    }
    // A window whose client is `clientWidth` pixels wide and 300 high.
    Helpwindow* make(int clientWidth = 400) {
        return new Helpwindow({0, 0}, {clientWidth + 13, 340}, 11, "Some Help", text.lines.data(),
                              {15, 10, 0, 11, 10}, {15, 10, 0, 1, 0, 10, 2},
                              {15, 10, 15, 10, 0, 15}, {15, 10, 5, 0, 1}, 3, 0);
    }
};

class HelpWindowTest : public ToolkitTest {};

} // namespace

TEST_F(HelpWindowTest, LayoutFromTheClientsExtent) {
    Scene s;
    Helpwindow* w = s.make(401); // stored extent 400
    EXPECT_EQ(w->name, "Helpwindow");
    EXPECT_EQ(w->options & 0x0301, 0x0301);
    EXPECT_TRUE(w->windowFlags & wf::move);
    const int cw = w->client->size.x, ch = w->client->size.y;
    ASSERT_EQ(cw, 400);
    // The client's children in their order.
    std::vector<View*> children;
    for (View* v = w->client->first; v; v = v->next)
        children.push_back(v);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], w->scrollBar);
    EXPECT_EQ(children[1], w->scroller);
    EXPECT_EQ(children[2], w->printButton);
    EXPECT_EQ(children[3], w->okButton);

    EXPECT_EQ(w->scrollBar->origin, Point(cw - 14, 3));
    EXPECT_EQ(w->scrollBar->size, Point(13, ch - 45));
    EXPECT_TRUE(w->scrollBar->eventMask & ev::key);
    EXPECT_TRUE(w->scrollBar->options & of::postProcess);
    EXPECT_EQ(w->scroller->origin, Point(0, 3));
    EXPECT_EQ(w->scroller->size, Point(cw - 19, ch - 45));
    EXPECT_EQ(w->scroller->vScrollBar, w->scrollBar);
    EXPECT_EQ(w->scroller->hScrollBar, nullptr);
    EXPECT_EQ(w->scroller->margin, 3);

    EXPECT_EQ(w->printButton->origin, Point(101, ch - 38));
    EXPECT_EQ(w->okButton->origin, Point(234, ch - 38));
    EXPECT_EQ(w->printButton->size, Point(64, 31));
    EXPECT_EQ(w->printButton->command, kCmPrintText);
    EXPECT_EQ(w->okButton->command, cm::ok);
    EXPECT_FALSE(w->printButton->options & of::isDefault);
    EXPECT_TRUE(w->okButton->options & of::isDefault);
    EXPECT_EQ(w->printButton->hintContext, 2);
    EXPECT_EQ(w->okButton->hintContext, 1);
    // The rows: (300 - 44 - 1 - 6) / 16 = 15 whole rows of 31 lines.
    EXPECT_EQ(w->scrollBar->maxValue, 31 - 15);
    EXPECT_EQ(w->scrollBar->pageStep, 15);
    destroyView(w);
}

TEST_F(HelpWindowTest, EveryWayOutEndsTheRun) {
    struct Case {
        const char* script;
        std::uint16_t result;
    } cases[] = {
        {"key Enter\n", cm::ok}, // the default button
        {"key o\n", cm::ok},
        {"key Alt+o\n", cm::ok},
        {"key Esc\n", cm::cancel},
        {"key Tab\nkey Tab\nkey Enter\n", cm::ok}, // OK is focused first; Tab goes round
    };
    for (const Case& c : cases) {
        useScript(c.script);
        Scene s;
        Helpwindow* w = s.make();
        EXPECT_EQ(desktop->execView(w), c.result) << c.script;
        destroyView(w);
    }
}

TEST_F(HelpWindowTest, CentredAndTheKeysScrollTheText) {
    useScript("key F12\nkey Down\nkey F12\nkey PgDn\nkey F12\nkey End\nkey F12\nkey Up\nkey "
              "F12\nkey Home\nkey F12\nkey Esc\n");
    Scene s;
    Helpwindow* w = s.make();
    std::vector<int> offsets;
    std::vector<pc::testkit::Picture> pictures;
    s.app.checkpoint = [&] {
        offsets.push_back(w->scroller->deltaY);
        pictures.push_back(pc::testkit::pagePicture(0));
    };
    desktop->execView(w);
    // Centred on the desktop: (640 - 413) / 2, (420 - 340) / 2.
    EXPECT_EQ(w->origin, Point(113, 40));
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 16, 16, 15, 0}));
    ASSERT_EQ(pictures.size(), 6u);
    // The centred heading, then the first line, on the first screen; the
    // first line after it moves up by one row after Down.
    const auto heading = pc::testkit::findText(pictures[0], "HEADING", 16);
    ASSERT_TRUE(heading);
    const Point client = w->client->globalOrigin();
    EXPECT_NEAR(heading->x + 28, client.x + 3 + (w->scroller->size.x - 6 + 1) / 2, 8);
    const auto first = pc::testkit::findText(pictures[0], "Line 1 ", 16);
    const auto moved = pc::testkit::findText(pictures[1], "Line 1 ", 16);
    ASSERT_TRUE(first && moved);
    EXPECT_EQ(moved->y, first->y - 16);
    EXPECT_FALSE(pc::testkit::findText(pictures[1], "HEADING", 16));
    EXPECT_TRUE(pc::testkit::findText(pictures[2], "Line 30", 16)); // the last page
    EXPECT_TRUE(pc::testkit::findText(pictures[5], "HEADING", 16));
    destroyView(w);
}

TEST_F(HelpWindowTest, MovesWithTheKeyboard) {
    useScript("key F6\nkey Right 5\nkey Down 2\nkey Enter\nkey F12\nkey Enter\n");
    Scene s;
    s.app.hotKeys.put(0x4000, cm::move);
    Helpwindow* w = s.make();
    Point during;
    s.app.checkpoint = [&] { during = w->origin; };
    EXPECT_EQ(desktop->execView(w), cm::ok);
    EXPECT_EQ(during, Point(118, 42));
    destroyView(w);
}

// ---------------------------------------------------------------- printing

namespace {

class HelpPrintTest : public PrintTest {};

struct PrintScene : PrintApp {
    Text text;
    std::function<void()> checkpoint;
    explicit PrintScene(int lines = 30) {
        text.store.resize(1);
        for (int i = 1; i <= lines; ++i)
            text.store.push_back(" Line " + std::to_string(i));
        text.lines.clear();
        for (const std::string& s : text.store)
            text.lines.push_back(s.c_str());
        text.lines.push_back(nullptr);
    }
    void getEvent(Event& event) override {
        PrintApp::getEvent(event);
        if (event.what == ev::key && event.keyCode == kF12) {
            if (checkpoint) checkpoint();
            event.what = ev::nothing;
        }
    }
    Helpwindow* make() {
        return new Helpwindow({0, 0}, {413, 340}, 11, "Quintavera Help", text.lines.data(),
                              {15, 10, 0, 11, 10}, {15, 10, 0, 1, 0, 10, 2},
                              {15, 10, 15, 10, 0, 15}, {15, 10, 5, 0, 1}, 3, 0);
    }
};

// "\r", the title centred in 79 columns, a blank line.
std::string header(const std::string& title) {
    return "\r" + std::string((79 + title.size()) / 2 - title.size(), ' ') + title + "\r\n\n";
}

} // namespace

TEST_F(HelpPrintTest, PrintPutsTheTitleOverTheLinesAndCountsItOnTheFirstPage) {
    // Print by its hot letter; the window stays for OK. The printing reads
    // an event before every line: the wait gives it time without keys.
    start("key p\nwait 10000\nkey F12\nkey Enter\n");
    PrintScene s(60);
    Helpwindow* w = s.make();
    bool stillOpen = false;
    s.checkpoint = [&] { stillOpen = modalView == w; };
    EXPECT_EQ(s.desk->execView(w), cm::ok);
    EXPECT_TRUE(stillOpen);
    destroyView(w);

    const std::string out = printed();
    const std::string head = header("Quintavera Help");
    ASSERT_EQ(out.substr(0, head.size()), head);
    // 61 lines (the centred heading and 60 more): 57 fill the first page
    // after the title's two, the rest the second; both are ejected.
    const std::string body = out.substr(head.size());
    const auto firstEject = body.find('\f');
    ASSERT_NE(firstEject, std::string::npos);
    const std::string page1 = body.substr(0, firstEject);
    EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 57);
    EXPECT_NE(page1.find("HEADING"), std::string::npos);
    EXPECT_NE(page1.find("Line 56\n\r"), std::string::npos);
    EXPECT_EQ(page1.find("Line 57"), std::string::npos);
    const std::string page2 = body.substr(firstEject + 1);
    EXPECT_EQ(std::count(page2.begin(), page2.end(), '\n'), 4);
    EXPECT_EQ(page2.back(), '\f');
    EXPECT_EQ(std::count(page2.begin(), page2.end(), '\f'), 1);
    EXPECT_NE(page2.find("Line 60\n\r"), std::string::npos);
}

TEST_F(HelpPrintTest, EscDuringPrintingEjectsThePageAndTheWindowStays) {
    // Esc is read before one of the first lines: the page is ejected and
    // nothing more printed. The window then prints again in full, and Esc
    // closes it.
    start("key p\nkey Esc\nkey F12\nkey p\nwait 10000\nkey F12\nkey Esc\n");
    PrintScene s(30);
    Helpwindow* w = s.make();
    std::vector<std::string> seen;
    std::vector<bool> open;
    s.checkpoint = [&] {
        seen.push_back(printed());
        open.push_back(modalView == w);
    };
    EXPECT_EQ(s.desk->execView(w), cm::cancel);
    destroyView(w);
    ASSERT_EQ(seen.size(), 2u);
    const std::string head = header("Quintavera Help");
    EXPECT_EQ(seen[0].substr(0, head.size()), head);
    EXPECT_EQ(seen[0].back(), '\f');
    EXPECT_EQ(std::count(seen[0].begin(), seen[0].end(), '\f'), 1);
    EXPECT_LT(std::count(seen[0].begin(), seen[0].end(), '\n'), 2 + 5);
    EXPECT_EQ(open, (std::vector<bool>{true, true}));
    ASSERT_GT(seen[1].size(), seen[0].size());
    const std::string second = seen[1].substr(seen[0].size());
    EXPECT_EQ(second.substr(0, head.size()), head);
    EXPECT_NE(second.find("Line 30\n\r"), std::string::npos);
    EXPECT_EQ(second.back(), '\f');
    // The progress window is gone again: the desktop shows nothing of it.
    EXPECT_FALSE(pc::testkit::findText(screen(), "Press ESC to cancel", 16));
}
