// Memory contexts, object selection and deletion, stock objects, bitmaps.
#include <cstring>
#include <new>

#include "platform/faults.h"
#include "platform/gdi/objects.h"

namespace gdi {

// A refused size and a failed allocation both come back as a null handle. The area is multiplied
// as long long, so the limit is compared with the true product.
HBITMAP addBitmap(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxBitmapSide || height > maxBitmapSide ||
        static_cast<long long>(width) * height > maxBitmapPixels) {
        return HBITMAP();
    }
    Object object;
    try {
        // The vector fills its pixels with zero, so a new bitmap starts out black.
        object.body = BitmapObject{
            width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    } catch (const std::bad_alloc&) {
        return HBITMAP();
    }
    return HBITMAP(HGDIOBJ(addObject(std::move(object))));
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC dc) {
    if (platform::injectFailure(platform::Fault::CreateCompatibleDC)) {
        return HDC();
    }
    // A null dc is accepted; any other must name an existing context, but nothing is copied from
    // it.
    if (dc && !findContext(dc)) {
        return HDC();
    }
    return HDC(addContext(ContextObject{}));
}

BOOL DeleteDC(HDC dc) {
    ContextObject* context = findContext(dc);
    if (!context || context->isWindow()) {
        return FALSE;
    }
    removeContext(dc);
    return TRUE;
}

// Returns the old handle so that the caller can select it back later. moveSelection reads the old
// value from slot, so it has to run before slot is overwritten.
template <class Handle>
static HGDIOBJ replaceSelection(Handle& slot, std::uint16_t object) {
    HGDIOBJ previous = slot;
    moveSelection(slot.value(), object);
    slot = Handle(HGDIOBJ(object));
    return previous;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    ContextObject* context = findContext(dc);
    Object* object = findObject(handle.value());
    if (!context || !object) {
        return HGDIOBJ();
    }
    if (std::holds_alternative<BitmapObject>(object->body)) {
        // A bitmap lives in one memory context at a time (the shared stock
        // bitmap excepted); a window context draws into its window.
        bool elsewhere = !object->stock && object->selections > 0 && context->bitmap != handle;
        // Reselecting the bitmap this context already holds is no conflict: its selections count
        // is above 0, but context->bitmap equals handle.
        if (context->isWindow() || elsewhere) {
            return HGDIOBJ();
        }
        return replaceSelection(context->bitmap, handle.value());
    }
    if (std::holds_alternative<BrushObject>(object->body)) {
        return replaceSelection(context->brush, handle.value());
    }
    if (std::holds_alternative<FontObject>(object->body)) {
        return replaceSelection(context->font, handle.value());
    }
    return HGDIOBJ();
}

// A selected object is refused, so callers first select another in its place. Contexts are refused
// too and go through DeleteDC.
BOOL DeleteObject(HGDIOBJ handle) {
    Object* object = findObject(handle.value());
    if (!object || object->stock || object->selections > 0 ||
        std::holds_alternative<ContextObject>(object->body)) {
        return FALSE;
    }
    removeObject(handle.value());
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    return stockObject(index);
}

int GetObject(HGDIOBJ handle, int size, void* out) {
    Object* object = findObject(handle.value());
    if (!object || !out || size <= 0) {
        return 0;
    }
    // For a palette only the number of entries is given, as one WORD.
    if (auto* palette = std::get_if<PaletteObject>(&object->body)) {
        if (size < static_cast<int>(sizeof(WORD))) {
            return 0;
        }
        WORD count = static_cast<WORD>(palette->entries.size());
        std::memcpy(out, &count, sizeof count);
        return sizeof count;
    }
    if (auto* bitmap = std::get_if<BitmapObject>(&object->body)) {
        // Rows are 4 bytes a pixel without padding, so a width of 10 gives 40 bytes a row. The
        // pixel pointer stays null, and a short buffer gets just the leading bytes of the record.
        BITMAP record{0, bitmap->width, bitmap->height, bitmap->width * 4, 1, 32, nullptr};
        int written = std::min(size, static_cast<int>(sizeof record));
        std::memcpy(out, &record, written);
        return written;
    }
    return 0;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // The dc only has to exist; its own bitmap has no say in the new one's format.
    if (platform::injectFailure(platform::Fault::CreateCompatibleBitmap) || !findContext(dc)) {
        return HBITMAP();
    }
    return addBitmap(width, height);
}
