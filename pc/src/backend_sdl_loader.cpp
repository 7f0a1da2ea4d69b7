// The window backend lives in a module of its own (pc_sdl.so, beside the
// programs), loaded at the first call: a headless run never loads SDL and
// the dozens of libraries SDL brings.
#include "pc/src/backend.h"

#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace pc {
namespace {

using MakeBackend = Backend* (*)(const Settings*);
using DisplayAvailable = bool (*)(const Settings*, std::string*);

struct Module {
    MakeBackend make = nullptr;
    DisplayAvailable available = nullptr;
    std::string error;
};

const char* buildTreeModule = nullptr;

std::string executableDirectory() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string p(path.data(), static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/'));
}

const Module& module() {
    static const Module loaded = [] {
        Module m;
        // Beside the program (the build tree), where the installation puts
        // it, then where the build put it for a test.
        const std::string here = executableDirectory();
        std::vector<std::string> places{here + "/pc_sdl.so", here + "/" PC_SDL_INSTALLED};
        if (buildTreeModule) places.emplace_back(buildTreeModule);
        void* handle = nullptr;
        for (const std::string& place : places) {
            // Bound lazily, as a program linked with SDL is: binding all of
            // SDL's libraries at once costs tens of milliseconds of start.
            handle = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
            if (handle) break;
            if (m.error.empty()) m.error = dlerror();
        }
        if (!handle) return m;
        m.make = reinterpret_cast<MakeBackend>(dlsym(handle, "pcSdlMakeBackend"));
        m.available = reinterpret_cast<DisplayAvailable>(dlsym(handle, "pcSdlDisplayAvailable"));
        if (!m.make || !m.available) {
            m.error = "pc_sdl.so is not the window module";
            m.make = nullptr;
            m.available = nullptr;
        } else {
            m.error.clear();
        }
        return m; // never unloaded: its code runs until the end
    }();
    return loaded;
}

} // namespace

void setBuildTreeWindowModule(const char* path) {
    buildTreeModule = path;
}

std::unique_ptr<Backend> makeWindowBackend(const Settings& settings) {
    const Module& m = module();
    if (!m.make) return nullptr;
    return std::unique_ptr<Backend>(m.make(&settings));
}

bool windowDisplayAvailable(const Settings& settings, std::string* why) {
    const Module& m = module();
    if (!m.available) {
        if (why) *why = "the window module cannot be loaded: " + m.error;
        return false;
    }
    return m.available(&settings, why);
}

} // namespace pc
