/*
 * Captures what SDL's disk audio driver plays and compares it with a list of tones. DiskAudio
 * makes a named pipe and points SDL at it through environment variables, so it has to exist before
 * the machine that is to play into it. A reader thread gathers the bytes until stop() wakes and
 * joins it, and only then does samples() look at them. The comparison cuts the samples into
 * stretches at silences and the tones into runs at gaps, pairs the two by position and describes
 * each mismatch in words.
 */
#include "pc/testkit/sound.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pc::testkit {

DiskAudio::DiskAudio(std::string path) : path_(std::move(path)) {
    // mkfifo fails when something already exists at the path, so a leftover from an earlier run
    // goes first.
    std::filesystem::remove(path_);
    // Opened for reading and writing, the pipe never ends while the
    // driver's opens come and go.
    if (::mkfifo(path_.c_str(), 0600) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0 ||
        (pipe_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC)) < 0)
        throw std::system_error(errno, std::generic_category(), "the disk driver's pipe");
    // The thread starts after both pipes are open because read() copies their descriptors once, at
    // its start.
    reader_ = std::thread([this] { read(); });
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
}

DiskAudio::~DiskAudio() {
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    // The thread is joined before the descriptors close; otherwise it could still be polling them.
    stop();
    for (int fd : {pipe_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

void DiskAudio::read() {
    char buffer[65536];
    pollfd fds[2] = {{pipe_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
            if (n > 0) bytes_.append(buffer, static_cast<std::size_t>(n));
            continue; // what is in the pipe comes first
        }
        // Reached only when the pipe had nothing to read, so bytes written before stop() are all
        // kept. The wake byte stays in its own pipe until then, and poll reports it again each
        // round.
        if (fds[1].revents & POLLIN) return;
    }
}

// Does nothing the second time, since a joined thread is no longer joinable: samples() and then
// the destructor can both call it.
void DiskAudio::stop() {
    if (!reader_.joinable()) return;
    const char wake = 1;
    // The thread polls without a timeout, so without this byte the join would wait for ever.
    if (::write(wake_[1], &wake, 1) != 1) std::abort();
    reader_.join();
}

Settings DiskAudio::machineSettings() {
    Settings s;
    s.video = VideoBackend::Sdl;
    s.clock = ClockKind::Real;
    return s;
}

// bytes_ has no lock; joining the thread first is what makes it readable here. It also ends the
// capture for good. An odd last byte is dropped: 5 bytes give 2 samples.
std::vector<std::int16_t> DiskAudio::samples() {
    stop();
    std::vector<std::int16_t> out(bytes_.size() / 2);
    std::memcpy(out.data(), bytes_.data(), out.size() * 2);
    return out;
}

namespace {

// A stretch of sound: [from, from + samples).
struct Sounding {
    std::size_t from;
    std::size_t samples;
};

// The stretches between silences of at least `gap` samples.
std::vector<Sounding> soundings(const std::vector<std::int16_t>& samples, std::size_t gap) {
    std::vector<Sounding> out;
    // Starting at `gap` makes the first sound open a stretch, even at index 0, so out.back() is
    // never asked of an empty list.
    std::size_t quiet = gap; // silence since the last sound
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) {
            ++quiet;
            continue;
        }
        // With a gap of 220, sound at 0 to 99 and again at 200 is one stretch of 201 samples, its
        // short silence included.
        if (quiet >= gap)
            out.push_back({i, 1});
        else
            out.back().samples = i + 1 - out.back().from;
        quiet = 0;
    }
    return out;
}

// Twice the waves of a square wave from `from` to `to`.
int waveChanges(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int changes = 0;
    for (std::size_t i = from + 1; i < to && i < samples.size(); ++i)
        changes += (samples[i] > 0) != (samples[i - 1] > 0);
    return changes;
}

// Tones in runs with less than `gapUs` between them.
std::vector<std::vector<testing::Tone>> runsOf(const std::vector<testing::Tone>& tones,
                                               std::uint64_t gapUs) {
    std::vector<std::vector<testing::Tone>> runs;
    for (const testing::Tone& t : tones) {
        // Takes the tones in order of start. After a tone from 0 to 10000 us, one at 14999 joins
        // its run and one at 15000 opens the next.
        if (runs.empty() ||
            t.startUs >= runs.back().back().startUs + runs.back().back().lengthUs + gapUs)
            runs.emplace_back();
        runs.back().push_back(t);
    }
    return runs;
}

// How a stretch of sound differs from a run of tones, its first at the
// stretch's start.
std::string differences(const std::vector<std::int16_t>& samples, const Sounding& sounding,
                        const std::vector<testing::Tone>& run, std::size_t slack) {
    // Turns a time into a sample offset from the run's first tone, rounded down: 100000 us later
    // is 4410 samples. The subtraction is unsigned, so `us` may not lie before that tone.
    const auto at = [&](std::uint64_t us) {
        return static_cast<std::size_t>((us - run.front().startUs) * DiskAudio::kRate / 1000000);
    };
    std::ostringstream out;
    const std::size_t length = at(run.back().startUs + run.back().lengthUs);
    // Slack is added on either side rather than subtracted, as unsigned lengths would wrap below
    // zero.
    if (sounding.samples + slack < length || sounding.samples > length + slack)
        out << "sounds " << sounding.samples << " samples, not " << length << "; ";
    for (const testing::Tone& t : run) {
        const std::size_t from = sounding.from + at(t.startUs);
        const std::size_t to = sounding.from + at(t.startUs + t.lengthUs);
        // A wave changes twice: 440 Hz over 4410 samples gives 88 changes, and 86 to 90 pass.
        const double expected = 2.0 * t.hz * static_cast<double>(to - from) / DiskAudio::kRate;
        const int changes = waveChanges(samples, from, to);
        std::size_t silent = 0;
        for (std::size_t i = from; i < to && i < samples.size(); ++i)
            silent += samples[i] == 0;
        if (silent > 1 || to > samples.size())
            out << t.hz << " Hz at " << t.startMs << " ms: " << silent << " samples silent; ";
        if (changes < expected - 2 || changes > expected + 2)
            out << t.hz << " Hz at " << t.startMs << " ms: " << changes << " changes, not "
                << expected << "; ";
    }
    return out.str();
}

} // namespace

std::string differences(const std::vector<std::int16_t>& samples,
                        const std::vector<testing::Tone>& tones) {
    const auto runs = runsOf(tones, 5000);
    // 220 samples, the same 5 ms as the 5000 us above; the two must agree for stretches and runs
    // to pair up.
    const auto heard = soundings(samples, DiskAudio::kRate * 5 / 1000);
    std::ostringstream out;
    if (heard.size() != runs.size())
        out << heard.size() << " stretches of sound for " << runs.size() << " runs of tones; ";
    for (std::size_t i = 0; i < runs.size() && i < heard.size(); ++i)
        if (std::string d = differences(samples, heard[i], runs[i], 2); !d.empty())
            out << "run " << i << ": " << d;
    return out.str();
}

} // namespace pc::testkit
