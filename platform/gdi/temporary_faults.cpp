// Stand-in for the fault switchboard until the kernel's lands.
#include <map>

#include "platform/faults.h"

namespace platform {

static std::map<Fault, int> remainingSuccesses;

void failAfter(Fault fault, int successes) {
    remainingSuccesses[fault] = successes;
}

void clearFaults() {
    remainingSuccesses.clear();
}

bool injectFailure(Fault fault) {
    auto armed = remainingSuccesses.find(fault);
    if (armed == remainingSuccesses.end()) {
        return false;
    }
    if (armed->second > 0) {
        --armed->second;
        return false;
    }
    return true;
}

}  // namespace platform
