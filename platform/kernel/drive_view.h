// The drive view for the rest of the layer: directory listings as LB_DIR and
// DlgDirList present them, and the mapping of DOS paths to host paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kernel {

// Kinds a listing may hold, with the values of the DDL_ attributes.
constexpr UINT listPlainFiles = 0x0000;
constexpr UINT listDirectories = 0x0010;  // DDL_DIRECTORY
constexpr UINT listDrives = 0x4000;       // DDL_DRIVES
constexpr UINT listExclusive = 0x8000;    // DDL_EXCLUSIVE: only the kinds asked

struct DirectoryEntry {
    std::string name;  // 8.3 name in lower case; a drive's entry is its letter ("c")
    bool isDirectory = false;
    bool isDrive = false;
};

// The entries of a folder whose names match a DOS pattern ("c:\pics\*.bmp",
// "*.*"), sorted by name, then the drives when asked. ".." is listed with the
// directories below a drive's root when the pattern matches every name.
// A missing folder lists nothing.
std::vector<DirectoryEntry> listDirectory(LPCSTR dosPattern, UINT attributes);

// Whether a DOS folder exists and its host folder may be read: one the user
// may enter but not read would only look empty.
bool canListFolder(LPCSTR dosFolder);

// The letters of the drives that exist, in upper case and in order.
std::vector<char> driveLetters();

// The host path of a DOS path. The last component may be missing, when it is
// a valid 8.3 name (the host path then names the file to create, in lower
// case); every folder above it must exist.
std::optional<std::filesystem::path> hostPath(LPCSTR dosPath);

// root empty: C: is the per-user data folder, H: the home folder, Z: the host
// root. Otherwise each folder root/<letter> that exists is that drive.
void configureDrives(const std::string& root);

}  // namespace kernel
