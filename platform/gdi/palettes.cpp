// Logical palettes. The display is true colour, so selecting and realizing
// a palette is recorded but changes no pixel.
#include <algorithm>

#include "platform/faults.h"
#include "platform/gdi/objects.h"

using namespace gdi;

constexpr WORD paletteVersion = 0x300;
// Bounds the entry count from above, so an index into a palette fits in a byte.
constexpr int maxPaletteEntries = 256;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // The null test comes before the fields are read. The count must be 1 to 256, because the copy
    // below takes it as the length of palPalEntry.
    if (platform::injectFailure(platform::Fault::CreatePalette) || !palette ||
        palette->palVersion != paletteVersion || palette->palNumEntries == 0 ||
        palette->palNumEntries > maxPaletteEntries) {
        return HPALETTE();
    }
    Object object;
    object.body = PaletteObject{std::vector<PALETTEENTRY>(
        palette->palPalEntry, palette->palPalEntry + palette->palNumEntries)};
    return HPALETTE(HGDIOBJ(addObject(std::move(object))));
}

// The entries from start that exist, at most count of them.
static int entriesInRange(const PaletteObject& palette, UINT start, UINT count) {
    int size = static_cast<int>(palette.entries.size());
    // Testing start first keeps size - start from going below zero. With 256 entries, start 250
    // and count 10 give 6; start 256 gives 0.
    return start >= size ? 0 : std::min<int>(count, size - start);
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    PaletteObject* palette = find<PaletteObject>(handle.value());
    if (!palette || !entries) {
        return 0;
    }
    int n = entriesInRange(*palette, start, count);
    std::copy_n(palette->entries.begin() + start, n, entries);
    return static_cast<UINT>(n);
}

UINT SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries) {
    Object* object = findObject(handle.value());
    PaletteObject* palette = object ? std::get_if<PaletteObject>(&object->body) : nullptr;
    // Stock palettes can be read but not changed. The stock flag sits on the Object, not its body,
    // hence findObject here instead of find.
    if (!palette || object->stock || !entries) {
        return 0;
    }
    int n = entriesInRange(*palette, start, count);
    std::copy_n(entries, n, palette->entries.begin() + start);
    return static_cast<UINT>(n);
}

// The last argument has no effect. If either handle is unknown, the selection stays as it was.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    ContextObject* context = findContext(dc);
    if (!context || !find<PaletteObject>(palette.value())) {
        return HPALETTE();
    }
    HPALETTE previous = context->palette;
    // Both handles are needed here, so the old one is read before the field is overwritten.
    moveSelection(previous.value(), palette.value());
    context->palette = palette;
    return previous;
}

UINT RealizePalette(HDC dc) {
    ContextObject* context = findContext(dc);
    if (!context) {
        return 0;
    }
    countRealization(*context);
    return 0;
}
