// Time from the backend's clock; the real clock when no backend is set.
#include <chrono>

#include "platform/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resets.h"

namespace {

std::tm localTimeResult;

// The backend's milliseconds since startTime(), carried on past the 32-bit
// clock's wrap: each reading adds what has passed since the one before.
struct ElapsedClock {
    bool read = false;
    std::uint32_t lastMs = 0;
    std::uint64_t elapsedMs = 0;
};

ElapsedClock elapsed;

std::uint64_t elapsedMs(platform::Backend& backend) {
    const std::uint32_t now = backend.nowMs();
    elapsed.elapsedMs = elapsed.read ? elapsed.elapsedMs + (now - elapsed.lastMs) : now;
    elapsed.read = true;
    elapsed.lastMs = now;
    return elapsed.elapsedMs;
}

DWORD realMilliseconds() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

DWORD GetCurrentTime() {
    platform::Backend* backend = platform::backend();
    return backend != nullptr ? backend->nowMs() : realMilliseconds();
}

DWORD GetTickCount() {
    return GetCurrentTime();
}

std::time_t clockTime(std::time_t* out) {
    platform::Backend* backend = platform::backend();
    const std::time_t now =
        backend != nullptr
            ? backend->startTime() + static_cast<std::time_t>(elapsedMs(*backend) / 1000)
            : std::time(nullptr);
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

std::tm* clockLocalTime(const std::time_t* when) {
    if (when == nullptr || localtime_r(when, &localTimeResult) == nullptr) {
        return nullptr;
    }
    return &localTimeResult;
}

namespace kernel {

void resetClock() {
    elapsed = ElapsedClock{};
}

}  // namespace kernel
