/*
 * Decides whether a run must hand itself over to a watchdog, and does so by replacing the process
 * image. The environment variable that marks a watched run keeps the two programs from starting
 * each other without end.
 */
#include "backends/watchdog/watchdog_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "backends/watchdog/watchdog_protocol.h"
#include "platform/host.h"

namespace watchdog {

bool wanted() {
    if (std::getenv(socketVariable) != nullptr)
        return false;
    return platform::host::savedPasswordProtection();
}

void becomeWatchdog(const std::vector<std::string>& arguments) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string watchdog = (self.parent_path() / "vantelle-watchdog").string();
    std::vector<std::string> words = {watchdog, self.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // execv returns only on failure, so the line below it reports either the link error, with the
    // exec skipped, or errno.
    if (!error)
        ::execv(watchdog.c_str(), argv.data());
    std::fprintf(stderr, "vantelle: cannot start %s (%s); the saver runs without it\n",
                 watchdog.c_str(), std::strerror(error ? error.value() : errno));
}

}  // namespace watchdog
