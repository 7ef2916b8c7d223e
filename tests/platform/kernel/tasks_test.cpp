/*
 * Checks how the kernel layer deals with the world outside one saver: starting programs, the
 * per-display lock between processes, and the clocks. The lock tests fork a real second process,
 * since a lock taken twice in one process is simply granted again. Two pipes keep parent and child
 * in step, so no test depends on timing. The clock tests put a backend with a settable time in
 * place of the real one and must take it out again before it goes out of scope.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/relaunch.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/environment_setting.h"

namespace {

using TasksTest = KernelTest;

TEST_F(TasksTest, WinExecStartsOnlyTheProgramsOwnFile) {
    kernel::setRelaunchOptions({"--headless", "--root=/tmp/r"});
    // The program's path matches in any letter case. The host options set above come first, then
    // "--", then the words of the command line, with the double space dropped.
    const auto arguments = kernel::relaunchArguments("c:\\windows\\VANTELLE.SCR  /s");
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, (std::vector<std::string>{"--headless", "--root=/tmp/r", "--", "/s"}));
    // A word of the command line can never pass for a host option.
    EXPECT_EQ(kernel::relaunchArguments("C:\\WINDOWS\\vantelle.scr --root=/")->at(2), "--");
    // Refused in turn: another program, the right name in the wrong folder, the wrong extension,
    // an empty line and a shell command. WinExec answers 2, the Windows code for a file not found.
    for (LPCSTR refused :
         {"notepad.exe", "c:\\vantelle.scr /s", "C:\\WINDOWS\\vantelle.exe /s", "", "sh -c true"}) {
        EXPECT_FALSE(kernel::relaunchArguments(refused)) << refused;
        EXPECT_EQ(WinExec(refused, 5), 2u) << refused;
    }
    EXPECT_EQ(WinExec(nullptr, 5), 2u);
    EXPECT_EQ(GetProcAddress(HINSTANCE(), "RegisterPenApp"), nullptr);
    // The options outlive the call that set them, so they are cleared for the tests that follow.
    kernel::setRelaunchOptions({});
}

TEST_F(TasksTest, SetErrorModeReturnsThePreviousMode) {
    EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), 0u);
    EXPECT_EQ(SetErrorMode(0), SEM_FAILCRITICALERRORS);
}

// Another saver: a child process that takes the lock and keeps it until told
// to end.
class OtherProcess {
  public:
    explicit OtherProcess(const std::string& display) {
        // One pipe each way: the child reports its result on fromChild and waits on toChild.
        int toChild[2], fromChild[2];
        EXPECT_EQ(pipe(toChild), 0);
        EXPECT_EQ(pipe(fromChild), 0);
        child_ = fork();
        if (child_ == 0) {
            // The child must drop its own copy of the write end, or its read below would never see
            // the end of the pipe.
            close(toChild[1]);
            close(fromChild[0]);
            const char answer = kernel::acquireSaverLock(display) ? 'y' : 'n';
            (void)!write(fromChild[1], &answer, 1);
            // Nothing is ever written to this pipe. The read blocks until the parent closes its
            // end, then returns 0.
            char ignored;
            (void)!read(toChild[0], &ignored, 1);
            kernel::releaseSaverLocks();
            // _exit skips the exit handlers and buffered output inherited from the test program,
            // which belong to the parent.
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        release_ = toChild[1];
        char answer = 0;
        // Waits until the child has tried the lock, so the outcome is settled when the constructor
        // returns.
        EXPECT_EQ(read(fromChild[0], &answer, 1), 1);
        close(fromChild[0]);
        gotLock_ = answer == 'y';
    }
    ~OtherProcess() {
        // Closing the pipe wakes the child, and waitpid then returns after it has released its
        // locks and ended. In the opposite order the parent would wait forever.
        close(release_);
        waitpid(child_, nullptr, 0);
    }
    bool gotLock() const { return gotLock_; }

  private:
    pid_t child_ = -1;
    int release_ = -1;
    bool gotLock_ = false;
};

// The runtime folder is shared by every test on the machine: names of this
// process's own, so that no real display's saver is kept out.
std::string displayName(int number) {
    return "tasks-test-" + std::to_string(::getpid()) + ":" + std::to_string(number);
}

// Reads the variable at each call, so it follows a folder set by the running test. XDG_RUNTIME_DIR
// must be set.
std::filesystem::path lockFolder() {
    return std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "vantelle";
}

TEST_F(TasksTest, SaverLockIsHeldPerDisplayAgainstOtherProcesses) {
    const std::string seven = displayName(7), eight = displayName(8);
    {
        OtherProcess other(seven);
        ASSERT_TRUE(other.gotLock());
        EXPECT_FALSE(kernel::acquireSaverLock(seven));
        // Another display's lock is independent of the one held by the child.
        EXPECT_TRUE(kernel::acquireSaverLock(eight));
    }
    EXPECT_TRUE(kernel::acquireSaverLock(seven));  // free once the other has ended
    EXPECT_TRUE(kernel::acquireSaverLock(seven));  // held here already
    EXPECT_TRUE(kernel::listDirectory("c:\\*.*", 0).empty());
    for (const auto& entry : std::filesystem::directory_iterator(root.path() / "c"))
        EXPECT_EQ(entry.path().filename(), "windows");  // no lock file in C:
    kernel::releaseSaverLocks();
}

TEST_F(TasksTest, TheLockProbeTellsWhetherAnyProcessHoldsTheLockAndLeavesItFree) {
    const std::string seven = displayName(9), eight = displayName(10);
    EXPECT_FALSE(kernel::saverLockHeld(seven));  // never taken
    {
        OtherProcess other(seven);
        ASSERT_TRUE(other.gotLock());
        EXPECT_TRUE(kernel::saverLockHeld(seven));
        EXPECT_FALSE(kernel::saverLockHeld(eight));
    }
    EXPECT_FALSE(kernel::saverLockHeld(seven));
    // The temporary lives to the end of this statement, so its child has ended and the lock is
    // free again on the next line.
    EXPECT_TRUE(OtherProcess(seven).gotLock());  // the probe did not keep it
    ASSERT_TRUE(kernel::acquireSaverLock(seven));
    EXPECT_TRUE(kernel::saverLockHeld(seven));  // held here
    kernel::releaseSaverLocks();
}

TEST_F(TasksTest, TheSaverLockGoesToTheRuntimeFolderAndItsFileWithItsRelease) {
    const std::filesystem::path runtime = root.path() / "run";
    std::filesystem::create_directory(runtime);
    const testing_support::EnvironmentSetting runtimeFolder("XDG_RUNTIME_DIR", runtime.string());
    const std::string display = displayName(11);
    ASSERT_TRUE(kernel::acquireSaverLock(display));
    std::string fileName = "saver-" + display + ".lock";
    // The last colon, the one before the display number, becomes an underscore in the file name: a
    // display ending in ":11" gives a file ending in "_11.lock".
    fileName[fileName.rfind(':')] = '_';
    EXPECT_TRUE(std::filesystem::exists(lockFolder() / fileName));
    kernel::releaseSaverLocks();
    EXPECT_FALSE(std::filesystem::exists(lockFolder() / fileName));
    EXPECT_FALSE(kernel::saverLockHeld(display));
    {
        // With the file removed, another process can still take the lock, and this one can after
        // it.
        OtherProcess other(display);
        EXPECT_TRUE(other.gotLock());
    }
    EXPECT_TRUE(kernel::acquireSaverLock(display));
    kernel::releaseSaverLocks();
}

// A backend whose time moves only when a test sets now. It starts at a fixed wall time, and its
// drawing, input and sound calls do nothing.
class FixedClock : public platform::Backend {
  public:
    SIZE screenSize() override { return {640, 480}; }
    void present(const std::uint32_t*, int, int, const std::vector<RECT>&) override {}
    bool pollInput(platform::InputEvent&) override { return false; }
    std::uint32_t nowMs() override { return now; }
    void waitUntil(std::uint32_t) override {}
    std::time_t startTime() override { return 1000000000; }
    void playSound(const platform::SoundClip&) override {}
    void stopSound() override {}
    void showCursor(bool) override {}
    void warpCursor(int, int) override {}
    void grabInput(bool) override {}

    std::uint32_t now = 0;
};

TEST_F(TasksTest, ClockReadsTheBackend) {
    FixedClock clock;
    // 61999 ms is 61 whole seconds, cut and not rounded, so the wall time is 1000000000 + 61.
    clock.now = 61999;
    platform::setBackend(&clock);
    EXPECT_EQ(GetCurrentTime(), 61999u);
    EXPECT_EQ(GetTickCount(), 61999u);
    std::time_t out = 0;
    EXPECT_EQ(clockTime(&out), 1000000061);
    EXPECT_EQ(out, 1000000061);
    std::tm expected{};
    // The expected fields come from the same time zone as the result, so the test holds wherever
    // it runs.
    localtime_r(&out, &expected);
    const std::tm* local = clockLocalTime(&out);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_min, expected.tm_min);
    EXPECT_EQ(local->tm_sec, expected.tm_sec);
    // Without a backend clockTime follows the system clock. The two readings are taken apart,
    // hence the tolerance of 2 seconds.
    platform::setBackend(nullptr);
    EXPECT_NEAR(static_cast<double>(clockTime(nullptr)), static_cast<double>(std::time(nullptr)),
                2);
}

// Wall time goes on across the 32-bit millisecond clock's wrap after 49.7
// days instead of falling back by as much.
TEST_F(TasksTest, TheWallClockRunsOnAcrossTheMillisecondClocksWrap) {
    FixedClock clock;
    platform::setBackend(&clock);
    // This is 1000 ms before the counter returns to 0. A later reading of 500 therefore means 1500
    // ms have passed, which is 1 whole second, and 2000 means 3.
    clock.now = UINT32_MAX - 999;
    const std::time_t beforeWrap = clockTime(nullptr);
    for (const std::uint32_t now : {500u, 2000u, 600000u}) {
        clock.now = now;
        EXPECT_EQ(clockTime(nullptr) - beforeWrap, (now + 1000) / 1000) << now;
    }
    // The millisecond clock itself does wrap; only the wall time carries on.
    EXPECT_EQ(GetCurrentTime(), 600000u);
    platform::setBackend(nullptr);
}

}  // namespace
