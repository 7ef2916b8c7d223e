// Which desktop takes the wallpaper, and the commands it is given: whatever
// the picture's path holds, it stays one argument and plain text.
#include <gtest/gtest.h>

#include "platform/user/windows/desktop_wallpaper.h"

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

}  // namespace
}  // namespace user_test
