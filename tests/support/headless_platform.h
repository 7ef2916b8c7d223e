// A fresh platform on the headless backend for a test: every module reset,
// drives on a temporary root, the user's configuration folder
// (XDG_CONFIG_HOME) ROOT/config, the virtual clock at 0 (or startMs), and
// helpers to run the message loop for a span of virtual time and to push
// input.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>

#include "backends/headless/headless_backend.h"
#include "platform/types.h"
#include "tests/support/environment_setting.h"
#include "tests/support/temp_root.h"

namespace testing_support {

// 1 January 1996, 12:00:00 UTC.
constexpr std::time_t kDefaultStartTime = 820497600;
// The virtual clock 20 seconds before its 32-bit millisecond count wraps, as
// after 49.7 days of uptime.
constexpr std::uint32_t kClockStartBeforeWrap = 0xFFFFFFFFu - 20000 + 1;

class HeadlessPlatform {
  public:
    explicit HeadlessPlatform(int width = 640, int height = 480,
                              std::time_t startTime = kDefaultStartTime, std::uint32_t startMs = 0);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    headless::HeadlessBackend& backend() { return backend_; }
    // Starts every module afresh on a backend of that logical DPI.
    void restartAtDpi(int dpi);
    const TempRoot& root() const { return root_; }
    std::uint32_t now() { return backend_.nowMs(); }

    // Runs GetMessage, TranslateMessage and DispatchMessage until ms more
    // of virtual time have passed (and the program is idle again) or the
    // quit message comes. True when it came; its wParam is exitCode().
    bool runFor(std::uint32_t ms);
    int exitCode() const { return exitCode_; }

    // Runs when the loop that waits (a nested modal loop included) has
    // used up the time it was given: one action at each such moment, in
    // order. With none left, the run ends there.
    void whenIdle(std::function<void()> action);
    // An action that gives the waiting loop ms more of virtual time.
    void allowTime(std::uint32_t ms);

    // Input, taken by the loop when it next runs.
    void keyDown(int virtualKey);
    void keyUp(int virtualKey);
    void pressKey(int virtualKey);  // down and up
    void typeCharacter(char character);
    void typeText(const std::string& text);
    void moveMouse(int x, int y);
    void click(int x, int y, int button = 0);   // 0 left, 1 right, 2 middle
    void clickOn(HWND window);                  // a left click at its centre
    void turnWheel(int x, int y, int notches);  // positive away from the user

    // The pixel at (x, y) of the last frame presented, as XRGB.
    std::uint32_t screenPixel(int x, int y) const { return backend_.pixel(x, y); }

  private:
    class Driver : public headless::Driver {
      public:
        void onIdle(headless::HeadlessBackend& backend) override;
        std::deque<std::function<void()>> actions;
    };

    TempRoot root_;
    EnvironmentSetting configHome_{"XDG_CONFIG_HOME", (root_.path() / "config").string()};
    headless::HeadlessBackend backend_;
    Driver driver_;
    int exitCode_ = 0;
};

}  // namespace testing_support
