/*
 * Paints what surrounds a window's client area when DefWindowProc gets WM_NCPAINT: the border, the
 * caption with its system menu box and title, and the scroll bar strips. paintFrame takes the
 * widths from frameInsetsOf and draws in window coordinates, with 0, 0 at the window's own corner.
 * The active colours follow the window's drawnActive flag, which WM_NCACTIVATE sets, not a look at
 * which window is active.
 */
#include "platform/user/windows/frame_painting.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_math.h"
#include "platform/user/system_metrics.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF inactiveCaption = RGB(255, 255, 255);
constexpr COLORREF inactiveCaptionText = RGB(0, 0, 0);

void fill(HDC dc, const RECT& area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

void outline(HDC dc, const RECT& area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &area, brush);
    DeleteObject(brush);
}

RECT inset(const RECT& area, int by) {
    return gdi::makeRect(area.left + by, area.top + by, area.right - by, area.bottom - by);
}

// One-pixel outlines, each inside the last. Thickness 4 gives black at 0, the band at 1 and 2, and
// black at 3; thickness 1 or 2 gives the outer black line alone.
void paintBorder(HDC dc, const RECT& outer, int thickness, bool active) {
    outline(dc, outer, black);
    if (thickness > 2) {
        const COLORREF band =
            active ? GetSysColor(COLOR_ACTIVECAPTION) : GetSysColor(COLOR_BTNFACE);
        for (int step = 1; step < thickness - 1; ++step) {
            outline(dc, inset(outer, step), band);
        }
        outline(dc, inset(outer, thickness - 1), black);
    }
}

void paintSystemMenuBox(HDC dc, const RECT& box) {
    fill(dc, box, GetSysColor(COLOR_BTNFACE));
    fill(dc, gdi::makeRect(box.right - 1, box.top, box.right, box.bottom), black);
    // In a box from 0 to 18 both ways the bar spans 4 to 13 across and 8 to 11 down: nine by three
    // pixels, of which the outline leaves a white line seven by one.
    const int middle = (box.top + box.bottom) / 2;
    const RECT bar = gdi::makeRect(box.left + 4, middle - 1, box.right - 5, middle + 2);
    fill(dc, bar, RGB(255, 255, 255));
    outline(dc, bar, black);
}

void paintCaption(HDC dc, const Window& window, const RECT& caption) {
    fill(dc, caption, window.drawnActive ? GetSysColor(COLOR_ACTIVECAPTION) : inactiveCaption);
    // This line lies just below the caption rectangle, so paintFrame ends that rectangle one row
    // early: with insets.top 23 the caption fills rows up to 21 and the line takes row 22.
    fill(dc, gdi::makeRect(caption.left, caption.bottom, caption.right, caption.bottom + 1), black);
    RECT titleArea = caption;
    if (window.style & WS_SYSMENU) {
        const int side = caption.bottom - caption.top;
        paintSystemMenuBox(
            dc, gdi::makeRect(caption.left, caption.top, caption.left + side, caption.bottom));
        titleArea.left = static_cast<std::int16_t>(caption.left + side);
    }
    if (window.text.empty()) {
        return;
    }
    const int length = static_cast<int>(window.text.size());
    SIZE extent{};
    GetTextExtentPoint(dc, window.text.c_str(), length, &extent);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, window.drawnActive ? GetSysColor(COLOR_CAPTIONTEXT) : inactiveCaptionText);
    const UINT previousAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
    // TA_CENTER makes x the middle of the text: a title area from 22 to 200 centres it on 111.
    TextOut(dc, (titleArea.left + titleArea.right) / 2,
            caption.top + (caption.bottom - caption.top - extent.cy) / 2, window.text.c_str(),
            length);
    SetTextAlign(dc, previousAlign);
}

}  // namespace

void paintFrame(HWND handle) {
    const Window* window = findWindow(handle);
    if (window == nullptr) {
        return;
    }
    const FrameInsets insets = frameInsetsOf(*window);
    const int width = window->rect.right - window->rect.left;
    const int height = window->rect.bottom - window->rect.top;
    const HDC dc = GetWindowDC(handle);
    if (!dc) {
        return;
    }
    const RECT outer = gdi::makeRect(0, 0, width, height);
    const int frame = insets.left;
    if (frame > 0) {
        paintBorder(dc, outer, frame, window->drawnActive);
    }
    if ((window->style & WS_CAPTION) == WS_CAPTION) {
        paintCaption(dc, *window, gdi::makeRect(frame, frame, width - frame, insets.top - 1));
    }
    const COLORREF bar = GetSysColor(COLOR_BTNFACE);
    if (window->style & WS_VSCROLL) {
        fill(dc,
             gdi::makeRect(width - insets.right, insets.top, width - frame, height - insets.bottom),
             bar);
    }
    // This strip runs to the right border, so with both bars it also covers the corner that the
    // vertical strip leaves.
    if (window->style & WS_HSCROLL) {
        fill(dc, gdi::makeRect(frame, height - insets.bottom, width - frame, height - frame), bar);
    }
    ReleaseDC(handle, dc);
}

}  // namespace user
