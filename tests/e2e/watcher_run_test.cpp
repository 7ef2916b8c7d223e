// The idle watcher on a real display (Xvfb): it starts saver runs after the
// timeout of idle time that win.ini holds, and keeps out of the way of a
// suspended screen saver and of another watcher.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/private_bus.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/shell/password_profile.h"
#include "tests/support/temp_root.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::within;
using testing_support::TempRoot;

constexpr int kWidth = 320, kHeight = 240;
// The machine may be loaded: conditions get this long to come true.
constexpr int kPatienceMs = 30000;
constexpr char kInstalled[] = "[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n";

std::string winIni(int timeoutSeconds) {
    return "[windows]\nScreenSaveTimeOut=" + std::to_string(timeoutSeconds) + "\n";
}

class WatcherOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools() || !startDisplay(kWidth, kHeight) || !connectClient())
            return;
        root_.writeFile("c/windows/system.ini", kInstalled);
        setTimeout(1);
    }

    // As a configuration run writes it: a whole new file in its place.
    void setTimeout(int seconds) {
        root_.writeFile("c/windows/win.ini.new", winIni(seconds));
        std::filesystem::rename(root_.path() / "c/windows/win.ini.new",
                                root_.path() / "c/windows/win.ini");
    }

    std::vector<std::string> watcherCommand() const {
        return {std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "--watch"};
    }
    // The home folders below the root, away from the user's.
    std::vector<std::string> environment() const {
        const std::string root = root_.path().string();
        return {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
                "LSAN_OPTIONS=detect_leaks=0", "HOME=" + root + "/home",
                "XDG_CONFIG_HOME=" + root + "/config", "XDG_DATA_HOME=" + root + "/data",
                // No bus of the user's or of the machine's: the tests that
                // want one give their own.
                "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + root + "/none"};
    }

    // A watcher that has taken the display, and says what it decides.
    std::unique_ptr<e2e::Process> startWatcher() {
        std::vector<std::string> environment = this->environment();
        environment.push_back("VANTELLE_WATCH_TRACE=" + tracePath());
        auto watcher = std::make_unique<e2e::Process>(watcherCommand(), environment);
        if (!within(kPatienceMs, [&] { return other_->selectionOwned("_VANTELLE_WATCHER"); })) {
            // Ended, or stopped now: which of the two tells where to look.
            ADD_FAILURE() << "no watcher took the display; it ended with "
                          << watcher->waitForExit(0) << " (" << e2e::kTimedOut << ": it still ran)";
        }
        return watcher;
    }

    std::string tracePath() const { return (root_.path() / "watch.trace").string(); }

    // Whether the watcher has written a line that passes the check, and
    // again until it has written times of them, within the patience.
    bool traced(const std::function<bool(const std::string&)>& check, int times = 1) {
        return within(kPatienceMs, [&] {
            std::ifstream in(tracePath());
            int seen = 0;
            for (std::string line; std::getline(in, line);)
                seen += check(line) ? 1 : 0;
            return seen >= times;
        });
    }
    // Twice: held back once could be a moment's chance.
    bool heldBackTwice() {
        return traced([](const std::string& line) { return line == "held back"; }, 2);
    }

    static bool saverRuns(const e2e::Process& watcher) { return !watcher.children().empty(); }

    void moveMouse(int x, int y) {
        EXPECT_EQ(e2e::runProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y)},
                                  {"DISPLAY=" + display_->name()})
                      .exitCode,
                  0);
    }

    // Moves the mouse back and forth until the saver has ended.
    bool endSaverByMoving(const e2e::Process& watcher) {
        int step = 0;
        return within(kPatienceMs, [&] {
            ++step;
            moveMouse(step % 2 == 0 ? 40 : 200, step % 2 == 0 ? 40 : 160);
            return !saverRuns(watcher);
        });
    }

    // Milliseconds until the watcher starts a saver; -1 when it does not.
    // The idle time counts from the last input, a little before this does.
    int msUntilSaverStarts(const e2e::Process& watcher) {
        const auto start = Clock::now();
        if (!within(kPatienceMs, [&] { return saverRuns(watcher); }))
            return -1;
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    TempRoot root_;
};

TEST_F(WatcherOnX, StartsTheSaverAfterTheTimeoutOfIdleTimeAndAgainAfterItEnds) {
    // The display may have been idle for long before the watcher came up.
    setTimeout(600);
    const auto watcher = startWatcher();
    moveMouse(10, 10);
    // The watcher looks at least once a second: one that did not wait for
    // the idle time would start within a second, well before two.
    setTimeout(2);
    const int firstStart = msUntilSaverStarts(*watcher);
    EXPECT_GE(firstStart, 1500);
    EXPECT_NE(firstStart, -1);

    ASSERT_TRUE(endSaverByMoving(*watcher));
    const int secondStart = msUntilSaverStarts(*watcher);
    EXPECT_GE(secondStart, 1500);
    EXPECT_NE(secondStart, -1);
}

// A protected saver kept from the input ends with 3; the watcher says so
// and tries again while the display stays idle, until one can lock.
TEST_F(WatcherOnX, TriesAgainWhileAProtectedSaverCannotTakeTheInput) {
    root_.writeFile("c/windows/vantelle.ini", "[ScreenSaver.Vantelle]\nPWProtected=1\n");
    ASSERT_TRUE(other_->holdKeyboard());
    const std::string errors = (root_.path() / "errors.txt").string();
    std::vector<std::string> command = {"sh", "-c", "exec \"$0\" \"$@\" 2>\"$ERRORS\""};
    for (const std::string& word : watcherCommand())
        command.push_back(word);
    std::vector<std::string> environment = this->environment();
    environment.push_back("ERRORS=" + errors);
    e2e::Process watcher(command, environment);
    const auto logged = [&] { return root_.readFile("errors.txt"); };
    ASSERT_TRUE(within(kPatienceMs, [&] {
        return logged().find("trying again") != std::string::npos;
    })) << logged();
    EXPECT_NE(logged().find("another program holds the keyboard"), std::string::npos) << logged();
    EXPECT_NE(msUntilSaverStarts(watcher), -1) << "tried again";
    other_->releaseKeyboard();
    EXPECT_TRUE(keyboardTakenWithin(kPatienceMs)) << logged();
}

TEST_F(WatcherOnX, SigtermEndsTheWatcherAndTheSaverItStarted) {
    const auto watcher = startWatcher();
    ASSERT_NE(msUntilSaverStarts(*watcher), -1);
    const pid_t saver = watcher->children().front();
    watcher->signal(SIGTERM);
    EXPECT_EQ(watcher->waitForExit(kPatienceMs), 0);
    EXPECT_NE(::kill(saver, 0), 0);  // ended and collected
}

TEST_F(WatcherOnX, StartsNoSaverWhileAClientSuspendsTheScreenSaver) {
    other_->suspendScreenSaver(true);
    const auto watcher = startWatcher();
    ASSERT_TRUE(heldBackTwice());
    EXPECT_FALSE(saverRuns(*watcher));
    other_->suspendScreenSaver(false);
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, StartsNoSaverWhileAnotherSaverRuns) {
    // A saver of its own start, which leaves the screen saver unsuspended
    // so that only its lock keeps the watcher back.
    std::vector<std::string> environment = this->environment();
    environment.emplace_back("SDL_VIDEO_ALLOW_SCREENSAVER=1");
    auto other = std::make_unique<e2e::Process>(
        std::vector<std::string>{std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(),
                                 "/s"},
        environment);
    ASSERT_TRUE(within(kPatienceMs, [&] { return !other_->canGrabKeyboard(); }));
    const auto watcher = startWatcher();
    ASSERT_TRUE(heldBackTwice());
    EXPECT_FALSE(saverRuns(*watcher));
    other.reset();
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, StartsTheSaverWhileAConfigurationDialogIsOpen) {
    e2e::Process dialog({std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/c"},
                        environment());
    ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", "Vantelle Configuration"},
                      kPatienceMs),
              0);
    const auto watcher = startWatcher();
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, NoticesAChangedTimeoutWithoutARestart) {
    setTimeout(600);
    const auto watcher = startWatcher();
    // The long timeout read: minutes still to go.
    ASSERT_TRUE(traced([](const std::string& line) {
        unsigned long ms = 0;
        return std::sscanf(line.c_str(), "due in %lu ms", &ms) == 1 && ms > 60000;
    }));
    EXPECT_FALSE(saverRuns(*watcher));
    setTimeout(1);
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, ASecondWatcherOnTheSameDisplayEndsAtOnce) {
    setTimeout(600);
    const auto watcher = startWatcher();
    const e2e::RunResult second = e2e::runProgram(watcherCommand(), environment(), "", kPatienceMs);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.errors.find("watcher already runs"), std::string::npos) << second.errors;
    EXPECT_EQ(second.errors.find('\n'), second.errors.size() - 1) << second.errors;
}

TEST(WatcherRun, WithoutADisplayItSaysSoInOneLineAndExits2) {
    TempRoot root;
    const e2e::RunResult run = e2e::runProgram(
        {std::getenv("VANTELLE_BINARY"), "--root=" + root.path().string(), "--watch"}, {"DISPLAY"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("cannot open the display"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
}

TEST(WatcherRun, RefusesOptionsThatMakeNoWatcherByName) {
    struct Case {
        const char* given;
        const char* named;
    } cases[] = {{"--headless", "--watch"}, {"--script=x", "--script"}, {"/s", "--watch"}};
    for (const Case& c : cases) {
        const e2e::RunResult run =
            e2e::runProgram({std::getenv("VANTELLE_BINARY"), "--watch", c.given});
        EXPECT_EQ(run.exitCode, 2) << c.given;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
}

}  // namespace

namespace {

constexpr char kScreenSaver[] = "org.freedesktop.ScreenSaver";
constexpr char kScreenSaverPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kPython[] = "/usr/bin/python3";

// A program that asks the session bus's screen saver to stay off, as film
// players and browsers do, writes the cookie to the file it is given, and
// keeps its inhibition until it ends: without UnInhibit.
constexpr char kInhibitor[] = R"(import dbus, sys, time
saver = dbus.Interface(dbus.SessionBus().get_object('org.freedesktop.ScreenSaver',
    '/org/freedesktop/ScreenSaver'), 'org.freedesktop.ScreenSaver')
cookie = saver.Inhibit('movie-player', 'Playing a movie')
open(sys.argv[1], 'w').write(str(cookie))
time.sleep(3600)
)";

// A desktop's own screen-saver daemon: it owns the name first.
constexpr char kOtherOwner[] = R"(import dbus, sys, time
bus = dbus.SessionBus()
bus.request_name('org.freedesktop.ScreenSaver')
open(sys.argv[1], 'w').write(bus.get_unique_name())
time.sleep(3600)
)";

// The watcher on a session bus of the test's own, its stderr kept.
class WatcherOnBus : public WatcherOnX {
  protected:
    void SetUp() override {
        WatcherOnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!e2e::installed("dbus-daemon") || !e2e::installed("gdbus"))
            GTEST_SKIP() << "dbus-daemon or gdbus is missing (scripts/setup.sh)";
        session_ = std::make_unique<e2e::PrivateBus>(root_.path().string(), "session-bus");
        ASSERT_TRUE(session_->running());
    }

    std::vector<std::string> busEnvironment() const {
        std::vector<std::string> env = environment();
        if (withSessionBus_)
            env.push_back("DBUS_SESSION_BUS_ADDRESS=" + session_->address());
        env.insert(env.end(), systemEnvironment_.begin(), systemEnvironment_.end());
        return env;
    }

    std::unique_ptr<e2e::Process> startWatcherOnBuses() {
        std::vector<std::string> argv = {"sh", "-c", "exec \"$0\" \"$@\" 2>>\"$LOG\""};
        const auto command = watcherCommand();
        argv.insert(argv.end(), command.begin(), command.end());
        std::vector<std::string> env = busEnvironment();
        env.push_back("LOG=" + (root_.path() / "watcher.log").string());
        env.push_back("VANTELLE_WATCH_TRACE=" + tracePath());
        auto watcher = std::make_unique<e2e::Process>(argv, env);
        EXPECT_TRUE(
            within(kPatienceMs, [&] { return other_->selectionOwned("_VANTELLE_WATCHER"); }));
        return watcher;
    }

    // How many lines of the watcher's stderr hold text.
    int loggedLines(const std::string& text) const {
        const std::string log = root_.readFile("watcher.log");
        int lines = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++lines;
        return lines;
    }

    // A python program of the test's on the session bus; ready once it has
    // written its file.
    std::unique_ptr<e2e::Process> startClient(const char* program, const std::string& file) {
        auto client = std::make_unique<e2e::Process>(
            std::vector<std::string>{kPython, "-c", program, (root_.path() / file).string()},
            busEnvironment());
        EXPECT_TRUE(
            within(kPatienceMs, [&] { return std::filesystem::exists(root_.path() / file); }));
        return client;
    }

    e2e::RunResult callScreenSaver(const std::string& method,
                                   const std::vector<std::string>& arguments = {}) const {
        return session_->call(kScreenSaver, kScreenSaverPath,
                              std::string(kScreenSaver) + "." + method, arguments);
    }

    std::unique_ptr<e2e::PrivateBus> session_;
    bool withSessionBus_ = true;  // for the watcher
    std::vector<std::string> systemEnvironment_;
};

TEST_F(WatcherOnBus, AnInhibitionHoldsTheSaverOffUntilItsHolderLeavesTheBus) {
    setTimeout(600);  // until the inhibition is held
    const auto watcher = startWatcherOnBuses();
    ASSERT_TRUE(session_->ownedWithin(kScreenSaver, kPatienceMs));
    const std::string signals = (root_.path() / "signals").string();
    e2e::Process monitor(
        {"sh", "-c", "exec dbus-monitor --address \"$0\" \"$1\" > \"$2\"", session_->address(),
         "type='signal',interface='org.freedesktop.ScreenSaver'", signals},
        {});
    auto holder = startClient(kInhibitor, "cookie");
    const std::string cookie = root_.readFile("cookie");
    // Only its holder can end it.
    EXPECT_NE(callScreenSaver("UnInhibit", {cookie}).exitCode, 0);
    setTimeout(1);
    ASSERT_TRUE(heldBackTwice());
    EXPECT_FALSE(saverRuns(*watcher));
    EXPECT_EQ(callScreenSaver("GetActive").errors, "(false,)\n");

    holder.reset();  // gone from the bus, without UnInhibit
    ASSERT_NE(msUntilSaverStarts(*watcher), -1);
    EXPECT_EQ(callScreenSaver("GetActive").errors, "(true,)\n");
    EXPECT_TRUE(within(kPatienceMs, [&] {
        const std::string seen = root_.readFile("signals");
        return seen.find("member=ActiveChanged") != std::string::npos &&
               seen.find("boolean true") != std::string::npos;
    }));
    // Process tools know the saver by its name.
    const e2e::RunResult found = e2e::runProgram({"sh", "-c", "pgrep -x vantelle 1>&2"});
    EXPECT_NE(found.errors.find(std::to_string(watcher->children().front()) + "\n"),
              std::string::npos)
        << found.errors;
}

TEST_F(WatcherOnBus, BesideAnotherOwnerOfTheNameItStaysOffTheBusSaysSoOnceAndStillWorks) {
    const auto owner = startClient(kOtherOwner, "owner");
    const auto watcher = startWatcherOnBuses();
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
    EXPECT_EQ(session_->ownerOf(kScreenSaver), root_.readFile("owner"));
    EXPECT_EQ(loggedLines("another program answers org.freedesktop.ScreenSaver"), 1);
    EXPECT_EQ(loggedLines("logind"), 1);  // the system bus is none here
}

TEST_F(WatcherOnBus, ASessionBusThatGoesIsSaidOnceAndTheWatcherWorksOn) {
    const auto watcher = startWatcherOnBuses();
    ASSERT_TRUE(session_->ownedWithin(kScreenSaver, kPatienceMs));
    session_.reset();
    EXPECT_TRUE(within(kPatienceMs, [&] { return loggedLines("the session bus has gone") > 0; }));
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
    EXPECT_EQ(loggedLines("the session bus has gone"), 1);
}

// The bus a libdbus client autolaunches on an X display is announced there
// by this selection's owner.
std::string autolaunchedBusSelection() {
    std::ifstream machineFile("/etc/machine-id");
    std::string machine;
    std::getline(machineFile, machine);
    return "_DBUS_SESSION_BUS_SELECTION_" + std::string(::getpwuid(::getuid())->pw_name) + "_" +
           machine;
}

// Whether the process's environment gives libdbus a session bus address,
// which keeps it from autolaunching one.
bool namesABus(pid_t process) {
    std::ifstream environment("/proc/" + std::to_string(process) + "/environ");
    for (std::string variable; std::getline(environment, variable, '\0');) {
        if (variable.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0 && variable.size() > 25)
            return true;
    }
    return false;
}

TEST_F(WatcherOnBus, WithoutASessionBusItSaysSoOnceAndNoSaverStartsOne) {
    if (!e2e::installed("dbus-launch"))
        GTEST_SKIP() << "dbus-x11 is missing: libdbus could not autolaunch a bus anyway";
    withSessionBus_ = false;
    const auto watcher = startWatcherOnBuses();
    ASSERT_NE(msUntilSaverStarts(*watcher), -1);
    // SDL opens its session bus as the saver's window comes up; libdbus
    // autolaunches one where the address names none, and a bus launched
    // so is announced on the display while its launcher lives.
    ASSERT_TRUE(within(kPatienceMs, [&] { return !other_->canGrabKeyboard(); }));
    EXPECT_FALSE(other_->selectionOwned(autolaunchedBusSelection()));
    EXPECT_TRUE(namesABus(watcher->children().front()));
    ASSERT_TRUE(endSaverByMoving(*watcher));
    EXPECT_FALSE(other_->selectionOwned(autolaunchedBusSelection()));
    EXPECT_EQ(loggedLines("no session bus"), 1);
}

// python3-dbusmock's logind template stands in for logind, which cannot
// run here, on a bus of the test's own in the system bus's place.
class WatcherWithLogind : public WatcherOnBus {
  protected:
    void SetUp() override {
        WatcherOnBus::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!std::filesystem::exists("/usr/lib/python3/dist-packages/dbusmock"))
            GTEST_SKIP() << "python3-dbusmock is missing (scripts/setup.sh)";
        system_ = std::make_unique<e2e::PrivateBus>(root_.path().string(), "system-bus");
        ASSERT_TRUE(system_->running());
        logind_ = std::make_unique<e2e::LogindStandIn>(*system_, "c1");
        ASSERT_TRUE(logind_->running());
        systemEnvironment_ = {"DBUS_SYSTEM_BUS_ADDRESS=" + system_->address(), "XDG_SESSION_ID=c1"};
        setTimeout(600);  // only logind's requests start a saver
    }

    bool holdsSleepDelay() const {
        const std::string inhibitors = logind_->inhibitors();
        return inhibitors.find("'sleep', 'Vantelle'") != std::string::npos &&
               inhibitors.find("'delay'") != std::string::npos;
    }

    // A watcher that listens to logind: it holds its sleep delay.
    std::unique_ptr<e2e::Process> startWatcherOnLogind() {
        auto watcher = startWatcherOnBuses();
        EXPECT_TRUE(within(kPatienceMs, [&] { return holdsSleepDelay(); }));
        return watcher;
    }

    void lockSession() {
        EXPECT_EQ(logind_->callSession("org.freedesktop.login1.Session.Lock").exitCode, 0);
    }
    void unlockSession() {
        EXPECT_EQ(logind_->callSession("org.freedesktop.login1.Session.Unlock").exitCode, 0);
    }

    void protect() {
        root_.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("Secret", 1));
    }

    std::unique_ptr<e2e::PrivateBus> system_;
    std::unique_ptr<e2e::LogindStandIn> logind_;
};

TEST_F(WatcherWithLogind, LockStartsTheSaverAtOnceAndUnlockEndsOneWithoutPassword) {
    const auto watcher = startWatcherOnLogind();
    lockSession();
    ASSERT_TRUE(within(kPatienceMs, [&] { return saverRuns(*watcher); }));
    EXPECT_FALSE(logind_->lockedHint());
    unlockSession();
    EXPECT_TRUE(within(kPatienceMs, [&] { return !saverRuns(*watcher); }));
}

TEST_F(WatcherWithLogind, AProtectedSaverHoldsTheLockedHintAndOutlastsUnlock) {
    protect();
    const auto watcher = startWatcherOnLogind();
    lockSession();
    ASSERT_TRUE(within(kPatienceMs, [&] { return saverRuns(*watcher); }));
    EXPECT_TRUE(within(kPatienceMs, [&] { return logind_->lockedHint(); }));
    unlockSession();
    ASSERT_TRUE(traced([](const std::string& line) { return line == "unlock followed"; }));
    ASSERT_TRUE(saverRuns(*watcher));
    ::kill(watcher->children().front(), SIGTERM);
    EXPECT_TRUE(within(kPatienceMs, [&] { return !logind_->lockedHint(); }));
}

TEST_F(WatcherWithLogind, SleepWaitsUntilTheSaverCoversTheScreen) {
    protect();
    const auto watcher = startWatcherOnLogind();
    logind_->prepareForSleep(true);
    ASSERT_TRUE(within(kPatienceMs, [&] { return !holdsSleepDelay(); }));
    // Let go of only once the saver covers the screen and holds the input.
    EXPECT_TRUE(saverRuns(*watcher));
    EXPECT_FALSE(other_->canGrabKeyboard());
    logind_->prepareForSleep(false);  // awake again: held for the next sleep
    EXPECT_TRUE(within(kPatienceMs, [&] { return holdsSleepDelay(); }));
}

TEST_F(WatcherWithLogind, AnIdleInhibitorHoldsTheSaverOff) {
    logind_->setBlockInhibited("sleep:idle");
    const auto watcher = startWatcherOnLogind();
    setTimeout(1);
    ASSERT_TRUE(heldBackTwice());
    EXPECT_FALSE(saverRuns(*watcher));
    logind_->setBlockInhibited("sleep");
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

}  // namespace
