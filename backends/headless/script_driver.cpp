/*
 * Plays a script into the backend, a stretch at a time. Each idle call goes on from next_,
 * carrying out shots and zero waits at once, until a longer wait or an input step hands control
 * back to the program. finishAfterProgramEnded picks up from the same position.
 */
#include "backends/headless/script_driver.h"

#include "backends/headless/screenshot.h"

namespace headless {

namespace {

void takeShot(HeadlessBackend& backend, const ScriptStep& step) {
    std::string error;
    if (!writeScreenshot(step.text, backend.screen().data(), backend.width(), backend.height(),
                         error)) {
        throw ScriptEnded{2, error};
    }
}

}  // namespace

void ScriptDriver::onIdle(HeadlessBackend& backend) {
    while (next_ < steps_.size()) {
        // next_ moves on before the step runs, because waits and input steps return from inside
        // the loop and must not be repeated at the next call.
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::Shot:
                takeShot(backend, step);
                break;
            case ScriptStep::Kind::Wait:
                if (step.ms > 0) {
                    backend.allowTimeUntil(backend.nowMs() + step.ms);
                    return;
                }
                break;
            case ScriptStep::Kind::Key:
            case ScriptStep::Kind::Type:
            case ScriptStep::Kind::Move:
            case ScriptStep::Kind::Click:
                for (const platform::InputEvent& event : inputEventsOf(step)) {
                    backend.pushInput(event);
                }
                return;
        }
    }
    throw ScriptEnded{kScriptEndedExitCode, ""};
}

void ScriptDriver::finishAfterProgramEnded(HeadlessBackend& backend) {
    for (; next_ < steps_.size(); ++next_) {
        if (steps_[next_].kind == ScriptStep::Kind::Shot) {
            takeShot(backend, steps_[next_]);
        }
    }
}

}  // namespace headless
