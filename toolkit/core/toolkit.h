// Everything of the toolkit core in one include.
#pragma once

#include "toolkit/core/app.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/drawing.h"
#include "toolkit/core/event.h"
#include "toolkit/core/frame.h"
#include "toolkit/core/geometry.h"
#include "toolkit/core/globals.h"
#include "toolkit/core/group.h"
#include "toolkit/core/screen_mode.h"
#include "toolkit/core/session.h"
#include "toolkit/core/version.h"
#include "toolkit/core/view.h"
#include "toolkit/core/window.h"
