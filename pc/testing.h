// Hooks for tests that run a machine in-process: input from outside the
// script, the virtual clock, and what the speaker played.
#pragma once

#include "pc/pc.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc::testing {

// A headless machine with the virtual clock, current while it lives. The
// script (text, not a path) drives input as under PC_SCRIPT; when it is
// exhausted and the code waits for input again, ScriptEnded is thrown.
Settings headlessSettings(const std::string& script = {});

class HeadlessMachine {
  public:
    explicit HeadlessMachine(const std::string& script = {});
    explicit HeadlessMachine(const Settings& settings);
    Machine& machine() { return machine_; }

  private:
    Machine machine_;
};

// Reads an input script as PC_SCRIPT would: the message naming its first
// malformed line, or empty when it is well formed.
std::string scriptError(const std::string& text);

// Host input as a window would deliver it.
void hostKey(std::uint16_t code);
void hostMouseMove(int x, int y);
void hostMouseButton(int buttonBit, bool down);
void hostClose();

// Virtual clock: lets time pass as a program's delay would.
void advanceMs(unsigned ms);

// Real clock: how many times the machine has blocked on its backend.
std::uint64_t hostWaits();

// What the speaker sounded, as the sound log has it, which of the
// program's tones it was (counting from 1), and to the microsecond.
struct Tone {
    std::uint64_t startMs;
    unsigned hz;
    std::uint64_t durationMs;
    std::uint64_t switchedOn = 0;
    std::uint64_t startUs = 0, lengthUs = 0;
};
// From now on while the current machine lives, keeps the last `capacity`
// tones its speaker sounds for tones(); nothing is kept without it.
void recordTones(std::size_t capacity = 4096);
std::vector<Tone> tones();
struct SpeakerCounts {
    std::uint64_t switchedOn;    // tones the program switched on
    std::uint64_t sounded;       // of them, the tones that sounded
    std::uint64_t droppedSteps;  // sweep steps that gave way to others
    std::uint64_t droppedOwn;    // tones on their own that found no room
    std::uint64_t longestWaitUs; // the most one waited behind the others
};
SpeakerCounts speakerCounts();

// Builds the picture the window would get for the shown page (palette
// conversion and the pointer overlay), as presenting does; for benchmarks.
const std::uint32_t* prepareFrame();

// Presents what changed on the shown page now, as a wait does, to the
// machine's backend (a window too); for benchmarks of the whole present.
void presentNow();

} // namespace pc::testing
