// End to end: the gallery program run under input scripts, its snapshots
// read back with the screen-text finder.
#include "toolkit/gallery/tests/gallery_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using kvltest::GalleryRun;

TEST(Gallery, WindowsMoveZoomAndClose) {
    GalleryRun run("windows", R"(wait 100
snap start.png
key F6
key Right 3
key Down
key Enter
wait 100
snap keyboard.png
down 420 240
move 380 200
move 320 141
up 320 141
wait 100
snap mouse.png
dblclick 320 141
wait 100
snap title-double-click.png
click 477 139
wait 100
snap zoomed.png
click 624 47
wait 100
snap unzoomed.png
click 166 138
wait 100
snap closed.png
key Alt+x
)");
    EXPECT_EQ(run.status, 0);
    auto start = run.find("start.png", "Second window");
    ASSERT_TRUE(start);
    auto keyboard = run.find("keyboard.png", "Second window");
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->x, start->x + 3);
    EXPECT_EQ(keyboard->y, start->y + 1);
    auto mouse = run.find("mouse.png", "Second window");
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->x, keyboard->x - 100);
    EXPECT_EQ(mouse->y, keyboard->y - 99);
    // A double click on the title leaves the window as it is; its zoom box,
    // 470..484 x 132..146, zooms it to the whole desktop below the menu bar,
    // the title centred in the bar across the top: its middle on column
    // 31 + 578 / 2 (the bar's columns 31..609 between the boxes).
    auto doubleClicked = run.find("title-double-click.png", "Second window");
    ASSERT_TRUE(doubleClicked);
    EXPECT_EQ(doubleClicked->x, mouse->x);
    EXPECT_EQ(doubleClicked->y, mouse->y);
    auto zoomed = run.find("zoomed.png", "Second window");
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(zoomed->y, 30 + 12);
    EXPECT_EQ(zoomed->x, 320 - 13 * 8 / 2);
    EXPECT_FALSE(run.find("zoomed.png", "Toolkit gallery")); // covered
    auto back = run.find("unzoomed.png", "Second window");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, mouse->x);
    EXPECT_EQ(back->y, mouse->y);
    // Its close box, now at (166, 138), closes it.
    EXPECT_FALSE(run.find("closed.png", "Second window"));
    EXPECT_TRUE(run.find("closed.png", "Toolkit gallery"));
}

TEST(Gallery, DialogsEndWithEscAndEnter) {
    GalleryRun run("dialogs", R"(key F4
wait 100
snap dialog.png
key Esc
wait 100
snap cancelled.png
key F4
key Enter
wait 100
snap accepted.png
)");
    EXPECT_EQ(run.status, 124); // the script ran out with the gallery still running
    EXPECT_TRUE(run.find("dialog.png", "Gallery dialog"));
    EXPECT_FALSE(run.find("cancelled.png", "Gallery dialog"));
    EXPECT_TRUE(run.find("cancelled.png", "Last dialog: 2"));
    EXPECT_TRUE(run.find("accepted.png", "Last dialog: 3"));
}

TEST(Gallery, TheWindowCloseButtonQuits) {
    GalleryRun run("close", "key F3\nwait 100\nsnap opened.png\nclose\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.find("opened.png", "Window 3"));
    // Also while a dialog is up: the dialog is cancelled, then the program ends.
    GalleryRun inDialog("close-dialog", "key F4\nwait 100\nclose\n");
    EXPECT_EQ(inDialog.status, 0);
}
