// The worksheet's clipboard tests and link queries, and the remembered copy
// source when its worksheet goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sheet/SheetClipboard.h"
#include "sheet/SheetLinks.h"
#include "sheet/SubHeap.h"
#include "sheet/Worksheet.h"
#include "base/HandleList.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// Positions count from zero, so row 4, column 2 is C5. A row count of -1 means whole columns and a
// column count of -1 whole rows. The cases below use 255 tables for the whole sheet.
CellRange Range(int table, int32_t row, int column, int32_t rows, int columns, int tables = 1) {
  CellRange r{};
  r.first_table = static_cast<uint8_t>(table);
  r.table_count = static_cast<uint8_t>(tables);
  r.first_row = row;
  r.first_column = static_cast<int16_t>(column);
  r.row_count = rows;
  r.column_count = static_cast<int16_t>(columns);
  return r;
}

// A link record over `range` as the link machinery keeps it, its cells marked.
void AddLink(Worksheet* ws, const CellRange& range) {
  // The block is moveable, so its address holds only between lock and unlock. What goes into the
  // list is the handle, widened to an HGLOBAL.
  uint16_t item = SubHeapAlloc(ws->sub_heap, LMEM_MOVEABLE | LMEM_ZEROINIT, 354);
  ASSERT_NE(item, 0);
  auto* p = static_cast<uint8_t*>(SubHeapLock(ws->sub_heap, item));
  std::memcpy(p + 4, &range, sizeof range);
  SubHeapUnlock(ws->sub_heap, item);
  ASSERT_TRUE(HandleListAppend(&ws->links, HGLOBAL(item)));
  // Marks every cell of the range, not just the first, in addition to the record in the list.
  SetRangeCellFlags(ws, range, kCellLinked, true);
}

// Replaces whatever the clipboard held, and an empty list just clears it, as TearDown does. The
// blocks are never filled, since only the formats on offer matter here. The clipboard owns them
// after SetClipboardData, so they are not freed.
void Offer(std::initializer_list<UINT> formats) {
  ASSERT_TRUE(OpenClipboard(HWND()));
  EmptyClipboard();
  for (UINT f : formats) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
    SetClipboardData(f, h);
  }
  CloseClipboard();
}

class SheetClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    // The second table lets the tests ask for the linked positions on a table that has no link.
    ws = WorksheetCreate(nullptr, kNoDataFile, 2);
    ASSERT_TRUE(ws);
    for (int32_t r = 0; r < 20; ++r)
      for (int c = 0; c < 6; ++c) ASSERT_TRUE(WorksheetSetNumber(ws, 0, r, c, r * 10 + c));
    // C5:D8 of the first table.
    AddLink(ws, Range(0, 4, 2, 4, 2));
  }
  void TearDown() override {
    WorksheetDelete(ws);
    Offer({});
  }
  Worksheet* ws = nullptr;
};

TEST_F(SheetClipboard, SelectionsWithLinks) {
  // The link covers rows 4 to 7 and columns 2 to 3, counted from zero. The block of 5 rows by 3
  // columns from A1 ends at row 4, column 2, and so meets it in C5 alone. The block of 4 rows ends
  // at row 3, just above.
  struct Case {
    CellRange range;
    bool links;
    const char* what;
  } cases[] = {
      {Range(0, 4, 2, 1, 1), true, "the link's first cell"},
      {Range(0, 7, 3, 1, 1), true, "its last cell"},
      {Range(0, 3, 2, 1, 1), false, "the cell above"},
      {Range(1, 4, 2, 1, 1), false, "the same cell on the second table"},
      {Range(0, 0, 0, 5, 3), true, "a block reaching into it"},
      {Range(0, 0, 0, 4, 6), false, "a block above it"},
      {Range(0, 0, 3, -1, 1), true, "the whole column D"},
      {Range(0, 0, 0, -1, 2), false, "the whole columns A and B"},
      {Range(0, 6, 0, 1, -1), true, "the whole row 7"},
      {Range(0, 0, 0, -1, -1, 255), true, "the whole sheet"},
      {Range(1, 0, 0, -1, -1), false, "the whole second table"},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectionHasLinks(ws, c.range), c.links) << c.what;

  // A worksheet read from a data file counts as linked anywhere.
  Worksheet* bound = WorksheetCreate("SALES.DAT", 0, 1);
  EXPECT_TRUE(WorksheetHasDataFile(bound));
  EXPECT_FALSE(WorksheetHasDataFile(ws));
  // This sheet has no link record at all. Its data file alone makes the answer true.
  EXPECT_TRUE(SelectionHasLinks(bound, Range(0, 0, 0, 1, 1)));
  WorksheetDelete(bound);
  EXPECT_FALSE(SelectionHasLinks(nullptr, Range(0, 0, 0, 1, 1)));
}

TEST_F(SheetClipboard, LinkAnchors) {
  // Only the top left cell, C5, is the anchor. D5 and C6 belong to the same link and still give
  // false.
  EXPECT_TRUE(IsLinkAnchor(ws, 0, 4, 2));
  EXPECT_FALSE(IsLinkAnchor(ws, 0, 4, 3));
  EXPECT_FALSE(IsLinkAnchor(ws, 0, 5, 2));
  EXPECT_FALSE(IsLinkAnchor(ws, 1, 4, 2));
  EXPECT_FALSE(IsLinkAnchor(nullptr, 0, 4, 2));
}

TEST_F(SheetClipboard, PasteAndPasteLinkFollowTheClipboard) {
  // Registering a name that is already known returns the same number, so this matches any other
  // registration of "Link".
  const UINT link = RegisterClipboardFormat("Link");
  // The first range is A11:B12, clear of the link. The second is D6, inside it.
  const CellRange free = Range(0, 10, 0, 2, 2), linked = Range(0, 5, 3, 1, 1);
  struct Case {
    std::initializer_list<UINT> formats;
    bool text, pasteLink;
  } cases[] = {
      {{}, false, false},
      {{CF_TEXT}, true, false},
      {{link}, false, false},
      {{link, CF_METAFILEPICT, CF_TEXT}, true, true},
  };
  for (const Case& c : cases) {
    Offer(c.formats);
    EXPECT_EQ(SheetClipboardHasText(), c.text) << c.formats.size() << " formats";
    // Neither text alone nor the link format alone is enough to paste a link into free cells.
    EXPECT_EQ(SheetCanPasteLink(ws, free), c.pasteLink) << c.formats.size() << " formats";
    // A target that is already linked is refused whatever the clipboard offers.
    EXPECT_FALSE(SheetCanPasteLink(ws, linked)) << "cells already linked";
  }
}

TEST_F(SheetClipboard, DestroyingTheCopySourceForgetsIt) {
  Worksheet* other = WorksheetCreate(nullptr, kNoDataFile, 1);
  // Sets the remembered source directly instead of copying cells. Deleting another sheet must
  // leave it alone, and deleting the source itself must clear it, or it would point to a freed
  // sheet.
  ClipboardSourceSheet = ws;
  ClipboardSourceRange = Range(0, 1, 1, 2, 2);
  WorksheetDelete(other);
  EXPECT_EQ(ClipboardSourceSheet, ws);
  WorksheetDelete(ws);
  // Keeps TearDown from deleting the same sheet a second time.
  ws = nullptr;
  EXPECT_EQ(ClipboardSourceSheet, nullptr);
}

}  // namespace
