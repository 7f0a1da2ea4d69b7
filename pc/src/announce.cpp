/*
 * Carries a program's sentence to the listeners present: log, backend and speech. The free
 * functions look up the current machine and do nothing without one; the class cleans the text
 * once, so that all listeners get the same UTF-8 string.
 */
#include "pc/src/announcer.h"

#include "pc/src/keys.h"
#include "pc/src/machine_impl.h"

#include <cerrno>
#include <cstring>

namespace pc {

std::string announcementText(std::string_view cp437) {
    std::string out;
    bool space = false;
    for (const char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            // Only noted here and written before the next visible character, so leading and
            // trailing blanks vanish.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        const std::uint32_t u = keys::unicodeFromCp437(byte);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

Announcer::Announcer(const Settings& settings, Backend& backend) : backend_(backend) {
    if (!settings.announceLog.empty()) {
        log_ = std::fopen(settings.announceLog.c_str(), "w");
        // Not fatal: log_ stays null and the other listeners still work.
        if (!log_)
            std::fprintf(stderr, "%s: cannot write the announcement log %s: %s\n",
                         settings.title.c_str(), settings.announceLog.c_str(),
                         std::strerror(errno));
    }
    if (settings.speech) speech_ = std::make_unique<Speech>(settings.title);
}

Announcer::~Announcer() {
    // Must come before fclose, since it flushes the log.
    finish();
    if (log_) std::fclose(log_);
}

void Announcer::announce(std::string_view cp437, Politeness politeness, std::uint64_t nowMs) {
    if (!listening()) return;
    std::string text = announcementText(cp437);
    // A sentence of blanks alone reaches no listener.
    if (text.empty()) return;
    const char* level = politeness == Politeness::Assertive ? "assertive" : "polite";
    if (log_) {
        std::fprintf(log_, "%llu %s %s\n", static_cast<unsigned long long>(nowMs), level,
                     text.c_str());
        // Flushed per line, so the log can be followed during the run and keeps its lines if the
        // program dies.
        std::fflush(log_);
    }
    if (backend_.announces()) backend_.announce(text, politeness == Politeness::Assertive);
    // Last, because the move gives the text away.
    if (speech_) speech_->say(std::move(text), politeness);
}

void Announcer::finish() {
    if (speech_) speech_->finish();
    if (log_) std::fflush(log_);
}

void announce(std::string_view text, Politeness politeness) {
    if (!haveMachine()) return;
    Machine::Impl& m = current();
    // The clock counts microseconds; the log wants milliseconds.
    m.announcer.announce(text, politeness, m.clock.nowUs() / 1000);
}

bool announcing() {
    return haveMachine() && current().announcer.listening();
}

} // namespace pc
