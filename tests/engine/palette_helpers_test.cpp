/*
 * Checks that createBlankPalette makes a black palette of the requested size and that
 * setPaletteFromColorTable fills it from a colour table. A typical test makes a palette, reads it
 * back through entriesOf, compares the entries and deletes it. The platform layer underneath is
 * global state: it counts live objects and memory blocks and can be told to fail a call, so the
 * fixture resets it around each test, and a fault is cleared before its outcome is examined.
 */
#include "engine/palette_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/kernel_state.h"
#include "platform/win.h"

namespace {

class PaletteHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::clearFaults();
        kernel::reset();
        gdi::reset();
    }
    void TearDown() override {
        platform::clearFaults();
        gdi::reset();
        kernel::reset();
    }
};

std::vector<PALETTEENTRY> entriesOf(HPALETTE palette) {
    // For a palette GetObject writes just a WORD, the number of entries, so the vector can be
    // sized before the entries are fetched.
    WORD count = 0;
    EXPECT_EQ(GetObject(palette, sizeof(count), &count), static_cast<int>(sizeof(count)));
    std::vector<PALETTEENTRY> entries(count);
    GetPaletteEntries(palette, 0, count, entries.data());
    return entries;
}

// Table entry i: blue i, green 2i, red 3i (bytes wrap).
std::vector<RGBQUAD> numberedTable(int count) {
    std::vector<RGBQUAD> table;
    for (int i = 0; i < count; ++i) {
        table.push_back(RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(2 * i),
                                static_cast<BYTE>(3 * i), 0xEE});
    }
    return table;
}

TEST_F(PaletteHelpers, BlankPaletteHasTheCountOfBlackEntriesWithTheFlagsLowByte) {
    // Of the flags 0x1204 only the low byte, 0x04, fits the one-byte peFlags.
    HPALETTE palette = createBlankPalette(256, 0x1204);
    ASSERT_TRUE(palette);
    std::vector<PALETTEENTRY> entries = entriesOf(palette);
    ASSERT_EQ(entries.size(), 256u);
    for (const PALETTEENTRY& e : entries) {
        ASSERT_EQ(e.peRed | e.peGreen | e.peBlue, 0);
        ASSERT_EQ(e.peFlags, 0x04);
    }
    DeleteObject(palette);
    EXPECT_EQ(kernel::liveLocalBlocks(), 0);
}

TEST_F(PaletteHelpers, BlankPaletteRefusesMoreThan256Entries) {
    // 257 is the first count refused and 0xFFFF the largest of 16 bits; a refusal leaves neither a
    // palette nor a memory block behind.
    EXPECT_FALSE(createBlankPalette(257, 0));
    EXPECT_FALSE(createBlankPalette(0xFFFF, 0));
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Palette), 0);
    EXPECT_EQ(kernel::liveLocalBlocks(), 0);
}

TEST_F(PaletteHelpers, BlankPaletteIsNoneWhenMemoryOrThePaletteCannotBeHad) {
    for (platform::Fault fault : {platform::Fault::LocalAlloc, platform::Fault::CreatePalette}) {
        // Zero lets no call through before the failure. When CreatePalette is the one to fail,
        // memory taken before it must still be given back.
        platform::failAfter(fault, 0);
        EXPECT_FALSE(createBlankPalette(16, 0));
        platform::clearFaults();
        EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Palette), 0);
        EXPECT_EQ(kernel::liveLocalBlocks(), 0);
    }
}

TEST_F(PaletteHelpers, ColourTableEntriesBecomeRedGreenBlueWithTheFlagsPassed) {
    HPALETTE palette = createBlankPalette(1, 0);
    // RGBQUAD runs blue, green, red, so 10 is the blue and 30 the red; PALETTEENTRY begins with
    // red.
    RGBQUAD table[] = {{10, 20, 30, 0}};
    setPaletteFromColorTable(palette, table, 0x0102);
    std::vector<PALETTEENTRY> entries = entriesOf(palette);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].peRed, 30);
    EXPECT_EQ(entries[0].peGreen, 20);
    EXPECT_EQ(entries[0].peBlue, 10);
    EXPECT_EQ(entries[0].peFlags, 0x02);
    DeleteObject(palette);
}

TEST_F(PaletteHelpers, APaletteTakesAsManyColoursAsItHasEntries) {
    std::vector<RGBQUAD> table = numberedTable(256);
    HPALETTE palette = createBlankPalette(16, 0);
    // No length is passed: the palette's own 16 entries decide how much is taken from the table of
    // 256.
    setPaletteFromColorTable(palette, table.data(), 0);
    std::vector<PALETTEENTRY> entries = entriesOf(palette);
    ASSERT_EQ(entries.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(entries[i].peRed, static_cast<BYTE>(3 * i)) << i;
        EXPECT_EQ(entries[i].peGreen, static_cast<BYTE>(2 * i)) << i;
        EXPECT_EQ(entries[i].peBlue, i) << i;
    }
    DeleteObject(palette);
    EXPECT_EQ(kernel::liveLocalBlocks(), 0);
}

TEST_F(PaletteHelpers, OutOfMemoryLeavesThePaletteBlack) {
    std::vector<RGBQUAD> table = numberedTable(4);
    HPALETTE palette = createBlankPalette(4, 0);
    // Armed after the palette exists, so only the colouring lacks memory. Table entries 1 to 3 are
    // not black and would show if copied.
    platform::failAfter(platform::Fault::LocalAlloc, 0);
    setPaletteFromColorTable(palette, table.data(), 0);
    platform::clearFaults();
    for (const PALETTEENTRY& e : entriesOf(palette)) {
        EXPECT_EQ(e.peRed | e.peGreen | e.peBlue, 0);
    }
    DeleteObject(palette);
}

TEST_F(PaletteHelpers, NoPaletteIsLeftAlone) {
    std::vector<RGBQUAD> table = numberedTable(1);
    setPaletteFromColorTable(HPALETTE{}, table.data(), 0);
    EXPECT_EQ(kernel::liveLocalBlocks(), 0);
}

}  // namespace
