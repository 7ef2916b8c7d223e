// DrawText: lines broken at line ends and, when asked, between words,
// aligned in a rectangle, with "&" marking the letter to underline.
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/fonts.h"

using namespace gdi;

namespace {

// Text as shown: "&&" becomes "&", and "&x" becomes x, underlined.
struct ShownText {
    // Both members grow together, one flag for each character, so an index into text also serves
    // underlined.
    std::string text;
    std::vector<bool> underlined;
};

// With prefixes on, "&&A&B" becomes "&AB" with only the B marked; with them off, each "&" is kept
// as it is.
ShownText resolvePrefixes(const char* text, int count, bool prefixes) {
    ShownText shown;
    for (int i = 0; i < count; ++i) {
        bool mark = false;
        if (prefixes && text[i] == '&') {
            // A lone "&" at the very end has no letter to mark and is dropped.
            if (++i == count) {
                break;
            }
            mark = text[i] != '&';
        }
        shown.text.push_back(text[i]);
        shown.underlined.push_back(mark);
    }
    return shown;
}

// start and end are a half-open range of the shown text, after prefixes are resolved; width is in
// pixels.
struct Line {
    int start = 0;
    int end = 0;
    int width = 0;
};

int skipSpaces(const std::string& text, int at, int end) {
    while (at < end && text[at] == ' ') {
        ++at;
    }
    return at;
}

// Breaks [start, end) into lines no wider than maxWidth where it can,
// between words; a word wider than that stands alone on its line.
void breakWords(const RenderedFont& font, const std::string& text, int start, int end, int maxWidth,
                std::vector<Line>& lines) {
    // With advances of 8 and a maxWidth of 40, "one two six" stops at the "w", goes back to the
    // space at 3 and gives "one"; the next pass starts at 4.
    int at = start;
    do {
        int width = 0;
        int lastSpace = -1;
        int i = at;
        for (; i < end; ++i) {
            int advance = font.glyphs[static_cast<unsigned char>(text[i])].advance;
            // The first character is taken even when it is too wide, so each pass moves on and the
            // loop ends under any maxWidth.
            if (width + advance > maxWidth && i > at) {
                break;
            }
            if (text[i] == ' ') {
                lastSpace = i;
            }
            width += advance;
        }
        int lineEnd = end;
        if (i < end) {
            // A space at the line's own start does not count, as breaking there would give an
            // empty line and no progress.
            if (lastSpace > at) {
                lineEnd = lastSpace;
            } else {
                // The search starts at i itself, so a word that fits exactly ends at the space
                // right after it.
                const void* space = std::memchr(text.data() + i, ' ', end - i);
                lineEnd =
                    space ? static_cast<int>(static_cast<const char*>(space) - text.data()) : end;
            }
        }
        lines.push_back({at, lineEnd, textWidth(font, text.data() + at, lineEnd - at)});
        // The spaces at a break belong to neither line, so they add nothing to a width used for
        // alignment.
        at = skipSpaces(text, lineEnd, end);
    } while (at < end);
}

// The lines of text; an empty text is one empty line, as tall as any.
std::vector<Line> layOut(const RenderedFont& font, const std::string& text, UINT format,
                         int maxWidth) {
    std::vector<Line> lines;
    int size = static_cast<int>(text.size());
    // In single-line mode, carriage returns and line feeds stay in the line as ordinary
    // characters.
    if (format & DT_SINGLELINE || size == 0) {
        lines.push_back({0, size, textWidth(font, text.data(), size)});
        return lines;
    }
    int start = 0;
    while (start < size) {
        int end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        if (format & DT_WORDBREAK && end > start) {
            breakWords(font, text, start, end, maxWidth, lines);
        } else {
            lines.push_back({start, end, textWidth(font, text.data() + start, end - start)});
        }
        // "\r\n" counts as one line end, so "a\r\nb" goes on at 3. A line end that closes the text
        // adds no empty line after it.
        start = end + (end + 1 < size && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    ContextObject* context = findContext(dc);
    if (!context || !rect || (!text && count != 0)) {
        return 0;
    }
    count = textLength(text, count);
    const RenderedFont& font = contextFont(*context);
    ShownText shown = resolvePrefixes(text, count, !(format & DT_NOPREFIX));
    Box area = boxOf(*rect);
    std::vector<Line> lines = layOut(font, shown.text, format, area.right - area.left);
    int height = static_cast<int>(lines.size()) * font.height;
    // Measuring returns before a canvas is needed and paints nothing. Left and top stay, while
    // right and bottom are replaced, even if that makes the rectangle smaller.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, line.width);
        }
        rect->right = static_cast<std::int16_t>(area.left + widest);
        rect->bottom = static_cast<std::int16_t>(area.top + height);
        return height;
    }
    int top = area.top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) {
        // A font height of 16 in a rectangle 30 high moves the text down by 7. The return value
        // includes this offset, here 23.
        top += (area.bottom - area.top - font.height) / 2;
    }
    Canvas canvas;
    if (!canvasOf(*context, canvas)) {
        return 0;
    }
    Box limit = canvas.toPixels(area);
    std::uint32_t ink = toPixel(context->textColor);
    int y = top;
    for (const Line& line : lines) {
        // Centring wins when both flags are set. A line wider than the rectangle gets an x left of
        // it when centred or right-aligned.
        int x = format & DT_CENTER  ? area.left + (area.right - area.left - line.width) / 2
                : format & DT_RIGHT ? area.right - line.width
                                    : area.left;
        Box cell = canvas.toPixels({x, y, x + line.width, y + font.height});
        if (context->backgroundMode == OPAQUE) {
            // The background goes in before the glyphs, which it would otherwise cover, and only
            // behind the line's own width.
            fillBox(canvas, intersect(cell, limit), toPixel(context->backgroundColor));
        }
        const char* start = shown.text.data() + line.start;
        paintText(canvas, font, cell.left, cell.top, start, line.end - line.start, ink, limit);
        for (int i = line.start; i < line.end; ++i) {
            if (shown.underlined[i]) {
                // The letter's left edge is the width of the line's text before it; the underline
                // is one pixel high and as wide as the letter's advance.
                int left = cell.left + textWidth(font, start, i - line.start);
                int right = left + font.glyphs[static_cast<unsigned char>(shown.text[i])].advance;
                int underline = cell.top + font.ascent + 1;
                fillBox(canvas, intersect({left, underline, right, underline + 1}, limit), ink);
            }
        }
        y += font.height;
    }
    return y - area.top;
}
