// Sound through SDL's audio alone, for any backend: the device is opened at
// the first sound, and a machine without one plays nothing.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace sdl {

class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Replaces the sound playing.
    void play(const platform::SoundClip& clip);
    void stop();

  private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace sdl
