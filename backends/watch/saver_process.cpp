/*
 * Starts this executable as a child process and follows it until it has been collected. running()
 * does the collecting and notes how the run ended; stop() polls through it and writes those notes
 * itself only after a forced kill.
 */
#include "backends/watch/saver_process.h"
#include "platform/host.h"

#include <signal.h>
#include <sys/wait.h>

#include <thread>

namespace watch {

namespace {

constexpr auto stopGrace = std::chrono::seconds(5);
constexpr auto stopPoll = std::chrono::milliseconds(20);

}  // namespace

bool SaverProcess::start(const std::vector<std::string>& arguments) {
    pid_ = platform::host::startOwnExecutable(arguments);
    return pid_ > 0;
}

bool SaverProcess::running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
        return true;
    }
    // A collected pid may be reused by another process, so it is forgotten before a later kill
    // could reach it.
    pid_ = -1;
    lastEnd_ = Clock::now();
    // A run ended by a signal leaves no exit code.
    lastExitCode_ = WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    return false;
}

void SaverProcess::stop() {
    if (!running()) {
        return;
    }
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + stopGrace;
    while (running() && Clock::now() < deadline) {
        std::this_thread::sleep_for(stopPoll);
    }
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        lastEnd_ = Clock::now();
        lastExitCode_.reset();
    }
}

}  // namespace watch
