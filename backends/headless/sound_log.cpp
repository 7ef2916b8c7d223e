#include "backends/headless/sound_log.h"

namespace headless {

std::string soundLogLine(std::uint32_t ms, const platform::SoundRequest& request) {
    using Kind = platform::SoundRequest::Kind;
    std::string line = std::to_string(ms) + ' ';
    switch (request.kind) {
        case Kind::PlayMemory:
            return line + "play-memory\n";
        case Kind::PlayFile:
            return line + "play-file " + request.path + '\n';
        case Kind::NoFile:
            return line + "no-file " + request.path + '\n';
        case Kind::Stop:
            break;
    }
    return line + "stop\n";
}

void SoundLoggingBackend::soundRequested(const platform::SoundRequest& request) {
    if (log_) {
        std::fputs(soundLogLine(nowMs(), request).c_str(), log_);
        std::fflush(log_);
    }
}

}  // namespace headless
