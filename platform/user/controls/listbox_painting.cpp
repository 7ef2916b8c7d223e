// Painting the list box: its rows, the selection, the focus rectangle and
// its scroll bar.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_painting.h"
#include "platform/user/controls/listbox_view.h"

namespace user {

namespace {

constexpr int textIndent = 2;
constexpr COLORREF trackColour = RGB(224, 224, 224);

void paintScrollBar(HDC dc, const ScrollBarLayout& bar) {
    fillColour(dc, bar.bar, trackColour);
    const HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    // One pixel larger than the track at both ends, so the frame runs along the edges of the arrow
    // buttons, which are drawn after it.
    const RECT track = rectOf(bar.bar.left, bar.trackTop - 1, bar.bar.right, bar.trackBottom + 1);
    FrameRect(dc, &track, frame);
    DeleteObject(frame);
    drawButtonBox(dc, bar.upArrow, false);
    drawArrowGlyph(dc, bar.upArrow, true);
    drawButtonBox(dc, bar.downArrow, false);
    drawArrowGlyph(dc, bar.downArrow, false);
    drawButtonBox(dc, bar.thumb, false);
}

void paintRow(HDC dc, const ListBoxItem& item, const RECT& row, bool enabled) {
    const bool selected = item.selected;
    fillColour(dc, row, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // Replaces the text colour alone: a selected row of a disabled list keeps its highlight behind
    // grey text.
    if (!enabled) {
        text = GetSysColor(COLOR_GRAYTEXT);
    }
    // Lets the row's fill show behind the letters.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    TextOut(dc, row.left + textIndent, row.top, item.text.c_str(),
            static_cast<int>(item.text.size()));
}

}  // namespace

void paintListBox(HWND window, const ListBoxData& list, HDC dc) {
    const ListBoxView* view = listBoxView(window);
    if (view == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    const ScrollBarLayout bar = listBoxScrollBar(window, list);
    // Rows end where the bar begins, so the two do not paint over each other.
    const int right = bar.shown ? bar.bar.left : client.right;
    const HGDIOBJ previousFont = view->font ? SelectObject(dc, view->font) : HGDIOBJ();
    const bool enabled = IsWindowEnabled(window) != FALSE;
    int y = 0;
    // Stops once a row starts below the client area; a row that is partly visible at the bottom is
    // still drawn.
    for (int index = list.topIndex(); index < list.count() && y < client.bottom; ++index) {
        paintRow(dc, list.items()[index], rectOf(0, y, right, y + view->itemHeight), enabled);
        y += view->itemHeight;
    }
    // Scrolling and caret moves invalidate without erasing, so what was below the last item has to
    // be painted over here.
    if (y < client.bottom) {
        fillColour(dc, rectOf(0, y, right, client.bottom), GetSysColor(COLOR_WINDOW));
    }
    // Without a caret the focus rectangle goes on the first item, which is also where the first
    // arrow key leads. An empty list has none.
    const int focusIndex = list.caret() >= 0 ? list.caret() : (list.count() > 0 ? 0 : -1);
    if (view->focused && !view->combo && focusIndex >= 0) {
        const bool selected = list.items()[focusIndex].selected;
        drawFocusRectangle(dc, listBoxItemRect(window, list, focusIndex),
                           GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
    if (bar.shown) {
        paintScrollBar(dc, bar);
    }
    // The earlier font goes back into the device context, which is not this function's own.
    if (previousFont) {
        SelectObject(dc, previousFont);
    }
}

}  // namespace user
