// Placing a dialog as it opens.
#pragma once

#include "platform/win.h"

// Moves the dialog to the centre of the screen, its size and z-order kept.
void centreDialog(HWND dialog);
