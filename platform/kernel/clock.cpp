// Time from the backend's clock; the real clock when no backend is set.
#include <chrono>

#include "platform/backend.h"
#include "platform/kernel/kernel.h"

namespace {

std::tm localTimeResult;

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
        backend != nullptr ? backend->startTime() + backend->nowMs() / 1000 : std::time(nullptr);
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
