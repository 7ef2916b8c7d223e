// Places a dialog in the middle of the screen as it opens.
#pragma once

#include "platform/win.h"

// Left edge (screen width - dialog width) / 2, top edge likewise, each a
// signed division; size and z-order unchanged.
void centreDialog(HWND dialog);
