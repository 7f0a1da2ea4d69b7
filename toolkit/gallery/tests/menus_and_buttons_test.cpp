// End to end through the gallery program: the menus with keys and the
// mouse, the screen after closing them, the status line following the focus
// and the highlight, and the buttons pressed every way there is.
#include "pc/testing.h"
#include "pc/testkit/testkit.h"
#include "toolkit/gallery/gallery.h"
#include "toolkit/gallery/tests/gallery_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kvl::gfx;

using kvltest::GalleryRun;
using pc::testkit::Picture;
using pc::testkit::Region;

namespace {

const Region kStatus{0, 450, 639, 479};

// Pixels that differ between two shots of the same screen (every pixel when
// one of them is missing).
int differingPixels(const Picture& a, const Picture& b) {
    if (a.pixels.size() != b.pixels.size()) {
        ADD_FAILURE() << "pictures of different sizes";
        return static_cast<int>(std::max(a.pixels.size(), b.pixels.size()));
    }
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

// The colour a palette index of the gallery shows as in its snapshots.
std::uint32_t galleryRgb(int index) {
    pc::testing::HeadlessMachine machine;
    gfxSetMode(18);
    gallery::loadPalette();
    return pc::colourRgb(index);
}

} // namespace

TEST(Gallery, MenusOpenAndCloseLeavingTheScreenAsItWas) {
    GalleryRun run("menus", R"(wait 200
snap before.png
key F10
key Down
wait 100
snap file.png
key Right
key Right
key End
key Enter
wait 100
snap nested.png
key Esc
key Esc
wait 100
snap keys-closed.png
click 180 15
wait 100
click 200 88
wait 100
snap mouse-nested.png
down 330 108
wait 100
move 200 56
wait 100
snap dragged-back.png
up 200 56
wait 100
snap mouse-closed.png
key F2
wait 100
snap buttons.png
key Alt+h
wait 100
key Esc
wait 100
snap buttons-after.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    const Picture before = run.shot("before.png");
    EXPECT_TRUE(run.shows("file.png", "ew window", {8, 30, 200, 140}));
    EXPECT_TRUE(run.shows("file.png", "Opens another framed window", kStatus));
    EXPECT_TRUE(run.shows("nested.png", "lue", {312, 81, 400, 140}));
    EXPECT_TRUE(run.shows("nested.png", "late", {312, 81, 400, 140}));
    EXPECT_TRUE(run.shows("nested.png", "A dark blue desktop", kStatus));
    EXPECT_EQ(differingPixels(before, run.shot("keys-closed.png")), 0);
    EXPECT_TRUE(run.shows("mouse-nested.png", "reen", {312, 81, 400, 140}));
    // Dragged from the second-level box back over Lock: only that box closed.
    EXPECT_FALSE(run.shows("dragged-back.png", "reen", {312, 81, 400, 140}));
    EXPECT_TRUE(run.shows("dragged-back.png", "ock new windows", {152, 30, 320, 110}));
    EXPECT_TRUE(run.shows("dragged-back.png", "Greys out New window, in the menu and on its button",
                          kStatus));
    // Releasing over Lock chose it: the menus are closed, the rest as before.
    EXPECT_EQ(differingPixels(before, run.shot("mouse-closed.png")), 0);
    EXPECT_EQ(differingPixels(run.shot("buttons.png"), run.shot("buttons-after.png")), 0);
}

TEST(Gallery, CheckItemsDesktopColourAndAGreyedCommand) {
    GalleryRun run("choices", R"(wait 200
key Alt+o
wait 100
snap unchecked.png
key s
key Alt+o
wait 100
snap checked.png
key Esc
key Alt+o
key l
key Alt+f
wait 100
snap locked.png
key Esc
key F3
key F2
wait 100
snap locked-buttons.png
click 180 15
click 200 88
click 330 108
wait 100
snap green.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    const Region options{152, 30, 320, 110};
    const std::string mark(1, '\xFB');
    EXPECT_FALSE(run.shows("unchecked.png", mark, options));
    EXPECT_TRUE(run.shows("checked.png", mark, options)); // Sound chosen: checked
    // Locked: New window is greyed in the menu, its hot key does nothing and
    // its button is greyed as well.
    const Picture locked = run.shot("locked.png");
    ASSERT_TRUE(locked.width);
    auto newItem = pc::testkit::findText(locked, "New window", 16, {8, 30, 200, 140});
    auto dialogItem = pc::testkit::findText(locked, "ialog", 16, {8, 30, 200, 140});
    ASSERT_TRUE(newItem && dialogItem);
    // Greyed means colour 10 of the gallery's palette, in the menu and on
    // the button; the other items keep the text colour 0.
    EXPECT_EQ(newItem->ink, galleryRgb(10));
    EXPECT_EQ(dialogItem->ink, galleryRgb(0));
    EXPECT_FALSE(run.shows("locked-buttons.png", "Window 3"));
    const Picture buttons = run.shot("locked-buttons.png");
    auto newButton = pc::testkit::findText(buttons, "New window", 16, {320, 40, 620, 230});
    ASSERT_TRUE(newButton);
    EXPECT_EQ(newButton->ink, galleryRgb(10));
    // The desktop turned green through the second-level box.
    const std::uint32_t desk = run.shot("green.png").at(620, 440);
    EXPECT_GT((desk >> 8) & 0xFF, (desk >> 16) & 0xFF);
    EXPECT_GT((desk >> 8) & 0xFF, desk & 0xFF);
}

TEST(Gallery, ButtonsPressByLetterAltLetterSpaceEnterAndMouse) {
    GalleryRun run("buttons", R"(wait 200
key F2
wait 100
snap opened.png
key d
wait 100
snap dialog.png
key Esc
wait 100
snap letter.png
key Alt+d
key Esc
wait 100
snap alt.png
key Tab
wait 100
snap tabbed.png
key Space
key Esc
key Enter
key Esc
wait 100
snap keys.png
click 540 97
wait 100
key Esc
wait 100
snap mouse.png
key Shift+Tab
key Enter
wait 100
snap default.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    const Region panel{320, 150, 620, 230};
    EXPECT_TRUE(run.shows("opened.png", "Last button: none", panel));
    EXPECT_TRUE(run.shows("opened.png", "Opens another framed window", kStatus));
    EXPECT_TRUE(run.shows("dialog.png", "Gallery dialog"));
    EXPECT_TRUE(run.shows("letter.png", "Last button: Dialog (1)", panel));
    EXPECT_TRUE(run.shows("alt.png", "Last button: Dialog (2)", panel));
    EXPECT_TRUE(
        run.shows("tabbed.png", "Runs a modal dialog: Esc cancels, Enter accepts", kStatus));
    EXPECT_TRUE(run.shows("keys.png", "Last button: Dialog (4)", panel)); // Space, then Enter
    EXPECT_TRUE(run.shows("mouse.png", "Last button: Dialog (5)", panel));
    // Enter on the default button opens a window.
    EXPECT_TRUE(run.shows("default.png", "Window 3"));
}

TEST(Gallery, TheStatusLineShowsTheDragHints) {
    GalleryRun run("drag", R"(wait 200
key F6
wait 100
snap keyboard.png
key Enter
down 420 240
wait 100
move 400 230
wait 100
snap mouse.png
up 400 230
wait 100
snap after.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.shows("keyboard.png", "Press Enter to Place, ESC to Cancel", kStatus));
    EXPECT_TRUE(run.shows("mouse.png", "Release the mouse to stop dragging", kStatus));
    EXPECT_TRUE(run.shows(
        "after.png", "Drag the title to move, the corner to resize; F10 opens the menu", kStatus));
}
