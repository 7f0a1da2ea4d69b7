// The window of the browser build: the page's canvas, its keyboard and mouse
// events and a Web Audio square wave. The page side is web/platform.js; this
// is the only file of the project that sees emscripten.
#include "pc/src/backend.h"

#include "pc/pc.h"
#include "pc/src/keys.h"

#include <emscripten.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <spawn.h>

namespace pc {
namespace {

// The page's queue of host events, one record of six numbers each: kind,
// then by kind (key: USB usage, typed character, modifier bits; mouse:
// x, y, button bit, down).
enum EventKind { kNone = 0, kKey = 1, kMove = 2, kButton = 3, kClose = 4 };

EM_JS(void, pcWebOpen, (int width, int height), { Module.pc.open(width, height); });
EM_JS(void, pcWebClose, (), { Module.pc.close(); });
EM_JS(void, pcWebPresent, (const std::uint32_t* rgb), { Module.pc.present(rgb); });
EM_JS(int, pcWebNextEvent, (int* record), { return Module.pc.nextEvent(record); });
EM_JS(void, pcWebToneBegin, (unsigned hz), { Module.pc.toneBegin(hz); });
EM_JS(void, pcWebToneEnd, (double lengthUs), { Module.pc.toneEnd(lengthUs); });
// Sleeps in the browser's event loop until an event or the time-out.
EM_ASYNC_JS(void, pcWebWait, (int timeoutMs), { await Module.pc.wait(timeoutMs); });

// The page's modifier bits, as the BIOS shift state holds them.
enum PageModifier : int {
    kRightShift = 0x01,
    kLeftShift = 0x02,
    kCtrl = 0x04,
    kAlt = 0x08,
    kNumLock = 0x20,
    kCapsLock = 0x40
};

constexpr std::uint16_t kUsageEnter = 40;
constexpr std::uint16_t kUsageKeypad1 = 89;
constexpr std::uint16_t kUsageKeypad5 = 93;
constexpr std::uint16_t kUsageKeypad0 = 98;
constexpr std::uint16_t kUsageKeypadPeriod = 99;

bool isKeypadDigit(std::uint16_t usage) {
    return usage >= kUsageKeypad1 && usage <= kUsageKeypadPeriod;
}

char keypadChar(std::uint16_t usage) {
    if (usage == kUsageKeypadPeriod) return '.';
    if (usage == kUsageKeypad0) return '0';
    return static_cast<char>('1' + (usage - kUsageKeypad1));
}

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

    void present(const std::uint32_t* rgb, int, int) override {
        if (open_) pcWebPresent(rgb);
    }

    void poll(HostInput& input) override {
        std::array<int, 6> r{};
        while (pcWebNextEvent(r.data()) != kNone)
            handle(r, input);
        input.modifiers(static_cast<std::uint8_t>(modifiers_));
    }

    void wait(int timeoutMs, int) override { // a page gets no signals
        if (timeoutMs > 0) pcWebWait(timeoutMs);
    }

    void toneBegin(unsigned hz) override { pcWebToneBegin(hz); }
    void toneEnd(std::uint64_t lengthUs) override { pcWebToneEnd(static_cast<double>(lengthUs)); }

    // A page cannot move the pointer; the driver's position is its own.
    void warpMouse(int, int) override {}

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
        const bool alt = modifiers_ & kAlt;
        const bool ctrl = modifiers_ & kCtrl;
        const bool shift = modifiers_ & (kLeftShift | kRightShift);
        const bool numLock = modifiers_ & kNumLock;
        if (alt && usage == kUsageEnter) return; // the page's full-screen key
        const bool keypadTypes = isKeypadDigit(usage) && numLock != shift;
        if (usage == kUsageKeypad5 && !keypadTypes)
            return; // keypad 5 gives a code only when it types
        const std::uint8_t scan = keys::scanOfUsage(usage);
        if (!scan) return;
        const keys::Key* key = keys::byScan(scan);
        if (!key) return;
        if (alt || ctrl) {
            // Hot keys follow the letter printed on the key, whatever the layout.
            if (key->typesText && typed < 128 && std::isalpha(static_cast<int>(typed))) {
                const char letter = static_cast<char>(std::tolower(static_cast<int>(typed)));
                if (const keys::Key* byLetter = keys::byChar(letter, nullptr)) key = byLetter;
            }
            if (const std::uint16_t code = keys::codeFor(*key, alt ? keys::kAlt : keys::kCtrl))
                input.key(code);
            return;
        }
        if (keypadTypes) {
            input.key(static_cast<std::uint16_t>(scan << 8 | keypadChar(usage)));
            return;
        }
        if (key->typesText) {
            if (const std::uint8_t c = keys::cp437FromUnicode(typed))
                input.key(static_cast<std::uint16_t>(scan << 8 | c));
            return;
        }
        if (const std::uint16_t code = keys::codeFor(*key, shift ? keys::kShift : 0))
            input.key(code);
    }

    bool open_ = false;
    int modifiers_ = 0;
};

} // namespace

// A page starts no programs: a piped printer (PC_PRINTER=|command) fails to
// start, as a command missing from PATH does.
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}

// The window of this build is the page's canvas.
std::unique_ptr<Backend> makeSdlBackend(const Settings&) {
    return std::make_unique<WebBackend>();
}

bool sdlDisplayAvailable(std::string*) {
    return true;
}

} // namespace pc
