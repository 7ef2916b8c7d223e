/*
 * Formats a sound request as a line of text and writes it to the log, stamped with the virtual
 * clock's time.
 */
#include "backends/headless/sound_log.h"

namespace headless {

namespace {

// A path with a line break in it must not pass for two log lines.
std::string printable(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // paths would turn into question marks.
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    }
    return out;
}

}  // namespace

std::string soundLogLine(std::uint32_t ms, const platform::SoundRequest& request) {
    using Kind = platform::SoundRequest::Kind;
    std::string line = std::to_string(ms) + ' ';
    switch (request.kind) {
        case Kind::PlayMemory:
            return line + "play-memory\n";
        case Kind::PlayFile:
            return line + "play-file " + printable(request.path) + '\n';
        case Kind::NoFile:
            return line + "no-file " + printable(request.path) + '\n';
        case Kind::Stop:
            break;
    }
    return line + "stop\n";
}

void SoundLoggingBackend::soundRequested(const platform::SoundRequest& request) {
    if (log_) {
        std::fputs(soundLogLine(nowMs(), request).c_str(), log_);
        // Flushed at once so that the lines so far are in the file even if the run ends abruptly.
        std::fflush(log_);
    }
}

}  // namespace headless
