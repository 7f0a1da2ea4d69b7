// pcdemo: a test card for the platform layer and the graphics kit. It draws
// with the kit, moves a block with the arrow keys, echoes typed text, marks
// mouse clicks and beeps on Space. Esc or closing the window ends it.
//
//   pcdemo [--pointer] [--force]
//     --pointer  shows the mouse pointer
//     --force    sets the mode without asking whether the display has it
#include "pc/pc.h"
#include "toolkit/gfx/gfx.h"

#include <cstring>
#include <string>
#include <vector>

using namespace kvl::gfx;

namespace {

// The picture is a function of these fields: key() only changes them, and nothing shows until
// main() calls draw().
struct Demo {
    int blockX = 300, blockY = 300;
    std::string typed;
    std::vector<std::pair<int, int>> clicks;
    int background = 1;

    // Height, colour and position are state in the kit, so they must be set before gfxPrint, and
    // height and colour stay set for whatever draws next.
    void drawText(int x, int y, int height, int colour, const std::string& text) {
        gfxSetFontHeight(height);
        gfxSetColor(colour);
        gfxMove(x, y);
        gfxPrint(text.c_str(), static_cast<int>(text.size()));
    }

    // Repaints everything from the background up, so old positions need no erasing and later
    // shapes cover earlier ones; the block comes last and stays on top.
    void draw() {
        gfxSetClip({0, gfxMaxX(), 0, gfxMaxY()});
        gfxSetColor(background);
        gfxFillRect({0, gfxMaxX(), 0, gfxMaxY()});
        // Colour bars.
        for (int c = 0; c < 16; ++c) {
            gfxSetColor(c);
            // Rectangles are given as left, right, top, bottom with inclusive ends: bar 1 covers x
            // 40 to 79, and bar 15 ends at 639.
            gfxFillRect({40 * c, 40 * c + 39, 0, 31});
        }
        drawText(8, 55, 16, 15, "pcdemo: arrows move the block, type text, click, Esc ends");
        drawText(8, 75, 14, 14, "ROM font 8x14: The quick brown fox jumps over the lazy dog.");
        drawText(8, 90, 8, 11, "ROM font 8x8: 0123456789 \x10\x11\x1E\x1F\xC4\xFB");
        // A bevelled box with a dashed diagonal and a disc.
        gfxSetColor(15);
        gfxSetBoxDepth(2, 2);
        gfxBox({20, 219, 110, 259});
        gfxSetColor(0);
        gfxMove(24, 255);
        // The offset leads from (24, 255) to (214, 115), which keeps the diagonal inside the box.
        gfxDashRel(190, -140, 0xF0F0);
        gfxSetColor(12);
        gfxMove(160, 185);
        gfxCircle(40);
        // Text typed so far.
        gfxSetColor(0);
        gfxFillRect({240, 639, 120, 140});
        drawText(244, 138, 16, 15, "> " + typed);
        // Clicks.
        for (auto [x, y] : clicks) {
            gfxSetColor(14);
            gfxFillRect({x - 2, x + 2, y - 2, y + 2});
        }
        // The block.
        gfxSetColor(10);
        gfxFillRect({blockX, blockX + 39, blockY, blockY + 29});
        gfxSetColor(0);
        gfxBox({blockX, blockX + 39, blockY, blockY + 29});
    }

    // The low byte of a code is the character and the high byte the scan code. Arrows and F1 have
    // a zero low byte, so whole codes are matched.
    void key(std::uint16_t code) {
        const int ch = code & 0xFF;
        switch (code) {
        case 0x4800:
            blockY -= 10;
            break;
        case 0x5000:
            blockY += 10;
            break;
        case 0x4B00:
            blockX -= 10;
            break;
        case 0x4D00:
            blockX += 10;
            break;
        case 0x1C0D:
            typed.clear();
            break;
        case 0x0E08:
            if (!typed.empty()) typed.pop_back();
            break;
        case 0x3B00:
            background = (background + 1) % 16;
            break;
        // Space beeps, then falls through to be typed as well, since its low byte is 32.
        case 0x3920:
            gfxSound(440, 2);
            [[fallthrough]];
        default:
            // Control codes and keys without a character are dropped here, as is text beyond 40
            // characters.
            if (ch >= 32 && typed.size() < 40) typed += static_cast<char>(ch);
        }
        // The limits keep the 40 by 30 block on a 640 by 480 screen: 600 + 39 = 639 and 450 + 29 =
        // 479. The top limit of 150 keeps it below the typed text, whose strip ends at 140.
        if (blockX < 0) blockX = 0;
        if (blockX > 600) blockX = 600;
        if (blockY < 150) blockY = 150;
        if (blockY > 450) blockY = 450;
    }
};

} // namespace

int main(int argc, char** argv) {
    bool pointer = false, force = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pointer")) pointer = true;
        if (!std::strcmp(argv[i], "--force")) force = true;
    }
    pc::Machine machine(pc::Settings::fromEnvironment("pcdemo"));
    if (!force && !gfxTestMode(18, 2)) {
        std::fprintf(stderr, "pcdemo: no VGA display\n");
        return 1;
    }
    gfxSetMode(18);
    Demo demo;
    // The handler only appends here; the loop moves the clicks into demo.clicks before drawing.
    std::vector<std::pair<int, int>> pending;
    if (gfxMouseInit() > 0) {
        pc::mouseSetHandler(pc::kLeftPressed,
                            [&](std::uint16_t, int, int x, int y) { pending.emplace_back(x, y); });
        if (pointer) pc::mouseShow();
    }
    demo.draw();
    for (;;) {
        if (pc::closeRequested()) break;
        bool changed = false;
        // Taking all waiting keys first means a burst costs one redraw.
        while (pc::keyWaiting()) {
            const std::uint16_t code = pc::readKey();
            if (code == 0x011B) {
                gfxSetMode(3);
                return 0;
            }
            demo.key(code);
            changed = true;
        }
        if (!pending.empty()) {
            demo.clicks.insert(demo.clicks.end(), pending.begin(), pending.end());
            pending.clear();
            changed = true;
        }
        if (changed) {
            pc::mouseHide();
            demo.draw();
            pc::mouseShow();
        } else {
            // Sleeping only after a pass that found nothing new keeps the loop from spinning.
            pc::idleUntilInput();
        }
    }
    gfxSetMode(3);
    return 0;
}
