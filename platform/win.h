// The platform API, the one header the program includes, in its sections.
#pragma once

#include "platform/ctl3d/ctl3d.h"      // three-dimensional dialogs
#include "platform/gdi/gdi.h"          // drawing
#include "platform/imaging/imaging.h"  // the JPEG and IMJ libraries
#include "platform/kernel/kernel.h"    // drive view, files, profile files, memory, resources
#include "platform/sound/sound.h"      // sound
#include "platform/types.h"
#include "platform/user/controls/list_controls.h"  // combo boxes, list box views, directory lists
#include "platform/user/dialogs/dialogs.h"         // dialogs and controls
#include "platform/user/help/help.h"               // WinHelp
#include "platform/user/user.h"                    // window manager, messages and timers
