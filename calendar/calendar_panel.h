// The calendar panel: a 168 x 180 picture of the time, the shown date and its
// month, drawn off screen and copied to a strip along the right edge.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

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
