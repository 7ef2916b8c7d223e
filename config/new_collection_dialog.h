// The New Collection dialog (template 110), which names the current
// collection, and the Name Collection button that opens it. An empty name
// deletes the collection; the name of another collection merges the two.
#pragma once

#include "platform/win.h"

// 1 for OK, the typed name and imageDirectory then in the current
// collection; 0 for Cancel.
BOOL NewCollectionDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Button 1027 of the configuration dialog; the dialog's answer.
BOOL nameCollection();
