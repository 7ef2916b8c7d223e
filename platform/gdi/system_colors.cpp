// The system colours, shipped with the old standard scheme.
#include <array>

#include "platform/gdi/objects.h"

namespace {

constexpr int colorCount = 21;

constexpr std::array<COLORREF, colorCount> standardScheme = {
    RGB(192, 192, 192),  // scroll bar
    RGB(192, 192, 192),  // desktop
    RGB(0, 0, 128),      // active caption
    RGB(255, 255, 255),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(255, 255, 255),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
};

std::array<COLORREF, colorCount> systemColors = standardScheme;

}  // namespace

void gdi::resetSystemColors() {
    systemColors = standardScheme;
}

COLORREF GetSysColor(int index) {
    return index >= 0 && index < colorCount ? systemColors[index] : 0;
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (count < 0 || (count > 0 && (!indexes || !colors))) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        if (indexes[i] < 0 || indexes[i] >= colorCount) {
            return FALSE;
        }
    }
    for (int i = 0; i < count; ++i) {
        systemColors[indexes[i]] = colors[i] & 0xFFFFFF;
    }
    return TRUE;
}
