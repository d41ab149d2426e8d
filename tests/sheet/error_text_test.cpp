// Cells holding the text "ERR" share one item: each still reads it, and the
// item goes with the last cell, whichever way the cells lose it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "sheet/SubHeap.h"
#include "sheet/Worksheet.h"

namespace {

std::string Text(const Worksheet* ws, int t, int32_t r, int c) {
  char buffer[16] = {};
  WorksheetGetText(ws, t, r, c, buffer, sizeof buffer - 1);
  return buffer;
}

TEST(ErrorText, SharedByItsCellsUntilTheLastGoes) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 2);
  const UINT empty = SubHeapFreeSpace(ws->sub_heap);
  for (int32_t r = 0; r < 6; ++r) ASSERT_TRUE(WorksheetSetText(ws, 0, r, 0, "ERR"));
  ASSERT_TRUE(WorksheetSetText(ws, 1, 0, 0, "ERR"));
  ASSERT_TRUE(WorksheetSetText(ws, 0, 0, 1, "ERRS"));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 7, 2, 2));
  ASSERT_TRUE(WorksheetSetNumber(ws, 1, 3, 3, 3));
  WorksheetClearCell(ws, 0, 0, 0);                        // cleared
  WorksheetSetNumber(ws, 0, 1, 0, 1.5);                   // overwritten by a number
  WorksheetSetText(ws, 0, 2, 0, "ok");                    // overwritten by a text
  WorksheetSwapCells(ws, 0, 3, 0, ws, 0, 7, 2);           // moved in the table
  WorksheetCopyCell(ws, 0, 4, 0, ws, 0, 8, 0);            // copied
  WorksheetSwapCells(ws, 0, 5, 0, ws, 1, 3, 3);           // moved to another table
  for (auto [t, r, c] : {std::tuple{0, 7, 2}, {0, 4, 0}, {0, 8, 0}, {1, 3, 3}, {1, 0, 0}})
    EXPECT_EQ(Text(ws, t, r, c), "ERR") << t << "/" << r << "/" << c;
  EXPECT_EQ(Text(ws, 0, 0, 1), "ERRS");
  EXPECT_EQ(Text(ws, 0, 2, 0), "ok");
  EXPECT_EQ(Text(ws, 0, 3, 0), "2");
  EXPECT_EQ(Text(ws, 0, 5, 0), "3");
  EXPECT_EQ(WorksheetGetTextLength(ws, 0, 7, 2), 3);
  ASSERT_TRUE(WorksheetDeleteTable(ws, 1));
  EXPECT_EQ(Text(ws, 0, 8, 0), "ERR");
  ASSERT_TRUE(WorksheetClearAllCells(ws));
  EXPECT_EQ(SubHeapFreeSpace(ws->sub_heap), empty);
  // A new "ERR" after the last one went is a fresh item.
  ASSERT_TRUE(WorksheetSetText(ws, 0, 0, 0, "ERR"));
  EXPECT_EQ(Text(ws, 0, 0, 0), "ERR");
  WorksheetDelete(ws);
}

}  // namespace
