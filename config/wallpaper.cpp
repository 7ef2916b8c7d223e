#include "config/wallpaper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_state.h"
#include "config/preview_pane.h"
#include "engine/image_list.h"
#include "images/expanded_jpeg.h"
#include "images/packed_dib.h"
#include "settings/settings_store.h"

namespace {

constexpr char wallpaperFileName[] = "vantelle.bmp";
constexpr int fileHeaderSize = 14;
constexpr int jpegParameterWords = 10;
constexpr UINT updateAndAnnounce = SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE;
constexpr char failureCaption[] = "Vantelle Configuration";

void putUint32(BYTE* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

// What of the library's block the file takes: the header and colour table,
// then one byte a pixel in rows padded to 4 bytes. Empty when the block holds
// less than that.
struct WallpaperBytes {
    std::int64_t rowsOffset = 0;
    std::int64_t count = 0;
};

WallpaperBytes wallpaperBytes(const BYTE* block, DWORD blockSize) {
    PackedDib dib;
    if (!locatePackedDib(block, blockSize, dib)) {
        return {};
    }
    const std::int64_t width = static_cast<std::int32_t>(readUint32(block + 4));
    const std::int64_t height = static_cast<std::int32_t>(readUint32(block + 8));
    const std::int64_t rows = (width + 3) / 4 * 4 * height;
    if (rows < 0 || rows > dib.bitsSize) {
        return {};
    }
    return {dib.bits - block, (dib.bits - block) + rows};
}

// The file is replaced whole or not at all: a full disk or a folder that
// cannot be written leaves the older vantelle.bmp, and the wallpaper, as
// they were. 0, or errno of the failure.
int writeFile(const BYTE* block, const WallpaperBytes& bytes) {
    BYTE header[fileHeaderSize] = {'B', 'M'};
    putUint32(header + 2, static_cast<std::uint32_t>(fileHeaderSize + bytes.count));
    putUint32(header + 10, static_cast<std::uint32_t>(fileHeaderSize + bytes.rowsOffset));
    std::string file(reinterpret_cast<const char*>(header), sizeof header);
    file.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(bytes.count));
    errno = 0;
    const BOOL written = replaceFileWhole(joinPath(settings.windowsDirectory, wallpaperFileName),
                                          file.data(), static_cast<long>(file.size()));
    return written ? 0 : (errno != 0 ? errno : EIO);
}

void reportWriteFailure(int error) {
    char text[512];
    std::snprintf(text, sizeof text, "The wallpaper could not be saved in %s\\%s.\n\n%s.",
                  settings.windowsDirectory, wallpaperFileName,
                  error != 0 ? std::strerror(error) : "The file could not be written");
    MessageBox(configDialog.dialog, text, failureCaption, MB_OK | MB_ICONEXCLAMATION);
}

// The errno of a write that failed goes to error before the block is
// freed, which may change errno.
int expandAndWrite(LPCSTR path, int& error) {
    WORD parameters[jpegParameterWords] = {8, 256, JPEG_OPTION_SCREEN};
    const ExpandedJpeg expanded(path, parameters);
    if (expanded.bytes() == nullptr) {
        return -1;
    }
    // A block shorter than its header claims would be written from beyond
    // its end: that is a failed expansion.
    const WallpaperBytes bytes = wallpaperBytes(expanded.bytes(), expanded.size());
    if (bytes.count <= 0) {
        return -1;
    }
    error = writeFile(expanded.bytes(), bytes);
    return error == 0 ? 0 : wallpaperNotWritten;
}

void setWallpaper(LPCSTR path) {
    SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, const_cast<LPSTR>(path), updateAndAnnounce);
}

}  // namespace

std::int16_t wallpaperKind(LPCSTR name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) {
        return wallpaperNone;
    }
    const struct {
        const char* extension;
        std::int16_t kind;
    } kinds[] = {{".pic", wallpaperPic},
                 {".jpg", wallpaperJpeg},
                 {".imj", wallpaperImj},
                 {".bmp", wallpaperBmp}};
    for (const auto& entry : kinds) {
        if (std::strcmp(dot, entry.extension) == 0) {
            return entry.kind;
        }
    }
    return wallpaperNone;
}

int writeWallpaperBmp(LPCSTR path) {
    int error = 0;
    const int result = expandAndWrite(path, error);
    errno = error;
    return result;
}

void applyWallpaper() {
    const char* name = previewPane.previewedFile;
    if (name[0] == '\0') {
        return;
    }
    switch (wallpaperKind(name)) {
        case wallpaperBmp:
            setWallpaper(joinPath(settings.imageDirectory, name));
            break;
        case wallpaperJpeg:
        case wallpaperPic:
            switch (writeWallpaperBmp(joinPath(settings.imageDirectory, name))) {
                case 0:
                    setWallpaper(wallpaperFileName);
                    break;
                case wallpaperNotWritten:
                    reportWriteFailure(errno);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}
