/*
 * Keeps one temporary drive for the whole process, overwrites an input file on it for each run,
 * and aborts if kernel blocks or files remain afterwards.
 */
#include "fuzz_drive.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel_state.h"
#include "tests/support/temp_root.h"

namespace fuzz_drive {
namespace {

// Removed when the fuzzer exits.
struct FuzzDrive {
    testing_support::TempRoot root;
    FuzzDrive() { kernel::configureDrives(root.path().string()); }
};

}  // namespace

const char* writeInput(const std::uint8_t* data, std::size_t size, const char* extension) {
    static const FuzzDrive drive;
    // Static because the returned pointer refers to it; the next call changes it.
    static std::string dosPath;
    const std::string name = std::string("input.") + extension;
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // path is returned.
    std::ofstream(drive.root.drive('C') / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    dosPath = "C:\\" + name;
    return dosPath.c_str();
}

void expectNothingLeft() {
    if (kernel::liveGlobalBlocks() != 0 || kernel::liveFiles() != 0) {
        std::fprintf(stderr, "a global block or a file was left behind\n");
        std::abort();
    }
}

}  // namespace fuzz_drive
