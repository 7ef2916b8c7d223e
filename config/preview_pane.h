// The configuration dialog's preview pane: a framed thumbnail of the chosen
// picture, and the name it last showed, which Apply Wallpaper uses.
#pragma once

#include <cstdint>

#include "platform/win.h"
#include "settings/settings_store.h"

struct PreviewPane {
    // The name drawPreview was last called with, loaded or not.
    char previewedFile[fileNameSize];

    void reset();
};

extern PreviewPane previewPane;

// Three raised edges, a grey band six pixels wide and a sunken edge around a
// black interior that starts 10 pixels inside the pane; then the picture
// imageDirectory\name, scaled down to fit the interior and centred in it.
// Without a device context nothing is drawn and previewedFile stays.
void drawPreview(HWND pane, LPCSTR name);

// One-pixel edges in the system's button highlight and shadow colours: a
// raised one on the rectangle's own border, a sunken one whose highlight lies
// just outside its right and bottom sides.
void drawRaisedEdge(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
                    std::int16_t bottom);
void drawSunkenEdge(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
                    std::int16_t bottom);
