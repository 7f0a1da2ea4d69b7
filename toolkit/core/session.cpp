#include "toolkit/core/session.h"

#include "toolkit/core/globals.h"
#include "toolkit/core/narration.h"

namespace kvl {

namespace {
// Made before any code runs, so that the names below are bound before any
// static object's constructor could read them.
constinit Session current;
} // namespace

constinit Application*& application = current.application;
constinit Desktop*& desktop = current.desktop;
constinit View*& menuBar = current.menuBar;
constinit StatusLineBase*& statusLine = current.statusLine;
constinit View*& modalView = current.modalView;
constinit int& screenMaxX = current.screenMaxX;
constinit int& screenMaxY = current.screenMaxY;
constinit int& screenMode = current.screenMode;
constinit int& screenLineHeight = current.screenLineHeight;
constinit bool& mouseOff = current.mouseOff;

Session& session() {
    return current;
}

Narration* narration() {
    return current.narration;
}

void setNarration(Narration* narration) {
    current.narration = narration;
}

void resetToolkit() {
    current = Session{};
}

} // namespace kvl
