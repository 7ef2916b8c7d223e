// The host command line: `vantelle [host options] [program command line]`.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "backends/screen/monitor_layout.h"

namespace host {

struct HostOptions {
    bool headless = false;
    bool window = false;
    bool version = false;
    bool help = false;
    bool watch = false;   // the idle watcher instead of a run
    int screenWidth = 0;  // 0: the backend's own choice
    int screenHeight = 0;
    std::string root;
    std::string script;
    std::string clock;                     // YYYY-MM-DDTHH:MM:SS, validated
    std::optional<std::uint32_t> clockMs;  // the millisecond clock at start
    std::string soundLog;
    std::vector<screen::Monitor> monitors;  // headless: within the screen, the primary first
    unsigned long windowId = 0;             // sdl: draw into this window of another client's
    bool rootWindow = false;                // sdl: draw into the root window
    int dpi = 0;                            // the logical DPI; 0: the desktop's (headless: 96)
    bool x11 = false;                       // X even where a Wayland compositor answers
    bool wayland = false;                   // Wayland even where X is there too
    std::string output;                     // wayland: the output of the layer's screen
    std::string programCommandLine;         // the program's arguments joined with blanks
};

struct ParseResult {
    std::optional<HostOptions> options;
    std::string error;  // one line naming the bad option, when options is empty
};

// The hosting options xscreensaver and its hacks' frameworks append
// (--window-id ID, --window-id=ID, -window-id ID, --root-window, -root) are
// taken out wherever they stand; the rest as described above.
ParseResult parseHostOptions(std::vector<std::string> arguments);

// Takes those hosting options out of arguments into options; the one-line
// message naming a bad one, if one is.
std::optional<std::string> takeHostingOptions(std::vector<std::string>& arguments,
                                              HostOptions& options);

// An X window id as --window-id and $XSCREENSAVER_WINDOW give it: decimal or
// 0x hexadecimal, not 0; nothing when the text is not one.
std::optional<unsigned long> parseWindowId(const std::string& text);

// The clock seconds of a clock text that parseHostOptions accepted, read as
// local time.
std::time_t clockSeconds(const std::string& clock);

}  // namespace host
