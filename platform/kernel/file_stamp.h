// What tells a file or folder as it is now from the same one changed later,
// so that a parse or a listing of it can be kept while it stays as it was.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace kernel {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    // A change made within the file system's timestamp granularity of the
    // last one may leave every field as it was, so only a stamp taken well
    // after the last change (0.1 s, or 2 s where timestamps are whole
    // seconds), or of a file this run just wrote, vouches for "unchanged".
    bool settled = false;
};

// Whether a stamp of those fields, taken at now, vouches for "unchanged".
bool settledAt(const FileStamp& stamp, const timespec& now);

// Follows links; none when the path cannot be examined.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

// Whether the path still is what earlier described.
bool unchangedSince(const FileStamp& earlier, const std::filesystem::path& path);

}  // namespace kernel
