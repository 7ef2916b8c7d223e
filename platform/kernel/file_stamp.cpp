#include "platform/kernel/file_stamp.h"

#include <sys/stat.h>

#include <tuple>

namespace kernel {

namespace {

// Covers the coarsest timestamps of the file systems a home folder may be on
// (FAT keeps two seconds, older ones one).
constexpr time_t settleSeconds = 2;

auto fieldsOf(const FileStamp& stamp) {
    return std::tie(stamp.device, stamp.inode, stamp.size, stamp.modified.tv_sec,
                    stamp.modified.tv_nsec, stamp.changed.tv_sec, stamp.changed.tv_nsec);
}

bool before(const timespec& a, const timespec& b) {
    return std::tie(a.tv_sec, a.tv_nsec) < std::tie(b.tv_sec, b.tv_nsec);
}

}  // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    // Taken before the stat, so a change made while it runs counts as recent.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    FileStamp stamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    const timespec& latest = before(stamp.modified, stamp.changed) ? stamp.changed : stamp.modified;
    const timespec settledAt{latest.tv_sec + settleSeconds, latest.tv_nsec};
    stamp.settled = !before(now, settledAt);
    return stamp;
}

bool unchangedSince(const FileStamp& earlier, const std::filesystem::path& path) {
    if (!earlier.settled) {
        return false;
    }
    const auto now = stampOf(path);
    return now && fieldsOf(*now) == fieldsOf(earlier);
}

}  // namespace kernel
