// Runs a parsed script against the headless backend, one step whenever the
// program is idle: input waits until the program has taken it, time until
// the clock has reached it, and screenshots are taken on the spot.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/headless/script.h"

namespace headless {

// Thrown out of the program's wait to end the run: after the last line with
// the program still running (exit code 124), or when a screenshot cannot be
// written (exit code 2, message set).
struct ScriptEnded {
    int exitCode;
    std::string message;
};

constexpr int kScriptEndedExitCode = 124;

class ScriptDriver : public Driver {
  public:
    explicit ScriptDriver(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    void onIdle(HeadlessBackend& backend) override;
    // Once the program has ended: the screenshots still to take are taken
    // of its last frame; input and waits have no one to go to. Throws
    // ScriptEnded when a screenshot fails.
    void finishAfterProgramEnded(HeadlessBackend& backend);

  private:
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
};

}  // namespace headless
