// New objects placed on a chart page in the running program: the page's one
// backdrop, a frame from a dragged rectangle and a picture of a metafile.
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "res/misc.h"
#include "shell/PagePlacements.h"
#include "shell/PageWindow.h"
#include "gfx/ViewMapping.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/test/Png.h"
#include "win/windows.h"

namespace {

using PlacementsTest = AppTest;

// Walks the MDI client's children from the top of the Z-order down and takes the first for which
// PageWindowDoc gives a document. The result is a null HWND when no child has one, which is why
// the tests assert on the document before they go on.
HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

// Goes through the document's whole object list, so the count covers all pages, not just the
// current one.
int CountKind(ChartDoc* doc, int kind) {
  int n = 0;
  for (int i = 0; i < DocObjectTotal(doc); ++i) n += PageObjGetKind(DocGetObject(doc, i)) == kind;
  return n;
}

// Twice on a page with a frame on it: one backdrop, first in the page's run,
// blue over the page area, and the page shows it.
TEST_F(PlacementsTest, InsertBackdropLeavesOneBlueBackdropFirst) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    // This frame is in the list before any backdrop, so the backdrop can only come first in the
    // page's run if it is put ahead of an object already there.
    DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    InsertBackdrop(chart);
    // The second call's handle is the one checked from here on; the count below then shows that
    // two insertions did not leave two backdrops.
    HGLOBAL backdrop = InsertBackdrop(chart);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(CountKind(doc, OBJ_BACKDROP), 1);
    EXPECT_EQ(DocGetObject(doc, DocFirstIndexOfPage(doc, 0, DocCurrentPage(doc))), backdrop);
    StyleAttrs attrs;
    ASSERT_TRUE(PageObjGetAttrs(backdrop, &attrs));
    EXPECT_TRUE(attrs.flags & SA_FILLED);
    // The object holds only an index; the colour has to be looked up in the document's own pool of
    // fill styles.
    const FillStyle* fill = GetArrayElement(attrs.fillStyle, doc->fillStyles.get());
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color, RGB(0, 0, 255));
    RECT area, extents;
    GetPageAreaRect(doc, &area);
    PageObjGetBounds(backdrop, &extents, 0);
    EXPECT_EQ(extents.left, area.left);
    EXPECT_EQ(extents.bottom, area.bottom);
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    // Paints at once, so that GetPixel below reads the finished page rather than what was on the
    // screen before the insertion.
    UpdateWindow(draw);
    RECT page;
    GetPageDeviceRect(doc, &page);
    HDC dc = GetDC(draw);
    EXPECT_EQ(GetPixel(dc, (page.left + page.right) / 2, (page.top + page.bottom) / 2), RGB(0, 0, 255));
    ReleaseDC(draw, dc);
    DocSetModified(doc, 0);
  });
}

// A dragged rectangle becomes a frame of style 1 whose placement is the
// rectangle in page twips.
TEST_F(PlacementsTest, InsertFrameObjectTakesTheRectangle) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    const RECT device{100, 80, 220, 140};
    HGLOBAL frame = InsertFrameObject(chart, device);
    ASSERT_TRUE(frame);
    RECT page_rect = device;
    // DeviceToLogicalRect takes no document and so depends on the current view; without this call
    // first, the expected rectangle could be worked out with another mapping.
    SetCurrentView(doc);
    DeviceToLogicalRect(&page_rect, true);
    ViewParams v{};
    ASSERT_TRUE(PageObjGetViewParams(frame, &v));
    // The placement is kept as a centre and a size, not as corners. Page y grows upwards, so the
    // height is top minus bottom, while the width is right minus left.
    EXPECT_EQ(int{v.originX}, (page_rect.left + page_rect.right) / 2);
    EXPECT_EQ(int{v.originY}, (page_rect.top + page_rect.bottom) / 2);
    EXPECT_EQ(int{v.scaleX}, page_rect.right - page_rect.left);
    EXPECT_EQ(int{v.scaleY}, page_rect.top - page_rect.bottom);
    // The comparisons above would also hold if both sides were zero; this rules out a mapping that
    // collapses the rectangle.
    EXPECT_GT(int{v.scaleX}, 0);
    StyleAttrs attrs;
    PageObjGetAttrs(frame, &attrs);
    EXPECT_EQ(FrameStyleOf(attrs.flags), 1);
    DocSetModified(doc, 0);
  });
}

// A pasted picture keeps its own frame, its size in twips from its units,
// the metafile's size and no file name; one from a file keeps the name.
TEST_F(PlacementsTest, InsertPictureObjectRecordsThePicture) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    struct Case {
      char source;
      const char* name;
      // The name expected in the record: source 'c' must drop the name it is given, source 'f'
      // must keep it.
      const char* kept;
    } cases[] = {{'c', "C:\\IGNORED.WMF", ""}, {'f', "C:\\PICTURES\\LOGO.WMF", "C:\\PICTURES\\LOGO.WMF"}};
    for (const Case& c : cases) {
      HDC recorder = CreateMetaFile(nullptr);
      Rectangle(recorder, 0, 0, 2540, 1270);
      HMETAFILE mf = CloseMetaFile(recorder);
      const RECT frame{0, 0, 2540, 1270};
      HGLOBAL picture = InsertPictureObject(doc, c.source, c.name, frame, mf, 2540, false);
      ASSERT_TRUE(picture);
      // The object holds the very handle passed in, not a copy, so the test must not delete the
      // metafile while the picture exists.
      EXPECT_EQ(PageObjGetMetafile(picture), mf);
      DataLock<PictureObjectRecord> p(PageObjGetData(picture));
      // With 2540 units to the inch the frame of 2540 by 1270 is 1 by 0.5 inch, and at 1440 twips
      // to the inch that gives 1440 by 720.
      EXPECT_EQ(int{p->view.scaleX}, 1440);
      EXPECT_EQ(int{p->view.scaleY}, 720);
      EXPECT_EQ(int{p->width}, 2540);
      EXPECT_EQ(int{p->unitsPerInch}, 2540);
      EXPECT_EQ(uint32_t{p->size}, GlobalSize(mf));
      EXPECT_STREQ(p->fileName, c.kept);
      int32_t x, y;
      ViewCentre(chart, &x, &y);
      EXPECT_EQ(int{p->view.originX}, x);
      EXPECT_EQ(int{p->view.originY}, y);
    }
    DocSetModified(doc, 0);
  });
}

// One object a kind placed on a page, with the document's styles: text,
// arrow, frame, arc, polygon and picture, on a pale backdrop.
void PlaceEveryKind(HWND chart, ChartDoc* doc) {
  HGLOBAL backdrop = InsertBackdrop(chart);
  {
    DataLock<BackdropRecord> b(PageObjGetData(backdrop));
    // The pale fill replaces the backdrop's blue. The ink check in the test below counts this
    // exact colour as blank, so the two must be changed together.
    b->attrs.fillStyle = static_cast<uint8_t>(
        FillStylePoolFindOrAdd(0, 0, RGB(230, 240, 255), RGB(255, 255, 255), 0, doc->fillStyles.get()));
  }
  const int black = LineStylePoolFindOrAdd(1, PS_SOLID, 30, RGB(0, 0, 0), doc->lineStyles.get());
  auto place = [&](int kind, int x, int y, int w, int h, COLORREF fill) {
    HGLOBAL o = DocNewObject(doc, kind, 0, 0, 0);
    ViewParams v{};
    v.originX = x, v.originY = y, v.scaleX = w, v.scaleY = h, v.scaleZ = 1;
    PageObjSetViewParams(o, v);
    // Writes the attributes at the very start of the object's data, so this helper suits only
    // kinds whose record begins with StyleAttrs.
    DataLock<StyleAttrs> a(PageObjGetData(o));
    a->flags = static_cast<uint16_t>(SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
    a->lineStyle = static_cast<uint8_t>(black);
    a->fillStyle =
        static_cast<uint8_t>(FillStylePoolFindOrAdd(0, 0, fill, RGB(255, 255, 255), 0, doc->fillStyles.get()));
    return o;
  };
  place(OBJ_FRAME, 2500, -2000, 3000, 1800, RGB(255, 255, 160));
  HGLOBAL arrow = place(OBJ_ARROW, 8000, -2000, 2000, 0, RGB(0, 0, 0));
  {
    DataLock<ArrowRecord> r(PageObjGetData(arrow));
    r->view.angleX = -2000;
    r->view.angleY = 600;
    r->headStyle = 1;
    r->headSize = 10;
  }
  HGLOBAL arc = place(OBJ_ARC, 2500, -6000, 2400, 2400, RGB(160, 220, 160));
  DataLock<ArcRecord>(PageObjGetData(arc))->shape = 4;
  HGLOBAL poly = place(OBJ_POLYGON, 7500, -6000, 0, 0, RGB(200, 160, 255));
  {
    DataLock<PolygonRecord> r(PageObjGetData(poly));
    r->shape = 2;
    // Must match the number of points written below. The points lie on both sides of zero, as
    // offsets from the origin given to place, not as page positions.
    r->count = 5;
    const int pts[5][2] = {{0, 1400}, {1300, 400}, {800, -1200}, {-800, -1200}, {-1300, 400}};
    for (int k = 0; k < 5; ++k) r->points[k] = {pts[k][0], pts[k][1]};
  }
  HGLOBAL text = place(OBJ_TEXT, 5000, -4000, 100, 100, RGB(255, 255, 255));
  {
    const char words[] = "Every kind on one page";
    // Holds the 22 characters without the closing zero; the reader has to go by textData.length.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof words - 1);
    std::memcpy(DataLock<char>(block).get(), words, sizeof words - 1);
    DataLock<TextRecord> r(PageObjGetData(text));
    r->textData.length = sizeof words - 1;
    // The record now refers to this block by its handle, so it is not freed here.
    r->textData.text = block.Word();
    r->attrs.paragraph.autoFlag = 1;
  }
  HDC recorder = CreateMetaFile(nullptr);
  SelectObject(recorder, GetStockObject(BLACK_BRUSH));
  Ellipse(recorder, 0, 0, 1000, 1000);
  SelectObject(recorder, GetStockObject(WHITE_BRUSH));
  // The white square ends at 450, short of the picture's centre at 500, so the pixels sampled
  // there are still the ellipse's black.
  Rectangle(recorder, 150, 150, 450, 450);
  const RECT frame{0, 0, 1000, 1000};
  HGLOBAL picture = InsertPictureObject(doc, 'c', nullptr, frame, CloseMetaFile(recorder), 1000, false);
  ViewParams v{};
  // Reads the placement back first, so that only the centre moves and the size worked out from the
  // metafile's units stays.
  PageObjGetViewParams(picture, &v);
  v.originX = 11000, v.originY = -6000;
  PageObjSetViewParams(picture, v);
}

// Reads the pixels on the screen, so the window must have been painted before the call; an empty
// client area gives 0.
int BlackPixels(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  HDC dc = GetDC(w);
  int n = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) n += GetPixel(dc, x, y) == RGB(0, 0, 0);
  ReleaseDC(w, dc);
  return n;
}

// The running program shows a page of every kind fitted and at 100 %: each
// object's drawn area holds ink. QDV_PAGE_PNG=folder keeps both views.
TEST_F(PlacementsTest, APageOfEveryKindAtFitAndFullSize) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    PlaceEveryKind(chart, doc);
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    const struct {
      UINT command;
      const char* name;
    } views[] = {{IDM_ZOOM_FIT, "fit.png"}, {IDM_ZOOM_100, "full.png"}};
    for (const auto& view : views) {
      SendMessage(chart, WM_COMMAND, view.command, 0);
      InvalidateRect(draw, nullptr, TRUE);
      // Lets the zoom and the repaint finish before any pixel or scroll bar is looked at.
      win::test::PumpUntilIdle();
      if (const char* folder = std::getenv("QDV_PAGE_PNG"))
        win::test::SaveScreenPng(std::string(folder) + "/" + view.name);
      // At 100 % the page is wider and taller than the window: both bars
      // show, painted with their arrows.
      for (int id : {IDC_PAGE_HSCROLL, IDC_PAGE_VSCROLL}) {
        HWND bar = GetDlgItem(chart, id);
        EXPECT_EQ(IsWindowVisible(bar) != 0, view.command == IDM_ZOOM_100) << view.name << " bar " << id;
        if (view.command == IDM_ZOOM_100) {
          EXPECT_GT(BlackPixels(bar), 0) << "bar " << id;
        }
      }
      SetCurrentView(doc);
      RECT client;
      GetClientRect(draw, &client);
      HDC dc = GetDC(draw);
      for (int i = 0; i < DocObjectTotal(doc); ++i) {
        HGLOBAL o = DocGetObject(doc, i);
        // The backdrop's own fill is one of the two colours counted as blank below.
        if (PageObjGetKind(o) == OBJ_BACKDROP) continue;
        RECT e;
        PageObjGetBounds(o, &e, 0);
        // The centre is narrowed to 16 bits, so page coordinates must stay within 32767 either
        // way; those placed here reach about 12000.
        POINT16 c{static_cast<int16_t>((e.left + e.right) / 2), static_cast<int16_t>((e.top + e.bottom) / 2)};
        PageToDevicePoints(doc, &c, 1);
        if (c.x < 0 || c.y < 0 || c.x >= client.right || c.y >= client.bottom) continue;  // scrolled away
        // Looks at 7 by 7 pixels around the centre and asks for just one of ink, since a thin
        // arrow may round a pixel or two aside and the centre of a text may fall between letters.
        int ink = 0;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const COLORREF px = GetPixel(dc, c.x + dx, c.y + dy);
            // White is blank too, so the text's white fill does not pass for ink; its letters have
            // to be drawn.
            ink += px != RGB(230, 240, 255) && px != RGB(255, 255, 255);
          }
        EXPECT_GT(ink, 0) << view.name << " object " << i << " kind " << PageObjGetKind(o);
      }
      ReleaseDC(draw, dc);
    }
    DocSetModified(doc, 0);
  });
}

}  // namespace
