// When a stamp of a file vouches for "unchanged": only once the file system's
// timestamps can no longer hide a further change. The stamps are fed in, as
// on this machine every write gets a new nanosecond timestamp anyway.
#include "platform/kernel/file_stamp.h"

#include <gtest/gtest.h>

#include "tests/support/temp_root.h"

namespace {

struct SettleCase {
    const char* what;
    timespec modified, changed, now;
    bool settled;
};

constexpr timespec at(long seconds, long nanoseconds = 0) {
    return timespec{seconds, nanoseconds};
}

TEST(FileStampTest, VouchesOnlyOnceTheTimestampsCanTellAFurtherChange) {
    const SettleCase cases[] = {
        {"right after a change", at(100, 500), at(100, 500), at(100, 50'000'000), false},
        {"0.1 s after a change", at(100, 500), at(100, 500), at(100, 100'000'500), true},
        {"the later of the two times counts", at(100, 500), at(101, 500), at(101, 50'000'000),
         false},
        {"whole seconds: 1.9 s after", at(100), at(100), at(101, 900'000'000), false},
        {"whole seconds: 2 s after", at(100), at(100), at(102), true},
        {"a clock behind the file", at(100, 500), at(100, 500), at(99), false},
    };
    for (const SettleCase& c : cases) {
        kernel::FileStamp stamp;
        stamp.modified = c.modified;
        stamp.changed = c.changed;
        EXPECT_EQ(kernel::settledAt(stamp, c.now), c.settled) << c.what;
    }
}

TEST(FileStampTest, AnUnsettledStampNeverVouches) {
    testing_support::TempRoot root;
    root.writeFile("a.ini", "[S]\n");
    const auto path = root.path() / "a.ini";
    auto stamp = kernel::stampOf(path);
    ASSERT_TRUE(stamp);
    stamp->settled = false;
    EXPECT_FALSE(kernel::unchangedSince(*stamp, path));
    stamp->settled = true;
    EXPECT_TRUE(kernel::unchangedSince(*stamp, path));
}

}  // namespace
