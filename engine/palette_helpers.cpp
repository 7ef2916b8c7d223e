/*
 * Creates and recolours logical palettes through a zeroed LOGPALETTE block in local memory, freed
 * again before the function returns.
 */
#include "engine/palette_helpers.h"

#include <algorithm>

namespace {

// Room for a logical palette's version and count words and its entries.
constexpr UINT logPaletteBytes(int entries) {
    // LOGPALETTE declares a single entry, so the size is worked out here: 256 entries need 4 +
    // 1024 = 1028 bytes.
    return static_cast<UINT>(2 * sizeof(WORD) + entries * sizeof(PALETTEENTRY));
}

}  // namespace

HPALETTE createBlankPalette(WORD count, WORD flags) {
    if (count > maxPaletteEntries) {
        return HPALETTE{};
    }
    HLOCAL block = LocalAlloc(LPTR, logPaletteBytes(count));
    auto* palette = static_cast<LOGPALETTE*>(LocalLock(block));
    // Catches a failed LocalAlloc as well, since locking a null handle gives null.
    if (palette == nullptr) {
        LocalFree(block);
        return HPALETTE{};
    }
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    PALETTEENTRY* entries = palette->palPalEntry;
    for (int i = 0; i < count; ++i) {
        entries[i] = PALETTEENTRY{0, 0, 0, LOBYTE(flags)};
    }
    HPALETTE result = CreatePalette(palette);
    LocalUnlock(block);
    LocalFree(block);
    return result;
}

void setPaletteFromColorTable(HPALETTE palette, const RGBQUAD* table, WORD flags) {
    HLOCAL block = LocalAlloc(LPTR, logPaletteBytes(maxPaletteEntries));
    auto* copy = static_cast<LOGPALETTE*>(LocalLock(block));
    if (copy == nullptr) {
        LocalFree(block);
        return;
    }
    WORD count = 0;
    // For a palette, GetObject stores the entry count as one WORD; on any other result no colour
    // is set.
    if (GetObject(palette, sizeof(count), &count) == sizeof(count)) {
        // Keeps the loop inside the block, which has room for 256 entries.
        count = std::min<WORD>(count, maxPaletteEntries);
        PALETTEENTRY* entries = copy->palPalEntry;
        for (int i = 0; i < count; ++i) {
            entries[i] =
                PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, LOBYTE(flags)};
        }
        SetPaletteEntries(palette, 0, count, entries);
    }
    LocalUnlock(block);
    LocalFree(block);
}
