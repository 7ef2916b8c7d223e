// The drawing layer's hot paths, per pixel: a full-screen copy, the one
// rescale of a photo, the conversion of a decoded photo, and a calendar
// panel's texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_state.h"
#include "platform/gdi/surface.h"
#include "platform/win.h"
#include "tests/platform/gdi/memory_bitmap.h"

namespace {

void BM_BitBltFullHdToWindow(benchmark::State& state) {
    const int width = 1920, height = 1080;
    MemoryBitmap picture(width, height);
    PatBlt(picture.dc, 0, 0, width, height, WHITENESS);
    auto screen = gdi::makeSurface(width, height);
    // The one visible rectangle covers the whole surface, so clipping cuts nothing from the 1920 x
    // 1080 pixels counted below.
    HDC window = gdi::createWindowDC(screen, POINT{0, 0}, {RECT{0, 0, width, height}});
    for (auto _ : state) {
        BitBlt(window, 0, 0, width, height, picture.dc, 0, 0, SRCCOPY);
        // Makes the compiler assume that memory is read here, so the pixel writes can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    gdi::releaseWindowDC(window);
}
BENCHMARK(BM_BitBltFullHdToWindow);

void BM_StretchBltPhotoToScreenSize(benchmark::State& state) {
    // Both sides shrink by 0.36 (4000 to 1440, 3000 to 1080), so the proportions stay.
    MemoryBitmap photo(4000, 3000), fitted(1440, 1080);
    SetStretchBltMode(fitted.dc, COLORONCOLOR);
    for (auto _ : state) {
        StretchBlt(fitted.dc, 0, 0, 1440, 1080, photo.dc, 0, 0, 4000, 3000, SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Counts the pixels written, 1,555,200 a pass, not the 12 million of the source.
    state.SetItemsProcessed(state.iterations() * 1440 * 1080);
}
BENCHMARK(BM_StretchBltPhotoToScreenSize);

void BM_EightBitDibToBitmap(benchmark::State& state) {
    const int width = 4000, height = 3000;
    // The colour table must follow the header directly, as DIB_RGB_COLORS reads it from there.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    // A positive height means the rows run bottom-up; an image size of 0 is allowed for BI_RGB.
    BITMAPINFOHEADER header{sizeof header, width, height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    std::memcpy(info.data(), &header, sizeof header);
    for (int i = 0; i < 256; ++i) {
        // RGBQUAD runs blue, green, red: entry 100 is blue 100, green 155, red 50.
        RGBQUAD color{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2),
                      0};
        std::memcpy(info.data() + sizeof header + i * sizeof color, &color, sizeof color);
    }
    // DIB rows are padded to four bytes. 4000 is a multiple of four, so width times height is
    // enough; a width of 4001 would need 4004 bytes a row.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // Wraps at 256, and as 7 is odd, 256 pixels in a row use each palette entry once.
        bits[i] = static_cast<std::uint8_t>(i * 7);
    }
    MemoryBitmap target(width, height);
    const auto* described = reinterpret_cast<const BITMAPINFO*>(info.data());
    for (auto _ : state) {
        SetDIBits(target.dc, target.bitmap, 0, height, bits.data(), static_cast<DWORD>(bits.size()),
                  described, DIB_RGB_COLORS);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_EightBitDibToBitmap);

// One redraw of a month panel: a black fill, a time line, a title, seven
// weekday initials and thirty-one day numbers, in the System font.
void BM_CalendarPanelTexts(benchmark::State& state) {
    const int width = 168, height = 180;
    MemoryBitmap panel(width, height);
    // Two characters and the terminator; entry 0 stays unfilled and is never drawn. "%2d" pads
    // single digits, so the fixed length of 2 given to TextOut fits every day.
    char days[32][3];
    for (int day = 1; day <= 31; ++day) {
        std::snprintf(days[day], sizeof days[day], "%2d", day);
    }
    const char* weekdays[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    SetBkMode(panel.dc, TRANSPARENT);
    for (auto _ : state) {
        PatBlt(panel.dc, 0, 0, width, height, BLACKNESS);
        SetTextColor(panel.dc, RGB(0, 255, 255));
        SetTextAlign(panel.dc, TA_CENTER | TA_TOP);
        TextOut(panel.dc, 84, 3, "12:05:09am", 10);
        TextOut(panel.dc, 84, 21, "March 5, 1995", 13);
        SetTextAlign(panel.dc, TA_RIGHT | TA_TOP);
        SetTextColor(panel.dc, RGB(255, 0, 0));
        for (int i = 0; i < 7; ++i) {
            // With right alignment x is the column's right edge: 24 for the first, 168, the
            // panel's width, for the last.
            TextOut(panel.dc, 24 * i + 24, 39, weekdays[i], 2);
        }
        SetTextColor(panel.dc, RGB(255, 255, 255));
        for (int day = 1; day <= 31; ++day) {
            // The offset of 2 puts day 1 in cell 3, the "We" column of the first row (x 96, y 57).
            // Day 5 is cell 7 and starts the second row at y 75; day 31 is cell 33, in the fifth
            // row at y 129.
            int cell = day + 2;
            TextOut(panel.dc, 24 * (cell % 7) + 24, 57 + 18 * (cell / 7), days[day], 2);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_CalendarPanelTexts);

}  // namespace
