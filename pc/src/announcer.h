// What the programs announce, handed to whoever listens: the announcement
// log (PC_ANNOUNCE_LOG, one line per announcement: the machine's time in ms,
// "polite" or "assertive", the text), speech (PC_SPEECH) and a backend that
// takes them (the browser page).
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"
#include "pc/src/backend.h"
#include "pc/src/speech.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace pc {

// A sentence as listeners get it: UTF-8, control characters as spaces, runs
// of spaces as one, none at either end.
std::string announcementText(std::string_view cp437);

class Announcer {
  public:
    // Opens the log settings.announceLog names and readies speech when
    // settings.speech asks for it.
    Announcer(const Settings& settings, Backend& backend);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    bool listening() const {
        return log_ || (speech_ && speech_->available()) || backend_.announces();
    }
    void announce(std::string_view cp437, Politeness politeness, std::uint64_t nowMs);
    // From the event pump and the waits: speech hands over what waits.
    void idle() {
        if (speech_) speech_->idle();
    }
    bool busy() const { return speech_ && speech_->busy(); }
    // At the end of the program (also an end of its script): speech says
    // what waits, briefly, and the log is complete.
    void finish();

  private:
    Backend& backend_;
    std::FILE* log_ = nullptr;
    std::unique_ptr<Speech> speech_;
};

} // namespace pc
