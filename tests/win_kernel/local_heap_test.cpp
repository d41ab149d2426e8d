/*
 * Checks the local heap, which hands out small items inside a global block. LocalInit sets up a
 * heap in a block, and a DataSegment object makes that block current for its scope, so the Local
 * calls between act on it. Without one, or with a null handle, they act on the program's own heap.
 * Items are named by handle and may move while unlocked, so the tests lock an item for its address
 * and take the address again after anything that may compact the heap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win/base/Census.h"
#include "win/kernel.h"

namespace {

// A heap as a worksheet makes one: a shareable block of 65,504 bytes whose
// heap runs from byte 16 to its last byte.
class SegmentHeap : public ::testing::Test {
 protected:
  void SetUp() override {
    seg_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 65504);
    ASSERT_TRUE(seg_);
    // The last argument is the offset of the heap's last byte, not its length, hence the minus
    // one.
    ASSERT_TRUE(LocalInit(seg_, 16, 65504 - 1));
  }
  void TearDown() override {
    // Tests need not free their items, because they go with the block. A test that frees the block
    // itself must clear seg_ first.
    if (seg_) GlobalFree(seg_);
  }
  HGLOBAL seg_;
};

// Allocates from whichever heap is current until it is full, so a DataSegment must be in scope;
// without one this would fill the program's heap.
std::vector<HLOCAL> FillWith(UINT bytes) {
  std::vector<HLOCAL> items;
  for (;;) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, bytes);
    if (!h) break;
    items.push_back(h);
  }
  return items;
}

}  // namespace

TEST_F(SegmentHeap, TakesItemsUntilFullThenAnswersZero) {
  win::DataSegment ds(seg_);
  // 65,504 - 32 (16 left out, 16 of heap header) = 65,472 bytes; a 32-byte
  // item spans 36, so exactly 1,818 fit.
  std::vector<HLOCAL> items = FillWith(32);
  ASSERT_EQ(items.size(), 1818u);
  // The 24 bytes left over take one item of up to 20 bytes, then nothing.
  EXPECT_EQ(LocalCompact(0), 20u);
  HLOCAL tail = LocalAlloc(LHND, 20);
  EXPECT_TRUE(tail);
  EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 1), HLOCAL());
  EXPECT_EQ(LocalFree(tail), HLOCAL());
  // A hole in the middle of a full heap is enough for an item of the same size.
  ASSERT_EQ(LocalFree(items[700]), HLOCAL());
  HLOCAL again = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 32);
  EXPECT_TRUE(again);
  for (HLOCAL h : items) {
    // This handle was freed above, and the item that took its place is freed through its own
    // handle after the loop.
    if (h != items[700]) {
      EXPECT_EQ(LocalFree(h), HLOCAL());
    }
  }
  EXPECT_EQ(LocalFree(again), HLOCAL());
  // With every item gone the free space is one range again; the 4 bytes are what an item costs
  // beyond its size, the same 4 that make 32 into 36.
  EXPECT_EQ(LocalCompact(0), 65472u - 4u);
}

TEST_F(SegmentHeap, LockedTwiceNeedsTwoUnlocksAndStaysPut) {
  win::DataSegment ds(seg_);
  HLOCAL h = LocalAlloc(LHND, 32);
  void* p1 = LocalLock(h);
  void* p2 = LocalLock(h);
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(LocalFlags(h), 2u);
  EXPECT_EQ(LocalFree(h), h) << "a locked item is not freed";
  // True means a lock is still held. The second unlock answers false because the count reached
  // zero, the third because there was nothing to unlock.
  EXPECT_TRUE(LocalUnlock(h));
  EXPECT_FALSE(LocalUnlock(h));
  EXPECT_FALSE(LocalUnlock(h)) << "unlocking an unlocked item";
  EXPECT_EQ(LocalFlags(h), 0u);
  EXPECT_EQ(LocalFree(h), HLOCAL());
}

TEST_F(SegmentHeap, FreeingTheBlockInvalidatesEveryItem) {
  // Taken first, since items of the program's heap may already be counted.
  const int64_t before = win::CensusCount("local");
  std::vector<HLOCAL> items;
  {
    win::DataSegment ds(seg_);
    items = FillWith(100);
    ASSERT_FALSE(items.empty());
  }
  EXPECT_EQ(win::CensusCount("local"), before + static_cast<int64_t>(items.size()));
  ASSERT_EQ(GlobalFree(seg_), HGLOBAL());
  EXPECT_EQ(win::CensusCount("local"), before);
  // The freed block is made current on purpose: old handles must fail, and a new allocation must
  // fail too rather than land in the program's heap.
  win::DataSegment ds(seg_);
  for (HLOCAL h : {items.front(), items.back()}) {
    EXPECT_EQ(LocalLock(h), nullptr);
    EXPECT_EQ(LocalSize(h), 0u);
    EXPECT_EQ(LocalFlags(h), LMEM_INVALID_HANDLE);
    EXPECT_EQ(LocalFree(h), h);
    EXPECT_EQ(LocalReAlloc(h, 8, LMEM_MOVEABLE), HLOCAL());
  }
  EXPECT_EQ(LocalAlloc(LHND, 8), HLOCAL());
  // Keeps TearDown from freeing the block a second time.
  seg_ = HGLOBAL();
}

TEST_F(SegmentHeap, CompactionMovesUnlockedItemsKeepingTheirBytes) {
  win::DataSegment ds(seg_);
  std::vector<HLOCAL> items = FillWith(1000);
  // An item of 1,000 bytes spans 1,004, so 65 fit and 212 bytes are left over.
  ASSERT_EQ(items.size(), 65472u / 1004u);
  for (size_t i = 0; i < items.size(); ++i) {
    auto* p = static_cast<uint8_t*>(LocalLock(items[i]));
    // Each item gets its own value, 1 to 65, so bytes moved to the wrong place would be noticed.
    std::memset(p, static_cast<int>(i + 1), 1000);
    LocalUnlock(items[i]);
  }
  // Free every other item: no single gap holds 3,000 bytes until the heap compacts.
  std::vector<HLOCAL> kept;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i % 2)
      LocalFree(items[i]);
    else
      kept.push_back(items[i]);
  }
  // One item locked in the middle pins its bytes; the rest slide around it.
  HLOCAL pinned = kept[kept.size() / 2];
  void* pinned_at = LocalLock(pinned);
  HLOCAL big = LocalAlloc(LMEM_MOVEABLE, 3000);
  ASSERT_TRUE(big);
  // This is a second lock on the same item, which is why two unlocks follow.
  EXPECT_EQ(LocalLock(pinned), pinned_at);
  LocalUnlock(pinned);
  LocalUnlock(pinned);
  for (size_t k = 0; k < kept.size(); ++k) {
    auto* p = static_cast<uint8_t*>(LocalLock(kept[k]));
    // kept[k] was items[2k], which was filled with 2k + 1: kept[3] is items[6] and holds 7.
    const uint8_t want = static_cast<uint8_t>(2 * k + 1);
    EXPECT_EQ(p[0], want);
    EXPECT_EQ(p[999], want);
    LocalUnlock(kept[k]);
  }
  auto* q = static_cast<uint8_t*>(LocalLock(big));
  // The item was asked for without LMEM_ZEROINIT and lies where filled items used to be, yet it
  // reads zero.
  EXPECT_EQ(q[0], 0);
  EXPECT_EQ(q[2999], 0);
  LocalUnlock(big);
}

TEST_F(SegmentHeap, ReAllocGrowsKeepingContentsAndZeroesTheTail) {
  win::DataSegment ds(seg_);
  HLOCAL a = LocalAlloc(LHND, 10);
  HLOCAL b = LocalAlloc(LHND, 10);  // right behind a: a cannot grow in place
  // The lock taken inside this call is held as well as the next one, so a needs two unlocks before
  // it may move.
  std::memcpy(LocalLock(a), "abcdefghij", 10);
  void* before = LocalLock(a);
  // Locked, it may not move.
  EXPECT_EQ(LocalReAlloc(a, 200, LMEM_MOVEABLE), HLOCAL());
  LocalUnlock(a);
  LocalUnlock(a);
  ASSERT_EQ(LocalReAlloc(a, 200, LMEM_MOVEABLE), a);
  auto* p = static_cast<char*>(LocalLock(a));
  // b blocks the space behind a, so growing has to move it: the handle stays and the address
  // changes.
  EXPECT_NE(static_cast<void*>(p), before);
  EXPECT_EQ(std::memcmp(p, "abcdefghij", 10), 0);
  for (int i = 10; i < 200; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(LocalSize(a), 200u);
  // Shrinking then growing again reads zero past the shrunk size.
  LocalUnlock(a);
  ASSERT_EQ(LocalReAlloc(a, 4, 0), a);
  ASSERT_EQ(LocalReAlloc(a, 8, 0), a);
  p = static_cast<char*>(LocalLock(a));
  // The bytes "efgh" were cut off by the shrink and must not show up again when the item grows
  // back to 8.
  EXPECT_EQ(std::memcmp(p, "abcd\0\0\0\0", 8), 0);
  LocalUnlock(a);
  LocalFree(a);
  LocalFree(b);
}

TEST_F(SegmentHeap, ReAllocOfAFullHeapCompactsAroundTheItem) {
  win::DataSegment ds(seg_);
  std::vector<HLOCAL> items = FillWith(1000);
  for (size_t i = 1; i < items.size(); i += 2) LocalFree(items[i]);
  // items[0] can only grow to 20,000 bytes after the others are packed.
  std::memset(LocalLock(items[0]), 0x5A, 1000);
  LocalUnlock(items[0]);
  // About half the items are gone, which leaves 32 gaps of 1,004 bytes and the 212 at the end.
  // With the item's own span that is 33,344 bytes: enough for 20,004, but not for the 60,004 tried
  // further down.
  ASSERT_EQ(LocalReAlloc(items[0], 20000, LMEM_MOVEABLE), items[0]);
  auto* p = static_cast<uint8_t*>(LocalLock(items[0]));
  EXPECT_EQ(p[999], 0x5A);
  EXPECT_EQ(p[1000], 0);
  LocalUnlock(items[0]);
  // Too big even then: refused, and the item keeps its bytes.
  EXPECT_EQ(LocalReAlloc(items[0], 60000, LMEM_MOVEABLE), HLOCAL());
  p = static_cast<uint8_t*>(LocalLock(items[0]));
  EXPECT_EQ(p[0], 0x5A);
  EXPECT_EQ(LocalSize(items[0]), 20000u);
  LocalUnlock(items[0]);
}

TEST(LocalHeap, BadArgumentsFailWithoutACrash) {
  HGLOBAL seg = GlobalAlloc(GHND, 4096);
  EXPECT_FALSE(LocalInit(HGLOBAL(), 16, 100));
  // The block's last offset is 4095, so 4096 is one too far; the same call with 4095 succeeds
  // below.
  EXPECT_FALSE(LocalInit(seg, 16, 4096)) << "end past the block";
  EXPECT_FALSE(LocalInit(seg, 100, 100));
  EXPECT_FALSE(LocalInit(seg, 200, 100));
  HGLOBAL huge = GlobalAlloc(GHND, 0x20000);
  EXPECT_FALSE(LocalInit(huge, 16, 0x1FFFF)) << "a heap is bounded to 64 KB";
  GlobalFree(huge);
  {
    win::DataSegment ds(seg);  // no heap set up in it yet
    // A current segment without a heap answers zero; the call does not fall back to the program's
    // heap.
    EXPECT_EQ(LocalAlloc(LHND, 8), HLOCAL());
    EXPECT_EQ(LocalCompact(0), 0u);
  }
  ASSERT_TRUE(LocalInit(seg, 16, 4095));
  win::DataSegment ds(seg);
  // Zero bytes is refused, and so are sizes beyond the heap. The largest value guards against
  // wrapping: adding 4 to 0xFFFFFFFF in 32 bits would give 3, which would seem to fit.
  for (UINT bytes : {0u, 4096u, 0x10000u, 0xFFFFFFFFu}) EXPECT_EQ(LocalAlloc(LHND, bytes), HLOCAL()) << bytes;
  HLOCAL h = LocalAlloc(LHND, 8);
  ASSERT_TRUE(h);
  EXPECT_EQ(LocalReAlloc(h, 0xFFFFFFFFu, LMEM_MOVEABLE), HLOCAL());
  // A refused LocalReAlloc leaves the item as it was.
  EXPECT_EQ(LocalSize(h), 8u);
  // The null handle, a value not handed out and the neighbour of a live handle must all be told
  // from h itself.
  for (HLOCAL bad : {HLOCAL(), HLOCAL(0xFFFF), HLOCAL(static_cast<uint16_t>(h.Word() + 1))}) {
    EXPECT_EQ(LocalLock(bad), nullptr);
    EXPECT_FALSE(LocalUnlock(bad));
    EXPECT_EQ(LocalFree(bad), bad);
    EXPECT_EQ(LocalSize(bad), 0u);
    EXPECT_EQ(LocalFlags(bad), LMEM_INVALID_HANDLE);
  }
  EXPECT_EQ(LocalFree(h), HLOCAL());
  EXPECT_EQ(LocalFree(h), h) << "freed twice";
  // Shrinking the block below the heap's end makes the heap unusable, not unsafe.
  ASSERT_EQ(GlobalReAlloc(seg, 1024, GMEM_MOVEABLE), seg);
  // The heap was set up to end at 4095 and the block now ends at 1023, so allocation stops
  // altogether.
  EXPECT_EQ(LocalAlloc(LHND, 8), HLOCAL());
  GlobalFree(seg);
}

TEST(LocalHeap, ProgramHeapServesWhenNoSegmentIsCurrent) {
  // No DataSegment exists yet, so this item belongs to the program's heap.
  HLOCAL own = LocalAlloc(LHND, 64);
  ASSERT_TRUE(own);
  std::memcpy(LocalLock(own), "own", 4);
  LocalUnlock(own);
  HGLOBAL seg = GlobalAlloc(GHND, 1024);
  ASSERT_TRUE(LocalInit(seg, 16, 1023));
  {
    win::DataSegment ds(seg);
    HLOCAL inner = LocalAlloc(LHND, 900);
    EXPECT_TRUE(inner);
    {
      // The null handle brings the program's heap back for this scope, so own can be locked while
      // seg is set aside. The braces matter: with parentheses the line would declare a function.
      win::DataSegment back{HGLOBAL()};  // nests
      EXPECT_STREQ(static_cast<char*>(LocalLock(own)), "own");
      LocalUnlock(own);
    }
    // The end of the inner scope made seg current again, so its item is found once more.
    EXPECT_EQ(LocalSize(inner), 900u);
  }
  EXPECT_EQ(LocalSize(own), 64u);
  EXPECT_EQ(LocalFree(own), HLOCAL());
  GlobalFree(seg);
}
