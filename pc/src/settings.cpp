#include "pc/pc.h"
#include "pc/src/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc {
namespace {

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

void badValue(std::string_view program, const char* name, const char* value) {
    std::fprintf(stderr, "%.*s: ignoring %s=%s\n", static_cast<int>(program.size()), program.data(),
                 name, value);
}

} // namespace

Settings Settings::fromEnvironment(std::string_view programName) {
    Settings s;
    s.title = std::string(programName);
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
    if (!videoChosen) {
        if (s.hasScript)
            s.video = VideoBackend::Headless;
        else if ((env("DISPLAY") || env("WAYLAND_DISPLAY")) && sdlDisplayAvailable())
            s.video = VideoBackend::Sdl;
        else
            s.video = VideoBackend::None;
    }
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
        if (std::sscanf(v, "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &sec, &tail) == 6 &&
            mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 &&
            sec >= 0 && sec <= 59)
            s.startTime = v;
        else
            badValue(programName, "PC_TIME", v);
    }
    if (const char* v = env("PC_PRINTER")) s.printer = v;
    if (const char* v = env("PC_SOUND_LOG")) s.soundLog = v;
    if (const char* v = env("PC_DOS_VERSION")) {
        int major = 0, minor = 0;
        char tail;
        if (std::sscanf(v, "%d.%d%c", &major, &minor, &tail) == 2 && major >= 1 && major < 100 &&
            minor >= 0 && minor < 100) {
            s.dosMajor = major;
            s.dosMinor = minor;
        } else {
            badValue(programName, "PC_DOS_VERSION", v);
        }
    }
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
