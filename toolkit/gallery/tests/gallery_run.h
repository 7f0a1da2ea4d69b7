// One run of the gallery program under an input script, with the
// screen-text finder over the snapshots it wrote.
#pragma once

#include "pc/testkit/script_run.h"

#include <string>

namespace kvltest {

struct GalleryRun : pc::testkit::ScriptRun {
    GalleryRun(const std::string& name, const std::string& script)
        : ScriptRun("gallery", name, script) {}
};

} // namespace kvltest
