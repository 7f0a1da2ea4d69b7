// Menus: building the tree, hot letters and hot keys, the selection loop
// driven by keys and the mouse, the boxes' size and place, the screen under
// them put back exactly, check items, hints and a switched-off menu bar.
#include "toolkit/controls/menu_bar.h"
#include "toolkit/controls/menu_box.h"
#include "toolkit/controls/status_line.h"
#include "toolkit/controls/tests/controls_fixture.h"

using namespace kvl;
using namespace kvltest;
using pc::testkit::findText;

namespace {

class MenuTest : public ToolkitTest {};

constexpr std::uint16_t kF10 = 0x4400, kF11 = 0x8500;
constexpr std::uint16_t cmSnap = 950;
const MenuColours kMenuColours{15, 10, 0, 1, 10, 13, 15};

// Logs every context the idle pass hands over.
constexpr std::uint16_t cmEnd = 951;

// Logs every context the idle pass hands over; takes a picture of the
// screen (menus open) when told one context.
struct LoggingLine : StatusLine {
    LoggingLine() : StatusLine({0, 450}, {640, 30}, 11, {15, 10, 1, 11}) {}
    std::vector<std::uint16_t> shown;
    std::uint16_t captureOn = 0xFFFF;
    pc::testkit::Picture captured;
    void showHelpContext(std::uint16_t context) override {
        if (shown.empty() || shown.back() != context) shown.push_back(context);
        StatusLine::showHelpContext(context);
        if (context == captureOn) captured = pc::testkit::pagePicture(0);
    }
};

// F11 takes a picture of the screen, F12 ends the main loop with cmEnd.
struct PictureApp : TestApp {
    std::vector<pc::testkit::Picture> pictures;
    void handleEvent(Event& event) override {
        TestApp::handleEvent(event);
        if (event.what != ev::command) return;
        if (event.command == cmSnap) {
            pictures.push_back(pc::testkit::pagePicture(0));
            clearEvent(event);
        } else if (event.command == cmEnd) {
            endState = cmEnd;
            clearEvent(event);
        }
    }
};

// The bar: "~F~irst" 8..64 (clickable 0..71), "~S~econd" 80..144, "~L~ast"
// 160..208. First's box lies at (8, 30), 104 x 136, item i on rows
// 33 + 16 i .. 48 + 16 i; More's box at (112, 97), 56 x 40.
struct MenuScene {
    PictureApp app;
    LoggingLine* line = new LoggingLine;
    MenuBar* bar;
    Desktop* desk = new Desktop({0, 30}, {640, 420}, 5);
    std::vector<Seen> log;
    Recorder* tail = new Recorder("app", log, of::postProcess, {639, 479}, {1, 1});
    MenuCheckItem* check = nullptr;

    explicit MenuScene(int barWidth = 640) {
        MenuItem* chain = new SubMenu("~F~irst", 0x2100, 10);
        appendToSubMenu(chain, new MenuItem("~O~ne", 801, 0x3C00, 11, "F2"));
        appendToSubMenu(chain, newSeparator());
        appendToSubMenu(chain, new MenuItem("~T~wo", 802, 0, 12));
        appendToSubMenu(chain, new MenuItem("T~h~ree", 803, 0x3D00, 13, "F3"));
        MenuItem* more = new SubMenu("~M~ore", 0, 14);
        appendToSubMenu(more, new MenuItem("~A~lpha", 811, 0, 16));
        appendToSubMenu(more, new MenuItem("~B~eta", 812, 0x3E00, 17));
        appendToSubMenu(chain, more);
        check = new MenuCheckItem("  ~C~heck", 820, 0, 18);
        appendToSubMenu(chain, check);
        appendToSubMenu(chain, newSeparator());
        appendToSubMenu(chain, new MenuItem("E~x~it", cm::quit, 0x2D00, 15, "Alt-X"));
        appendItem(chain, new SubMenu("~S~econd", 0x1F00, 20));
        appendToSubMenu(chain, new MenuItem("~U~p", 830, 0, 21));
        appendToSubMenu(chain, new MenuItem("~D~own", 831, 0, 22));
        appendItem(chain, new SubMenu("~L~ast", 0x2600, 30));
        appendToSubMenu(chain, new MenuItem("~Z~ulu", 840, 0, 31));
        MenuItem* big = new SubMenu("~B~ig", 0, 32);
        for (int i = 0; i < 10; ++i) {
            const std::string text = "Item ~" + std::to_string(i) + "~";
            appendToSubMenu(big, new MenuItem(text.c_str(), static_cast<std::uint16_t>(850 + i)));
        }
        appendToSubMenu(chain, big);
        bar = new MenuBar({0, 0}, {barWidth, 30}, chain, 11, kMenuColours);

        statusLine = line;
        app.insert(line);
        menuBar = bar;
        app.insert(bar);
        desktop = desk;
        app.insert(desk);
        app.insert(tail);
        app.hotKeys.put(kF12, cmEnd);
        app.hotKeys.put(kF10, cm::menu);
        app.hotKeys.put(kF11, cmSnap);
        app.drawView();
    }
    int run() { return app.execute(); }
    std::vector<std::uint16_t> commands() const {
        std::vector<std::uint16_t> seen;
        for (const Seen& s : log)
            if (s.what == ev::command && s.code != cmSnap && s.code != cmEnd)
                seen.push_back(s.code);
        return seen;
    }
    bool sawKey(std::uint16_t code) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const Seen& s) { return s.what == ev::key && s.code == code; });
    }
};

} // namespace

TEST(MenuTree, BuildingAndDestroying) {
    MenuItem* chain = new SubMenu("~A~", 0x1E00, 1);
    appendToSubMenu(chain, new MenuItem("~O~ne", 11));
    appendToSubMenu(chain, new MenuItem("~T~wo", 12));
    appendItem(chain, new SubMenu("~B~", 0x3000, 2));
    appendToSubMenu(chain, new MenuCheckItem("  ~C~", 21));
    ASSERT_TRUE(chain->subMenu);
    EXPECT_EQ(chain->subMenu->items->text, "~O~ne");
    EXPECT_EQ(chain->subMenu->deflt, chain->subMenu->items);
    EXPECT_EQ(chain->subMenu->items->next->command, 12);
    ASSERT_TRUE(chain->next && chain->next->subMenu);
    EXPECT_EQ(chain->next->subMenu->items->name, "MenuCheckItem");
    EXPECT_EQ(chain->name, "MenuItem");
    EXPECT_TRUE(chain->isSubMenu());
    MenuItem* sep = newSeparator();
    EXPECT_FALSE(sep->hasText());
    EXPECT_FALSE(sep->isSubMenu());
    delete sep;
    // The menu of the top level destroys the whole tree (the sanitizer checks).
    Menu top(chain);
}

TEST(MenuTree, CheckItemsToggleOnlyWhenChosenThemselves) {
    MenuCheckItem item("  ~S~ound", 7);
    MenuItem other("~O~ther", 8);
    EXPECT_FALSE(item.checked());
    item.itemChosen(&other);
    EXPECT_FALSE(item.checked());
    item.itemChosen(&item);
    EXPECT_TRUE(item.checked());
    EXPECT_EQ(static_cast<unsigned char>(item.text[0]), 251);
    item.itemChosen(&item);
    EXPECT_EQ(item.text, "  ~S~ound");
}

TEST_F(MenuTest, HotLettersAndHotKeys) {
    MenuScene s;
    s.app.disableCommand(802);
    s.app.disableCommand(812);
    struct Letter {
        char letter;
        const char* found; // entry of the bar, or null
    } letters[] = {
        {'f', "~F~irst"}, {'S', "~S~econd"}, {'l', "~L~ast"}, {'o', nullptr}, {0, nullptr}};
    for (const Letter& c : letters) {
        MenuItem* p = s.bar->findItem(c.letter);
        EXPECT_EQ(p ? p->text : std::string(), c.found ? c.found : "") << c.letter;
    }
    // A box level: disabled items and separators are never found.
    MenuView first({0, 0}, {10, 10}, s.bar->menu->items->subMenu.get(), s.bar, 11, kMenuColours);
    EXPECT_EQ(first.findItem('h')->command, 803);
    EXPECT_EQ(first.findItem('x')->command, cm::quit);
    EXPECT_EQ(first.findItem('t'), nullptr); // Two is disabled
    EXPECT_EQ(first.findItem('m')->text, "~M~ore");
    struct Key {
        std::uint16_t code;
        std::uint16_t command; // 0: none
    } keys[] = {
        {0x3C00, 801},      // F2, first level
        {0x2D00, cm::quit}, // Alt-X
        {0x3E00, 0},        // F4 belongs to Beta, in a box below a box: disabled
        {0x3D01, 0},        // not the same code
        {0, 0},             // items without a key never match
    };
    for (const Key& c : keys) {
        MenuItem* q = s.bar->hotKey(c.code);
        EXPECT_EQ(q ? q->command : 0, c.command) << std::hex << c.code;
    }
    s.app.enableCommand(812);
    EXPECT_EQ(s.bar->hotKey(0x3E00)->command, 812);
}

TEST_F(MenuTest, KeyboardNavigation) {
    struct Case {
        const char* script;
        std::vector<std::uint16_t> chosen;
        int result = cmEnd; // Exit ends the main loop with the quit result
        std::vector<std::uint16_t> disabled = {802};
    } cases[] = {
        {"key F10\nkey Down\nkey Enter\n", {801}},           // the first box, its default
        {"key F10\nkey Down\nkey Down\nkey Enter\n", {803}}, // over the separator and Two
        {"key F10\nkey Down\nkey Up\nkey Enter\n", {cm::quit}, Application::quitResult},
        {"key F10\nkey Down\nkey Up\nkey Up\nkey Enter\n", {820}}, // wrapping backwards
        {"key F10\nkey Down\nkey End\nkey Enter\n", {cm::quit}, Application::quitResult},
        {"key Alt+f\nkey End\nkey Home\nkey Enter\n", {801}},
        // Home highlights a greyed first item all the same: Enter does
        // nothing there, and Down goes on from it (over the separator and
        // Two to Three, then More, whose box opens).
        {"key Alt+f\nkey End\nkey Home\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n",
         {811},
         cmEnd,
         {801, 802}},
        {"key F10\nkey Down\nkey Right\nkey Enter\n", {830}}, // the next entry's box
        {"key F10\nkey Down\nkey Left\nkey Enter\n", {840}},  // wrapping to the last one
        {"key F10\nkey Right\nkey Right\nkey Down\nkey Enter\n", {840}},
        {"key F10\nkey Enter\nkey Enter\n", {801}}, // Enter opens, then chooses
        {"key Alt+s\nkey Down\nkey Enter\n", {831}},
        {"key Alt+s\nkey Alt+l\nkey Enter\n", {840}},           // another entry from a box
        {"key Alt+s\nkey Alt+s\nkey Down\nkey Enter\n", {831}}, // its own entry: stays
        {"key Alt+f\nkey h\nkey Alt+f\nkey H\n", {803, 803}},   // plain letters in a box
        {"key F10\nkey s\nkey Enter\n", {830}},                 // a plain letter in the bar
        {"key Alt+f\nkey m\nkey Down\nkey Enter\n", {812}},     // into the second level
        // Esc in the second level closes only that box...
        {"key Alt+f\nkey m\nkey Esc\nkey Down\nkey Enter\n", {820}},
        // ... and in the first level the bar too.
        {"key Alt+f\nkey Esc\nkey Down\nkey Enter\n", {}},
        {"key F10\nkey Esc\nkey Down\n", {}},
        {"key F2\n", {801}},                    // hot keys with the menu closed
        {"key F10\nkey Down\nkey F3\n", {803}}, // and open
        {"key Alt+f\nkey m\nkey F2\n", {801}},  // from the second level
        {"key Alt+x\n", {cm::quit}, Application::quitResult},
        {"key F10\nkey Down\nkey Alt+x\n", {cm::quit}, Application::quitResult},
        {"key Alt+f\nkey m\nkey Alt+x\n", {cm::quit}, Application::quitResult},
    };
    for (const Case& c : cases) {
        useScript(std::string(c.script) + "key F12\n");
        MenuScene s;
        for (std::uint16_t command : c.disabled)
            s.app.disableCommand(command);
        EXPECT_EQ(s.run(), c.result) << c.script;
        EXPECT_EQ(s.commands(), c.chosen) << c.script;
        EXPECT_EQ(s.bar->currentItem, nullptr);
        EXPECT_EQ(s.app.current, s.desk) << c.script; // the focus is back where it was
    }
}

TEST_F(MenuTest, LeavingTheMenuHandsTheKeysAfterItToTheApplication) {
    useScript("key Alt+f\nkey m\nkey Esc\nkey Down\nkey Esc\nkey Down\nkey F12\n");
    MenuScene s;
    s.run();
    const auto downs = std::count_if(s.log.begin(), s.log.end(), [](const Seen& e) {
        return e.what == ev::key && e.code == kb::down;
    });
    EXPECT_EQ(downs, 1); // only the one after the last Esc
}

TEST_F(MenuTest, AHotKeyWhoseCommandIsDisabledDoesNothing) {
    useScript("key Alt+x\nkey F10\nkey Down\nkey Alt+x\nkey Esc\nkey F12\n");
    MenuScene s;
    s.app.disableCommand(cm::quit);
    EXPECT_EQ(s.run(), cmEnd);
    EXPECT_TRUE(s.commands().empty());
    EXPECT_TRUE(s.sawKey(0x2D00)); // with the menu closed it stays a key
}

TEST_F(MenuTest, ASwitchedOffMenuBarOpensNothing) {
    useScript("key F11\nkey Alt+f\nclick 40 15\nkey F10\nkey Down\nkey Enter\nkey Esc\n"
              "wait 100\nkey F11\nkey F12\n");
    MenuScene s;
    s.app.disableCommand(0); // greys every entry: they carry command 0
    s.bar->drawView();
    const auto bar = screen();
    for (const char* entry : {"First", "Second", "Last"}) {
        auto found = findText(bar, entry, 16, {0, 0, 639, 29});
        ASSERT_TRUE(found) << entry;
        EXPECT_EQ(found->ink, 10u) << entry; // hot letter too
    }
    EXPECT_EQ(s.run(), cmEnd);
    EXPECT_TRUE(s.commands().empty());
    EXPECT_TRUE(s.sawKey(0x2100)); // Alt-F found no entry
    ASSERT_EQ(s.app.pictures.size(), 2u);
    EXPECT_EQ(s.app.pictures[0].pixels, s.app.pictures[1].pixels);
}

TEST_F(MenuTest, TheStatusLineFollowsTheHighlight) {
    // The Esc in the first box closes the bar as well.
    useScript("key F10\nkey Right\nkey Down\nkey Down\nkey Esc\nwait 100\nkey F12\n");
    MenuScene s;
    s.run();
    EXPECT_EQ(s.line->shown, (std::vector<std::uint16_t>{0, 10, 20, 21, 22, 0}));
    // A highlighted item whose command is disabled shows no hint.
    s.app.disableCommand(831);
    s.bar->currentItem = s.bar->menu->items->next;
    MenuView box({0, 0}, {10, 10}, s.bar->currentItem->subMenu.get(), s.bar, 11, kMenuColours);
    box.currentItem = box.menu->items->next;
    EXPECT_EQ(box.getHintContext(), 0);
    box.currentItem = nullptr; // the parent's entry then
    EXPECT_EQ(box.getHintContext(), 20);
    s.bar->currentItem = nullptr;
}

TEST_F(MenuTest, MouseOnTheBarAndInTheBoxes) {
    struct Case {
        const char* script;
        std::vector<std::uint16_t> chosen;
    } cases[] = {
        // Released over the open entry: the box stays, its default highlighted.
        {"click 40 15\nkey Enter\n", {801}},
        {"click 40 15\nclick 40 88\n", {803}}, // then a click on Three
        {"down 40 15\nwait 100\nmove 40 60\nwait 100\nmove 40 88\nwait 100\nup 40 88\n",
         {803}}, // one drag down
        {"down 40 15\nwait 100\nmove 100 15\nwait 100\nmove 100 40\nwait 100\nup 100 40\n",
         {830}},                                               // across the bar
        {"click 40 15\nclick 100 15\nkey Enter\n", {830}},     // another entry
        {"click 40 15\nclick 40 72\n", {}},                    // Two is disabled
        {"click 40 15\nclick 40 56\nkey Enter\n", {}},         // a separator ends it
        {"click 40 15\nclick 400 300\nkey Enter\n", {}},       // outside: closed
        {"click 40 15\nclick 40 104\nclick 130 124\n", {812}}, // More, then Beta
        // Dragged from the second-level box back into the first one: closed.
        {"click 40 15\nclick 40 104\ndown 130 108\nwait 100\nmove 60 108\nwait 100\nmove 40 "
         "88\nwait 100\nup 40 88\n",
         {803}},
    };
    for (const Case& c : cases) {
        useScript(std::string(c.script) + "wait 100\nkey F12\n");
        MenuScene s;
        s.app.disableCommand(802);
        s.run();
        std::vector<std::uint16_t> chosen = s.commands();
        chosen.erase(std::remove(chosen.begin(), chosen.end(), cm::quit), chosen.end());
        EXPECT_EQ(chosen, c.chosen) << c.script;
    }
}

TEST_F(MenuTest, ACheckItemChosenTogglesAndPostsItsCommand) {
    useScript("key Alt+f\nkey c\nkey F11\nkey Alt+f\nkey c\nkey F12\n");
    MenuScene s;
    // Looks at the item when its command arrives.
    struct Watch : View {
        MenuCheckItem* item;
        std::vector<bool> states;
        explicit Watch(MenuCheckItem* watched) : View({638, 479}, {1, 1}, 0), item(watched) {
            options = of::postProcess;
        }
        void draw() override {}
        void handleEvent(Event& event) override {
            if (event.what == ev::command && event.command == 820)
                states.push_back(item->checked());
        }
    };
    auto* watch = new Watch(s.check);
    s.app.insert(watch);
    s.run();
    EXPECT_EQ(s.commands(), (std::vector<std::uint16_t>{820, 820}));
    EXPECT_EQ(watch->states, (std::vector<bool>{true, false})); // toggled before it was posted
}

TEST_F(MenuTest, BoxSizeAndPlace) {
    MenuScene s;
    Menu* more = s.bar->menu->items->subMenu->items->next->next->next->next->subMenu.get();
    ASSERT_EQ(more->items->text, "~A~lpha");
    struct Case {
        Rect bounds;
        Point origin;
    } cases[] = {
        {{8, 30, 640, 480}, {8, 30}},
        {{600, 30, 640, 480}, {584, 30}}, // moved left to the right edge
        {{10, 30, 40, 480}, {0, 30}},     // but not past column 0
        {{8, 460, 640, 480}, {8, 440}},   // moved up: the whole box fits
        {{8, 30, 640, 20}, {8, 0}},       // not past row 0
    };
    for (const Case& c : cases) {
        MenuBox box(c.bounds, more, s.bar, 11, kMenuColours);
        EXPECT_EQ(box.name, "MenuBox");
        EXPECT_EQ(box.origin, c.origin);
        EXPECT_EQ(box.size, Point(55, 39)); // 56 wide, two items and 8 spare rows
        EXPECT_TRUE(box.valid(0));
        EXPECT_EQ(box.getItemRect(more->items->next), Rect(2, 19, 50, 34));
        box.restoreUnder();
    }
    // First's box: items with parameter texts and a submenu make it 104 wide.
    MenuBox first({8, 30, 640, 480}, s.bar->menu->items->subMenu.get(), s.bar, 11, kMenuColours);
    EXPECT_EQ(first.size, Point(103, 135));
    EXPECT_EQ(first.saveY, MenuBox::kSaveRow);
    EXPECT_EQ(first.saveX, (639 - 104) & ~7); // at the right end of page 1
    MenuBox second({112, 97, 640, 480}, more, &first, 11, kMenuColours);
    EXPECT_EQ(second.saveX, (first.saveX - 56) & ~7); // left of its parent's
    second.restoreUnder();
    first.restoreUnder();
}

TEST_F(MenuTest, WhereABoxKeepsTheScreenUnderIt) {
    MenuScene s;
    // Big: ten items, 64 wide and 168 tall (height extent 167).
    Menu* big = s.bar->menu->items->next->next->subMenu->items->next->subMenu.get();
    // Ten items one of which is 336 wide; two of them.
    Menu wideTall, wideShort;
    const std::string longText(40, 'w');
    for (int i = 0; i < 10; ++i) {
        auto* item =
            new MenuItem(i ? "Item" : longText.c_str(), static_cast<std::uint16_t>(870 + i));
        if (!wideTall.items) {
            wideTall.items = wideTall.deflt = item;
        } else {
            MenuItem* last = wideTall.items;
            while (last->next)
                last = last->next;
            last->next = item;
        }
    }
    wideShort.items = wideShort.deflt = new MenuItem(longText.c_str(), 880);
    wideShort.items->next = new MenuItem("Item", 881);
    // A parent whose save area leaves only 50 columns left of it.
    MenuBox crowded({8, 30, 640, 480}, s.bar->menu->items->subMenu.get(), s.bar, 11, kMenuColours);
    const std::int16_t crowdedSaveX = crowded.saveX;
    crowded.saveX = 50;

    const struct {
        const char* name;
        Menu* menu;
        MenuView* parent;
        bool inMemory;
        int saveX;
    } cases[] = {
        {"tall but narrow: page 1", big, s.bar, false, (639 - 64) & ~7},
        {"wide but short: page 1", &wideShort, s.bar, false, (639 - 336) & ~7},
        {"wide and tall: memory", &wideTall, s.bar, true, 639},
        {"no room left of the parent's: memory", big, &crowded, true, 50},
    };
    for (const auto& c : cases) {
        // A picture under the box in which every pixel differs from its
        // neighbours, so that a misplaced copy shows.
        std::uint8_t* page0 = pc::page(0);
        for (int i = 0; i < 640 * 480; ++i)
            page0[i] = static_cast<std::uint8_t>((i * 3 + i / 640 * 7) % 16);
        const auto before = screen();
        MenuBox box({8, 30, 640, 480}, c.menu, c.parent, 11, kMenuColours);
        EXPECT_EQ(box.saveY, c.inMemory ? 0 : MenuBox::kSaveRow) << c.name;
        EXPECT_EQ(box.saveBuffer.empty(), !c.inMemory) << c.name;
        EXPECT_EQ(box.saveX, c.saveX) << c.name;
        EXPECT_TRUE(box.valid(0)) << c.name;
        box.drawView();
        box.restoreUnder();
        EXPECT_TRUE(box.saveBuffer.empty()) << c.name;
        EXPECT_EQ(screen().pixels, before.pixels) << c.name;
    }
    crowded.saveX = crowdedSaveX;
    crowded.restoreUnder();
}

TEST_F(MenuTest, OpeningAndClosingLeavesTheScreenAsItWas) {
    const char* scripts[] = {
        "key Alt+f\nkey m\nkey Esc\nkey Esc\n", // nested boxes, saved on page 1
        "key Alt+l\nkey Down\nkey Enter\nkey Down\nkey Esc\nkey Esc\n", // Big: taller than 160
        "click 40 15\nclick 40 104\nclick 400 300\n",                   // closed by a click outside
        "key F10\nkey Right\nkey Down\nkey Right\nkey Esc\n",
    };
    for (const char* script : scripts) {
        useScript(std::string("key F11\n") + script + "wait 100\nkey F11\nkey F12\n");
        MenuScene s;
        // A window under the boxes.
        auto* w = new Window({20, 20}, {400, 300}, 11, "Under the menus", kColours);
        s.desk->insert(w);
        s.app.drawView();
        s.run();
        ASSERT_EQ(s.app.pictures.size(), 2u) << script;
        int differ = 0;
        for (std::size_t i = 0; i < s.app.pictures[0].pixels.size(); ++i)
            differ += s.app.pictures[0].pixels[i] != s.app.pictures[1].pixels[i];
        EXPECT_EQ(differ, 0) << script;
    }
}

TEST_F(MenuTest, DrawingTheBarAndABox) {
    MenuScene s;
    s.app.disableCommand(802);
    s.bar->drawView();
    const auto closed = screen();
    for (const char* entry : {"First", "Second", "Last"}) { // without the hot letter
        auto found = findText(closed, entry + 1, 16, {0, 0, 639, 29});
        ASSERT_TRUE(found) << entry;
        EXPECT_EQ(found->y, 7); // bottom on row 22
    }
    EXPECT_EQ(textOn(closed, "F").ink, 1u); // hot letter
    EXPECT_EQ(textOn(closed, "irst").ink, 0u);
    EXPECT_EQ(textOn(closed, "F").x, 16);
    EXPECT_EQ(textOn(closed, "econd").x, 96);
    EXPECT_EQ(textOn(closed, "ast").x, 176);

    // Looked at while Three (hint 13) is highlighted.
    useScript("key Alt+f\nkey Down\nkey Esc\nkey F12\n");
    MenuScene t;
    t.app.disableCommand(802);
    t.line->captureOn = 13;
    t.run();
    const auto& pic = t.line->captured;
    ASSERT_EQ(pic.width, 640);
    const pc::testkit::Region box{8, 30, 111, 165};
    // The bar's entry, highlighted: sunken bevel on the highlight colour.
    EXPECT_EQ(pic.at(8, 4), 10u);
    EXPECT_EQ(pic.at(64, 25), 15u);
    EXPECT_EQ(pic.at(30, 6), 13u);
    EXPECT_EQ(textOn(pic, "irst", {0, 0, 639, 29}).ink, 0u);
    // Items: text at x 16, bottoms on rows 49 + 16 i; parameters right-aligned.
    auto one = findText(pic, "ne", 16, box);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->x, 24);
    EXPECT_EQ(one->y, 34);
    EXPECT_EQ(textOn(pic, "O", box).ink, 1u);
    auto f2 = findText(pic, "F2", 16, box);
    ASSERT_TRUE(f2);
    EXPECT_EQ(f2->x, 8 + 103 - 3 * 8);
    EXPECT_EQ(f2->ink, 1u);
    EXPECT_EQ(textOn(pic, "Two", box).ink, 10u); // disabled, hot letter too
    auto three = findText(pic, "ree", 16, box);  // highlighted
    ASSERT_TRUE(three);
    EXPECT_EQ(three->y, 34 + 3 * 16);
    EXPECT_EQ(three->ink, 15u);
    auto h = findText(pic, "h", 16, {8, 81, 111, 98});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->ink, 1u);
    EXPECT_EQ(pic.at(12, 81), 13u); // the highlight, columns 4 .. W - 4 of the box
    EXPECT_EQ(pic.at(107, 96), 13u);
    EXPECT_EQ(pic.at(11, 81), 11u);
    EXPECT_EQ(pic.at(12, 97), 11u);
    auto triangle = findText(pic, std::string(1, '\x10'), 16, box);
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->x, 8 + 103 - 16);
    EXPECT_EQ(triangle->y, 34 + 4 * 16);
    auto check = findText(pic, "heck", 16, box); // after the two spaces and the hot C
    ASSERT_TRUE(check);
    EXPECT_EQ(check->x, 16 + 3 * 8);
    // The separator after One: an etched line across the box.
    for (int x : {10, 60, 109}) {
        EXPECT_EQ(pic.at(x, 56), 10u) << x;
        EXPECT_EQ(pic.at(x, 57), 10u) << x;
        EXPECT_EQ(pic.at(x, 58), 15u) << x;
    }
    EXPECT_EQ(pic.at(8, 30), 15u); // the box's raised bevel
    EXPECT_EQ(pic.at(111, 165), 10u);
}

TEST_F(MenuTest, HighlightingAnItemDrawsWhatTheWholeBoxWouldDraw) {
    // Down moves the highlight from One to Three by redrawing just the two;
    // the box drawn whole with Three current is the same picture.
    useScript("key Alt+f\nkey Down\nkey Esc\nkey F12\n");
    MenuScene s;
    s.app.disableCommand(802);
    s.line->captureOn = 13;
    s.run();
    MenuBox whole({8, 30, 640, 480}, s.bar->menu->items->subMenu.get(), s.bar, 11, kMenuColours);
    s.app.insert(&whole);
    whole.currentItem = whole.menu->items->next->next->next;
    whole.drawView();
    const auto pic = screen();
    int differ = 0;
    for (int y = 30; y <= 165; ++y)
        for (int x = 8; x <= 111; ++x)
            differ += pic.at(x, y) != s.line->captured.at(x, y);
    EXPECT_EQ(differ, 0);
    whole.currentItem = nullptr;
    s.app.remove(&whole);
}

TEST_F(MenuTest, AnEntryBeyondTheBarsWidthIsNotDrawnButCanBeChosen) {
    useScript("click 110 15\nkey Enter\nkey F12\n");
    MenuScene s(120); // Second ends at 144
    EXPECT_FALSE(findText(screen(), "econd", 16, {0, 0, 639, 29}));
    EXPECT_TRUE(findText(screen(), "irst", 16, {0, 0, 639, 29}));
    s.run();
    EXPECT_EQ(s.commands(), std::vector<std::uint16_t>{830});
}
