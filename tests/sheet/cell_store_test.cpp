/*
 * Exercises a worksheet's cells through its public calls: numbers, texts, overlays that lie over
 * them, and mark bits that belong to the place. A randomized run is compared with a simple model;
 * the other tests fix growth, limits, swapping, range walks, deletion and pinning. Texts draw on a
 * sub-heap of limited size, while each table keeps flag, value and overlay arrays in global
 * memory. Several tests therefore compare free space or block counts before and after, and the
 * out-of-memory tests check that the old layout survives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "sheet/SubHeap.h"
#include "sheet/Worksheet.h"
#include "base/IntlSettings.h"
#include "win/base/Census.h"
#include "win/base/Faults.h"
#include "win/user/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

// The length passed excludes the terminator, hence the minus one, and longer texts come back cut
// to 255 characters. A missing cell also yields an empty string, so existence needs a separate
// check.
std::string Text(const Worksheet* ws, int t, int32_t r, int c) {
  char buffer[256];
  WorksheetGetText(ws, t, r, c, buffer, sizeof buffer - 1);
  return buffer;
}

// The overlay codes equal what WorksheetOverlayKind returns. Value and overlay are kept side by
// side because clearing an overlay has to bring the value beneath it back into view.
struct Cell {
  int type = 0;  // 0 empty, 1 number, 2 text
  double number = 0;
  std::string text;
  int overlay = 0;  // 0 none, 4 number, 8 text
  double overlay_number = 0;
  std::string overlay_text;
  CellFlags marks = 0;  // the flag bits above type and overlay: they stay with the place
};

// The worksheet as the store should see it.
class Model {
 public:
  // Grows the extents as the store does: a store into table 3 of a one-table sheet adds tables 1
  // and 2 as 1 x 1 and table 3 with just the size needed. The two switches let a value change
  // leave the overlay alone and the reverse; a default Cell with only overlay set models clearing
  // it.
  void Store(int t, int32_t r, int c, const Cell& change, bool value, bool overlay) {
    while (int(extent_.size()) < t) extent_.push_back({1, 1});
    if (int(extent_.size()) == t) extent_.push_back({r + 1, c + 1});
    auto& e = extent_[t];
    e.first = std::max(e.first, r + 1);
    e.second = std::max(e.second, c + 1);
    Cell& cell = cells_[{t, r, c}];
    if (value) {
      cell.type = change.type;
      cell.number = change.number;
      cell.text = change.text;
    }
    if (overlay) {
      cell.overlay = change.overlay;
      cell.overlay_number = change.overlay_number;
      cell.overlay_text = change.overlay_text;
    }
  }
  void Check(const Worksheet* ws) const {
    ASSERT_EQ(WorksheetTableCount(ws), int(extent_.size()));
    for (size_t t = 0; t < extent_.size(); ++t) {
      int32_t rows;
      int16_t columns;
      ASSERT_TRUE(WorksheetTableSize(ws, int(t), &rows, &columns));
      EXPECT_EQ(rows, extent_[t].first);
      EXPECT_EQ(columns, extent_[t].second);
      const SheetTable& table = ws->tables[t];
      // Spare capacity is allowed, but in whole quanta unless it sits at the maximum.
      EXPECT_TRUE(table.row_capacity % kRowQuantum == 0 || table.row_capacity == kMaxRowCapacity);
      EXPECT_GE(table.row_capacity, rows);
      EXPECT_GE(table.stride, columns);
    }
    for (const auto& [key, cell] : cells_) {
      auto [t, r, c] = key;
      // Starts at -1 so that a read finding no number must be seen to write 0.
      double d = -1;
      // A text overlay hides a cell's text but not its number: 5 under the overlay o12 still reads
      // as the number 5, while the text reads o12.
      bool has_number = cell.overlay == 4 || cell.type == 1;
      EXPECT_EQ(WorksheetGetNumber(ws, t, r, c, &d), has_number);
      EXPECT_EQ(d, cell.overlay == 4 ? cell.overlay_number : has_number ? cell.number : 0.0);
      std::string want = cell.overlay == 8 ? cell.overlay_text : cell.overlay == 0 && cell.type == 2 ? cell.text : "";
      if (cell.overlay == 8 || (cell.overlay == 0 && cell.type == 2)) {
        EXPECT_EQ(Text(ws, t, r, c), want);
      }
      EXPECT_EQ(WorksheetOverlayKind(ws, t, r, c), cell.overlay);
      EXPECT_EQ(WorksheetIsCellEmpty(ws, t, r, c), cell.type == 0 && cell.overlay == 0);
      CellFlags f = 0;
      EXPECT_TRUE(WorksheetGetCell(ws, t, r, c, &f, nullptr, nullptr));
      EXPECT_EQ(f & ~(kCellTypeMask | kCellOverlayMask), cell.marks) << t << " " << r << " " << c;
    }
  }
  void Mark(int t, int32_t r, int c, CellFlags marks) { cells_[{t, r, c}].marks = marks; }
  bool Has(int t, int32_t r, int c) const { return cells_.count({t, r, c}) != 0; }
  // True for any place inside a table's extent, including empty cells without a map entry, which
  // Has reports as absent.
  bool Exists(int t, int32_t r, int c) const {
    return t < int(extent_.size()) && r < extent_[t].first && c < extent_[t].second;
  }

 private:
  std::vector<std::pair<int32_t, int>> extent_{{0, 0}};
  std::map<std::tuple<int, int32_t, int>, Cell> cells_;
};

TEST(CellStore, RandomStoresMatchAModel) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  ASSERT_NE(ws, nullptr);
  // Taken before the first store; after everything is cleared the same figure is expected, so a
  // leaked item shows.
  const UINT free_before = SubHeapFreeSpace(ws->sub_heap);
  Model model;
  std::mt19937 rng(12345);
  for (int step = 0; step < 4000; ++step) {
    // Most steps stay in a small corner of tables 0 and 1 so that cells are overwritten often; the
    // rest reach up to table 5, row 2999 and column 69 to force growth.
    int t = rng() % 10 == 0 ? int(rng() % 6) : int(rng() % 2);
    int32_t r = rng() % 8 == 0 ? int32_t(rng() % 3000) : int32_t(rng() % 40);
    int c = rng() % 8 == 0 ? int(rng() % 70) : int(rng() % 5);
    Cell change;
    switch (rng() % 6) {
      case 0:
      case 1:
        change.type = 1;
        // Eighths between -1250 and 1250 have an exact binary form, so Check may compare doubles
        // for equality.
        change.number = double(int(rng() % 20001) - 10000) / 8;
        ASSERT_TRUE(WorksheetSetNumber(ws, t, r, c, change.number));
        model.Store(t, r, c, change, true, false);
        break;
      case 2:
        change.type = 2;
        change.text = std::string(rng() % 12, char('a' + rng() % 26));
        ASSERT_TRUE(WorksheetSetText(ws, t, r, c, change.text.c_str()));
        model.Store(t, r, c, change, true, false);
        break;
      case 3:
        if (rng() % 2) {
          change.overlay = 4;
          change.overlay_number = double(rng() % 1000);
          ASSERT_TRUE(WorksheetSetOverlayNumber(ws, t, r, c, change.overlay_number));
        } else {
          change.overlay = 8;
          change.overlay_text = "o" + std::to_string(rng() % 1000);
          ASSERT_TRUE(WorksheetSetOverlayText(ws, t, r, c, change.overlay_text.c_str()));
        }
        model.Store(t, r, c, change, false, true);
        break;
      case 4:
        if (model.Has(t, r, c)) {
          ASSERT_TRUE(WorksheetClearOverlay(ws, t, r, c));
          model.Store(t, r, c, change, false, true);
        }
        break;
      case 5:
        // Marks of every bit, set on a cell that exists.
        if (model.Exists(t, r, c)) {
          CellFlags f = 0;
          ASSERT_TRUE(WorksheetGetCell(ws, t, r, c, &f, nullptr, nullptr));
          CellFlags marks = static_cast<CellFlags>(rng()) & ~(kCellTypeMask | kCellOverlayMask);
          // The call takes the whole flag word, so the type and overlay bits are passed back as
          // read; without them the cell would no longer describe its contents.
          ASSERT_TRUE(WorksheetSetCellFlags(ws, t, r, c, (f & (kCellTypeMask | kCellOverlayMask)) | marks));
          model.Mark(t, r, c, marks);
        }
        break;
    }
    if (step % 500 == 0) model.Check(ws);
  }
  model.Check(ws);
  // Cells outside the extents do not exist.
  EXPECT_FALSE(WorksheetGetCell(ws, 0, 3000, 0, nullptr, nullptr, nullptr));
  EXPECT_FALSE(WorksheetGetCell(ws, 9, 0, 0, nullptr, nullptr, nullptr));
  EXPECT_FALSE(WorksheetGetCell(ws, 0, -1, 0, nullptr, nullptr, nullptr));
  // Clearing every cell and overlay gives the heap back whole.
  for (int t = 0; t < WorksheetTableCount(ws); ++t)
    for (int32_t r = 0; r < ws->tables[t].rows; ++r)
      for (int c = 0; c < ws->tables[t].columns; ++c) {
        WorksheetClearCell(ws, t, r, c);
        WorksheetClearOverlay(ws, t, r, c);
      }
  EXPECT_EQ(SubHeapFreeSpace(ws->sub_heap), free_before);
  WorksheetDelete(ws);
}

TEST(CellStore, GrowthAndLimits) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  EXPECT_FALSE(WorksheetGetCell(ws, 0, 0, 0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 0, 0, 1.5));
  EXPECT_EQ(ws->tables[0].rows, 1);
  EXPECT_EQ(ws->tables[0].columns, 1);
  // Rows are reserved in steps of 512, so row 600, which needs 601 rows, later raises the capacity
  // to 1024. The stride follows the columns in use without such a reserve: 1 here, 6 once column 5
  // is stored.
  EXPECT_EQ(ws->tables[0].row_capacity, 512);
  EXPECT_EQ(ws->tables[0].stride, 1);
  ASSERT_TRUE(WorksheetSetText(ws, 0, 3, 0, "x"));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 600, 0, 2.5));
  EXPECT_EQ(ws->tables[0].row_capacity, 1024);
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 2, 5, 3.5));
  EXPECT_EQ(ws->tables[0].stride, 6);
  double d;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 0, 0, &d));
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(Text(ws, 0, 3, 0), "x");
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 600, 0, &d));
  EXPECT_EQ(d, 2.5);

  // A store into table 3 of a one-table worksheet appends tables 1 and 2 of 1 x 1.
  ASSERT_TRUE(WorksheetSetNumber(ws, 3, 4, 2, 9.0));
  ASSERT_EQ(WorksheetTableCount(ws), 4);
  for (int t : {1, 2}) {
    EXPECT_EQ(ws->tables[t].rows, 1);
    EXPECT_EQ(ws->tables[t].columns, 1);
  }
  EXPECT_EQ(ws->tables[3].rows, 5);
  EXPECT_EQ(ws->tables[3].columns, 3);

  EXPECT_TRUE(WorksheetSetNumber(ws, 0, 0, kMaxColumn, 1.0));
  EXPECT_FALSE(WorksheetSetNumber(ws, 0, 0, kMaxColumn + 1, 1.0));
  EXPECT_FALSE(WorksheetSetNumber(ws, 0, kMaxRow + 1, 0, 1.0));
  EXPECT_FALSE(WorksheetSetText(ws, 0, -1, 0, "no"));
  EXPECT_FALSE(WorksheetSetNumber(ws, kMaxTables, 0, 0, 1.0));
  EXPECT_EQ(ws->tables[0].columns, kMaxColumn + 1);
  // Stores before the widening keep their values and places.
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 2, 5, &d));
  EXPECT_EQ(d, 3.5);
  EXPECT_FALSE(WorksheetSetNumber(nullptr, 0, 0, 0, 1.0));
  WorksheetDelete(ws);
}

TEST(CellStore, StoresFreeWhatTheyReplaceAndKeepMarks) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 1, 1, 0.0));
  const UINT free_space = SubHeapFreeSpace(ws->sub_heap);
  // Even passes store a text and odd ones a number. The last pass, 9999, is odd, so no text
  // remains and the free space must match the start. Losing each text would need 5000 x 22 =
  // 110000 bytes, more than the sub-heap has, so a leak would also stop the loop.
  for (int i = 0; i < 10000; ++i) {
    if (i % 2)
      ASSERT_TRUE(WorksheetSetNumber(ws, 0, 1, 1, i));
    else
      ASSERT_TRUE(WorksheetSetText(ws, 0, 1, 1, "a text that takes room"));
  }
  EXPECT_EQ(SubHeapFreeSpace(ws->sub_heap), free_space);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(WorksheetSetOverlayText(ws, 0, 1, 1, "over"));
  ASSERT_TRUE(WorksheetClearOverlay(ws, 0, 1, 1));
  EXPECT_EQ(SubHeapFreeSpace(ws->sub_heap), free_space);

  CellFlags f;
  ASSERT_TRUE(WorksheetGetCell(ws, 0, 1, 1, &f, nullptr, nullptr));
  ASSERT_TRUE(WorksheetSetCellFlags(ws, 0, 1, 1, f | kCellInRangeFormula | kCellLinked));
  ASSERT_TRUE(WorksheetSetText(ws, 0, 1, 1, "t"));
  ASSERT_TRUE(WorksheetSetOverlayNumber(ws, 0, 1, 1, 4));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 1, 1, 2));
  ASSERT_TRUE(WorksheetGetCell(ws, 0, 1, 1, &f, nullptr, nullptr));
  EXPECT_EQ(f & (kCellInRangeFormula | kCellLinked), kCellInRangeFormula | kCellLinked);
  WorksheetDelete(ws);
}

TEST(CellStore, OverlaysAndTheirReaders) {
  Worksheet* ws = WorksheetCreate(nullptr, 0, 1);
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 0, 0, 5));
  ASSERT_TRUE(WorksheetSetOverlayNumber(ws, 0, 0, 0, 7));
  double d;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 0, 0, &d));
  EXPECT_EQ(d, 7);
  EXPECT_EQ(Text(ws, 0, 0, 0), "7");
  EXPECT_FALSE(WorksheetIsCellEmpty(ws, 0, 0, 0));
  // The result tells the source apart: 4 for an overlay number, 1 for the empty cell below.
  // WorksheetCellIsText likewise gives 8 for an overlay and 2 for a plain text.
  EXPECT_EQ(WorksheetCellIsNumeric(ws, 0, 0, 0), 4);
  // Merging turns the overlay into the value: 7 replaces 5, and there is no 5 left to return to.
  ASSERT_TRUE(WorksheetMergeCellOverlay(ws, 0, 0, 0));
  EXPECT_EQ(WorksheetOverlayKind(ws, 0, 0, 0), 0);
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 0, 0, &d));
  EXPECT_EQ(d, 7);

  // A long overlay text becomes the plain text whole.
  std::string long_text(300, 'L');
  ASSERT_TRUE(WorksheetSetOverlayText(ws, 0, 0, 1, long_text.c_str()));
  EXPECT_EQ(WorksheetCellIsText(ws, 0, 0, 1), 8);
  char small[8];
  // Eight bytes cannot hold 300 characters. The overlay reader then fails and leaves an empty
  // string, where WorksheetGetText would cut the text.
  EXPECT_FALSE(WorksheetGetOverlayText(ws, 0, 0, 1, small, sizeof small - 1));
  EXPECT_EQ(small[0], 0);
  WorksheetMergeOverlays(ws);
  EXPECT_EQ(WorksheetGetTextLength(ws, 0, 0, 1), 300);
  EXPECT_EQ(WorksheetCellIsText(ws, 0, 0, 1), 2);

  // An existing empty cell reads as an empty text; a missing one fails.
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 2, 2, 1));
  char buffer[16] = "junk";
  EXPECT_TRUE(WorksheetGetText(ws, 0, 1, 1, buffer, 15));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(WorksheetGetTextLength(ws, 0, 1, 1), 0);
  EXPECT_EQ(WorksheetCellIsNumeric(ws, 0, 1, 1), 1) << "an empty cell counts as numeric";
  std::strcpy(buffer, "junk");
  EXPECT_FALSE(WorksheetGetText(ws, 0, 3, 0, buffer, 15));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(WorksheetGetTextLength(ws, 0, 3, 0), -1);
  // Numbers show as "%G" in the local signs.
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 2, 1, 1234.5));
  {
    // The signs are replaced until the block ends, and the read after it shows the point again.
    // The thousands sign has no effect because "%G" does not group digits.
    shell::testing::ScopedIntlSettings intl;
    intl.get().decimal_sign = ',';
    intl.get().thousands_sign = '.';
    EXPECT_EQ(Text(ws, 0, 2, 1), "1234,5");
  }
  EXPECT_EQ(Text(ws, 0, 2, 1), "1234.5");
  // Texts are cut to the length asked for.
  ASSERT_TRUE(WorksheetSetText(ws, 0, 2, 0, "abcdefgh"));
  WorksheetGetText(ws, 0, 2, 0, buffer, 3);
  EXPECT_STREQ(buffer, "abc");
  WorksheetDelete(ws);
}

TEST(CellStore, SwapAndCopy) {
  Worksheet* ws = WorksheetCreate(nullptr, 0, 2);
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 0, 0, 1));
  ASSERT_TRUE(WorksheetSetOverlayText(ws, 0, 0, 0, "ov"));
  ASSERT_TRUE(WorksheetSetText(ws, 0, 1, 0, "b"));
  CellFlags f;
  WorksheetGetCell(ws, 0, 1, 0, &f, nullptr, nullptr);
  WorksheetSetCellFlags(ws, 0, 1, 0, f | kCellInRangeFormula);
  ASSERT_TRUE(WorksheetSwapCells(ws, 0, 0, 0, ws, 0, 1, 0));
  EXPECT_EQ(Text(ws, 0, 0, 0), "b");
  EXPECT_EQ(Text(ws, 0, 1, 0), "ov") << "the overlay moves with the value";
  EXPECT_FALSE(CellInRangeFormula(ws, 0, 0, 0));
  EXPECT_TRUE(CellInRangeFormula(ws, 0, 1, 0)) << "the mark stays with its place";

  // Across tables the visible values travel as plain values.
  ASSERT_TRUE(WorksheetSetNumber(ws, 1, 0, 0, 42));
  // The first cell shows ov over the number 1. That visible text arrives in table 1 as a plain
  // text, and 42 goes in under the overlay, which is not moved. A text overlay does not block
  // WorksheetGetNumber, so 42 can be read there.
  ASSERT_TRUE(WorksheetSwapCells(ws, 0, 1, 0, ws, 1, 0, 0));
  EXPECT_EQ(Text(ws, 1, 0, 0), "ov");
  EXPECT_EQ(WorksheetCellIsText(ws, 1, 0, 0), 2);
  double d;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 1, 0, &d) && d == 42) << "the overlay stays over the new value";
  // Both cells must exist: a swap does not create row 50, whereas the copy below does create its
  // target.
  EXPECT_FALSE(WorksheetSwapCells(ws, 0, 0, 0, ws, 0, 50, 0));

  Worksheet* other = WorksheetCreate(nullptr, kNoDataFile, 1);
  ASSERT_TRUE(WorksheetCopyCell(ws, 0, 0, 0, other, 0, 5, 5));
  EXPECT_EQ(Text(other, 0, 5, 5), "b");
  EXPECT_FALSE(WorksheetCopyCell(ws, 0, 9, 9, other, 0, 0, 0));
  // A block moves down within its table.
  ASSERT_TRUE(WorksheetSetNumber(other, 0, 0, 0, 1));
  ASSERT_TRUE(WorksheetSetNumber(other, 0, 1, 0, 2));
  CellRange block{0, 1, kRangeFormBlock, 0, 0, 0, 2, 1};
  // Source rows 0 and 1 overlap target rows 1 and 2. Copying from the top would overwrite the 2 in
  // row 1 before it was read and leave 1 in both targets, so the order of copying matters.
  ASSERT_TRUE(CopyRangeCells(other, block, other, 0, 1, 0));
  EXPECT_TRUE(WorksheetGetNumber(other, 0, 1, 0, &d) && d == 1);
  EXPECT_TRUE(WorksheetGetNumber(other, 0, 2, 0, &d) && d == 2);
  WorksheetDelete(other);
  WorksheetDelete(ws);
}

TEST(CellStore, RangeWalkers) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  ASSERT_TRUE(WorksheetSetText(ws, 0, 0, 0, "label"));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 1, 0, 3));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 2, 0, -4));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 4, 0, 8));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 6, 1, 0));  // rows 3 and 5 of column 0 are empty
  double lo, hi;
  int32_t n;
  CellRange texts{0, 1, kRangeFormBlock, 0, 0, 0, 1, 1};
  // A range without numbers still succeeds, with the count and both bounds at 0, so a caller must
  // look at the count before using the bounds.
  EXPECT_TRUE(RangeMinMax(ws, texts, &lo, &hi, &n));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
  CellRange column{0, 1, kRangeFormColumn, 0, 1, 0, 5, 1};
  EXPECT_TRUE(RangeMinMax(ws, column, &lo, &hi, &n));
  // Rows 1 to 5 hold 3, -4, empty, 8, empty. Taking the empty cells as zeros would give the same
  // bounds, so the count of 3 is what shows they were skipped.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(lo, -4);
  EXPECT_EQ(hi, 8);
  // Three numbers and two empty cells: five slots, three numbers.
  HGLOBAL block;
  ASSERT_TRUE(CollectRangeNumbers(ws, CellRange{0, 1, kRangeFormColumn, 0, 1, 0, 5, 1}, &block, &n));
  EXPECT_EQ(n, 3);
  // The block has room for every cell of the range, 5 x 8 = 40 bytes, but the numbers are packed
  // at the front and only the first n slots count. The caller owns the block and frees it.
  EXPECT_EQ(GlobalSize(block), 5u * 8);
  {
    DataLock<const double> v(block);
    EXPECT_EQ(v.get()[0], 3);
    EXPECT_EQ(v.get()[1], -4);
    EXPECT_EQ(v.get()[2], 8);
  }
  GlobalFree(block);
  ASSERT_TRUE(CollectRangeNumbers(ws, texts, &block, &n));
  // Without numbers no block is handed out, so there is nothing to free.
  EXPECT_FALSE(block);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(RangeCountCells(ws, CellRange{0, 1, kRangeFormBlock, 0, 0, 0, 7, 2}, &n));
  // The five are the label, 3, -4, 8 and the stored 0; a zero is not an empty cell.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(RangeHasTextCell(ws, column), 0);
  EXPECT_EQ(RangeHasTextCell(ws, CellRange{0, 1, kRangeFormBlock, 0, 0, 0, 5, 2}), 1);

  // Offsets clamp at the absolute ends.
  CellRange abs{0, 1, kRangeFormCell, 0, 1, 0, 3, 1};
  int t, c;
  int32_t r;
  // Row 1 + 7 = 8 is held at the range's last row, 3, and column 0 - 2 at its only column, 0. The
  // row offset -5 below is held at row 1, which contains 3.
  RangeCellAddress(abs, 0, 7, -2, &t, &r, &c);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(c, 0);
  EXPECT_TRUE(RangeGetNumber(ws, &abs, 0, -5, 0, &lo));
  EXPECT_EQ(lo, 3);
  char text[8];
  // The 4 includes the terminator, so three letters fit; WorksheetGetText counts characters
  // without it.
  EXPECT_TRUE(RangeGetText(ws, &texts, 0, 0, 0, text, 4));
  EXPECT_STREQ(text, "lab");
  EXPECT_FALSE(RangeGetNumber(ws, nullptr, 0, 0, 0, &lo));
  WorksheetDelete(ws);
}

TEST(CellStore, DefaultWorksheetHoldsTheSample) {
  Worksheet* ws = CreateDefaultWorksheet();
  ASSERT_NE(ws, nullptr);
  ASSERT_EQ(WorksheetTableCount(ws), 1);
  int filled = 0;
  for (int32_t r = 0; r < ws->tables[0].rows; ++r)
    for (int c = 0; c < ws->tables[0].columns; ++c) filled += !WorksheetIsCellEmpty(ws, 0, r, c);
  // One heading, four quarter names and four figures; the corner above the names stays empty.
  EXPECT_EQ(filled, 9);
  EXPECT_EQ(Text(ws, 0, 0, 1), "Sales");
  const char* quarters[] = {"Q1", "Q2", "Q3", "Q4"};
  const double sales[] = {45, 165, 260, 305};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(ws, 0, i + 1, 0), quarters[i]);
    double d;
    EXPECT_TRUE(WorksheetGetNumber(ws, 0, i + 1, 1, &d));
    EXPECT_EQ(d, sales[i]);
  }
  EXPECT_EQ(WorksheetGetFileType(ws), kNoDataFile);
  WorksheetDelete(ws);
}

TEST(CellStore, DeletingTablesAndContentsFreesTheirItems) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 2);
  const UINT free_space = SubHeapFreeSpace(ws->sub_heap);
  ASSERT_TRUE(WorksheetSetText(ws, 1, 3, 3, "gone with the table"));
  ASSERT_TRUE(WorksheetSetOverlayNumber(ws, 1, 0, 0, 1));
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 0, 0, 1));
  ASSERT_TRUE(WorksheetDeleteTable(ws, 1));
  EXPECT_EQ(WorksheetTableCount(ws), 1);
  // Table 0 still holds a number, yet all the space is back: plain numbers take nothing from the
  // sub-heap, and the deleted table's text was released.
  EXPECT_EQ(SubHeapFreeSpace(ws->sub_heap), free_space);
  EXPECT_FALSE(WorksheetDeleteTable(ws, 1));
  EXPECT_TRUE(WorksheetClearAllCells(ws));
  EXPECT_EQ(ws->tables[0].rows, 0);
  // Emptied for a new read, the worksheet keeps its heap and gets it back whole.
  ASSERT_TRUE(WorksheetSetText(ws, 0, 2, 2, "read before"));
  ASSERT_TRUE(WorksheetSetOverlayText(ws, 0, 2, 3, "typed over"));
  const size_t blocks = win::GlobalBlockCount();
  EXPECT_TRUE(WorksheetFreeContents(ws));
  EXPECT_EQ(WorksheetTableCount(ws), 0);
  EXPECT_EQ(SubHeapFreeSpace(ws->sub_heap), free_space);
  EXPECT_EQ(win::GlobalBlockCount(), blocks - 3) << "the table's three arrays";
  WorksheetDelete(ws);
}

}  // namespace

namespace {

TEST(CellStore, AFullSubHeapRefusesTexts) {
  win::test::MessageBoxRecorder boxes;
  // Answers in advance, so the out-of-memory message does not wait for a user.
  boxes.Answer(IDOK);
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  const std::string text(200, 't');
  int stored = 0;
  while (WorksheetSetText(ws, 0, stored, 0, text.c_str())) ++stored;
  // 65536 / 200 is about 327 texts before any overhead, hence the upper bound; the lower one
  // leaves room for bookkeeping.
  EXPECT_GT(stored, 250);
  EXPECT_LT(stored, 330) << "about 64 KB of texts";
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
  // The refused store changed nothing; numbers still go in.
  EXPECT_FALSE(WorksheetGetCell(ws, 0, stored, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(Text(ws, 0, stored - 1, 0), text);
  EXPECT_TRUE(WorksheetSetNumber(ws, 0, stored, 0, 1.0));
  // Overwriting a text with a shorter one still works: the old one is freed after.
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 0, 0, 2.0));
  EXPECT_TRUE(WorksheetSetText(ws, 0, 1, 0, "short"));
  WorksheetDelete(ws);
}

TEST(CellStore, AStoreTooFarOutFailsCleanly) {
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 3, 0, 1.0));
  // Neither index passes its limit, so this is refused for lack of memory and not by a range
  // check: the table would span more than 134 million rows.
  EXPECT_FALSE(WorksheetSetNumber(ws, 0, kMaxRow, kMaxColumn, 2.0));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
  EXPECT_EQ(ws->tables[0].rows, 4) << "the old layout stays";
  EXPECT_EQ(ws->tables[0].row_capacity, 512);
  double d;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 3, 0, &d));
  EXPECT_EQ(d, 1.0);
  WorksheetDelete(ws);
}

}  // namespace

namespace {

TEST(CellStore, AGrowthThatRunsOutOfMemoryKeepsTheOldLayout) {
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int32_t r = 0; r < 20; ++r) ASSERT_TRUE(WorksheetSetNumber(ws, 0, r, 0, r));
  // The value array's reallocation fails after the flag array grew.
  win::faults::FailNth(win::faults::Kind::Global, 2);
  // Column 4 needs a stride of 5, so the arrays have to be enlarged. The stride may change only
  // when all of them have grown; otherwise flags and values would follow different layouts.
  EXPECT_FALSE(WorksheetSetNumber(ws, 0, 3, 4, 99));
  win::faults::Reset();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
  EXPECT_EQ(ws->tables[0].stride, 1);
  EXPECT_EQ(ws->tables[0].columns, 1);
  for (int32_t r = 0; r < 20; ++r) {
    double d;
    // The flag array had already grown when the failure came, so reading every row shows that its
    // contents still follow the old stride.
    ASSERT_TRUE(WorksheetGetNumber(ws, 0, r, 0, &d));
    EXPECT_EQ(d, r);
  }
  // The next store grows as usual.
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 3, 4, 99));
  double d;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 19, 0, &d) && d == 19);
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 3, 4, &d) && d == 99);
  WorksheetDelete(ws);
}

}  // namespace

namespace {

// GlobalFlags keeps the lock count in its low bits, which GMEM_LOCKCOUNT masks out.
int LockCount(HGLOBAL h) { return static_cast<int>(GlobalFlags(h) & GMEM_LOCKCOUNT); }

// Pinned tables keep their arrays locked; growth, new and deleted tables
// meanwhile must neither read stale arrays nor leave a lock behind.
TEST(CellStore, PinnedTablesFollowGrowthAndDeletion) {
  const int64_t blocks = win::CensusCount("global");
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  ASSERT_TRUE(WorksheetSetNumber(ws, 0, 0, 0, 1.0));
  WorksheetPinTables(ws);
  WorksheetPinTables(ws);  // nested
  // Two pins give one lock: nesting is counted apart from the array's own lock, which is released
  // with the last pin.
  EXPECT_EQ(LockCount(ws->tables[0].value_array), 1);
  // Rows past the capacity, then columns past the stride, move the arrays.
  for (int32_t r = 1; r < 3000; ++r) ASSERT_TRUE(WorksheetSetNumber(ws, 0, r, 0, r + 1.0));
  for (int c = 1; c < 40; ++c) ASSERT_TRUE(WorksheetSetNumber(ws, 0, 2999, c, 100.0 + c));
  ASSERT_TRUE(WorksheetSetNumber(ws, 2, 5, 5, 7.0));  // adds tables 1 and 2, pinned too
  EXPECT_EQ(LockCount(ws->tables[2].flag_array), 1);
  // Deleting table 1 moves table 2 down to index 1, where the 7 is read at the end.
  ASSERT_TRUE(WorksheetDeleteTable(ws, 1));
  WorksheetUnpinTables(ws);
  EXPECT_EQ(LockCount(ws->tables[0].value_array), 1) << "still pinned once";
  WorksheetUnpinTables(ws);
  for (int t = 0; t < WorksheetTableCount(ws); ++t)
    for (HGLOBAL h : {ws->tables[t].flag_array, ws->tables[t].value_array, ws->tables[t].overlay_array})
      EXPECT_EQ(LockCount(h), 0) << t;
  double d = 0;
  // Samples rows 0, 499 and so on up to 2994, across several capacity steps; row r was given r +
  // 1.
  for (int32_t r = 0; r < 3000; r += 499) EXPECT_TRUE(WorksheetGetNumber(ws, 0, r, 0, &d) && d == r + 1.0) << r;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 2999, 39, &d) && d == 139.0);
  EXPECT_TRUE(WorksheetGetNumber(ws, 1, 5, 5, &d) && d == 7.0);
  WorksheetDelete(ws);
  EXPECT_EQ(win::CensusCount("global"), blocks) << "the deleted table's arrays were freed";
}

}  // namespace
