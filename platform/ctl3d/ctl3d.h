// CTL3D: the three-dimensional look of the program's dialogs.
//
// Registrations are counted per task: the look applies while at least one
// registration stands and automatic subclassing has been asked for.
#pragma once

#include "platform/types.h"

BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);    // FALSE when nothing is registered
BOOL Ctl3dAutoSubclass(HINSTANCE instance);  // FALSE while unregistered
// The system colours changed: every window is drawn again in the new ones.
BOOL Ctl3dColorChange();
