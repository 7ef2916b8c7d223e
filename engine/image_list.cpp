#include "engine/image_list.h"

#include <cstdio>
#include <cstring>

ImageFiles imageFiles;

void ImageFiles::reset() {
    *this = ImageFiles{};
}

namespace {

// Built apart first, as a caller may hand in the result of an earlier call.
template <std::size_t N>
void storeOrRefuse(char (&buffer)[N], const char (&built)[N], int builtLength) {
    if (builtLength < 0 || builtLength >= static_cast<int>(N)) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, built, static_cast<std::size_t>(builtLength) + 1);
}

}  // namespace

LPSTR joinPath(LPCSTR directory, LPCSTR name) {
    const std::size_t length = std::strlen(directory);
    const char* separator = length > 0 && directory[length - 1] != '\\' ? "\\" : "";
    char joined[pathSize];
    const int joinedLength =
        std::snprintf(joined, sizeof joined, "%s%s%s", directory, separator, name);
    storeOrRefuse(imageFiles.joinBuffer, joined, joinedLength);
    return imageFiles.joinBuffer;
}

LPSTR soundPathFor(LPCSTR path) {
    constexpr std::size_t extensionLength = 4;  // ".jpg"
    constexpr std::size_t shortestWithExtension = 6;
    const std::size_t length = std::strlen(path);
    char sound[pathSize];
    int soundLength = -1;
    if (length < pathSize) {
        soundLength = length >= shortestWithExtension
                          ? std::snprintf(sound, sizeof sound, "%.*s.wav",
                                          static_cast<int>(length - extensionLength), path)
                          : std::snprintf(sound, sizeof sound, "%s", path);
    }
    storeOrRefuse(imageFiles.soundNameBuffer, sound, soundLength);
    return imageFiles.soundNameBuffer;
}
