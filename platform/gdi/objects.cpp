/*
 * Holds every drawing object in one static table, keyed by 16-bit handle, with a count of the
 * contexts that have it selected. Lookups go through an accessor that makes the stock objects
 * whenever there are none, so they exist before the first handle is resolved. A new context starts
 * with stock objects selected and counted, and removing it gives the counts back. Pointers from a
 * lookup lead into the table and hold until that object is erased or the table is reset.
 */
#include "platform/gdi/objects.h"

#include <map>
#include <unordered_map>

#include "platform/platform.h"

namespace gdi {
namespace {

// Handle values below this stay unused, so that a small integer handed in
// by mistake (a colour index, a count) never names a live object.
constexpr std::uint16_t firstHandle = 0x0100;

// An empty stock map means the stock objects have yet to be made. The stock bitmap has no index to
// be asked for by, so its handle is kept apart.
struct Table {
    std::unordered_map<std::uint16_t, Object> objects;
    std::uint16_t next = firstHandle;
    std::map<int, std::uint16_t> stock;
    std::uint16_t stockBitmap = 0;
    int realizations = 0;
};

Table& rawTable() {
    static Table table;
    return table;
}

// A negative index leaves the object out of the stock map, reachable only through the returned
// handle.
std::uint16_t addStock(Table& table, int index, decltype(Object::body) body) {
    Object object;
    object.stock = true;
    object.body = std::move(body);
    std::uint16_t handle = addObject(std::move(object));
    if (index >= 0) {
        table.stock[index] = handle;
    }
    return handle;
}

PaletteObject defaultPalette() {
    static const PALETTEENTRY colors[] = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return PaletteObject{std::vector<PALETTEENTRY>(std::begin(colors), std::end(colors))};
}

// Font sizes are scaled here once and stay as they are until reset makes the stock anew.
void makeStock(Table& table) {
    addStock(table, WHITE_BRUSH, BrushObject{RGB(255, 255, 255), false});
    addStock(table, LTGRAY_BRUSH, BrushObject{RGB(192, 192, 192), false});
    addStock(table, GRAY_BRUSH, BrushObject{RGB(128, 128, 128), false});
    addStock(table, BLACK_BRUSH, BrushObject{RGB(0, 0, 0), false});
    addStock(table, NULL_BRUSH, BrushObject{0, true});
    using platform::scaledForDpi;
    addStock(table, ANSI_VAR_FONT, FontObject{"MS Sans Serif", scaledForDpi(13), 0, FW_NORMAL});
    // As narrow as the old System font, whose widths the program's pixel
    // layouts (the calendar's 24-pixel cells) were drawn for.
    addStock(table, SYSTEM_FONT, FontObject{"System", scaledForDpi(16), scaledForDpi(8), FW_BOLD});
    addStock(table, DEFAULT_PALETTE, defaultPalette());
    table.stockBitmap = addStock(table, -1, BitmapObject{1, 1, {0}});
}

// makeStock must not come back here while the map is still empty, or it would recurse without end;
// this is why addObject uses rawTable.
Table& table() {
    Table& table = rawTable();
    if (table.stock.empty()) {
        makeStock(table);
    }
    return table;
}

// A handle that names nothing, such as 0, is ignored.
void releaseSelection(std::uint16_t handle) {
    if (Object* object = findObject(handle)) {
        --object->selections;
    }
}

}  // namespace

// The search goes on from the last handle given out, so a freed value is not reused until the
// counter has wrapped from 0xFFFF to 0x0100. The loop tries each of the 65280 values once before
// it gives up with 0.
std::uint16_t addObject(Object object) {
    Table& t = rawTable();
    for (int tries = 0; tries < 0x10000 - firstHandle; ++tries) {
        std::uint16_t handle = t.next;
        t.next = t.next == 0xFFFF ? firstHandle : static_cast<std::uint16_t>(t.next + 1);
        if (!t.objects.contains(handle)) {
            t.objects.emplace(handle, std::move(object));
            return handle;
        }
    }
    return 0;
}

Object* findObject(std::uint16_t handle) {
    Table& t = table();
    auto found = t.objects.find(handle);
    return found == t.objects.end() ? nullptr : &found->second;
}

ContextObject* findContext(HDC dc) {
    return find<ContextObject>(dc.value());
}

// Brush, font and palette set by the caller are overwritten; the bitmap is replaced only for a
// memory context.
std::uint16_t addContext(ContextObject context) {
    Table& t = table();
    context.brush = HBRUSH(HGDIOBJ(t.stock[WHITE_BRUSH]));
    context.font = HFONT(HGDIOBJ(t.stock[SYSTEM_FONT]));
    context.palette = HPALETTE(HGDIOBJ(t.stock[DEFAULT_PALETTE]));
    if (!context.isWindow()) {
        context.bitmap = HBITMAP(HGDIOBJ(t.stockBitmap));
    }
    for (std::uint16_t selected : {context.bitmap.value(), context.brush.value(),
                                   context.font.value(), context.palette.value()}) {
        // Moving from 0 releases nothing and only raises the new object's count.
        moveSelection(0, selected);
    }
    Object object;
    object.body = std::move(context);
    return addObject(std::move(object));
}

// The selections are released first, because the context pointer is dead once the object is
// removed. A handle that is not a context is ignored.
void removeContext(HDC dc) {
    ContextObject* context = findContext(dc);
    if (!context) {
        return;
    }
    for (std::uint16_t selected : {context->bitmap.value(), context->brush.value(),
                                   context->font.value(), context->palette.value()}) {
        releaseSelection(selected);
    }
    removeObject(dc.value());
}

// Looks at neither the stock flag nor the selection count, so the caller must have checked them.
// An unknown handle does nothing.
void removeObject(std::uint16_t handle) {
    table().objects.erase(handle);
}

// Moving an object onto itself leaves its count unchanged.
void moveSelection(std::uint16_t from, std::uint16_t to) {
    releaseSelection(from);
    if (Object* object = findObject(to)) {
        ++object->selections;
    }
}

// Uses find rather than [], which would add an entry for an unknown index; such an index gives an
// empty handle.
HGDIOBJ stockObject(int index) {
    Table& t = table();
    auto found = t.stock.find(index);
    return found == t.stock.end() ? HGDIOBJ() : HGDIOBJ(found->second);
}

// Records the palette selected at this moment; selecting another later does not change it until
// the next realization.
void countRealization(ContextObject& context) {
    context.realized = context.palette;
    ++table().realizations;
}

int liveObjects(ObjectKind kind) {
    int count = 0;
    for (const auto& [handle, object] : table().objects) {
        if (!object.stock && object.body.index() == static_cast<std::size_t>(kind)) {
            ++count;
        }
    }
    return count;
}

// The fresh table also restarts the handle counter, so the white brush gets 0x0100 again and
// handles from before may name different objects.
void reset() {
    rawTable() = Table{};
    table();
    resetSystemColors();
}

HPALETTE realizedPalette(HDC dc) {
    ContextObject* context = findContext(dc);
    return context ? context->realized : HPALETTE();
}

int realizeCount() {
    return table().realizations;
}

}  // namespace gdi
