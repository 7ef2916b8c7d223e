/*
 * Puts the program's global modules back to their starting state for each image test and reads
 * results back out of GDI. Tests take liveCounts before and after an operation to find leaks, and
 * turn bitmap and palette handles into plain vectors they can compare.
 */
#include "tests/images/images_fixture.h"

#include <ostream>

#include "engine/saver_state.h"
#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/kernel_state.h"
#include "settings/settings_store.h"
#include "shell/app_globals.h"
#include "tests/support/plain_window.h"

namespace images_testing {

// The values fill LiveCounts by position, so their order has to follow its members.
LiveCounts liveCounts() {
    return {gdi::liveObjects(gdi::ObjectKind::Context),
            gdi::liveObjects(gdi::ObjectKind::Bitmap),
            gdi::liveObjects(gdi::ObjectKind::Palette),
            kernel::liveGlobalBlocks(),
            kernel::liveLocalBlocks(),
            kernel::liveFiles(),
            kernel::liveResources()};
}

void PrintTo(const LiveCounts& c, std::ostream* out) {
    *out << "{contexts " << c.contexts << ", bitmaps " << c.bitmaps << ", palettes " << c.palettes
         << ", global blocks " << c.globalBlocks << ", local blocks " << c.localBlocks << ", files "
         << c.files << ", resources " << c.resources << "}";
}

// The platform member is built before this body runs, so the modules are reset on top of a fresh
// platform.
ImagesTest::ImagesTest() {
    settings.reset();
    saver.reset();
    app.reset();
}

// A test that stops early at a failed ASSERT may leave a fault armed; clearing it here keeps it
// out of the next test.
ImagesTest::~ImagesTest() {
    platform::clearFaults();
}

HWND ImagesTest::makeWindow(int width, int height) {
    HWND window = testing_support::createPlainWindow(width, height);
    EXPECT_TRUE(window) << "no window of " << width << " x " << height;
    return window;
}

std::string ImagesTest::writePicture(const std::string& name, const Bytes& bytes) {
    platform.root().writeFile(std::filesystem::path("c") / name,
                              std::string(bytes.begin(), bytes.end()));
    return "C:\\" + name;
}

std::vector<std::uint32_t> bitmapPixels(HBITMAP bitmap, int width, int height) {
    auto surface = gdi::makeSurface(width, height);
    HDC target = gdi::createWindowDC(
        surface, POINT{0, 0},
        {RECT{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)}});
    HDC source = CreateCompatibleDC(HDC{});
    // A bitmap can be in one memory context at a time, so the caller must not still have it
    // selected elsewhere.
    HGDIOBJ initial = SelectObject(source, bitmap);
    BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, initial);
    DeleteDC(source);
    gdi::releaseWindowDC(target);
    return surface->pixels;
}

std::vector<PALETTEENTRY> paletteEntries(HPALETTE palette) {
    WORD count = 0;
    // For a palette GetObject yields a 16-bit entry count; any other result means there is no
    // palette to read.
    if (GetObject(palette, sizeof(count), &count) != sizeof(count)) {
        return {};
    }
    std::vector<PALETTEENTRY> entries(count);
    GetPaletteEntries(palette, 0, count, entries.data());
    return entries;
}

}  // namespace images_testing
