// Editing a chart page in the running program: text objects and the
// in-place editor, the drawing order with its undo, the guides and the snap
// step, and the charts following a changed worksheet.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "dialogs/CurrentAttrs.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/FunctionPlots.h"
#include "chart/Guides.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/TextEdit.h"
#include "chart/TextObjectText.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/SheetChooser.h"
#include "sheet/window/SheetWindow.h"
#include "shell/ChartCommands.h"
#include "shell/ChartEditing.h"
#include "shell/FrameServices.h"
#include "shell/PagePaste.h"
#include "shell/PageWindow.h"
#include "gfx/ViewMapping.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "text/StoryLayout.h"
#include "text/TextStory.h"
#include "ui/DialogFields.h"
#include "win/base/Faults.h"
#include "win/classlib/ObList.h"
#include "win/gdi/MetaFile.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/user/Clipboard.h"
#include "win/user/Menu.h"
#include "win/windows.h"

namespace {

HGLOBAL Placed(ChartDoc* doc, int kind, int32_t x, int32_t y, int32_t w, int32_t h) {
  HGLOBAL o = DocNewObject(doc, kind, DocCurrentPage(doc), 0, 0);
  ViewParams v{};
  PageObjGetViewParams(o, &v);
  v.originX = x;
  v.originY = y;
  v.scaleX = w;
  v.scaleY = h;
  PageObjSetViewParams(o, v);
  return o;
}

// ---- Text objects --------------------------------------------------------------------

// Stored text in and out: a short buffer gets the start and a terminator, a
// buffer of no size is not touched, other kinds have no text.
TEST_F(ChartEditTest, TextObjectTextInAndOut) {
  OnChart([](HWND, ChartDoc* doc) {
    HGLOBAL text = DocNewObject(doc, OBJ_TEXT, 0, 0, 0);
    HGLOBAL frame = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    ASSERT_EQ(SetTextObjectText(text, "0123456789"), 1);
    EXPECT_EQ(GetTextObjectLength(text), 10u);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetTextObjectText(text, buffer, 5), 1);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], 'x');
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetTextObjectText(text, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x') << "a buffer of no size is left alone";
    EXPECT_EQ(GetTextObjectText(frame, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SetTextObjectText(frame, "no"), 0);
    EXPECT_EQ(GetTextObjectLength(frame), 0u);
    SetTextObjectBulleted(text, 1);
    SetTextObjectBulleted(frame, 1);
    EXPECT_EQ(TextObjectIsBulleted(text), 1);
    EXPECT_EQ(TextObjectIsBulleted(frame), 0);
    // Emptied, the object holds no block; out of memory, no text either.
    EXPECT_EQ(SetTextObjectText(text, ""), 1);
    EXPECT_EQ(GetTextObjectLength(text), 0u);
    EXPECT_FALSE(DataLock<TextRecord>(PageObjGetData(text))->textData.text);
    win::faults::FailNth(win::faults::Kind::Global, 1);
    EXPECT_EQ(SetTextObjectText(text, "abc"), 0);
    win::faults::Reset();
    EXPECT_EQ(GetTextObjectLength(text), 0u);
  });
}

// Rich text becomes a bulleted text object that owns it, recorded as a new
// object.
TEST_F(ChartEditTest, AddTextObjectTakesTheText) {
  OnChart([](HWND, ChartDoc* doc) {
    HGLOBAL block = GlobalAlloc(GHND, 5);
    std::memcpy(DataLock<char>(block).get(), "Hello", 5);
    TextData data{5, 0, block.Word(), 0};
    HGLOBAL text = AddTextObject(doc, &data);
    ASSERT_TRUE(text);
    EXPECT_EQ(data.text, 0) << "the source record is emptied";
    EXPECT_EQ(TextObjectIsBulleted(text), 1);
    char buffer[8];
    GetTextObjectText(text, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_TRUE(DocIsModified(doc));
    EXPECT_EQ(UndoItemText(), "&Undo New Object\tAlt+Bksp");
  });
}

// Stored text laid out at a point: the box starts there, as wide as the text,
// and the story holds the text; a record that claims more than its block
// holds is read no further than the block.
TEST_F(ChartEditTest, StoredTextLaysOutAtAPoint) {
  OnChart([](HWND, ChartDoc* doc) {
    HGLOBAL block = GlobalAlloc(GHND, 5);
    std::memcpy(DataLock<char>(block).get(), "Sales", 5);
    TextData data{5000, 0, block.Word(), 0};
    CTextStory story;
    InitTextStory(&story);
    StoryRect box{};
    RECT area = {0, 0, 4320, -1440};
    ASSERT_EQ(LoadTextBlockFromData(doc, &data, &area, 1000, -2000, &story, &box), 1);
    EXPECT_EQ(StoryTextLength(&story), 5);
    EXPECT_EQ(box.left, 1000);
    EXPECT_EQ(box.top, -2000);
    EXPECT_GT(box.right, box.left);
    EXPECT_LT(box.bottom, box.top);
    GlobalFree(block);
  });
}

CTextStory* StoryOf(HWND editor) { return reinterpret_cast<CTextStory*>(GetWindowLong(editor, 0)); }

// A box too small for text gets the default text area of 4320 x 1440 twips
// and grows to it from its top-left; the editor is control 918 of the drawing
// window, owns its story and is the active editor.
TEST_F(ChartEditTest, SmallCaptionBoxOpensTheDefaultTextArea) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    SetCurrentView(doc);
    POINT16 p[2] = {{3000, -3000}, {3300, -3200}};  // 300 x 200 twips
    PageToDevicePoints(doc, p, 2);
    RECT box = {p[0].x, p[0].y, p[1].x, p[1].y};
    int before = DocObjectTotal(doc);
    HWND editor = BeginTextEdit(chart, &box, HGLOBAL());
    ASSERT_TRUE(editor);
    EXPECT_EQ(GetDlgCtrlID(editor), IDC_TEXT_EDITOR);
    EXPECT_EQ(GetParent(editor), draw);
    EXPECT_EQ(GetActiveTextEditor(), editor);
    ASSERT_EQ(DocObjectTotal(doc), before + 1);
    HGLOBAL made = DocGetObject(doc, before);
    EXPECT_EQ(PageObjGetKind(made), OBJ_TEXT);
    EXPECT_EQ(TextObjectIsBulleted(made), 0);
    CTextStory* story = StoryOf(editor);
    ASSERT_TRUE(story);
    // The window's client, back in twips, gives the text area: the default
    // within the pixels' rounding at each corner.
    const double pixel = 1440.0 / 96 * story->zoomMul / story->zoomDiv;
    EXPECT_NEAR(story->availWidth, 4320, 2 * pixel);
    EXPECT_NEAR(story->availHeight, 1440, 2 * pixel);
    EXPECT_EQ(story->wrapWidth, 0);
    EXPECT_EQ(story->originX, 90);
    EXPECT_EQ(story->originY, -90);
    EXPECT_EQ(story->object, made);
    // Rebuilt from its top-left in page twips, as far as the pixels tell it.
    POINT16 q[2] = {{static_cast<int16_t>(box.left), static_cast<int16_t>(box.top)}, {}};
    DevicePointsToPage(doc, q, 1);
    q[1] = {static_cast<int16_t>(q[0].x + 4320 + 180), static_cast<int16_t>(q[0].y - 1440 - 180)};
    PageToDevicePoints(doc, q, 2);
    RECT r;
    GetWindowRect(editor, &r);
    MapWindowPoints(HWND(), draw, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, q[0].x);
    EXPECT_EQ(r.top, q[0].y);
    EXPECT_EQ(r.right, q[1].x);
    EXPECT_EQ(r.bottom, q[1].y);
    // With the editor open, a recording goes to the editor, not the page.
    HGLOBAL list;
    HandleListAppend(&list, made);
    EXPECT_EQ(SaveChartUndoState(chart, kOperationMovement, list), 1);
    HandleListRemove(&list, HGLOBAL());
    EXPECT_FALSE(AppChartUndo().objects);
    DestroyWindow(editor);
    EXPECT_FALSE(GetActiveTextEditor());
  });
}

// An existing text object: its frame, clipped to the window; a bulleted text
// wraps at the editing width.
TEST_F(ChartEditTest, EditorOverAnObjectStaysInTheWindow) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    SetCurrentView(doc);
    RECT client;
    GetClientRect(draw, &client);
    POINT16 corner = {static_cast<int16_t>(client.right - 100), static_cast<int16_t>(client.bottom - 100)};
    DevicePointsToPage(doc, &corner, 1);
    HGLOBAL text = Placed(doc, OBJ_TEXT, corner.x + 3000, corner.y - 1500, 6000, 3000);
    SetTextObjectBulleted(text, 1);
    SetTextObjectText(text, "Sales");
    HWND editor = BeginTextEdit(chart, nullptr, text);
    ASSERT_TRUE(editor);
    RECT r;
    GetWindowRect(editor, &r);
    MapWindowPoints(HWND(), draw, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_NEAR(r.left, client.right - 100, 1);
    EXPECT_NEAR(r.top, client.bottom - 100, 1);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    CTextStory* story = StoryOf(editor);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->wrapWidth, story->availWidth);
    EXPECT_EQ(StoryTextLength(story), 5);
    DestroyWindow(editor);
  });
}

// An editor that cannot be made takes the empty text object it made with it.
TEST_F(ChartEditTest, FailedEditorLeavesNoEmptyObject) {
  OnChart([](HWND chart, ChartDoc* doc) {
    RECT box = {40, 40, 200, 120};
    const int before = DocObjectTotal(doc);
    // The object's font entry stays with the document.
    DocDeleteObjectAt(doc, DocObjectIndex(doc, DocNewObject(doc, OBJ_TEXT, 0, 0, 0)));
    const size_t blocks = win::GlobalBlockCount();
    int failures = 0;
    for (win::faults::Kind kind : {win::faults::Kind::New, win::faults::Kind::Handle}) {
      // An editor that opened left its caret's formats current; the next
      // object starts from the defaults again, whose font entry is there.
      ResetCurrentAttrs();
      for (int nth = 1; nth < 200; ++nth) {
        SCOPED_TRACE(nth);
        win::test::MessageBoxRecorder boxes;
        boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
        win::faults::FailNth(kind, nth);
        HWND editor = BeginTextEdit(chart, &box, HGLOBAL());
        win::faults::Reset();
        if (editor) {
          DestroyWindow(editor);
          DocDeleteObjectAt(doc, DocObjectTotal(doc) - 1);
          EXPECT_EQ(win::GlobalBlockCount(), blocks);
          break;
        }
        ++failures;
        EXPECT_EQ(DocObjectTotal(doc), before);
        EXPECT_EQ(win::GlobalBlockCount(), blocks);
      }
    }
    EXPECT_GT(failures, 2);
  });
}

// ---- Drawing order -------------------------------------------------------------------

std::vector<HGLOBAL> Order(ChartDoc* doc) {
  std::vector<HGLOBAL> out;
  for (int i = 0; i < DocObjectTotal(doc); ++i)
    if (!PageObjIsUndoCopy(DocGetObject(doc, i))) out.push_back(DocGetObject(doc, i));
  return out;
}

// Send to Back and Move Backward on B and D keep them in their order; an axis
// moves only among its graph's members and clears its scaling; Undo and Redo
// "Ordering" give each order back.
TEST_F(ChartEditTest, OrderingKeepsTheSelectionsOrder) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    HGLOBAL a = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    HGLOBAL b = DocNewObject(doc, OBJ_ARROW, 0, 0, 0);
    HGLOBAL c = DocNewObject(doc, OBJ_ARC, 0, 0, 0);
    HGLOBAL d = DocNewObject(doc, OBJ_POLYGON, 0, 0, 0);
    AddToSelection(draw, d);
    AddToSelection(draw, b);
    HandleChartCommand(chart, IDM_SEND_TO_BACK, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{b, d, a, c}));
    EXPECT_EQ(UndoItemText(), "&Undo Ordering\tAlt+Bksp");
    HandleChartCommand(chart, IDM_UNDO, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{a, b, c, d}));
    EXPECT_EQ(UndoItemText(), "&Redo Ordering\tAlt+Bksp");
    HandleChartCommand(chart, IDM_REDO, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{b, d, a, c}));
    HandleChartCommand(chart, IDM_UNDO, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{a, b, c, d}));
    EXPECT_EQ(HandleListCount(DocSelectionList(doc)), 2) << "the selection stays through an order's undo";
    ClearSelection(chart);
    AddToSelection(draw, b);
    AddToSelection(draw, d);
    HandleChartCommand(chart, IDM_MOVE_BACKWARD, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{b, a, d, c}));
    HandleChartCommand(chart, IDM_MOVE_FORWARD, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{a, b, c, d}));
    HandleChartCommand(chart, IDM_BRING_TO_FRONT, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{a, c, b, d}));
    ClearSelection(chart);

    HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    HGLOBAL x_axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    HGLOBAL y_axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    HGLOBAL after = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    PageObjSetFlags(graph, OF_VISIBLE | OF_SCALED);
    AddToSelection(draw, y_axis);
    HandleChartCommand(chart, IDM_SEND_TO_BACK, 0, 0);
    EXPECT_EQ(Order(doc), (std::vector<HGLOBAL>{a, c, b, d, graph, y_axis, x_axis, after}));
    EXPECT_FALSE(PageObjGetFlags(graph) & OF_SCALED);
  });
}

// ---- Guides and snap -----------------------------------------------------------------

// Guides on put the guide point at the window's centre and invert a line
// through it each way; off restores every pixel; a repaint keeps them.
TEST_F(ChartEditTest, GuidesOnAndOffRestoreThePixels) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    UpdateWindow(draw);
    const std::vector<COLORREF> plain = ClientPixels(draw);
    HandleChartCommand(chart, IDM_SHOW_GUIDES, 0, 0);
    EXPECT_TRUE(DocGuidesShown(doc));
    RECT c;
    GetClientRect(draw, &c);
    int gx, gy;
    ASSERT_EQ(DocGetGuidePoint(doc, &gx, &gy, 1), 1);
    EXPECT_NEAR(gx, c.right / 2, 1);
    EXPECT_NEAR(gy, c.bottom / 2, 1);
    const std::vector<COLORREF> shown = ClientPixels(draw);
    int changed = 0;
    for (size_t i = 0; i < plain.size(); ++i) changed += plain[i] != shown[i];
    EXPECT_GT(changed, c.right);
    // The page's white under the lines shows the light grey of the pen.
    HDC dc = GetDC(draw);
    EXPECT_NE(GetPixel(dc, gx, c.bottom - 1), plain[(c.bottom - 1) * c.right + gx]);
    ReleaseDC(draw, dc);
    InvalidateRect(draw, nullptr, TRUE);
    UpdateWindow(draw);
    EXPECT_EQ(ClientPixels(draw), shown) << "a repaint draws them again";
    int x, y;
    DocGetGuidePoint(doc, &x, &y, 0);
    HandleChartCommand(chart, IDM_SHOW_GUIDES, 0, 0);
    EXPECT_EQ(ClientPixels(draw), plain);
    // Off and on again: the point moves to the centre only on the way on.
    DocSetGuidePoint(doc, 288, 288, 3);
    HandleChartCommand(chart, IDM_SHOW_GUIDES, 0, 0);
    int x2, y2;
    DocGetGuidePoint(doc, &x2, &y2, 0);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    HandleChartCommand(chart, IDM_SHOW_GUIDES, 0, 0);
    DocGetGuidePoint(doc, &x2, &y2, 0);
    EXPECT_EQ(x2, x);
  });
}

TEST_F(ChartEditTest, SnapStepAndGuidePointWords) {
  OnChart([](HWND chart, ChartDoc* doc) {
    int step = 0;
    EXPECT_EQ(DocGetSnapStep(doc, &step), 0);
    doc->snapStep = 50;
    HandleChartCommand(chart, IDM_SNAP_TO_GRID, 0, 0);
    EXPECT_EQ(DocGetSnapStep(doc, &step), 1);
    EXPECT_EQ(step, 144);
    doc->snapStep = 50;
    HandleChartCommand(chart, IDM_SNAP_TO_GRID, 0, 0);
    EXPECT_EQ(DocGetSnapStep(doc, &step), 0);
    HandleChartCommand(chart, IDM_SNAP_TO_GRID, 0, 0);
    DocGetSnapStep(doc, &step);
    EXPECT_EQ(step, 144) << "on again: 144 again";
    // Only the low 16 bits of each coordinate are kept; the mask picks them.
    DocSetGuidePoint(doc, 0x12345, -7, 1);
    int x, y;
    DocGetGuidePoint(doc, &x, &y, 0);
    EXPECT_EQ(x, 0x2345);
    EXPECT_EQ(y, 288);
    DocSetGuidePoint(doc, 0, -7, 2);
    DocGetGuidePoint(doc, &x, &y, 0);
    EXPECT_EQ(x, 0x2345);
    EXPECT_EQ(y, -7);
    EXPECT_EQ(DocToggleGuides(nullptr), 0);
    EXPECT_EQ(DocToggleSnapToGrid(nullptr), 0);
    EXPECT_EQ(DocGetGuidePoint(nullptr, &x, &y, 0), 0);
  });
}

// ---- A changed worksheet --------------------------------------------------------------

bool PageInvalid(HWND draw) {
  RECT r;
  return GetUpdateRect(draw, &r, FALSE) != 0;
}

// A curve reading the changed worksheet clears its graph's scaling (and, as
// its source, its processed flag) and the page repaints; another worksheet's
// curve is left alone; with the worksheet's window on Auto Redraw off the
// page does not repaint.
TEST_F(ChartEditTest, ChangedWorksheetRepaintsItsCurves) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    Worksheet* data = DocFindOrAddWorksheet("Data", doc);
    Worksheet* other = DocFindOrAddWorksheet("Other", doc);
    int data_index = -1, other_index = -1;
    DocWorksheetIndex(doc, data, &data_index);
    DocWorksheetIndex(doc, other, &other_index);
    HGLOBAL g1 = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    HGLOBAL c1 = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL g2 = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    HGLOBAL c2 = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    CurveSetSourceSheet(PageObjGetData(c1), data_index);
    CurveSetSourceSheet(PageObjGetData(c2), other_index);
    for (HGLOBAL g : {g1, g2}) PageObjSetFlags(g, OF_VISIBLE | OF_SCALED);
    PageObjSetFlags(c1, OF_VISIBLE | OF_PROCESSED);
    UpdateWindow(draw);
    DocSetModified(doc, 0);
    AppChildHandlers().sheetChanged(doc, data, 0);
    EXPECT_FALSE(PageObjGetFlags(g1) & OF_SCALED);
    EXPECT_FALSE(PageObjGetFlags(c1) & OF_PROCESSED);
    EXPECT_TRUE(PageObjGetFlags(g2) & OF_SCALED);
    EXPECT_TRUE(DocIsModified(doc));
    EXPECT_TRUE(PageInvalid(draw));
    UpdateWindow(draw);

    ASSERT_TRUE(ShowSheetWindow(chart, data, c1));
    HWND sheet_window = FindSheetWindow(data);
    ASSERT_TRUE(sheet_window);
    SheetWindowObject(sheet_window)->options &= ~CSheetWindow::kAutoRedraw;
    UpdateWindow(draw);
    PageObjSetFlags(g1, OF_VISIBLE | OF_SCALED);
    NotifySheetChanged(doc, data, 0);
    EXPECT_FALSE(PageObjGetFlags(g1) & OF_SCALED);
    EXPECT_FALSE(PageInvalid(draw)) << "Auto Redraw is off";
    SendMessage(sheet_window, WM_CLOSE, 0, 0);
  });
}

// The purges: worksheets no window shows and no curve reads go, last to
// first; function plots no curve names go through their destructors.
struct CountedPlot : CFunctionPlot {
  static int alive;
  CountedPlot() { ++alive; }
  ~CountedPlot() override { --alive; }
};
int CountedPlot::alive = 0;

TEST_F(ChartEditTest, PurgesKeepWhatIsUsed) {
  OnChart([](HWND, ChartDoc* doc) {
    Worksheet* kept = DocFindOrAddWorksheet("Kept", doc);
    DocFindOrAddWorksheet("Unused", doc);
    int kept_index = -1;
    DocWorksheetIndex(doc, kept, &kept_index);
    HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    CurveSetSourceSheet(PageObjGetData(curve), kept_index);
    for (uint16_t id : {3, 4, 5}) {
      auto* plot = new CountedPlot;
      plot->id = id;
      doc->functionPlots->AddTail(plot);
    }
    {
      DataLock<CurveRecord> c(PageObjGetData(curve));
      c->curveFlags |= CURVE_FUNCTION_PLOT;
      c->functionPlot = 4;
    }
    HGLOBAL copy = CloneForUndo(curve);
    { DataLock<CurveRecord>(PageObjGetData(copy))->functionPlot = 5; }
    EXPECT_EQ(DocFunctionPlotInUse(doc, 4), 1);
    EXPECT_EQ(DocFunctionPlotInUse(doc, 5), 0) << "undo copies do not count";
    DocPurgeUnusedFunctionPlots(doc);
    ASSERT_EQ(doc->functionPlots->GetCount(), 1);
    EXPECT_EQ(static_cast<CFunctionPlot*>(doc->functionPlots->GetHead())->id, 4);
    EXPECT_EQ(CountedPlot::alive, 1);
    DocPurgeUnusedSheets(doc);
    char name[64];
    std::vector<std::string> names;
    for (int i = 0; i < DocWorksheetCount(doc); ++i) {
      DocWorksheetName(doc, i, name, sizeof name);
      names.push_back(name);
    }
    EXPECT_EQ(names, std::vector<std::string>{"Kept"});
  });
  EXPECT_EQ(CountedPlot::alive, 0) << "the rest go with the document";
}

// ---- Image Size and Image Position ----------------------------------------------------

HGLOBAL PlacedFrame(ChartDoc* doc, int32_t x, int32_t y, int32_t w, int32_t h) {
  return Placed(doc, OBJ_FRAME, x, y, w, h);
}

ViewParams ViewOf(HGLOBAL o) {
  ViewParams v{};
  PageObjGetViewParams(o, &v);
  return v;
}

// Shown as the top-left corner with y counted down the page, or the centre
// with "Specify center"; one inch each way puts the top-left at (1440,
// -1440), the frame and extents following; no undo is recorded.
TEST_F(ChartEditTest, ImagePositionAtOneInch) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL text = PlacedFrame(doc, 3600, -3600, 1440, 1440);
    AddToSelection(PageDrawWindow(chart), text);
    int shown[4] = {};
    win::test::ScriptAnswerWindow("Image Position", [&](HWND dlg) {
      shown[0] = GetDlgItemMeasure(dlg, IDC_IMAGE_X);
      shown[1] = GetDlgItemMeasure(dlg, IDC_IMAGE_Y);
      SendMessage(dlg, WM_COMMAND, IDC_IMAGE_CENTRE, 0);
      EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_IMAGE_CENTRE));
      shown[2] = GetDlgItemMeasure(dlg, IDC_IMAGE_X);
      shown[3] = GetDlgItemMeasure(dlg, IDC_IMAGE_Y);
      SendMessage(dlg, WM_COMMAND, IDC_IMAGE_CENTRE, 0);
      SetDlgItemText(dlg, IDC_IMAGE_X, "1\"");
      SetDlgItemText(dlg, IDC_IMAGE_Y, "1\"");
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    HandleChartCommand(chart, IDM_MOVE, 0, 0);
    EXPECT_EQ(shown[0], 2880);
    EXPECT_EQ(shown[1], 2880);
    EXPECT_EQ(shown[2], 3600);
    EXPECT_EQ(shown[3], 3600);
    ViewParams v = ViewOf(text);
    EXPECT_EQ(int32_t{v.originX}, 1440 + 720);
    EXPECT_EQ(int32_t{v.originY}, -1440 - 720);
    RECT frame, extents;
    PageObjGetBounds(text, &frame, 1);
    PageObjGetBounds(text, &extents, 0);
    EXPECT_EQ(frame.left, 1440);
    EXPECT_EQ(frame.top, -1440);
    EXPECT_EQ(frame.right, 2880);
    EXPECT_EQ(frame.bottom, -2880);
    EXPECT_TRUE(EqualRect(&frame, &extents));
    EXPECT_FALSE(AppChartUndo().objects);
    EXPECT_TRUE(DocIsModified(doc));

    // "Specify center" places the centre.
    win::test::ScriptAnswerWindow("Image Position", [&](HWND dlg) {
      SendMessage(dlg, WM_COMMAND, IDC_IMAGE_CENTRE, 0);
      SetDlgItemText(dlg, IDC_IMAGE_X, "2\"");
      SetDlgItemText(dlg, IDC_IMAGE_Y, "3\"");
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    HandleChartCommand(chart, IDM_MOVE, 0, 0);
    v = ViewOf(text);
    EXPECT_EQ(int32_t{v.originX}, 2880);
    EXPECT_EQ(int32_t{v.originY}, -4320);
  });
}

// The dimensions of the first object, its graph for a curve; OK writes them
// into every object the selection stands for, recorded as "Resizing";
// Cancel changes nothing.
TEST_F(ChartEditTest, ImageSizeSetsTheDimensions) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL text = PlacedFrame(doc, 3000, -3000, 2000, 1000);
    AddToSelection(PageDrawWindow(chart), text);
    int shown[3] = {};
    win::test::ScriptAnswerWindow("Image Size", [&](HWND dlg) {
      const int fields[] = {IDC_IMAGE_X, IDC_IMAGE_Y, IDC_IMAGE_Z};
      for (int i = 0; i < 3; ++i) shown[i] = GetDlgItemMeasure(dlg, fields[i]);
      SetDlgItemText(dlg, IDC_IMAGE_X, "3\"");
      SetDlgItemText(dlg, IDC_IMAGE_Y, "2\"");
      SetDlgItemText(dlg, IDC_IMAGE_Z, "1\"");
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    const ViewParams before = ViewOf(text);
    HandleChartCommand(chart, IDM_SIZE, 0, 0);
    EXPECT_EQ(shown[0], 2000);
    EXPECT_EQ(shown[1], 1000);
    EXPECT_EQ(shown[2], int32_t{before.scaleZ});
    ViewParams v = ViewOf(text);
    EXPECT_EQ(int32_t{v.scaleX}, 4320);
    EXPECT_EQ(int32_t{v.scaleY}, 2880);
    EXPECT_EQ(int32_t{v.scaleZ}, 1440);
    EXPECT_EQ(UndoItemText(), "&Undo Resizing\tAlt+Bksp");
    HandleChartCommand(chart, IDM_UNDO, 0, 0);
    HGLOBAL live = DocGetObject(doc, 0);
    EXPECT_EQ(int32_t{ViewOf(live).scaleX}, 2000);
    EXPECT_EQ(int32_t{ViewOf(live).scaleY}, 1000);

    AddToSelection(PageDrawWindow(chart), live);
    win::test::ScriptAnswerWindow("Image Size", [&](HWND dlg) {
      SetDlgItemText(dlg, IDC_IMAGE_X, "9\"");
      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    HandleChartCommand(chart, IDM_SIZE, 0, 0);
    EXPECT_EQ(int32_t{ViewOf(live).scaleX}, 2000);
  });
}

// ---- Paste ----------------------------------------------------------------------------

void OfferOnClipboard(UINT format, HANDLE data) {
  OpenClipboard(AppFrame());
  EmptyClipboard();
  SetClipboardData(format, data);
  CloseClipboard();
}

HGLOBAL BlockOf(const void* bytes, size_t n) {
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(n));
  std::memcpy(DataLock<char>(block).get(), bytes, n);
  return block;
}

HGLOBAL LastObject(ChartDoc* doc) { return DocGetObject(doc, DocObjectTotal(doc) - 1); }

// Plain text: a caption in bold Arial 480 at the window's centre, not
// bulleted, undone like any new object.
TEST_F(ChartEditTest, PastedTextIsACaptionAtTheCentre) {
  OnChart([](HWND chart, ChartDoc* doc) {
    const char text[] = "Quarter 3";
    // The block's end, not a terminator, ends another program's text.
    OfferOnClipboard(CF_TEXT, BlockOf(text, 9));
    HandleChartCommand(chart, IDM_PASTE, 0, 0);
    ASSERT_EQ(DocObjectTotal(doc), 1);
    HGLOBAL o = LastObject(doc);
    EXPECT_EQ(PageObjGetKind(o), OBJ_TEXT);
    char buffer[32];
    GetTextObjectText(o, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Quarter 3");
    FontRecord font;
    COLORREF color = 1;
    ASSERT_TRUE(PageObjGetFont(o, &font, &color));
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfHeight, 480);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(color, 0u);
    EXPECT_EQ(TextObjectIsBulleted(o), 0);
    StyleAttrs attrs;
    PageObjGetAttrs(o, &attrs);
    EXPECT_FALSE(attrs.flags & 2);
    ViewParams v;
    PageObjGetViewParams(o, &v);
    int32_t cx, cy;
    ViewCentre(chart, &cx, &cy);
    EXPECT_EQ(int32_t{v.originX}, cx);
    EXPECT_EQ(int32_t{v.originY}, cy);
    EXPECT_TRUE(DocIsModified(doc));
    EXPECT_EQ(UndoItemText(), "&Undo New Object\tAlt+Bksp");
    HandleChartCommand(chart, IDM_UNDO, 0, 0);
    EXPECT_TRUE(PageObjIsUndoCopy(o));
  });
}

// A metafile picture without extents in MM_ANISOTROPIC is a 3000-twip square.
TEST_F(ChartEditTest, PastedPictureWithoutExtentsIsASquare) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HDC record = CreateMetaFile(nullptr);
    Rectangle(record, 0, 0, 100, 100);
    METAFILEPICT pict{MM_ANISOTROPIC, 0, 0, CloseMetaFile(record)};
    OfferOnClipboard(CF_METAFILEPICT, BlockOf(&pict, sizeof pict));
    HandleChartCommand(chart, IDM_PASTE, 0, 0);
    ASSERT_EQ(DocObjectTotal(doc), 1);
    HGLOBAL o = LastObject(doc);
    EXPECT_EQ(PageObjGetKind(o), OBJ_PICTURE);
    ViewParams v;
    PageObjGetViewParams(o, &v);
    EXPECT_EQ(int32_t{v.scaleX}, 3000);
    EXPECT_EQ(int32_t{v.scaleY}, 3000);
    EXPECT_TRUE(PageObjGetMetafile(o)) << "a copy of its own";
    EXPECT_EQ(UndoItemText(), "&Undo New Object\tAlt+Bksp");
    // A format the page does not take pastes nothing.
    OfferOnClipboard(CF_SYLK, BlockOf("x", 1));
    HandleChartCommand(chart, IDM_PASTE, 0, 0);
    EXPECT_EQ(DocObjectTotal(doc), 1);
  });
}

// The frame a picture's extents give, in its units; another program's
// extents are taken in 64 bits, as absolute values, 1 to 32767 a side.
TEST(PagePaste, MetafilePictFrames) {
  struct Case {
    int mm, x, y, w, h;
  } cases[] = {
      {MM_ANISOTROPIC, 0, 0, 5291, 5291},  // 3000 twips at 2540 units per inch
      {MM_ISOTROPIC, 0, 0, 5291, 5291},
      {MM_ANISOTROPIC, 400, 300, 400, 300},  // extents as given
      {MM_ANISOTROPIC, -4, 3, 5291, 3968},   // an aspect ratio of 3/4
      {MM_TWIPS, 0, 0, 3000, 3000},          // fixed modes: 0 becomes 3000
      {MM_HIENGLISH, 2000, 0, 2000, 3000},
      {MM_ANISOTROPIC, -1, 32767, 5291, 32767},  // 2540 * 32767 * 3000 / 1440 past 16 and 32 bits
      {MM_ANISOTROPIC, -1, -32768, 5291, 32767},
      {MM_LOMETRIC, -500, -20, 500, 20},  // absolute
      {MM_ANISOTROPIC, 300, 0, 300, 1},   // never empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mm << " " << c.x << " " << c.y);
    RECT r = MetafilePictFrame(c.mm, c.x, c.y);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, c.w);
    EXPECT_EQ(r.bottom, c.h);
  }
  const int modes[][2] = {{1, 2540}, {2, 254}, {3, 2540}, {4, 100}, {5, 1000}, {6, 1440}, {7, 2540}, {8, 2540}};
  for (const auto& m : modes) EXPECT_EQ(MapModeUnitsPerInch(m[0]), m[1]);
}

}  // namespace
