// A picture's logical palette is made in two moves: an all-black palette of
// the right size, then its colours from the image's colour table.
#pragma once

#include "platform/win.h"

// Palettes of more than this many entries are refused.
constexpr int maxPaletteEntries = 256;

// A palette of count black entries, each with the low byte of flags; 0 when
// it cannot be made or count is above maxPaletteEntries.
HPALETTE createBlankPalette(WORD count, WORD flags);

// Sets every entry of palette (as many as it has, at most
// maxPaletteEntries) from the same entry of table, with the low byte of
// flags. table must hold at least that many entries. Out of memory, the
// palette stays as it was.
void setPaletteFromColorTable(HPALETTE palette, const RGBQUAD* table, WORD flags);
