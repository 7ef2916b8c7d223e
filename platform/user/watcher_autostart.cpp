#include "platform/user/watcher_autostart.h"

#include <cstdlib>
#include <filesystem>

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/relaunch.h"

namespace user {

namespace {

namespace fs = std::filesystem;

constexpr char entryName[] = "vantelle-watch.desktop";

// XDG_CONFIG_HOME when it is an absolute path (the only kind the base
// directory rules accept), else ~/.config; none without a home.
std::optional<fs::path> configHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && fs::path(config).is_absolute()) {
        return fs::path(config);
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == 0) {
        return std::nullopt;
    }
    return fs::path(home) / ".config";
}

// This executable, --watch and the drives this run was given, as an
// absolute path: the watcher starts in another folder. None for a headless
// run, which has no display to watch (and is a test or a script, whose
// drives are usually gone by the next session), or when the executable is
// not known.
std::optional<std::vector<std::string>> watcherCommand() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (executable.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> words{executable.string()};
    const std::string rootOption = "--root=";
    for (const std::string& option : kernel::relaunchHostOptions()) {
        if (option == "--headless") {
            return std::nullopt;
        }
        if (option.rfind(rootOption, 0) == 0) {
            words.push_back(rootOption + fs::absolute(option.substr(rootOption.size())).string());
        }
    }
    words.emplace_back("--watch");
    return words;
}

// Within an Exec value's double quotes a backslash, a double quote, a
// backquote and a dollar sign take a backslash; the value's own escapes
// then double every backslash. A per cent sign would start a field code.
std::string quoted(const std::string& word) {
    std::string text = "\"";
    for (char c : word) {
        if (c == '\\') {
            text += "\\\\\\\\";
        } else if (c == '"' || c == '`' || c == '$') {
            text += "\\\\";
            text += c;
        } else if (c == '%') {
            text += "%%";
        } else {
            text += c;
        }
    }
    return text + "\"";
}

}  // namespace

std::optional<std::string> desktopExec(const std::vector<std::string>& words) {
    std::string exec;
    for (const std::string& word : words) {
        if (word.find_first_of("\r\n") != std::string::npos) {
            return std::nullopt;
        }
        exec += (exec.empty() ? "" : " ") + quoted(word);
    }
    return exec;
}

void writeWatcherAutostartOnce() {
    const std::optional<fs::path> config = configHome();
    const auto command = watcherCommand();
    const std::optional<std::string> exec = command ? desktopExec(*command) : std::nullopt;
    if (!config || !exec) {
        return;
    }
    const fs::path folder = *config / "autostart";
    const fs::path entry = folder / entryName;
    std::error_code error;
    if (fs::symlink_status(entry, error).type() != fs::file_type::not_found) {
        return;
    }
    fs::create_directories(folder, error);
    const std::string text =
        "[Desktop Entry]\nType=Application\nName=Vantelle idle watcher\n"
        "Comment=Starts the Vantelle screen saver after the timeout\n"
        "Exec=" +
        *exec + "\nTerminal=false\n";
    kernel::replaceFileAtomically(entry, text);
}

}  // namespace user
