/*
 * Holds the one current backend, null until set and not owned here.
 */
#include "platform/backend.h"

namespace platform {

namespace {
Backend* current = nullptr;
}

void setBackend(Backend* backend) { current = backend; }
Backend* backend() { return current; }

}  // namespace platform
