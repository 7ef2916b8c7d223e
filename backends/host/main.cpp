// The vantelle executable: host options, the backend, then the program.
#include <cstdio>

#include "backends/host/host.h"

namespace {

// Stands in for the saver's entry point until the shell provides it.
int saverNotBuilt(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::fputs("vantelle: the saver is not built yet\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    return host::run(argc, argv, saverNotBuilt);
}
