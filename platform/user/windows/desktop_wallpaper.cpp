#include "platform/user/windows/desktop_wallpaper.h"

#include <cstdlib>
#include <sstream>

#include "platform/kernel/ansi_case.h"
#include "platform/kernel/host_programs.h"
#include "platform/user/windows/wallpaper_copies.h"

namespace user {

namespace {

constexpr char xfceChannel[] = "xfce4-desktop";
constexpr char xfceImageSuffix[] = "/last-image";
using kernel::HostDeadline;

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(kernel::ansiToLower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

std::string fileUri(const std::filesystem::path& picture) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : picture.string()) {
        if (isUnreserved(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri;
}

// A string in gsettings' value syntax, so that no character of it can be
// read as anything but text.
std::string quotedValue(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

std::vector<std::string> gsettingsSet(const char* schema, const char* key,
                                      const std::string& value) {
    return {"gsettings", "set", schema, key, quotedValue(value)};
}

// XFCE keeps one image per monitor and workspace; every one of them that
// the desktop has made is set. False when xfconf-query is missing.
bool setXfceBackdrops(const std::filesystem::path& picture, HostDeadline deadline) {
    std::string properties;
    const int listed = kernel::runHostProgramUntil({"xfconf-query", "-c", xfceChannel, "-l"},
                                                   &properties, deadline);
    if (listed == kernel::hostProgramMissing) {
        return false;
    }
    std::istringstream lines(listed == 0 ? properties : "");
    std::string property;
    while (std::getline(lines, property)) {
        if (property.ends_with(xfceImageSuffix)) {
            kernel::runHostProgramUntil(
                {"xfconf-query", "-c", xfceChannel, "-p", property, "-s", picture.string()},
                nullptr, deadline);
        }
    }
    return true;
}

// False when the desktop's settings tool is missing.
bool setDesktopSettings(DesktopKind kind, const std::filesystem::path& picture,
                        HostDeadline deadline) {
    for (const auto& command : settingCommands(kind, picture)) {
        if (kernel::runHostProgramUntil(command, nullptr, deadline) == kernel::hostProgramMissing) {
            return false;
        }
    }
    return true;
}

// Settings that hold the path as text take only UTF-8 (xfconf-query refuses
// anything else, MATE's gsettings fails on it); the URIs of the others can
// name any path.
bool handToDesktopOfItsOwn(DesktopKind kind, const std::filesystem::path& picture,
                           HostDeadline deadline) {
    const bool pathAsText = kind == DesktopKind::xfce || kind == DesktopKind::mate;
    const std::optional<std::filesystem::path> given =
        pathAsText ? pictureAtUtf8Path(picture) : std::optional(picture);
    if (!given) {
        return true;  // no copy at a UTF-8 path: the settings cannot name it
    }
    return kind == DesktopKind::xfce ? setXfceBackdrops(*given, deadline)
                                     : setDesktopSettings(kind, *given, deadline);
}

}  // namespace

DesktopKind desktopKind(const std::string& currentDesktop) {
    std::istringstream names(currentDesktop);
    std::string name;
    while (std::getline(names, name, ':')) {
        const std::string lower = lowerCase(name);
        if (lower == "gnome") {
            return DesktopKind::gnome;
        }
        if (lower == "x-cinnamon" || lower == "cinnamon") {
            return DesktopKind::cinnamon;
        }
        if (lower == "mate") {
            return DesktopKind::mate;
        }
        if (lower == "xfce") {
            return DesktopKind::xfce;
        }
    }
    return DesktopKind::other;
}

std::vector<std::vector<std::string>> settingCommands(DesktopKind kind,
                                                      const std::filesystem::path& picture) {
    const std::string uri = fileUri(picture);
    switch (kind) {
        case DesktopKind::gnome:
            // The dark style's key is newer; where it is missing, gsettings
            // refuses it and the first one stands.
            return {gsettingsSet("org.gnome.desktop.background", "picture-uri", uri),
                    gsettingsSet("org.gnome.desktop.background", "picture-uri-dark", uri)};
        case DesktopKind::cinnamon:
            return {gsettingsSet("org.cinnamon.desktop.background", "picture-uri", uri)};
        case DesktopKind::mate:
            return {gsettingsSet("org.mate.background", "picture-filename", picture.string())};
        default:
            return {};
    }
}

std::vector<std::string> fehCommand(const std::filesystem::path& picture) {
    // Centred, as the wallpaper was of old; feh is told not to write a
    // ~/.fehbg of its own, the choice being kept in win.ini.
    return {"feh", "--no-fehbg", "--bg-center", picture.string()};
}

std::vector<std::string> xwallpaperCommand(const std::filesystem::path& readable) {
    return {"xwallpaper", "--center", readable.string()};
}

void handWallpaperToDesktop(const std::filesystem::path& picture, std::chrono::milliseconds limit) {
    const HostDeadline deadline = std::chrono::steady_clock::now() + limit;
    const char* currentDesktop = std::getenv("XDG_CURRENT_DESKTOP");
    const DesktopKind kind = desktopKind(currentDesktop != nullptr ? currentDesktop : "");
    // Where the desktop's own tool is missing, the root window may still
    // show the picture.
    if (kind != DesktopKind::other && handToDesktopOfItsOwn(kind, picture, deadline)) {
        return;
    }
    if (std::getenv("DISPLAY") == nullptr ||
        kernel::runHostProgramUntil(fehCommand(picture), nullptr, deadline) >= 0) {
        return;
    }
    // xwallpaper reads no Windows bitmap: it gets a PNG of the same pixels.
    if (const auto readable = pictureWithoutBitmap(picture)) {
        kernel::runHostProgramUntil(xwallpaperCommand(*readable), nullptr, deadline);
    }
}

}  // namespace user
