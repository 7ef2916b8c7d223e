// The configuration dialog (template 2003): every option of the saver, the
// image location and file lists, the collections; OK saves them and
// installs the program as the system's screen saver.
#pragma once

#include "platform/win.h"

// 1 after OK, 0 after Cancel.
BOOL ConfigDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What OK and Demonstration save: the lists' positions, the check boxes,
// the shown directory and, with Image Display "Selection", the selection.
void takeOverDialogSettings();

// Asks for the preview pane to be drawn again (a WM_PAINT posted to the
// dialog), after the file to preview changed.
void requestPreviewRedraw();
