// End-to-end runs: a program started as its own process, with a time limit,
// and an X server of its own for the real-display checks.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"

namespace e2e {

constexpr int kTimedOut = -1;

struct RunResult {
    int exitCode = kTimedOut;  // kTimedOut when it had to be killed
    std::string errors;        // what it wrote to stderr
};

// Runs argv[0] with the arguments after it, the environment plus
// extraEnvironment ("NAME=value" sets, a bare "NAME" removes), in folder (or the current one when
// empty).
RunResult runProgram(const std::vector<std::string>& argv,
                     const std::vector<std::string>& extraEnvironment = {},
                     const std::string& folder = "", int timeoutMs = 60000);

// The saver's executable (VANTELLE_BINARY) run headless on the drives below
// root with script, written to ROOT/run.script, ROOT/config for the user's
// configuration folder and ROOT/runtime for the runtime folder (where its
// saver lock goes); the arguments follow the host's own (more host options,
// then the program's command line).
RunResult runHeadlessSaver(const std::string& root, const std::string& script,
                           const std::vector<std::string>& arguments);

// A program running in the background, in a process group of its own; it
// and what it started are killed when dropped.
class Process {
  public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int number);
    // Whether it has not ended yet (an ended one is reaped: waitForExit then
    // gives kTimedOut).
    bool running();
    // The processes it has started that still run.
    std::vector<pid_t> children() const;
    // Its exit code once it has ended within timeoutMs, else kTimedOut.
    int waitForExit(int timeoutMs);

  private:
    pid_t pid_ = -1;
    pid_t group_ = -1;
};

// An X server on a display number it picks itself; stopped when dropped.
// This process and what it starts from then on have no session bus.
class VirtualDisplay {
  public:
    // Xvfb with one screen of that size.
    VirtualDisplay(int width, int height);
    // Another server (Xephyr inside an Xvfb) run as server, given -displayfd
    // after its arguments, with the environment plus extraEnvironment.
    VirtualDisplay(const std::vector<std::string>& server,
                   const std::vector<std::string>& extraEnvironment);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// Whether the window of that title has the X focus within some seconds:
// keys go wherever the focus is, and a window takes it a moment after it
// is shown.
bool waitForXFocus(const std::string& display, const std::string& title);

// The X display's root window as import captures it into file, read back.
bool captureDisplay(const std::string& display, const std::string& file, headless::Screenshot& out);

// openbox with the environment plus extraEnvironment (its DISPLAY among
// them), once it manages windows; nullptr when it is not within 10 s. A
// window mapped while it is still starting may never be managed, and never
// be shown. It runs its startup command only once ready: that command
// leaves readyMark (a path without quotes in it).
std::unique_ptr<Process> startOpenbox(const std::vector<std::string>& extraEnvironment,
                                      const std::string& readyMark);

// Whether a program of that name is on the PATH.
bool installed(const std::string& tool);

// Whether condition holds within ms, looked at every pollMs and once more
// at the end.
bool within(int ms, const std::function<bool()>& condition, int pollMs = 50);

// Milliseconds to pause between polls.
void pause(int ms);

}  // namespace e2e
