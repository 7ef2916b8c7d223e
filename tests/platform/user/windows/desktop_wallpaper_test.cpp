// Which desktop takes the wallpaper, and the commands it is given: whatever
// the picture's path holds, it stays one argument and plain text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/kernel/host_programs.h"
#include "platform/user/windows/desktop_wallpaper.h"
#include "tests/support/temp_root.h"

namespace user_test {
namespace {

using user::DesktopKind;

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
    for (const auto& command : user::rootWindowCommands(picture)) {
        EXPECT_EQ(command.back(), picture.string());
    }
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

}  // namespace
}  // namespace user_test
