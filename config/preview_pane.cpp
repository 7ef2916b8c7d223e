#include "config/preview_pane.h"

#include "engine/image_list.h"
#include "engine/transitions.h"
#include "images/load_picture.h"

PreviewPane previewPane;

void PreviewPane::reset() {
    previewedFile[0] = '\0';
}

namespace {

constexpr int greyBandWidth = 6;

// Selects a solid brush of the system colour in place of the one selected,
// which it gives back, along with deleting its own brush, when it ends.
class SysColorBrush {
  public:
    SysColorBrush(HDC dc, int colorIndex)
        : dc_(dc),
          brush_(CreateSolidBrush(GetSysColor(colorIndex))),
          previous_(SelectObject(dc, brush_)) {}
    ~SysColorBrush() {
        SelectObject(dc_, previous_);
        DeleteObject(brush_);
    }
    SysColorBrush(const SysColorBrush&) = delete;
    SysColorBrush& operator=(const SysColorBrush&) = delete;

  private:
    HDC dc_;
    HBRUSH brush_;
    HGDIOBJ previous_;
};

void fill(HDC dc, int x, int y, int width, int height) {
    PatBlt(dc, x, y, width, height, PATCOPY);
}

void raisedEdge(HDC dc, const RECT& r) {
    drawRaisedEdge(dc, static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                   static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom));
}

void drawFrame(HWND pane, HDC dc) {
    RECT r;
    GetClientRect(pane, &r);
    raisedEdge(dc, r);
    InflateRect(&r, -1, -1);
    raisedEdge(dc, r);
    InflateRect(&r, -1, -1);
    raisedEdge(dc, r);
    const HBRUSH grey = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    for (int ring = 0; ring < greyBandWidth; ++ring) {
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, grey);
    }
    InflateRect(&r, -1, -1);
    drawSunkenEdge(dc, static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                   static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom));
    InflateRect(&r, -1, -1);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

void drawRaisedEdge(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
                    std::int16_t bottom) {
    const int w = right - left;
    const int h = bottom - top;
    {
        SysColorBrush highlight(dc, COLOR_BTNHIGHLIGHT);
        fill(dc, left, top, 1, h - 1);
        fill(dc, left, top, w - 1, 1);
    }
    SysColorBrush shadow(dc, COLOR_BTNSHADOW);
    fill(dc, right - 1, top, 1, h);
    fill(dc, left, bottom - 1, w, 1);
}

void drawSunkenEdge(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
                    std::int16_t bottom) {
    const int w = right - left;
    const int h = bottom - top;
    {
        SysColorBrush highlight(dc, COLOR_BTNHIGHLIGHT);
        fill(dc, right, top, 1, h);
        fill(dc, left, bottom, w, 1);
    }
    SysColorBrush shadow(dc, COLOR_BTNSHADOW);
    fill(dc, left, top, 1, h);
    fill(dc, left, top, w, 1);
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
    releasePicture(thumbnail);
}
