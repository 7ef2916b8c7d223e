// The executable: the program's resources, then the host runs the program.
#include <sys/prctl.h>

#include <fstream>
#include <string>

#include "backends/host/host.h"
#include "resources/program_resources.h"
#include "shell/entry_point.h"

namespace {

// Runs started again through /proc/self/exe (WinExec, the idle watcher) are
// named after that link; process tools look for vantelle.
void nameAsProgram() {
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    if (name == "exe")
        ::prctl(PR_SET_NAME, "vantelle", 0, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    nameAsProgram();
    installProgramResources();
    return host::run(argc, argv, WinMain);
}
