// Pixels: page copies, the frame's bevels, title bars and boxes, the
// dragging outline, and views that lie outside their owner.
#include "toolkit/core/tests/fixture.h"

#include <cstring>

using namespace kvl::gfx;

using namespace kvl;
using namespace kvltest;

namespace {

class DrawingTest : public ToolkitTest {};

std::uint8_t patternAt(int x, int y) {
    // Steps of 7 across and 3 down make direct neighbours differ, so a copy that is one pixel off
    // is caught. At (13, 10) the sum is 91 + 30 = 121, and 121 & 15 = 9; at (14, 10) it is 128,
    // giving 0.
    return static_cast<std::uint8_t>((x * 7 + y * 3) & 15);
}

void fillPattern(int page) {
    std::uint8_t* p = pc::page(page);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            p[y * 640 + x] = patternAt(x, y);
}

// A window on a desktop, drawn: frame at (101, 101), extents 298 x 198.
struct Shown {
    // app comes first, so the application exists before the views are made. Inserting hands each
    // view over: the desktop goes with app and the window with the desktop, so nothing is deleted
    // here.
    TestApp app;
    Desktop* desk = new Desktop({0, 0}, {640, 480}, 5);
    Window* w = new Window({100, 100}, {300, 200}, 11, "Moving", kColours);
    explicit Shown(std::uint16_t flags) {
        desktop = desk;
        app.insert(desk);
        // Set before the window is inserted and drawn, since the flags decide which boxes the
        // frame paints.
        w->windowFlags = flags;
        desk->insert(w);
        app.drawView();
    }
};

} // namespace

TEST_F(DrawingTest, CopyPageRectCopiesExactlyTheClippedRectangle) {
    // A column is eight pixels: 13 and 205 both leave 5 when divided by 8, so their bits line up,
    // while 202 leaves 2 and the copy has to shift.
    struct Case {
        int x1, y1, x2, y2, tx, ty;
    } cases[] = {
        {16, 10, 63, 20, 16, 100},   // whole columns
        {13, 10, 60, 20, 205, 100},  // ragged at both ends, same place in the column
        {13, 10, 60, 20, 202, 100},  // source and target in different places
        {3, 5, 5, 9, 203, 105},      // narrower than one column
        {-6, -4, 20, 8, 180, 90},    // source off the screen at the left and top
        {100, 0, 300, 50, 150, 120}, // target beyond the view's clip on three sides
        {600, 470, 700, 500, 630, 300},
    };
    View v({0, 0}, {10, 10}, 0);
    // Set by hand, as v belongs to no group. In the case from (-6, -4), source pixel (0, 0) would
    // land at (186, 94), one row above the clip, so the first row to appear is source row 1 at y
    // 95.
    v.clip = Rect(150, 95, 420, 140);
    for (const Case& c : cases) {
        fillPattern(1);
        // Cleared for each case, so that untouched pixels read 0 and an earlier case's copy cannot
        // pass for this one's.
        std::memset(pc::page(0), 0, 640 * 480);
        gfxSetPage(0);
        copyPageRect(v, c.x1, c.y1, c.x2, c.y2, c.tx, c.ty, 1, 0);
        // The copy works between two pages but must leave the caller's page selected.
        EXPECT_EQ(gfxGetPage(), 0);
        const std::uint8_t* shown = pc::page(0);
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Works back from a shown pixel to its source: with x1 13 and tx 205, column 205
                // comes from 13 and column 252 from 60.
                const int sx = x - c.tx + c.x1, sy = y - c.ty + c.y1;
                const bool copied = v.clip.contains({x, y}) && sx >= std::max(c.x1, 0) &&
                                    sx <= std::min(c.x2, 639) && sy >= std::max(c.y1, 0) &&
                                    sy <= std::min(c.y2, 479);
                const std::uint8_t expected = copied ? patternAt(sx, sy) : 0;
                // Mismatches are summed and reported once per case; a check per pixel could print
                // 307200 failures.
                wrong += shown[y * 640 + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1 << " to " << c.tx << "," << c.ty;
    }
}

TEST_F(DrawingTest, ActiveFrame) {
    Shown s(wf::close | wf::zoom | wf::move);
    using pc::testkit::pageArt;
    // The window's column and row 0 show the desktop (5); the frame's
    // 3-pixel raised bevel is light (F) on the left and top, dark (A)
    // opposite, the top and bottom edges running to the corners; inside, the
    // frame colour (B).
    EXPECT_EQ(pageArt(0, 100, 100, 12, 12, '\n'), // the top left corner
              "555555555555\n"
              "5FFFFFFFFFFF\n"
              "5FFFFFFFFFFF\n"
              "5FFFFFFFFFFF\n"
              "5FFFBBBBBBBB\n"
              "5FFFBBBBBBBB\n"
              "5FFFBBBBBBBB\n"
              "5FFFBBBBBBBB\n"
              "5FFFBBBBBBBB\n"
              "5FFFBBBBBBBB\n"
              "5FFFBBBBBFFF\n"
              "5FFFBBBBBFFF\n");
    // The frame ends at 101 + 298 = 399 and 101 + 198 = 299, so this 8 x 8 square holds its very
    // last pixels. The bevel's three dark columns are 397 to 399, its three dark rows 297 to 299.
    EXPECT_EQ(pageArt(0, 392, 292, 8, 8, '\n'), // the bottom right corner
              "BBBBBAAA\n"
              "BBBBBAAA\n"
              "BBBBBAAA\n"
              "BBBBBAAA\n"
              "BBBBBAAA\n"
              "AAAAAAAA\n"
              "AAAAAAAA\n"
              "AAAAAAAA\n");
    // The close box released: a 2-pixel raised bevel around (109, 110) to
    // (123, 124) and the 5 x 5 square.
    EXPECT_EQ(pageArt(0, 107, 108, 18, 18, '\n'), "BBBBBBBBBBBBBBBBBB\n"
                                                  "BBBBBBBBBBBBBBBBBB\n"
                                                  "BBFFFFFFFFFFFFFFFB\n"
                                                  "BBFFFFFFFFFFFFFFAB\n"
                                                  "BBFFBBBBBBBBBBBAAB\n"
                                                  "BBFFBBBBBBBBBBBAAB\n"
                                                  "BBFFBBBBBBBBBBBAAB\n"
                                                  "BBFFBBB.....BBBAAB\n"
                                                  "BBFFBBB.....BBBAAB\n"
                                                  "BBFFBBB.....BBBAAB\n"
                                                  "BBFFBBB.....BBBAAB\n"
                                                  "BBFFBBB.....BBBAAB\n"
                                                  "BBFFBBBBBBBBBBBAAB\n"
                                                  "BBFFBBBBBBBBBBBAAB\n"
                                                  "BBFFBBBBBBBBBBBAAB\n"
                                                  "BBFAAAAAAAAAAAAAAB\n"
                                                  "BBAAAAAAAAAAAAAAAB\n"
                                                  "BBBBBBBBBBBBBBBBBB\n");
    // The zoom box released, not zoomed: the small up triangle.
    EXPECT_EQ(pageArt(0, 376, 109, 17, 17, '\n'), "BBBBBBBBBBBBBBBBB\n"
                                                  "BFFFFFFFFFFFFFFFB\n"
                                                  "BFFFFFFFFFFFFFFAB\n"
                                                  "BFFBBBBBBBBBBBAAB\n"
                                                  "BFFBBBBBBBBBBBAAB\n"
                                                  "BFFBBBBBBBBBBBAAB\n"
                                                  "BFFBBBBB.BBBBBAAB\n"
                                                  "BFFBBBB...BBBBAAB\n"
                                                  "BFFBBB.....BBBAAB\n"
                                                  "BFFBBB.....BBBAAB\n"
                                                  "BFFBBB.....BBBAAB\n"
                                                  "BFFBBBBBBBBBBBAAB\n"
                                                  "BFFBBBBBBBBBBBAAB\n"
                                                  "BFFBBBBBBBBBBBAAB\n"
                                                  "BFAAAAAAAAAAAAAAB\n"
                                                  "BAAAAAAAAAAAAAAAB\n"
                                                  "BBBBBBBBBBBBBBBBB\n");
    // The title bar's left end: a 3-pixel sunken bevel from (128, 107), the
    // bar (1) inside from (131, 110) to row 128.
    EXPECT_EQ(pageArt(0, 126, 105, 8, 28, '\n'), "BBBBBBBB\n"
                                                 "BBBBBBBB\n"
                                                 "BBAAAAAA\n"
                                                 "BBAAAAAA\n"
                                                 "BBAAAAAA\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAA111\n"
                                                 "BBAAFFFF\n"
                                                 "BBAFFFFF\n"
                                                 "BBFFFFFF\n"
                                                 "BBBBBBBB\n");
    const auto pic = screen();
    EXPECT_EQ(pic.at(372, 120), 15u); // the bar's right end, light
    // The bevel takes columns 370 to 372 on this side, which makes 369 the bar's last column.
    EXPECT_EQ(pic.at(369, 128), 1u);
    auto title = pc::testkit::findText(pic, "Moving", 16);
    ASSERT_TRUE(title);
    // Six characters of 8 pixels make 48. The bar's columns 131 to 369 are 239 wide, which leaves
    // 191; half of that, rounded down, is 95, and 131 + 95 = 226.
    EXPECT_EQ(title->x, 226);
    EXPECT_EQ(title->y, 112);
    EXPECT_EQ(title->ink, 15u);
}

TEST_F(DrawingTest, InactiveFrame) {
    Shown s(wf::close | wf::zoom | wf::move);
    s.w->setState(sf::active, false, true);
    const auto pic = screen();
    // Two separator lines across the whole inner width, no boxes.
    for (int x : {107, 250, 393}) {
        EXPECT_EQ(pic.at(x, 131), 0u) << x;
        EXPECT_EQ(pic.at(x, 130), 0u) << x;
    }
    EXPECT_EQ(pic.at(106, 131), 11u);
    // The centre of the box that ran from (109, 110) to (123, 124), where its square was; (384,
    // 117) below is the centre of the zoom box in the same way.
    EXPECT_EQ(pic.at(116, 117), 11u); // where the close box was
    EXPECT_EQ(pic.at(384, 117), 11u);
    auto title = pc::testkit::findText(pic, "Moving", 16);
    ASSERT_TRUE(title);
    // The inside of the frame, 107 to 393, and the active bar, 131 to 369, both have their middle
    // at 250, so the title does not move when the window loses its boxes.
    EXPECT_EQ(title->x, 226);
    EXPECT_EQ(title->ink, 0u);
    // Colour 1 is the active bar's, so not one pixel of it may be left within the frame.
    EXPECT_EQ(pc::testkit::countColour(pic, 1, {101, 101, 399, 299}), 0);
}

TEST_F(DrawingTest, TheBoxesPressed) {
    Shown s(wf::close | wf::zoom | wf::move);
    const auto released = screen();
    s.w->frame->drawCloseBox(true);
    s.w->frame->drawZoomBox(true);
    using pc::testkit::pageArt;
    // Sunken bevels; the close box's two diagonals, the zoom box's large up
    // arrow (its triangle's base under the bevel).
    EXPECT_EQ(pageArt(0, 107, 108, 18, 18, '\n'), "BBBBBBBBBBBBBBBBBB\n"
                                                  "BBBBBBBBBBBBBBBBBB\n"
                                                  "BBAAAAAAAAAAAAAAAB\n"
                                                  "BBAAAAAAAAAAAAAAFB\n"
                                                  "BBAA.BBBBBBBBB.FFB\n"
                                                  "BBAAB.BBBBBBB.BFFB\n"
                                                  "BBAABB.BBBBB.BBFFB\n"
                                                  "BBAABBB.BBB.BBBFFB\n"
                                                  "BBAABBBB.B.BBBBFFB\n"
                                                  "BBAABBBBB.BBBBBFFB\n"
                                                  "BBAABBBB.B.BBBBFFB\n"
                                                  "BBAABBB.BBB.BBBFFB\n"
                                                  "BBAABB.BBBBB.BBFFB\n"
                                                  "BBAAB.BBBBBBB.BFFB\n"
                                                  "BBAA.BBBBBBBBB.FFB\n"
                                                  "BBAFFFFFFFFFFFFFFB\n"
                                                  "BBFFFFFFFFFFFFFFFB\n"
                                                  "BBBBBBBBBBBBBBBBBB\n");
    // The inside runs from (379, 112) to (389, 122). The arrow's point is at (384, 112), its head
    // widens over rows of 1, 5, 7, 11 and 11 pixels, and a one-pixel stem fills the last six rows.
    EXPECT_EQ(pageArt(0, 376, 109, 17, 17, '\n'), "BBBBBBBBBBBBBBBBB\n"
                                                  "BAAAAAAAAAAAAAAAB\n"
                                                  "BAAAAAAAAAAAAAAFB\n"
                                                  "BAABBBBB.BBBBBFFB\n"
                                                  "BAABBB.....BBBFFB\n"
                                                  "BAABB.......BBFFB\n"
                                                  "BAA...........FFB\n"
                                                  "BAA...........FFB\n"
                                                  "BAABBBBB.BBBBBFFB\n"
                                                  "BAABBBBB.BBBBBFFB\n"
                                                  "BAABBBBB.BBBBBFFB\n"
                                                  "BAABBBBB.BBBBBFFB\n"
                                                  "BAABBBBB.BBBBBFFB\n"
                                                  "BAABBBBB.BBBBBFFB\n"
                                                  "BAFFFFFFFFFFFFFFB\n"
                                                  "BFFFFFFFFFFFFFFFB\n"
                                                  "BBBBBBBBBBBBBBBBB\n");
    // Released again: as drawn with the frame.
    s.w->frame->drawCloseBox(false);
    s.w->frame->drawZoomBox(false);
    // The whole screen is compared, so the released drawing has to cover all of the pressed one,
    // and neither may touch a pixel outside the boxes.
    EXPECT_EQ(screen().pixels, released.pixels);
}

TEST_F(DrawingTest, TheZoomBoxOfAZoomedWindowPointsDown) {
    Shown s(wf::close | wf::zoom | wf::move);
    s.w->zoom(); // the frame at (1, 1), 638 wide: its zoom box 617..631 x 10..24
    using pc::testkit::pageArt;
    // The box keeps its distance from the frame's right end: 399 - 391 = 8 in the unzoomed window,
    // and here 639 - 8 = 631. The art starts one pixel before the box on both axes.
    EXPECT_EQ(pageArt(0, 616, 9, 17, 17, '\n'), // released: the small down triangle
              "BBBBBBBBBBBBBBBBB\n"
              "BFFFFFFFFFFFFFFFB\n"
              "BFFFFFFFFFFFFFFAB\n"
              "BFFBBBBBBBBBBBAAB\n"
              "BFFBBBBBBBBBBBAAB\n"
              "BFFBBBBBBBBBBBAAB\n"
              "BFFBBB.....BBBAAB\n"
              "BFFBBB.....BBBAAB\n"
              "BFFBBB.....BBBAAB\n"
              "BFFBBBB...BBBBAAB\n"
              "BFFBBBBB.BBBBBAAB\n"
              "BFFBBBBBBBBBBBAAB\n"
              "BFFBBBBBBBBBBBAAB\n"
              "BFFBBBBBBBBBBBAAB\n"
              "BFAAAAAAAAAAAAAAB\n"
              "BAAAAAAAAAAAAAAAB\n"
              "BBBBBBBBBBBBBBBBB\n");
    s.w->frame->drawZoomBox(true);
    // Not the up arrow turned over: the stem takes seven rows and the head four, of 11, 9, 5 and 1
    // pixels. The expected art cannot be made by mirroring the other test's.
    EXPECT_EQ(pageArt(0, 616, 9, 17, 17, '\n'), // pressed: the large down arrow
              "BBBBBBBBBBBBBBBBB\n"
              "BAAAAAAAAAAAAAAAB\n"
              "BAAAAAAAAAAAAAAFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAA...........FFB\n"
              "BAAB.........BFFB\n"
              "BAABBB.....BBBFFB\n"
              "BAABBBBB.BBBBBFFB\n"
              "BAFFFFFFFFFFFFFFB\n"
              "BFFFFFFFFFFFFFFFB\n"
              "BBBBBBBBBBBBBBBBB\n");
}

TEST_F(DrawingTest, DraggingOutlineErasesItselfWhenDrawnAgain) {
    Shown s(wf::move);
    const auto before = screen();
    // With draw false only the flag changes, so the outline is drawn exactly once, by the drawView
    // below.
    s.w->setState(sf::dragging, true, false);
    s.w->drawView();
    const auto outlined = screen();
    // The dashed rectangle from (101, 101) to (399, 299): 4 on, 4 off.
    EXPECT_EQ(outlined.at(101, 101), before.at(101, 101) ^ 15u);
    EXPECT_EQ(outlined.at(104, 101), before.at(104, 101) ^ 15u);
    EXPECT_EQ(outlined.at(105, 101), before.at(105, 101));
    // A corner belongs to the side that starts there. The top side stops at 398 and the right side
    // begins its pattern at 399; if both flipped the corner, it would look untouched.
    EXPECT_EQ(outlined.at(399, 101), before.at(399, 101) ^ 15u);
    EXPECT_EQ(outlined.at(399, 299), before.at(399, 299) ^ 15u);
    EXPECT_EQ(outlined.at(200, 200), before.at(200, 200)); // nothing inside is drawn
    // The second pass flips the same pixels back: the light bevel pixel at (101, 101) goes from 15
    // to 0 and then to 15 again.
    s.w->drawView();
    EXPECT_EQ(screen().pixels, before.pixels);
    EXPECT_EQ(gfxGetColor(), 15); // the kit's colour and function are put back
    s.w->setState(sf::dragging, false, false);
}

TEST_F(DrawingTest, AViewOutsideItsOwnerDrawsNothing) {
    Group root({0, 0}, {640, 480}, 0);
    // root has no owner to make it visible, and insert copies visibility from the group, so the
    // views below depend on this bit to be shown.
    root.state |= sf::visible;
    auto* g = new Group({100, 100}, {100, 100}, 0);
    root.insert(g);
    auto* away = new View({150, 20}, {30, 30}, 9);
    auto* part = new View({80, 90}, {40, 40}, 12);
    g->insert(away);
    g->insert(part);
    // Inserting into a visible group already draws, so the page is cleared to hold only what the
    // two drawView calls below paint.
    std::memset(pc::page(0), 0, 640 * 480);
    away->drawView();
    // away sits at (250, 120) on the screen, past g's last column 199, so nothing of it is left.
    EXPECT_EQ(pc::testkit::countColour(screen(), 9), 0);
    part->drawView();
    // part covers columns 180 to 219 and rows 190 to 229, and g ends at 199 both ways, so 20
    // columns by 10 rows stay. The next check finds the same 200 inside that rectangle, so none
    // lie elsewhere.
    EXPECT_EQ(pc::testkit::countColour(screen(), 12), 20 * 10);
    EXPECT_EQ(pc::testkit::countColour(screen(), 12, {180, 190, 199, 199}), 200);
    // The counter is at 0, the hidden state, after both drawings, including the one with nothing
    // to show.
    EXPECT_EQ(pointerCounter(), 0);
}

TEST_F(DrawingTest, TitleBarWithoutBoxesSpansTheWidthAndCutsLongTitles) {
    TestApp app;
    auto* desk = new Desktop({0, 0}, {640, 480}, 5);
    desktop = desk;
    app.insert(desk);
    // The title gets 14, which no other part of this picture uses, so counting that colour counts
    // title ink alone.
    const FrameColours colours{15, 10, 14, 1, 0};
    // Sixty characters of 8 pixels need 480, well over the bar's 281 columns, so the title has to
    // be cut.
    auto* w = new Window({100, 100}, {300, 200}, 11, std::string(60, 'W'), colours);
    desk->insert(w);
    app.drawView();
    const auto pic = screen();
    // The sunken bevel from (107, 107) to (393, 131); the bar inside it.
    EXPECT_EQ(pic.at(107, 120), 10u);
    EXPECT_EQ(pic.at(393, 120), 15u);
    EXPECT_EQ(pic.at(110, 128), 1u);
    // The title's ink stays within the bar's columns 110..390.
    EXPECT_GT(pc::testkit::countColour(pic, 14, {110, 110, 390, 128}), 0);
    // The counts agree only if no title ink lies outside the bar. The check above keeps this one
    // from passing with no title at all.
    EXPECT_EQ(pc::testkit::countColour(pic, 14),
              pc::testkit::countColour(pic, 14, {110, 110, 390, 128}));
}
