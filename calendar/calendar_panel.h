// The calendar panel: a 168 x 180 picture of the time, the shown date and its
// month, drawn off screen and copied to a strip along the right edge. Its
// pixel layout is drawn for a System font 16 pixels high; a larger font (a
// higher DPI) enlarges every size of it in proportion.
#pragma once

#include <cstdint>

#include "images/picture.h"
#include "platform/win.h"

constexpr int panelWidth = 168;  // with the System font 16 pixels high
constexpr int panelHeight = 180;
constexpr int panelFontHeight = 16;
constexpr int weekdayCellCount = 7;
constexpr int dayCellCount = 42;  // six rows of seven, Sunday first
constexpr int dayLabelCount = 32;
constexpr int panelTextSize = 32;

struct PanelLayout {
    RECT weekdayCells[weekdayCellCount];
    RECT dayCells[dayCellCount];
    char dayLabels[dayLabelCount][3];           // "%2d" of the index
    std::int16_t panelCopyHeight;               // panel rows copied to the screen
    std::int16_t fontHeight = panelFontHeight;  // the System font's, as measured

    void reset();
};

extern PanelLayout panelLayout;

// Sets the panel's size, the rectangle its position glides within, its glide
// step (0, 2) and its first position, from the saver window's client size.
void placePanel(Picture& panel, int clientWidth, int clientHeight);
// Makes the cell rectangles and day labels once; returns 0.
int layoutPanel(HWND window);
// Draws the shown date and the current time into the panel's surface. Returns
// 0, or -1 when the surface's context or bitmap is missing.
int drawPanel(HWND window);
// Copies the panel to the window at its position through the work surface.
void showPanel(HWND window);

// The time line on the 12-hour clock, "1:07:02pm", for an hour 0 to 23.
void formatPanelTime(char (&text)[panelTextSize], int hour, int minute, int second);
// The title, "March 5, 1995".
void formatPanelTitle(char (&text)[panelTextSize], std::int32_t year, int month, int day);
