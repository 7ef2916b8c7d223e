/*
 * Allocates, locks, unlocks and frees global and local memory blocks through their handles, and
 * checks the counts of live blocks along the way. The two kinds are counted apart. KernelTest
 * resets the kernel before and after each test, so a count starts at zero and a test may end with
 * blocks still allocated.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

using MemoryTest = KernelTest;

TEST_F(MemoryTest, GlobalBlocksAreCountedZeroedAndSized) {
    const HGLOBAL big = GlobalAlloc(GHND, 200000);
    const HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_TRUE(big);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(kernel::liveGlobalBlocks(), 2);
    EXPECT_EQ(GlobalSize(big), 200000u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(big));
    ASSERT_NE(bytes, nullptr);
    // The OR is zero just when both the first and the last byte are zero.
    EXPECT_EQ(bytes[0] | bytes[199999], 0);
    std::memset(bytes, 0xAB, 200000);
    EXPECT_EQ(GlobalLock(big), bytes);
    EXPECT_TRUE(GlobalUnlock(big));  // still locked once
    EXPECT_FALSE(GlobalUnlock(big));
    EXPECT_FALSE(GlobalUnlock(big));  // not locked at all
    // Freeing gives back a null handle on success and the handle itself on failure, hence the
    // false here.
    EXPECT_FALSE(GlobalFree(big));
    EXPECT_FALSE(GlobalFree(fixed));
    EXPECT_EQ(kernel::liveGlobalBlocks(), 0);
}

TEST_F(MemoryTest, StaleAndZeroHandlesAreRefused) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_FALSE(GlobalFree(block));
    const HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(next, block);  // numbers are not handed out again at once
    for (HGLOBAL bad : {block, HGLOBAL()}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GlobalSize(bad), 0u);
    }
    // The same number goes in as a local handle and must find nothing.
    EXPECT_EQ(LocalLock(HLOCAL(next.value())), nullptr);  // a global is no local
    GlobalFree(next);
}

TEST_F(MemoryTest, AbsurdSizesAndInjectedFaultsFail) {
    EXPECT_FALSE(GlobalAlloc(GHND, (1u << 30) + 1));
    // With 1, one more allocation succeeds and those after it fail until clearFaults; with 0, the
    // very next one fails.
    platform::failAfter(platform::Fault::GlobalAlloc, 1);
    const HGLOBAL first = GlobalAlloc(GHND, 4);
    EXPECT_TRUE(first);
    EXPECT_FALSE(GlobalAlloc(GHND, 4));
    EXPECT_FALSE(GlobalAlloc(GHND, 4));
    platform::failAfter(platform::Fault::LocalAlloc, 0);
    EXPECT_FALSE(LocalAlloc(LPTR, 4));
    platform::clearFaults();
    EXPECT_TRUE(GlobalAlloc(GHND, 4));
    // The first block and the one after clearFaults; refused allocations add nothing.
    EXPECT_EQ(kernel::liveGlobalBlocks(), 2);
}

TEST_F(MemoryTest, LocalBlocksAreCountedApart) {
    const HLOCAL block = LocalAlloc(LPTR, 100);
    ASSERT_TRUE(block);
    EXPECT_EQ(kernel::liveLocalBlocks(), 1);
    EXPECT_EQ(kernel::liveGlobalBlocks(), 0);
    auto* bytes = static_cast<char*>(LocalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[99], 0);
    EXPECT_FALSE(LocalUnlock(block));
    EXPECT_FALSE(LocalFree(block));
    EXPECT_EQ(LocalFree(block), block);
    EXPECT_EQ(kernel::liveLocalBlocks(), 0);
}

TEST_F(MemoryTest, ResetFreesEveryBlock) {
    GlobalAlloc(GHND, 10);
    LocalAlloc(LPTR, 10);
    kernel::reset();
    EXPECT_EQ(kernel::liveGlobalBlocks(), 0);
    EXPECT_EQ(kernel::liveLocalBlocks(), 0);
}

}  // namespace
