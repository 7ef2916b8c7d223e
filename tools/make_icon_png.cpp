// Writes the program's icon (icon resource 100) as a PNG for the desktop's
// menus: make_icon_png OUTPUT.png
#include <fstream>
#include <iostream>

#include "platform/user/windows/icons.h"
#include "resources/artwork.h"
#include "tests/support/picture_files.h"

namespace {

constexpr int pngRgba = 6;  // libpng's PNG_COLOR_TYPE_RGB_ALPHA

picture_files::PngPicture rgbaPicture(const user::IconPixels& pixels) {
    picture_files::PngPicture picture;
    picture.width = user::iconSide;
    picture.height = user::iconSide;
    picture.colourType = pngRgba;
    for (const std::optional<COLORREF>& pixel : pixels) {
        const COLORREF colour = pixel.value_or(0);
        picture.samples.insert(picture.samples.end(),
                               {GetRValue(colour), GetGValue(colour), GetBValue(colour),
                                static_cast<std::uint16_t>(pixel ? 255 : 0)});
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon_png OUTPUT.png\n";
        return 2;
    }
    const auto pixels = user::decodeIcon(programIconData, programIconSize);
    if (!pixels) {
        std::cerr << "make_icon_png: the icon resource does not decode\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << picture_files::makePng(rgbaPicture(*pixels));
    out.close();
    if (!out) {
        std::cerr << "make_icon_png: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
