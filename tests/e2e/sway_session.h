// A headless sway of the test's own, run as nobody (sway refuses root)
// with a runtime folder made for it; the test's clients (grim, wtype,
// swaymsg, the saver) connect to it as root.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "tests/e2e/harness.h"

namespace e2e {

class SwaySession {
  public:
    // Starts sway with one 800 x 600 output, HEADLESS-1, and waits until it
    // answers; running() tells whether it did.
    SwaySession();
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // Whether sway and the tools the tests drive it with are installed.
    static bool toolsInstalled();
    bool running() const { return !socket_.empty(); }

    // WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK of this session, no
    // DISPLAY.
    std::vector<std::string> environment() const;
    // A folder of the session's that its own clients (run as nobody) may
    // write into. Its key binding Ctrl+B touches "bound" in it.
    const std::string& sharedFolder() const { return shared_; }

    // swaymsg with these arguments; its exit code.
    int swaymsg(const std::vector<std::string>& arguments) const;
    // swaymsg -t get_tree: sway's JSON of outputs, workspaces and windows.
    std::string tree() const;
    // A new output, its name ("HEADLESS-2", ...); empty on failure.
    std::string createOutput();
    // wtype with these arguments (it waits a moment before its first key,
    // so that the compositor has given its new keyboard's focus first).
    int wtype(const std::vector<std::string>& arguments) const;
    // grim's capture of one output.
    bool capture(const std::string& output, headless::Screenshot& shot) const;

  private:
    std::string folder_;
    std::string runtime_;
    std::string shared_;
    std::string socket_;
    std::string ipc_;
    int outputs_ = 1;
    std::unique_ptr<Process> sway_;
};

}  // namespace e2e
