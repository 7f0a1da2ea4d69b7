#include "pc/src/backend.h"

#include "pc/src/signals.h"

namespace pc {
namespace {

// No window: the pages are the picture, snapshots read them directly.
class HeadlessBackend final : public Backend {
  public:
    bool openPicture(int, int) override { return true; }
    void closePicture() override {}
    void present(const std::uint32_t*, int, int) override {}
    void poll(HostInput&) override {}
    // Only called under the real clock: nothing can arrive, so just sleep.
    void wait(int ms, WakeHandle wake) override { sleepOrWake(ms, wake); }
    void toneBegin(unsigned, std::uint64_t) override {}
    void toneEnd(std::uint64_t) override {}
    void warpMouse(int, int) override {}
    bool hasDisplay() const override { return true; }
    std::string error() const override { return {}; }
};

// No graphics adapter at all.
class NoneBackend final : public Backend {
  public:
    bool openPicture(int, int) override { return false; }
    void closePicture() override {}
    void present(const std::uint32_t*, int, int) override {}
    void poll(HostInput&) override {}
    // Nothing can arrive here either: a program waiting for a key sleeps.
    void wait(int ms, WakeHandle wake) override { sleepOrWake(ms, wake); }
    void toneBegin(unsigned, std::uint64_t) override {}
    void toneEnd(std::uint64_t) override {}
    void warpMouse(int, int) override {}
    bool hasDisplay() const override { return false; }
    std::string error() const override { return "no graphics adapter (PC_VIDEO=none)"; }
};

} // namespace

std::unique_ptr<Backend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}
std::unique_ptr<Backend> makeNoneBackend() {
    return std::make_unique<NoneBackend>();
}

} // namespace pc
