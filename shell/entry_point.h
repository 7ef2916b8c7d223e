// The task's entry point: start-up, the saver and configuration modes, and
// the clean-up that follows either.
#pragma once

#include "platform/win.h"

constexpr char saverClassName[] = "WindowsScreenSaverClass";
// A saver that did not start as vantelle.ini is there but cannot be read.
constexpr int settingsUnreadableExitCode = 3;

// The command line names the mode; the show command is not used. Returns the
// exit code: 0 after a saver run (or one that could not start), 3 when it
// did not start as its settings could not be read, 1 after the
// configuration dialog.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Registers the saver class and creates the full-screen saver window into
// app.saverWindowHandle. 0 when another saver runs (previous is nonzero) or
// either step failed.
int createSaverWindow(HINSTANCE instance, HINSTANCE previous);

enum class StartMode { Saver, ConfigurationWithOwner, ConfigurationWithoutOwner };
// The whole command line against each switch, ignoring case.
StartMode startModeOf(LPCSTR commandLine);
