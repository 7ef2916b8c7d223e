/*
 * Tests two functions apart from each other. The first test passes idle times and settings as
 * plain values to msUntilSaverDue, so no real waiting is involved. The second writes system.ini
 * and win.ini under a headless platform's root and compares what readSaverSettings makes of them.
 * Timeouts are in seconds, while idle times and results are in milliseconds.
 */
#include "backends/watch/idle_watcher.h"

#include <gtest/gtest.h>

#include "tests/support/headless_platform.h"

namespace {

using watch::IdleFacts;
using watch::msUntilSaverDue;
using watch::readSaverSettings;
using watch::SaverSettings;

// The result is the longer of two waits, cut off at 0: the timeout less the idle time, and the
// timeout less the time since the last run. With 3 s, idle 500 and a run 60000 ago, 2500 remain;
// with idle 90000 and a run 1000 ago, 2000 remain. No value means never due, as when the saver is
// not installed or the timeout is 0.
TEST(IdleWatcher, TheSaverIsDueAfterTheTimeoutOfIdleTimeAndOfTimeSinceTheLastRun) {
    const SaverSettings installed{true, 3};
    struct Case {
        IdleFacts facts;
        std::optional<unsigned long> due;
    } cases[] = {
        {{installed, 0, std::nullopt}, 3000},
        {{installed, 2500, std::nullopt}, 500},
        {{installed, 3000, std::nullopt}, 0},
        {{installed, 90000, std::nullopt}, 0},
        // A run that ended while the user stayed idle waits a whole timeout.
        {{installed, 90000, 1000}, 2000},
        {{installed, 500, 60000}, 2500},
        {{installed, 4000, 3000}, 0},
        // One that refused to run is tried again 5 seconds after, even
        // with a longer timeout, but not before the user is idle again.
        {{{true, 60}, 90000, 1000, true}, 4000},
        {{{true, 60}, 90000, 5000, true}, 0},
        {{{true, 60}, 59000, 9000, true}, 1000},
        {{{false, 3}, 90000, std::nullopt}, std::nullopt},
        {{{true, 0}, 90000, std::nullopt}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msUntilSaverDue(c.facts), c.due)
            << "idle " << c.facts.idleMs << ", installed " << c.facts.settings.installed
            << ", timeout " << c.facts.settings.timeoutSeconds << ", refused "
            << c.facts.lastRunRefused;
    }
}

// Section and key names and the path match in any case, but the path must be the full one: a bare
// vantelle.scr does not count as installed. A missing timeout reads as 120. ScreenSaveActive=0
// turns installed off, yet the timeout is still read.
TEST(IdleWatcher, ReadsWhetherTheSaverIsInstalledAndItsTimeoutFromTheWindowsDirectory) {
    struct Case {
        const char* systemIni;
        const char* winIni;
        SaverSettings expected;
    } cases[] = {
        {"[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n", "", {true, 120}},
        {"[Boot]\nSCRNSAVE.EXE=c:\\windows\\VANTELLE.SCR\n",
         "[windows]\nScreenSaveTimeOut=3\nScreenSaveActive=1\n",
         {true, 3}},
        {"[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n",
         "[windows]\nScreenSaveActive=0\nScreenSaveTimeOut=60\n",
         {false, 60}},
        {"[boot]\nscrnsave.exe=C:\\WINDOWS\\other.scr\n", "", {false, 120}},
        {"[boot]\nscrnsave.exe=vantelle.scr\n", "", {false, 120}},
        {"", "[windows]\nScreenSaveTimeOut=600\n", {false, 600}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh platform before the read, because readSaverSettings takes no
        // argument and depends on the files under this root.
        testing_support::HeadlessPlatform platform;
        platform.root().writeFile("c/windows/system.ini", c.systemIni);
        platform.root().writeFile("c/windows/win.ini", c.winIni);
        const SaverSettings read = readSaverSettings();
        EXPECT_EQ(read.installed, c.expected.installed) << c.systemIni << c.winIni;
        EXPECT_EQ(read.timeoutSeconds, c.expected.timeoutSeconds) << c.winIni;
    }
}

}  // namespace
