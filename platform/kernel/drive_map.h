// The drives: which host folder each letter stands for, the current drive
// and each drive's current directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kernel {

constexpr int driveCount = 26;
constexpr int driveC = 3;
// The Windows directory, which the drive map makes on C: when it is missing.
constexpr const char* windowsDirectory = "C:\\WINDOWS";

struct Drive {
    std::filesystem::path host;
    std::vector<std::string> current;  // host names of the folders below host
};

// Drives are numbered from 1 (A:). Null for a drive that does not exist.
// The default map is made, with its C: folder, on first use.
Drive* findDrive(int number);
int currentDrive();
void setCurrentDrive(int number);
void useDriveRoot(const std::string& root);

}  // namespace kernel
