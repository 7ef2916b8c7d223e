// The one table of drawing objects: contexts, bitmaps, palettes, brushes and
// fonts, addressed by 16-bit handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/gdi/bitmap_limits.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct BitmapObject {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // XRGB, row-major
};

struct BrushObject {
    COLORREF color = 0;
    bool hollow = false;
};

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
};

// What CreateFont asked for; the face is looked up at first use.
struct FontObject {
    std::string face;
    int height = 0;
    int averageWidth = 0;  // 0: the face's own proportions
    int weight = FW_NORMAL;
};

struct ContextObject {
    // A window context draws into `surface`; a memory context into `bitmap`.
    std::shared_ptr<Surface> surface;
    POINT origin{};
    std::vector<RECT> clip;

    HBITMAP bitmap;
    HBRUSH brush;
    HFONT font;
    HPALETTE palette;
    HPALETTE realized;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;

    bool isWindow() const { return surface != nullptr; }
};

struct Object {
    bool stock = false;
    int selections = 0;  // contexts holding it
    // In the order of ObjectKind, which counts by the alternative's index.
    std::variant<ContextObject, BitmapObject, PaletteObject, BrushObject, FontObject> body;
};

// A new object in the table; 0 when the table is full.
std::uint16_t addObject(Object object);

Object* findObject(std::uint16_t handle);

// The object behind a handle value if it is of kind T, else null.
template <class T>
T* find(std::uint16_t handle) {
    Object* object = findObject(handle);
    return object ? std::get_if<T>(&object->body) : nullptr;
}

ContextObject* findContext(HDC dc);

// Removes a context, releasing what is selected into it.
void removeContext(HDC dc);
void removeObject(std::uint16_t handle);

// A black bitmap; 0 when the size is not positive, too large, or memory
// runs out.
HBITMAP addBitmap(int width, int height);

HGDIOBJ stockObject(int index);

// Moves a selection from one object to another, keeping the counts that
// make DeleteObject refuse selected objects.
void moveSelection(std::uint16_t from, std::uint16_t to);

// A context with the stock brush, font, palette and (for a memory
// context) bitmap selected.
std::uint16_t addContext(ContextObject context);

void countRealization(ContextObject& context);

// System colours back to the shipped scheme (kept in system_colors.cpp).
void resetSystemColors();

}  // namespace gdi
