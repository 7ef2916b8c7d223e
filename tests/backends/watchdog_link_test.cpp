// The saver's end of its watchdog: what the environment hands over, read
// once and taken out of the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/watchdog/watchdog_link.h"
#include "backends/watchdog/watchdog_protocol.h"

namespace {

// The accepted form is two unsigned decimal numbers with one comma between them and nothing else:
// no sign, space or third field. 70000 is refused as a count although an unsigned int could hold
// it, and 99999999999 does not fit the 32-bit milliseconds.
TEST(WatchdogLink, ReadsTheKeptWaitOnlyInItsOwnForm) {
    const struct {
        const char* text;
        bool read;
        unsigned wrong = 0;
        std::uint32_t ms = 0;
    } cases[] = {
        {"1,1700", true, 1, 1700},
        {"0,0", true, 0, 0},
        {"9,30000", true, 9, 30000},
        {"", false},
        {"1", false},
        {",5", false},
        {"1,", false},
        {"-1,5", false},
        {"1,-5", false},
        {"1, 5", false},
        {"70000,5", false},
        {"1,99999999999", false},
        {"1,2,3", false},
        {"x,1", false},
    };
    for (const auto& c : cases) {
        // 77 is in no accepted case, so a parse that reports success without writing both values
        // fails.
        unsigned wrong = 77;
        std::uint32_t ms = 77;
        EXPECT_EQ(watchdog::parseDelay(c.text, wrong, ms), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(wrong, c.wrong) << c.text;
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
    unsigned wrong = 0;
    std::uint32_t ms = 0;
    // Null is what getenv returns for a variable that is not set.
    EXPECT_FALSE(watchdog::parseDelay(nullptr, wrong, ms));
}

TEST(WatchdogLink, TakesWhatTheWatchdogGaveOnceAndLeavesNothingToInherit) {
    ::setenv(watchdog::coverVariable, "4194305", 1);
    ::setenv(watchdog::delayVariable, "3,1200", 1);
    ::setenv(watchdog::socketVariable, "999", 1);  // no such descriptor
    watchdog::WatchdogLink link;
    link.takeFromEnvironment();
    // The unusable descriptor leaves the link inactive, yet the cover and the delay are still
    // taken.
    EXPECT_FALSE(link.active());
    EXPECT_EQ(link.coverToTakeOver(), 4194305ul);
    unsigned wrong = 0;
    std::uint32_t ms = 0;
    ASSERT_TRUE(link.keptPasswordDelay(wrong, ms));
    EXPECT_EQ(wrong, 3u);
    EXPECT_EQ(ms, 1200u);
    // The delay is handed out once; asking again is refused.
    EXPECT_FALSE(link.keptPasswordDelay(wrong, ms));
    for (const char* name :
         {watchdog::coverVariable, watchdog::delayVariable, watchdog::socketVariable})
        EXPECT_EQ(std::getenv(name), nullptr) << name;
}

}  // namespace
