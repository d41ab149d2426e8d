// Processing parameter records: their bytes when new, and the refresh of the
// fields that follow the data.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "axes/AxisRange.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

// A document with one sheet, one graph and one curve. `doc` is built by its member initializer
// before the constructor body runs, so the body can add to it; `sheet` and `curve` are set only in
// the body.
struct Doc {
  explicit Doc(int graphType = 1, int curveKind = 4) {
    RegisterCurveRoles();
    RegisterCurveData();
    RegisterAxisRange();
    sheet = DocFindOrAddWorksheet(nullptr, doc);
    // The graph is added and given its type before the curve. CreateProcessingParams gets just the
    // document and the curve, so a default that depends on the graph type, as the histogram's
    // does, has to be found through them.
    HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = static_cast<uint16_t>(graphType);
    }
    curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL data = PageObjGetData(curve);
    {
      DataLock<CurveRecord> r(data);
      r->curveKind[0] = static_cast<uint8_t>(curveKind);
    }
    CurveSetSourceSheet(data, 0);
    // Built last, once the curve kind and the sheet index are in the record. The regression cases
    // expect the X and Y ranges of these roles at offsets 53 and 69.
    BuildCurveRoles(data, -1, 0);
  }
  ~Doc() { delete doc; }
  // Returns a copy of the raw record, so that a test compares each byte and the length too. The
  // caller owns nothing: the handle is freed here.
  std::vector<uint8_t> New(int kind, int subtype = 0) {
    HGLOBAL h = CreateProcessingParams(doc, curve, kind, subtype);
    std::vector<uint8_t> bytes(GlobalSize(h));
    // The lock is a temporary that ends with this statement, so the block is unlocked before
    // GlobalFree.
    std::memcpy(bytes.data(), DataLock<uint8_t>(h).get(), bytes.size());
    GlobalFree(h);
    return bytes;
  }
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet;
  HGLOBAL curve;
};

// The record's bytes from runs of "offset: hex bytes"; the rest is zero.
std::vector<uint8_t> Fixture(size_t size, const std::vector<std::string>& runs) {
  std::vector<uint8_t> out(size, 0);
  for (const std::string& run : runs) {
    std::istringstream in(run);
    // The offset is read as decimal because std::hex is set only in the loop below, and it would
    // stick to the stream; a new stream for each run resets it. A run that goes past `size` makes
    // at() throw.
    size_t at;
    char colon;
    in >> at >> colon;
    unsigned byte;
    while (in >> std::hex >> byte) out.at(at++) = static_cast<uint8_t>(byte);
  }
  return out;
}

// Ranges as their 16 bytes.
const std::string kCol0 = "00 01 D5 00 01 00 00 00 00 00 FF FF FF FF 01 00";
const std::string kCol1 = "00 01 D5 00 01 00 00 00 01 00 FF FF FF FF 01 00";
const std::string kCol2 = "00 01 D5 00 01 00 00 00 02 00 FF FF FF FF 01 00";
const std::string kRow0 = "00 01 E6 00 00 00 00 00 01 00 01 00 00 00 FF FF";
const std::string kBody0 = "00 01 C4 00 01 00 00 00 01 00 FF FF FF FF FF FF";
const std::string kValues = "00 01 C4 00 01 00 00 00 00 00 FF FF FF FF FF FF";
// The X-Y curve's own X and Y roles.
const std::string kSourceX = kCol0;
// A copy made at start-up. Strings in one file are built in the order they are defined, so this
// must stay below kBody0.
const std::string kSourceY = kBody0;
const std::string kOne = "00 00 00 00 00 00 F0 3F";

// Joins a decimal offset and hex bytes into a run for Fixture: At(24, "01") gives "24: 01", which
// sets byte 24 to 1.
std::string At(int at, const std::string& bytes) { return std::to_string(at) + ": " + bytes; }

}  // namespace

TEST(ProcessingParams, NewRecordsHoldTheirDefaults) {
  Doc d;
  struct Case {
    int kind, subtype;
    size_t size;
    std::vector<std::string> runs;
  } cases[] = {
      {kProcContour, 0, 74, {At(24, "01"), At(26, kCol0), At(42, kRow0), At(58, kBody0)}},
      {kProcHistogram, 0, 76, {At(37, "01"), At(42, "01"), At(44, kCol0), At(60, kCol1)}},
      {kProcGridding,
       0,
       126,
       {At(0, "01 01"), At(6, "00 00 00 00 00 00 00 40"), At(70, "15 00 00 00 15 00"), At(78, kCol0), At(94, kCol1),
        At(110, kCol2)}},
      {kProcBoxWhisker,
       0,
       106,
       {At(0,
           "9A 99 99 99 99 99 A9 3F 9A 99 99 99 99 99 B9 3F 00 00 00 00 00 00 D0 3F 00 00 00 00 00 00 E0 3F "
           "00 00 00 00 00 00 E8 3F CD CC CC CC CC CC EC 3F 66 66 66 66 66 66 EE 3F 01"),
        At(58, kCol0), At(74, kRow0), At(90, kBody0)}},
      {kProcErrorBars, 0, 42, {At(10, kCol0), At(26, kBody0)}},
      {kProcSort, 0, 86, {At(2, "01 01"), At(6, kCol1), At(22, kCol1), At(38, kCol1), At(54, kRow0), At(70, kValues)}},
      {kProcRegression, 2, 101, {At(32, kOne), At(46, "02 01 00 00 01 02"), At(53, kSourceX), At(69, kSourceY)}},
      {kProcRegression, 5, 101, {At(32, kOne), At(46, "05 04 00 00 01 02"), At(53, kSourceX), At(69, kSourceY)}},
      {kProcSurfaceRegression, 6, 101, {At(32, kOne), At(46, "06 04 04 00 02 02"), At(53, kSourceX), At(69, kSourceY)}},
      {kProcInterpolation, 0, 40, {At(0, "64 00 00 00 00 00 02"), At(8, kCol0), At(24, kBody0)}},
      {kProcFft, 0, 56, {At(0, "01 01 01 01"), At(8, kCol0), At(24, kCol1), At(40, kCol2)}},
      {kProcTube,
       0,
       88,
       {At(2, "0A 00"), At(4, kOne), At(24, kCol0), At(40, "00 01 D5 00 01 00 00 00 01 00 FF FF FF FF 01 00"),
        At(56, "00 01 D5 00 00 00 00 00 00 00 FF FF FF FF 01 00")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " subtype " << c.subtype);
    EXPECT_EQ(ProcParamsSize(c.kind), c.size);
    EXPECT_EQ(d.New(c.kind, c.subtype), Fixture(c.size, c.runs));
  }
  EXPECT_EQ(CreateProcessingParams(d.doc, d.curve, 3, 0), HGLOBAL());
  EXPECT_EQ(ProcParamsSize(11), 0u);
  // A curve regression shows its residuals; a surface regression of a flat source does not.
  auto display = [&] { return DataLock<CurveRecord>(PageObjGetData(d.curve))->displayByte; };
  // The record is thrown away, but creating it also writes to the curve. This call comes first to
  // set the byte to 1, so the surface regression below has something to clear.
  d.New(kProcRegression, 0);
  EXPECT_EQ(display(), 1);
  d.New(kProcSurfaceRegression, 6);
  EXPECT_EQ(display(), 0);
}

TEST(ProcessingParams, TwoVariableGraphsMakeTwoVariableHistograms) {
  Doc d(kGraphTypeTwoVariable);
  // Byte 42 is 1 in the table above, where the graph has the constructor's default type 1.
  EXPECT_EQ(d.New(kProcHistogram)[42], 2);
}

TEST(ProcessingParams, XModeFollowsTheCurveKind) {
  const int values[] = {4, 5, 9, 10, 11, 15, 16, 18, 21, 22, 28, 29, 30, 32, 33, 34};
  // Runs past both ends of the range 0 to 36. The test for 0 comes last and overrides the others:
  // kind 5 wants 2, kind 3 wants 1, kinds 20 and 37 want 0.
  for (int kind = -1; kind <= 38; ++kind) {
    int want = 1;
    if (std::find(std::begin(values), std::end(values), kind) != std::end(values)) want = 2;
    if (kind == 20 || kind == 27 || kind < 0 || kind > 36) want = 0;
    EXPECT_EQ(CurveKindXMode(kind), want) << kind;
  }
}

TEST(ProcessingParams, RefreshesFollowTheData) {
  Doc d;
  // Copies the record into a global block, refreshes it there and copies it back. Later steps
  // therefore start from the results of earlier ones, which the "levels kept" checks need.
  // `record` must have ProcessingRecordSize(kind) bytes.
  auto refresh = [&](int kind, void* record) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(ProcessingRecordSize(kind)));
    std::memcpy(DataLock<uint8_t>(h).get(), record, ProcessingRecordSize(kind));
    SetDefaultProcessingParams(d.doc, d.curve, h, kind);
    std::memcpy(record, DataLock<uint8_t>(h).get(), ProcessingRecordSize(kind));
    GlobalFree(h);
  };
  // Contour levels from Z 3 to 47.
  ContourParams contour{};
  contour.autoLevel = 1;
  // Two rows by two columns from row 1, column 1. Three of the cells are filled below and the
  // fourth stays empty.
  contour.z = CellRange{0, 1, kRangeFormBlock, 0, 1, 1, 2, 2};
  WorksheetSetNumber(d.sheet, 0, 1, 1, 3.0);
  WorksheetSetNumber(d.sheet, 0, 2, 2, 47.0);
  WorksheetSetNumber(d.sheet, 0, 1, 2, std::numeric_limits<double>::quiet_NaN());  // missing
  refresh(kProcContour, &contour);
  // Adding 0 passes a temporary, since EXPECT_EQ binds its arguments by reference and a field of
  // these unpadded records may be misaligned.
  EXPECT_EQ(contour.lowest + 0, 0.0);
  // The limits move outward to multiples of the increment: 3 goes down to 0 and 47 up to 50, ten
  // steps of 5.
  EXPECT_EQ(contour.highest + 0, 50.0);
  EXPECT_EQ(contour.increment + 0, 5.0);
  // Only texts: increment 0, levels kept.
  contour.z = CellRange{0, 1, kRangeFormCell, 0, 10, 0, 1, 1};
  WorksheetSetText(d.sheet, 0, 10, 0, "text");
  refresh(kProcContour, &contour);
  EXPECT_EQ(contour.increment + 0, 0.0);
  EXPECT_EQ(contour.highest + 0, 50.0);
  // A span past the doubles keeps the levels.
  contour.z = CellRange{0, 1, kRangeFormRow, 0, 11, 0, 1, 2};
  // Both numbers are finite, but their difference, 3e308, is above the largest double, about
  // 1.8e308, and becomes infinite.
  WorksheetSetNumber(d.sheet, 0, 11, 0, -1.5e308);
  WorksheetSetNumber(d.sheet, 0, 11, 1, 1.5e308);
  refresh(kProcContour, &contour);
  EXPECT_EQ(contour.lowest + 0, 0.0);
  EXPECT_EQ(contour.highest + 0, 50.0);

  // Auto-binning one number: 0 bins.
  HistogramParams histogram{};
  histogram.autoBinning = 1;
  // One cell, row 1, column 1, which still holds the 3.0 from the contour step.
  histogram.x = CellRange{0, 1, kRangeFormCell, 0, 1, 1, 1, 1};
  refresh(kProcHistogram, &histogram);
  EXPECT_EQ(histogram.xBins + 0, 0);

  // Gridding limits are replaced by the data extent; a range of texts counts its cells.
  GriddingParams grid{};
  // Limits wider than the data: a refresh that only widened them would leave -99 and 99 in place.
  grid.xMin = -99;
  grid.xMax = 99;
  // Rows 1 and 2 of column 1. Only the first was ever filled, with 3.0, so the minimum and the
  // maximum are both 3.
  grid.x = CellRange{0, 1, kRangeFormColumn, 0, 1, 1, 2, 1};
  grid.y = CellRange{0, 1, kRangeFormColumn, 0, 10, 0, 1, 1};
  refresh(kProcGridding, &grid);
  EXPECT_EQ(grid.xMin + 0, 3.0);
  EXPECT_EQ(grid.xMax + 0, 3.0);
  // The Y range is the single text cell in row 10. Its cells are numbered from 0, so one cell
  // gives 0 to 0.
  EXPECT_EQ(grid.yMin + 0, 0.0);
  EXPECT_EQ(grid.yMax + 0, 0.0);

  // Sampling at the inputs takes the X range's point count, at most 32767.
  RegressionParams regression{};
  regression.subtype = 0;
  regression.sampling = 1;
  regression.xInput = 1;
  // A number in row 40000 stretches column 0 well past 32767 rows, so the open-ended range below,
  // with a row count of -1, reaches the cap.
  WorksheetSetNumber(d.sheet, 0, 40000, 0, 1.0);
  regression.x = CellRange{0, 1, kRangeFormColumn, 0, 0, 0, -1, 1};
  refresh(kProcRegression, &regression);
  EXPECT_EQ(regression.xSamples + 0, 32767);
  // The last of 32767 points numbered from 0, not a number stored in the column.
  EXPECT_EQ(regression.xMax + 0, 32766.0);
  regression.x = CellRange{0, 1, kRangeFormColumn, 0, 0, 0, 12, 1};
  refresh(kProcRegression, &regression);
  // Below the cap, the row count of the range is taken as it is.
  EXPECT_EQ(regression.xSamples + 0, 12);
}
