/*
 * Plays one clip at a time through SDL's audio queue. The first play opens the device, and each
 * clip is converted to the format that device really has before it is queued. When the device
 * cannot be had, play returns quietly.
 */
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace sdl {

struct SdlAudio::Device {
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec obtained{};
    bool tried = false;

    // Opened at the first sound, not at start: a sound server can take a
    // good part of a second to answer. No audio device is no error.
    void open() {
        // Set before anything can fail, so a machine without sound pays for one attempt, not one
        // at each clip.
        tried = true;
        // The end signals are the host's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        // The device may differ from what was wanted; play converts to obtained, never to want.
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (id)
            SDL_PauseAudioDevice(id, 0);
    }
};

SdlAudio::SdlAudio() : device_(std::make_unique<Device>()) {}

SdlAudio::~SdlAudio() {
    if (device_->id)
        SDL_CloseAudioDevice(device_->id);
    if (device_->tried)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::play(const platform::SoundClip& clip) {
    Device& d = *device_;
    if (!d.tried)
        d.open();
    if (!d.id)
        return;
    // Cleared before the clip is checked, so an empty or unconvertible clip still silences the
    // last one.
    SDL_ClearQueuedAudio(d.id);
    SDL_AudioCVT convert;
    const SDL_AudioFormat format = clip.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (clip.data.empty() ||
        SDL_BuildAudioCVT(&convert, format, static_cast<Uint8>(clip.channels), clip.sampleRate,
                          d.obtained.format, d.obtained.channels, d.obtained.freq) < 0) {
        return;
    }
    convert.len = static_cast<int>(clip.data.size());
    // SDL converts in place, so the buffer needs room for the growth: 1000 bytes of 8-bit mono at
    // 22050 Hz become about 8000 as 16-bit stereo at 44100.
    std::vector<Uint8> samples(static_cast<std::size_t>(convert.len) * convert.len_mult);
    std::copy(clip.data.begin(), clip.data.end(), samples.begin());
    convert.buf = samples.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0)
        return;
    // len_cvt is filled in by the conversion; without one the clip's own length holds.
    SDL_QueueAudio(d.id, samples.data(),
                   static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len));
}

void SdlAudio::stop() {
    // The device stays open, ready for the next play.
    if (device_->id)
        SDL_ClearQueuedAudio(device_->id);
}

}  // namespace sdl
