// The option controls of the configuration dialog: the drop-down lists
// filled from the option tables, the check boxes, and the settings taken
// back from them.
#pragma once

#include "platform/win.h"

// Lists 215, 203, 214, 212, 213 filled and set, then the check boxes.
// activationDelayIndex follows the system's screen-save timeout.
void fillOptionControls();
// Set Password follows Password Protected, Time follows Calendar.
void enableDependentOptions();
// The open drop-down list, first in the order OK checks them, closed;
// false when none was open.
bool closeOpenDropDown();
// Every list position and check box into the settings.
void takeOverOptions();

// Commands 204 and 205: the flag's lowest bit inverted, its box set to it.
BOOL calendarToggled();
BOOL passwordProtectedToggled();
