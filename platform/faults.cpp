/*
 * Keeps one countdown per kind of call: failAfter arms it, injectFailure uses it up, clearFaults
 * disarms them all.
 */
#include "platform/faults.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

// Relies on ProfileWrite being the last enumerator; a kind added after it would index past the
// array.
constexpr std::size_t faultKinds = static_cast<std::size_t>(Fault::ProfileWrite) + 1;
constexpr int notArmed = -1;

// Per kind: the successes still allowed before failing, or notArmed.
std::array<int, faultKinds> remainingSuccesses = [] {
    std::array<int, faultKinds> all{};
    all.fill(notArmed);
    return all;
}();

int& slot(Fault fault) {
    return remainingSuccesses[static_cast<std::size_t>(fault)];
}

}  // namespace

void failAfter(Fault fault, int successes) {
    // A negative count becomes 0, as -1 would read as not armed.
    slot(fault) = successes < 0 ? 0 : successes;
}

void clearFaults() {
    remainingSuccesses.fill(notArmed);
}

bool injectFailure(Fault fault) {
    int& remaining = slot(fault);
    if (remaining == notArmed) {
        return false;
    }
    // After failAfter(fault, 2) two calls pass, taking the count from 2 to 0; it then stays at 0
    // and each further call fails.
    if (remaining > 0) {
        --remaining;
        return false;
    }
    return true;
}

}  // namespace platform
