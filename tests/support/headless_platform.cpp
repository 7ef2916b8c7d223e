/*
 * Drives the program's message loop on virtual time. When a loop has used up its time the driver
 * runs the next queued action, and an empty queue throws RunOver, which unwinds nested loops back
 * to runFor. The input helpers push events to the backend for the loop to take up when it next
 * runs.
 */
#include "tests/support/headless_platform.h"

#include "platform/kernel/drive_view.h"
#include "platform/platform.h"
#include "platform/win.h"

namespace testing_support {

namespace {

// Thrown out of the wait when the time a run was given is up.
struct RunOver {};

}  // namespace

void HeadlessPlatform::Driver::onIdle(headless::HeadlessBackend&) {
    if (actions.empty()) {
        throw RunOver{};
    }
    std::function<void()> action = std::move(actions.front());
    // The action is taken off before it runs, because it may queue others or start a nested loop
    // that comes back here.
    actions.pop_front();
    action();
}

HeadlessPlatform::HeadlessPlatform(int width, int height, std::time_t startTime,
                                   std::uint32_t startMs)
    : backend_(width, height, startTime, startMs) {
    backend_.setDriver(&driver_);
    platform::start(backend_);
    // Starting resets the modules, so the drives are configured after it.
    kernel::configureDrives(root_.path().string());
}

void HeadlessPlatform::restartAtDpi(int dpi) {
    backend_.setLogicalDpi(dpi);
    platform::start(backend_);
    kernel::configureDrives(root_.path().string());
}

HeadlessPlatform::~HeadlessPlatform() {
    // backend_ and root_ are still alive here; the platform lets go of the backend before the
    // members are destroyed.
    platform::setBackend(nullptr);
    platform::reset();
}

bool HeadlessPlatform::runFor(std::uint32_t ms) {
    backend_.allowTimeUntil(backend_.nowMs() + ms);
    try {
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // Narrowed to a signed 16-bit value, so a wParam of 0xFFFF gives -1.
        exitCode_ = static_cast<std::int16_t>(msg.wParam);
        return true;
    } catch (const RunOver&) {
        // exitCode_ keeps its earlier value on this path.
        return false;
    }
}

void HeadlessPlatform::whenIdle(std::function<void()> action) {
    driver_.actions.push_back(std::move(action));
}

void HeadlessPlatform::allowTime(std::uint32_t ms) {
    // The span counts from the moment the action runs, so two calls with 2000 give 4000 ms in all.
    whenIdle([this, ms] { backend_.allowTimeUntil(backend_.nowMs() + ms); });
}

void HeadlessPlatform::keyDown(int virtualKey) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::KeyDown;
    event.virtualKey = virtualKey;
    backend_.pushInput(event);
}

void HeadlessPlatform::keyUp(int virtualKey) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::KeyUp;
    event.virtualKey = virtualKey;
    backend_.pushInput(event);
}

void HeadlessPlatform::pressKey(int virtualKey) {
    keyDown(virtualKey);
    keyUp(virtualKey);
}

void HeadlessPlatform::typeCharacter(char character) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::Char;
    event.character = character;
    backend_.pushInput(event);
}

void HeadlessPlatform::typeText(const std::string& text) {
    for (const char c : text) {
        typeCharacter(c);
    }
}

void HeadlessPlatform::moveMouse(int x, int y) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::MouseMove;
    event.x = x;
    event.y = y;
    backend_.pushInput(event);
}

void HeadlessPlatform::click(int x, int y, int button) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::ButtonDown;
    event.x = x;
    event.y = y;
    event.button = button;
    backend_.pushInput(event);
    // Reusing the event keeps position and button the same for the release.
    event.kind = platform::InputEvent::Kind::ButtonUp;
    backend_.pushInput(event);
}

void HeadlessPlatform::turnWheel(int x, int y, int notches) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::Wheel;
    event.x = x;
    event.y = y;
    event.wheelSteps = notches;
    backend_.pushInput(event);
}

void HeadlessPlatform::clickOn(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace testing_support
