#include "pc/src/speech.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace pc {
namespace {

// spd-say hands a sentence over and ends at once; one still running after
// this has met a speech-dispatcher that does not answer.
constexpr std::uint64_t kGiveUpMs = 10000;
constexpr std::uint64_t kFinishMs = 1000;
// Sentences waiting behind a slow speech-dispatcher: the oldest go first.
constexpr std::size_t kMostWaiting = 32;

// Starts argv[0] (found on PATH) with its standard streams on /dev/null: its
// messages would interleave with the program's own, and a failure is told
// by its exit status. 0, or the error that kept it from starting.
int spawnQuietly(char* const argv[], pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

std::uint64_t monotonicMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

Speech::Speech(std::string program, std::string command)
    : program_(std::move(program)), command_(std::move(command)) {}

Speech::~Speech() {
    finish();
}

void Speech::say(std::string utf8, Politeness politeness) {
    if (!available_) return;
    const bool interrupts = politeness == Politeness::Assertive;
    if (interrupts) waiting_.clear();
    if (waiting_.size() >= kMostWaiting) waiting_.pop_front();
    waiting_.push_back({std::move(utf8), interrupts});
    idle();
}

void Speech::idle() {
    if (child_ > 0) {
        int status = 0;
        const pid_t done = waitpid(child_, &status, WNOHANG);
        if (done == child_) {
            child_ = -1;
            ended(status);
        } else if (done < 0) {
            child_ = -1; // not ours to wait for any more
        } else if (monotonicMs() - childStartMs_ > kGiveUpMs) {
            stopChild();
            if (!failureSaid_)
                std::fprintf(stderr, "%s: speech-dispatcher does not answer; spd-say stopped\n",
                             program_.c_str());
            failureSaid_ = true;
        }
    }
    if (child_ <= 0 && !waiting_.empty()) startNext();
}

void Speech::startNext() {
    const Sentence sentence = std::move(waiting_.front());
    waiting_.pop_front();
    // The sentence is one argument behind "--": whatever it holds, spd-say
    // reads it as text, never as an option.
    std::vector<std::string> args = {command_, "-N", program_, "-P", "message"};
    if (sentence.interrupts) args.push_back("-C");
    args.push_back("--");
    args.push_back(sentence.text);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = spawnQuietly(argv.data(), pid);
    if (rc != 0) {
        std::fprintf(stderr,
                     "%s: no speech: %s cannot be started (%s); install speech-dispatcher\n",
                     program_.c_str(), command_.c_str(), std::strerror(rc));
        available_ = false;
        waiting_.clear();
        return;
    }
    child_ = pid;
    childStartMs_ = monotonicMs();
}

void Speech::ended(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    if (!failureSaid_) {
        std::fprintf(stderr, "%s: speech-dispatcher did not take an announcement (%s %s %d)\n",
                     program_.c_str(), command_.c_str(),
                     WIFEXITED(status) ? "ended with status" : "ended by signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    }
    failureSaid_ = true;
}

void Speech::stopChild() {
    kill(child_, SIGKILL);
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
}

void Speech::finish() {
    const std::uint64_t deadline = monotonicMs() + kFinishMs;
    while (busy() && monotonicMs() < deadline) {
        idle();
        if (child_ > 0) poll(nullptr, 0, 5); // spd-say takes some milliseconds
    }
    waiting_.clear();
    if (child_ > 0) stopChild();
}

} // namespace pc
