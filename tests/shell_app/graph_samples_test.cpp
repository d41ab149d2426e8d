// The pictures of Graph Selection: every style's sample bitmap is a graph of
// that style drawn by the program's own renderers on a small worksheet.
// QDV_GRAPH_SAMPLES=folder writes them there as the resource files
// (tools/graph_samples/make.sh puts them under res/graphs/).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "sheet/Worksheet.h"
#include "shell/FrameProcs.h"
#include "shell/PageRender.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/gdi/Dib.h"
#include "win/windows.h"

namespace {

using GraphSamplesTest = AppTest;

// What Graph Selection's sample box shows inside its border.
constexpr int kSampleWidth = 96, kSampleHeight = 72;

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

// Eight columns of twelve rows inside the new axes' 0 to 10: steps in
// column 0 and smooth waves beside it, enough for every kind's roles to
// find numbers.
Worksheet* SampleSheet(ChartDoc* doc) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int r = 0; r < 12; ++r) {
    WorksheetSetNumber(ws, 0, r, 0, 0.5 + 0.8 * r);
    for (int c = 1; c < 8; ++c) WorksheetSetNumber(ws, 0, r, c, 5 + 3.5 * std::sin(0.55 * r + 0.9 * c));
  }
  int index = 0;
  return DocAddWorksheet(doc, &index, ws, "Sample") ? ws : nullptr;
}

int InkedPixels(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bitmap);
  int n = 0;
  for (int y = 0; y < kSampleHeight; ++y)
    for (int x = 0; x < kSampleWidth; ++x) n += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  return n;
}

// Every style row draws a picture of its own: the graph of that style is
// built on the sample worksheet and something of it lands in the bitmap.
TEST_F(GraphSamplesTest, EveryStyleDrawsItsSample) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ASSERT_TRUE(chart);
    NoteCurrentChart(chart);
    ChartDoc* doc = PageWindowDoc(chart);
    Worksheet* sheet = SampleSheet(doc);
    ASSERT_TRUE(sheet);
    int sheet_index = 0;
    DocWorksheetIndex(doc, sheet, &sheet_index);
    const char* folder = std::getenv("QDV_GRAPH_SAMPLES");
    std::set<int> drawn;
    GraphStyleRow row;
    for (int i = 0; GetGraphStyleRow(i, &row); ++i) {
      if (!drawn.insert(row.bitmap).second) continue;  // twins share a picture
      SCOPED_TRACE(row.nameId);
      GraphRecreateRecord where = {};
      GetDefaultGraphRect(doc, where.rect);
      HGLOBAL list;
      ASSERT_EQ(BuildGraphFromStyle(doc, row.nameId, where, sheet_index, -1, -1, &list), 1);
      int index = DocObjectIndex(doc, HandleListItem(list));
      HandleListRemove(&list, HGLOBAL());
      HBITMAP bitmap = RenderGraphToBitmap(index, kSampleWidth, kSampleHeight);
      ASSERT_TRUE(bitmap);
      EXPECT_GT(InkedPixels(bitmap), 100);
      if (folder) {
        std::vector<uint8_t> file = win::gdi::BmpFileFromBitmap(bitmap, 8);
        std::string path = std::string(folder) + "/sample" + std::to_string(row.bitmap) + ".bmp";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
          std::fwrite(file.data(), 1, file.size(), f);
          std::fclose(f);
        }
      }
      DeleteObject(bitmap);
    }
    EXPECT_EQ(drawn.size(), 47u);
    DocSetModified(doc, 0);
  });
}

// Each row's sample is among the program's resources, at the size the
// dialog's box shows.
TEST_F(GraphSamplesTest, EveryRowsSampleIsAResource) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    GraphStyleRow row;
    int rows = 0;
    for (int i = 0; GetGraphStyleRow(i, &row); ++i, ++rows) {
      SCOPED_TRACE(row.bitmap);
      HBITMAP bitmap = LoadBitmap(AppInstance(), MAKEINTRESOURCE(row.bitmap));
      ASSERT_TRUE(bitmap);
      BITMAP bm;
      GetObject(bitmap, sizeof bm, &bm);
      EXPECT_EQ(bm.bmWidth, kSampleWidth);
      EXPECT_EQ(bm.bmHeight, kSampleHeight);
      DeleteObject(bitmap);
    }
    EXPECT_EQ(rows, 55);
  });
}

}  // namespace
