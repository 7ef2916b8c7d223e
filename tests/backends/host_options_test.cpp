/*
 * Checks how an argument list is split into the host's own options and the command line that is
 * left for the program. Each test hands a list to parseHostOptions and reads the result: options
 * is set when the list is accepted, and otherwise error holds a message that names the option at
 * fault. Host options are read from the front until the program's first argument or a double dash,
 * while those that name a window are picked out anywhere. The helpers that read a clock text and a
 * window id are also called directly. The tests share no state.
 */
#include "backends/host/host_options.h"

#include <gtest/gtest.h>

#include "tests/support/local_time.h"

using host::parseHostOptions;

// /s is the first argument that isn't the host's, so --not-mine after it goes to the program
// instead of being refused as unknown. The clock-ms value is 20000 below 2^32: it fits 32 unsigned
// bits but not 32 signed ones.
TEST(HostOptions, HostOptionsThenTheProgramLineJoinedWithBlanks) {
    auto r = parseHostOptions({"--headless", "--screen=640x480", "--root=/tmp/r",
                               "--clock=2005-03-05T00:05:09", "--clock-ms=4294947296", "--dpi=192",
                               "/s", "--not-mine", "x"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->screenWidth, 640);
    EXPECT_EQ(r.options->screenHeight, 480);
    EXPECT_EQ(r.options->root, "/tmp/r");
    EXPECT_EQ(r.options->clock, "2005-03-05T00:05:09");
    EXPECT_EQ(r.options->clockMs, 4294947296u);
    EXPECT_EQ(r.options->dpi, 192);
    EXPECT_EQ(r.options->programCommandLine, "/s --not-mine x");
}

// The double dash itself is dropped, and --headless after it is left to the program.
TEST(HostOptions, DoubleDashEndsTheHostOptions) {
    auto r = parseHostOptions({"--window", "--", "--headless"});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->programCommandLine, "--headless");
}

TEST(HostOptions, BadOptionsAreRefusedByName) {
    // Several values guard against lenient number reading. 4294967297 is 2^32 + 1 and would become
    // 1 if cut to 32 bits, 4294967296 is one more than 32 bits hold, and 0xfffffffff has nine
    // digits, or 36 bits. Leading blanks and plus signs, which the C library's number functions
    // accept, are refused too, as is anything left over after a complete value.
    const char* bad[] = {"--screen=640",
                         "--screen=0x480",
                         "--screen=640x480x",
                         "--clock=2005-13-01T00:00:00",
                         "--clock=today",
                         "--root=",
                         "--frobnicate",
                         "--clock=2005-03-05T-1:05:09",
                         "--clock=2005-03-+5T00:05:09",
                         "--screen=4294967297x1",
                         "--screen=1x4294967297",
                         "--screen=99999999999999999999x480",
                         "--screen=16385x480",
                         "--screen=640x-480",
                         "--screen=+640x480",
                         "--screen= 640x480",
                         "--clock-ms=4294967296",
                         "--clock-ms=-1",
                         "--clock-ms=",
                         "--clock-ms=+5",
                         "--clock-ms= 5",
                         "--monitors=",
                         "--monitors=800x600",
                         "--monitors=800x600+0+0,",
                         "--monitors=800x600+-5+0",
                         "--monitors=0x600+0+0",
                         "--monitors=800x600+0+0,x",
                         "--window-id=",
                         "--window-id=0",
                         "--window-id=12ab",
                         "--window-id=0x",
                         "--window-id=0xfffffffff",
                         "--window-id=-3",
                         "--dpi=47",
                         "--dpi=481",
                         "--dpi=",
                         "--dpi=1.5",
                         "--output="};
    for (const char* option : bad) {
        auto r = parseHostOptions({option, "/s"});
        EXPECT_FALSE(r.options) << option;
        EXPECT_NE(r.error.find(option), std::string::npos) << r.error;
        // The message stays on one line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(HostOptions, MonitorsAndWindowsOfOtherClients) {
    auto r = parseHostOptions({"--monitors=800x600+800+0,800x600+0+0", "--window-id=0x1a00003"});
    ASSERT_TRUE(r.options) << r.error;
    // The monitors keep the order in which they were given, not that of their positions: the one
    // at x 800 comes first.
    ASSERT_EQ(r.options->monitors.size(), 2u);
    EXPECT_EQ(r.options->monitors[0].x, 800);
    EXPECT_EQ(r.options->monitors[1].width, 800);
    EXPECT_EQ(r.options->windowId, 0x1a00003u);
    // The same id as 0x1a00003 above, in decimal: 27262976 + 3.
    EXPECT_EQ(host::parseWindowId("27262979"), 27262979u);
    EXPECT_TRUE(parseHostOptions({"--root-window"}).options->rootWindow);
}

TEST(HostOptions, TheDisplaySystemAndTheOutput) {
    auto r = parseHostOptions({"--wayland", "--output=DP-1", "/s"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->wayland);
    EXPECT_FALSE(r.options->x11);
    EXPECT_EQ(r.options->output, "DP-1");
    EXPECT_TRUE(parseHostOptions({"--x11"}).options->x11);
    // The two display systems exclude each other, and the error names the one that came second.
    r = parseHostOptions({"--x11", "--wayland", "/s"});
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find("'--wayland'"), std::string::npos) << r.error;
}

// Printed raw, the escape sequence would act on the terminal that shows the message. Each control
// byte becomes \x and two hex digits, among them the newline as \x0a and 0x9b from above the ASCII
// range, while printable characters such as ] and ; stay.
TEST(HostOptions, ControlCharactersOfABadOptionAreShownEscaped) {
    auto r = parseHostOptions({"--frob\x1b]0;owned\x07\x9b\n=1"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.error,
              "vantelle: bad host option '--frob\\x1b]0;owned\\x07\\x9b\\x0a=1': unknown option");
}

TEST(HostOptions, TheClockTextIsReadAsLocalTime) {
    EXPECT_EQ(host::clockSeconds("2005-03-05T00:05:09"),
              testing_support::localTime(2005, 3, 5, 0, 5, 9));
    // One second after the last of 1996 must be the first of 1997, which checks the carry through
    // every field.
    EXPECT_EQ(host::clockSeconds("1996-12-31T23:59:59") + 1,
              testing_support::localTime(1997, 1, 1, 0, 0, 0));
}

// xscreensaver appends its hacks' window options to the command it runs.
TEST(HostOptions, WindowOptionsAreTakenWhereverTheyStand) {
    // The id may follow as the next argument or after an equals sign, with one dash or two, in hex
    // or decimal: 0x400F26 is 4198182. Option and value both vanish from the program's line, even
    // after a double dash. A windowId of 0 means that none was given.
    const struct {
        std::vector<std::string> arguments;
        unsigned long windowId;
        bool rootWindow;
        const char* programCommandLine;
    } cases[] = {
        {{"/s", "--window-id", "0x400F26"}, 0x400F26, false, "/s"},
        {{"/s", "-window-id", "4198182"}, 4198182, false, "/s"},
        {{"/s", "--window-id=0x400F26"}, 0x400F26, false, "/s"},
        {{"--window-id", "0x10", "--headless", "/s"}, 0x10, false, "/s"},
        {{"/s", "-root"}, 0, true, "/s"},
        {{"--", "/s", "--root-window", "x"}, 0, true, "/s x"},
        {{"-root", "/c"}, 0, true, "/c"},
    };
    for (const auto& c : cases) {
        auto r = parseHostOptions(c.arguments);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->windowId, c.windowId) << c.arguments[0];
        EXPECT_EQ(r.options->rootWindow, c.rootWindow) << c.arguments[0];
        EXPECT_EQ(r.options->programCommandLine, c.programCommandLine) << c.arguments[0];
    }
    // A missing value and a malformed number are refused. The check looks for window-id without
    // dashes, so it fits both spellings.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"/s", "--window-id"}, {"/s", "-window-id", "0x4zz"}, {"-window-id"}}) {
        auto r = parseHostOptions(bad);
        EXPECT_FALSE(r.options) << bad.back();
        EXPECT_NE(r.error.find("window-id"), std::string::npos) << r.error;
    }
}
