// The platform API, the one header the program includes, in its sections.
#pragma once

#include "platform/types.h"
#include "platform/kernel/kernel.h"      // drive view, files, profile files, memory, resources
#include "platform/gdi/gdi.h"            // drawing
#include "platform/user/user.h"          // window manager, messages and timers
#include "platform/user/dialogs.h"       // dialogs and controls
#include "platform/user/list_controls.h" // combo boxes, list box views, directory lists
#include "platform/user/help.h"          // WinHelp
#include "platform/sound/sound.h"        // sound
#include "platform/ctl3d/ctl3d.h"        // three-dimensional dialogs
#include "platform/imaging/imaging.h"    // the JPEG and IMJ libraries
