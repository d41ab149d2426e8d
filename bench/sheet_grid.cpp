// Painting a screen of cells from a worksheet of 10^6 cells, plain, with
// 1,000 format records and with 1,000 font records of a document whose fonts
// set the rows' heights, and paging down (one repaint a page further on).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "base/AppState.h"
#include "base/FontRecord.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "sheet/CellFormat.h"
#include "sheet/NumberFormat.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "win/test/MemoryCanvas.h"

namespace {

constexpr int kW = 1000, kH = 700;
constexpr int32_t kRows = 10000;
constexpr int kColumns = 100;

struct Grid {
  explicit Grid(int format_records) {
    SetDefaultCellSize(64, 18);
    ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    formats = BuildDefaultNumberFormats();
    char text[32];
    for (int32_t row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        // Texts share the worksheet's one sub-heap: a column of them near the top.
        if (column == 0 && row < 2000) {
          std::snprintf(text, sizeof text, "Item %d", row);
          WorksheetSetText(ws, 0, row, column, text);
        } else {
          WorksheetSetNumber(ws, 0, row, column, row * 0.5 + column);
        }
      }
    // Blocks of two cells with a number format, a style each, spread over the sheet.
    for (int i = 0; i < format_records; ++i)
      ApplyCellFormat(ws, 0, (i * 37) % kRows, 2, (i * 11) % kColumns, 1, 4 + i % 8, kPropNumberFormat);
  }
  // The worksheet in a document of four fonts, 8 to 14 points, given to
  // blocks of two cells spread over the sheet.
  void AddFonts(int font_records) {
    doc = NewChartDoc("bench.qdx", 0);
    int index;
    DocAddWorksheet(doc, &index, ws, "Fonts");
    uint8_t fonts[4];
    for (int f = 0; f < 4; ++f) {
      FontRecord record;
      InitDefaultFont(&record);
      record.lfHeight = static_cast<int16_t>(-(160 + 40 * f));
      DocFindOrAddFont(doc, &fonts[f], record, 0);
    }
    for (int i = 0; i < font_records; ++i)
      ApplyCellFormat(ws, 0, (i * 37) % kRows, 2, (i * 11) % kColumns, 1, fonts[i % 4], kPropFont);
  }
  ~Grid() {
    if (doc) {
      DocDeleteContents(doc);
      delete doc;
    } else {
      WorksheetDelete(ws);
    }
    HandleListFreeAll(&formats);
  }
  CellPaintRequest Request(HDC dc, int32_t first_row) const {
    CellPaintRequest r{};
    r.firstRow = first_row;
    r.numberFormats = formats;
    r.document = doc;
    r.width = kW;
    r.height = kH;
    r.measuringDc = dc;
    r.flags = kPaintScreen | kPaintGridlines;
    r.ppiX = r.ppiY = 96;
    return r;
  }
  Worksheet* ws;
  ChartDoc* doc = nullptr;
  HGLOBAL formats;
};

void PaintScreen(benchmark::State& state) {
  Grid grid(static_cast<int>(state.range(0)));
  win::test::MemoryCanvas canvas(kW, kH);
  for (auto _ : state) PaintCells(canvas.dc, grid.ws, grid.Request(canvas.dc, 1000));
  state.SetLabel(state.range(0) ? "1,000 format records" : "no format records");
}
BENCHMARK(PaintScreen)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void PaintScreenFonts(benchmark::State& state) {
  Grid grid(0);
  grid.AddFonts(1000);
  win::test::MemoryCanvas canvas(kW, kH);
  for (auto _ : state) PaintCells(canvas.dc, grid.ws, grid.Request(canvas.dc, 1000));
  state.SetLabel("1,000 font records, row heights from the fonts");
}
BENCHMARK(PaintScreenFonts)->Unit(benchmark::kMillisecond);

void PageDown(benchmark::State& state) {
  Grid grid(1000);
  win::test::MemoryCanvas canvas(kW, kH);
  int32_t first = 0;
  for (auto _ : state) {
    first = (first + kH / 18) % (kRows - kH / 18);
    PaintCells(canvas.dc, grid.ws, grid.Request(canvas.dc, first));
  }
}
BENCHMARK(PageDown)->Unit(benchmark::kMillisecond);

}  // namespace
