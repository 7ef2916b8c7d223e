#include "platform/kernel/file_stamp.h"

#include <sys/stat.h>

#include <tuple>

namespace kernel {

namespace {

// How long after a change a further change may still leave the timestamps
// as they were: timestamps with nanoseconds come from a clock that ticks at
// least every 10 ms; whole seconds from a file system that keeps no finer
// ones (FAT keeps two seconds).
timespec settleTime(const FileStamp& stamp) {
    const bool wholeSeconds = stamp.modified.tv_nsec == 0 && stamp.changed.tv_nsec == 0;
    return wholeSeconds ? timespec{2, 0} : timespec{0, 100'000'000};
}

timespec later(const timespec& when, const timespec& by) {
    constexpr long second = 1'000'000'000;
    const long nanoseconds = when.tv_nsec + by.tv_nsec;
    return {when.tv_sec + by.tv_sec + nanoseconds / second, nanoseconds % second};
}

auto fieldsOf(const FileStamp& stamp) {
    return std::tie(stamp.device, stamp.inode, stamp.size, stamp.modified.tv_sec,
                    stamp.modified.tv_nsec, stamp.changed.tv_sec, stamp.changed.tv_nsec);
}

bool before(const timespec& a, const timespec& b) {
    return std::tie(a.tv_sec, a.tv_nsec) < std::tie(b.tv_sec, b.tv_nsec);
}

}  // namespace

bool settledAt(const FileStamp& stamp, const timespec& now) {
    const timespec& latest = before(stamp.modified, stamp.changed) ? stamp.changed : stamp.modified;
    return !before(now, later(latest, settleTime(stamp)));
}

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    // Taken before the stat, so a change made while it runs counts as recent.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    FileStamp stamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    stamp.settled = settledAt(stamp, now);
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
