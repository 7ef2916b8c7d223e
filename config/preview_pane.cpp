/*
 * Paints the pane in two passes: first the frame, whose black fill covers the earlier thumbnail,
 * then the picture on top. The name is stored between the two, before loading is tried, so an
 * empty name leaves just the frame and a failed load still changes the stored name. Both kinds of
 * edge go through one painter that takes their light and dark lines as rectangles.
 */
#include "config/preview_pane.h"

#include "engine/image_list.h"
#include "engine/transitions.h"
#include "images/load_picture.h"

PreviewPane previewPane;

// Clearing the first character is enough, as applyWallpaper returns at once when it is zero.
void PreviewPane::reset() {
    previewedFile[0] = '\0';
}

namespace {

constexpr int greyBandWidth = 6;

// A one-pixel line of an edge: PatBlt's place and size.
struct EdgeLine {
    int x, y, width, height;
};

// Two lines in the button highlight, then two in the button shadow, each
// colour a brush of its own that is deleted once it is no longer selected.
void drawEdgeLines(HDC dc, const EdgeLine (&light)[2], const EdgeLine (&dark)[2]) {
    const HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    const HGDIOBJ kept = SelectObject(dc, highlight);
    for (const EdgeLine& line : light) {
        PatBlt(dc, line.x, line.y, line.width, line.height, PATCOPY);
    }
    const HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    SelectObject(dc, shadow);
    DeleteObject(highlight);
    for (const EdgeLine& line : dark) {
        PatBlt(dc, line.x, line.y, line.width, line.height, PATCOPY);
    }
    SelectObject(dc, kept);
    DeleteObject(shadow);
}

// The rectangle shrinks by one pixel a step: raised edges at insets 0, 1 and 2, grey rings at 3 to
// 8, the sunken edge at 9, the fill from 10.
void drawFrame(HWND pane, HDC dc) {
    RECT r;
    GetClientRect(pane, &r);
    drawRaisedEdge(dc, r.left, r.top, r.right, r.bottom);
    InflateRect(&r, -1, -1);
    drawRaisedEdge(dc, r.left, r.top, r.right, r.bottom);
    InflateRect(&r, -1, -1);
    drawRaisedEdge(dc, r.left, r.top, r.right, r.bottom);
    const HBRUSH grey = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    for (int ring = 0; ring < greyBandWidth; ++ring) {
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, grey);
    }
    InflateRect(&r, -1, -1);
    // In a pane 100 wide, right is 91 here: the highlight falls on the last column of the
    // innermost grey ring, so it must be drawn after it.
    drawSunkenEdge(dc, r.left, r.top, r.right, r.bottom);
    InflateRect(&r, -1, -1);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

void drawRaisedEdge(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
                    std::int16_t bottom) {
    const int w = right - left;
    const int h = bottom - top;
    // The light lines stop one pixel short, which leaves the top right and bottom left corners to
    // the shadow.
    drawEdgeLines(dc, {{left, top, 1, h - 1}, {left, top, w - 1, 1}},
                  {{right - 1, top, 1, h}, {left, bottom - 1, w, 1}});
}

void drawSunkenEdge(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
                    std::int16_t bottom) {
    const int w = right - left;
    const int h = bottom - top;
    drawEdgeLines(dc, {{right, top, 1, h}, {left, bottom, w, 1}},
                  {{left, top, 1, h}, {left, top, w, 1}});
}

void drawPreview(HWND pane, LPCSTR name) {
    const HDC dc = GetDC(pane);
    if (!dc) {
        return;
    }
    Picture thumbnail{};
    drawFrame(pane, dc);
    ReleaseDC(pane, dc);
    copyText(previewPane.previewedFile, name);
    if (previewPane.previewedFile[0] == '\0') {
        return;
    }
    if (loadPicture(pane, thumbnail, joinPath(settings.imageDirectory, name), 1, 1) >= 0) {
        plainCopy(pane, thumbnail);
    }
    // Reached after a failed load too, which is why thumbnail has to start zeroed.
    releasePicture(thumbnail);
}
