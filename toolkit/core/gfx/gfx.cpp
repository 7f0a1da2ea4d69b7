#include "toolkit/core/gfx/gfx.h"
