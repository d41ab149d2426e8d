// A curve side's bound roles, their shapes and totals, point values with
// stacking, the context's axes, the curve variables, value vectors and the
// range readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calc/DataVariable.h"
#include "calc/FormulaPass.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "gfx/SceneCapture.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

// Text of the last message box. It outlives a test, so a test that expects a message clears it
// first.
std::string g_lastMessage;
// Answers IDOK at once, so a message raised by the code under test does not wait for a user.
int RecordMessage(HWND, LPCSTR text, LPCSTR, UINT) {
  g_lastMessage = text;
  return IDOK;
}

// Document with one worksheet and one graph, which the tests fill with cells and curves. The curve
// variables are global, so they are reset here to keep one test's values out of the next. The
// message handler is global too and is taken out again by the destructor.
struct Doc {
  Doc() {
    RegisterCurveRoles();
    RegisterElementOverrides();
    ResetCurveVariables();
    win::SetMessageBoxHandler(RecordMessage);
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
  }
  ~Doc() {
    win::SetMessageBoxHandler(nullptr);
    delete doc;
  }
  // A curve of the graph on the first worksheet, its roles from the table.
  HGLOBAL Curve(int kind) {
    // The kind has to be set before BuildCurveRoles, since the roles come from that kind's table.
    // The lock on the record ends with its block, before the calls that work on the same handle.
    HGLOBAL c = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL data = PageObjGetData(c);
    {
      DataLock<CurveRecord> r(data);
      r->curveKind[0] = static_cast<uint8_t>(kind);
    }
    CurveSetSourceSheet(data, 0);
    BuildCurveRoles(data, -1, 0);
    return c;
  }
  // Rows 1.. of columns 1.. hold numbers; row 0 and column 0 their labels.
  void Fill(int rows, int columns) {
    // A cell's number is row * 10 + column, so an expected value names its cell: 52 is row 5,
    // column 2. That reading holds for up to nine columns.
    for (int c = 0; c <= columns; ++c) WorksheetSetText(sheet, 0, 0, c, "name");
    for (int r = 1; r <= rows; ++r) {
      WorksheetSetText(sheet, 0, r, 0, "category");
      for (int c = 1; c <= columns; ++c) WorksheetSetNumber(sheet, 0, r, c, r * 10 + c);
    }
  }
  // Member initializers run before the constructor body, so the document exists by the time the
  // worksheet and the graph are added to it.
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet = nullptr;
  HGLOBAL graph;
};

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

// Overwrites the range of the role with this slot. The index found is used unchecked, so the
// curve's kind must have the slot and its roles must already be built. Set the range before taking
// the Snapshot that is to show it.
void SetRoleRange(HGLOBAL curve, int slot, const CellRange& range) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
  RoleAt(roles, FindById(slot, RoleKey::RoleId, roles))->given = range;
}

// The side-0 data of a curve, released with the context.
struct Snapshot {
  // Builds the context first, then the data from it, and keeps the data locked so that d can be
  // read directly. The destructor goes the other way: unlock, release the data, free the context.
  // d is therefore valid only while the Snapshot lives.
  Snapshot(ChartDoc* doc, HGLOBAL curve) {
    context = CurveContextBuild(doc, curve);
    handle = GetCurveData(context, 0);
    d = static_cast<CurveData*>(GlobalLock(handle));
  }
  ~Snapshot() {
    if (handle) GlobalUnlock(handle);
    ReleaseCurveData(handle);
    CurveContextFree(context);
  }
  HGLOBAL context, handle;
  CurveData* d;
};

// The drawing calls do nothing; what counts is that a capture is set in the draw context, which
// changes the point step.
struct Recorder : SceneCapture {
  void MoveTo(double, double, double) override {}
  void LineTo(double, double, double) override {}
  void NewPath() override {}
  void ClosePath() override {}
  void Stroke() override {}
  void Fill() override {}
  void Symbol(double, double, double, int, int, int, int) override {}
};

}  // namespace

TEST(CurveData, LinesBindTheirDefaultRanges) {
  Doc d;
  d.Fill(10, 3);
  Snapshot s(d.doc, d.Curve(0));
  ASSERT_NE(s.d, nullptr);
  // With no X range bound, the x of a point is its index, as the point read below shows.
  EXPECT_EQ(s.d->present & kPresentX, 0);
  EXPECT_EQ(s.d->present & (kPresentY | kPresentLabels | kPresentColors | kPresentLegend),
            kPresentY | kPresentLabels | kPresentColors | kPresentLegend);
  EXPECT_EQ(s.d->shapes[kBindY], 1);
  EXPECT_EQ(s.d->seriesCounts[kBindY], 3);
  EXPECT_EQ(s.d->pointCounts[kBindY], 10);
  EXPECT_EQ(s.d->shapes[kBindLegend], 1);
  EXPECT_EQ(s.d->seriesCounts[kBindLegend], 3);
  EXPECT_EQ(s.d->totalSeries, 3);
  EXPECT_EQ(s.d->totalPoints, 10);
  EXPECT_EQ(s.d->pairing & kPairXY, kPairXY);
  EXPECT_EQ(s.d->pointStep, 1);
  // Series 1, point 4: row 5, column 2; x is the point index.
  CurveDataSetPoint(s.d, 1);
  double x, y, z;
  EXPECT_EQ(GetCurvePointXYZ(s.d, 4, &x, &y, &z), 1);
  EXPECT_EQ(x, 4.0);
  EXPECT_EQ(y, 52.0);
  EXPECT_EQ(z, 0.0);
  CurveDataPointCell(s.d, 1, 4);
  EXPECT_EQ(PointEditCell().row, 5);
  EXPECT_EQ(PointEditCell().column, 2);
  // A negative index is refused with 0 instead of reading a cell above the range.
  EXPECT_EQ(GetCurvePointXYZ(s.d, -1, &x, &y, &z), 0);
}

TEST(CurveData, XYSeriesPairUp) {
  Doc d;
  d.Fill(10, 3);
  HGLOBAL curve = d.Curve(4);
  // One X column of 10 rows stands against three Y columns of 8 rows. The curve gets three series
  // and the shorter length, 8 points, and all three series share the single X column, so its
  // series position stays 0 while Y moves to 2.
  SetRoleRange(curve, 0, Block(1, 0, 10, 1));
  SetRoleRange(curve, 2, Block(1, 1, 8, 3));
  Snapshot s(d.doc, curve);
  EXPECT_EQ(s.d->totalSeries, 3);
  EXPECT_EQ(s.d->totalPoints, 8);
  CurveDataSetPoint(s.d, 2);
  EXPECT_EQ(s.d->seriesPos[kBindX], 0);
  EXPECT_EQ(s.d->seriesPos[kBindY], 2);
  double x, y, z;
  // Written after the snapshot was taken, yet the read below sees it: point values come from the
  // sheet, not from a copy. Point 2 lies in row 1 + 2 = 3, and series 2 of Y in column 1 + 2 = 3,
  // hence 33.
  WorksheetSetNumber(d.sheet, 0, 3, 0, 7.5);
  EXPECT_EQ(GetCurvePointXYZ(s.d, 2, &x, &y, &z), 1);
  EXPECT_EQ(x, 7.5);
  EXPECT_EQ(y, 33.0);
  EXPECT_EQ(GetCurvePointXYZ(s.d, 0, &x, &y, &z), 0);  // "category" is no number
  EXPECT_EQ(x, 0.0);
}

TEST(CurveData, ShapesOfRanges) {
  // Shape 0 is a single cell, 1 has points down the rows, 2 along a row and 3 across the tables.
  // In the last case 2046 columns * 254 tables = 519684 series, which is held at 32767, the
  // largest int16_t. A block of several rows and columns gives no legend entries.
  struct Case {
    CellRange range;
    int shape, series, points;
    int legendShape, legendSeries, legendPoints;
  } cases[] = {
      {Block(0, 1, 1, 5), 2, 1, 5, 1, 5, 1},
      {Block(0, 0, 1, 1), 0, 1, 1, 1, 1, 1},
      {CellRange{}, 0, 0, 1, 1, 0, 0},
      {Block(0, 0, 10, 3), 1, 3, 10, 3, 0, 1},
      {Block(0, 0, 1, 1, 4), 3, 1, 4, 1, 4, 1},
      {Block(0, 0, 40000, 2046, 254), 1, 32767, 40000, 3, 0, 254},  // never a negative count
  };
  for (const Case& c : cases) {
    int16_t shape, series;
    int32_t points;
    RangeShape(c.range, &shape, &series, &points);
    EXPECT_EQ(shape, c.shape);
    EXPECT_EQ(series, c.series);
    EXPECT_EQ(points, c.points);
    LegendRangeShape(c.range, &shape, &series, &points);
    EXPECT_EQ(shape, c.legendShape);
    EXPECT_EQ(series, c.legendSeries);
    EXPECT_EQ(points, c.legendPoints);
  }
  uint8_t t;
  int32_t r;
  int16_t col;
  // Across tables the series index counts down the rows first: with 4 rows, series 5 is column 5 /
  // 4 = 1 and row 5 % 4 = 1, while point 2 selects table 2.
  PointIndexToCell(Block(0, 0, 4, 2, 3), 3, 5, 2, &t, &r, &col);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(t, 2);
  // Offsets near the limits saturate, never wrap.
  PointIndexToCell(Block(0, 0, 2, 2, 255), 3, 0, 100000, &t, &r, &col);
  EXPECT_EQ(t, 255);
  PointIndexToCell(Block(0, 0, 2, 32767), 2, 0, 2000000000, &t, &r, &col);
  EXPECT_EQ(col, 32767);
}

TEST(CurveData, StackedValuesAddTheSeriesBelow) {
  Doc d;
  HGLOBAL curve = d.Curve(0);
  HGLOBAL data = PageObjGetData(curve);
  const double values[] = {1, 2, 3, 4};
  for (int s = 0; s < 4; ++s) WorksheetSetNumber(d.sheet, 0, 1, 1 + s, values[s]);
  CellRange three = Block(1, 1, 2, 3), four = Block(1, 1, 2, 4);
  double v;
  // Series 2 at row 1 adds the values of series 0 to 2: 1 + 2 + 3 = 6.
  StackedPointValue(d.sheet, data, three, 1, 2, 3, 2, 0, 0, &v);
  EXPECT_EQ(v, 6.0);
  {
    DataLock<CurveRecord> r(data);
    r->curveFlags |= 0x03;  // stacked to 100 %
  }
  // The whole stack is 1 + 2 + 3 + 4 = 10, so the running sum of 6 becomes 60 percent.
  StackedPointValue(d.sheet, data, four, 1, 2, 4, 2, 0, 0, &v);
  EXPECT_EQ(v, 60.0);
  // The values 0, 2, 0, -2 add up to 0, which cannot serve as the divisor for a percentage.
  for (int s = 0; s < 4; ++s) WorksheetSetNumber(d.sheet, 0, 1, 1 + s, s == 1 ? 2.0 : (s == 3 ? -2.0 : 0.0));
  StackedPointValue(d.sheet, data, four, 1, 2, 4, 2, 0, 0, &v);
  EXPECT_EQ(v, 2.0);  // a total of 0 keeps the sum
}

TEST(CurveData, CaptureStepsLongCurves) {
  Doc d;
  d.Fill(100, 1);
  Recorder recorder;
  // Stepping depends on this global pointer, so it has to be set before the snapshots and the
  // curve variables are made.
  AppDrawContext().capture = &recorder;
  HGLOBAL curve = d.Curve(0);
  {
    Snapshot s(d.doc, curve);
    // While capturing, 100 points are thinned to every sixth; the 16 points set further down keep
    // a step of 1.
    EXPECT_EQ(s.d->pointStep, 6);
  }
  SetRoleRange(curve, 2, Block(1, 1, 16, 1));
  {
    Snapshot s(d.doc, curve);
    EXPECT_EQ(s.d->pointStep, 1);
  }
  PrepareCurveVariables(d.doc, PageObjGetData(curve), 0);
  EXPECT_EQ(CurveVars().categoryCount, 100);  // the axis labels: column 0 from row 1
  // Categories are stepped by their own count: 100 labels give 6 although the 16 data points need
  // no step.
  EXPECT_EQ(CurveVars().categoryStep, 6);
  EXPECT_EQ(CurveVars().captureStep, 1);
  // The recorder is a local of this test, so the global pointer must be cleared before it goes out
  // of scope.
  AppDrawContext().capture = nullptr;
}

TEST(CurveData, ContextFindsTheAxesOfTheCurve) {
  Doc d;
  HGLOBAL first = DocNewObject(d.doc, OBJ_AXIS, 0, 0, 0);
  // Created with a last argument of 1, this axis is not counted when an axis number is looked up:
  // number 2 below gives the third object, not this one.
  HGLOBAL undo = DocNewObject(d.doc, OBJ_AXIS, 0, 0, 1);
  HGLOBAL second = DocNewObject(d.doc, OBJ_AXIS, 0, 0, 0);
  for (HGLOBAL a : {first, undo, second}) {
    DataLock<AxisRecord> r(PageObjGetData(a));
    r->axisType = 0;
  }
  HGLOBAL curve = d.Curve(0);
  HGLOBAL context = CurveContextBuild(d.doc, curve);
  ASSERT_TRUE(context);
  // Changes the axis number after the context was built. The lookups that follow give the new
  // axis, so the number is read from the curve record at each call.
  auto assign = [&](int n) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    r->axisNumber[0] = static_cast<uint8_t>(n);
  };
  assign(2);
  EXPECT_EQ(CurveContextAxis(context, 0), second);
  assign(0);
  EXPECT_EQ(CurveContextAxis(context, 0), first);
  EXPECT_EQ(CurveContextAxis(context, 1), HGLOBAL());
  // A role outside the known ones gives a null handle, below zero as well as far above.
  for (int role : {-1, 7, 40000}) EXPECT_EQ(CurveContextAxis(context, role), HGLOBAL());
  EXPECT_EQ(CurveContextGraph(context), d.graph);
  EXPECT_EQ(CurveContextSideSheet(context, 0), d.sheet);
  CurveContextFree(context);
  // A graph is no curve, so no context is built for it.
  EXPECT_EQ(CurveContextBuild(d.doc, d.graph), HGLOBAL());
  EXPECT_EQ(CurveContextAxis(HGLOBAL(), 0), HGLOBAL());
}

TEST(CurveData, VariablesFollowTheKind) {
  Doc d;
  d.Fill(4, 2);
  HGLOBAL curve = d.Curve(4);
  {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    r->curveFlags |= 0x04;  // degrees
  }
  // The flag is global and is set to false first, so that true can only come from the curve's own
  // 0x04 flag.
  AngleInDegrees = false;
  PrepareCurveVariables(d.doc, PageObjGetData(curve), 0);
  EXPECT_TRUE(AngleInDegrees);
  ASSERT_NE(CurveVars().xVar, nullptr);
  EXPECT_EQ(CurveVars().xVar->roleId, 0);
  EXPECT_EQ(CurveVars().yVar->roleId, 2);
  EXPECT_EQ(CurveVars().seriesVar->roleId, 1);
  EXPECT_EQ(CurveDrawMode(), kDrawModeY);
  EXPECT_EQ(CurveVars().seriesCount, 2);
  AngleInDegrees = false;
  HGLOBAL pie = d.Curve(3);
  PrepareCurveVariables(d.doc, PageObjGetData(pie), 0);
  EXPECT_EQ(CurveDrawMode(), kDrawModePie);
  // The XY curve before had set xVar, so preparing the pie has to clear it rather than leave the
  // old pointer.
  EXPECT_EQ(CurveVars().xVar, nullptr);
}

TEST(CurveReaders, PairsSkipWhatIsNoNumber) {
  Doc d;
  for (int r = 0; r < 10; ++r) WorksheetSetNumber(d.sheet, 0, r, 1, r * 2.0);
  WorksheetSetText(d.sheet, 0, 4, 1, "n/a");
  HGLOBAL hx, hy;
  int32_t n;
  // Row 4 is a text, so its pair is dropped as a whole: x jumps from 3 to 5 and stays in step with
  // y = 2 * x.
  ASSERT_EQ(ReadXYPairs(d.sheet, Block(0, 0, 10, 1), Block(0, 1, 10, 1), kReadIndexAsX, 0, 0, &hx, &hy, &n), 1);
  ASSERT_EQ(n, 9);
  {
    DataLock<double> x(hx), y(hy);
    const double want[] = {0, 1, 2, 3, 5, 6, 7, 8, 9};
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(x.get()[i], want[i]);
      EXPECT_EQ(y.get()[i], want[i] * 2);
    }
  }
  GlobalFree(hx);
  GlobalFree(hy);
  // Without the index flag the X cells are read: column 0 is empty.
  ASSERT_EQ(ReadXYPairs(d.sheet, Block(0, 0, 10, 1), Block(0, 1, 10, 1), 0, 0, 0, &hx, &hy, &n), 1);
  // Reading no pair at all is still a success, and both handles are handed out and must be freed.
  EXPECT_EQ(n, 0);
  GlobalFree(hx);
  GlobalFree(hy);
  // X series 1 does not exist in a range of one column, so the read fails with 0.
  EXPECT_EQ(ReadXYPairs(d.sheet, Block(0, 0, 10, 1), Block(0, 1, 10, 1), 0, 1, 0, &hx, &hy, &n), 0);

  HGLOBAL values, valid;
  // Twelve rows are read though the data ends at row 9, with room for 3 more values, hence 15
  // doubles. The flag is 1 for a number, 2 for a text and 0 for an empty cell. Where there is no
  // number, the value is the point's index: row 4 gives 4.0, not the 8.0 that the text replaced.
  ASSERT_EQ(ReadSeriesValues(d.sheet, Block(0, 1, 12, 1), 0, &values, &valid, &n, 1, 3), 1);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(GlobalSize(values), 15 * sizeof(double));
  {
    DataLock<double> v(values);
    DataLock<uint8_t> f(valid);
    EXPECT_EQ(f.get()[3], 1);
    EXPECT_EQ(f.get()[4], 2);
    EXPECT_EQ(v.get()[4], 4.0);
    EXPECT_EQ(f.get()[11], 0);
    EXPECT_EQ(v.get()[11], 11.0);
  }
  GlobalFree(values);
  GlobalFree(valid);
}

TEST(CurveReaders, AnAbortKeepsWhatWasRead) {
  Doc d;
  for (int r = 0; r < 2000; ++r) WorksheetSetNumber(d.sheet, 0, r, 0, r);
  HGLOBAL hx, hy;
  int32_t n;
  shell::testing::InjectAbortAtPoll(3);
  // An abort is no failure here: the call answers 1 and n counts the points read before the third
  // poll stopped it.
  ASSERT_EQ(ReadXYPairs(d.sheet, Block(0, 0, 2000, 1), Block(0, 0, 2000, 1), 0, 0, 0, &hx, &hy, &n), 1);
  // The abort state is global and would stop later reads if it were left set.
  ClearUserAbort();
  EXPECT_EQ(n, 512);  // polled at points 0, 256 and 512
  {
    DataLock<double> y(hy);
    EXPECT_EQ(y.get()[511], 511.0);
  }
  GlobalFree(hx);
  GlobalFree(hy);
}

TEST(CurveReaders, AlignKeepsRowsValidEverywhere) {
  ValueVector* a = MakeIndexVector(5);
  ValueVector* b = MakeIndexVector(5);
  a->valid[1] = 0;
  // Flag 2 counts as not valid, just like 0, so row 3 drops out of both vectors as row 1 does.
  b->valid[3] = 2;
  ValueVector* both[] = {a, b};
  EXPECT_EQ(AlignValueVectors(both, 2), 3);
  EXPECT_EQ(a->count, 3u);
  EXPECT_EQ(b->count, 3u);
  for (int i = 0; i < 3; ++i) {
    const double want[] = {0, 2, 4};
    EXPECT_EQ(a->values[i], want[i]);
    EXPECT_EQ(b->values[i], want[i]);
  }
  EXPECT_EQ(FreeValueVector(a), 1);
  EXPECT_EQ(FreeValueVector(a), 0);  // stale: refused
  ValueVector* stale[] = {a, b};
  // One stale vector makes the whole call fail, and b stays alive, to be freed below.
  EXPECT_EQ(AlignValueVectors(stale, 2), 0);
  EXPECT_EQ(FreeValueVector(b), 1);
  EXPECT_EQ(ValueVectorNew(0), nullptr);
}

TEST(CurveReaders, AllocationsFromHugeCountsFail) {
  Doc d;
  g_lastMessage.clear();
  EXPECT_EQ(ValueVectorNew(0x7FFFFFFF), nullptr);
  EXPECT_EQ(g_lastMessage, "Insufficient memory");
  g_lastMessage.clear();
  WorksheetSetNumber(d.sheet, 0, 0, 0, 1.0);
  HGLOBAL v, f;
  int32_t n;
  // Two rows plus 0x7FFFFFFF extra values exceed the int32_t range, so the size must not be
  // computed in that type.
  EXPECT_EQ(ReadSeriesValues(d.sheet, Block(0, 0, 2, 1), 0, &v, &f, &n, 0, 0x7FFFFFFF), 0);
  EXPECT_EQ(g_lastMessage, "Insufficient memory");
}

TEST(CurveReaders, CellTextStaysInItsBuffer) {
  Doc d;
  WorksheetSetText(d.sheet, 0, 2, 3, "a long label text");
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  // Row 9 and column 9 lie outside the 3 by 4 block and are held at its last cell, row 2, column
  // 3. A size of 5 leaves four characters and the NUL. The cast allows the address of the
  // temporary to be taken; it lives until the call returns.
  GetRangeCellText(d.sheet, &static_cast<const CellRange&>(Block(0, 0, 3, 4)), 9, 9, buf, 5);
  EXPECT_STREQ(buf, "a lo");
  EXPECT_EQ(buf[5], '#');
  // A range without rows has no last cell to hold at, so the text is empty.
  CellRange none = Block(0, 0, 0, 4);
  GetRangeCellText(d.sheet, &none, 0, 0, buf, sizeof buf);
  EXPECT_STREQ(buf, "");
}

TEST(CurveReaders, FuzzedArgumentsStayInBounds) {
  Doc d;
  WorksheetSetNumber(d.sheet, 0, 3, 3, 1.0);
  // The seed is fixed, so a failing round comes up again on the next run.
  std::mt19937 rng(4242);
  for (int i = 0; i < 2000; ++i) {
    CellRange r;
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    for (size_t b = 0; b < sizeof r; ++b) bytes[b] = static_cast<unsigned char>(rng());
    r.first_row &= 0xFF;
    r.first_column &= 0x7F;
    // The shift varies the magnitude, so small counts occur as well as huge ones, and both signs
    // remain.
    r.row_count = static_cast<int32_t>(rng()) >> (rng() % 31);
    r.column_count = static_cast<int16_t>(static_cast<int16_t>(rng()) >> (rng() % 15));
    int shape = static_cast<int>(rng() % 6) - 1;
    int s = static_cast<int16_t>(rng());
    int32_t p = static_cast<int32_t>(rng());
    double v;
    char text[16];
    RangeReadPointValue(d.sheet, r, shape, s, p, &v);
    RangeReadPointText(d.sheet, r, shape, s, p, text, sizeof text);
    int16_t sh, se;
    int32_t pt;
    RangeShape(r, &sh, &se, &pt);
    ASSERT_GE(se, 0);
    CellRange one;
    RoleSeriesRange(r, shape, s, &one);
    // Adding 0 hands the macro a value, since gtest binds its arguments by reference and would
    // otherwise refer to the field itself.
    ASSERT_LE(one.first_row + 0, kMaxRow);
  }
}

TEST(CurveReaders, AnAbortedAlignLeavesWholeVectors) {
  ValueVector* a = MakeIndexVector(3000);
  ValueVector* b = MakeIndexVector(3000);
  for (int i = 1; i < 3000; i += 2) a->valid[i] = 0;
  ValueVector* both[] = {a, b};
  shell::testing::InjectAbortAtPoll(2);  // polled at rows 0 and 1000
  EXPECT_EQ(AlignValueVectors(both, 2), 0);
  ClearUserAbort();
  // Rows 0-999 were aligned (500 kept), the rest wait in order behind them.
  for (ValueVector* v : both) {
    // The 500 kept rows and the 2000 not yet looked at make 2500. Both vectors are cut alike,
    // though only a had invalid rows, so equal indexes still belong together after the 0 answer.
    EXPECT_EQ(v->count, 2500u);
    EXPECT_EQ(v->values[499], 998.0);
    EXPECT_EQ(v->values[500], 1000.0);
    EXPECT_EQ(v->values[2499], 2999.0);
  }
  FreeValueVector(a);
  FreeValueVector(b);
}

TEST(CurveData, FacesFacingTheViewerAcrossTheWholeDevice) {
  // The view is global. It is replaced by a plain one with unit scale and put back at the end for
  // the tests that follow.
  ViewTransform saved = AppView();
  AppView() = ViewTransform{};
  AppView().mxx = AppView().myy = 1;
  // Corners of the device: the cross product is past 32 bits.
  EXPECT_EQ(IsFaceFrontFacing(-32767, -32767, 0, 32767, -32767, 0, -32767, 32767, 0), 1);
  // The same corners in the opposite order turn the face away. Each product reaches 65534 * 65534
  // = 4294705156, more than a signed 32-bit integer holds.
  EXPECT_EQ(IsFaceFrontFacing(-32767, -32767, 0, -32767, 32767, 0, 32767, -32767, 0), 0);
  EXPECT_EQ(IsFaceFrontFacing(0, 0, 0, 10, 0, 0, 0, 10, 0), 1);
  // Three points on one line span no area and do not count as facing the viewer.
  EXPECT_EQ(IsFaceFrontFacing(0, 0, 0, 10, 0, 0, 20, 0, 0), 0);
  AppView() = saved;
}

TEST(CurveData, PointCellsOfTheSelectedSeries) {
  Doc d;
  d.Fill(10, 3);
  HGLOBAL curve = d.Curve(0);
  {
    DataLock<PageObjectHeader> o(curve);
    o->selSeries = 1;
    o->selSide = 0;
  }
  CellRange x, y, z;
  ASSERT_EQ(GetCurvePointCells(d.doc, curve, &x, &y, &z), 1);
  // Series 1 of the default Y range is column 1 + 1 = 2, and the open row count has become the 10
  // filled rows.
  EXPECT_EQ(y.first_row + 0, 1);
  EXPECT_EQ(y.first_column + 0, 2);
  EXPECT_EQ(y.column_count + 0, 1);
  EXPECT_EQ(y.row_count + 0, 10);
  EXPECT_EQ(GetCurvePointCells(d.doc, d.graph, &x, &y, &z), 0);
}

TEST(CurveReaders, FuzzedReadsAreClean) {
  Doc d;
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 4; ++c) WorksheetSetNumber(d.sheet, 0, r, c, r - c);
  std::mt19937 rng(97);
  // Ranges may start past the 40 rows, 4 columns and single table of the sheet, and their counts
  // may be zero or negative.
  auto range = [&] {
    CellRange r{};
    r.first_table = static_cast<uint8_t>(rng() % 3);
    r.table_count = static_cast<uint8_t>(rng() % 4);
    r.first_row = static_cast<int32_t>(rng() % 50);
    r.first_column = static_cast<int16_t>(rng() % 6);
    r.row_count = static_cast<int32_t>(rng() % 60) - 2;
    r.column_count = static_cast<int16_t>(rng() % 8 - 2);
    return r;
  };
  for (int i = 0; i < 500; ++i) {
    CellRange x = range(), y = range(), z = range();
    int flags = static_cast<int>(rng() % 4);
    int sx = static_cast<int>(rng() % 6) - 1, sy = static_cast<int>(rng() % 6) - 1;
    // The handles start as null, so the loop below can free what was handed out whether or not the
    // read succeeded.
    HGLOBAL hx{}, hy{}, hz{};
    int32_t n = -1;
    if (ReadXYZTriples(d.sheet, x, y, &z, flags, sx, sy, 0, &hx, &hy, &hz, &n)) {
      ASSERT_GE(n, 0);
      ASSERT_LE(static_cast<size_t>(n) * sizeof(double), GlobalSize(hx));
    }
    for (HGLOBAL h : {hx, hy, hz})
      if (h) GlobalFree(h);
    HGLOBAL v{}, f{};
    if (ReadSeriesValues(d.sheet, x, sx, &v, &f, &n, flags & 1, static_cast<int32_t>(rng() % 4))) {
      ASSERT_LE(static_cast<size_t>(n), GlobalSize(f));
    }
    for (HGLOBAL h : {v, f})
      if (h) GlobalFree(h);
  }
}

// A point reads its number; an empty cell, a text and a cell past the data
// read 0.0 and answer 0, in a column and in a single cell alike.
TEST(CurveReaders, OnlyNumbersReadAsValues) {
  Doc d;
  WorksheetSetNumber(d.sheet, 0, 0, 0, 7.5);
  WorksheetSetText(d.sheet, 0, 2, 0, "abc");
  struct Case {
    CellRange range;
    int32_t point;
    int result;
    double value;
  } cases[] = {
      {Block(0, 0, 4, 1), 0, 1, 7.5},  // a number
      {Block(0, 0, 4, 1), 1, 0, 0.0},  // an empty cell
      {Block(0, 0, 4, 1), 2, 0, 0.0},  // a text
      {Block(0, 0, 4, 1), 3, 0, 0.0},  // past the data in use
      {Block(0, 0, 1, 1), 0, 1, 7.5},  // a single number cell
      {Block(2, 0, 1, 1), 0, 0, 0.0},  // a single text cell
  };
  for (const Case& c : cases) {
    int16_t shape, series;
    int32_t points;
    RangeShape(c.range, &shape, &series, &points);
    // Preset to a value no case expects, so a read that answers 0 must still have written 0.0.
    double v = -1.0;
    EXPECT_EQ(RangeReadPointValue(d.sheet, c.range, shape, 0, c.point, &v), c.result)
        << "row " << c.range.first_row << " point " << c.point;
    EXPECT_EQ(v, c.value) << "row " << c.range.first_row << " point " << c.point;
  }
}

// Points read a block at a time give each point's own cell: down a column,
// along a row, across tables, held at an absolute last row or table, past the data;
// NaN where the cell holds no number (text, empty, missing).
TEST(CurveReaders, BlocksOfPointsReadTheirCells) {
  Doc d;
  int added = -1;
  ASSERT_TRUE(WorksheetAddTable(d.sheet, 1, 1, &added));
  ASSERT_EQ(added, 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) WorksheetSetNumber(d.sheet, 0, r, c, 10 * r + c);
  WorksheetSetText(d.sheet, 0, 1, 1, "abc");
  // The overlay number is read in place of the stored 21.
  ASSERT_TRUE(WorksheetSetOverlayNumber(d.sheet, 0, 2, 1, 99.5));
  WorksheetSetNumber(d.sheet, 1, 0, 1, 1000);
  const double n = std::nan("");
  // Rows 1 and 2 with the last row absolute: points past the second repeat row 2, giving 10, 20,
  // 20, 20.
  CellRange held = Block(1, 0, 2, 3);
  held.flags |= kRangeLastRowAbs;
  struct Case {
    const char* name;
    CellRange range;
    int shape, series;
    int32_t first, count;
    std::vector<double> values;
  } cases[] = {
      {"column", Block(0, 1, 4, 3), 1, 0, 0, 6, {1, n, 99.5, 31, n, n}},
      {"second column from point 1", Block(0, 0, 4, 3), 1, 2, 1, 3, {12, 22, 32}},
      {"row", Block(2, 0, 2, 3), 2, 1, 0, 4, {30, 31, 32, n}},
      {"tables, the last held", Block(0, 1, 1, 1, 2), 3, 0, 0, 3, {1, 1000, 1000}},
      {"last row held", held, 1, 0, 0, 4, {10, 20, 20, 20}},
  };
  for (const Case& c : cases) {
    // Filled with -1, which no case expects, so an element the call leaves unwritten shows up.
    std::vector<double> out(static_cast<size_t>(c.count), -1.0);
    RangeReadPointValues(d.sheet, c.range, c.shape, c.series, c.first, c.count, out.data());
    for (int32_t k = 0; k < c.count; ++k) {
      const double want = c.values[static_cast<size_t>(k)];
      // NaN is unequal to itself, so it needs a check of its own.
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(out[k])) << c.name << " point " << k;
      else
        EXPECT_EQ(out[k], want) << c.name << " point " << k;
    }
  }
  std::vector<double> none(3, -1.0);
  // Without a sheet the output is still filled, with NaN for each point.
  RangeReadPointValues(nullptr, Block(0, 0, 4, 1), 1, 0, 0, 3, none.data());
  for (double v : none) EXPECT_TRUE(std::isnan(v));
}
