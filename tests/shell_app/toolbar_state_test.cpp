// What the tool bar is told: the zoom of the page being viewed as a
// percentage, and, after a page is painted, the attributes of its first
// selected object (a text object's first run taking over its font and
// alignment), in the fixed order of the tool bar's toggles and fields.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "shell/ViewMapping.h"
#include "shell/services/HandleList.h"
#include "shell/ToolbarState.h"
#include "shell/services/MessageWindows.h"
#include "shell/services/TaggedRecord.h"
#include "tests/shell_app/AppFixture.h"
#include "text/StoredText.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/windows.h"

namespace {

using ToolbarStateTest = AppTest;

struct Sent {
  UINT id;
  LPARAM value;
};
std::vector<Sent> g_sent;
std::string g_face;
WNDPROC g_toolbarProc = nullptr;

LRESULT CALLBACK RecordingToolbar(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TOOLBAR_SETSTATE) {
    g_sent.push_back({static_cast<UINT>(wp), lp});
    if (wp == IDC_TOOLBAR_FONT_NAME) g_face = reinterpret_cast<const LOGFONT*>(lp)->lfFaceName;
  }
  return CallWindowProc(g_toolbarProc, hwnd, msg, wp, lp);
}

void RecordToolbar() {
  HWND bar = GetDlgItem(AppFrame(), IDC_TOOL_BAR);
  ASSERT_TRUE(bar);
  g_toolbarProc = LongToProc(SetWindowLong(bar, GWL_WNDPROC, ProcToLong(RecordingToolbar)));
  g_sent.clear();
}

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

LPARAM LastZoom() {
  for (auto it = g_sent.rbegin(); it != g_sent.rend(); ++it)
    if (it->id == IDC_TOOLBAR_ZOOM) return it->value;
  return -2;
}

LOGFONT Font(const char* face, int height, int weight, bool italic) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfItalic = italic;
  std::strcpy(lf.lfFaceName, face);
  return lf;
}

TEST_F(ToolbarStateTest, TheZoomShowsAsAPercentage) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    RecordToolbar();
    const struct {
      int choice;
      LPARAM percent;
    } cases[] = {{4, 100}, {2, 50}, {1, 33}, {3, 67}};  // MulDiv rounds 66.7 up
    for (const auto& c : cases) {
      ApplyPageZoom(c.choice);
      EXPECT_EQ(LastZoom(), c.percent) << c.choice;
    }
    ApplyPageZoom(0);
    EXPECT_EQ(LastZoom(), MulDiv(100, static_cast<int16_t>(doc->zoomNum), static_cast<int16_t>(doc->zoomDen)));
    EXPECT_GT(LastZoom(), 0);
    UpdateToolbarZoom(nullptr);
    EXPECT_EQ(LastZoom(), -1);
  });
}

TEST_F(ToolbarStateTest, APaintShowsTheFirstSelectedObjectsAttributes) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    HGLOBAL o = DocNewObject(doc, OBJ_TEXT, 0, 0, 0);
    ViewParams v{};
    v.originX = 3000, v.originY = -2000, v.scaleX = 2000, v.scaleY = 600, v.scaleZ = 1;
    PageObjSetViewParams(o, v);
    // The object's block: bold Arial in red, centred, filled, offset frame.
    // Its text's first run: italic Times of 300 twips, right-aligned.
    const char text[] = "Shown";
    HGLOBAL t = GlobalAlloc(GMEM_MOVEABLE, sizeof text - 1);
    std::memcpy(DataLock<char>(t).get(), text, sizeof text - 1);
    ParagraphLayout right{};
    right.alignment = 1;
    const LOGFONT run = Font("Times New Roman", 300, 400, true);
    const uint32_t bytes = 2 * kTaggedHeaderSize + sizeof right + sizeof run;
    HGLOBAL r = GlobalAlloc(GMEM_MOVEABLE, bytes);
    {
      DataLock<uint8_t> out(r);
      uint8_t* at = PackTaggedRecord(out.get(), kRecordLayout, 0, &right, sizeof right);
      PackTaggedRecord(at, kRecordFont, 0, &run, sizeof run);
    }
    {
      DataLock<TextRecord> rec(PageObjGetData(o));
      DocFindOrAddFont(doc, &rec->attrs.font, Font("Arial", 240, 700, false), RGB(255, 0, 0));
      rec->attrs.flags = static_cast<uint16_t>(SA_FILLED | (2 << SA_FRAME_STYLE_SHIFT));
      rec->attrs.paragraph.alignment = 3;
      rec->textData.length = sizeof text - 1;
      rec->textData.text = t.Word();
      rec->textData.count2 = bytes;
      rec->textData.runs = r.Word();
    }
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    ASSERT_TRUE(AddToSelection(draw, o));
    RecordToolbar();
    InvalidateRect(draw, nullptr, TRUE);
    UpdateWindow(draw);
    const std::vector<std::pair<UINT, LPARAM>> want = {
        {IDM_FILL_SWITCH, 1},  {IDM_FRAME_SINGLE, 0},  {IDM_FRAME_OFFSET, 1},    {IDM_FRAME_RAISED, 0},
        {IDC_TOOLBAR_FONT_NAME, 0}, {IDC_TOOLBAR_FONT_SIZE, 300}, {IDC_TOOLBAR_COLOR, RGB(255, 0, 0)},
        {IDM_BOLD, 0},         {IDM_ITALIC, 1},        {IDM_UNDERLINE, 0},       {IDM_ALIGN_LEFT, 0},
        {IDM_ALIGN_CENTRE, 0}, {IDM_ALIGN_RIGHT, 1},   {IDM_ALIGN_JUSTIFY, 0}};
    ASSERT_EQ(g_sent.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(g_sent[i].id, want[i].first) << i;
      if (want[i].first != IDC_TOOLBAR_FONT_NAME) {
        EXPECT_EQ(g_sent[i].value, want[i].second) << i;
      }
    }
    EXPECT_EQ(g_face, "Times New Roman");
    DocSetModified(doc, 0);
  });
}

// A click that selects an object shows its attributes at once, before any
// paint: a filled frame with the raised frame style.
TEST_F(ToolbarStateTest, AClickThatSelectsShowsTheSelectionAtOnce) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    HGLOBAL o = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    ViewParams v{};
    v.originX = 3000, v.originY = -3000, v.scaleX = 2000, v.scaleY = 1000, v.scaleZ = 1;
    PageObjSetViewParams(o, v);
    {
      DataLock<StyleAttrs> a(PageObjGetData(o));
      a->flags = static_cast<uint16_t>(SA_FILLED | (3 << SA_FRAME_STYLE_SHIFT));
    }
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    InvalidateRect(draw, nullptr, TRUE);
    UpdateWindow(draw);
    POINT16 corner;
    {
      ObjectLock lock(o);
      ASSERT_GT(int{lock->hitCount}, 0);
      HitRecord h;
      std::memcpy(&h, lock.Hits(), sizeof h);
      corner = POINT16{h.x, h.y};
    }
    SetCurrentView(doc);
    PageToDevicePoints(doc, &corner, 1);
    RecordToolbar();
    SelectAtPoint(draw, 0, POINT{corner.x, corner.y});
    ASSERT_TRUE(DocSelectionList(doc));
    EXPECT_EQ(HandleListItem(DocSelectionList(doc)), o);
    ASSERT_GE(g_sent.size(), 4u);
    const std::pair<UINT, LPARAM> want[] = {
        {IDM_FILL_SWITCH, 1}, {IDM_FRAME_SINGLE, 0}, {IDM_FRAME_OFFSET, 0}, {IDM_FRAME_RAISED, 1}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(g_sent[i].id, want[i].first) << i;
      EXPECT_EQ(g_sent[i].value, want[i].second) << i;
    }
    DocSetModified(doc, 0);
  });
}

}  // namespace
