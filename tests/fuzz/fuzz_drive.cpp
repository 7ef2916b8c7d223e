#include "fuzz_drive.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel_state.h"

namespace fuzz_drive {
namespace {

std::filesystem::path driveRoot;

void removeDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(driveRoot, ignored);
}

void makeDrive() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantelle-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    driveRoot = pattern;
    std::filesystem::create_directories(driveRoot / "c");
    std::atexit(removeDrive);
    kernel::configureDrives(driveRoot.string());
}

}  // namespace

const char* writeInput(const std::uint8_t* data, std::size_t size, const char* extension) {
    static std::string dosPath;
    if (driveRoot.empty()) {
        makeDrive();
    }
    const std::string name = std::string("input.") + extension;
    std::ofstream(driveRoot / "c" / name, std::ios::binary | std::ios::trunc)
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
