// Writes the program's artwork as a C++ source of byte arrays:
// make_artwork OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <iostream>

#include "tools/artwork/program_artwork.h"

namespace {

// Each artwork function's bytes become a BYTE array of decimal numbers, sixteen to a line,
// followed by a DWORD constant with its size. All three arrays pass through one stream, and its
// state is tested once, after the last.
void writeArray(std::ostream& out, const char* name, const artwork::Bytes& bytes) {
    out << "const BYTE " << name << "Data[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(bytes[i]) << ",";
    }
    out << "\n};\nconst DWORD " << name << "Size = sizeof(" << name << "Data);\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_artwork OUTPUT.cpp\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Written by tools/make_artwork at build time.\n"
           "#include \"resources/artwork.h\"\n\n";
    writeArray(out, "logoBitmap", artwork::logoBitmap());
    writeArray(out, "programIcon", artwork::programIcon());
    writeArray(out, "chimeSound", artwork::chimeSound());
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only at the end.
    out.close();
    if (!out) {
        std::cerr << "make_artwork: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
