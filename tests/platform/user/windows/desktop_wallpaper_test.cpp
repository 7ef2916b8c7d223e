// Which desktop takes the wallpaper, and the commands it is given: whatever
// the picture's path holds, it stays one argument and plain text.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/kernel/host_programs.h"
#include "platform/user/windows/desktop_wallpaper.h"
#include "tests/support/environment_setting.h"
#include "tests/support/temp_root.h"

namespace user_test {
namespace {

using user::DesktopKind;
using Setting = testing_support::EnvironmentSetting;

TEST(DesktopWallpaper, TheDesktopIsTheFirstKnownNameOfTheSessionsList) {
    const struct {
        const char* currentDesktop;
        DesktopKind kind;
    } cases[] = {
        {"GNOME", DesktopKind::gnome},
        {"ubuntu:GNOME", DesktopKind::gnome},
        {"X-Cinnamon", DesktopKind::cinnamon},
        {"MATE", DesktopKind::mate},
        {"XFCE", DesktopKind::xfce},
        {"xfce", DesktopKind::xfce},
        {"KDE", DesktopKind::other},
        {"openbox", DesktopKind::other},
        {"", DesktopKind::other},
        {"Unknown:MATE:GNOME", DesktopKind::mate},
        {"GNOME-Flashback", DesktopKind::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(user::desktopKind(c.currentDesktop), c.kind) << c.currentDesktop;
    }
}

TEST(DesktopWallpaper, SettingsGetTheFileAsQuotedText) {
    const std::filesystem::path picture = "/home/a b/it's\\%.bmp";
    using Commands = std::vector<std::vector<std::string>>;
    EXPECT_EQ(user::settingCommands(DesktopKind::gnome, picture),
              (Commands{{"gsettings", "set", "org.gnome.desktop.background", "picture-uri",
                         "'file:///home/a%20b/it%27s%5C%25.bmp'"},
                        {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark",
                         "'file:///home/a%20b/it%27s%5C%25.bmp'"}}));
    EXPECT_EQ(user::settingCommands(DesktopKind::cinnamon, picture),
              (Commands{{"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri",
                         "'file:///home/a%20b/it%27s%5C%25.bmp'"}}));
    EXPECT_EQ(user::settingCommands(DesktopKind::mate, picture),
              (Commands{{"gsettings", "set", "org.mate.background", "picture-filename",
                         "'/home/a b/it\\'s\\\\%.bmp'"}}));
    EXPECT_TRUE(user::settingCommands(DesktopKind::other, picture).empty());
    EXPECT_EQ(user::fehCommand(picture).back(), picture.string());
    EXPECT_EQ(user::xwallpaperCommand(picture).back(), picture.string());
}

// gsettings itself, keeping its values in a file of the test's own.
TEST(DesktopWallpaper, GnomeTakesTheFileThroughGsettingsWhateverItsNameHolds) {
    const testing_support::TempRoot home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    std::string schemas;
    if (kernel::runHostProgram({"gsettings", "list-schemas"}, &schemas) != 0 ||
        schemas.find("org.gnome.desktop.background\n") == std::string::npos) {
        GTEST_SKIP() << "gsettings with the GNOME desktop schemas is missing (scripts/setup.sh)";
    }
    user::handWallpaperToDesktop("/home/a b/it's \\ $(x).bmp");
    for (const char* key : {"picture-uri", "picture-uri-dark"}) {
        std::string value;
        kernel::runHostProgram({"gsettings", "get", "org.gnome.desktop.background", key}, &value);
        EXPECT_EQ(value, "'file:///home/a%20b/it%27s%20%5C%20%24%28x%29.bmp'\n") << key;
    }
}

// XFCE is not installed here: a stand-in xfconf-query first on the PATH lists
// two monitors' backdrops and records each call, an argument a line.
TEST(DesktopWallpaper, XfceSetsTheImageOfEveryBackdropItLists) {
    const testing_support::TempRoot folder;
    folder.writeFile(
        "bin/xfconf-query",
        "#!/bin/sh\n"
        "printf '%s\\n' \"$@\" -- >> \"$(dirname \"$0\")/calls\"\n"
        "[ \"$3\" = -l ] && printf '%s\\n' /backdrop/screen0/monitorVGA-1/workspace0/last-image "
        "/backdrop/screen0/monitorVGA-1/workspace0/image-style "
        "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n"
        "exit 0\n");
    const std::filesystem::path tool = folder.path() / "bin/xfconf-query";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    const std::string path = (folder.path() / "bin").string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    user::handWallpaperToDesktop("/home/a b/photo.bmp");
    EXPECT_EQ(folder.readFile("bin/calls"),
              "-c\nxfce4-desktop\n-l\n--\n"
              "-c\nxfce4-desktop\n-p\n/backdrop/screen0/monitorVGA-1/workspace0/last-image\n-s\n"
              "/home/a b/photo.bmp\n--\n"
              "-c\nxfce4-desktop\n-p\n/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n-s\n"
              "/home/a b/photo.bmp\n--\n");
}

// A folder of stand-in programs put first on the PATH, or alone on it; each
// records its calls, an argument a line, in "calls".
class StandIns {
  public:
    void add(const std::string& name, const std::string& script) const {
        folder_.writeFile("bin/" + name, "#!/bin/sh\n" + script);
        std::filesystem::permissions(folder_.path() / "bin" / name,
                                     std::filesystem::perms::owner_all);
    }
    std::string onlyOnPath() const { return bin(); }
    std::string firstOnPath() const { return bin() + ":" + std::getenv("PATH"); }
    std::string calls() const {
        return std::filesystem::exists(folder_.path() / "bin/calls") ? folder_.readFile("bin/calls")
                                                                     : "";
    }
    const testing_support::TempRoot& folder() const { return folder_; }

  private:
    std::string bin() const { return (folder_.path() / "bin").string(); }
    testing_support::TempRoot folder_;
};

constexpr char recordCall[] = "printf '%s\\n' \"$@\" -- >> \"${0%/*}/calls\"\n";

// Gone, or ended and not yet collected by whoever inherited it. A process
// that was sent SIGKILL ends once it next runs, which on a loaded machine
// may be a while after the signal.
bool endsSoon(pid_t pid) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
        std::string field, state;
        status >> field >> field >> state;
        if (!status || state == "Z")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The stand-in lists eight backdrops and each setting never ends, by way of
// a child it waits for, as a wrapper's would. The whole hand-off still ends
// within its one limit, not one for each call, and neither the calls nor
// their children are left. The limit is shortened so as not to wait 5 s.
TEST(DesktopWallpaper, AStuckXfceEndsWithinOneLimitAndLeavesNoProcess) {
    StandIns tools;
    std::string backdrops;
    for (int i = 0; i < 8; ++i) {
        backdrops += " /backdrop/screen0/monitor" + std::to_string(i) + "/workspace0/last-image";
    }
    tools.add("xfconf-query", std::string(recordCall) + "[ \"$3\" = -l ] && printf '%s\\n'" +
                                  backdrops + " && exit 0\n" +
                                  "sleep 30 & echo $! >> \"${0%/*}/children\"\n"
                                  "echo $$ >> \"${0%/*}/children\"\nwait\n");
    const Setting path("PATH", tools.firstOnPath());
    const Setting desktop("XDG_CURRENT_DESKTOP", "XFCE");
    const auto limit = std::chrono::milliseconds(500);
    const auto start = std::chrono::steady_clock::now();
    user::handWallpaperToDesktop("/home/a b/photo.bmp", limit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4 * limit);
    std::istringstream children(tools.folder().readFile("bin/children"));
    int count = 0;
    for (pid_t pid = 0; children >> pid; ++count) {
        EXPECT_TRUE(endsSoon(pid)) << "process " << pid << " is still running";
    }
    EXPECT_GE(count, 2);  // the first setting call and its child
}

// GNOME's settings need gsettings; without it the root window still shows
// the picture.
TEST(DesktopWallpaper, ADesktopWithoutItsToolFallsThroughToTheRootWindow) {
    StandIns tools;
    tools.add("feh", std::string(recordCall) + "exit 0\n");
    const Setting path("PATH", tools.onlyOnPath());
    const Setting display("DISPLAY", ":99");
    for (const char* desktop : {"GNOME", "MATE", "XFCE", "X-Cinnamon"}) {
        const Setting current("XDG_CURRENT_DESKTOP", desktop);
        tools.folder().writeFile("bin/calls", "");
        user::handWallpaperToDesktop("/home/a b/photo.bmp");
        EXPECT_EQ(tools.calls(), "--no-fehbg\n--bg-center\n/home/a b/photo.bmp\n--\n") << desktop;
    }
}

// xfconf-query refuses a path that is no UTF-8: it is given a copy at one.
TEST(DesktopWallpaper, XfceGetsACopyAtAUtf8PathWhenThePicturesIsNone) {
    StandIns tools;
    tools.add(
        "xfconf-query",
        std::string(recordCall) +
            "[ \"$3\" = -l ] && printf '%s\\n' /backdrop/screen0/monitor0/workspace0/last-image\n"
            "exit 0\n");
    const Setting path("PATH", tools.firstOnPath());
    const Setting desktop("XDG_CURRENT_DESKTOP", "XFCE");
    const testing_support::TempRoot home;
    const Setting cache("XDG_CACHE_HOME", (home.path() / "cache").string());
    home.writeFile("pictures/caf\xE9 \xFF.bmp", "BM picture");
    user::handWallpaperToDesktop(home.path() / "pictures/caf\xE9 \xFF.bmp");
    const std::filesystem::path copy = home.path() / "cache/vantelle/copy-caf_ _.bmp";
    EXPECT_EQ(tools.calls(),
              "-c\nxfce4-desktop\n-l\n--\n"
              "-c\nxfce4-desktop\n-p\n/backdrop/screen0/monitor0/workspace0/last-image\n"
              "-s\n" +
                  copy.string() + "\n--\n");
    EXPECT_EQ(home.readFile("cache/vantelle/copy-caf_ _.bmp"), "BM picture");
}

}  // namespace
}  // namespace user_test
