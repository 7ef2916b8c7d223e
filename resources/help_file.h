// The help file vantelle.hlp, compiled in from resources/vantelle_hlp.txt;
// the help viewer reads it from the program, never from a copy on disk.
#pragma once

#include "platform/win.h"

extern const char helpFileText[];
extern const DWORD helpFileSize;
