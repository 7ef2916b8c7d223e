/*
 * Checks the embedded logo, sound and icon byte by byte and through the resource calls. The first
 * two tests read header fields out of the raw arrays with dword and word, at offsets counted from
 * the start of the data. The last two go through the lookup instead, and so run
 * installProgramResources before they ask for anything.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/artwork.h"
#include "resources/program_resources.h"
#include "tests/images/images_fixture.h"

namespace {

// Copied rather than cast, because a byte array promises no alignment for a DWORD. The value takes
// the host's byte order, so the expected numbers hold on a little-endian machine.
DWORD dword(const BYTE* bytes, std::size_t at) {
    DWORD value;
    std::memcpy(&value, bytes + at, sizeof(value));
    return value;
}

WORD word(const BYTE* bytes, std::size_t at) {
    WORD value;
    std::memcpy(&value, bytes + at, sizeof(value));
    return value;
}

using ProgramArtwork = images_testing::ImagesTest;

TEST_F(ProgramArtwork, LogoIsAPacked126ColourRunLengthBitmap) {
    const BYTE* logo = logoBitmapData;
    EXPECT_EQ(dword(logo, 0), 40u);
    EXPECT_EQ(dword(logo, 4), 359u);
    EXPECT_EQ(dword(logo, 8), 105u);
    EXPECT_EQ(word(logo, 12), 1);
    EXPECT_EQ(word(logo, 14), 8);
    EXPECT_EQ(dword(logo, 16), BI_RLE8);
    EXPECT_EQ(dword(logo, 20), 0u);
    EXPECT_EQ(dword(logo, 24), 2834u);
    EXPECT_EQ(dword(logo, 28), 2834u);
    // 126 colours of 4 bytes after the 40-byte header put the first run at 40 + 126 * 4 = 544.
    EXPECT_EQ(dword(logo, 32), 126u);
    EXPECT_EQ(dword(logo, 36), 126u);
    // The runs begin after the table and end with the end-of-bitmap mark.
    ASSERT_GT(logoBitmapSize, 544u);
    EXPECT_EQ(logoBitmapData[logoBitmapSize - 2], 0);
    EXPECT_EQ(logoBitmapData[logoBitmapSize - 1], 1);
}

TEST_F(ProgramArtwork, SoundIsAShortEightBitMonoWave) {
    const BYTE* wave = chimeSoundData;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave) + 8, 8), "WAVEfmt ");
    EXPECT_EQ(word(wave, 20), 1);  // PCM
    EXPECT_EQ(word(wave, 22), 1);
    EXPECT_EQ(dword(wave, 24), 22050u);
    EXPECT_EQ(word(wave, 34), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave) + 36, 4), "data");
    EXPECT_EQ(dword(wave, 40), 8820u);
    // At 22050 one-byte samples a second, 8820 bytes last 0.4 seconds.
    EXPECT_EQ(chimeSoundSize, 44u + 8820u);
}

TEST_F(ProgramArtwork, ResourcesAreFoundByTheirIds) {
    installProgramResources();
    struct Expected {
        LPCSTR type;
        LPCSTR name;
        DWORD size;
    };
    for (const Expected& e : {Expected{RT_BITMAP, MAKEINTRESOURCE(logoBitmapId), logoBitmapSize},
                              Expected{RT_ICON, MAKEINTRESOURCE(programIconId), programIconSize},
                              Expected{"WAVE", "Sound", chimeSoundSize}}) {
        // FindResource takes the name before the type, the reverse of the order in Expected.
        HRSRC found = FindResource(HINSTANCE{}, e.name, e.type);
        ASSERT_TRUE(found);
        EXPECT_EQ(SizeofResource(HINSTANCE{}, found), e.size);
    }
}

TEST_F(ProgramArtwork, IconIsAnImageTheWindowManagerTakes) {
    installProgramResources();
    EXPECT_TRUE(LoadIcon(HINSTANCE(std::uint16_t{1}), MAKEINTRESOURCE(programIconId)));
}

}  // namespace
