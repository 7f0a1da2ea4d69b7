// The message box: its layout for the option words, captions, colours taken
// from the status line, the focus, the result of every way out, and the
// failures that show nothing.
#include "toolkit/controls/button.h"
#include "toolkit/controls/editor.h"
#include "toolkit/controls/status_line.h"
#include "toolkit/core/tests/fixture.h"
#include "toolkit/services/message_box.h"

using namespace kvl;
using namespace kvltest;

namespace {

// What the running box looked like the first time the application idled.
struct BoxSeen {
    std::string title;
    Point dialogSize;
    std::uint16_t dialogColour = 0;
    FrameColours frame;
    Point editorOrigin, editorSize;
    std::vector<Point> buttons; // origins, in the client
    std::vector<std::string> labels;
    std::string focused;
    ButtonColours buttonColours;
    bool editorSelectable = true;
    pc::testkit::Picture screen;
};

struct BoxApp : TestApp {
    std::vector<BoxSeen> seen; // one entry per box run
    void idle() override {
        TestApp::idle();
        auto* dialog = dynamic_cast<Dialog*>(modalView);
        if (!dialog || dialog == lastSeen_) return;
        lastSeen_ = dialog;
        BoxSeen s;
        s.title = dialog->title;
        s.dialogSize = dialog->size;
        s.dialogColour = dialog->color;
        s.frame = dialog->frame->colours;
        for (View* v = dialog->client->first; v; v = v->next) {
            if (auto* b = dynamic_cast<Button*>(v)) {
                s.buttons.push_back(b->origin);
                s.labels.push_back(b->title);
                s.buttonColours = b->colours;
                if (b->state & sf::focused) s.focused = b->title;
            } else if (dynamic_cast<Editor*>(v)) {
                s.editorOrigin = v->origin;
                s.editorSize = v->size;
                s.editorSelectable = v->options & of::selectable;
            }
        }
        s.screen = pc::testkit::pagePicture(0);
        seen.push_back(s);
    }

  private:
    const Dialog* lastSeen_ = nullptr;
};

// The survey's screen: desktop, and a status line with background 11 and
// colours 15, 10, 5, 1.
struct Scene {
    BoxApp app;
    Scene() {
        desktop = new Desktop({0, 30}, {640, 420}, 5);
        app.insert(desktop);
        statusLine = new StatusLine({0, 450}, {640, 30}, 11, {15, 10, 5, 1});
        app.insert(statusLine);
        app.drawView();
    }
    const BoxSeen& box() const { return app.seen.front(); }
};

class MessageBoxTest : public ToolkitTest {};

} // namespace

TEST_F(MessageBoxTest, LayoutOfTheOptionWords) {
    struct Case {
        std::uint16_t options;
        const char* text;
        std::string title;
        std::vector<int> xs;
        std::vector<std::string> labels;
        int editorHeight;
    } cases[] = {
        {0x0401, "Memory allocation error, can't load survey.", "Error", {121}, {"~O~k"}, 36},
        {0x0F00,
         "Four buttons.",
         "Warning",
         {9, 83, 157, 231},
         {"~Y~es", "~N~o", "~O~k", "~C~ancel"},
         20},
        {0x0303, "Abandon this survey?", "Confirmation", {59, 183}, {"~Y~es", "~N~o"}, 20},
        {0x0C02, "One\rtwo\rthree", "Information", {59, 183}, {"~O~k", "~C~ancel"}, 52},
    };
    for (const Case& c : cases) {
        useScript("key Esc\n");
        Scene s;
        EXPECT_EQ(messageBox(c.text, c.options), cm::cancel);
        ASSERT_FALSE(s.app.seen.empty()) << c.text;
        const BoxSeen& box = s.box();
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.dialogSize, Point(319, c.editorHeight + 99)) << c.text;
        EXPECT_EQ(box.editorSize, Point(299, c.editorHeight - 1)) << c.text;
        EXPECT_EQ(box.editorOrigin, Point(3, 1)) << c.text; // centred in the client
        EXPECT_FALSE(box.editorSelectable);
        EXPECT_EQ(box.labels, c.labels) << c.text;
        ASSERT_EQ(box.buttons.size(), c.xs.size()) << c.text;
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(box.buttons[i], Point(c.xs[i], c.editorHeight + 19)) << c.text << " " << i;
        EXPECT_EQ(box.focused, c.labels.front()) << c.text;
    }
}

TEST_F(MessageBoxTest, TwoLinesAndTheStatusLinesColours) {
    useScript("key Esc\n");
    Scene s;
    // 36 columns a line: this wraps once.
    messageBox("You did not answer enough questions for results to be given.", 0x0C00);
    const BoxSeen& box = s.box();
    EXPECT_EQ(box.editorSize.y + 1, 36);
    EXPECT_EQ(box.dialogSize.y + 1, 136);
    EXPECT_EQ(box.buttons.at(0).y, 55);
    EXPECT_EQ(box.dialogColour, 11);
    EXPECT_EQ(box.frame.bevelLight, 15);
    EXPECT_EQ(box.frame.bevelDark, 10);
    EXPECT_EQ(box.frame.activeTitleText, 5);
    EXPECT_EQ(box.frame.activeTitleBar, 11);
    EXPECT_EQ(box.frame.inactiveTitle, 10);
    const ButtonColours want{15, 10, 5, 1, 10, 10, 12};
    EXPECT_EQ(box.buttonColours.text, want.text);
    EXPECT_EQ(box.buttonColours.hotKey, want.hotKey);
    EXPECT_EQ(box.buttonColours.disabledText, want.disabledText);
    EXPECT_EQ(box.buttonColours.outline, want.outline);
    EXPECT_EQ(box.buttonColours.spare, want.spare);
    // The text in the status line's text colour, inside the sunken bevel.
    auto line = pc::testkit::findText(box.screen, "You did not answer enough questions", 16);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ink, 5u);
    EXPECT_TRUE(pc::testkit::findText(box.screen, "for results to be given.", 16));
    EXPECT_TRUE(pc::testkit::findText(box.screen, "Warning", 16));
    // Afterwards the desktop is whole again.
    EXPECT_FALSE(pc::testkit::findText(screen(), "Warning", 16));
}

TEST_F(MessageBoxTest, EveryWayOutAnswersItsCommand) {
    struct Case {
        const char* script;
        std::uint16_t options;
        std::uint16_t result;
    } cases[] = {
        {"key Enter\n", 0x0303, cm::yes},         // the focused first button
        {"key Tab\nkey Enter\n", 0x0303, cm::no}, //
        {"key Alt+n\n", 0x0303, cm::no},          //
        {"key n\n", 0x0303, cm::no},              // a plain hot letter: nothing takes it before
        {"key o\n", 0x0C03, cm::ok},              //
        {"key c\n", 0x0C03, cm::cancel},          //
        {"key Esc\n", 0x0303, cm::cancel},        //
        {"key Space\n", 0x0401, cm::ok},          //
    };
    for (const Case& c : cases) {
        useScript(c.script);
        Scene s;
        EXPECT_EQ(messageBox("Abandon this survey?", c.options), c.result) << c.script;
    }
    // The mouse: the dialog is centred on the desktop, at (160, 30 + 150);
    // its client's corner is at (166, 213), the No button at (183, 39) in it.
    useScript("click 379 268\nwait 100\n");
    Scene s;
    EXPECT_EQ(messageBox("Abandon this survey?", 0x0303), cm::no);
}

TEST_F(MessageBoxTest, OwnTitleWithoutButtonsEndsOnlyWithEsc) {
    useScript("key Enter\nkey Space\nkey y\nkey Esc\n");
    Scene s;
    EXPECT_EQ(messageBox("Printing.", 0x0004, "Please wait"), cm::cancel);
    EXPECT_EQ(s.box().title, "Please wait");
    EXPECT_TRUE(s.box().buttons.empty());
    EXPECT_TRUE(pc::testkit::findText(s.box().screen, "Please wait", 16));
}

TEST_F(MessageBoxTest, FailuresShowNothingAndAnswerCancel) {
    useScript("key Enter\n");
    Scene s;
    const auto before = screen();
    // Ten lines do not fit the box's nine.
    EXPECT_EQ(messageBox("1\r2\r3\r4\r5\r6\r7\r8\r9\r10", 0x0401), cm::cancel);
    EXPECT_TRUE(s.app.seen.empty());
    EXPECT_EQ(screen().pixels, before.pixels);
}
