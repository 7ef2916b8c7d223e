/*
 * Turns a font request into 256 monochrome glyph bitmaps, one per byte value, and paints byte
 * strings from them. A request goes through a family substitution, a fontconfig lookup that yields
 * a file, and a FreeType pass that renders each glyph at the wanted cell size. The result is
 * cached under the request's fields, so an equal request later costs one map lookup. The FreeType
 * face lives only while a font is rendered; measuring and painting work from the stored advances
 * and ink. Failing to get a font file or face aborts the process, which is why the lookups can
 * return references.
 */
#include "platform/gdi/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <strings.h>

#include "platform/platform.h"

namespace gdi {
namespace {

// A font request that gives no height gets the dialog font's.
constexpr int defaultCellHeight = 13;  // at the base DPI

// Does not return, so callers can go on as if the step before had worked.
[[noreturn]] void failFonts(const std::string& what) {
    std::fprintf(stderr,
                 "vantelle: cannot draw text: %s (the fonts come from fontconfig; install "
                 "fonts-dejavu-core)\n",
                 what.c_str());
    std::abort();
}

// The initializer runs on the first call only; every face is opened from this one library
// instance.
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            failFonts("FreeType did not start");
        }
        return made;
    }();
    return library;
}

// The host family that stands in for a face name of the old system.
std::string hostFamily(const std::string& face) {
    // The comparison ignores case, so "helv" is replaced too. Other names go to fontconfig as they
    // are, which picks its nearest match if the host lacks them.
    if (face.empty() || strcasecmp(face.c_str(), "System") == 0 ||
        strcasecmp(face.c_str(), "MS Sans Serif") == 0 || strcasecmp(face.c_str(), "Helv") == 0) {
        return "DejaVu Sans";
    }
    return face;
}

// Weights collapse to two: 600 and up is bold, 500 is regular. "System" is bold whatever weight
// was asked for.
bool isBold(const FontObject& request) {
    return request.weight >= 600 || strcasecmp(request.face.c_str(), "System") == 0;
}

struct FontFile {
    std::string path;
    int index = 0;
};

// Fontconfig expects both substitution calls on the pattern before the match; they apply the
// configured aliases and fill in the properties left unset.
FontFile findFontFile(const std::string& family, bool bold) {
    static const bool started = [] {
        if (!FcInit()) {
            failFonts("fontconfig did not start");
        }
        // Hands fontconfig's caches back at exit, so leak checks stay quiet.
        std::atexit(FcFini);
        return true;
    }();
    (void)started;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // renderFont scales the outline and divides by units_per_EM, so a font of fixed-size bitmaps
    // would not do.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FontFile file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The string belongs to the match pattern, so it is copied before the pattern is
        // destroyed.
        file.path = reinterpret_cast<const char*>(path);
        // Picks the face inside a collection file; the index stays 0 if the pattern has none.
        FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    }
    if (match) {
        FcPatternDestroy(match);
    }
    // Covers both no match at all and a match without a file name.
    if (file.path.empty()) {
        failFonts("fontconfig found no font for \"" + family + "\"");
    }
    return file;
}

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones keep their value.
constexpr char32_t ansiHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F the code page agrees with Unicode, so 0xE9 stays 0xE9, while 0x80 takes
// entry 0 and becomes 0x20AC.
char32_t unicodeOf(int ansi) {
    return ansi >= 0x80 && ansi < 0xA0 ? ansiHighControls[ansi - 0x80] : char32_t(ansi);
}

// The face must already have its size set. A character that fails to load gives an empty glyph
// with advance 0, so it takes no room in a text.
Glyph renderGlyph(FT_Face face, char32_t code) {
    Glyph glyph;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Advances come in 64ths of a pixel, and adding 32 rounds to the nearest: 480 (7.5 pixels)
    // gives 512 >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.ink.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int r = 0; r < glyph.rows; ++r) {
        // Rows are pitch bytes apart, which can be more than the width needs because of padding.
        const unsigned char* row = bitmap.buffer + r * bitmap.pitch;
        for (int c = 0; c < glyph.width; ++c) {
            // Eight pixels share a byte, leftmost in the highest bit: column 10 is bit 5 of byte
            // 1.
            glyph.ink[r * glyph.width + c] = (row[c >> 3] >> (7 - (c & 7))) & 1;
        }
    }
    return glyph;
}

// The cell height a request asks for: positive heights name the cell,
// negative ones the character height without the internal leading.
int cellHeight(const FontObject& request, FT_Face face) {
    // The descender is negative, so the difference is the full cell. With ascender 950, descender
    // -250 and 1000 units per em the ratio is 1.2, and a height of -10 gives a cell of 12.
    double cellPerEm = static_cast<double>(face->ascender - face->descender) / face->units_per_EM;
    if (request.height > 0) {
        return request.height;
    }
    if (request.height < 0) {
        return std::max(1, static_cast<int>(std::lround(-request.height * cellPerEm)));
    }
    return platform::scaledForDpi(defaultCellHeight);
}

// The mean advance of the letters in font units, the measure of the
// average character width.
double letterAdvanceUnits(FT_Face face) {
    // Unscaled loading makes this independent of the face's size, so it can run before the size is
    // set.
    long total = 0;
    for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        if (FT_Load_Char(face, c, FT_LOAD_NO_SCALE) == 0) {
            total += face->glyph->metrics.horiAdvance;
        }
    }
    return static_cast<double>(total) / 52;
}

std::unique_ptr<RenderedFont> renderFont(const FontObject& request) {
    FontFile file = findFontFile(hostFamily(request.face), isBold(request));
    FT_Face face = nullptr;
    if (FT_New_Face(freetype(), file.path.c_str(), file.index, &face) != 0) {
        failFonts("FreeType cannot read " + file.path);
    }
    auto font = std::make_unique<RenderedFont>();
    const double unitsPerCell = face->ascender - face->descender;
    font->height = std::min(cellHeight(request, face), 1000);
    // The em in 64ths of a pixel that makes the whole cell come out at height. For a cell of 12
    // with 1200 units per cell and 1000 per em this is 640, an em of 10 pixels.
    long em64 = std::lround(font->height * 64.0 * face->units_per_EM / unitsPerCell);
    long emWide64 = em64;
    double letterUnits = letterAdvanceUnits(face);
    if (request.averageWidth > 0 && letterUnits > 0) {
        // Only the horizontal scale changes: an average width of 8 with letters averaging 500 of
        // 1000 units gives 1024, an em 16 pixels wide.
        emWide64 = std::lround(request.averageWidth * 64.0 * face->units_per_EM / letterUnits);
    }
    // At 72 dpi a point is a pixel, so the sizes above need no further conversion.
    FT_Set_Char_Size(face, emWide64, em64, 72, 72);
    font->ascent = static_cast<int>(std::lround(font->height * face->ascender / unitsPerCell));
    // Taken as the remainder rather than rounded by itself, so ascent and descent always add up to
    // the height.
    font->descent = font->height - font->ascent;
    font->internalLeading = font->height - static_cast<int>((em64 + 32) >> 6);
    font->weight = isBold(request) ? FW_BOLD : FW_NORMAL;
    for (int ansi = 0; ansi < 256; ++ansi) {
        font->glyphs[ansi] = renderGlyph(face, unicodeOf(ansi));
    }
    FT_Done_Face(face);
    int letters = 0;
    // Sums the rounded pixel advances that drawing uses, not the font units, so the average fits
    // the text as painted. Adding 26, half of 52, rounds it: 390 gives 8.
    for (int c = 'a'; c <= 'z'; ++c) {
        letters += font->glyphs[c].advance + font->glyphs[c - 'a' + 'A'].advance;
    }
    font->aveCharWidth = (letters + 26) / 52;
    // Control codes below the space do not count towards the widest character.
    for (int c = ' '; c < 256; ++c) {
        font->maxCharWidth = std::max(font->maxCharWidth, font->glyphs[c].advance);
    }
    return font;
}

}  // namespace

const RenderedFont& renderedFont(const FontObject& request) {
    // A request without a height gets the DPI's default.
    static std::map<std::tuple<std::string, int, int, int, int>, std::unique_ptr<RenderedFont>>
        fonts;
    // The DPI is part of the key only when the height is 0, since only then does the cell height
    // depend on it.
    auto key = std::make_tuple(request.face, request.height, request.averageWidth, request.weight,
                               request.height == 0 ? platform::logicalDpi() : 0);
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        found = fonts.emplace(key, renderFont(request)).first;
    }
    return *found->second;
}

// Falls back to the stock system font when the context's handle names no font.
const RenderedFont& contextFont(const ContextObject& context) {
    const FontObject* font = find<FontObject>(context.font.value());
    return renderedFont(font ? *font : *find<FontObject>(stockObject(SYSTEM_FONT).value()));
}

int textLength(const char* text, int count) {
    if (!text) {
        return 0;
    }
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// The cast matters where char is signed: byte 0xE9 would otherwise index glyph -23.
int textWidth(const RenderedFont& font, const char* text, int count) {
    int width = 0;
    for (int i = 0; i < count; ++i) {
        width += font.glyphs[static_cast<unsigned char>(text[i])].advance;
    }
    return width;
}

// Where a glyph's ink lies with the pen at x on the given baseline.
static Box inkBox(const Glyph& glyph, int x, int baseline) {
    // y grows downwards while top counts upwards from the baseline: baseline 20, top 9 and 11 rows
    // cover y 11 to 21.
    return {x + glyph.left, baseline - glyph.top, x + glyph.left + glyph.width,
            baseline - glyph.top + glyph.rows};
}

// Works in two passes: the first finds the box that cell and ink touch, the second draws the
// glyphs into each visible part of it. Only set pixels are written, so the background must be
// painted beforehand if it is wanted.
void paintText(Canvas& canvas, const RenderedFont& font, int x, int top, const char* text,
               int count, std::uint32_t pixel, Box limit) {
    int baseline = top + font.ascent;
    // A few glyphs reach a pixel past their cell; they are drawn whole.
    Box touched{x, top, x + textWidth(font, text, count), top + font.height};
    for (int i = 0, pen = x; i < count; ++i) {
        const Glyph& glyph = font.glyphs[static_cast<unsigned char>(text[i])];
        // Blank glyphs such as the space have no ink to widen the box.
        if (glyph.rows > 0) {
            Box ink = inkBox(glyph, pen, baseline);
            touched = {std::min(touched.left, ink.left), std::min(touched.top, ink.top),
                       std::max(touched.right, ink.right), std::max(touched.bottom, ink.bottom)};
        }
        pen += glyph.advance;
    }
    forEachVisiblePart(canvas, intersect(touched, limit), [&](Box part) {
        // The pen starts over for each part, as every part walks the whole text.
        int pen = x;
        for (int i = 0; i < count; ++i) {
            const Glyph& glyph = font.glyphs[static_cast<unsigned char>(text[i])];
            Box ink = inkBox(glyph, pen, baseline);
            // Staying inside the ink box keeps the index into the glyph's ink in range.
            Box drawn = intersect(ink, part);
            for (int y = drawn.top; y < drawn.bottom; ++y) {
                const std::uint8_t* inkRow = glyph.ink.data() + (y - ink.top) * glyph.width;
                std::uint32_t* row = canvas.row(y);
                for (int px = drawn.left; px < drawn.right; ++px) {
                    if (inkRow[px - ink.left]) {
                        row[px] = pixel;
                    }
                }
            }
            pen += glyph.advance;
        }
    });
}

}  // namespace gdi
