// The saver on a Wayland compositor (a headless sway of the test's own):
// it covers every output, shows the slideshow on the first, ends on a key,
// covers an output added while it runs, and with a password holds every key
// from the other clients until the password is typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/sway_session.h"
#include "tests/shell/password_profile.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr int kLogoWidth = 359, kLogoHeight = 105;
constexpr std::uint32_t kButtonFace = 0xC0C0C0;
constexpr std::uint32_t kPictureRed = 0xFF0000;

// Lit pixels and their bounding box.
struct Lit {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Lit litPixels(const headless::Screenshot& shot) {
    Lit lit;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if ((shot.at(x, y) & 0xFFFFFF) == 0)
                continue;
            ++lit.count;
            lit.left = std::min(lit.left, x);
            lit.top = std::min(lit.top, y);
            lit.right = std::max(lit.right, x + 1);
            lit.bottom = std::max(lit.bottom, y + 1);
        }
    }
    return lit;
}

bool allBlack(const headless::Screenshot& shot) {
    return shot.width > 0 && litPixels(shot).count == 0;
}

int pixelsOf(const headless::Screenshot& shot, std::uint32_t colour) {
    int n = 0;
    for (const std::uint32_t p : shot.pixels)
        n += (p & 0xFFFFFF) == colour;
    return n;
}

// The logo's lit pixels fill most of its box, centred on the output.
bool logoCentred(const headless::Screenshot& shot) {
    const Lit lit = litPixels(shot);
    const int expectedLeft = (shot.width - kLogoWidth) / 2;
    const int expectedTop = (shot.height - kLogoHeight) / 2;
    return lit.count > 0 && lit.left >= expectedLeft && lit.right <= expectedLeft + kLogoWidth &&
           lit.top >= expectedTop && lit.bottom <= expectedTop + kLogoHeight &&
           lit.right - lit.left > kLogoWidth * 8 / 10;
}

class WaylandSaver : public testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::SwaySession::toolsInstalled())
            GTEST_SKIP() << "sway, grim or wtype is missing (scripts/setup.sh)";
        sway_ = std::make_unique<e2e::SwaySession>();
        ASSERT_TRUE(sway_->running()) << "headless sway did not start";
    }

    std::unique_ptr<e2e::Process> start(const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& moreEnvironment = {}) {
        std::vector<std::string> argv = {std::getenv("VANTELLE_BINARY"),
                                         "--root=" + root_.path().string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = sway_->environment();
        env.insert(
            env.end(),
            {"LSAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
             "HOME=" + root_.path().string(), "XDG_DATA_HOME=" + (root_.path() / "data").string(),
             "XDG_CONFIG_HOME=" + (root_.path() / "config").string(), "XSCREENSAVER_WINDOW"});
        env.insert(env.end(), moreEnvironment.begin(), moreEnvironment.end());
        return std::make_unique<e2e::Process>(argv, env);
    }

    // The output once check says it is as expected, within about ten
    // seconds; the last capture when it never is.
    template <typename Check>
    headless::Screenshot outputOnce(const std::string& output, Check check) {
        headless::Screenshot shot;
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (sway_->capture(output, shot) && check(shot))
                break;
            e2e::pause(50);
        }
        return shot;
    }

    // Whether sway shows a window of that app_id within about ten seconds.
    bool windowShown(const std::string& appId) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (sway_->tree().find("\"app_id\": \"" + appId + "\"") != std::string::npos)
                return true;
            e2e::pause(50);
        }
        return false;
    }

    void protect() {
        root_.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("Secret", 1));
    }

    std::unique_ptr<e2e::SwaySession> sway_;
    TempRoot root_;
};

TEST_F(WaylandSaver, TheLogoIsCentredOnTheFirstOutputTheOthersStayBlackAndAKeyEndsIt) {
    const std::string second = sway_->createOutput();
    ASSERT_FALSE(second.empty());
    const auto saver = start({"/s"});
    EXPECT_TRUE(logoCentred(outputOnce("HEADLESS-1", logoCentred)));
    headless::Screenshot other;
    ASSERT_TRUE(sway_->capture(second, other));
    EXPECT_TRUE(allBlack(other));
    ASSERT_EQ(sway_->wtype({"a"}), 0);
    EXPECT_EQ(saver->waitForExit(10000), 0);
}

TEST_F(WaylandSaver, OutputNamesTheLayersScreen) {
    const std::string second = sway_->createOutput();
    ASSERT_FALSE(second.empty());
    const auto saver = start({"--output=" + second, "/s"});
    EXPECT_TRUE(logoCentred(outputOnce(second, logoCentred)));
    headless::Screenshot first;
    ASSERT_TRUE(sway_->capture("HEADLESS-1", first));
    EXPECT_TRUE(allBlack(first));
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->waitForExit(5000), 0);

    const auto unknown = start({"--output=NOWHERE-9", "/s"});
    EXPECT_EQ(unknown->waitForExit(10000), 2);
}

TEST_F(WaylandSaver, HostedRunsAreRefusedInOneLine) {
    std::vector<std::string> argv = {std::getenv("VANTELLE_BINARY"),
                                     "--root=" + root_.path().string(), "--window-id=0x400001",
                                     "/s"};
    std::vector<std::string> env = sway_->environment();
    env.push_back("XDG_CONFIG_HOME=" + (root_.path() / "config").string());
    const e2e::RunResult result = e2e::runProgram(argv, env);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("--window-id"), std::string::npos) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
}

TEST_F(WaylandSaver, APictureAndTheCalendarFollowTheLogo) {
    std::filesystem::create_directories(root_.path() / "c/pics");
    ASSERT_TRUE(testing_support::writeBytes(root_.path() / "c/pics/red.bmp",
                                            testing_support::solidBmpFile(64, 48, kPictureRed)));
    root_.writeFile("c/windows/vantelle.ini",
                    "[ScreenSaver.Vantelle]\nImage Directory=c:\\pics\nImage Effects=0\n"
                    "Calendar=1\nImage Pauses=6\n");
    const auto saver = start({"/s"});
    ASSERT_TRUE(logoCentred(outputOnce("HEADLESS-1", logoCentred)));
    // The calendar glides along the right edge, beside the picture.
    const auto pictureAndCalendar = [](const headless::Screenshot& shot) {
        int calendar = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = shot.width * 3 / 4; x < shot.width; ++x) {
                const std::uint32_t p = shot.at(x, y) & 0xFFFFFF;
                calendar += p != 0 && p != kPictureRed;
            }
        }
        return pixelsOf(shot, kPictureRed) > 64 * 48 && calendar > 500;
    };
    EXPECT_TRUE(pictureAndCalendar(outputOnce("HEADLESS-1", pictureAndCalendar)));
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// The saver covers it as soon as sway has described it, without waiting
// for a frame of its own; a capture on a loaded machine may still come
// before that cover, so the test looks until it shows.
TEST_F(WaylandSaver, AnOutputAddedWhileItRunsIsCoveredBlack) {
    const auto saver = start({"/s"});
    ASSERT_TRUE(logoCentred(outputOnce("HEADLESS-1", logoCentred)));
    const std::string added = sway_->createOutput();
    ASSERT_FALSE(added.empty());
    EXPECT_TRUE(allBlack(outputOnce(added, allBlack))) << "sway's own grey shows";
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// sway 1.7 has no session lock: the input inhibitor holds every key for the
// saver, also from a terminal a key binding opens behind it.
TEST_F(WaylandSaver, WithAPasswordATerminalOpenedBehindItGetsNoKeyAndThePasswordUnlocks) {
    if (!e2e::installed("foot"))
        GTEST_SKIP() << "foot is missing (scripts/setup.sh)";
    protect();
    const auto saver = start({"/s"});
    ASSERT_TRUE(logoCentred(outputOnce("HEADLESS-1", logoCentred)));
    const std::string typed = sway_->sharedFolder() + "/typed";
    const std::string ready = sway_->sharedFolder() + "/ready";
    ASSERT_EQ(sway_->swaymsg({"exec", "foot sh -c 'stty raw -echo; touch " + ready +
                                          "; exec cat > " + typed + "'"}),
              0);
    for (int attempt = 0; attempt < 200 && !std::filesystem::exists(ready); ++attempt)
        e2e::pause(50);
    ASSERT_TRUE(std::filesystem::exists(ready)) << "the terminal did not start";
    ASSERT_TRUE(windowShown("foot"));

    // A key binding's keys are the saver's too: they open the prompt.
    ASSERT_EQ(sway_->wtype({"-M", "ctrl", "b", "-m", "ctrl"}), 0);
    const auto prompt = [](const headless::Screenshot& shot) {
        return pixelsOf(shot, kButtonFace) > 1000;
    };
    ASSERT_TRUE(prompt(outputOnce("HEADLESS-1", prompt))) << "the prompt never opened";
    ASSERT_EQ(sway_->wtype({"Secret", "-k", "Return"}), 0);
    EXPECT_EQ(saver->waitForExit(10000), 0);
    EXPECT_EQ(std::filesystem::file_size(typed), 0u) << "the terminal got keys";
    EXPECT_FALSE(std::filesystem::exists(sway_->sharedFolder() + "/bound"))
        << "sway ran a key binding";
}

// Another program (here a second saver) holds the input inhibitor: a
// protected saver cannot lock and does not stay up looking locked.
TEST_F(WaylandSaver, AProtectedSaverThatCannotInhibitTheInputEndsWithStatus3) {
    protect();
    const auto first = start({"/s"});
    ASSERT_TRUE(logoCentred(outputOnce("HEADLESS-1", logoCentred)));
    TempRoot other;
    other.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("Secret", 1));
    std::vector<std::string> env = sway_->environment();
    // Another user's saver, as far as the saver lock goes: a runtime folder
    // of its own, and the compositor's socket by its whole path.
    std::string socket, runtime;
    for (const std::string& setting : env) {
        if (setting.rfind("WAYLAND_DISPLAY=", 0) == 0)
            socket = setting.substr(setting.find('=') + 1);
        if (setting.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            runtime = setting.substr(setting.find('=') + 1);
    }
    std::filesystem::create_directories(other.path() / "run");
    env.insert(env.end(), {"LSAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
                           "HOME=" + other.path().string(),
                           "XDG_CONFIG_HOME=" + (other.path() / "config").string(),
                           "XDG_RUNTIME_DIR=" + (other.path() / "run").string(),
                           "WAYLAND_DISPLAY=" + runtime + "/" + socket});
    const e2e::RunResult second = e2e::runProgram(
        {std::getenv("VANTELLE_BINARY"), "--root=" + other.path().string(), "/s"}, env);
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_NE(second.errors.find("inhibits the input"), std::string::npos) << second.errors;
    EXPECT_EQ(std::count(second.errors.begin(), second.errors.end(), '\n'), 1) << second.errors;
    EXPECT_TRUE(first->running());
    first->signal(SIGTERM);
    EXPECT_EQ(first->waitForExit(5000), 0);
}

// The binding that the lock holds back works while an unprotected saver
// runs: only the overlay covers the screen then.
TEST_F(WaylandSaver, WithoutAPasswordTheCompositorsKeyBindingsStillWork) {
    const auto saver = start({"/s"});
    ASSERT_TRUE(logoCentred(outputOnce("HEADLESS-1", logoCentred)));
    ASSERT_EQ(sway_->wtype({"-M", "ctrl", "b", "-m", "ctrl"}), 0);
    const std::string bound = sway_->sharedFolder() + "/bound";
    for (int attempt = 0; attempt < 200 && !std::filesystem::exists(bound); ++attempt)
        e2e::pause(50);
    EXPECT_TRUE(std::filesystem::exists(bound));
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// Without an X display the configuration dialog is a window of the Wayland
// desktop: floating at its own size, decorated by sway; OK (Return) saves.
TEST_F(WaylandSaver, TheConfigurationDialogIsADesktopWindowAndOkSaves) {
    const auto dialog = start({"/c"});
    const auto shown = [&] {
        const std::string tree = sway_->tree();
        return tree.find("\"Vantelle Configuration\"") != std::string::npos;
    };
    bool appeared = false;
    for (int attempt = 0; attempt < 200 && !(appeared = shown()); ++attempt)
        e2e::pause(50);
    ASSERT_TRUE(appeared) << "no dialog window";
    const std::string tree = sway_->tree();
    EXPECT_NE(tree.find("\"floating_con\""), std::string::npos) << "the dialog is tiled";
    EXPECT_NE(tree.find("\"app_id\": \"vantelle\""), std::string::npos);
    ASSERT_EQ(sway_->wtype({"-k", "Return"}), 0);
    EXPECT_EQ(dialog->waitForExit(10000), 1);
    EXPECT_NE(root_.readFile("c/windows/vantelle.ini").find("[ScreenSaver.Vantelle]"),
              std::string::npos);
}

// sway 1.7 tells idle time through org_kde_kwin_idle, and holds it while a
// window inhibits idling (as video players do).
TEST_F(WaylandSaver, TheWatcherStartsTheSaverAfterTheDelayButNotWhileIdlingIsInhibited) {
    if (!e2e::installed("foot"))
        GTEST_SKIP() << "foot is missing (scripts/setup.sh)";
    root_.writeFile("c/windows/system.ini", "[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n");
    root_.writeFile("c/windows/win.ini", "[windows]\nScreenSaveTimeOut=1\n");
    const std::string ready = sway_->sharedFolder() + "/ready";
    ASSERT_EQ(sway_->swaymsg({"exec", "foot sh -c 'touch " + ready + "; exec sleep 60'"}), 0);
    for (int attempt = 0; attempt < 200 && !std::filesystem::exists(ready); ++attempt)
        e2e::pause(50);
    ASSERT_TRUE(std::filesystem::exists(ready)) << "the terminal did not start";
    ASSERT_TRUE(windowShown("foot"));
    ASSERT_EQ(sway_->swaymsg({"[app_id=foot]", "inhibit_idle", "open"}), 0);
    // No bus to wake the watcher between its looks at the idle time: with
    // the delay a second away they are a second apart.
    const std::filesystem::path trace = root_.path() / "watch.trace";
    const auto watcher = start(
        {"--watch"}, {"VANTELLE_WATCH_TRACE=" + trace.string(), "DBUS_SESSION_BUS_ADDRESS",
                      "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (root_.path() / "none").string()});
    // Three looks that find no idle time span two seconds: an idle seat is
    // told after one (the compositor's notice, as long as the delay), which
    // makes the saver due; the third look leaves the compositor a second more.
    const auto looksWithoutIdleTime = [&] {
        std::ifstream in(trace);
        int looks = 0;
        for (std::string line; std::getline(in, line);)
            looks += line == "due in 1000 ms";
        return looks;
    };
    for (int attempt = 0;
         attempt < 600 && looksWithoutIdleTime() < 3 && watcher->children().empty(); ++attempt)
        e2e::pause(50);
    ASSERT_TRUE(watcher->children().empty()) << "the saver started while idling was inhibited";
    ASSERT_GE(looksWithoutIdleTime(), 3) << "the watcher did not look at the idle time";
    ASSERT_EQ(sway_->swaymsg({"[app_id=foot]", "inhibit_idle", "none"}), 0);
    EXPECT_TRUE(logoCentred(outputOnce("HEADLESS-1", logoCentred)));
    watcher->signal(SIGTERM);
    EXPECT_EQ(watcher->waitForExit(10000), 0);
}

}  // namespace
