// What the desktop-windows program shows, shared with its test.
#pragma once

#include "platform/types.h"

namespace desktop {

constexpr char kMainTitle[] = "Desktop Dialog";
constexpr char kSubTitle[] = "Sub Dialog";
constexpr char kHelpFile[] = "demo.hlp";  // in the Windows directory
constexpr char kHelpTitle[] = "Demo Help";
// "left top right bottom" of the drop-down's field in the dialog's client area.
constexpr char kFieldFile[] = "c:\\field.txt";
// The dialog's place on the screen; its client area starts inside its
// modal frame (4 pixels) and below its caption.
constexpr int kDialogLeft = 40, kDialogTop = 30;
constexpr int kClientLeft = kDialogLeft + 4, kClientTop = kDialogTop + 23;
// The exit code after OK: this plus the list's selection plus the
// drop-down's times kChoiceWeight.
constexpr int kExitBase = 10;
constexpr int kChoiceWeight = 20;

}  // namespace desktop
