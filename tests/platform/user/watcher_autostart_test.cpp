// The configuration dialog's OK (its timeout written to win.ini) makes the
// user's autostart entry for the idle watcher, once.
#include "platform/user/watcher_autostart.h"

#include <filesystem>
#include <string>

#include "platform/faults.h"
#include "platform/kernel/relaunch.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

namespace fs = std::filesystem;

// What the dialog's OK passes: write the file and announce the change. The autostart entry hangs
// on the file being written.
constexpr UINT kOkFlags = SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE;

class WatcherAutostartTest : public UserTest {
  protected:
    // The relaunch options are set through a free function and not held by the fixture, so they
    // are emptied here lest the next test inherit them.
    ~WatcherAutostartTest() override { kernel::setRelaunchOptions({}); }

    // The platform fixture's.
    fs::path config() const { return platform.root().path() / "config"; }
    fs::path entry() const { return config() / "autostart/vantelle-watch.desktop"; }
    std::string entryText() const {
        // readFile takes a path relative to the root, while entry() is absolute.
        return platform.root().readFile(fs::relative(entry(), platform.root().path()));
    }
    // On Linux this link names the running program, here the test binary itself, which is what the
    // entry must start.
    static std::string ownExecutable() { return fs::read_symlink("/proc/self/exe").string(); }
};

TEST_F(WatcherAutostartTest, OkWritesTheEntryForThisExecutableOnceAndKeepsTheUsersOwn) {
    EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 300, nullptr, kOkFlags));
    ASSERT_TRUE(fs::exists(entry()));
    const std::string text = entryText();
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the group header.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos) << text;
    // The line breaks on both sides pin the whole line, so an extra argument would fail the test.
    EXPECT_NE(text.find("\nExec=\"" + ownExecutable() + "\" \"--watch\"\n"), std::string::npos)
        << text;

    // Stands for an entry the user has edited to switch the watcher off; a second OK must leave it
    // as it is.
    platform.root().writeFile(fs::relative(entry(), platform.root().path()), "Hidden=true\n");
    EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 60, nullptr, kOkFlags));
    EXPECT_EQ(entryText(), "Hidden=true\n");
}

TEST_F(WatcherAutostartTest, ATimeoutForTheSessionOnlyOrOneThatFailsOrAHeadlessRunWritesNone) {
    EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 60, nullptr, 0));
    // Here the timeout is set and written with success, and only the headless option holds the
    // entry back.
    kernel::setRelaunchOptions({"--headless", "--root=drives"});
    EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 60, nullptr, kOkFlags));
    kernel::setRelaunchOptions({});
    platform::failAfter(platform::Fault::ProfileWrite, 0);
    EXPECT_FALSE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 30, nullptr, kOkFlags));
    platform::clearFaults();
    // Looks for the whole config folder, so not even an empty autostart folder may be left by the
    // three calls.
    EXPECT_FALSE(fs::exists(config()));
}

TEST_F(WatcherAutostartTest, TheEntryKeepsTheDrivesOfTheRunAsAnAbsolutePathAndNoOtherOption) {
    kernel::setRelaunchOptions({"--window", "--root=some/drives", "--screen=800x600"});
    SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 60, nullptr, kOkFlags);
    // The entry is started from some other folder later, so the root is resolved now: run in
    // /work, it becomes /work/some/drives.
    const std::string root = (fs::current_path() / "some/drives").string();
    EXPECT_NE(entryText().find("\nExec=\"" + ownExecutable() + "\" \"--root=" + root +
                               "\" \"--watch\"\n"),
              std::string::npos)
        << entryText();
}

TEST_F(WatcherAutostartTest, ARelativeConfigHomeIsIgnoredForTheOneInTheHomeFolder) {
    // The XDG rules call for absolute paths, so this value must be passed over in favour of
    // .config under HOME.
    const testing_support::EnvironmentSetting relative("XDG_CONFIG_HOME", "relative/config");
    const testing_support::EnvironmentSetting home("HOME",
                                                   (platform.root().path() / "home").string());
    SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 60, nullptr, kOkFlags);
    EXPECT_TRUE(
        fs::exists(platform.root().path() / "home/.config/autostart/vantelle-watch.desktop"));
    // Had the relative path been used, it would have appeared under the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

// Two layers of escaping meet in an Exec line, the quoting of the argument and that of the string
// value. So a quote, backtick or dollar sign gets two backslashes before it, and one backslash
// becomes four. A percent sign is doubled, as a single one starts a field code. A line break would
// begin a new key, so the whole command is refused with nullopt.
TEST(DesktopExec, QuotesEachWordAndRefusesALineBreak) {
    struct Case {
        std::vector<std::string> words;
        std::optional<std::string> exec;
    } cases[] = {
        {{"/usr/bin/vantelle", "--watch"}, "\"/usr/bin/vantelle\" \"--watch\""},
        {{"/opt/my saver/vantelle"}, "\"/opt/my saver/vantelle\""},
        {{"/a\"b`c$d"}, "\"/a\\\\\"b\\\\`c\\\\$d\""},
        {{"/back\\slash"}, "\"/back\\\\\\\\slash\""},
        {{"/100%/x"}, "\"/100%%/x\""},
        {{"/x", "--root=/a\nExec=evil"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(user::desktopExec(c.words), c.exec) << c.words[0];
    }
}

}  // namespace
}  // namespace user_test
