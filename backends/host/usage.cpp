/*
 * Supplies the fixed texts that the host's run prints for --help and --version. Both are string
 * literals, so callers must not free them.
 */
#include "backends/host/usage.h"

namespace host {

const char* usageText() {
    // The raw literal is printed exactly as laid out here, and its last line break is the one that
    // ends the output. The list is kept by hand: an option added to or changed in
    // parseHostOptions, or a new DPI range, has to be entered here too.
    return R"(Usage: vantelle [host options] [program command line]

A photo-slideshow screen saver.

Program command line:
  /s, -s, s                    run the screen saver
  /c, -c, c                    open the configuration dialog over the active window
  anything else, or nothing    open the configuration dialog

Host options (before the program command line; -- ends them):
  --headless                   run without a display, on a screen in memory
  --screen=WxH                 the screen's size (headless), the window's (--window)
  --window                     a window instead of the whole screen
  --root=DIR                   the folder of the drives: DIR/c is C:, no other drive
  --script=FILE                headless: the input and screenshots to run
  --clock=YYYY-MM-DDTHH:MM:SS  headless: the local date and time at the start
  --clock-ms=MS                headless: the millisecond clock at the start
  --sound-log=FILE             headless: one line for each sound asked for
  --monitors=WxH+X+Y,...       headless: the monitors of the screen, primary first
  --watch                      start the saver whenever the user is idle long enough
  --x11, --wayland             use that display system where both are there
  --output=NAME                Wayland: the output the slideshow shows on
  --dpi=N                      size fonts and dialogs for N dots per inch (48 to 480)
  --window-id=ID               X: draw into window ID (--window-id ID, -window-id ID too)
  --root-window                X: draw into the root window (-root too)
  --help                       show this help
  --version                    show the version

The window options may stand anywhere on the line, as xscreensaver appends
them; $XSCREENSAVER_WINDOW names a window as --window-id does.
)";
}

const char* versionText() {
    // Adjacent literals are joined by the compiler, so VANTELLE_VERSION must expand to a quoted
    // string. There is no line break at the end; run adds it.
    return "vantelle " VANTELLE_VERSION;
}

}  // namespace host
