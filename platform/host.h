// The host's side of the platform layer: what the command line, main() and
// the idle watcher ask of it beyond the backend seam. Backends include this,
// platform/backend.h and the key headers, never the modules' own headers.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace platform::host {

// The drives of a run: each folder root/<letter> that exists, or the
// default ones when root is empty.
void configureDrives(const std::string& root);
// The host folder of drive C:, empty when the run has none.
std::string driveCFolder();

// The host options a relaunched run is given before its program command line.
void setRelaunchOptions(std::vector<std::string> hostOptions);
// The arguments that start this executable as a saver run.
std::vector<std::string> saverRunArguments();
// Starts this executable with those arguments; its process id, or -1.
pid_t startOwnExecutable(const std::vector<std::string>& arguments);

// One saver per user and display: taken by a saver run until it ends; false
// when another process holds it.
bool acquireSaverLock(const std::string& displayName);
// Whether any process holds it, for the watcher about to start a saver.
bool saverLockHeld(const std::string& displayName);
// Lets go of and removes the locks this process holds, at the end of a run.
void releaseSaverLocks();

// Read afresh from the Windows directory at each call, so that what a
// configuration run saves counts at once: whether system.ini names this
// program as the screen saver and win.ini leaves it active, the timeout
// in seconds, and whether the saver is password protected.
bool installedAsScreenSaver();
int savedScreenSaveTimeout();
bool savedPasswordProtection();

// As at the end of a session: the program's top-level windows are
// destroyed with their children, so their owners release what they hold.
void destroyProgramWindows();
// The caption of the modal dialog (or message box) that waits for an answer,
// if one does.
std::optional<std::string> openModalDialogCaption();

}  // namespace platform::host
