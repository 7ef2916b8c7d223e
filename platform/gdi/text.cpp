// Text state of a context, TextOut and text measurement.
#include <algorithm>
#include <cstring>

#include "platform/gdi/fonts.h"
#include "platform/platform.h"

using namespace gdi;

// Swaps one field of a context and returns its old value, for the setters below. Without a context
// the result is a zero value, which for a colour is the same as black.
template <class Field, class Value>
static Field exchange(HDC dc, Field ContextObject::*field, Value value) {
    ContextObject* context = findContext(dc);
    if (!context) {
        return Field{};
    }
    Field previous = context->*field;
    context->*field = static_cast<Field>(value);
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    return exchange(dc, &ContextObject::textColor, color & 0xFFFFFF);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    return exchange(dc, &ContextObject::backgroundColor, color & 0xFFFFFF);
}

int SetBkMode(HDC dc, int mode) {
    // An unknown mode is refused before the context is touched.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        return 0;
    }
    return exchange(dc, &ContextObject::backgroundMode, mode);
}

UINT SetTextAlign(HDC dc, UINT align) {
    return exchange(dc, &ContextObject::textAlign, align);
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    ContextObject* context = findContext(dc);
    Canvas canvas;
    if (!context || !canvasOf(*context, canvas) || (!text && count > 0)) {
        return FALSE;
    }
    count = textLength(text, count);
    const RenderedFont& font = contextFont(*context);
    int width = textWidth(font, text, count);
    // TA_CENTER includes the bit of TA_RIGHT, so this mask leaves just the horizontal choice and
    // drops the other flags.
    UINT horizontal = context->textAlign & TA_CENTER;
    // For x 100 and a width of 75, centring starts at 63 and right alignment at 25. The sum is
    // done in long long so that an x near the limits of int does not overflow.
    long long left = horizontal == TA_CENTER  ? x - width / 2LL
                     : horizontal == TA_RIGHT ? static_cast<long long>(x) - width
                                              : x;
    Box cell = canvas.toPixels(extent(left, y, width, font.height));
    // The background goes first, or it would cover the letters. It fills just the text's own cell.
    if (context->backgroundMode == OPAQUE) {
        fillBox(canvas, cell, toPixel(context->backgroundColor));
    }
    paintText(canvas, font, cell.left, cell.top, text, count, toPixel(context->textColor),
              canvas.bounds());
    return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size) {
    ContextObject* context = findContext(dc);
    if (!context || !size || (!text && count > 0)) {
        return FALSE;
    }
    const RenderedFont& font = contextFont(*context);
    size->cx = static_cast<std::int16_t>(textWidth(font, text, textLength(text, count)));
    size->cy = static_cast<std::int16_t>(font.height);
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    SIZE size{};
    if (!GetTextExtentPoint(dc, text, count, &size)) {
        return 0;
    }
    // The width goes in the low word and the height in the high word: 50 by 16 gives 16 * 65536 +
    // 50 = 1048626. The casts to WORD keep a sign from spreading into the other half.
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    ContextObject* context = findContext(dc);
    if (!context || !metrics) {
        return FALSE;
    }
    const RenderedFont& font = contextFont(*context);
    auto narrow = [](int value) { return static_cast<std::int16_t>(value); };
    *metrics = TEXTMETRIC{};
    // The structure was zeroed just before, so the fields not set below read as 0.
    metrics->tmHeight = narrow(font.height);
    metrics->tmAscent = narrow(font.ascent);
    metrics->tmDescent = narrow(font.descent);
    metrics->tmInternalLeading = narrow(font.internalLeading);
    metrics->tmAveCharWidth = narrow(font.aveCharWidth);
    metrics->tmMaxCharWidth = narrow(font.maxCharWidth);
    metrics->tmWeight = narrow(font.weight);
    metrics->tmFirstChar = ' ';
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    metrics->tmPitchAndFamily = 0x21;  // Swiss family, variable pitch
    metrics->tmCharSet = ANSI_CHARSET;
    // Both axes report the same resolution, so pixels count as square.
    metrics->tmDigitizedAspectX = static_cast<std::int16_t>(platform::logicalDpi());
    metrics->tmDigitizedAspectY = static_cast<std::int16_t>(platform::logicalDpi());
    return TRUE;
}

// The unnamed parameters, among them the angles, italic, underline and character set, do not
// affect the font.
HFONT CreateFont(int height, int width, int, int, int weight, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE,
                 BYTE, BYTE, LPCSTR face) {
    Object object;
    constexpr std::size_t faceSize = 32;  // with its terminating zero, as of old
    // strnlen stops after 31 characters, so a longer name is cut and no byte past that is read. A
    // null face gives an empty name.
    std::string name = face ? std::string(face, strnlen(face, faceSize - 1)) : std::string();
    // The height keeps its sign. A negative width becomes 0, and weight 0 stands for FW_NORMAL.
    object.body =
        FontObject{name, height, std::clamp(width, 0, 1000), weight == 0 ? FW_NORMAL : weight};
    return HFONT(HGDIOBJ(addObject(std::move(object))));
}
