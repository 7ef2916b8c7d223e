/*
 * Plays a wave from memory or from a file through the backend, as SND_MEMORY in the flags says.
 * sndPlaySound reads the whole clip first, then reports the request with tell and only then has
 * the backend play or stop. A sound that cannot be read stops the one playing and gives FALSE.
 * Without a backend nothing is read or reported.
 */
#include "platform/sound/sound.h"

#include <optional>

#include "platform/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/sound/sound_state.h"
#include "platform/sound/wave_format.h"

namespace {

using platform::SoundClip;
using platform::SoundRequest;

// The image's length is known only from its own header: the caller vouches
// for the header and for that many bytes after it.
std::optional<SoundClip> clipFromMemory(LPCSTR image) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image);
    const auto size = sound::riffImageSize(bytes);
    if (!size) {
        return std::nullopt;
    }
    return sound::parseWave(bytes, *size);
}

std::optional<SoundClip> clipFromFile(LPCSTR path) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        return std::nullopt;
    }
    // The header is read alone first, as it tells how long the whole image is.
    std::vector<std::uint8_t> image(sound::riffHeaderSize);
    std::optional<SoundClip> clip;
    const long headerSize = static_cast<long>(image.size());
    if (_hread(file, image.data(), headerSize) == headerSize) {
        if (const auto size = sound::riffImageSize(image.data())) {
            image.resize(*size);
            const long rest = static_cast<long>(*size) - headerSize;
            // A file shorter than its header says gives no clip; bytes past that length are not
            // read.
            if (_hread(file, image.data() + headerSize, rest) == rest) {
                clip = sound::parseWave(image.data(), image.size());
            }
        }
    }
    // Reached from each outcome once the file is open, so a failed read does not leak the handle.
    _lclose(file);
    return clip;
}

void tell(platform::Backend& backend, SoundRequest::Kind kind, LPCSTR path = nullptr) {
    SoundRequest request;
    request.kind = kind;
    // Only the file kinds pass a path; a sound in memory is bytes, not a text to copy.
    if (path) {
        request.path = path;
    }
    backend.soundRequested(request);
}

}  // namespace

BOOL sndPlaySound(LPCSTR sound, UINT flags) {
    platform::Backend* backend = platform::backend();
    if (!backend) {
        return FALSE;
    }
    if (!sound) {
        tell(*backend, SoundRequest::Kind::Stop);
        backend->stopSound();
        return TRUE;
    }
    const bool fromMemory = (flags & SND_MEMORY) != 0;
    const std::optional<SoundClip> clip = fromMemory ? clipFromMemory(sound) : clipFromFile(sound);
    if (!clip) {
        // The sound playing is replaced all the same: by silence.
        if (fromMemory) {
            tell(*backend, SoundRequest::Kind::Stop);
        } else {
            tell(*backend, SoundRequest::Kind::NoFile, sound);
        }
        backend->stopSound();
        return FALSE;
    }
    if (fromMemory) {
        tell(*backend, SoundRequest::Kind::PlayMemory);
    } else {
        tell(*backend, SoundRequest::Kind::PlayFile, sound);
    }
    backend->playSound(*clip);
    return TRUE;
}

namespace sound {

void reset() {
    // Stops the backend directly, without tell, so a reset is not reported as a request.
    if (platform::Backend* backend = platform::backend()) {
        backend->stopSound();
    }
}

}  // namespace sound
