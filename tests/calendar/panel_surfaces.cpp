/*
 * Gives the panel tests real drawing surfaces and reads their pixels back. The constructor stores
 * two device contexts with their bitmaps in the shared saver state, and the readers find the
 * pixels through those handles, so they need a living PanelSurfaces.
 */
#include "tests/calendar/panel_surfaces.h"

#include "calendar/calendar_panel.h"
#include "engine/saver_state.h"
#include "platform/gdi/objects.h"

namespace calendar_testing {

namespace {

HDC blackSurface(HDC screen, int width, int height, HBITMAP& bitmap, HBITMAP& saved) {
    const HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, because a new memory context holds a monochrome one
    // and would pass that format on.
    bitmap = CreateCompatibleBitmap(screen, width, height);
    saved = HBITMAP(SelectObject(dc, bitmap));
    PatBlt(dc, 0, 0, width, height, BLACKNESS);
    return dc;
}

void releaseSurface(HDC dc, HBITMAP bitmap, HBITMAP saved) {
    // A bitmap cannot be deleted while selected, so the old one goes back in first.
    SelectObject(dc, saved);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

PanelSurfaces::PanelSurfaces(HWND window) {
    saver.reset();
    panelLayout.reset();
    RECT client{};
    GetClientRect(window, &client);
    Picture& panel = saver.panelPicture;
    placePanel(panel, client.right, client.bottom);
    layoutPanel(window);
    const HDC screen = GetDC(window);
    panel.dc = blackSurface(screen, panelWidth, panelHeight, panel.bitmap, panel.savedBitmap);
    saver.panelWorkDC = blackSurface(screen, client.right, client.bottom, saver.panelWorkBitmap,
                                     saver.panelWorkSavedBitmap);
    ReleaseDC(window, screen);
}

PanelSurfaces::~PanelSurfaces() {
    Picture& panel = saver.panelPicture;
    releaseSurface(panel.dc, panel.bitmap, panel.savedBitmap);
    releaseSurface(saver.panelWorkDC, saver.panelWorkBitmap, saver.panelWorkSavedBitmap);
    // The handles live in saver, so the reset waits until they are released.
    saver.reset();
}

std::vector<std::uint32_t>& panelPixels() {
    return gdi::find<gdi::BitmapObject>(saver.panelPicture.bitmap.value())->pixels;
}

std::vector<std::uint32_t> panelRows(int top, int count) {
    const auto& pixels = panelPixels();
    // With rows 168 wide, top 2 and count 3 copy pixels 336 to 839.
    return {pixels.begin() + top * panelWidth, pixels.begin() + (top + count) * panelWidth};
}

std::uint32_t workPixel(int x, int y) {
    const auto* work = gdi::find<gdi::BitmapObject>(saver.panelWorkBitmap.value());
    // The work surface has the client's width, not the panel's, so the row step comes from the
    // bitmap.
    return work->pixels[static_cast<std::size_t>(y) * work->width + x] & 0xFFFFFF;
}

Ink dayCellInk(int cell) {
    const RECT& r = panelLayout.dayCells[cell];
    bool whiteSeen = false, cyanSeen = false, otherSeen = false;
    const auto& pixels = panelPixels();
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = pixels[y * panelWidth + x] & 0xFFFFFF;
            whiteSeen |= p == white;
            cyanSeen |= p == cyan;
            // Black is background; red or a blended shade counts as other.
            otherSeen |= p != white && p != cyan && p != black;
        }
    }
    if (otherSeen || (whiteSeen && cyanSeen)) {
        return Ink::Other;
    }
    return whiteSeen ? Ink::White : cyanSeen ? Ink::Cyan : Ink::None;
}

}  // namespace calendar_testing
