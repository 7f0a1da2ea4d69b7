/*
 * Copies the pictures of the sprite sheet out of the graphics page into a Sprites value, using the
 * rectangles of the layout header. Every copy goes through one helper, which turns a failed
 * allocation into the exception that ends the program. The sheet has to be on the page beforehand,
 * because the copies take whatever pixels are there.
 */
#include "game/sprites.h"

#include "game/exit.h"

#include <new>

namespace game {
namespace {

namespace L = layout;

// Both kinds are copied in the same way; the kind only selects the message shown when memory runs
// out.
enum class Cut { Cell, Rectangle };

gfx::ImageBlock cut(const gfx::Graphics& g, const L::Rect& r, Cut how) {
    try {
        return g.getImage(r.x1, r.y1, r.x2, r.y2);
    } catch (const std::bad_alloc&) {
        throw ExitProgram{0, how == Cut::Cell ? "Add pattern: no memory" : "Crt image: no memory"};
    }
}

} // namespace

// If a cut throws, the blocks already stored in s are released as the exception leaves, and the
// caller gets no half-filled set.
Sprites cutSprites(const gfx::Graphics& g) {
    Sprites s;
    // These two wrappers fix the kind, so each line below states by its choice which message a
    // failure there gives.
    auto cell = [&](const L::Rect& r) { return cut(g, r, Cut::Cell); };
    auto rect = [&](const L::Rect& r) { return cut(g, r, Cut::Rectangle); };
    for (int d = 0; d < 10; ++d) {
        s.scoreDigit[d] = cell(L::scoreDigit(d));
        s.settingDigit[d] = cell(L::settingDigit(d));
    }
    for (int shape = 0; shape < L::kShapes; ++shape)
        for (int colour = 0; colour < L::kColours; ++colour)
            s.drop[shape][colour] = cell(L::drop(shape, colour));
    for (int k = 0; k < L::kGameOverPictures; ++k)
        s.gameOver[k] = cell(L::gameOver(k));
    // The layout tables and the sprite arrays share the MenuItem index, so menuNormal[L::kSound]
    // is the picture of that item.
    for (int i = 0; i < L::kMenuItems; ++i) {
        s.menuNormal[i] = rect(L::kMenuNormal[i]);
        s.menuSelected[i] = rect(L::kMenuSelected[i]);
    }
    s.demoLabel = rect(L::kDemoLabel);
    for (int a = 0; a < L::kArrows; ++a) {
        s.arrowNormal[a] = rect(L::kArrowNormal[a]);
        s.arrowPressed[a] = rect(L::kArrowPressed[a]);
    }
    s.cornerTopLeft = rect(L::kCornerTopLeft);
    s.cornerTopRight = rect(L::kCornerTopRight);
    s.cornerBottomLeft = rect(L::kCornerBottomLeft);
    s.cornerBottomRight = rect(L::kCornerBottomRight);
    s.edgeTop = rect(L::kEdgeTop);
    s.edgeLeft = rect(L::kEdgeLeft);
    s.edgeRight = rect(L::kEdgeRight);
    s.edgeBottom = rect(L::kEdgeBottom);
    s.separatorLeft = rect(L::kSeparatorLeft);
    s.separatorMiddle = rect(L::kSeparatorMiddle);
    s.separatorLast = rect(L::kSeparatorLast);
    s.separatorRight = rect(L::kSeparatorRight);
    s.markerLeft = rect(L::kMarkerLeft);
    s.emptyHand = rect(L::kEmptyHand);
    s.markerRight = rect(L::kMarkerRight);
    s.soundOn = rect(L::kSoundOn);
    s.soundOff = rect(L::kSoundOff);
    s.noPreview = rect(L::kNoPreview);
    s.blankDigit = rect(L::kBlankDigit);
    s.emptyCell = rect(L::kEmptyCell);
    s.deadBlock = rect(L::kDeadBlock);
    return s;
}

} // namespace game
