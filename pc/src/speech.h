// Announcements spoken through speech-dispatcher: each sentence is handed to
// its `spd-say`, started as a child with the sentence as one argument (no
// shell), one at a time so that they arrive in order. The program never waits
// for it: the next sentence is handed over from the event pump once the one
// before has gone, and an assertive one drops those still waiting and tells
// speech-dispatcher to cancel what it is saying. A host without
// speech-dispatcher (Windows, the browser, whose page has live regions
// instead) has speech_none.cpp: speech there says once that it has none.
#pragma once

#ifndef PC_PLATFORM_INSIDE
#error "pc/src is private to the platform layer; include pc/pc.h"
#endif

#include "pc/pc.h"

#include <cstdint>
#include <deque>
#include <string>
#include <sys/types.h>

namespace pc {

class Speech {
  public:
    // program names the program in messages and to speech-dispatcher;
    // command is the spd-say to run, looked up on PATH.
    explicit Speech(std::string program, std::string command = "spd-say");
    ~Speech(); // as finish()
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // False once spd-say could not be started: that was said on standard
    // error, once, and nothing more is tried.
    bool available() const { return available_; }
    void say(std::string utf8, Politeness politeness);
    // From the event pump: notices that spd-say has ended and starts the next.
    void idle();
    // A sentence is out or waiting: the pump must look again soon.
    bool busy() const { return child_ > 0 || !waiting_.empty(); }
    // At the end of the program: what waits is handed over, within about a
    // second altogether; a spd-say still running after that is stopped.
    void finish();

  private:
    struct Sentence {
        std::string text;
        bool interrupts;
    };
    void startNext();
    void ended(int status);
    void stopChild();

    std::string program_, command_;
    bool available_ = true;
    bool failureSaid_ = false;
    std::deque<Sentence> waiting_;
    pid_t child_ = -1;
    std::uint64_t childStartMs_ = 0;
};

} // namespace pc
