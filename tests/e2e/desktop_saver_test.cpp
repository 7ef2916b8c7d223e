// The saver on an X desktop (Xvfb, and Xephyr inside it for two monitors):
// it ends on the end signals, covers every monitor, draws into a window
// another client gives it, and keeps the input through focus changes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/private_bus.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/shell/password_profile.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr int kLogoWidth = 359, kLogoHeight = 105;
constexpr std::uint32_t kButtonFace = 0xC0C0C0;

struct Box {
    int left, top, width, height;
    bool contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// The logo's box, centred in a box of that place and size.
Box logoCentredIn(const Box& area) {
    return Box{area.left + (area.width - kLogoWidth) / 2,
               area.top + (area.height - kLogoHeight) / 2, kLogoWidth, kLogoHeight};
}

int litPixelsIn(const headless::Screenshot& shot, const Box& box) {
    int lit = 0;
    for (int y = box.top; y < box.top + box.height; ++y) {
        for (int x = box.left; x < box.left + box.width; ++x)
            lit += (shot.at(x, y) & 0xFFFFFF) != 0;
    }
    return lit;
}

// The logo drawn, centred in window: partly lit (the window was white or
// another colour before, the logo is mostly black).
bool logoShownIn(const headless::Screenshot& screen, const Box& window) {
    const Box logo = logoCentredIn(window);
    const int lit = litPixelsIn(screen, logo);
    return lit > kLogoWidth * kLogoHeight / 10 && lit < kLogoWidth * kLogoHeight * 9 / 10;
}

class DesktopSaverOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override { requireTools({"import"}); }

    void startDisplayWithClient(int width, int height) {
        if (startDisplay(width, height))
            connectClient();
    }

    std::vector<std::string> environment(const std::string& display) const {
        return {"DISPLAY=" + display,
                "SDL_AUDIODRIVER=dummy",
                "LSAN_OPTIONS=detect_leaks=0",
                "HOME=" + root_.path().string(),
                "XDG_DATA_HOME=" + (root_.path() / "data").string(),
                "XDG_CONFIG_HOME=" + (root_.path() / "config").string(),
                "XSCREENSAVER_WINDOW"};
    }

    std::unique_ptr<e2e::Process> start(const std::vector<std::string>& arguments,
                                        std::vector<std::string> extraEnvironment = {}) {
        std::vector<std::string> argv = {std::getenv("VANTELLE_BINARY"),
                                         "--root=" + root_.path().string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = environment(display_->name());
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
        return std::make_unique<e2e::Process>(argv, env);
    }

    void protect() {
        root_.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("Secret", 1));
    }

    // The screen of display once check says it is as expected, within about
    // ten seconds; the last capture when it never is.
    template <typename Check>
    headless::Screenshot screenOnce(const std::string& display, Check check) {
        const std::string file = (root_.path() / "screen.png").string();
        headless::Screenshot screen;
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (e2e::captureDisplay(display, file, screen) && check(screen))
                break;
            e2e::pause(50);
        }
        return screen;
    }

    TempRoot root_;
};

TEST_F(DesktopSaverOnX, TheEndSignalsEndASaverAndAConfigurationRunWithZeroWithinASecond) {
    startDisplayWithClient(640, 480);
    protect();  // no password prompt stands in the way
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const auto saver = start({"/s"});
        ASSERT_TRUE(keyboardTakenWithin(10000)) << signal;
        saver->signal(signal);
        EXPECT_EQ(saver->waitForExit(1000), 0) << signal;
        EXPECT_TRUE(other_->canGrabKeyboard()) << "the grabs went with it";
    }
    const auto configuration = start({"/c"});
    ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", "Vantelle Configuration"}),
              0);
    configuration->signal(SIGTERM);
    EXPECT_EQ(configuration->waitForExit(1000), 0);
    EXPECT_NE(xdotool({"search", "--onlyvisible", "--name", "Vantelle Configuration"}), 0);
}

// The keyboard goes where the X focus is unless someone grabs it: another
// client that takes the focus still gets neither the grab nor the keys.
TEST_F(DesktopSaverOnX, AFocusChangeLeavesTheGrabsAndTheKeysWithTheSaver) {
    startDisplayWithClient(640, 480);
    protect();
    const auto saver = start({"/s"});
    ASSERT_TRUE(keyboardTakenWithin(10000));
    other_->showWindow(100, 100, 200, 100);
    other_->focusOwnWindow();
    bool grabbed = false;
    for (int attempt = 0; attempt < 200 && !grabbed; ++attempt) {
        grabbed = other_->canGrabKeyboard();
        e2e::pause(5);
    }
    EXPECT_FALSE(grabbed);
    // Escape asks to close: the password prompt opens over the saver.
    other_->focusOwnWindow();
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    const auto hasFace = [](const headless::Screenshot& shot) {
        for (int y = 0; y < shot.height; y += 2) {
            for (int x = 0; x < shot.width; x += 2) {
                if ((shot.at(x, y) & 0xFFFFFF) == kButtonFace)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasFace(screenOnce(display_->name(), hasFace))) << "the prompt never opened";
    EXPECT_TRUE(saver->running());
}

// A key held since before the saver showed (the Alt of the Alt+D that
// started a demonstration) was not pressed to it, though SDL reports it
// pressed when the window gains the focus: the saver stays until a new key.
TEST_F(DesktopSaverOnX, AKeyHeldSinceBeforeItStartedDoesNotEndIt) {
    startDisplayWithClient(640, 480);
    root_.writeFile("c/vantelle/a.jpg",
                    picture_files::makeJpeg(32, 24, picture_files::gradientPhoto(32, 24)));
    ASSERT_EQ(xdotool({"keydown", "alt"}), 0);
    const auto saver = start({"/s"});
    ASSERT_TRUE(keyboardTakenWithin(10000));
    ASSERT_EQ(xdotool({"keyup", "alt"}), 0);
    // The calendar comes after the logo, many input polls after the start.
    const Box calendarStrip{540, 0, 100, 480};
    const auto calendarShown = [&](const headless::Screenshot& shot) {
        return litPixelsIn(shot, calendarStrip) > 0;
    };
    EXPECT_TRUE(calendarShown(screenOnce(display_->name(), calendarShown)));
    ASSERT_TRUE(saver->running());
    ASSERT_EQ(xdotool({"key", "x"}), 0);
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// A window manager gives a window that opens the focus; the keys typed
// next still go to the saver.
TEST_F(DesktopSaverOnX, UnderAWindowManagerKeysTypedIntoANewWindowReachTheSaver) {
    if (!e2e::installed("openbox"))
        GTEST_SKIP() << "openbox is missing (scripts/setup.sh)";
    startDisplayWithClient(640, 480);
    protect();
    const auto manager =
        e2e::startOpenbox(environment(display_->name()), (root_.path() / "openbox-ready").string());
    ASSERT_TRUE(manager);
    const auto saver = start({"/s"});
    ASSERT_TRUE(keyboardTakenWithin(10000));
    other_->showWindow(20, 20, 200, 100);
    e2e::pause(300);  // the manager maps it and focuses it
    ASSERT_EQ(xdotool({"type", "--delay", "50", "abcdef"}), 0);
    EXPECT_EQ(other_->keysReceived(), 0);
    EXPECT_FALSE(other_->canGrabKeyboard());
    EXPECT_TRUE(saver->running());
}

// The convention of screen-saver frameworks: the window is theirs, and so
// are the input and the locking.
TEST_F(DesktopSaverOnX, DrawsIntoTheWindowItIsGivenAndLeavesTheRestAlone) {
    startDisplayWithClient(640, 480);
    protect();
    const Box window{100, 80, 400, 300};
    const std::string id =
        std::to_string(other_->showWindow(window.left, window.top, window.width, window.height));
    const std::string file = (root_.path() / "before.png").string();
    headless::Screenshot before;
    ASSERT_TRUE(e2e::captureDisplay(display_->name(), file, before));

    const auto saver = start({"/s"}, {"XSCREENSAVER_WINDOW=" + id});
    const Box logo = logoCentredIn(window);
    const auto logoShown = [&](const headless::Screenshot& screen) {
        return logoShownIn(screen, window);
    };
    const headless::Screenshot shot = screenOnce(display_->name(), logoShown);
    EXPECT_TRUE(logoShown(shot));
    int changedOutside = 0, litInWindowBesideLogo = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!window.contains(x, y))
                changedOutside += shot.at(x, y) != before.at(x, y);
            else if (!logo.contains(x, y))
                litInWindowBesideLogo += (shot.at(x, y) & 0xFFFFFF) != 0;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(litInWindowBesideLogo, 0);

    EXPECT_TRUE(other_->canGrabKeyboard()) << "no grabs";
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    e2e::pause(300);
    EXPECT_TRUE(saver->running()) << "input is the window owner's";
    other_->destroyOwnWindow();
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// xscreensaver-settings runs its programs: line with the window appended.
TEST_F(DesktopSaverOnX, XscreensaversCommandLineDrawsIntoItsWindowAndOpensNoDialog) {
    startDisplayWithClient(640, 480);
    const Box window{100, 80, 400, 300};
    char id[32];
    std::snprintf(id, sizeof id, "0x%lX",
                  other_->showWindow(window.left, window.top, window.width, window.height));
    const auto saver = start({"/s", "--window-id", id});
    const auto logoShown = [&](const headless::Screenshot& screen) {
        return logoShownIn(screen, window);
    };
    EXPECT_TRUE(logoShown(screenOnce(display_->name(), logoShown)));
    EXPECT_NE(xdotool({"search", "--onlyvisible", "--name", "Vantelle Configuration"}), 0);
    EXPECT_TRUE(saver->running());
}

// The desktop's background shows again once a run in the root window ends:
// the root's own, or the wallpaper setter's pixmap.
TEST_F(DesktopSaverOnX, TheRootWindowGetsItsBackgroundBackWhenARunInItEnds) {
    startDisplayWithClient(640, 480);
    const Box screen{0, 0, 640, 480};
    const struct {
        unsigned long background;
        std::optional<unsigned long> wallpaper;
        std::uint32_t expected;
    } cases[] = {{0x336699, std::nullopt, 0x336699}, {0x336699, 0x993366, 0x993366}};
    for (const auto& c : cases) {
        other_->setRootBackground(c.background, c.wallpaper);
        const auto saver = start({"/s", "-root"});
        const auto logoShown = [&](const headless::Screenshot& shot) {
            return logoShownIn(shot, screen);
        };
        ASSERT_TRUE(logoShown(screenOnce(display_->name(), logoShown)));
        saver->signal(SIGTERM);
        ASSERT_EQ(saver->waitForExit(5000), 0);
        const headless::Screenshot after =
            screenOnce(display_->name(), [](const auto&) { return true; });
        int otherPixels = 0;
        for (int y = 0; y < after.height; ++y) {
            for (int x = 0; x < after.width; ++x)
                otherPixels += (after.at(x, y) & 0xFFFFFF) != c.expected;
        }
        EXPECT_EQ(otherPixels, 0) << std::hex << c.expected;
    }
}

// A desktop's screen saver on the session bus, as the test plays it: it
// writes down who asks it to stay off and why.
constexpr char kDesktopScreenSaver[] = R"(import dbus, dbus.service, dbus.mainloop.glib, sys
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
class ScreenSaver(dbus.service.Object):
    @dbus.service.method('org.freedesktop.ScreenSaver', in_signature='ss', out_signature='u')
    def Inhibit(self, application, reason):
        open(sys.argv[1], 'a').write(application + ': ' + reason + '\n')
        return 1
    @dbus.service.method('org.freedesktop.ScreenSaver', in_signature='u')
    def UnInhibit(self, cookie):
        pass
bus = dbus.SessionBus()
name = dbus.service.BusName('org.freedesktop.ScreenSaver', bus)
ScreenSaver(bus, '/org/freedesktop/ScreenSaver')
ScreenSaver(bus, '/ScreenSaver')
open(sys.argv[1] + '.ready', 'w')
GLib.MainLoop().run()
)";

TEST_F(DesktopSaverOnX, TheSaversOwnInhibitionIsNamedVantelle) {
    if (!e2e::installed("dbus-daemon"))
        GTEST_SKIP() << "dbus-daemon is missing (scripts/setup.sh)";
    startDisplayWithClient(640, 480);
    protect();
    const e2e::PrivateBus bus(root_.path().string(), "session-bus");
    ASSERT_TRUE(bus.running());
    const std::string address = "DBUS_SESSION_BUS_ADDRESS=" + bus.address();
    const std::string log = (root_.path() / "inhibitions").string();
    e2e::Process desktop({"/usr/bin/python3", "-c", kDesktopScreenSaver, log}, {address});
    ASSERT_TRUE(bus.ownedWithin("org.freedesktop.ScreenSaver", 30000));
    const auto saver = start({"/s"}, {address});
    ASSERT_TRUE(keyboardTakenWithin(10000));
    std::string inhibitions;
    for (int attempt = 0; attempt < 200 && inhibitions.empty(); ++attempt) {
        e2e::pause(50);
        inhibitions = std::filesystem::exists(log) ? root_.readFile("inhibitions") : "";
    }
    EXPECT_EQ(inhibitions, "Vantelle: Screen saver running\n");
}

TEST_F(DesktopSaverOnX, AWindowThatIsNoneIsRefusedInOneLineWithTwo) {
    startDisplayWithClient(320, 240);
    const struct {
        std::vector<std::string> arguments;
        const char* variable;
    } cases[] = {
        {{"--window-id=0x1234", "/s"}, "XSCREENSAVER_WINDOW"},
        {{"/s"}, "XSCREENSAVER_WINDOW=0x12y"},
        {{"/s"}, "XSCREENSAVER_WINDOW="},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {std::getenv("VANTELLE_BINARY"),
                                         "--root=" + root_.path().string()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> env = environment(display_->name());
        env.push_back(c.variable);
        const e2e::RunResult run = e2e::runProgram(argv, env, "", 10000);
        EXPECT_EQ(run.exitCode, 2) << c.variable;
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    }
}

// xss-lock starts the locker when the X server's screen saver comes on.
TEST_F(DesktopSaverOnX, XssLockRunsItAsTheLocker) {
    for (const char* tool : {"xss-lock", "xset"}) {
        if (!e2e::installed(tool))
            GTEST_SKIP() << tool << " is missing (scripts/setup.sh)";
    }
    startDisplayWithClient(640, 480);
    const std::vector<std::string> env = environment(display_->name());
    e2e::Process locker(
        {"xss-lock", "--", std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/s"},
        env);
    bool started = false;
    for (int attempt = 0; attempt < 100 && !started; ++attempt) {
        EXPECT_EQ(e2e::runProgram({"xset", "s", "activate"}, env).exitCode, 0);
        started = keyboardTakenWithin(100);
    }
    ASSERT_TRUE(started) << "the saver never took the screen";
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    bool ended = false;
    for (int attempt = 0; attempt < 200 && !ended; ++attempt) {
        ended = other_->canGrabKeyboard();
        e2e::pause(50);
    }
    EXPECT_TRUE(ended) << "the key ended it";
}

TEST_F(DesktopSaverOnX, CoversBothMonitorsAndLaysOutOnTheFirst) {
    if (!e2e::installed("Xephyr"))
        GTEST_SKIP() << "Xephyr is missing (scripts/setup.sh)";
    startDisplayWithClient(1700, 700);
    // Xephyr's root shows its weave until something covers it.
    e2e::VirtualDisplay monitors(
        {"Xephyr", "-screen", "800x600", "-screen", "800x600", "+xinerama", "-nolisten", "tcp"},
        {"DISPLAY=" + display_->name()});
    ASSERT_TRUE(monitors.running());
    std::vector<std::string> argv = {std::getenv("VANTELLE_BINARY"),
                                     "--root=" + root_.path().string(), "/s"};
    e2e::Process saver(argv, environment(monitors.name()));
    const Box logo = logoCentredIn(Box{0, 0, 800, 600});
    const auto covered = [&](const headless::Screenshot& screen) {
        int litElsewhere = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x)
                litElsewhere += !logo.contains(x, y) && (screen.at(x, y) & 0xFFFFFF) != 0;
        }
        return litElsewhere == 0 && litPixelsIn(screen, logo) > kLogoWidth * kLogoHeight / 10;
    };
    const headless::Screenshot shot = screenOnce(monitors.name(), covered);
    ASSERT_EQ(shot.width, 1600);
    ASSERT_EQ(shot.height, 600);
    EXPECT_TRUE(covered(shot)) << "the logo centred on the first head, all else black";
}

}  // namespace
