// The saver run the idle watcher started: at most one at a time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace watch {

class SaverProcess {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts this executable with arguments; false when it cannot be started.
    bool start(const std::vector<std::string>& arguments);
    // Whether the run is still going; one that has ended is collected here.
    bool running();
    pid_t pid() const { return pid_; }
    // When the last run ended, if one did.
    std::optional<Clock::time_point> lastEnd() const { return lastEnd_; }
    // The exit code of the last run that ended by itself, if one did.
    std::optional<int> lastExitCode() const { return lastExitCode_; }
    // Asks the run to end (SIGTERM), then makes it (SIGKILL) if it has not
    // within a few seconds, and collects it.
    void stop();

  private:
    pid_t pid_ = -1;
    std::optional<Clock::time_point> lastEnd_;
    std::optional<int> lastExitCode_;
};

}  // namespace watch
