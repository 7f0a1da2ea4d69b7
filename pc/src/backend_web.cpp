// The window of the browser build: the page's canvas, its keyboard and mouse
// events and a Web Audio square wave. The page side is web/platform.js; this
// is the only file of the project that sees emscripten.
#include "pc/src/backend.h"

#include "pc/pc.h"
#include "pc/src/address.h"
#include "pc/src/keys.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pc {
namespace {

// The page's queue of host events, one record of six numbers each: kind,
// then by kind (key: USB usage, typed character, modifier bits; mouse:
// x, y, button bit, down).
enum EventKind { kNone = 0, kKey = 1, kMove = 2, kButton = 3, kClose = 4 };

EM_JS(void, pcWebOpen, (int width, int height), { Module.pc.open(width, height); });
EM_JS(void, pcWebClose, (), { Module.pc.close(); });
EM_JS(void, pcWebPresent, (const std::uint32_t* rgba, int firstRow, int rowCount),
      { Module.pc.present(rgba, firstRow, rowCount); });
EM_JS(int, pcWebNextEvent, (int* record), { return Module.pc.nextEvent(record); });
EM_JS(void, pcWebToneBegin, (unsigned hz, double startUs), { Module.pc.toneBegin(hz, startUs); });
EM_JS(void, pcWebToneEnd, (double lengthUs), { Module.pc.toneEnd(lengthUs); });
EM_JS(void, pcWebPrepareTone, (), { Module.pc.prepareTone(); });
EM_JS(void, pcWebAnnounce, (const char* text, int assertive),
      { Module.pc.announce(UTF8ToString(text), assertive != 0); });
// Sleeps in the browser's event loop until an event or the time-out.
EM_ASYNC_JS(void, pcWebWait, (int timeoutMs), { await Module.pc.wait(timeoutMs); });

constexpr std::uint16_t kUsageEnter = 40;

class WebBackend final : public Backend {
  public:
    bool hasDisplay() const override { return true; }
    std::string error() const override { return {}; }

    bool openPicture(int width, int height) override {
        pcWebOpen(width, height);
        open_ = true;
        return true;
    }

    void closePicture() override {
        if (open_) pcWebClose();
        open_ = false;
    }

    // The canvas takes bytes R, G, B, A: the frame is built so, straight
    // from the palette, and handed over where it lies.
    bool canvasBytes() const override { return true; }
    void present(const std::uint32_t* rgba, int firstRow, int rowCount) override {
        if (open_) pcWebPresent(rgba, firstRow, rowCount);
    }

    void poll(HostInput& input) override {
        std::array<int, 6> r{};
        while (pcWebNextEvent(r.data()) != kNone)
            handle(r, input);
        input.modifiers(static_cast<std::uint8_t>(modifiers_));
    }

    void wait(int timeoutMs, WakeHandle) override { // a page gets no signals
        if (timeoutMs > 0) pcWebWait(timeoutMs);
    }

    void toneBegin(unsigned hz, std::uint64_t startUs) override {
        pcWebToneBegin(hz, static_cast<double>(startUs));
    }
    void toneEnd(std::uint64_t lengthUs) override { pcWebToneEnd(static_cast<double>(lengthUs)); }
    // Making the page's audio context takes the browser a while: before the
    // tone's time is read, so that the tone is not held longer for it.
    void prepareTone() override { pcWebPrepareTone(); }

    // A page cannot move the pointer; the driver's position is its own.
    void warpMouse(int, int) override {}

    // The page's live regions: a screen reader in the browser just works.
    bool announces() const override { return true; }
    void announce(const std::string& utf8, bool assertive) override {
        pcWebAnnounce(utf8.c_str(), assertive ? 1 : 0);
    }

  private:
    void handle(const std::array<int, 6>& r, HostInput& input) {
        switch (r[0]) {
        case kKey:
            modifiers_ = r[3];
            keyDown(static_cast<std::uint16_t>(r[1]), static_cast<std::uint32_t>(r[2]), input);
            break;
        case kMove:
            input.mouseMoved(r[1], r[2]);
            break;
        case kButton:
            input.mouseButton(r[3], r[4] != 0, r[1], r[2]);
            break;
        case kClose:
            input.closeRequested();
            break;
        default:
            break;
        }
    }

    // The page reports the key's place (its USB usage) and the character it
    // typed, in one event.
    void keyDown(std::uint16_t usage, std::uint32_t typed, HostInput& input) const {
        if ((modifiers_ & keys::kAlt) && usage == kUsageEnter) return; // the page's full-screen key
        keys::HostKey host;
        host.usage = usage;
        host.shiftState = static_cast<std::uint8_t>(modifiers_); // the page sends the BIOS bits
        host.typed = typed;
        if (const std::uint16_t code = keys::translate(host).code) input.key(code);
    }

    bool open_ = false;
    int modifiers_ = 0;
};

} // namespace

std::unique_ptr<Backend> makeWindowBackend(const Settings&) {
    return std::make_unique<WebBackend>();
}

bool windowDisplayAvailable(const Settings&, std::string*) {
    return true;
}

} // namespace pc

// The settings the page's address gives, as JSON for the page (see
// pc/src/address.h), in memory the page frees. The page asks before the
// program's constructors have run, while the environment can still be set,
// so this keeps to plain values and the heap.
extern "C" EMSCRIPTEN_KEEPALIVE char* pcWebAddressSettings(const char* query) {
    const std::string json = pc::address::toJson(pc::address::settingsFrom(query));
    char* out = static_cast<char*>(std::malloc(json.size() + 1));
    if (out) std::memcpy(out, json.c_str(), json.size() + 1);
    return out;
}
