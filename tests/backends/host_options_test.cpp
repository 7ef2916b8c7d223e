#include "backends/host/host_options.h"

#include <gtest/gtest.h>

#include "tests/support/local_time.h"

using host::parseHostOptions;

TEST(HostOptions, HostOptionsThenTheProgramLineJoinedWithBlanks) {
    auto r = parseHostOptions({"--headless", "--screen=640x480", "--root=/tmp/r",
                               "--clock=2005-03-05T00:05:09", "--clock-ms=4294947296", "/s",
                               "--not-mine", "x"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->screenWidth, 640);
    EXPECT_EQ(r.options->screenHeight, 480);
    EXPECT_EQ(r.options->root, "/tmp/r");
    EXPECT_EQ(r.options->clock, "2005-03-05T00:05:09");
    EXPECT_EQ(r.options->clockMs, 4294947296u);
    EXPECT_EQ(r.options->programCommandLine, "/s --not-mine x");
}

TEST(HostOptions, DoubleDashEndsTheHostOptions) {
    auto r = parseHostOptions({"--window", "--", "--headless"});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->programCommandLine, "--headless");
}

TEST(HostOptions, BadOptionsAreRefusedByName) {
    const char* bad[] = {"--screen=640",
                         "--screen=0x480",
                         "--screen=640x480x",
                         "--clock=2005-13-01T00:00:00",
                         "--clock=today",
                         "--root=",
                         "--frobnicate",
                         "--clock=2005-03-05T-1:05:09",
                         "--clock=2005-03-+5T00:05:09",
                         "--clock-ms=4294967296",
                         "--clock-ms=-1",
                         "--clock-ms="};
    for (const char* option : bad) {
        auto r = parseHostOptions({option, "/s"});
        EXPECT_FALSE(r.options) << option;
        EXPECT_NE(r.error.find(option), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(HostOptions, TheClockTextIsReadAsLocalTime) {
    EXPECT_EQ(host::clockSeconds("2005-03-05T00:05:09"),
              testing_support::localTime(2005, 3, 5, 0, 5, 9));
    EXPECT_EQ(host::clockSeconds("1996-12-31T23:59:59") + 1,
              testing_support::localTime(1997, 1, 1, 0, 0, 0));
}
