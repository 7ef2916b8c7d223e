/*
 * Turns icon data into 32 x 32 grids of optional colours and paints them. LoadIcon either draws a
 * system icon in code or decodes a program's resource through decodeIcon, stores the pixels in one
 * shared table and hands out the table's key as the handle. DrawIcon looks that key up again and
 * fills runs of equal colour. clearIcons empties the table, so handles given out before it find
 * nothing until their keys are filled again.
 */
#include "platform/user/windows/icons.h"

#include <cmath>
#include <cstring>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace user {

namespace {

// System icons take the keys 1 to 5, so program icons counted from 16 cannot collide with them.
constexpr std::uint16_t firstProgramIcon = 16;

struct IconTable {
    std::map<std::uint16_t, IconPixels> icons;  // system icons are made on first use
    std::uint16_t nextProgramIcon = firstProgramIcon;
};

IconTable table;

// Copies the bytes instead of casting the pointer, so the offset need not be aligned. The caller
// must have checked that the whole value lies inside the data.
template <class Value>
Value readAt(const BYTE* data, std::size_t offset) {
    Value value;
    std::memcpy(&value, data + offset, sizeof(Value));
    return value;
}

// The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it right by 5.
bool bitSet(const BYTE* row, int x) {
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

// An index past the colour table gives nullopt, which leaves that pixel transparent and keeps the
// read inside the table.
std::optional<COLORREF> colourAt(const BYTE* row, int x, int bits, const RGBQUAD* colours,
                                 std::size_t colourCount) {
    std::size_t index = 0;
    switch (bits) {
        case 1:
            index = bitSet(row, x) ? 1 : 0;
            break;
        case 4:
            // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
            // byte 2.
            index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            break;
        case 8:
            index = row[x];
            break;
        case 24:
        case 32: {
            // The bytes lie in the order blue, green, red. At 32 bits the fourth byte is skipped,
            // so it has no effect on transparency.
            const BYTE* pixel = row + x * (bits / 8);
            return RGB(pixel[2], pixel[1], pixel[0]);
        }
        default:
            return std::nullopt;
    }
    if (index >= colourCount) {
        return std::nullopt;
    }
    return RGB(colours[index].rgbRed, colours[index].rgbGreen, colours[index].rgbBlue);
}

std::optional<IconPixels> decodeImage(const BYTE* data, std::size_t size) {
    if (size < sizeof(BITMAPINFOHEADER)) {
        return std::nullopt;
    }
    const auto header = readAt<BITMAPINFOHEADER>(data, 0);
    const int bits = header.biBitCount;
    // The height counts colour rows and mask rows together, hence 64 for a 32-pixel icon. A
    // negative, top-down height is refused by the same test.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth != iconSide ||
        header.biHeight != 2 * iconSide || header.biCompression != BI_RGB ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        return std::nullopt;
    }
    // Zero colours used means a full table, 16 entries at 4 bits. A larger count is capped: 300 at
    // 8 bits becomes 256.
    const std::size_t colourCount =
        bits <= 8 ? (header.biClrUsed != 0 ? std::min<std::size_t>(header.biClrUsed, 1u << bits)
                                           : std::size_t{1} << bits)
                  : 0;
    // Rows are padded to whole 4-byte units: 32 pixels at 4 bits are 128 bits, so 16 bytes, and a
    // mask row is 4 bytes.
    const std::size_t colourStride = ((iconSide * bits + 31) / 32) * 4;
    const std::size_t maskStride = ((iconSide + 31) / 32) * 4;
    const std::size_t colourStart = header.biSize + colourCount * sizeof(RGBQUAD);
    const std::size_t maskStart = colourStart + colourStride * iconSide;
    // The mask comes last, so its end bounds the colours and colour rows too. With a 40-byte
    // header and 16 colours the image needs 40 + 64 + 512 + 128 = 744 bytes.
    if (header.biSize > size || maskStart + maskStride * iconSide > size) {
        return std::nullopt;
    }
    std::vector<RGBQUAD> colours(colourCount);
    std::memcpy(colours.data(), data + header.biSize, colourCount * sizeof(RGBQUAD));
    IconPixels pixels(iconSide * iconSide);
    for (int y = 0; y < iconSide; ++y) {
        const int sourceRow = iconSide - 1 - y;  // bottom-up
        const BYTE* colourRow = data + colourStart + colourStride * sourceRow;
        const BYTE* maskRow = data + maskStart + maskStride * sourceRow;
        for (int x = 0; x < iconSide; ++x) {
            // A set mask bit leaves the pixel at nullopt, whatever its colour bits say.
            if (!bitSet(maskRow, x)) {
                pixels[y * iconSide + x] =
                    colourAt(colourRow, x, bits, colours.data(), colourCount);
            }
        }
    }
    return pixels;
}

// The old system's icons, drawn here: a disc with a sign on it, or a
// window for the application icon.
IconPixels drawSystemIcon(WORD id) {
    COLORREF disc = RGB(255, 255, 0);
    COLORREF sign = RGB(0, 0, 0);
    if (id == 32513) {  // IDI_HAND
        disc = RGB(255, 0, 0);
        sign = RGB(255, 255, 255);
    } else if (id == 32514 || id == 32516) {  // IDI_QUESTION, IDI_ASTERISK
        disc = id == 32514 ? RGB(0, 128, 0) : RGB(0, 0, 255);
        sign = RGB(255, 255, 255);
    }
    IconPixels pixels(iconSide * iconSide);
    for (int y = 0; y < iconSide; ++y) {
        for (int x = 0; x < iconSide; ++x) {
            std::optional<COLORREF>& pixel = pixels[y * iconSide + x];
            if (id == 32512) {  // IDI_APPLICATION
                // These are whole lines across the grid; the range test below cuts them to the
                // window's outline.
                const bool frame = x == 2 || x == 29 || y == 3 || y == 28;
                const bool title = y > 3 && y < 9;
                if (x >= 2 && x <= 29 && y >= 3 && y <= 28) {
                    pixel = frame ? RGB(0, 0, 0) : title ? RGB(0, 0, 128) : RGB(255, 255, 255);
                }
                continue;
            }
            // The centre lies between pixels 15 and 16, which keeps the disc symmetrical. In row
            // 15, column 0 is 15.5 away and stays clear, while column 1 is inside.
            const double dx = x - 15.5;
            const double dy = y - 15.5;
            if (std::sqrt(dx * dx + dy * dy) > 15.0) {
                continue;
            }
            pixel = disc;
            bool onSign = false;
            if (id == 32513) {
                // Two crossing diagonals, each five pixels wide in a row; the next line cuts their
                // ends off at columns 8 and 23.
                onSign = std::abs(x - y) <= 2 || std::abs(x + y - 31) <= 2;
                onSign = onSign && x >= 8 && x <= 23;
            } else if (id == 32516) {
                onSign = (x >= 14 && x <= 17) && ((y >= 7 && y <= 10) || (y >= 13 && y <= 24));
            } else if (id == 32514) {
                // Top bar, right side, middle bar and stem overlap to form the hook; rows 20 and
                // 21 stay empty above the dot.
                onSign = (y >= 6 && y <= 8 && x >= 11 && x <= 20) ||
                         (x >= 18 && x <= 20 && y >= 6 && y <= 14) ||
                         (y >= 13 && y <= 15 && x >= 14 && x <= 20) ||
                         (x >= 14 && x <= 16 && y >= 13 && y <= 19) ||
                         (x >= 14 && x <= 16 && y >= 22 && y <= 24);
            } else {
                onSign = (x >= 14 && x <= 17) && ((y >= 6 && y <= 18) || (y >= 21 && y <= 24));
            }
            if (onSign) {
                pixel = sign;
            }
        }
    }
    return pixels;
}

bool isSystemIconId(WORD id) {
    return id >= 32512 && id <= 32516;
}

// Each successful call adds a new entry, so loading one name twice gives two handles. The pixels
// are decoded before FreeResource because data points into the loaded resource.
HICON loadProgramIcon(HINSTANCE instance, LPCSTR name) {
    const HRSRC found = FindResource(instance, name, RT_ICON);
    const HGLOBAL loaded = found ? LoadResource(instance, found) : HGLOBAL();
    const BYTE* data = static_cast<const BYTE*>(LockResource(loaded));
    std::optional<IconPixels> pixels;
    if (data != nullptr) {
        pixels = decodeIcon(data, SizeofResource(instance, found));
    }
    if (loaded) {
        FreeResource(loaded);
    }
    // After key 65535 the 16-bit counter wraps to 0. Stopping there keeps later icons from taking
    // keys already in use.
    if (!pixels || table.nextProgramIcon == 0) {
        return HICON();
    }
    const std::uint16_t value = table.nextProgramIcon++;
    table.icons.emplace(value, std::move(*pixels));
    return HICON(value);
}

// Right and bottom edges are exclusive: x = 4 with length 3 fills columns 4 to 6 of one row.
void drawRun(HDC dc, int x, int y, int length, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    const RECT run{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                   static_cast<std::int16_t>(x + length), static_cast<std::int16_t>(y + 1)};
    FillRect(dc, &run, brush);
    DeleteObject(brush);
}

}  // namespace

std::optional<IconPixels> decodeIcon(const BYTE* data, std::size_t size) {
    constexpr std::size_t directorySize = 6;
    constexpr std::size_t entrySize = 16;
    if (data == nullptr) {
        return std::nullopt;
    }
    // A lone image begins with its header size, 40 for the plain header, so its first word is not
    // 0 and it goes straight to decodeImage.
    const bool iconFile = size >= directorySize + entrySize && readAt<WORD>(data, 0) == 0 &&
                          readAt<WORD>(data, 2) == 1 && readAt<WORD>(data, 4) >= 1;
    if (!iconFile) {
        return decodeImage(data, size);
    }
    const DWORD imageSize = readAt<DWORD>(data, directorySize + 8);
    const DWORD imageOffset = readAt<DWORD>(data, directorySize + 12);
    // Comparing with the space left avoids overflow in offset + size: offset 22 and size 744 need
    // 766 bytes.
    if (imageOffset > size || imageSize > size - imageOffset) {
        return std::nullopt;
    }
    return decodeImage(data + imageOffset, imageSize);
}

// The counter goes back to 16 as well, so an old handle may later name a different icon.
void clearIcons() {
    table = IconTable{};
}

}  // namespace user

using namespace user;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr) {
        return HICON();
    }
    if (instance) {
        return loadProgramIcon(instance, name);
    }
    if (!IS_INTRESOURCE(name)) {
        return HICON();
    }
    const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (!isSystemIconId(id)) {
        return HICON();
    }
    // 32512 becomes 1 and 32516 becomes 5, which keeps 0 free for the null handle.
    const std::uint16_t value = static_cast<std::uint16_t>(id - 32512 + 1);
    if (!table.icons.contains(value)) {
        table.icons.emplace(value, drawSystemIcon(id));
    }
    return HICON(value);
}

// Transparent runs are skipped, so what was on the device context shows through.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const auto found = table.icons.find(icon.value());
    if (!dc || found == table.icons.end()) {
        return FALSE;
    }
    const IconPixels& pixels = found->second;
    for (int row = 0; row < iconSide; ++row) {
        int column = 0;
        while (column < iconSide) {
            const std::optional<COLORREF> colour = pixels[row * iconSide + column];
            int end = column + 1;
            // Comparing the optionals lets a run of transparent pixels join up too. Four clear
            // pixels and then six red ones cost one fill, six wide, at x + 4.
            while (end < iconSide && pixels[row * iconSide + end] == colour) {
                ++end;
            }
            if (colour) {
                drawRun(dc, x + column, y + row, end - column, *colour);
            }
            column = end;
        }
    }
    return TRUE;
}
