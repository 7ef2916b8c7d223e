// The narrow seam between the platform layer and a backend: frames out,
// input and time in, sound out. Everything else lives once in platform/.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct InputEvent {
    // Moved: the desktop moved desktop window `window` (its frame, a drag);
    // x, y are where its client area (a bare popup: the window) now is.
    enum class Kind { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, Close, Wheel, Moved };
    Kind kind = Kind::KeyDown;
    int virtualKey = 0;        // VK_ code for key events
    char character = 0;        // for Char
    int x = 0, y = 0;          // screen position for mouse events
    int button = 0;            // 0 left, 1 right, 2 middle
    int wheelSteps = 0;        // for Wheel, at x, y: notches, positive away from the user
    std::uint16_t window = 0;  // for Moved: the DesktopWindow's id
};

// PCM as sndPlaySound found it: interleaved samples, 8-bit unsigned or
// 16-bit signed little-endian.
struct SoundClip {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::uint8_t> data;
};

// What the program asked of sndPlaySound, told to the backend so that the
// headless one can log it.
struct SoundRequest {
    enum class Kind { PlayMemory, PlayFile, NoFile, Stop };
    Kind kind = Kind::Stop;
    std::string path;  // the DOS path, for PlayFile and NoFile
};

// A top-level window of the layer shown as a desktop window of its own:
// a captioned one by its client area, which the desktop decorates with its
// title; other popups whole.
struct DesktopWindow {
    std::uint16_t id = 0;     // the layer's window handle
    std::uint16_t owner = 0;  // the window it is modal over; 0 for none
    std::string title;
    bool captioned = false;                 // decorated; otherwise a bare popup above the rest
    bool active = false;                    // the layer's active window: the desktop's focus
    bool dialog = false;                    // a dialog box (none is resizable)
    bool modal = false;                     // its owner is disabled while it is open
    RECT client{};                          // on the layer's screen
    const std::uint32_t* pixels = nullptr;  // the client area, XRGB
    int stride = 0;                         // pixels from one row to the next
};

// The backend's clock is 32 bits of milliseconds and wraps after 49.7 days:
// two of its values are compared by their signed difference, never directly.
constexpr std::int32_t msFromTo(std::uint32_t from, std::uint32_t to) {
    return static_cast<std::int32_t>(to - from);
}

class Backend {
  public:
    virtual ~Backend() = default;

    virtual SIZE screenSize() = 0;
    // The screen in 32-bit XRGB, read during the call only (the layer makes
    // it again when the screen changes size); rects name what changed since
    // the last call.
    virtual void present(const std::uint32_t* pixels, int width, int height,
                         const std::vector<RECT>& changed) = 0;
    // Next input event, if one is waiting.
    virtual bool pollInput(InputEvent& event) = 0;
    // Milliseconds on the backend's clock, which wraps (see msFromTo).
    virtual std::uint32_t nowMs() = 0;
    // Sleeps until the clock reaches ms or input arrives.
    virtual void waitUntil(std::uint32_t ms) = 0;
    // Local wall-clock time when nowMs() last read 0 before the program
    // started (at its start when the clock starts at 0), as seconds since
    // the epoch.
    virtual std::time_t startTime() = 0;

    virtual void playSound(const SoundClip& clip) = 0;
    virtual void stopSound() = 0;
    // Called once per sndPlaySound, before the clip is played or stopped.
    virtual void soundRequested(const SoundRequest&) {}

    // Backends that show each top-level window as a desktop window of its
    // own answer true; present() then never comes, and input of a desktop
    // window comes in the layer's screen coordinates.
    virtual bool showsDesktopWindows() { return false; }
    // The window's changed rectangles, in its client coordinates.
    virtual void presentWindow(const DesktopWindow&, const std::vector<RECT>& /*changed*/) {}
    virtual void closeWindow(std::uint16_t /*id*/) {}

    // A protected saver's wait after wrong passwords, kept for the run that
    // takes over if this one dies; nothing kept by default.
    virtual void keepPasswordDelay(unsigned /*wrongInARow*/, std::uint32_t /*msLeft*/) {}
    virtual bool keptPasswordDelay(unsigned& /*wrongInARow*/, std::uint32_t& /*msLeft*/) {
        return false;
    }

    // The dots per inch that fonts, and with them dialogs, are sized for:
    // the desktop's own setting, or what the user asked for.
    virtual int logicalDpi() { return 96; }

    virtual void showCursor(bool visible) = 0;
    virtual void warpCursor(int x, int y) = 0;
    virtual void grabInput(bool grab) = 0;
};

void setBackend(Backend* backend);
Backend* backend();

}  // namespace platform
