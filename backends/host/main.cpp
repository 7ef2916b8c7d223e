// The executable: the program's resources, then the host runs the program.
#include "backends/host/host.h"
#include "resources/program_resources.h"
#include "shell/entry_point.h"

int main(int argc, char** argv) {
    installProgramResources();
    return host::run(argc, argv, WinMain);
}
