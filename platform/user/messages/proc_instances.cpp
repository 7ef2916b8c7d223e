/*
 * Counts the instances handed out, per procedure and in all. An instance is the procedure's own
 * address, so making one twice returns the same pointer and takes two frees.
 */
#include "platform/user/messages/proc_instances.h"

#include <map>

#include "platform/faults.h"
#include "platform/user/user.h"

namespace user {

namespace {

std::map<FARPROC, int> instances;  // procedure -> instances alive
int total = 0;

}  // namespace

int procInstanceCount() {
    return total;
}

void clearProcInstances() {
    instances.clear();
    total = 0;
}

}  // namespace user

using namespace user;

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) {
    if (procedure == nullptr || platform::injectFailure(platform::Fault::MakeProcInstance)) {
        return nullptr;
    }
    ++instances[procedure];
    ++total;
    return procedure;
}

void FreeProcInstance(FARPROC procedure) {
    auto found = instances.find(procedure);
    // An address with no instance left is ignored, which keeps the total from going below zero.
    if (found == instances.end()) {
        return;
    }
    --total;
    if (--found->second == 0) {
        instances.erase(found);
    }
}
