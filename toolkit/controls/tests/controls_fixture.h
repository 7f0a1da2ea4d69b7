// What the controls' tests share beyond the core's fixture: a desktop with
// one framed window whose client holds the controls under test, and a
// listener at the application's end of the routing that logs the commands
// nobody took.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/core/tests/fixture.h"

#include <algorithm>
#include <vector>

namespace kvltest {

inline constexpr std::uint16_t kF12 = 0x8600; // quits the scenes' loops

// A window at (100, 100), 360 x 200: its client's top-left corner is at
// (106, 133) on the screen. Controls are inserted before the window goes on
// the desktop, so that they share its active state.
struct WindowScene {
    TestApp app;
    kvl::Desktop* desk = new kvl::Desktop({0, 0}, {640, 480}, 5);
    kvl::Window* w = new kvl::Window({100, 100}, {360, 200}, 11, "Controls", kColours);
    std::vector<Seen> log;
    Recorder* tail = new Recorder("app", log, kvl::of::postProcess, {639, 479}, {1, 1});

    WindowScene() {
        kvl::desktop = desk;
        app.insert(desk);
        app.insert(tail);
        app.hotKeys.put(kF12, kvl::cm::quit);
    }
    template <typename T> T* add(T* view) {
        w->insert(view);
        return view;
    }
    // Puts the window on the desktop and draws everything.
    void show() {
        desk->insert(w);
        app.drawView();
    }
    int run() { return app.execute(); }
    // Commands that reached the application's end of the routing.
    std::vector<std::uint16_t> commands() const {
        std::vector<std::uint16_t> seen;
        for (const Seen& s : log)
            if (s.what == kvl::ev::command) seen.push_back(s.code);
        return seen;
    }
};

// Every command event waiting in the queue, oldest first (the queue is
// emptied of them).
inline std::vector<kvl::Event> queuedCommands() {
    std::vector<kvl::Event> found;
    kvl::Event e;
    while (kvl::eventQueue().takeOfKind(e, kvl::ev::command))
        found.push_back(e);
    return found;
}

inline const kvl::ButtonColours kButtonColours{15, 10, 0, 1, 10, 0, 2};

// Where text in the 16-pixel font is; a failure, and a place no text has,
// when it is not there.
inline pc::testkit::Found textOn(const pc::testkit::Picture& picture, const std::string& text,
                                 pc::testkit::Region region = {}) {
    if (auto found = pc::testkit::findText(picture, text, 16, region)) return *found;
    ADD_FAILURE() << "no \"" << text << "\" on the screen";
    return {-1, -1, 0xFFFFFFFFu};
}

} // namespace kvltest
