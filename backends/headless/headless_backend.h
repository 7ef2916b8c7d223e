// The headless backend: a screen in memory, a virtual clock, input pushed by
// a driver, and a record of what was asked of the pointer and the sound.
// Deterministic: the same input at the same virtual times gives the same
// frames.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <vector>

#include "backends/screen/monitor_layout.h"
#include "platform/backend.h"

namespace headless {

class HeadlessBackend;

// Called whenever the program waits with the clock at the time it may run
// to: it pushes input, reads the screen and allows more time, or throws to
// end the run. One that does none of these is called again at the next wait,
// which comes at once unless the program found work meanwhile.
class Driver {
  public:
    virtual ~Driver() = default;
    virtual void onIdle(HeadlessBackend& backend) = 0;
};

// A playSound or stopSound call, as the backend received it.
struct SoundCall {
    std::uint32_t atMs = 0;
    bool stop = false;  // stopSound; otherwise playSound with clip
    platform::SoundClip clip;
};

class HeadlessBackend : public platform::Backend {
  public:
    // startTime: local wall-clock time at the start, seconds since the
    // epoch; startMs: the virtual clock's value then (a clock started near
    // its wrap shows what 49.7 days of uptime do). The screen starts black,
    // the pointer at its centre, visible.
    HeadlessBackend(int width, int height, std::time_t startTime, std::uint32_t startMs = 0);
    // A screen of several monitors: the layer's screen is the primary one,
    // placed within the whole, whose other pixels stay black; input comes in
    // the whole screen's coordinates, folded onto the primary monitor.
    void spanMonitors(const std::vector<screen::Monitor>& monitors);

    SIZE screenSize() override;
    void present(const std::uint32_t* pixels, int width, int height,
                 const std::vector<RECT>& changed) override;
    bool pollInput(platform::InputEvent& event) override;
    std::uint32_t nowMs() override { return now_; }
    // Without a driver the clock runs to ms. With one, it runs at most to the
    // allowed time; once that is reached the driver is called first, and the
    // wait ends at once when input is waiting.
    void waitUntil(std::uint32_t ms) override;
    std::time_t startTime() override { return startTime_ - startMs_ / 1000; }
    void playSound(const platform::SoundClip& clip) override;
    void stopSound() override;
    void showCursor(bool visible) override { cursorVisible_ = visible; }
    void warpCursor(int x, int y) override;
    void grabInput(bool grab) override { inputGrabbed_ = grab; }
    int logicalDpi() override { return dpi_; }
    // Before platform::start, which reads it.
    void setLogicalDpi(int dpi) { dpi_ = dpi; }

    // The last presented frame on the whole screen, XRGB, row-major.
    const std::vector<std::uint32_t>& screen() const { return screen_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t pixel(int x, int y) const;  // 0 outside the screen
    int presentCount() const { return presentCount_; }

    void setDriver(Driver* driver) { driver_ = driver; }
    void allowTimeUntil(std::uint32_t ms) { allowedUntil_ = ms; }

    // Mouse events also move the pointer seen by cursor().
    void pushInput(const platform::InputEvent& event);

    POINT cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool inputGrabbed() const { return inputGrabbed_; }
    const std::vector<SoundCall>& soundCalls() const { return soundCalls_; }

  private:
    void advanceTo(std::uint32_t ms);

    int width_;  // the whole screen
    int height_;
    screen::Monitor primary_;  // the layer's screen within it
    bool spanned_ = false;
    std::time_t startTime_;
    std::uint32_t startMs_;
    std::vector<std::uint32_t> screen_;
    int presentCount_ = 0;
    std::uint32_t now_;
    std::uint32_t allowedUntil_;
    Driver* driver_ = nullptr;
    std::deque<platform::InputEvent> input_;
    POINT cursor_;
    bool cursorVisible_ = true;
    bool inputGrabbed_ = false;
    int dpi_ = 96;
    std::vector<SoundCall> soundCalls_;
};

}  // namespace headless
