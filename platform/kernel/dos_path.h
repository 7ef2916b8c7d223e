// DOS paths on the drive view: "C:\PICS\A.BMP", "\PICS", "c:pics", "..",
// resolved component by component without regard to case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kernel {

struct ResolvedPath {
    int drive = 0;
    std::vector<std::string> components;  // host names below the drive's folder
    bool exists = false;                  // false: a new name in an existing folder
    bool isDirectory = false;
};

enum class LastComponent { MustExist, MayBeNew };

// Null when the drive is missing, a folder on the way does not exist, or a
// new name is not a valid 8.3 name. ".." at a drive's root stays there.
std::optional<ResolvedPath> resolveDosPath(LPCSTR path, LastComponent last);

std::filesystem::path hostPathOf(const ResolvedPath& resolved);

// Splits "C:\PICS\*.BMP" into the folder part ("C:\PICS\") and the last
// component ("*.BMP").
struct FolderAndName {
    std::string folder;
    std::string name;
};
FolderAndName splitFolderAndName(const std::string& path);

}  // namespace kernel
