// Fonts rendered once through FreeType from a host font that fontconfig
// finds, in monochrome so that text pixels take exactly the text colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/canvas.h"

namespace gdi {

struct Glyph {
    int left = 0;  // ink box relative to the pen position and the baseline
    int top = 0;   // rows above the baseline
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> ink;  // width * rows, 1 where the glyph is set
};

struct RenderedFont {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    std::array<Glyph, 256> glyphs;  // one per byte of the ANSI code page
};

// The font for a request, made on first use and kept for the process.
// Without a usable host font this stops the program with a message.
const RenderedFont& renderedFont(const FontObject& request);

// The font selected into a context.
const RenderedFont& contextFont(const ContextObject& context);

// The length of a text handed to a drawing call: count, or up to its zero
// when count is negative; 0 for no text.
int textLength(const char* text, int count);

int textWidth(const RenderedFont& font, const char* text, int count);

// Paints text with its cell's top-left corner at (x, top), pixel
// coordinates, inside limit; ink that reaches past the cell is drawn too.
void paintText(Canvas& canvas, const RenderedFont& font, int x, int top, const char* text,
               int count, std::uint32_t pixel, Box limit);

}  // namespace gdi
