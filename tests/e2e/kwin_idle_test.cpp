// The idle watcher on KWin (Debian's kwin-wayland, virtual and headless),
// which tells idle time through ext-idle-notify-v1. KWin has no virtual
// keyboard: the test shows only that the saver starts after the delay
// without input (input ending it is shown on sway).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WatcherOnKWin, StartsTheSaverAfterTheDelayThroughExtIdleNotify) {
    if (!e2e::installed("kwin_wayland"))
        GTEST_SKIP() << "kwin_wayland is missing";
    TempRoot root;
    const fs::path runtime = root.path() / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms(0700));
    // The installed binary carries file capabilities, which these sandboxes
    // refuse to start; a copy has none.
    const fs::path kwin = root.path() / "kwin_wayland";
    ASSERT_EQ(
        e2e::runProgram({"sh", "-c", "cp \"$(command -v kwin_wayland)\" \"$0\"", kwin.string()})
            .exitCode,
        0);
    const std::vector<std::string> session = {
        "XDG_RUNTIME_DIR=" + runtime.string(),
        "HOME=" + root.path().string(),
        "XDG_CONFIG_HOME=" + (root.path() / "config").string(),
        "XDG_DATA_HOME=" + (root.path() / "data").string(),
        "DISPLAY",
        "WAYLAND_DISPLAY",
        "QT_QPA_PLATFORM=offscreen"};
    e2e::Process compositor(
        {"sh", "-c", "exec \"$0\" --virtual --no-lockscreen --socket kwin-test 2>\"$1\"",
         kwin.string(), (root.path() / "kwin.log").string()},
        session);
    for (int attempt = 0; attempt < 400 && !fs::exists(runtime / "kwin-test"); ++attempt)
        e2e::pause(25);
    ASSERT_TRUE(fs::exists(runtime / "kwin-test")) << readText(root.path() / "kwin.log");

    root.writeFile("c/windows/system.ini", "[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n");
    root.writeFile("c/windows/win.ini", "[windows]\nScreenSaveTimeOut=1\n");
    std::vector<std::string> env = session;
    env.insert(env.end(), {"WAYLAND_DISPLAY=kwin-test", "WAYLAND_DEBUG=1",
                           "LSAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"});
    const fs::path log = root.path() / "watcher.log";
    e2e::Process watcher({"sh", "-c", "exec \"$0\" --root=\"$1\" --watch 2>\"$2\"",
                          std::getenv("VANTELLE_BINARY"), root.path().string(), log.string()},
                         env);
    bool started = false;
    for (int attempt = 0; attempt < 400 && !started; ++attempt) {
        started = !watcher.children().empty();
        e2e::pause(25);
    }
    EXPECT_TRUE(started) << "no saver run after the delay";
    EXPECT_NE(readText(log).find("ext_idle_notifier_v1@"), std::string::npos)
        << "not through ext-idle-notify-v1";
    watcher.signal(SIGTERM);
    EXPECT_EQ(watcher.waitForExit(10000), 0);
}

}  // namespace
