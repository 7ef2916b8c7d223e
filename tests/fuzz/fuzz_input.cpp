/*
 * Prints the broken property to stderr, then aborts the process.
 */
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz_input {

void fail(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz_input
