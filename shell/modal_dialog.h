// A dialog of this program run modally: its procedure is called through a
// procedure instance made for it, as the layer's dialogs expect.
#pragma once

#include <optional>

#include "platform/win.h"

// DialogBox's result for the dialog of that template; none when the
// instance could not be made.
std::optional<int> runModalDialog(HINSTANCE instance, UINT templateId, HWND owner,
                                  DLGPROC procedure);
