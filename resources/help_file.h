// The help file vantelle.hlp, compiled in from resources/vantelle_hlp.txt;
// the help viewer writes it to the Windows directory on first use.
#pragma once

#include "platform/win.h"

extern const char helpFileText[];
extern const DWORD helpFileSize;
