// Handing the wallpaper to the desktop the user runs, besides win.ini: GNOME,
// Cinnamon and MATE through gsettings, XFCE through xfconf-query, other X
// desktops, and those whose tool is missing, through a root-window setter
// (feh, else xwallpaper with a PNG of the picture). The desktop is what
// $XDG_CURRENT_DESKTOP names. All of it within 5 seconds.
#pragma once

#include <chrono>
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

// The root-window setters: feh, which reads the picture as it is, and
// xwallpaper, given a picture it can read.
std::vector<std::string> fehCommand(const std::filesystem::path& picture);
std::vector<std::string> xwallpaperCommand(const std::filesystem::path& readable);

// Sets the picture (an existing host file) as the wallpaper of the session's
// desktop; quietly nothing where no desktop can take it. XFCE and MATE get
// a copy at a UTF-8 path when its path is none. Every program it runs
// shares the one limit (tests give a shorter one).
constexpr std::chrono::milliseconds wallpaperHandOffLimit{5000};
void handWallpaperToDesktop(const std::filesystem::path& picture,
                            std::chrono::milliseconds limit = wallpaperHandOffLimit);

}  // namespace user
