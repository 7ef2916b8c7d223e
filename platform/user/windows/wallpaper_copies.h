// The wallpaper in the forms some desktop programs need, kept in
// $XDG_CACHE_HOME/vantelle (~/.cache/vantelle): a PNG for root-window
// setters that read no Windows bitmap, and a copy at a UTF-8 path for
// settings that hold only UTF-8 text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace user {

// The cache folder, made private when missing; none without a home.
std::optional<std::filesystem::path> wallpaperCacheFolder();

bool isUtf8(const std::string& text);

// wallpaper.png in the cache folder, of the same pixels as the Windows
// bitmap file picture; the picture itself when it is no bitmap file; none
// when the bitmap cannot be read or the PNG written.
std::optional<std::filesystem::path> pictureWithoutBitmap(const std::filesystem::path& picture);

// The picture itself when its path is UTF-8, else a copy of it in the
// cache folder under its name with each byte that is no UTF-8 as "_"
// (earlier copies removed); none when the copy cannot be made.
std::optional<std::filesystem::path> pictureAtUtf8Path(const std::filesystem::path& picture);

}  // namespace user
