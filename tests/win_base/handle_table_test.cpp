#include <gtest/gtest.h>

#include <memory>

#include "win/base/HandleTable.h"

namespace {

// Every fresh value is handed out before any freed one, and freed ones come
// back in the order they were freed, so a stale handle keeps failing for as
// long as possible.
TEST(HandleTable, FreshValuesFirstThenFreedOnesOldestFirst) {
  win::HandleTable<int> table("handle-table-test");
  EXPECT_EQ(table.Add(std::make_unique<int>(1)), 1);
  EXPECT_EQ(table.Add(std::make_unique<int>(2)), 2);
  ASSERT_TRUE(table.Remove(1));
  EXPECT_EQ(table.Add(std::make_unique<int>(3)), 3) << "a fresh value before the freed 1";
  EXPECT_FALSE(table.Valid(1));
  EXPECT_FALSE(table.Remove(1)) << "a stale handle";

  for (uint32_t i = 4; i <= win::HandleTable<int>::kMaxHandles; ++i)
    ASSERT_EQ(table.Add(std::make_unique<int>(0)), i);
  ASSERT_TRUE(table.Remove(500));
  ASSERT_TRUE(table.Remove(20));
  std::unique_ptr<int> taken = table.Take(3000);
  ASSERT_TRUE(taken);
  // Freed: 1, 500, 20, 3000, in that order.
  for (uint16_t want : {1, 500, 20, 3000}) EXPECT_EQ(table.Add(std::make_unique<int>(0)), want);
  EXPECT_EQ(table.Add(std::make_unique<int>(0)), 0) << "full";
  EXPECT_EQ(table.Live(), win::HandleTable<int>::kMaxHandles);
}

}  // namespace
