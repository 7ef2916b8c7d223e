// The host entry point: host options, the backend, then the program.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("SCRNSAVE :Vantelle");
            return 0;
        }
    }
    std::fputs("vantelle: the saver is not built yet\n", stderr);
    return 1;
}
