// Handing the wallpaper to the desktop the user runs, besides win.ini: GNOME,
// Cinnamon and MATE through gsettings, XFCE through xfconf-query, other X
// desktops through a root-window setter (feh, else xwallpaper). The desktop
// is what $XDG_CURRENT_DESKTOP names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace user {

enum class DesktopKind { gnome, cinnamon, mate, xfce, other };

// The first desktop of the colon-separated list that is one of the known
// ones, in any letter case ("ubuntu:GNOME" is GNOME); other when none is.
DesktopKind desktopKind(const std::string& currentDesktop);

// The programs to run, each with its arguments, for a desktop that keeps
// its wallpaper in a setting: all of them, in order. None for XFCE and other
// desktops, which need more than fixed commands.
std::vector<std::vector<std::string>> settingCommands(DesktopKind kind,
                                                      const std::filesystem::path& picture);

// The root-window setters, tried in order until one runs.
std::vector<std::vector<std::string>> rootWindowCommands(const std::filesystem::path& picture);

// Sets the picture (an existing host file) as the wallpaper of the session's
// desktop; quietly nothing where no desktop can take it.
void handWallpaperToDesktop(const std::filesystem::path& picture);

}  // namespace user
