// Speech where there is no speech-dispatcher to hand sentences to: said once,
// on the first sentence, and nothing more is tried.
#include "pc/src/speech.h"

#include <cstdio>

namespace pc {

Speech::Speech(std::string program, std::string command)
    : program_(std::move(program)), command_(std::move(command)) {}

Speech::~Speech() = default;

void Speech::say(std::string, Politeness) {
    if (!available_) return;
    std::fprintf(stderr, "%s: no speech: this build has no speech-dispatcher\n", program_.c_str());
    available_ = false;
}

void Speech::idle() {}

void Speech::finish() {}

} // namespace pc
