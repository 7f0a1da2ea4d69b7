// The bevel panel (an outline only) and the editor inside a sunken bevel.
#include "toolkit/core/tests/fixture.h"
#include "toolkit/services/bevel.h"

using namespace kvl;
using namespace kvltest;

namespace {

class BevelTest : public ToolkitTest {};

// Whatever lies under a transparent panel: a pattern.
struct Patterned : View {
    Patterned() : View({0, 0}, {640, 480}, 0) {}
    void draw() override {
        std::uint8_t* page = pc::page(0);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                page[y * 640 + x] = static_cast<std::uint8_t>((x + 2 * y) % 7);
    }
};

} // namespace

TEST_F(BevelTest, PanelDrawsOnlyItsOutline) {
    struct Case {
        int mode, width;
        std::uint32_t leftTop, rightBottom;
    } cases[] = {{1, 1, 15, 10}, {2, 1, 10, 15}, {0, 3, 10, 15}};
    for (const Case& c : cases) {
        useScript("");
        TestApp app;
        app.insert(new Patterned);
        app.insert(new BevelPanel({200, 100}, {6, 113}, 15, 10, c.width, c.mode));
        app.drawView();
        const auto pic = screen();
        for (int i = 0; i < c.width; ++i) {
            EXPECT_EQ(pic.at(200 + i, 150), c.leftTop) << c.mode << " " << i;
            EXPECT_EQ(pic.at(202, 100 + i), c.leftTop) << c.mode << " " << i;
            EXPECT_EQ(pic.at(205 - i, 150), c.rightBottom) << c.mode << " " << i;
            EXPECT_EQ(pic.at(202, 212 - i), c.rightBottom) << c.mode << " " << i;
        }
        // Inside and around: the pattern untouched.
        for (int y = 100 + c.width; y <= 212 - c.width; ++y)
            for (int x = 200 + c.width; x <= 205 - c.width; ++x)
                ASSERT_EQ(pic.at(x, y), static_cast<std::uint32_t>((x + 2 * y) % 7))
                    << x << "," << y;
        EXPECT_EQ(pic.at(199, 150), static_cast<std::uint32_t>((199 + 300) % 7));
        EXPECT_EQ(pic.at(206, 150), static_cast<std::uint32_t>((206 + 300) % 7));
    }
}

TEST_F(BevelTest, BevelledEditorKeepsTextAndCursorInside) {
    TestApp app;
    app.insert(new View({0, 0}, {640, 480}, 7));
    // 304 x 40 at (53, 119), colours as the survey's answer labels.
    auto* e =
        new BevelledEditor({53, 119}, {304, 40}, 11, {{5, 1, 13, 6}, 15, 10}, 2, 300, 2, 1, 0, 9);
    EXPECT_EQ(e->name, "Editor");
    ASSERT_TRUE(e->setText("Like the activity, strongly and without any doubt"));
    app.insert(e);
    app.drawView();
    auto pic = screen();
    // Sunken 2-pixel bevel: dark top and left, light bottom and right.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pic.at(53 + i, 140), 10u) << i;
        EXPECT_EQ(pic.at(200, 119 + i), 10u) << i;
        EXPECT_EQ(pic.at(356 - i, 140), 15u) << i;
        EXPECT_EQ(pic.at(200, 158 - i), 15u) << i;
    }
    // The inside filled; text 2 pixels in from the bevel.
    EXPECT_EQ(pic.at(55, 121), 11u);
    auto first = pc::testkit::findText(pic, "Like the activity", 16);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, 53 + 2 + 2);
    EXPECT_EQ(first->y, 119 + 2 + 1);
    EXPECT_EQ(first->ink, 5u);
    EXPECT_TRUE(pc::testkit::findText(pic, "doubt", 16, {55, 138, 354, 156}));
    // The cursor at the end of the second line stays inside the bevel.
    const auto before = screen();
    e->setCursor(e->lineLength[1], 1);
    e->insertMode = 0;
    e->showCursor();
    ASSERT_TRUE(e->cursorShown);
    pic = screen();
    int changed = 0;
    for (int y = 110; y < 170; ++y)
        for (int x = 40; x < 370; ++x)
            if (pic.at(x, y) != before.at(x, y)) {
                ++changed;
                EXPECT_GE(x, 55);
                EXPECT_LE(x, 354);
                EXPECT_GE(y, 121);
                EXPECT_LE(y, 156);
            }
    EXPECT_GT(changed, 0);
    e->hideCursor();
    EXPECT_EQ(screen().pixels, before.pixels);
}
