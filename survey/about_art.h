// The about box's picture and logo, made at build time from the character
// pictures in survey/art by makeruns.
#pragma once

#include "toolkit/services/about_box.h"

namespace survey {

extern const kvl::RunImage aboutPicture; // 200 x 60
extern const kvl::RunImage aboutLogo;    // 100 x 100

} // namespace survey
