// WinHelp: the help viewer of this system, a top-level window that shows
// one topic of a help file at a time.
//
// A help file is text: a line "#topic CONTEXT TITLE" begins a topic, the
// lines after it are its text (lines next to each other make a paragraph,
// an empty line ends one, a line starting with "- " starts a new line),
// and lines starting with ';' are comments. The first topic is the index.
// A bare file name is the program's resource of type "HELP" with that
// name, so the guide shown is always the running version's; without one,
// the file of that name in the Windows directory.
#pragma once

#include "platform/types.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;

// HELP_INDEX shows the index, HELP_CONTEXT the topic of context data (the
// index when there is none), HELP_QUIT closes the viewer. FALSE when the
// file is missing, unreadable or holds no topic, and for other commands.
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);
