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
    enum class Kind { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, Close };
    Kind kind = Kind::KeyDown;
    int virtualKey = 0;  // VK_ code for key events
    char character = 0;  // for Char
    int x = 0, y = 0;    // screen position for mouse events
    int button = 0;      // 0 left, 1 right, 2 middle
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

class Backend {
  public:
    virtual ~Backend() = default;

    virtual SIZE screenSize() = 0;
    // The screen in 32-bit XRGB; rects name what changed since the last call.
    virtual void present(const std::uint32_t* pixels, int width, int height,
                         const std::vector<RECT>& changed) = 0;
    // Next input event, if one is waiting.
    virtual bool pollInput(InputEvent& event) = 0;
    // Milliseconds since the program started, on the backend's clock.
    virtual std::uint32_t nowMs() = 0;
    // Sleeps until the clock reaches ms or input arrives.
    virtual void waitUntil(std::uint32_t ms) = 0;
    // Local wall-clock time at nowMs() == 0, as seconds since the epoch.
    virtual std::time_t startTime() = 0;

    virtual void playSound(const SoundClip& clip) = 0;
    virtual void stopSound() = 0;
    // Called once per sndPlaySound, before the clip is played or stopped.
    virtual void soundRequested(const SoundRequest&) {}

    virtual void showCursor(bool visible) = 0;
    virtual void warpCursor(int x, int y) = 0;
    virtual void grabInput(bool grab) = 0;
};

void setBackend(Backend* backend);
Backend* backend();

}  // namespace platform
