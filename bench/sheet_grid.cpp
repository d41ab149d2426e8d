// Painting a screen of cells from a worksheet of 10^6 cells, plain and with
// 1,000 format records, and paging down (one repaint a page further on).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "sheet/CellFormat.h"
#include "sheet/NumberFormat.h"
#include "sheet/Worksheet.h"
#include "shell/AppState.h"
#include "shell/SheetWindow.h"
#include "shell/services/HandleList.h"
#include "win/test/MemoryCanvas.h"

namespace {

constexpr int kW = 1000, kH = 700;
constexpr int32_t kRows = 10000;
constexpr int kColumns = 100;

struct Grid {
  explicit Grid(int format_records) {
    g_appState.sheetColumnWidth = 64;
    g_appState.sheetRowHeight = 18;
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
  ~Grid() {
    WorksheetDelete(ws);
    HandleListFreeAll(&formats);
  }
  CellPaintRequest Request(HDC dc, int32_t first_row) const {
    CellPaintRequest r{};
    r.firstRow = first_row;
    r.numberFormats = formats;
    r.width = kW;
    r.height = kH;
    r.measuringDc = dc;
    r.flags = kPaintScreen | kPaintGridlines;
    r.ppiX = r.ppiY = 96;
    return r;
  }
  Worksheet* ws;
  HGLOBAL formats;
};

void PaintScreen(benchmark::State& state) {
  Grid grid(static_cast<int>(state.range(0)));
  win::test::MemoryCanvas canvas(kW, kH);
  for (auto _ : state) PaintCells(canvas.dc, grid.ws, grid.Request(canvas.dc, 1000));
  state.SetLabel(state.range(0) ? "1,000 format records" : "no format records");
}
BENCHMARK(PaintScreen)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
