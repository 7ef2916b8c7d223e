/*
 * Works out how large and where a picture appears in a window, then redraws it at that size.
 * fitPlacement is arithmetic on a FitRequest alone; fitPlacementIn fills that request from the
 * window's client area and the shared saver and settings state. fitPictureAs stretches the picture
 * into a new bitmap, border included, which replaces the old one along with the picture's size and
 * position. When there is no placement or a device object cannot be made, the picture stays as it
 * was.
 */
#include "images/fit_picture.h"

#include <algorithm>
#include <cstdint>

#include "engine/saver_state.h"
#include "settings/settings_store.h"

namespace {

constexpr int previewFrame = 10;  // the preview pane's frame, on each side
constexpr int panelMargin = 24;
constexpr int calendarEdge = 12;
constexpr int borderWidth = 2;

struct TargetSize {
    int width;
    int height;
};

// The picture's size scaled to fill W x H in one direction, aspect kept:
// the ratios in thousandths and the scale in ten-thousandths, each truncated
// (64 bits wide, so that no size overflows). However thin the picture, a
// side keeps at least one pixel, so a panorama still shows.
TargetSize aspectFit(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    // Both heights and the picture's width must be positive, which fitPlacement checks first. An
    // 800 x 600 area has ratio 1333 and a 1600 x 900 picture 1777, so the width decides: scale
    // 5000, result 800 x 450.
    std::int64_t areaRatio = std::int64_t{areaWidth} * 1000 / areaHeight;
    std::int64_t pictureRatio = std::int64_t{pictureWidth} * 1000 / pictureHeight;
    if (pictureRatio < areaRatio) {
        std::int64_t scale = std::int64_t{areaHeight} * 10000 / pictureHeight;
        return {std::max(1, static_cast<int>(pictureWidth * scale / 10000)), areaHeight};
    }
    std::int64_t scale = std::int64_t{areaWidth} * 10000 / pictureWidth;
    return {areaWidth, std::max(1, static_cast<int>(pictureHeight * scale / 10000))};
}

}  // namespace

std::optional<FitPlacement> fitPlacement(const FitRequest& request) {
    std::int16_t areaWidth = static_cast<std::int16_t>(request.clientWidth);
    std::int16_t areaHeight = static_cast<std::int16_t>(request.clientHeight);
    if (!request.saver) {
        areaWidth -= 2 * previewFrame;
        areaHeight -= 2 * previewFrame;
    }
    int offsetX = 0;
    int offsetY = 0;
    int border = 0;
    if (request.saver && request.calendar) {
        // The calendar panel gets three tenths of the width, or its own width plus a margin if
        // that is more. With a width of 1024 and a panel of 200, that is max(306, 224) = 306,
        // leaving 1024 - 330 = 694 for the picture.
        int panelRoom = std::max(areaWidth / 10 * 3, request.panelWidth + panelMargin);
        areaWidth = static_cast<std::int16_t>(areaWidth - (panelRoom + panelMargin));
        offsetX = calendarEdge;
        if (!request.fullScreen) {
            areaHeight -= 2 * calendarEdge;
            offsetY = calendarEdge;
        }
    }
    // The border comes off the area before fitting and is added back to the result, so a scaled
    // picture with its border still fits.
    if (request.saver && request.border) {
        border = borderWidth;
        areaWidth = static_cast<std::int16_t>(areaWidth - 2 * border);
        areaHeight = static_cast<std::int16_t>(areaHeight - 2 * border);
    }
    int pictureWidth = request.pictureWidth;
    int pictureHeight = request.pictureHeight;
    // Has to follow the subtractions above, which can use up a small window, and precede the
    // divisions in aspectFit.
    if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        return std::nullopt;
    }
    TargetSize target = aspectFit(areaWidth, areaHeight, pictureWidth, pictureHeight);
    bool shrinks = pictureWidth > target.width || pictureHeight > target.height;
    // Only the saver enlarges a picture, and only with fitToArea; the preview just shrinks. A
    // calendar or border shrinks an oversized picture even without fitToArea. Otherwise it keeps
    // its own size and may exceed the area.
    bool scaled = (request.fitToArea && (request.saver || shrinks)) ||
                  ((request.calendar || request.border) && shrinks);
    if (!scaled) {
        target = {pictureWidth, pictureHeight};
    }
    int width = target.width + 2 * border;
    int height = target.height + 2 * border;
    int fullWidth = areaWidth + 2 * border;
    int fullHeight = areaHeight + 2 * border;
    // Centres the picture in the area: a height of 450 in 600 gives y = 75. An unscaled picture
    // wider than the area gets a negative offset, 1000 in 800 giving -100, and so overhangs both
    // sides.
    FitPlacement placement{width, height, offsetX + (fullWidth - width) / 2,
                           offsetY + (fullHeight - height) / 2, border};
    if (!request.saver) {
        placement.x += previewFrame;
        placement.y += previewFrame;
    }
    return placement;
}

namespace {

// Both memory contexts of the copy, with what they held before.
struct StretchContexts {
    HDC source;
    HDC target;
    HPALETTE sourcePalette;
    HPALETTE targetPalette;
    HGDIOBJ sourceBitmap;
    HGDIOBJ targetBitmap;
};

void selectForCopy(StretchContexts& contexts, const Picture& picture, HBITMAP fitted) {
    contexts.sourcePalette = SelectPalette(contexts.source, picture.palette, FALSE);
    RealizePalette(contexts.source);
    contexts.targetPalette = SelectPalette(contexts.target, picture.palette, FALSE);
    RealizePalette(contexts.target);
    contexts.sourceBitmap = SelectObject(contexts.source, picture.bitmap);
    contexts.targetBitmap = SelectObject(contexts.target, fitted);
}

// Must run before the old bitmap is deleted, as GDI does not delete a bitmap still selected into a
// context.
void restoreAfterCopy(const StretchContexts& contexts) {
    SelectObject(contexts.source, contexts.sourceBitmap);
    SelectObject(contexts.target, contexts.targetBitmap);
    SelectPalette(contexts.source, contexts.sourcePalette, FALSE);
    SelectPalette(contexts.target, contexts.targetPalette, FALSE);
}

}  // namespace

std::optional<FitPlacement> fitPlacementIn(HWND window, int pictureWidth, int pictureHeight,
                                           int fitToArea) {
    RECT client{};
    GetClientRect(window, &client);
    // A nonzero sequencerBusy chooses the saver layout, zero the preview. With the calendar on,
    // the panel picture's width must be current before this call.
    return fitPlacement(FitRequest{
        client.right - client.left, client.bottom - client.top, pictureWidth, pictureHeight,
        saver.sequencerBusy != 0, settings.calendar != 0, settings.border != 0,
        settings.fullScreen != 0, fitToArea != 0, saver.panelPicture.width});
}

namespace {

// Copies the picture into the fitted bitmap on white, which then replaces
// the picture's bitmap.
void copyIntoFitted(StretchContexts& contexts, Picture& picture, const FitPlacement& placement,
                    HBITMAP fitted) {
    selectForCopy(contexts, picture, fitted);
    // The white left uncovered by the stretched copy forms the border.
    PatBlt(contexts.target, 0, 0, placement.width, placement.height, WHITENESS);
    SetStretchBltMode(contexts.source, COLORONCOLOR);
    // COLORONCOLOR drops surplus rows and columns; the default mode would AND them together and
    // darken a colour picture.
    SetStretchBltMode(contexts.target, COLORONCOLOR);
    StretchBlt(contexts.target, placement.border, placement.border, placement.pictureWidth(),
               placement.pictureHeight(), contexts.source, 0, 0, picture.width, picture.height,
               SRCCOPY);
    restoreAfterCopy(contexts);
    DeleteObject(picture.bitmap);
    picture.bitmap = fitted;
    picture.width = static_cast<std::int16_t>(placement.width);
    picture.height = static_cast<std::int16_t>(placement.height);
    picture.x = static_cast<std::int16_t>(placement.x);
    picture.y = static_cast<std::int16_t>(placement.y);
}

}  // namespace

int fitPicture(HWND window, Picture& picture, int fitToArea) {
    return fitPictureAs(window, picture, fitToArea, picture.width, picture.height);
}

// The shown size steers only the placement. The copy reads the whole bitmap at its stored size, so
// the two may differ.
int fitPictureAs(HWND window, Picture& picture, int fitToArea, int shownWidth, int shownHeight) {
    HDC windowDC = GetDC(window);
    if (!windowDC) {
        return -1;
    }
    // Zeroed, so that the cleanup below can tell which contexts were made.
    StretchContexts contexts{};
    contexts.source = CreateCompatibleDC(windowDC);
    if (contexts.source) {
        contexts.target = CreateCompatibleDC(windowDC);
    }
    HBITMAP fitted{};
    if (contexts.target) {
        std::optional<FitPlacement> placement =
            fitPlacementIn(window, shownWidth, shownHeight, fitToArea);
        if (placement) {
            fitted = CreateCompatibleBitmap(windowDC, placement->width, placement->height);
        }
        if (fitted) {
            copyIntoFitted(contexts, picture, *placement, fitted);
        }
    }
    if (contexts.target) {
        DeleteDC(contexts.target);
    }
    if (contexts.source) {
        DeleteDC(contexts.source);
    }
    ReleaseDC(window, windowDC);
    return fitted ? 0 : -1;
}
