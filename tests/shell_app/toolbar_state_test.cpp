// What the tool bar is told: the zoom of the page being viewed as a
// percentage, and, after a page is painted, the attributes of its first
// selected object (a text object's first run taking over its font and
// alignment), in the fixed order of the tool bar's toggles and fields.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "base/TaggedRecord.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "shell/ToolbarState.h"
#include "gfx/ViewMapping.h"
#include "tests/shell_app/AppFixture.h"
#include "tests/shell_app/ToolbarRecorder.h"
#include "text/StoredText.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/windows.h"

namespace {

using ToolbarStateTest = AppTest;

using toolbar_recorder::g_face;
using toolbar_recorder::g_sent;

void RecordToolbar() { ASSERT_TRUE(toolbar_recorder::RecordToolbar()); }

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

LPARAM LastZoom() { return toolbar_recorder::LastSent(IDC_TOOLBAR_ZOOM); }

LOGFONT Font(const char* face, int height, int weight, bool italic) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfItalic = italic;
  std::strcpy(lf.lfFaceName, face);
  return lf;
}

// A stored text's format records: the font at position 0, a paragraph
// layout with the alignment at the position given.
HGLOBAL Runs(const LOGFONT& font, int32_t layoutAt, uint8_t alignment, uint32_t* bytes) {
  ParagraphLayout layout{};
  layout.alignment = alignment;
  *bytes = 2 * kTaggedHeaderSize + sizeof layout + sizeof font;
  HGLOBAL r = GlobalAlloc(GMEM_MOVEABLE, *bytes);
  DataLock<uint8_t> out(r);
  uint8_t* at = PackTaggedRecord(out.get(), kRecordFont, 0, &font, sizeof font);
  PackTaggedRecord(at, kRecordLayout, layoutAt, &layout, sizeof layout);
  return r;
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
    uint32_t bytes;
    HGLOBAL r = Runs(Font("Times New Roman", 300, 400, true), 0, 1, &bytes);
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

namespace {

// A paint records the frame's hit corners; the first of them in device units.
POINT FirstHitOnScreen(ChartDoc* doc, HGLOBAL o) {
  HitRecord h{};
  {
    ObjectLock lock(o);
    if (lock && lock->hitCount > 0) std::memcpy(&h, lock.Hits(), sizeof h);
  }
  POINT16 p{h.x, h.y};
  SetCurrentView(doc);
  PageToDevicePoints(doc, &p, 1);
  return POINT{p.x, p.y};
}

HGLOBAL FrameAt(ChartDoc* doc, int32_t x, uint16_t flags) {
  HGLOBAL o = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
  ViewParams v{};
  v.originX = x, v.originY = -3000, v.scaleX = 1500, v.scaleY = 1000, v.scaleZ = 1;
  PageObjSetViewParams(o, v);
  DataLock<StyleAttrs> a(PageObjGetData(o));
  a->flags = flags;
  return o;
}

}  // namespace

// Shift and a click on an object already selected takes it out of the
// selection, and the tool bar shows what is left: of a raised filled frame
// and an offset unfilled one, the offset one.
TEST_F(ToolbarStateTest, AShiftClickDeselectionShowsWhatIsLeft) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    HGLOBAL raised = FrameAt(doc, 3000, static_cast<uint16_t>(SA_FILLED | (3 << SA_FRAME_STYLE_SHIFT)));
    HGLOBAL offset = FrameAt(doc, 7000, static_cast<uint16_t>(2 << SA_FRAME_STYLE_SHIFT));
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    InvalidateRect(draw, nullptr, TRUE);
    UpdateWindow(draw);
    const POINT at_raised = FirstHitOnScreen(doc, raised), at_offset = FirstHitOnScreen(doc, offset);
    SelectAtPoint(draw, 0, at_raised);
    SelectAtPoint(draw, MK_SHIFT, at_offset);
    ASSERT_EQ(HandleListCount(DocSelectionList(doc)), 2);
    RecordToolbar();
    SelectAtPoint(draw, MK_SHIFT, at_raised);
    ASSERT_EQ(HandleListCount(DocSelectionList(doc)), 1);
    EXPECT_EQ(HandleListItem(DocSelectionList(doc)), offset);
    const std::pair<UINT, LPARAM> want[] = {
        {IDM_FILL_SWITCH, 0}, {IDM_FRAME_SINGLE, 0}, {IDM_FRAME_OFFSET, 1}, {IDM_FRAME_RAISED, 0}};
    ASSERT_GE(g_sent.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(g_sent[i].id, want[i].first) << i;
      EXPECT_EQ(g_sent[i].value, want[i].second) << i;
    }
    DocSetModified(doc, 0);
  });
}

// An axis selected on its title shows the title's block and the title text's
// first run (formats at position 0 only: a later run's alignment is not
// shown); selected on its labels, the axis's own block.
TEST_F(ToolbarStateTest, AnAxisSelectedOnItsTitleShowsTheTitle) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    HGLOBAL axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    uint32_t bytes;
    HGLOBAL r = Runs(Font("Times New Roman", 300, 400, true), 3, 2, &bytes);
    {
      DataLock<AxisRecord> a(PageObjGetData(axis));
      a->attrs.flags = 0;
      DocFindOrAddFont(doc, &a->attrs.font, Font("Courier New", 200, 400, false), RGB(0, 0, 0));
      a->titleAttrs.flags = static_cast<uint16_t>(SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
      DocFindOrAddFont(doc, &a->titleAttrs.font, Font("Arial", 240, 700, false), RGB(0, 0, 255));
      a->titleAttrs.paragraph.alignment = 3;
      a->title.count2 = bytes;
      a->title.runs = r.Word();
    }
    HWND draw = GetDlgItem(chart, IDC_PAGE_DRAW);
    const struct {
      uint16_t part;
      LPARAM filled, single, size, color, italic, centred;
      const char* face;
    } cases[] = {
        {2, 1, 1, 300, RGB(0, 0, 255), 1, 1, "Times New Roman"},  // the title
        {0, 0, 0, 200, RGB(0, 0, 0), 0, 0, "Courier New"},        // the labels
    };
    for (const auto& c : cases) {
      ClearSelection(chart);
      PageObjFreeElements(axis);
      {
        ObjectLock o(axis);
        o->selKind = c.part;
        o->selSeries = -1;
        o->selPoint = -1;
      }
      ASSERT_TRUE(AddElementRecord(axis, HitRecord{}));
      ASSERT_TRUE(AddToSelection(draw, axis));
      RecordToolbar();
      SyncToolbarWithSelection();
      using toolbar_recorder::LastSent;
      EXPECT_EQ(LastSent(IDM_FILL_SWITCH), c.filled) << c.part;
      EXPECT_EQ(LastSent(IDM_FRAME_SINGLE), c.single) << c.part;
      EXPECT_EQ(LastSent(IDC_TOOLBAR_FONT_SIZE), c.size) << c.part;
      EXPECT_EQ(LastSent(IDC_TOOLBAR_COLOR), c.color) << c.part;
      EXPECT_EQ(LastSent(IDM_ITALIC), c.italic) << c.part;
      EXPECT_EQ(LastSent(IDM_ALIGN_CENTRE), c.centred) << c.part;
      EXPECT_EQ(LastSent(IDM_ALIGN_JUSTIFY), 0) << c.part;
      EXPECT_EQ(g_face, c.face) << c.part;
    }
    ClearSelection(chart);
    DocSetModified(doc, 0);
  });
}

// A chart window made active shows its selection on the tool bar: of two
// charts, each its own selected frame (raised, then single).
TEST_F(ToolbarStateTest, ActivationShowsTheWindowsSelection) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND first = FirstChart();
    HWND second = NewUntitledChart();
    ASSERT_TRUE(first && second);
    const uint16_t raised = 3 << SA_FRAME_STYLE_SHIFT, single = 1 << SA_FRAME_STYLE_SHIFT;
    HGLOBAL a = FrameAt(PageWindowDoc(first), 3000, raised);
    HGLOBAL b = FrameAt(PageWindowDoc(second), 3000, single);
    ASSERT_TRUE(AddToSelection(GetDlgItem(first, IDC_PAGE_DRAW), a));
    ASSERT_TRUE(AddToSelection(GetDlgItem(second, IDC_PAGE_DRAW), b));
    const struct {
      HWND window;
      LPARAM single, raised;
    } cases[] = {{first, 0, 1}, {second, 1, 0}};
    for (const auto& c : cases) {
      RecordToolbar();
      SendMessage(AppMdiClient(), WM_MDIACTIVATE, c.window.value, 0);
      EXPECT_EQ(toolbar_recorder::LastSent(IDM_FRAME_SINGLE), c.single);
      EXPECT_EQ(toolbar_recorder::LastSent(IDM_FRAME_RAISED), c.raised);
    }
    DocSetModified(PageWindowDoc(first), 0);
    DocSetModified(PageWindowDoc(second), 0);
  });
}
