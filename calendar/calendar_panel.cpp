/*
 * Lays out, paints and shows the calendar panel. The font height is measured first, and sizes
 * given for a 16-pixel font are scaled by it into panelLayout and the panel picture. drawPanel
 * then paints shownDate and, if the setting is on, the time into the picture's off-screen surface,
 * and showPanel copies that surface to the window. layoutPanel has to run before drawPanel, which
 * reads the cell rectangles and day labels it stores.
 */
#include "calendar/calendar_panel.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "calendar/date_arithmetic.h"
#include "calendar/shown_date.h"
#include "engine/saver_state.h"
#include "settings/option_tables.h"
#include "settings/settings_store.h"

PanelLayout panelLayout;

// Empties the cells and labels and puts the font height back to 16, so layoutPanel is needed again
// before the next drawing.
void PanelLayout::reset() {
    *this = PanelLayout{};
}

namespace {

// Seven columns of 24 fill the panel's width of 168. The grid starts at 54, and its six rows of 18
// end at 162, inside the height of 180.
constexpr int cellWidth = 24;
constexpr int cellHeight = 18;
constexpr int weekdayRowTop = 36;
constexpr int gridTop = weekdayRowTop + cellHeight;
constexpr int textDrop = 3;  // from a row's top to its text's top
constexpr int timeTop = 0;
constexpr int titleTop = 18;
constexpr int stripMinimum = panelWidth + 48;

constexpr COLORREF panelCyan = RGB(0, 255, 255);
constexpr COLORREF panelRed = RGB(255, 0, 0);
constexpr COLORREF panelWhite = RGB(255, 255, 255);

// A size of the layout for the System font as measured.
int scaled(int pixels) {
    // Adding half the divisor rounds to the nearest pixel: with a font height of 20, 3 becomes (60
    // + 8) / 16 = 4, where plain division would give 3.
    return (pixels * panelLayout.fontHeight + panelFontHeight / 2) / panelFontHeight;
}

// If there is no screen context or no usable metrics, fontHeight keeps its earlier value, so the
// divisions and sizes still work.
void measureSystemFont() {
    const HDC dc = GetDC(HWND());
    TEXTMETRIC metrics{};
    if (dc && GetTextMetrics(dc, &metrics) && metrics.tmHeight > 0) {
        panelLayout.fontHeight = metrics.tmHeight;
    }
    if (dc) {
        ReleaseDC(HWND(), dc);
    }
}

// Takes unscaled units. Each edge is scaled on its own, so a cell's right edge equals the left
// edge of the next one and rounding opens no gaps.
RECT cellAt(int column, int top) {
    return RECT{static_cast<std::int16_t>(scaled(cellWidth * column)),
                static_cast<std::int16_t>(scaled(top)),
                static_cast<std::int16_t>(scaled(cellWidth * column + cellWidth)),
                static_cast<std::int16_t>(scaled(top + cellHeight))};
}

void drawText(HDC dc, int x, int y, const char* text) {
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void drawTimeLine(HDC dc, int centre) {
    const std::time_t now = clockTime(nullptr);
    const std::tm* local = clockLocalTime(&now);
    // Without a local time the line is left out and the rest of the panel is still drawn.
    if (local == nullptr) {
        return;
    }
    char text[panelTextSize];
    formatPanelTime(text, local->tm_hour, local->tm_min, local->tm_sec);
    drawText(dc, centre, scaled(timeTop + textDrop), text);
}

void drawWeekdayInitials(HDC dc) {
    SetTextColor(dc, panelRed);
    for (int i = 0; i < weekdayCellCount; ++i) {
        const RECT& cell = panelLayout.weekdayCells[i];
        // Relies on the right alignment set in drawPanel, which makes x the text's right edge. The
        // count of 2 cuts the name to its first two letters, "Su" for Sunday.
        TextOut(dc, cell.right, cell.top + scaled(textDrop), weekdayName(i), 2);
    }
}

void drawDayNumbers(HDC dc, const ShownDate& date) {
    // March 1995 began on a Wednesday, so firstCell is 3, day 5 falls in cell 7 (the start of the
    // second row) and endCell is 34. The largest endCell is 6 + 31 = 37, within the 42 cells.
    const int firstCell = weekdayOf(date.shownYear, date.shownMonth, 1);
    const int shownCell = firstCell + date.shownDay - 1;
    const int endCell = daysInMonth(date.shownYear, date.shownMonth) + firstCell;
    SetTextColor(dc, panelWhite);
    for (int k = firstCell; k < endCell; ++k) {
        const RECT& cell = panelLayout.dayCells[k];
        if (k == shownCell) {
            SetTextColor(dc, panelCyan);
        }
        TextOut(dc, cell.right, cell.top + scaled(textDrop),
                panelLayout.dayLabels[k - firstCell + 1], 2);
        if (k == shownCell) {
            SetTextColor(dc, panelWhite);
        }
    }
}

}  // namespace

void placePanel(Picture& panel, int clientWidth, int clientHeight) {
    measureSystemFont();
    // The margins beside the panel stay as they are: the picture's fit
    // leaves the same room.
    int strip = 3 * (clientWidth / 10);
    // Keeps at least 48 pixels beside the scaled panel. With the 16-pixel font, a client width of
    // 640 gives 192, which is raised to 216 and leaves a margin of 24; a width of 800 gives 240
    // and a margin of 36.
    if (scaled(panelWidth) + stripMinimum - panelWidth > strip) {
        strip = scaled(panelWidth) + stripMinimum - panelWidth;
    }
    const int margin = (strip - scaled(panelWidth)) / 2;
    panel.width = static_cast<std::int16_t>(scaled(panelWidth));
    panel.height = static_cast<std::int16_t>(scaled(panelHeight));
    // The rectangle limits the panel's top left corner, so the panel's height is taken off the
    // bottom to keep the margin below it.
    panel.bounds = RECT{static_cast<std::int16_t>(clientWidth - strip + margin),
                        static_cast<std::int16_t>(margin), static_cast<std::int16_t>(clientWidth),
                        static_cast<std::int16_t>(clientHeight - margin - panel.height)};
    panel.dx = 0;
    panel.dy = 2;
    panel.x = static_cast<std::int16_t>(panel.bounds.left + 2);
    panel.y = static_cast<std::int16_t>(panel.bounds.top + 2);
}

int layoutPanel(HWND) {
    measureSystemFont();
    for (int i = 0; i < weekdayCellCount; ++i) {
        panelLayout.weekdayCells[i] = cellAt(i, weekdayRowTop);
    }
    for (int cell = 0; cell < dayCellCount; ++cell) {
        // Cell 10 is column 3 of row 1, with its unscaled top at 54 + 18 = 72.
        panelLayout.dayCells[cell] =
            cellAt(cell % weekdayCellCount, gridTop + cellHeight * (cell / weekdayCellCount));
    }
    for (int i = 0; i < dayLabelCount; ++i) {
        // Padding makes each label exactly two characters, which fills the three-byte entry with
        // its terminator and lets drawDayNumbers pass a fixed length of 2.
        std::snprintf(panelLayout.dayLabels[i], sizeof panelLayout.dayLabels[i], "%2d", i);
    }
    panelLayout.panelCopyHeight = static_cast<std::int16_t>(scaled(panelHeight));
    return 0;
}

int drawPanel(HWND) {
    const Picture& panel = saver.panelPicture;
    if (!panel.dc || !panel.bitmap) {
        return -1;
    }
    const HDC dc = panel.dc;
    // The text is drawn with a transparent background, so without this the previous time and date
    // would show through.
    PatBlt(dc, 0, 0, panel.width, panel.height, BLACKNESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, panelCyan);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    if (settings.time) {
        drawTimeLine(dc, panel.width / 2);
    }
    char title[panelTextSize];
    formatPanelTitle(title, shownDate.shownYear, shownDate.shownMonth, shownDate.shownDay);
    drawText(dc, panel.width / 2, scaled(titleTop + textDrop), title);
    // The time and title above are centred on x; the cells below pass their right edge, so the
    // alignment has to change between them.
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    drawWeekdayInitials(dc);
    drawDayNumbers(dc, shownDate);
    return 0;
}

void showPanel(HWND window) {
    const HDC screen = GetDC(window);
    if (!screen) {
        return;
    }
    const Picture& panel = saver.panelPicture;
    const int rows = panelLayout.panelCopyHeight;
    // The panel goes into the work surface at (dx, dy), and the second copy is larger by the same
    // amounts. The window therefore receives the border and the panel in one step; with the step
    // (0, 2), the panel's top row lands at panel.y + 2.
    BitBlt(saver.panelWorkDC, panel.dx, panel.dy, panel.width, rows, panel.dc, 0, 0, SRCCOPY);
    BitBlt(screen, panel.x, panel.y, panel.width + panel.dx, rows + panel.dy, saver.panelWorkDC, 0,
           0, SRCCOPY);
    ReleaseDC(window, screen);
}

void formatPanelTime(char (&text)[panelTextSize], int hour, int minute, int second) {
    // Hours 0 and 12 both leave remainder 0 and are written as 12; 13 becomes 1.
    const int twelveHour = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d:%02d%s", twelveHour, minute, second,
                  DayHalfNames[hour < 12 ? 0 : 1]);
}

void formatPanelTitle(char (&text)[panelTextSize], std::int32_t year, int month, int day) {
    std::snprintf(text, sizeof text, "%s %d, %d", monthName(month), day, static_cast<int>(year));
}
