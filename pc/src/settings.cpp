/*
 * Builds a Settings value from named variables, taken either from the process environment or from
 * lines of text. Both entry points hand a lookup function to fromVariables, which does the
 * interpreting, so the two sources obey the same rules. Later choices rest on earlier ones: the
 * script bears on the default video, and the video decides the default clock. A value that fails
 * its check is reported on stderr and the default stands.
 */
#include "pc/pc.h"
#include "pc/src/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace pc {
namespace {

// DOS writes 3.30 as "3.3": a one-digit minor version is tenths.
bool parseDosVersion(const char* v, int& major, int& minor) {
    // One or two characters must stand on each side of the dot, and the loop below insists on
    // digits. So "3.3" and "3.30" both give minor 30, "3.03" gives 3, and "3" is refused.
    const char* dot = std::strchr(v, '.');
    if (!dot || dot == v || dot - v > 2) return false;
    const std::size_t minorDigits = std::strlen(dot + 1);
    if (minorDigits < 1 || minorDigits > 2) return false;
    for (const char* c = v; *c; ++c)
        if (c != dot && (*c < '0' || *c > '9')) return false;
    major = std::atoi(v);
    minor = std::atoi(dot + 1) * (minorDigits == 1 ? 10 : 1);
    return major >= 1;
}

void badValue(std::string_view program, const char* name, const char* value) {
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    std::fprintf(stderr, "%.*s: ignoring %s=%s\n", static_cast<int>(program.size()), program.data(),
                 name, value);
}

// Whether DISPLAY or WAYLAND_DISPLAY names a display to reach; Windows
// always has its desktop.
bool displayNamed(const char* display, const char* wayland) {
#ifdef _WIN32
    (void)display;
    (void)wayland;
    return true;
#else
    return display || wayland;
#endif
}

} // namespace

Settings Settings::fromEnvironment(std::string_view programName, std::string_view windowTitle,
                                   std::string_view windowClass) {
    Settings s = fromVariables(
        programName, [](const char* name) { return std::getenv(name); }, windowClass);
    s.windowTitle = std::string(windowTitle);
    s.endOnSignals = true;
    return s;
}

Settings Settings::fromText(std::string_view programName, std::string_view text) {
    std::map<std::string, std::string, std::less<>> values;
    while (!text.empty()) {
        // Without a final newline find gives npos, which min turns into the rest of the text; the
        // clamp below likewise keeps remove_prefix from passing the end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t eq = line.find('=');
        // Only the first = splits, so A=b=c stores b=c under A. A line without one is skipped, and
        // a repeated name keeps its last value.
        if (eq != std::string_view::npos)
            values[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    }
    return fromVariables(programName, [&values](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    });
}

Settings Settings::fromVariables(std::string_view programName,
                                 const std::function<const char*(const char*)>& variable,
                                 std::string_view windowClass) {
    // An empty value counts as unset, so "PC_SCALE=" keeps the default without a complaint.
    auto env = [&variable](const char* name) -> const char* {
        const char* v = variable(name);
        return v && *v ? v : nullptr;
    };
    Settings s;
    s.title = std::string(programName);
    s.windowClass = std::string(windowClass); // before the display is asked: it names the window
    if (const char* v = env("PC_SCRIPT")) {
        s.scriptPath = v;
        s.hasScript = true;
    }
    bool videoChosen = false;
    if (const char* v = env("PC_VIDEO")) {
        videoChosen = true;
        if (!std::strcmp(v, "sdl"))
            s.video = VideoBackend::Sdl;
        else if (!std::strcmp(v, "headless"))
            s.video = VideoBackend::Headless;
        else if (!std::strcmp(v, "none"))
            s.video = VideoBackend::None;
        else {
            badValue(programName, "PC_VIDEO", v);
            videoChosen = false;
        }
    }
    // Reached when PC_VIDEO is unset or unknown. The script is looked at first, so a scripted run
    // goes headless without asking for a display; otherwise a failed search leaves its cause in
    // noWindowReason, which then selects None.
    if (!videoChosen) {
        if (s.hasScript)
            s.video = VideoBackend::Headless;
        else if (!displayNamed(env("DISPLAY"), env("WAYLAND_DISPLAY")))
            s.noWindowReason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        else if (std::string why; windowDisplayAvailable(s, &why))
            s.video = VideoBackend::Sdl;
        else
            s.noWindowReason = "the window system cannot be reached (" + why + ")";
        if (!s.noWindowReason.empty()) s.video = VideoBackend::None;
    }
    // PC_SCRIPT alone gives headless video and so the virtual clock; with PC_VIDEO=sdl beside it
    // the clock is real. PC_CLOCK overrides either.
    s.clock = s.video == VideoBackend::Headless ? ClockKind::Virtual : ClockKind::Real;
    if (const char* v = env("PC_CLOCK")) {
        if (!std::strcmp(v, "virtual"))
            s.clock = ClockKind::Virtual;
        else if (!std::strcmp(v, "real"))
            s.clock = ClockKind::Real;
        else
            badValue(programName, "PC_CLOCK", v);
    }
    if (const char* v = env("PC_TIME")) {
        int y, mo, d, h, mi, sec;
        char tail;
        // The %c catches trailing text: 1990-01-02T03:04:05 converts six fields and passes, but
        // with a Z behind it seven convert and it is refused.
        if (std::sscanf(v, "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &sec, &tail) == 6 &&
            mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 &&
            sec >= 0 && sec <= 59)
            s.startTime = v;
        else
            badValue(programName, "PC_TIME", v);
    }
    if (const char* v = env("PC_PRINTER")) s.printer = v;
    if (const char* v = env("PC_SOUND_LOG")) s.soundLog = v;
    if (const char* v = env("PC_ANNOUNCE_LOG")) s.announceLog = v;
    if (const char* v = env("PC_SPEECH")) {
        if (!std::strcmp(v, "1"))
            s.speech = true;
        else if (std::strcmp(v, "0") != 0)
            badValue(programName, "PC_SPEECH", v);
    }
    if (const char* v = env("PC_DOS_VERSION")) {
        int major = 0, minor = 0;
        if (parseDosVersion(v, major, minor)) {
            // Copied only on success: for "0.5" the parser has already filled in 0 and 50 when it
            // refuses.
            s.dosMajor = major;
            s.dosMinor = minor;
        } else {
            badValue(programName, "PC_DOS_VERSION", v);
        }
    }
    // Any non-empty value but exactly 0 turns this on, unlike PC_SPEECH, which accepts only 0 and
    // 1.
    if (const char* v = env("PC_MOUSE")) s.mouse = std::strcmp(v, "0") != 0;
    if (const char* v = env("PC_SCALE")) {
        int scale = std::atoi(v);
        if (scale >= 1 && scale <= 16)
            s.scale = scale;
        else
            badValue(programName, "PC_SCALE", v);
    }
    if (const char* v = env("PC_FIRST_FRAME_LOG")) s.firstFrameLog = v;
    if (const char* v = env("PC_FULLSCREEN")) s.fullscreen = std::strcmp(v, "0") != 0;
    return s;
}

} // namespace pc
