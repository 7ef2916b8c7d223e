// The two imaging libraries: JEWIN expands JPEG (and PIC) files, WIMJEXP
// expands IMJ files. Both hand back a movable global block holding a packed
// 8-bit DIB (40-byte info header, 256 colour-table entries, bottom-up rows
// padded to 4 bytes), which the caller owns and frees.
#pragma once

#include "platform/types.h"

// --- JEWIN ---
// Option bits of parameter word 2.
constexpr WORD JPEG_OPTION_SCREEN = 0x0001;   // full size, best palette
constexpr WORD JPEG_OPTION_PREVIEW = 0x0004;  // reduced scale, one fast pass

// parameterBlock holds ten words: 8, 256, the options, then zeros. Writes 0
// to *status and returns the block on success; on failure writes a nonzero
// status and returns 0. Words 3 and 4, when nonzero, are the width and
// height wanted as shown: the picture is decoded at the smallest of libjpeg's
// scales (eighths) at which it is still that large as shown (its full size
// when no smaller one is) and resampled to exactly that size before its
// colours are reduced, for a preview too.
HGLOBAL PICEXPANDJPEGTODIB(LPCSTR path, WORD* parameterBlock, WORD* status);

// The picture's width and height as shown (upright), read from its headers
// without decoding it; 0, or -1 when the file is no JPEG that could expand.
int PICQUERYJPEG(LPCSTR path, WORD* width, WORD* height);

// --- WIMJEXP ---
// 0 when the file is a PNG image that can be expanded, judged from its
// header without expanding it. information (20 bytes, may be null) receives
// the width and height (32 bits each), then 16-bit words: bits per pixel of
// the result (8), the file's bit depth and colour type; the rest is zero.
int IMAGE_QUERY(LPCSTR path, void* information);

// Expands the file into *result and fills paletteBuffer with a logical
// palette (version 0x300, 256 entries of red, green, blue, flags), the same
// colours as the block's colour table. paletteUnits is the buffer's size in
// 4-byte units and must be at least 257. A nonzero width and height ask for
// the picture resampled to that size before its colours are reduced; zeros
// for its own size. The other arguments are unused. 0 on success; otherwise
// *result is 0.
int IMAGE_EXPAND_MEM(LPCSTR path, HGLOBAL* result, int width, int height, void* paletteBuffer,
                     int paletteUnits, int, int, int);
