// The real executable on the headless backend: exit codes and screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "platform/types.h"
#include "tests/e2e/harness.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

// Pixels that are not black, inside and outside the rectangle.
std::pair<int, int> litInsideAndOutside(const headless::Screenshot& shot, RECT r) {
    // Each lit pixel is counted once, in one of the two totals, so a test can require light in one
    // place and darkness everywhere else from a single pass.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            // The mask drops the top byte, so a black pixel counts as black whatever that byte
            // holds.
            if ((shot.at(x, y) & 0xFFFFFF) == 0) {
                continue;
            }
            // Right and bottom are exclusive: RECT{140, 187, 499, 292} takes x from 140 to 498 and
            // y from 187 to 291, 359 * 105 = 37695 pixels.
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ++(in ? inside : outside);
        }
    }
    return {inside, outside};
}

headless::Screenshot readShot(const std::filesystem::path& path) {
    headless::Screenshot shot;
    std::string error;
    // EXPECT rather than ASSERT, because an ASSERT can only return from a void function. After a
    // failed read the caller still gets a Screenshot, so the tests check its size before they rely
    // on its pixels.
    EXPECT_TRUE(headless::readScreenshot(path.string(), shot, error)) << error;
    return shot;
}

int runVantelle(const TempRoot& root, const std::string& script,
                const std::vector<std::string>& arguments) {
    return e2e::runHeadlessSaver(root.path().string(), script, arguments).exitCode;
}

std::string shotPath(const TempRoot& root, const char* name) {
    return (root.path() / name).string();
}

TEST(SaverRun, AnEmptyImageDirectoryShowsTheLogoForASecondThenStaysBlack) {
    TempRoot root;
    std::filesystem::create_directories(root.path() / "c" / "vantelle");
    // The waits add up: the shots fall at about 500, 1500 and 7500 ms of the script, the first
    // while the logo is up and the other two after it has gone.
    const std::string script = "wait 500\nshot " + shotPath(root, "logo.ppm") +
                               "\nwait 1000\nshot " + shotPath(root, "after.ppm") +
                               "\nwait 6000\nshot " + shotPath(root, "later.ppm") +
                               "\nkey escape\n";
    EXPECT_EQ(runVantelle(root, script, {"/s"}), 0);

    const headless::Screenshot logo = readShot(root.path() / "logo.ppm");
    ASSERT_EQ(logo.width, 640);
    ASSERT_EQ(logo.height, 480);
    // The 359 x 105 logo centred on 640 x 480, with halves rounded down: (640 - 359) / 2 = 140 and
    // (480 - 105) / 2 = 187.
    const auto [inside, outside] = litInsideAndOutside(logo, RECT{140, 187, 140 + 359, 187 + 105});
    // A tenth of the rectangle, 3769 pixels, is enough, since the logo may have black parts of its
    // own.
    EXPECT_GT(inside, 359 * 105 / 10);
    EXPECT_EQ(outside, 0);
    for (const char* name : {"after.ppm", "later.ppm"}) {
        const headless::Screenshot black = readShot(root.path() / name);
        // No pixel lies in an empty rectangle, so every lit one is counted as outside and second
        // covers the whole screen.
        EXPECT_EQ(litInsideAndOutside(black, RECT{0, 0, 0, 0}).second, 0) << name;
    }
}

// The screen of two monitors: the logo on the primary one, wherever it is;
// a movement on the other still ends the saver.
TEST(SaverRun, OnTwoMonitorsTheLogoIsCentredOnThePrimaryAndTheOtherStaysBlack) {
    // The first monitor listed is the primary. On 800 x 600 the logo starts at (800 - 359) / 2 =
    // 220 and (600 - 105) / 2 = 247; in the second pair the primary begins at x = 800, which moves
    // the left edge to 1020.
    for (const auto& [monitors, logo] :
         {std::pair{"800x600+0+0,800x600+800+0", RECT{220, 247, 220 + 359, 247 + 105}},
          std::pair{"800x600+800+0,800x600+0+0", RECT{1020, 247, 1020 + 359, 247 + 105}}}) {
        TempRoot root;
        std::filesystem::create_directories(root.path() / "c" / "vantelle");
        // No key is pressed, so only the pointer can bring the exit code 0; a saver still up at
        // the script's end would give 124. The move from x 1200 to 1300 is on the secondary
        // monitor in the first layout and on the primary in the second.
        const std::string script = "wait 500\nshot " + shotPath(root, "logo.ppm") +
                                   "\nmove 1200 500\nwait 100\nmove 1300 500\nwait 100\n";
        EXPECT_EQ(runVantelle(root, script,
                              {"--screen=1600x600", std::string("--monitors=") + monitors, "/s"}),
                  0)
            << monitors;
        const headless::Screenshot shot = readShot(root.path() / "logo.ppm");
        ASSERT_EQ(shot.width, 1600);
        const auto [inside, outside] = litInsideAndOutside(shot, logo);
        EXPECT_GT(inside, 359 * 105 / 10) << monitors;
        EXPECT_EQ(outside, 0) << monitors;
    }
}

TEST(SaverRun, MonitorsBeyondTheScreenAreRefused) {
    TempRoot root;
    // The second monitor ends at 801 + 800 = 1601, one column past the 1600 wide screen, the
    // smallest overshoot there is.
    const e2e::RunResult run =
        e2e::runHeadlessSaver(root.path().string(), "wait 300\n",
                              {"--screen=1600x600", "--monitors=800x600+0+0,800x600+801+0", "/s"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--monitors"), std::string::npos) << run.errors;
}

TEST(SaverRun, TheCommandLinePicksTheModeAndItsExitCode) {
    // Exit code 124 marks a saver that outlived its script, which keeps it apart from one that
    // ended by itself with 0. The last row is one argument with a space in it, not two, and so is
    // not taken for /s.
    const struct {
        std::vector<std::string> arguments;
        const char* script;
        int exitCode;
    } cases[] = {
        {{"/s"}, "wait 300\nkey escape\n", 0},
        {{"/S"}, "wait 300\nkey a\n", 0},
        {{"-S"}, "wait 300\nclick 10 10\n", 0},
        {{"/s"}, "wait 300\nmove 10 10\nwait 100\nmove 20 10\n", 0},
        {{"/s"}, "wait 3000\n", 124},  // still running when the script ends
        {{"/c"}, "wait 300\nkey escape\n", 1},
        {{}, "wait 300\nkey escape\n", 1},
        {{"/s extra"}, "wait 300\nkey escape\n", 1},
    };
    for (const auto& c : cases) {
        // A fresh root for each row keeps settings and locks of one run from reaching the next.
        TempRoot root;
        EXPECT_EQ(runVantelle(root, c.script, c.arguments), c.exitCode)
            << (c.arguments.empty() ? "" : c.arguments[0]) << ": " << c.script;
    }
}

// Nothing would ever answer a dialog the script left open: the run ends at
// the script's end with a line naming it, as a saver's password prompt would.
TEST(SaverRun, AScriptThatEndsWithADialogOpenEndsWithTwoAndSaysSo) {
    TempRoot root;
    const auto run = e2e::runHeadlessSaver(root.path().string(), "wait 300\n", {"/c"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors,
              "vantelle: the script ended with the dialog 'Vantelle Configuration' still open\n");
}

// The lock file of the saver on the headless display of root, in the
// runtime folder its runs are given.
std::filesystem::path saverLockFile(const TempRoot& root) {
    // This must build the same name as the program does. With a root of /tmp/a_1 it gives
    // saver-headless_tmp_a_1.lock. If the two drifted apart, the check that the file is gone would
    // pass without testing anything, and only ASecondSaverEndsAtOnceWithZero would notice.
    std::string name = "headless" + root.path().string();
    for (char& c : name) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '.') {
            c = '_';
        }
    }
    return root.path() / "runtime" / "vantelle" / ("saver-" + name + ".lock");
}

// The lock another saver of the same display holds.
int holdSaverLock(const TempRoot& root) {
    const auto path = saverLockFile(root);
    // No saver has run on this root yet, so the folder may not exist, and open creates only the
    // file.
    std::filesystem::create_directories(path.parent_path());
    // A flock belongs to the open file, not to the process. O_CLOEXEC keeps the saver from
    // inheriting the descriptor, which would hold the lock even after the test closes its own.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(descriptor, 0);
    // LOCK_NB makes a lock that is already taken fail the test at once instead of hanging it.
    EXPECT_EQ(::flock(descriptor, LOCK_EX | LOCK_NB), 0);
    // The lock lasts until the caller closes this descriptor.
    return descriptor;
}

TEST(SaverRun, ItsLockFileIsGoneAfterItAndNoneIsInDriveC) {
    TempRoot root;
    // The two ways a run can end: by a key, and by the script running out under a saver that is
    // still up.
    for (const char* script : {"wait 300\nkey escape\n", "wait 3000\n"}) {
        runVantelle(root, script, {"/s"});
        EXPECT_FALSE(std::filesystem::exists(saverLockFile(root))) << script;
        for (const auto& entry : std::filesystem::directory_iterator(root.drive('c')))
            EXPECT_EQ(entry.path().filename(), "windows") << script;
    }
}

TEST(SaverRun, ASecondSaverEndsAtOnceWithZero) {
    TempRoot root;
    const int lock = holdSaverLock(root);
    // The script never ends the saver, so 0 can only mean that it gave way to the lock.
    EXPECT_EQ(runVantelle(root, "wait 3000\n", {"/s"}), 0);
    ::close(lock);
    // The same run with the lock released reaches the script's end, which shows that the lock
    // alone made the difference.
    EXPECT_EQ(runVantelle(root, "wait 3000\n", {"/s"}), 124);
}

}  // namespace

namespace {

// What a run writes to its standard output, with its exit code.
std::pair<int, std::string> standardOutput(const std::vector<std::string>& arguments) {
    TempRoot root;
    const std::string file = (root.path() / "out.txt").string();
    // The shell takes the binary as $0 and the switches as $@, so these pass through unsplit; only
    // standard output goes to the file, and errors still reach run.errors.
    std::vector<std::string> argv = {"sh", "-c", "\"$0\" \"$@\" > " + file,
                                     std::getenv("VANTELLE_BINARY")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const e2e::RunResult run = e2e::runProgram(argv);
    EXPECT_EQ(run.errors, "");
    return {run.exitCode, root.readFile("out.txt")};
}

TEST(HostCommandLine, HelpNamesTheSwitchesAndEachHostOptionOnALineOfItsOwn) {
    const auto [exitCode, help] = standardOutput({"--help"});
    EXPECT_EQ(exitCode, 0);
    // The leading newline ties each entry to the start of a line, and the closing space keeps
    // "--window " from being satisfied by --window-id=ID.
    for (const char* line :
         {"\n  /s, -s, s ",        "\n  /c, -c, c ",        "\n  anything else",
          "\n  --headless ",       "\n  --screen=WxH ",     "\n  --window ",
          "\n  --root=DIR ",       "\n  --script=FILE ",    "\n  --clock=YYYY-MM-DDTHH:MM:SS ",
          "\n  --clock-ms=MS ",    "\n  --sound-log=FILE ", "\n  --monitors=WxH+X+Y,... ",
          "\n  --watch ",          "\n  --window-id=ID ",   "\n  --root-window ",
          "\n  --x11, --wayland ", "\n  --output=NAME ",    "\n  --dpi=N ",
          "\n  --help ",           "\n  --version "}) {
        EXPECT_NE(help.find(line), std::string::npos) << line << " in\n" << help;
    }
    // After other host options too.
    EXPECT_EQ(standardOutput({"--headless", "--help"}), standardOutput({"--help"}));
}

TEST(HostCommandLine, VersionIsTheProjectsVersion) {
    // PROJECT_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(standardOutput({"--version"}),
              (std::pair<int, std::string>{0, "vantelle " PROJECT_VERSION "\n"}));
}

}  // namespace
