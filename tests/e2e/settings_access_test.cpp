// Whose vantelle.ini it is: the real executable, headless, run as the user
// nobody (setpriv) on drives of its own, and as root on that user's files,
// as `sudo vantelle /c` would.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/shell/password_profile.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr char kIni[] = "c/windows/vantelle.ini";
// A headless script that runs out while the program still runs ends it so.

class SettingsAccess : public testing::Test {
  protected:
    void SetUp() override {
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || nobody == nullptr || !e2e::installed("setpriv")) {
            GTEST_SKIP() << "needs root, the user nobody and setpriv";
        }
        nobody_ = nobody->pw_uid;
        nogroup_ = nobody->pw_gid;
        std::filesystem::create_directories(root_.path() / "config");
        std::filesystem::create_directories(root_.path() / "c/vantelle");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.path())) {
            ::chown(entry.path().c_str(), nobody_, nogroup_);
        }
        ::chown(root_.path().c_str(), nobody_, nogroup_);
    }

    void writeIni(const std::string& text, uid_t owner, gid_t group, mode_t mode) {
        root_.writeFile(kIni, text);
        ASSERT_EQ(::chown(ini().c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(ini().c_str(), mode), 0);
    }
    std::filesystem::path ini() const { return root_.path() / kIni; }
    struct stat iniStatus() const {
        struct stat status {};
        ::stat(ini().c_str(), &status);
        return status;
    }

    // The executable headless on the root's drives with that script, as
    // nobody or as root.
    e2e::RunResult run(bool asNobody, const std::string& script, const std::string& mode) {
        const std::string scriptPath = (root_.path() / "run.script").string();
        std::ofstream(scriptPath) << script;
        ::chown(scriptPath.c_str(), nobody_, nogroup_);
        std::vector<std::string> argv;
        if (asNobody) {
            argv = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
        }
        for (const std::string& word :
             {std::string(std::getenv("VANTELLE_BINARY")), std::string("--headless"),
              "--root=" + root_.path().string(), "--script=" + scriptPath, mode}) {
            argv.push_back(word);
        }
        return e2e::runProgram(argv, {"XDG_CONFIG_HOME=" + (root_.path() / "config").string(),
                                      "HOME=" + root_.path().string()});
    }

    TempRoot root_;
    uid_t nobody_ = 0;
    gid_t nogroup_ = 0;
};

// A vantelle.ini left root's by an earlier `sudo vantelle /c`: the user's
// saver does not run unprotected on the defaults, and the user's dialog
// does not offer to write them over it.
TEST_F(SettingsAccess, AFileTheUserCannotReadIsAnErrorForTheSaverAndTheDialog) {
    const std::string profile = testing_support::passwordProfile("Secret", 1);
    writeIni(profile, 0, 0, 0600);
    const e2e::RunResult saver = run(true, "wait 300\nkey escape\nwait 300\n", "/s");
    EXPECT_EQ(saver.exitCode, 3) << saver.errors;
    EXPECT_EQ(saver.errors,
              "vantelle: the settings cannot be read from C:\\WINDOWS\\vantelle.ini "
              "(~/c/windows/vantelle.ini): Permission denied; the saver does not start\n");

    const e2e::RunResult dialog = run(true, "wait 300\nkey return\nwait 300\n", "/c");
    EXPECT_EQ(dialog.exitCode, 1) << dialog.errors;
    EXPECT_EQ(root_.readFile(kIni), profile);
    EXPECT_EQ(iniStatus().st_uid, 0u);
}

// `sudo vantelle /c` and OK: the file stays the user's, so the user's saver
// still reads it and is protected.
TEST_F(SettingsAccess, ASaveByRootLeavesTheUsersFileTheUsers) {
    writeIni(testing_support::passwordProfile("Secret", 1), nobody_, nogroup_, 0600);
    const e2e::RunResult save = run(false, "wait 300\nkey return\nwait 300\n", "/c");
    EXPECT_EQ(save.exitCode, 1) << save.errors;
    const struct stat status = iniStatus();
    EXPECT_EQ(status.st_uid, nobody_);
    EXPECT_EQ(status.st_gid, nogroup_);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_NE(root_.readFile(kIni).find("Image Pauses="), std::string::npos);

    // The prompt is up when the script runs out, which ends such a run with
    // 2; an unprotected saver would have closed on the key with 0.
    const e2e::RunResult locked = run(true, "wait 300\nkey escape\nwait 300\n", "/s");
    EXPECT_EQ(locked.exitCode, 2) << locked.errors;
    EXPECT_NE(locked.errors.find("the dialog 'Vantelle' still open"), std::string::npos)
        << locked.errors;
    const e2e::RunResult opened =
        run(true, "wait 300\nkey escape\nwait 100\ntype secret\nkey return\nwait 300\n", "/s");
    EXPECT_EQ(opened.exitCode, 0) << opened.errors;
}

// The user made the file read-only: OK fails as a direct write would, and
// the file stays as it was.
TEST_F(SettingsAccess, AReadOnlyFileIsNotReplacedBehindTheUsersBack) {
    const std::string profile = "[ScreenSaver.Vantelle]\nImage Pauses=5\n";
    writeIni(profile, nobody_, nogroup_, 0444);
    const e2e::RunResult dialog =
        run(true, "wait 300\nkey return\nwait 300\nkey return\nwait 300\nkey escape\n", "/c");
    EXPECT_EQ(dialog.exitCode, 1) << dialog.errors;
    EXPECT_EQ(root_.readFile(kIni), profile);
    EXPECT_EQ(iniStatus().st_mode & 07777, 0444u);
}

}  // namespace
