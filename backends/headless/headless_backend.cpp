/*
 * Keeps the screen, the input queue and the clock in plain memory. Events pushed by the driver
 * wait in a queue until pollInput hands them out, oldest first, and present copies changed pixels
 * into the buffer that pixel reads. Time moves in waitUntil, which also gives the driver its turn,
 * so both sides run by turns on one thread of control.
 */
#include "backends/headless/headless_backend.h"

#include <algorithm>
#include <cstring>

namespace headless {

// Sizes below 1 become 1, so the ranges in warpCursor are never empty. screen_ is sized from
// width_ and height_, which must stay declared before it. With allowedUntil_ equal to now_, the
// first wait already calls the driver.
HeadlessBackend::HeadlessBackend(int width, int height, std::time_t startTime,
                                 std::uint32_t startMs)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      startTime_(startTime),
      startMs_(startMs),
      screen_(static_cast<std::size_t>(width_) * height_, 0),
      now_(startMs),
      allowedUntil_(startMs),
      cursor_{static_cast<std::int16_t>(width_ / 2), static_cast<std::int16_t>(height_ / 2)} {}

SIZE HeadlessBackend::screenSize() {
    return SIZE{static_cast<std::int16_t>(width_), static_cast<std::int16_t>(height_)};
}

void HeadlessBackend::present(const std::uint32_t* pixels, int width, int height,
                              const std::vector<RECT>& changed) {
    if (pixels == nullptr || width != width_ || height != height_) {
        return;
    }
    for (const RECT& rect : changed) {
        const int left = std::clamp<int>(rect.left, 0, width_);
        const int right = std::clamp<int>(rect.right, 0, width_);
        const int top = std::clamp<int>(rect.top, 0, height_);
        const int bottom = std::clamp<int>(rect.bottom, 0, height_);
        // A rectangle that is empty or inverted after clamping must not reach memcpy, where a
        // negative right - left would become a huge size.
        for (int y = top; y < bottom && left < right; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width_;
            std::memcpy(screen_.data() + row + left, pixels + row + left,
                        sizeof(std::uint32_t) * (right - left));
        }
    }
    ++presentCount_;
}

bool HeadlessBackend::pollInput(platform::InputEvent& event) {
    if (input_.empty()) {
        return false;
    }
    event = input_.front();
    input_.pop_front();
    return true;
}

// The clock only runs forward, to the earlier of ms and the allowed time.
void HeadlessBackend::waitUntil(std::uint32_t ms) {
    if (driver_ == nullptr) {
        advanceTo(ms);
        return;
    }
    // If the driver allows time until 150 at 100 and pushes nothing, waitUntil(120) stops at 120,
    // waitUntil(200) stops at 150, and the wait after that calls the driver again.
    if (platform::msFromTo(allowedUntil_, now_) >= 0) {
        driver_->onIdle(*this);
        // Returning before the clock moves lets the program take the input at the time it was
        // pushed.
        if (!input_.empty()) {
            return;
        }
    }
    advanceTo(platform::msFromTo(now_, ms) < platform::msFromTo(now_, allowedUntil_)
                  ? ms
                  : allowedUntil_);
}

void HeadlessBackend::advanceTo(std::uint32_t ms) {
    if (platform::msFromTo(now_, ms) > 0) {
        now_ = ms;
    }
}

void HeadlessBackend::playSound(const platform::SoundClip& clip) {
    soundCalls_.push_back(SoundCall{now_, false, clip});
}

void HeadlessBackend::stopSound() {
    soundCalls_.push_back(SoundCall{now_, true, {}});
}

void HeadlessBackend::warpCursor(int x, int y) {
    cursor_ = POINT{static_cast<std::int16_t>(std::clamp(x, 0, width_ - 1)),
                    static_cast<std::int16_t>(std::clamp(y, 0, height_ - 1))};
}

std::uint32_t HeadlessBackend::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return screen_[static_cast<std::size_t>(y) * width_ + x];
}

void HeadlessBackend::pushInput(const platform::InputEvent& event) {
    using Kind = platform::InputEvent::Kind;
    if (event.kind == Kind::MouseMove || event.kind == Kind::ButtonDown ||
        event.kind == Kind::ButtonUp) {
        // The pointer is clamped to the screen, but the queued event keeps its own coordinates.
        warpCursor(event.x, event.y);
    }
    input_.push_back(event);
}

}  // namespace headless
