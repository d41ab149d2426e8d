// The "Histogram" graph style end to end: its processing fills
// Histogram_Data1 and the page drawing draws the processed side's bars.
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "sheet/Worksheet.h"
#include "shell/PageWindow.h"
#include "base/HandleList.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel/DataLock.h"
#include "win/windows.h"

namespace {

using HistogramStyleTest = AppTest;

// Builds a graph from the histogram style over one worksheet, draws the page into an off-screen
// bitmap, then counts bars in the curve's hit records. Drawing has to come before the count,
// because it is what leaves those records on the curve.
constexpr uint8_t kProcessedSide = 0x80;  // hit sub-kind bit of the processed side

TEST_F(HistogramStyleTest, TheStyleDrawsItsProcessedBars) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = HWND();
    for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c && !chart; c = GetWindow(c, GW_HWNDNEXT))
      if (PageWindowDoc(c)) chart = c;
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    int index = 0;
    Worksheet* data = WorksheetCreate(nullptr, kNoDataFile, 1);
    DocAddWorksheet(doc, &index, data, "Spreadsheet1");
    // 7 and 10 share no factor, so the 40 rows hold each value from 0 to 9 four times (7, 4, 1, 8
    // and so on), enough spread for several bars.
    for (int r = 1; r <= 40; ++r) WorksheetSetNumber(data, 0, r, 0, (r * 7) % 10);
    GraphRecreateRecord where = {};
    GetDefaultGraphRect(doc, where.rect);
    HGLOBAL list = HGLOBAL();
    ASSERT_EQ(BuildGraphFromStyle(doc, IDS_STYLE_HISTOGRAM, where, index, -1, -1, &list), 1);
    HGLOBAL curve = HGLOBAL();
    for (HGLOBAL o = HandleListItem(list); o && !curve; o = HandleListItemAfter(&list, o))
      if (PageObjGetKind(o) == OBJ_CURVE) curve = o;
    HandleListRemove(&list, HGLOBAL());
    ASSERT_TRUE(curve);
    // The page in twips, y up, on a memory bitmap.
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateBitmap(800, 600, 1, 32, nullptr);
    HBITMAP old = HBITMAP(SelectObject(dc, bitmap));
    SetMapMode(dc, MM_ANISOTROPIC);
    // The window is 12000 x 9000 twips, 15 to a pixel, and the negative height turns y upward.
    // With the origin at the bottom left, page point (1500, 1500) lands on pixel (100, 500).
    SetWindowExt(dc, 15 * 800, -15 * 600);
    SetViewportExt(dc, 800, 600);
    SetViewportOrg(dc, 0, 600);
    DrawPageObjects(dc, doc, 0, nullptr);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    int bars = 0;
    {
      // The inner block ends the lock before the document is touched again.
      ObjectLock o(curve);
      ASSERT_TRUE(o);
      for (int i = 0; i < o->hitCount; ++i) {
        const HitRecord& h = o.Hits()[i];
        if (h.kind == 16 && (h.subKind & kProcessedSide)) ++bars;
      }
    }
    EXPECT_GE(bars, 4) << "the processed side's histogram bars";
    DocSetModified(doc, 0);
  });
}

}  // namespace
