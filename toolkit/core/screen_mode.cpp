/*
 * Changes the video mode with the input hooks out of the way, records the new screen's measures in
 * the globals, and gives the start-up mode back at the end.
 */
#include "toolkit/core/screen_mode.h"

#include "pc/pc.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/event.h"
#include "toolkit/core/globals.h"
#include "toolkit/gfx/gfx.h"

using namespace kvl::gfx;

namespace kvl {

void writeEnableSetReset() {
    // The low byte 01 picks the register; the high byte 0F sets all four plane bits.
    pc::outPort(0x3CE, 0x0F01);
}

void setVideoMode(int mode, int fontHeight) {
    writeEnableSetReset();
    if (mode != -1) removeInput();
    gfxSetMode(mode);
    if (fontHeight) setFontHeight(fontHeight);
    writeEnableSetReset();
    screenMaxX = gfxMaxX();
    screenMaxY = gfxMaxY();
    screenMode = gfxGetMode();
    screenLineHeight = gfxRowToY(1);
    if (mode != -1) installInput();
    if (mouseOff) pc::mouseReset();
    writeEnableSetReset();
}

ScreenMode::ScreenMode() : startMode_(gfxGetMode()) {
    setVideoMode(-1, 0);
}

ScreenMode::~ScreenMode() {
    removeInput();
    gfxSetMode(startMode_);
}

} // namespace kvl
