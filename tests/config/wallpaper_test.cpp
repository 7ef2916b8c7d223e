// Apply Wallpaper: which names it acts on, the bitmap file it writes for a
// JPEG and what it tells the system.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/preview_pane.h"
#include "config/wallpaper.h"
#include "settings/settings_store.h"
#include "tests/config/config_fixture.h"
#include "tests/support/picture_files.h"

namespace {

using namespace config_testing;

// Checks applying a wallpaper end to end, through files under a temporary platform root. The
// fixture points the settings at C:\PICS and C:\WINDOWS. A test puts a picture in c/pics, sets the
// previewed name and applies it, then reads back vantelle.bmp and win.ini. For a JPEG, the
// expected bytes come from a second call to the JPEG library. The settings and the preview pane
// are shared state, so both must be set before applying.
std::uint32_t field32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Copied because header fields such as the one at offset 2 are not aligned for a 32-bit read.
    // Nothing checks the length, so callers assert the file's size first.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A picture the IMJ library expands: a 2 x 2 colour PNG.
std::string imjPicture() {
    picture_files::PngPicture png;
    png.width = 2;
    png.height = 2;
    // 2 x 2 pixels of 3 samples each make 12.
    png.samples.assign(12, 200);
    return picture_files::makePng(png);
}

class WallpaperTest : public ConfigTest {
  protected:
    WallpaperTest() {
        copyText(settings.imageDirectory, "C:\\PICS");
        copyText(settings.windowsDirectory, "C:\\WINDOWS");
    }

    void writeJpeg(const std::string& name, int width, int height) {
        platform.root().writeFile(
            "c/pics/" + name,
            picture_files::makeJpeg(width, height, picture_files::gradientPhoto(width, height)));
    }
    // Takes a bare file name; the directory is joined from the settings at the time of the call.
    void apply(const char* previewed) {
        copyText(previewPane.previewedFile, previewed);
        applyWallpaper();
    }
    std::string winIni() { return platform.root().readFile("c/windows/win.ini"); }
    std::filesystem::path wallpaperFile() {
        return platform.root().path() / "c/windows/vantelle.bmp";
    }
    // What the JPEG library makes of the file, as the wallpaper should hold it.
    std::string expandedBlock(const char* path) {
        WORD parameters[10] = {8, 256, JPEG_OPTION_SCREEN};
        WORD status = 0;
        const HGLOBAL block = PICEXPANDJPEGTODIB(path, parameters, &status);
        // Copied out while the block is locked. GlobalSize may exceed what the library asked for,
        // so callers compare only the bytes they expect.
        std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        return bytes;
    }
};

TEST(WallpaperKind, ComesFromTheLastDotComparedExactly) {
    const struct {
        const char* name;
        std::int16_t kind;
    } cases[] = {
        {"a.pic", 3}, {"a.jpg", 2}, {"a.imj", 4},  {"a.bmp", 1},     {"my.photo.bmp", 1},
        {"a.BMP", 0}, {"a.Jpg", 0}, {"a.jpeg", 0}, {"a.bmp.txt", 0}, {"bmp", 0},
        {"", 0},      {"a.", 0},    {".bmp", 1},
    };
    // Only the text after the last dot counts, in lower case: a.bmp.txt gives 0, while .bmp gives
    // 1 though nothing precedes its dot.
    for (const auto& c : cases) {
        EXPECT_EQ(wallpaperKind(c.name), c.kind) << c.name;
    }
}

TEST_F(WallpaperTest, AJpegIsWrittenAsAn8BitBitmapWithRowsPaddedToFourBytes) {
    const LiveCounts before = liveCounts();
    // 101 pixels of one byte round up to 104, the next multiple of four; 100 needs no padding.
    const struct {
        int width;
        std::size_t rowBytes;
    } cases[] = {{100, 100}, {101, 104}};
    for (const auto& c : cases) {
        const std::string name = "w" + std::to_string(c.width) + ".jpg";
        writeJpeg(name, c.width, 50);
        apply(name.c_str());
        const std::string file = platform.root().readFile("c/windows/vantelle.bmp");
        // File header, info header, 256 colours of 4 bytes, then the rows: 1078 + 5000 = 6078
        // bytes for width 100, and 1078 + 5200 = 6278 for 101.
        const std::size_t expectedSize = 14 + 40 + 1024 + c.rowBytes * 50;
        ASSERT_EQ(file.size(), expectedSize) << c.width;
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(field32(file, 2), expectedSize);
        EXPECT_EQ(field32(file, 6), 0u);  // both reserved words
        EXPECT_EQ(field32(file, 10), 1078u);
        EXPECT_EQ(field32(file, 18), static_cast<std::uint32_t>(c.width));
        // Header, colours and rows are the library's block as it gave them.
        const std::string block = expandedBlock(("C:\\PICS\\" + name).c_str());
        EXPECT_EQ(file.substr(14), block.substr(0, expectedSize - 14)) << c.width;
        EXPECT_NE(winIni().find("Wallpaper=vantelle.bmp"), std::string::npos);
    }
    EXPECT_EQ(liveCounts(), before);
}

// The wallpaper is shown at its own size, so its file is the full-size
// decode: one-pixel stripes stay stripes, nothing is resampled.
TEST_F(WallpaperTest, AJpegsWallpaperKeepsItsOwnSizeAndPixels) {
    constexpr int width = 120, height = 40;
    // Full chroma matters: with subsampled colour, neighbouring red and green columns would blend
    // before the wallpaper code saw them.
    platform.root().writeFile(
        "c/pics/stripes.jpg",
        picture_files::makeJpeg(width, height, picture_files::redGreenStripes(width, height),
                                {.quality = 100, .fullChroma = true}));
    apply("stripes.jpg");
    const std::string file = platform.root().readFile("c/windows/vantelle.bmp");
    ASSERT_EQ(file.size(), 14u + 40 + 1024 + width * height);
    EXPECT_EQ(field32(file, 18), static_cast<std::uint32_t>(width));
    EXPECT_EQ(field32(file, 22), static_cast<std::uint32_t>(height));
    int striped = 0;
    // One stored row is enough, since the stripes run down the picture. Width 120 is a multiple of
    // four, so the rows have no padding.
    for (int x = 0; x < width; ++x) {
        // Without the cast, an index above 127 could turn negative where char is signed.
        const auto index = static_cast<std::uint8_t>(file[14 + 40 + 1024 + x]);
        const auto* entry =
            reinterpret_cast<const std::uint8_t*>(file.data() + 14 + 40 + 4 * index);
        // Colour entries are stored blue, green, red, reserved.
        const int red = entry[2], green = entry[1];
        striped += x % 2 == 0 ? red > 200 && green < 60 : green > 200 && red < 60;
    }
    EXPECT_EQ(striped, width);
}

TEST_F(WallpaperTest, ABitmapIsTheWallpaperByItsFullPathAndNoFileIsWritten) {
    writeBmp("c/pics/photo.bmp", 8, 8, 0x123456);
    apply("photo.bmp");
    EXPECT_NE(winIni().find("Wallpaper=C:\\PICS\\photo.bmp"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(wallpaperFile()));

    // The name is joined with the directory as it is now.
    copyText(settings.imageDirectory, "C:\\OTHER");
    // No photo.bmp was written to this directory, yet its path is still set: a bitmap's name is
    // passed on without looking for the file.
    apply("photo.bmp");
    EXPECT_NE(winIni().find("Wallpaper=C:\\OTHER\\photo.bmp"), std::string::npos);
}

TEST_F(WallpaperTest, NothingHappensForImjOtherNamesNoNameOrAJpegThatDoesNotExpand) {
    platform.root().writeFile("c/pics/broken.jpg", "not a JPEG");
    platform.root().writeFile("c/pics/page.imj", imjPicture());
    // page.imj is a valid picture, so its kind alone rules it out. broken.jpg has an accepted kind
    // and fails only when expanded. All names share one root, so a file left by an earlier one
    // would fail the later checks too.
    for (const char* name : {"page.imj", "notes.txt", "", "broken.jpg", "missing.pic"}) {
        apply(name);
        EXPECT_FALSE(std::filesystem::exists(platform.root().path() / "c/windows/win.ini")) << name;
        EXPECT_FALSE(std::filesystem::exists(wallpaperFile())) << name;
    }
}

// (The dialog's message for it: dialog_companions_test.)
TEST_F(WallpaperTest, AFileThatCannotBeWrittenIsToldWithItsReasonAndSetsNoWallpaper) {
    writeJpeg("photo.jpg", 16, 16);
    // A folder in the file's place: it cannot be written.
    std::filesystem::create_directories(wallpaperFile());
    // Cleared so that EISDIR below can only come from this call.
    errno = 0;
    EXPECT_EQ(writeWallpaperBmp("C:\\PICS\\PHOTO.JPG"), wallpaperNotWritten);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(std::filesystem::exists(platform.root().path() / "c/windows/win.ini"));
    // The failed write must not remove what stood in the file's place.
    EXPECT_TRUE(std::filesystem::is_directory(wallpaperFile()));
}

}  // namespace
