// Enter in the image location list opens the entry with the focus, as a
// double-click does, instead of pressing a button of the dialog: while the
// list has the focus, directoryListKeyProc stands in front of its own
// window procedure.
#pragma once

#include "platform/win.h"

LRESULT directoryListKeyProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

// On the list's LBN_SETFOCUS; nothing when already in front, or when its
// procedure instance cannot be made.
void putKeysInFrontOfDirectoryList();
// On LBN_KILLFOCUS and when the dialog ends; nothing when not in front.
void giveDirectoryListItsKeysBack();
