// The about box: the layout its picture and logo sizes give, the pictures
// drawn inside their bevels, the credits and the two text pages taking
// turns, the commands enabled on each page, the revision label behind the
// logo, and the views the box leaves behind when it closes (none).
#include "toolkit/core/tests/fixture.h"
#include "toolkit/services/about_box.h"
#include "toolkit/services/bevel.h"
#include "toolkit/services/tests/print_fixture.h"

#include <cstdlib>
#include <functional>

using namespace kvl;
using namespace kvltest;

namespace {

constexpr std::uint16_t kF12 = 0x8600;

// (colour, count) pairs of a width x height image, rows from the bottom up.
std::vector<std::uint8_t> runsOf(int width, int height, const std::function<int(int, int)>& at) {
    std::vector<std::uint8_t> runs;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const auto c = static_cast<std::uint8_t>(at(x, y));
            if (!runs.empty() && runs[runs.size() - 2] == c && runs.back() < 255)
                ++runs.back();
            else {
                runs.push_back(c);
                runs.push_back(1);
            }
        }
    return runs;
}

// The picture: colour 4 above, 6 below, a column of 12 at x = 0. The logo:
// colour 13 with its top-left quarter 3.
const std::vector<std::uint8_t> kPicture = runsOf(200, 60, [](int x, int y) {
    return x == 0 ? 12 : y < 30 ? 4 : 6;
});
const std::vector<std::uint8_t> kLogo =
    runsOf(100, 100, [](int x, int y) { return x < 50 && y < 50 ? 3 : 13; });

RunImage image(const std::vector<std::uint8_t>& runs, Point size) {
    return {runs.data(), static_cast<std::uint16_t>(runs.size() / 2), size};
}

const char* const kMakerPages[] = {"\3About the maker", " maker line two", nullptr};
const char* const kWarranty[] = {"\3NO WARRANTY", " warranty line two", nullptr};

// Text pages whose scroller counts its copies alive, and a printer that
// counts its runs.
int liveScrollers = 0;
struct CountedScroller : TextPage {
    using TextPage::TextPage;
    CountedScroller(const CountedScroller&) = delete;
    ~CountedScroller() override { --liveScrollers; }
};
int liveBars = 0;
struct CountedBar : ScrollBar {
    using ScrollBar::ScrollBar;
    ~CountedBar() override { --liveBars; }
};

struct TestBox : AboutBox {
    TestBox(const RunImage& picture, const RunImage& logo, const char* ownership = nullptr)
        : AboutBox("Quintavera", "The programmers", "The artists", kMakerPages, kWarranty, "1.00",
                   "(Rev 3)", picture, logo, ownership) {}
    void makeScroller(const char* const* lines) override {
        ++made;
        if (!scrollBar) {
            scrollBar = new CountedBar({492, 0}, {14, 280}, 11, {15, 10, 15, 10, 0, 15});
            ++liveBars;
            scrollBar->eventMask |= ev::key;
            scrollBar->options |= of::postProcess;
        }
        scroller = new CountedScroller({0, 0}, {490, 280}, 11, {15, 10, 0, 1, 11}, lines, nullptr,
                                       scrollBar, 3, 0);
        ++liveScrollers;
    }
    void printText() override {
        ++printed;
        if (reallyPrint) AboutBox::printText();
    }
    int made = 0, printed = 0;
    bool reallyPrint = false;
};

TestBox* newBox(const char* ownership = nullptr) {
    return new TestBox(image(kPicture, {200, 60}), image(kLogo, {100, 100}), ownership);
}

// The survey's screen; F12 takes a checkpoint wherever the box waits.
struct BoxApp : TestApp {
    std::function<void()> checkpoint;
    std::function<void()> mouseFollowed; // after every mouse wait of a hold
    BoxApp() {
        desktop = new Desktop({0, 30}, {640, 420}, 5);
        insert(desktop);
        drawView();
    }
    void getEvent(Event& event) override {
        TestApp::getEvent(event);
        if (event.what == ev::key && event.keyCode == kF12) {
            if (checkpoint) checkpoint();
            event.what = ev::nothing;
        }
    }
    void getEventOfKind(Event& event, std::uint16_t what) override {
        TestApp::getEventOfKind(event, what);
        if (mouseFollowed) mouseFollowed();
    }
};

// The box centred on the desktop: its client's corner on the screen.
constexpr Point kClient{60 + 6, 30 + 35 + 33};

class AboutBoxTest : public ToolkitTest {};

template <typename T> std::vector<T*> childrenOf(Group& g) {
    std::vector<T*> found;
    for (View* v = g.first; v; v = v->next)
        if (auto* t = dynamic_cast<T*>(v)) found.push_back(t);
    return found;
}

int countIn(Group& g, View* view) {
    int n = 0;
    for (View* v = g.first; v; v = v->next)
        n += v == view;
    return n;
}

} // namespace

TEST_F(AboutBoxTest, LayoutOfA200x60PictureAndA100x100Logo) {
    BoxApp app;
    TestBox* box = newBox();
    EXPECT_EQ(box->title, "About Quintavera");
    EXPECT_EQ(box->name, "AboutBox");
    EXPECT_EQ(box->size, Point(519, 349));
    EXPECT_EQ(box->options & (of::centerX | of::centerY), of::centerX | of::centerY);

    // Rows: origin, size, text, colour, font.
    struct Row {
        Point origin, size;
        std::string text;
        std::uint16_t colour, font;
    } rows[] = {
        {{215, 8}, {304, 16}, "\3Presenting", 10, 14},
        {{215, 26}, {304, 20}, "\3Quintavera", 0, 0},
        {{215, 51}, {304, 10}, "\3Version 1.00", 1, 8},
        {{215, 66}, {304, 10}, "\3", 1, 8},
        {{215, 89}, {304, 16}, "\3From", 10, 14},
        {{215, 107}, {304, 20}, std::string("\3") + maker::nameLine1, 0, 0},
        {{215, 127}, {304, 20}, std::string("\3") + maker::nameLine2, 0, 0},
        {{215, 157}, {304, 10}, "\3Programmed by", 0, 8},
        {{215, 172}, {304, 16}, "\3The programmers", 1, 0},
        {{215, 195}, {304, 10}, "\3Artwork by", 0, 8},
        {{215, 210}, {304, 16}, "\3The artists", 1, 0},
        {{0, 253}, {508, 10}, "\3" + ownershipNotice(buildYear(), maker::owner), 0, 8},
        {{0, 265}, {508, 10}, std::string("\3") + maker::trademarkNotice, 0, 8},
    };
    const auto texts = childrenOf<TextView>(*box->client);
    ASSERT_EQ(texts.size(), std::size(rows));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(texts[i]->origin, r.origin) << i;
        EXPECT_EQ(texts[i]->size, Point(r.size.x - 1, r.size.y - 1)) << i;
        EXPECT_EQ(texts[i]->text, r.text) << i;
        EXPECT_EQ(texts[i]->textColour, r.colour) << i;
        EXPECT_EQ(texts[i]->font, r.font) << i;
        EXPECT_EQ(texts[i]->color, 11) << i;
    }
    EXPECT_EQ(box->revisionLine, texts[3]);
    EXPECT_EQ(ownershipNotice(2026, "the Quintavera project"),
              "Copyright (C) 2026 the Quintavera project");
    // Every notice fits its row.
    for (const TextView* t : texts)
        EXPECT_LE(8 * (static_cast<int>(t->text.size()) - 1), t->size.x + 1) << t->text;

    const auto images = childrenOf<ImageView>(*box->client);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->origin, Point(5, 5));
    EXPECT_EQ(images[0]->size, Point(203, 63));
    auto* logo = dynamic_cast<LogoView*>(images[1]);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->name, "LogoView");
    EXPECT_EQ(logo->origin, Point(55, 115));
    EXPECT_EQ(logo->size, Point(103, 103));
    EXPECT_EQ(logo->revisionText, "\3(Rev 3)");
    EXPECT_EQ(logo->hotKey, 0x2F00);
    EXPECT_TRUE(logo->options & of::preProcess);
    for (ImageView* v : images) {
        EXPECT_EQ(v->bevelMode, im::sunken);
        EXPECT_EQ(v->bevelWidth, 2);
        EXPECT_EQ(v->bevelColour1, 15);
        EXPECT_EQ(v->bevelColour2, 10);
    }
    const auto panels = childrenOf<BevelPanel>(*box->client);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->origin, Point(209, 109));
    EXPECT_EQ(panels[0]->size, Point(5, 112));
    EXPECT_EQ(panels[0]->bevelMode, 1);

    const auto buttons = childrenOf<Button>(*box->client);
    ASSERT_EQ(buttons.size(), 5u);
    const std::uint16_t commands[] = {91, 95, 92, 94, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i]->origin, Point(24 + 99 * static_cast<int>(i), 285)) << i;
        EXPECT_EQ(buttons[i]->size, Point(74, 24)) << i;
        EXPECT_EQ(buttons[i]->command, commands[i]) << i;
        EXPECT_FALSE(buttons[i]->options & of::isDefault) << i;
        // The title, hot-key marks left out, stays inside the button's
        // bevel (columns 4 .. W - 4) released and pressed (2 further right):
        // a ninth character would cover the outline and the bevel.
        const int W = buttons[i]->size.x;
        const int n = static_cast<int>(displayLength(buttons[i]->title, '~'));
        const int left = (W + 1 - 8 * n) >> 1;
        EXPECT_GE(left, 4) << buttons[i]->title;
        EXPECT_LE(left + 2 + 8 * n - 1, W - 4) << buttons[i]->title;
    }
    EXPECT_EQ(buttons[1]->title.substr(0, 3), "~Q~");
    // About and Print greyed, out of the tab order; Continue has the focus.
    EXPECT_FALSE(buttons[0]->options & of::selectable);
    EXPECT_FALSE(buttons[2]->options & of::selectable);
    EXPECT_TRUE(buttons[1]->options & of::selectable);
    EXPECT_TRUE(buttons[3]->options & of::selectable);
    EXPECT_EQ(box->client->current, buttons[4]);
    EXPECT_FALSE(app.commandEnabled(91));
    EXPECT_FALSE(app.commandEnabled(92));
    EXPECT_TRUE(app.commandEnabled(94));
    EXPECT_TRUE(app.commandEnabled(95));
    EXPECT_EQ(box->scroller, nullptr);
    EXPECT_EQ(box->scrollBar, nullptr);
    destroyView(box);

    // A given ownership notice replaces the made one.
    TestBox* own = newBox("Our own notice");
    EXPECT_EQ(childrenOf<TextView>(*own->client)[11]->text, "\3Our own notice");
    destroyView(own);
}

TEST_F(AboutBoxTest, PicturesAreDrawnInsideTheirBevels) {
    useScript("key F12\nkey Esc\n");
    BoxApp app;
    TestBox* box = newBox();
    pc::testkit::Picture pic;
    app.checkpoint = [&] { pic = screen(); };
    EXPECT_EQ(kvl::desktop->execView(box), cm::cancel);
    destroyView(box);
    ASSERT_EQ(pic.width, 640);
    // The picture's bevel at (5, 5) in the client, sunken: dark top and left.
    const int px = kClient.x + 5, py = kClient.y + 5;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pic.at(px + i, py + 30), 10u) << i;
        EXPECT_EQ(pic.at(px + 100, py + i), 10u) << i;
        EXPECT_EQ(pic.at(px + 203 - i, py + 30), 15u) << i;
        EXPECT_EQ(pic.at(px + 100, py + 63 - i), 15u) << i;
    }
    // Rows from the bottom up: the top half is 4, the left column 12; the
    // picture's x = 71 is not on an 8-pixel column edge.
    EXPECT_EQ(pic.at(px + 2, py + 2), 12u);
    EXPECT_EQ(pic.at(px + 3, py + 2), 4u);
    EXPECT_EQ(pic.at(px + 201, py + 31), 4u);
    EXPECT_EQ(pic.at(px + 201, py + 32), 6u);
    EXPECT_EQ(pic.at(px + 3, py + 61), 6u);
    // The logo at (55, 115): the top-left quarter 3, the rest 13.
    const int lx = kClient.x + 55, ly = kClient.y + 115;
    EXPECT_EQ(pic.at(lx + 1, ly + 50), 10u);
    EXPECT_EQ(pic.at(lx + 2, ly + 2), 3u);
    EXPECT_EQ(pic.at(lx + 51, ly + 51), 3u);
    EXPECT_EQ(pic.at(lx + 52, ly + 51), 13u);
    EXPECT_EQ(pic.at(lx + 101, ly + 101), 13u);
    EXPECT_EQ(pic.at(lx + 102, ly + 50), 15u);
    // The divider, raised: light left, dark right.
    EXPECT_EQ(pic.at(kClient.x + 209, kClient.y + 150), 15u);
    EXPECT_EQ(pic.at(kClient.x + 214, kClient.y + 150), 10u);
    for (const char* text : {"Presenting", "From", "About Quintavera"})
        EXPECT_TRUE(pc::testkit::findText(pic, text, 14) || pc::testkit::findText(pic, text, 16))
            << text;
    for (const char* text : {"Version 1.00", "Programmed by", "Artwork by"})
        EXPECT_TRUE(pc::testkit::findText(pic, text, 8)) << text;
    EXPECT_TRUE(pc::testkit::findText(pic, "Quintavera", 16));
    EXPECT_TRUE(pc::testkit::findText(pic, "The programmers", 16));
    EXPECT_FALSE(pc::testkit::findText(pic, "(Rev 3)", 8));
    if (const char* dir = std::getenv("ABOUT_TEST_SNAPS"))
        pc::testkit::savePng(pc::testkit::shownPicture(), std::string(dir) + "/credits.png");
}

TEST_F(AboutBoxTest, PagesTakeTurnsWithOneKeptScroller) {
    // Warranty, the maker's pages, About; then Continue.
    useScript("key F12\nkey Alt+w\nkey F12\nkey Alt+q\nkey F12\nkey Alt+a\nkey F12\nkey c\n");
    struct Seen {
        bool about, print, warranty, makerPages;
        int inClient; // how often the scroller is among the client's views
        int barInClient;
        const char* const* lines;
        TextScroller* scroller;
        pc::testkit::Picture screen;
    };
    std::vector<Seen> seen;
    BoxApp app;
    TestBox* box = newBox();
    app.checkpoint = [&] {
        seen.push_back({app.commandEnabled(91), app.commandEnabled(92), app.commandEnabled(94),
                        app.commandEnabled(95), countIn(*box->client, box->scroller),
                        countIn(*box->client, box->scrollBar),
                        box->scroller ? box->scroller->lines : nullptr, box->scroller, screen()});
        if (const char* dir = std::getenv("ABOUT_TEST_SNAPS"))
            pc::testkit::savePng(pc::testkit::shownPicture(),
                                 std::string(dir) + "/page" + std::to_string(seen.size()) + ".png");
    };
    EXPECT_EQ(kvl::desktop->execView(box), cm::ok);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(box->made, 1);

    // The credits.
    EXPECT_FALSE(seen[0].about);
    EXPECT_FALSE(seen[0].print);
    EXPECT_TRUE(seen[0].warranty);
    EXPECT_TRUE(seen[0].makerPages);
    EXPECT_EQ(seen[0].scroller, nullptr);
    // The warranty, over the credits.
    EXPECT_TRUE(seen[1].about);
    EXPECT_TRUE(seen[1].print);
    EXPECT_FALSE(seen[1].warranty);
    EXPECT_TRUE(seen[1].makerPages);
    EXPECT_EQ(seen[1].inClient, 1);
    EXPECT_EQ(seen[1].barInClient, 1);
    EXPECT_EQ(seen[1].lines, kWarranty);
    EXPECT_TRUE(pc::testkit::findText(seen[1].screen, "NO WARRANTY", 16));
    EXPECT_TRUE(pc::testkit::findText(seen[1].screen, "warranty line two", 16));
    EXPECT_FALSE(pc::testkit::findText(seen[1].screen, "Programmed by", 8));
    // The maker's pages: the same scroller, inserted once, its text changed.
    EXPECT_TRUE(seen[2].about);
    EXPECT_TRUE(seen[2].print);
    EXPECT_TRUE(seen[2].warranty);
    EXPECT_FALSE(seen[2].makerPages);
    EXPECT_EQ(seen[2].scroller, seen[1].scroller);
    EXPECT_EQ(seen[2].inClient, 1);
    EXPECT_EQ(seen[2].barInClient, 1);
    EXPECT_EQ(seen[2].lines, kMakerPages);
    EXPECT_TRUE(pc::testkit::findText(seen[2].screen, "About the maker", 16));
    EXPECT_FALSE(pc::testkit::findText(seen[2].screen, "NO WARRANTY", 16));
    // About: the scroller is out of the box but kept; the credits are back.
    EXPECT_FALSE(seen[3].about);
    EXPECT_FALSE(seen[3].print);
    EXPECT_TRUE(seen[3].warranty);
    EXPECT_TRUE(seen[3].makerPages);
    EXPECT_EQ(seen[3].scroller, seen[1].scroller);
    EXPECT_EQ(seen[3].inClient, 0);
    EXPECT_EQ(seen[3].barInClient, 0);
    EXPECT_EQ(seen[3].screen.pixels, seen[0].screen.pixels);
    destroyView(box);
    EXPECT_EQ(liveScrollers, 0);
    EXPECT_EQ(liveBars, 0);
}

TEST_F(AboutBoxTest, ClosingOnEveryPageDestroysTheTextPage) {
    struct Case {
        const char* script;
        bool scrollerInBox;
    } cases[] = {
        {"key Esc\n", false},                          // never made
        {"key Alt+w\nkey Esc\n", true},                // the warranty showing
        {"key Alt+q\nkey c\n", true},                  // the maker's pages showing
        {"key Alt+w\nkey Alt+a\nkey Esc\n", false},    // kept outside the box
        {"key w\nkey q\nkey a\nkey w\nkey c\n", true}, // plain hot letters
    };
    for (const Case& c : cases) {
        useScript(c.script);
        BoxApp app;
        TestBox* box = newBox();
        kvl::desktop->execView(box);
        EXPECT_EQ(box->scroller && box->scroller->owner == box->client, c.scrollerInBox)
            << c.script;
        destroyView(box);
        EXPECT_EQ(liveScrollers, 0) << c.script;
        EXPECT_EQ(liveBars, 0) << c.script;
    }
}

TEST_F(AboutBoxTest, PrintOnlyFromATextPage) {
    // Print's letter and its command on the credits, then on the warranty.
    useScript("key Alt+p\nkey p\nkey F12\nkey Alt+w\nkey Alt+p\nkey F12\nkey Esc\n");
    BoxApp app;
    TestBox* box = newBox();
    std::vector<int> printed;
    app.checkpoint = [&] {
        if (printed.empty()) {
            // Even the command itself does nothing while it is disabled.
            message(box, ev::command, cm::aboutPrint, nullptr);
        }
        printed.push_back(box->printed);
    };
    kvl::desktop->execView(box);
    EXPECT_EQ(printed, (std::vector<int>{0, 1}));
    destroyView(box);
}

TEST_F(AboutBoxTest, AltVTogglesTheRevisionWhateverHasTheFocus) {
    useScript("key Alt+v\nkey F12\nkey Tab\nkey Alt+v\nkey F12\nkey Alt+v\nkey F12\n"
              "key Alt+w\nkey Alt+v\nkey F12\nkey Esc\n");
    BoxApp app;
    TestBox* box = newBox();
    struct Seen {
        std::string label;
        bool onScreen;
        std::string focused;
    };
    std::vector<Seen> seen;
    app.checkpoint = [&] {
        auto* focused = dynamic_cast<Button*>(box->client->current);
        seen.push_back({box->revisionLine->text,
                        pc::testkit::findText(screen(), "(Rev 3)", 8).has_value(),
                        focused ? focused->title : ""});
    };
    kvl::desktop->execView(box);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].label, "\3(Rev 3)");
    EXPECT_TRUE(seen[0].onScreen);
    EXPECT_EQ(seen[0].focused, "~C~ontinue");
    // Another button has the focus: the second Alt+V hides it.
    EXPECT_EQ(seen[1].label, "");
    EXPECT_FALSE(seen[1].onScreen);
    EXPECT_NE(seen[1].focused, "~C~ontinue");
    EXPECT_EQ(seen[2].label, "\3(Rev 3)");
    EXPECT_TRUE(seen[2].onScreen);
    // Over the warranty the label's line is covered: the key leaves it.
    EXPECT_EQ(seen[3].label, "\3(Rev 3)");
    EXPECT_FALSE(seen[3].onScreen);
    destroyView(box);
}

TEST_F(AboutBoxTest, HoldingTheButtonOnTheLogoShowsTheRevision) {
    // The logo spans (121, 213) to (224, 316) on the screen.
    useScript("move 170 260\ndown 170 260\nwait 100\nmove 400 260\nwait 100\nmove 180 300\n"
              "wait 100\nup 180 300\nwait 100\nkey F12\nkey Esc\n");
    BoxApp app;
    TestBox* box = newBox();
    std::vector<std::pair<int, bool>> changes; // shown, and on the screen
    int last = 0;
    const auto record = [&] {
        if (box->logoView->shown == last) return;
        last = box->logoView->shown;
        changes.push_back({last, pc::testkit::findText(screen(), "(Rev 3)", 8).has_value()});
    };
    app.mouseFollowed = record;
    bool shownAtEnd = true;
    app.checkpoint = [&] {
        record();
        shownAtEnd = box->logoView->shown != 0;
    };
    kvl::desktop->execView(box);
    // Shown on the press, hidden off the logo, shown again on it, hidden
    // on the release.
    const std::vector<std::pair<int, bool>> want{{1, true}, {0, false}, {1, true}, {0, false}};
    EXPECT_EQ(changes, want);
    EXPECT_FALSE(shownAtEnd);
    EXPECT_EQ(box->revisionLine->text, "");
    destroyView(box);
}

TEST_F(AboutBoxTest, AWindowCloseWhileTheLogoIsHeldClosesTheBox) {
    useScript("move 170 260\ndown 170 260\nwait 100\nclose\n");
    BoxApp app;
    TestBox* box = newBox();
    EXPECT_EQ(kvl::desktop->execView(box), cm::cancel);
    EXPECT_EQ(box->logoView->shown, 0); // the revision hidden again
    EXPECT_FALSE(pc::closeRequested());
    destroyView(box);
}

namespace {

class AboutPrintTest : public PrintTest {};

struct PrintBoxApp : PrintApp {
    std::function<void()> checkpoint;
    void getEvent(Event& event) override {
        PrintApp::getEvent(event);
        if (event.what == ev::key && event.keyCode == kF12) {
            if (checkpoint) checkpoint();
            event.what = ev::nothing;
        }
    }
};

} // namespace

TEST_F(AboutPrintTest, PrintPutsThePageShownOnThePrinter) {
    // The warranty, then the maker's pages; the printing reads an event
    // before every line: the waits give it time without keys.
    start("key Alt+w\nkey Alt+p\nwait 5000\nkey F12\nkey Alt+q\nkey p\nwait 5000\nkey F12\n"
          "key Esc\n");
    PrintBoxApp app;
    TestBox* box = newBox();
    box->reallyPrint = true;
    std::vector<std::string> seen;
    app.checkpoint = [&] { seen.push_back(printed()); };
    EXPECT_EQ(app.desk->execView(box), cm::cancel);
    destroyView(box);
    ASSERT_EQ(seen.size(), 2u);

    // A carriage return, no title; a centred line centred on its own in 80
    // columns (its marker printed as a space), the others as a block
    // centred in 79 by the longest line; "\n\r" ends a line; one eject.
    const auto page = [](const std::string& heading, int indent, const std::string& line) {
        const std::string centred = "  " + heading + "\n\r";
        return "\r" + std::string((80 + centred.size()) / 2 - centred.size(), ' ') + centred +
               std::string(static_cast<std::size_t>(indent), ' ') + line + "\n\r\f";
    };
    EXPECT_EQ(seen[0], page("NO WARRANTY", (79 - 18) / 2, " warranty line two"));
    EXPECT_EQ(seen[1].substr(seen[0].size()),
              page("About the maker", (79 - 16) / 2, " maker line two"));
}
