// A stand-in compositor of the tests' own, on libwayland-server, for the
// session lock no compositor in Debian offers yet: two outputs, a keyboard
// (a US keymap) and a pointer, shared-memory buffers, fullscreen toplevels
// and ext-session-lock-v1. It records the lock requests and the buffers it
// receives and tells whether the focused cover shows the password prompt's
// grey. It runs on a thread of its own from construction to destruction;
// one at a time in a process.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace e2e {

class LockStandIn {
  public:
    struct Options {
        bool offerLock = true;
        // Answer each lock with finished, as when another locker holds the
        // session.
        bool refuseLock = false;
        int firstOutputScale = 1;
    };
    explicit LockStandIn(Options options);
    ~LockStandIn();
    LockStandIn(const LockStandIn&) = delete;
    LockStandIn& operator=(const LockStandIn&) = delete;

    // The socket's absolute path, for WAYLAND_DISPLAY; empty when it failed.
    const std::string& socket() const;
    // What the client asked, in order: of the lock "lock",
    // "get_lock_surface OUTPUT", "ack_configure OUTPUT", "unlock_and_destroy",
    // "destroy"; "locked" when the stand-in sent that; and of the buffers
    // shown "buffer OUTPUT WxH scale S" and "lit OUTPUT" (one with a pixel
    // that is not black), each when it differs from the surface's last.
    std::vector<std::string> requests() const;
    // Whether that entry is among them that many times, waiting up to
    // waitMs for it.
    bool waitForRequest(const std::string& entry, int times = 1, int waitMs = 10000) const;
    // Whether the focused cover, as last committed, holds the prompt's grey
    // (true) or not (false), waiting up to waitMs for it.
    bool waitForPrompt(bool shown, int waitMs = 10000) const;
    // Presses and releases the keys of a US keyboard for text ('\n' is
    // Return) on the focused cover.
    void type(const std::string& text);
    // The pointer to that point of the focused cover (it enters at 100, 100).
    void movePointer(int x, int y);
    // The output goes, as when it is unplugged.
    void removeOutput(int index);
    // The output comes back, as when it is plugged in again.
    void addOutput(int index);
    // Whether the client has read everything sent so far: a ping it answers
    // within ten seconds.
    bool inStep() const;

    struct State;  // the compositor's insides, on its thread

  private:
    std::unique_ptr<State> state_;
};

}  // namespace e2e
