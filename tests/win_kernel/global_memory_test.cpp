/*
 * Checks global memory blocks through their handles: contents, lock counts, stale handles, the
 * limit of the handle table and the order in which handles are reused. A block is allocated,
 * locked to get its address, unlocked and freed, and GlobalFree answers 0 on success or the handle
 * itself on failure. The table is shared by the whole process, so tests that count blocks compare
 * with the number present at the start. Injected faults and the set free-space figure are cleared
 * at the end of the tests that use them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win/base/Faults.h"
#include "win/kernel.h"

TEST(GlobalMemory, ZeroFilledBlockReadsZeroAndGrowsZeroed) {
  HGLOBAL h = GlobalAlloc(GHND, 4096);
  ASSERT_TRUE(h);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
  // Filled with a value other than zero, so that after growing, byte 4095 proves the old contents
  // were kept and byte 4096 proves the new part was cleared.
  std::memset(p, 0xAB, 4096);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  // Growing keeps the handle but may move the block, so the address is taken again.
  p = static_cast<uint8_t*>(GlobalLock(h));
  EXPECT_EQ(p[4095], 0xAB);
  EXPECT_EQ(p[4096], 0);
  EXPECT_EQ(p[(1 << 20) - 1], 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, HugeBlockIsOneContiguousRange) {
  const DWORD size = 100u * 1024 * 1024;
  HGLOBAL h = GlobalAlloc(GHND, size);
  ASSERT_TRUE(h);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  p[0] = 1;
  p[size - 1] = 2;
  // An address at the very end of the block still leads back to its handle, across all 100 MB.
  EXPECT_EQ(GlobalHandle(p + size - 1), h);
  EXPECT_EQ(GlobalSize(h), size);
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST(GlobalMemory, StaleHandleIsInvalidNeverACrash) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalSize(HGLOBAL()), 0u);
  EXPECT_EQ(GlobalLock(HGLOBAL(0xFFFF)), nullptr);
}

TEST(GlobalMemory, LockCountsNestAndLockedBlockIsNotFreed) {
  HGLOBAL h = GlobalAlloc(GHND, 8);
  GlobalLock(h);
  GlobalLock(h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  // A locked block is refused and stays valid. GlobalUnlock answers true while a lock remains and
  // false when the last one goes, after which the free succeeds.
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, TableHoldsAtMost65535Blocks) {
  std::vector<HGLOBAL> blocks;
  const size_t before = win::GlobalBlockCount();
  for (;;) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1);
    if (!h) break;
    blocks.push_back(h);
  }
  // A handle has 16 bits and 0 means none, which leaves 65,535 values; blocks alive before the
  // test use some of them.
  EXPECT_EQ(before + blocks.size(), 65535u);
  for (HGLOBAL h : blocks) GlobalFree(h);
  EXPECT_EQ(win::GlobalBlockCount(), before);
}

// Once every value has been handed out, freed ones come back in the order
// they were freed; a block refused for want of a handle holds nothing.
TEST(GlobalMemory, FreedHandlesComeBackOldestFirst) {
  std::vector<HGLOBAL> blocks;
  while (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4)) blocks.push_back(h);
  ASSERT_GT(blocks.size(), 3000u);
  // Neither rising nor falling by index, so reuse by lowest value or by last freed would fail the
  // comparison below.
  const HGLOBAL order[] = {blocks[500], blocks[20], blocks[3000], blocks.back()};
  for (HGLOBAL h : order) ASSERT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GlobalSize(blocks[20]), 0u) << "freed";
  for (HGLOBAL want : order) {
    HGLOBAL h = GlobalAlloc(GHND, 8);
    EXPECT_EQ(h, want);
    EXPECT_EQ(GlobalSize(h), 8u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u) << "a reused slot starts unlocked";
  }
  EXPECT_FALSE(GlobalAlloc(GHND, 8)) << "full";
  // The reused handles have the same values as the freed ones, so this loop releases the new
  // blocks as well.
  for (HGLOBAL h : blocks) GlobalFree(h);

  const size_t before = win::GlobalBlockCount();
  // The memory could be had but the handle is refused; the block count must be as before.
  win::faults::FailNth(win::faults::Kind::Handle, 1);
  EXPECT_FALSE(GlobalAlloc(GHND, 64));
  EXPECT_EQ(win::GlobalBlockCount(), before);
  win::faults::Reset();
}

TEST(GlobalMemory, InjectedFaultFailsTheNthAllocation) {
  // Counting starts here: a is the first allocation, b the second and the one that fails. The
  // fault is then spent, so c succeeds.
  win::faults::FailNth(win::faults::Kind::Global, 2);
  HGLOBAL a = GlobalAlloc(GHND, 8);
  HGLOBAL b = GlobalAlloc(GHND, 8);
  HGLOBAL c = GlobalAlloc(GHND, 8);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);
  GlobalFree(a);
  GlobalFree(c);
  win::faults::Reset();
}

TEST(GlobalMemory, FreeSpaceIsTheHostsOrTheTestsFigure) {
  EXPECT_GT(GetFreeSpace(0), 0u);
  win::test::SetFreeSpace(123456);
  EXPECT_EQ(GetFreeSpace(0), 123456u);
  win::test::SetFreeSpace(std::nullopt);
}
