// Data variables and curve roles: scan modes, element cells, the stored
// record, sums and extents over a document's worksheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

// The document comes from its member initializer, so it exists before the constructor body asks
// for a worksheet. Roles and element overrides are registered before the first worksheet is made.
// The destructor deletes only the document; no test here frees the worksheet itself.
struct Doc {
  Doc() {
    RegisterCurveRoles();
    RegisterElementOverrides();
    sheet = DocFindOrAddWorksheet(nullptr, doc);
  }
  ~Doc() { delete doc; }
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet = nullptr;
};

// Builds a block range from an otherwise zeroed record, so the first table is 0 unless a test sets
// it. A count of -1 leaves that direction open instead of giving it a length.
CellRange Block(int32_t row, int16_t column, int32_t rows, int16_t columns, uint8_t tables = 1) {
  CellRange r{};
  r.table_count = tables;
  r.flags = kRangeFormBlock;
  r.first_row = row;
  r.first_column = column;
  r.row_count = rows;
  r.column_count = columns;
  return r;
}

// A variable of the document's first worksheet.
CCurveRole Role(Doc& d, const CellRange& range) {
  CCurveRole v;
  SetDataVariableSheet(0, &v);
  SetDataVariableRange(d.doc, range, &v);
  return v;
}

}  // namespace

TEST(DataVariables, ScanFollowsTheRangeShape) {
  Doc d;
  WorksheetSetNumber(d.sheet, 0, 29, 12, 1.0);  // the sheet reaches row 29
  CCurveRole v = Role(d, Block(3, 5, 10, 3));
  EXPECT_EQ(GetCategoryCount(d.doc, &v), 10);
  EXPECT_EQ(GetSeriesCount(d.doc, &v), 3);
  // Points step down the rows and series step across the columns, so series 2, point 4 is row 7,
  // column 7.
  EXPECT_EQ(VariableRowOf(2, 4, &v), 3 + 4);
  EXPECT_EQ(VariableColumnOf(2, 4, &v), 5 + 2);
  EXPECT_EQ(VariableRowOf(0, 12, &v), 3 + 9);  // past the end: the last row

  // A range one row high turns the scan: its five cells become five points of one series, not five
  // series of one point.
  CCurveRole row = Role(d, Block(3, 5, 1, 5));
  EXPECT_EQ(row.PointDim(), ScanDim::Columns);
  EXPECT_EQ(GetCategoryCount(d.doc, &row), 5);
  EXPECT_EQ(GetSeriesCount(d.doc, &row), 1);

  // An open range has no last row of its own to stop at, so point 12 is row 15. Its count comes
  // from the sheet instead: 29 - 3 + 1 = 27.
  CCurveRole open = Role(d, Block(3, 5, -1, 3));
  EXPECT_EQ(VariableRowOf(0, 12, &open), 3 + 12);
  EXPECT_EQ(GetCategoryCount(d.doc, &open), 27);  // follows the sheet: rows 3-29

  SwapScanRowsColumns(&v);
  EXPECT_EQ(v.PointDim(), ScanDim::Columns);
  EXPECT_EQ(v.SeriesDim(), ScanDim::Rows);
}

TEST(DataVariables, AddressesStayInsideTheStore) {
  CCurveRole v;
  // Both open counts start just short of the ends of the store, so nearly any step runs past them.
  v.given = Block(kMaxRow - 2, kMaxColumn - 1, -1, -1, kOpenTables);
  v.given.first_table = 250;
  // The point dimension sits in the low bits and the series dimension above it, shifted by
  // kScanSeriesShift.
  v.scanFlags = static_cast<uint8_t>(ScanDim::Tables) | (static_cast<uint8_t>(ScanDim::Rows) << kScanSeriesShift);
  EXPECT_EQ(VariableTableOf(0, 2000000000, &v), kMaxTable);
  EXPECT_EQ(VariableRowOf(32767, 0, &v), kMaxRow);
  EXPECT_EQ(VariableColumnOf(32767, 2000000000, &v), kMaxColumn - 1);  // columns single: the first
  v.scanFlags = static_cast<uint8_t>(ScanDim::Columns) | (static_cast<uint8_t>(ScanDim::Columns) << kScanSeriesShift);
  // With points and series both on columns, the two indices together exceed what 32 bits can hold,
  // yet the answer must still be the last column.
  EXPECT_EQ(VariableColumnOf(32767, 2147483647, &v), kMaxColumn);
  // Rows are not scanned under these flags, so the first row comes back whatever the indices are,
  // negative ones included.
  EXPECT_EQ(VariableRowOf(-5, -9, &v), kMaxRow - 2);
}

TEST(DataVariables, LongRangesCapTheSeriesCount) {
  Doc d;
  WorksheetSetNumber(d.sheet, 0, 39999, 0, 1.0);
  CCurveRole v = Role(d, Block(0, 0, 40000, 2));
  SetAutomaticScan(0, &v);
  // Clears the low four bits, which hold both scan dimensions, and keeps the other flags. Series
  // now run down the 40000 rows, and the count stops at 32767, the largest signed 16-bit value.
  v.scanFlags = static_cast<uint8_t>((v.scanFlags & ~0x0F) | static_cast<uint8_t>(ScanDim::Columns) |
                                     (static_cast<uint8_t>(ScanDim::Rows) << kScanSeriesShift));
  EXPECT_EQ(GetSeriesCount(d.doc, &v), 32767);
}

TEST(DataVariables, RecordRoundTripsExactly) {
  // The fixed seed makes a failure repeatable, and the loop index printed with it identifies the
  // record.
  std::mt19937 rng(1789);
  for (int i = 0; i < 200; ++i) {
    CurveRoleRecord in;
    auto* bytes = reinterpret_cast<unsigned char*>(&in);
    for (size_t b = 0; b < sizeof in; ++b) bytes[b] = static_cast<unsigned char>(rng());
    // Only these two fields are set before the round trip. Every other byte is random and must
    // come back unchanged, because the comparison covers the whole record.
    in.zero5 = in.zero25 = 0;
    CCurveRole role;
    CurveRoleFromRecord(in, &role);
    CurveRoleRecord out;
    CurveRoleToRecord(&out, role);
    ASSERT_EQ(std::memcmp(&in, &out, sizeof in), 0) << i;
    // Any record addresses inside the store.
    for (int k = 0; k < 8; ++k) {
      int s = static_cast<int16_t>(rng());
      int32_t p = static_cast<int32_t>(rng());
      int t = VariableTableOf(s, p, &role);
      int32_t r = VariableRowOf(s, p, &role);
      int c = VariableColumnOf(s, p, &role);
      ASSERT_TRUE(t >= 0 && t <= kMaxTable && r >= 0 && r <= kMaxRow && c >= 0 && c <= kMaxColumn);
    }
  }
}

TEST(DataVariables, RolesAreFoundOrAddedByTheirIds) {
  CurvePtrArray roles;
  EXPECT_EQ(GetOrAddCurveRole(3, &roles), 0);
  EXPECT_EQ(GetOrAddCurveRole(5, &roles), 1);
  // Asking again for id 3 returns the entry made first, so no second one is added.
  EXPECT_EQ(GetOrAddCurveRole(3, &roles), 0);
  CurveRoleRecord rec{};
  rec.roleId = 5;
  rec.roleCode = 34;
  rec.secondIdWord = 9;
  // Id 5 is already at index 1, so the record goes into that entry. Id 7 is new and is appended at
  // index 2.
  EXPECT_EQ(AddCurveRoleFromRecord(rec, &roles), 1);
  rec.roleId = 7;
  EXPECT_EQ(AddCurveRoleFromRecord(rec, &roles), 2);
  // Both records carry code 34 and second word 9, so indices 1 and 2 both match; the search gives
  // the first.
  EXPECT_EQ(FindById(34, RoleKey::RoleCode, &roles), 1);
  EXPECT_EQ(FindById(9, RoleKey::SecondIdWord, &roles), 1);
  EXPECT_EQ(FindById(4, RoleKey::RoleId, &roles), -1);
  DeleteArrayObjects(&roles);
  EXPECT_TRUE(roles.items.empty());
}

TEST(DataVariables, AWorksheetThatIsNotThereReadsNothing) {
  Doc d;
  WorksheetSetNumber(d.sheet, 0, 0, 0, 4.0);
  CCurveRole v = Role(d, Block(0, 0, 1, 1));
  // The document holds only worksheet 0. Cell (0, 0) has a number, so a count of 0 shows that no
  // other sheet was read in place of the absent one.
  v.sheetNumber = 9;
  double sum = 1.0, lo = 1.0, hi = 1.0;
  EXPECT_EQ(SumPointAcrossSeries(d.doc, HGLOBAL(), 5, 0, 0, &sum, &v), 0);
  EXPECT_EQ(DataVariableExtents(d.doc, HGLOBAL(), 0, -1, 0, &lo, &hi, &sum, &v), 0);
}

TEST(DataVariables, SumsAndExtentsSkipHiddenAndNonFiniteNumbers) {
  Doc d;
  // Three series (columns 1-3) of two points (rows 1-2).
  const double values[2][3] = {{1.0, 2.0, 4.0}, {8.0, 16.0, 32.0}};
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < 3; ++s) WorksheetSetNumber(d.sheet, 0, 1 + p, 1 + s, values[p][s]);
  CCurveRole v = Role(d, Block(1, 1, 2, 3));
  HGLOBAL curve = DocNewObject(d.doc, OBJ_CURVE, 0, 0, 0);
  HGLOBAL data = PageObjGetData(curve);
  double sum = 0.0;
  // Adds series 0 up to series 1 at point 0: 1 + 2 = 3.
  EXPECT_EQ(SumPointAcrossSeries(d.doc, data, 1, 0, 0, &sum, &v), 1);
  EXPECT_EQ(sum, 3.0);
  {
    DataLock<CurveRecord> r(data);
    CurvePtrArray* list = CurveOverrideList(r.get());
    int i = FindOrAddOverride(0, 1, 0, 0, list);
    ASSERT_GE(i, 0);
    // Hides the cell holding 2.0, so the same sum drops from 3 to 1. The braces end the lock
    // before the curve data is used again.
    OverrideAt(list, i)->record.elementMask |= kElemFlag2 | kElemFlag2Value;
  }
  EXPECT_EQ(SumPointAcrossSeries(d.doc, data, 1, 0, 0, &sum, &v), 1);
  EXPECT_EQ(sum, 1.0);
  EXPECT_EQ(SumPointAcrossSeries(d.doc, data, 1, 1, 0, &sum, &v), 1);  // the other side: not hidden
  EXPECT_EQ(sum, 3.0);

  double lo, hi;
  // Series -1 takes in all series. Six cells less the hidden 2.0 leave five: 1 + 4 + 8 + 16 + 32 =
  // 61.
  EXPECT_EQ(DataVariableExtents(d.doc, data, 0, -1, 0, &lo, &hi, &sum, &v), 5);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 32.0);
  EXPECT_EQ(sum, 61.0);
  // The NaN replaces 1.0 and the infinity replaces 32.0. With 2.0 still hidden, 4, 8 and 16
  // remain.
  WorksheetSetNumber(d.sheet, 0, 1, 1, std::numeric_limits<double>::quiet_NaN());
  WorksheetSetNumber(d.sheet, 0, 2, 3, std::numeric_limits<double>::infinity());
  EXPECT_EQ(DataVariableExtents(d.doc, data, 0, -1, 0, &lo, &hi, &sum, &v), 3);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 16.0);
  // Stacked: each point's value is the sum up to its series.
  EXPECT_EQ(DataVariableExtents(d.doc, data, 0, 2, 1, &lo, &hi, &sum, &v), 2);
  // Point 0 has only its 4 left, and point 1 stacks 8 + 16 = 24, so skipped cells add nothing to a
  // stack.
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 24.0);

  CCurveRole empty = Role(d, Block(100, 1, 3, 3));
  // Presetting the outputs to 7 shows that they are written as zero even when the range, far below
  // the data, holds no number.
  lo = hi = sum = 7.0;
  EXPECT_EQ(DataVariableExtents(d.doc, data, 0, -1, 0, &lo, &hi, &sum, &empty), 0);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
  EXPECT_EQ(sum, 0.0);
}
