// The headless backend with a log of the program's sound requests: one line
// each, the virtual time in milliseconds, then "play-memory",
// "play-file PATH", "no-file PATH" or "stop".
#pragma once

#include <cstdio>
#include <string>

#include "backends/headless/headless_backend.h"

namespace headless {

std::string soundLogLine(std::uint32_t ms, const platform::SoundRequest& request);

class SoundLoggingBackend : public HeadlessBackend {
  public:
    // log: an open stream the lines go to, flushed line by line; null logs
    // nothing.
    SoundLoggingBackend(int width, int height, std::time_t startTime, std::uint32_t startMs,
                        std::FILE* log)
        : HeadlessBackend(width, height, startTime, startMs), log_(log) {}

    void soundRequested(const platform::SoundRequest& request) override;

  private:
    std::FILE* log_;
};

}  // namespace headless
