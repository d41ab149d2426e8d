/*
 * Checks that a lock on an item also counts as a lock on the global block holding it, that a
 * failed lock leaves the count alone, and that a destroyed heap refuses further use.
 */
#include <gtest/gtest.h>

#include "sheet/SubHeap.h"

namespace {

TEST(SubHeap, ItemLocksHoldTheBlock) {
  HGLOBAL heap = SubHeapCreate(0);
  ASSERT_TRUE(heap);
  EXPECT_EQ(GlobalSize(heap), kSubHeapDefaultSize);
  EXPECT_EQ(GlobalFlags(heap) & GMEM_LOCKCOUNT, 0u) << "left unlocked";
  uint16_t item = SubHeapAlloc(heap, LMEM_MOVEABLE | LMEM_ZEROINIT, 32);
  ASSERT_NE(item, 0);
  auto* p = static_cast<uint8_t*>(SubHeapLock(heap, item));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(SubHeapLock(heap, item), p);
  EXPECT_EQ(GlobalFlags(heap) & GMEM_LOCKCOUNT, 2u);
  SubHeapUnlock(heap, item);
  EXPECT_EQ(GlobalFlags(heap) & GMEM_LOCKCOUNT, 1u);
  SubHeapUnlock(heap, item);
  EXPECT_EQ(GlobalFlags(heap) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(SubHeapLock(heap, 0), nullptr);
  EXPECT_EQ(GlobalFlags(heap) & GMEM_LOCKCOUNT, 0u);

  // Destroying the heap frees every item with it.
  const size_t blocks = win::GlobalBlockCount();
  // The items live inside the heap's one global block, so the block count drops by exactly one.
  EXPECT_TRUE(SubHeapDestroy(heap));
  EXPECT_EQ(win::GlobalBlockCount(), blocks - 1);
  EXPECT_EQ(SubHeapLock(heap, item), nullptr);
  EXPECT_EQ(SubHeapAlloc(heap, LMEM_MOVEABLE, 8), 0);
}

}  // namespace
