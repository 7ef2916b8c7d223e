/*
 * Checks the resource calls of the kernel layer: finding binary entries by type and name, loading,
 * locking and freeing them, and reading strings by number. Each test first hands the static tables
 * to installResources, then works through the Windows calls. A find yields an HRSRC, loading that
 * yields an HGLOBAL, and liveResources counts the loads not yet freed, apart from the global
 * blocks.
 */
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

using ResourcesTest = KernelTest;

const unsigned char logo[] = {1, 2, 3, 4};
const char sound[] = "RIFF";
// The size of sound is written as 4 because the array holds a fifth byte, its terminator.
const kernel::ResourceEntry entries[] = {
    {RT_BITMAP, MAKEINTRESOURCE(102), logo, sizeof logo},
    {"WAVE", "Sound", sound, 4},
};
const kernel::StringEntry strings[] = {{1001, "vantelle.ini"}, {1007, "ScreenSaver.Vantelle"}};

TEST_F(ResourcesTest, FindsByIdOrNameInAnyCaseAndCountsLoads) {
    kernel::installResources(entries, 2, strings, 2);
    const HRSRC bitmap = FindResource(HINSTANCE(), MAKEINTRESOURCE(102), RT_BITMAP);
    const HRSRC wave = FindResource(HINSTANCE(), "SOUND", "wave");
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(wave);
    EXPECT_FALSE(FindResource(HINSTANCE(), MAKEINTRESOURCE(102), RT_ICON));
    // The integer id 102 and the text "102" are different keys.
    EXPECT_FALSE(FindResource(HINSTANCE(), "102", RT_BITMAP));
    EXPECT_EQ(SizeofResource(HINSTANCE(), bitmap), 4u);

    const HGLOBAL loaded = LoadResource(HINSTANCE(), wave);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(kernel::liveResources(), 1);
    EXPECT_EQ(kernel::liveGlobalBlocks(), 0);
    EXPECT_EQ(LockResource(loaded), static_cast<const void*>(sound));
    EXPECT_EQ(GlobalFree(loaded), loaded);  // a resource is freed with FreeResource
    // FreeResource reports success with zero: the first call gives false, the second, on a handle
    // already freed, gives true.
    EXPECT_FALSE(FreeResource(loaded));
    EXPECT_TRUE(FreeResource(loaded));
    EXPECT_EQ(kernel::liveResources(), 0);
    EXPECT_EQ(LockResource(loaded), nullptr);
    EXPECT_FALSE(LoadResource(HINSTANCE(), HRSRC(99)));
}

TEST_F(ResourcesTest, LoadStringCutsToTheBuffer) {
    kernel::installResources(entries, 2, strings, 2);
    char buffer[13];
    EXPECT_EQ(LoadString(HINSTANCE(), 1001, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "vantelle.ini");
    // A size of 6 leaves room for five characters and the terminator.
    EXPECT_EQ(LoadString(HINSTANCE(), 1007, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Scree");
    EXPECT_EQ(LoadString(HINSTANCE(), 1234, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(HINSTANCE(), 1001, buffer, 0), 0);
}

TEST_F(ResourcesTest, ResetFreesLoadedResourcesButKeepsTheTable) {
    kernel::installResources(entries, 2, strings, 2);
    // Left loaded on purpose, so that the count can reach 0 only through reset.
    LoadResource(HINSTANCE(), FindResource(HINSTANCE(), "Sound", "WAVE"));
    kernel::reset();
    EXPECT_EQ(kernel::liveResources(), 0);
    EXPECT_TRUE(FindResource(HINSTANCE(), "Sound", "WAVE"));
}

}  // namespace
