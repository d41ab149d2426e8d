/*
 * Lets the user pick a graph style and builds graphs of it on a chart page; further commands swap
 * the roles of selected curves, move them to another worksheet or open the sheet they read. A
 * command fills a GraphStyleRequest, ShowGraphSelection keeps it in g_request while the modal
 * dialog runs, and the dialog writes the chosen row back into it. CreateGraphsOfStyle then
 * replaces the selected graphs, or adds one new graph when no selected curve gives it a record. So
 * a command decides between adding and replacing by clearing the selection beforehand or leaving
 * it.
 */
#include "shell/GraphCommands.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetChooser.h"
#include "sheet/window/SheetWindow.h"
#include "shell/AppOptions.h"
#include "shell/DrawingTools.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "ui/DialogLists.h"
#include "ui/DialogLook.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"

namespace {

// ---- Graph Selection ------------------------------------------------------------------
constexpr int kSampleWidth = 114, kSampleHeight = 90;
// The picture starts inside both borders, drawn at 1 and 6, and has 114 - 2 * 9 = 96 by 90 - 2 * 9
// = 72 pixels with an even margin.
constexpr int kSampleInset = 9;
constexpr COLORREF kSampleGrey = RGB(127, 127, 127);

// The request of the dialog now open, null when there is none. DialogBox hands the procedure no
// parameter, so the dialog's functions reach their data through this.
GraphStyleRequest* g_request = nullptr;

// Business is the answer when neither other button is checked, so there is a category even before
// a button is set.
int CheckedCategory(HWND dlg) {
  if (IsDlgButtonChecked(dlg, IDC_GS_STATISTICAL)) return kStyleStatistical;
  if (IsDlgButtonChecked(dlg, IDC_GS_TECHNICAL)) return kStyleTechnical;
  return kStyleBusiness;
}

// The list holds only the rows that fit the checked buttons, so a position in it is not a row
// number of the style table. Each item therefore carries its row number as item data, which
// CurrentRow reads back.
void FillStyleList(HWND dlg) {
  HWND combo = GetDlgItem(dlg, IDC_GS_STYLES);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  int category = CheckedCategory(dlg);
  int three_d = IsDlgButtonChecked(dlg, IDC_GS_3D) ? 1 : 0;
  GraphStyleRow row;
  for (int i = 0; GetGraphStyleRow(i, &row); ++i) {
    char name[128];
    // A category of 0 on either side matches any other, so a row of category 0 is listed under all
    // three buttons. The 3D flag has no such value and must be equal.
    if ((row.category != category && row.category != 0 && category != 0) || row.threeD != three_d) continue;
    if (LoadString(HINSTANCE(), row.nameId, name, sizeof name) <= 0) continue;
    LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(name));
    // The combo box may sort the new item in, so the position it returned is used. A negative
    // answer means the item was not added.
    if (at >= 0) SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
}

// The row of the list's selection, or of the item whose text is the typed
// text; -1 when none.
int CurrentRow(HWND dlg) { return ComboChosenData(dlg, IDC_GS_STYLES); }

// Paints the whole control in fixed coordinates, which fit because InitGraphSelection sizes it to
// the same constants. With no current row, or no bitmap for it, the grey ground and the borders
// are all that shows.
void DrawSample(HDC dc, HWND dlg) {
  RECT r = {0, 0, kSampleWidth, kSampleHeight};
  FillRect(dc, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  HPEN grey = CreatePen(PS_SOLID, 1, kSampleGrey);
  for (int inset : {1, 6}) {
    // A raised border: white on the top and left, grey on the bottom and right.
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
    // The grey lines go on from where the white ones stopped. For inset 6 white runs from (6,83)
    // up to (6,6) and across to (107,6), then grey goes down to (107,83) and back to (6,83).
    MoveTo(dc, inset, kSampleHeight - 1 - inset);
    LineTo(dc, inset, inset);
    LineTo(dc, kSampleWidth - 1 - inset, inset);
    SelectObject(dc, grey);
    LineTo(dc, kSampleWidth - 1 - inset, kSampleHeight - 1 - inset);
    LineTo(dc, inset, kSampleHeight - 1 - inset);
    SelectObject(dc, old);
  }
  // Each pass put the old pen back, so the grey one is no longer selected and can be deleted.
  DeleteObject(grey);
  GraphStyleRow row;
  int at = CurrentRow(dlg);
  if (at >= 0 && GetGraphStyleRow(at, &row)) {
    if (HBITMAP bitmap = LoadBitmap(AppInstance(), MAKEINTRESOURCE(row.bitmap))) {
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, bitmap);
      BITMAP bm;
      GetObject(bitmap, sizeof bm, &bm);
      BitBlt(dc, kSampleInset, kSampleInset, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
      // The bitmap must be out of the memory DC before it is deleted, since GDI does not delete a
      // bitmap that is still selected.
      SelectObject(memory, old);
      DeleteDC(memory);
      DeleteObject(bitmap);
    }
  }
}

// The sample control paints the current row's picture itself, so that it
// shows as soon as the dialog does and no later paint of the control wipes it.
LRESULT CALLBACK SampleProc(HWND sample, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Saying the ground is erased avoids a flash, as DrawSample fills the whole area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(sample, &ps);
      DrawSample(dc, GetParent(sample));
      EndPaint(sample, &ps);
      return 0;
    }
    default: return DefWindowProc(sample, msg, wp, lp);
  }
}

// A change of the current row shows its sample now.
void RedrawSample(HWND dlg) {
  HWND sample = GetDlgItem(dlg, IDC_GS_SAMPLE);
  InvalidateRect(sample, nullptr, FALSE);
  UpdateWindow(sample);
}

// The buttons are set before FillStyleList, because that reads the category and the 3D state from
// them.
void InitGraphSelection(HWND dlg) {
  SubclassDialogButtons(dlg);
  const GraphStyleSelection& s = *g_request->selection;
  int button = s.category == kStyleStatistical ? IDC_GS_STATISTICAL
               : s.category == kStyleTechnical ? IDC_GS_TECHNICAL
                                               : IDC_GS_BUSINESS;
  CheckRadioButton(dlg, IDC_GS_BUSINESS, IDC_GS_TECHNICAL, button);
  CheckDlgButton(dlg, IDC_GS_3D, s.threeD ? 1 : 0);
  FillStyleList(dlg);
  HWND combo = GetDlgItem(dlg, IDC_GS_STYLES);
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  // The selected graph's style is looked up by name; a name no row has (a
  // graph of mixed styles) stays typed with no row current.
  if (s.name[0]) {
    LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam(s.name));
    // When the name was not found, at is -1 and CB_SETCURSEL clears both the choice and the edit
    // text. The name can therefore be typed in only after this call.
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    if (at < 0) SetWindowText(combo, s.name);
  }
  HWND sample = GetDlgItem(dlg, IDC_GS_SAMPLE);
  // The control's former procedure is not kept: SampleProc does the painting and gives the rest to
  // DefWindowProc.
  SetWindowLong(sample, GWL_WNDPROC, ProcToLong(SampleProc));
  SetWindowPos(sample, HWND(), 0, 0, kSampleWidth, kSampleHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// OK: the current row's style goes back in the request.
bool TakeRow(HWND dlg) {
  // All the lookups come before the first write, so a failure leaves the request untouched. The
  // callers then keep the dialog open for another choice.
  int at = CurrentRow(dlg);
  GraphStyleRow row;
  GraphStyleRecord record;
  if (at < 0 || !GetGraphStyleRow(at, &row) || !GetGraphStyle(row.record, &record)) {
    MessageBoxId(dlg, MB_OK | MB_ICONEXCLAMATION, IDS_INVALID_DATA_TYPE);
    return false;
  }
  GraphStyleSelection& s = *g_request->selection;
  s.category = static_cast<uint8_t>(row.category);
  s.threeD = static_cast<uint8_t>(row.threeD);
  s.curveKind = record.sourceKind;
  // A row without processing stores 0, whatever process kind its style record holds.
  s.processKind = static_cast<int16_t>(row.processing ? record.processKind : 0);
  if (LoadString(HINSTANCE(), row.nameId, s.name, sizeof s.name) <= 0) s.name[0] = 0;
  // The style is known outside the dialog by the string id of its name, not by its row number.
  g_request->styleId = static_cast<uint16_t>(row.nameId);
  g_request->processing = static_cast<uint16_t>(row.processing);
  return true;
}

// A result of 0 leaves this dialog open. Any other closes it as OK with gallery set, which tells
// the commands that no row was taken and styleId holds no choice.
void OpenGallery(HWND dlg) {
  auto gallery = AppFrameServices().graphGalleryDialog;
  if (!gallery) return;
  // The gallery counts the categories Business, Technical, Statistical.
  int category = CheckedCategory(dlg);
  int position = category == kStyleTechnical ? 1 : category == kStyleStatistical ? 2 : 0;
  int r = gallery(dlg, g_request->caller, g_request->sheet, position, IsDlgButtonChecked(dlg, IDC_GS_3D) ? 1 : 0);
  g_request->galleryResult = static_cast<uint16_t>(r);
  if (!r) return;
  g_request->gallery = 1;
  EndDialog(dlg, IDOK);
}

// DialogLookMessage sees each message first, and what it takes is answered with its result.
// WM_COMMAND has the 16-bit layout: the control id in wParam, the notification code in the high
// word of lParam.
BOOL GraphSelectionDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG: InitGraphSelection(dlg); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_GS_BUSINESS:
        case IDC_GS_STATISTICAL:
        case IDC_GS_TECHNICAL:
        case IDC_GS_3D:
          FillStyleList(dlg);
          // Refilling the list drops the old choice, so the first row becomes current. Setting it
          // by message sends no CBN_SELCHANGE, hence the explicit redraw after it.
          SendMessage(GetDlgItem(dlg, IDC_GS_STYLES), CB_SETCURSEL, 0, 0);
          RedrawSample(dlg);
          return TRUE;
        case IDC_GS_STYLES:
          if (HIWORD(lp) == CBN_DBLCLK && TakeRow(dlg)) EndDialog(dlg, IDOK);
          // Typing counts as well, since typed text that equals an item's text makes that row the
          // current one.
          if (HIWORD(lp) == CBN_SELCHANGE || HIWORD(lp) == CBN_EDITCHANGE) RedrawSample(dlg);
          return TRUE;
        case IDOK:
          if (TakeRow(dlg)) EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case IDC_GS_GALLERY: OpenGallery(dlg); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// ---- Building graphs -------------------------------------------------------------------
int SheetIndex(ChartDoc* doc, Worksheet* sheet) {
  // The index stays -1 for a sheet the document does not hold.
  int index = -1;
  return DocWorksheetIndex(doc, sheet, &index) ? index : -1;
}

// One record per selected curve whose graph exists: the graph's projected
// frame, its view origin and perspective, the curve's worksheet.
void GatherRecreateRecords(ChartDoc* doc, std::vector<GraphRecreateRecord>* records, HGLOBAL* parts) {
  // Fills two results: parts takes every selected graph part that is not an undo copy, for the
  // caller to delete or release, and records takes what a new graph must inherit.
  HGLOBAL selection = DocSelectionList(doc);
  for (HGLOBAL node = selection; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    if (IsGraphPart(PageObjGetKind(o)) && !PageObjIsUndoCopy(o)) HandleListAppend(parts, o);
  }
  HGLOBAL curves = CollectSelectedCurves(selection, 1);
  for (HGLOBAL node = curves; node; node = HandleListNext(node)) {
    HGLOBAL curve = HandleListItem(node);
    HGLOBAL graph = DocOwningGraph(doc, curve);
    ViewParams view;
    // A curve without a graph or view is passed over, so records can stay empty although something
    // is selected; the caller then makes a new graph.
    if (!graph || !PageObjGetViewParams(graph, &view)) continue;
    GraphRecreateRecord r = {};
    GetGraphFrameExtents(graph, r.rect);
    r.originX = view.originX;
    r.originY = view.originY;
    r.perspective = view.perspective;
    r.sheet = DocGetWorksheet(doc, DocCurveWorksheet(doc, curve, 0));
    r.curve = curve;
    records->push_back(r);
  }
  // The records hold the curve handles themselves, so they do not need this list any longer.
  HandleListRemove(&curves, HGLOBAL());
}

// Holds a value at the 16-bit limits instead of letting it wrap: 40000 becomes 32767 and -40000
// becomes -32768.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// Fits a built graph's view to its frame, then gives it the record's origin and perspective. The
// old width must be taken first, because the next call overwrites r->rect with the new extents: a
// record from 1000 to 5000 gives w0 = 4000, and a built frame from 1000 to 3000 gives w1 = 2000.
void PlaceNewGraph(HGLOBAL graph, GraphRecreateRecord* r) {
  int32_t w0 = std::abs(Clamp16(r->rect[2] - r->rect[0]));
  GetGraphFrameExtents(graph, r->rect);
  int32_t w1 = r->rect[2] - r->rect[0];
  RescaleGraphView(graph, w0, w1);
  ViewParams v;
  // The view is read after the rescale, so what that changed is kept except for the three fields
  // set below.
  PageObjGetViewParams(graph, &v);
  v.originX = r->originX;
  v.originY = r->originY;
  v.perspective = r->perspective;
  PageObjSetViewParams(graph, v);
}

// A new graph in the default rectangle, about its centre.
GraphRecreateRecord DefaultRecreateRecord(ChartDoc* doc, Worksheet* sheet) {
  // Sides 0 and 2 are the horizontal ones, 1 and 3 the vertical: 1000 and 5000 put originX at
  // 3000. Without application options the perspective is 0.
  GraphRecreateRecord r = {};
  GetDefaultGraphRect(doc, r.rect);
  r.originX = (r.rect[0] + r.rect[2]) / 2;
  r.originY = (r.rect[1] + r.rect[3]) / 2;
  r.perspective = g_appOptions ? g_appOptions->perspective : 0;
  r.sheet = sheet;
  return r;
}

// After a graph was picked in Graph Selection the palette shows the
// selection tool again.
void BackToSelectionTool() {
  if (HWND palette = AppDrawingPalette().window) SendMessage(palette, WM_COMMAND, IDM_SELECT_TOOL, 1);
  SetCurrentTool(0);
}

// The document takes over the list given here, so the caller must not release it afterwards.
void MakeSelection(ChartDoc* doc, HGLOBAL list) {
  HGLOBAL selection = DocSelectionList(doc);
  HandleListRemove(&selection, HGLOBAL());
  DocSetSelectionList(doc, list);
}

}  // namespace

// Returns 1 only when the dialog ended with OK; a dialog that could not be opened counts as
// cancelled. The former request is put back at the end, so a call made while another dialog is
// open does not disturb that one.
int ShowGraphSelection(GraphStyleRequest* request) {
  if (!request || !request->selection) return 0;
  GraphStyleRequest* outer = g_request;
  g_request = request;
  int r = DialogBox(AppInstance(), MAKEINTRESOURCE(IDD_GRAPH_SELECTION), request->owner, GraphSelectionDlgProc);
  g_request = outer;
  return r == IDOK ? 1 : 0;
}

// Returns the first graph built, or null when there is none. The new graphs are built before the
// old parts are deleted, so a style that fails to build does not cost the user the graphs it was
// to replace.
HGLOBAL CreateGraphsOfStyle(ChartDoc* doc, int style_id, int curve_kind, int process_kind, Worksheet* sheet) {
  HWND window = DocGetWindow(doc);
  std::vector<GraphRecreateRecord> records;
  HGLOBAL parts;
  GatherRecreateRecords(doc, &records, &parts);
  bool creating = records.empty();
  if (creating) {
    int index = -1;
    // The user is asked only when no sheet was given; cancelling leaves the document as it was.
    if (!sheet && !ChooseOrNewSheet(AppFrame(), doc, &sheet, &index)) return HGLOBAL();
    records.push_back(DefaultRecreateRecord(doc, sheet));
  }
  HGLOBAL made, first_graph, first_curve;
  bool all_built = true;
  for (GraphRecreateRecord& r : records) {
    HGLOBAL built;
    if (!BuildGraphFromStyle(doc, style_id, r, SheetIndex(doc, r.sheet), curve_kind, process_kind, &built)) {
      // Graphs built before the failure stay and become the selection, but the old parts are not
      // deleted and the undo state is discarded.
      all_built = false;
      break;
    }
    // The graph stands first in the built list; its curves are searched for among all the items.
    HGLOBAL graph = HandleListItem(built);
    if (!first_graph) first_graph = graph;
    for (HGLOBAL n = built; n; n = HandleListNext(n))
      if (!first_curve && PageObjGetKind(HandleListItem(n)) == OBJ_CURVE) first_curve = HandleListItem(n);
    PlaceNewGraph(graph, &r);
    PageObjSetFlags(graph, PageObjGetFlags(graph) | OF_SELECTED);
    HandleListAppendAll(&made, built);
    HandleListRemove(&built, HGLOBAL());
    DocSetModified(doc, 1);
  }
  // The sheet is shown only for a wholly new graph with a curve to point at, and not when the
  // noSpreadsheet option is set.
  if (creating && all_built && first_curve && !(g_appOptions && g_appOptions->noSpreadsheet))
    ShowSheetWindow(window, DocGetWorksheet(doc, DocCurveWorksheet(doc, first_curve, 1)), first_curve);
  ClearSelection(window);
  // DeleteSelection works on the selection, so the old parts are made the selection for the
  // moment. The document then holds that list, and the local handle is emptied so that the release
  // below does not free it too.
  if (!creating && all_built) {
    DocSetSelectionList(doc, parts);
    parts = HGLOBAL();
    AdjustSelectionForOperation(window, kOperationDeletion);
    DeleteSelection(window);
  }
  HandleListRemove(&parts, HGLOBAL());
  MakeSelection(doc, made);
  // Only a new graph leaves an undo state; a replacement or a build cut short discards it.
  if (creating && all_built)
    SaveChartUndoState(window, kOperationNewObject, made);
  else
    DiscardChartUndo();
  if (HWND draw = PageDrawWindow(window)) InvalidateRect(draw, nullptr, TRUE);
  return first_graph;
}

// The selection serves only to preset the dialog with the style of its first graph. It is cleared
// before the dialog opens, so the pick adds a graph and replaces none.
int GraphSelectionCommand(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  GraphStyleSelection selection = {};
  HGLOBAL first = HandleListItem(DocSelectionList(doc));
  // A curve stands for the graph that owns it. Any other kind leaves the style name empty, and the
  // dialog starts on its first row.
  HGLOBAL graph = PageObjGetKind(first) == OBJ_GRAPH   ? first
                  : PageObjGetKind(first) == OBJ_CURVE ? DocOwningGraph(doc, first)
                                                       : HGLOBAL();
  if (graph) IdentifyGraphStyle(graph, &selection);
  ClearSelection(window);
  GraphStyleRequest request = {AppFrame(), window, &selection, nullptr, 0, 0, 0, 0};
  if (!ShowGraphSelection(&request)) return 0;
  if (request.gallery) return 1;
  HGLOBAL made = CreateGraphsOfStyle(doc, request.styleId, selection.curveKind, selection.processKind, nullptr);
  BackToSelectionTool();
  return made ? 1 : 0;
}

// Builds one graph without the dialog, from a style the caller names. On success the built list
// passes to the caller when request.list is given, and is released here otherwise.
int CreateGraphFromSheet(const GraphFromSheetRequest& request) {
  ChartDoc* doc = request.doc;
  // Cleared before the first return, so a caller finds a null list after any failure.
  if (request.list) *request.list = HGLOBAL();
  if (!doc) return 0;
  Worksheet* sheet = request.sheet;
  int index = -1;
  if (!sheet && !ChooseOrNewSheet(AppFrame(), doc, &sheet, &index)) return 0;
  GraphRecreateRecord r = DefaultRecreateRecord(doc, sheet);
  HGLOBAL built;
  if (!BuildGraphFromStyle(doc, request.styleId, r, SheetIndex(doc, sheet), request.curveKind, request.processKind,
                           &built))
    return 0;
  PlaceNewGraph(HandleListItem(built), &r);
  DocSetModified(doc, 1);
  if (HWND draw = PageDrawWindow(DocGetWindow(doc))) InvalidateRect(draw, nullptr, TRUE);
  SaveChartUndoState(DocGetWindow(doc), kOperationNewObject, built);
  if (request.list)
    *request.list = built;
  else
    HandleListRemove(&built, HGLOBAL());
  return 1;
}

// The new graph goes on the page window tied to the sheet window and reads that window's
// worksheet, so no sheet has to be asked for.
int CreateGraphFromSheetWindow(HWND sheet_window) {
  CSheetWindow* object = SheetWindowObject(sheet_window);
  ChartDoc* doc = object ? object->document : nullptr;
  HWND page = object ? object->pageWindow : HWND();
  if (!doc || !page || !object->worksheet) return 0;
  // An empty page selection makes CreateGraphsOfStyle add a graph on this worksheet; selected
  // curves would be restyled with their own sheets instead.
  ClearSelection(page);
  GraphStyleSelection selection = {};
  GraphStyleRequest request = {AppFrame(), sheet_window, &selection, object->worksheet, 0, 0, 0, 0};
  if (!ShowGraphSelection(&request)) return 0;
  if (request.gallery) return 1;
  HGLOBAL graph = CreateGraphsOfStyle(doc, request.styleId, selection.curveKind, selection.processKind, object->worksheet);
  BackToSelectionTool();
  if (!graph) return 0;
  RebuildSheetCurveList(object);
  SetHighlightRange(sheet_window, graph.Word(), 0);
  return 1;
}

// The selection is left in place here, which is what makes CreateGraphsOfStyle replace the
// selected graphs. Nothing is done while the text editor is open in the drawing window.
int ChangeGraphStyleCommand(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  HWND draw = PageDrawWindow(window);
  HGLOBAL graph;
  if (!doc || (draw && GetDlgItem(draw, IDC_TEXT_EDITOR)) || !FindSelectedGraph(doc, &graph)) return 0;
  GraphStyleSelection selection = {};
  IdentifyGraphStyle(graph, &selection);
  GraphStyleRequest request = {AppFrame(), window, &selection, nullptr, 0, 0, 0, 0};
  if (!ShowGraphSelection(&request)) return 0;
  if (request.gallery) return 1;
  return CreateGraphsOfStyle(doc, request.styleId, selection.curveKind, selection.processKind, nullptr) ? 1 : 0;
}

namespace {

// The selected curves with the curves of selected graphs, selected anew
// with frame marks after the selection was cleared; 0 when there are none.
HGLOBAL TakeSelectedCurves(HWND window, ChartDoc* doc) {
  // The curves are collected before the selection they come from is cleared, and the undo state is
  // saved before the caller changes them. The caller owns the returned list.
  HGLOBAL curves = CollectSelectedCurves(DocSelectionList(doc), 1);
  if (!curves) return curves;
  ClearSelection(window);
  SaveChartUndoState(window, kOperationFormatting, curves);
  return curves;
}

// Appending may change the head of the list, so the list is stored in the document again. A curve
// that could not be appended is not marked as selected either.
void SelectCurve(HWND window, HGLOBAL curve) {
  ChartDoc* doc = DocOfChartWindow(window);
  HGLOBAL list = DocSelectionList(doc);
  if (!HandleListAppend(&list, curve)) return;
  DocSetSelectionList(doc, list);
  PageObjSetFlags(curve, PageObjGetFlags(curve) | OF_MULTI_SELECTED);
  InvalidateGraphScaling(DocOwningGraph(doc, curve));
}

// The common end of a curve change: the working list is released, the document marked modified and
// the drawing repainted.
void CurvesChanged(HWND window, ChartDoc* doc, HGLOBAL* curves) {
  HandleListRemove(curves, HGLOBAL());
  DocSetModified(doc, 1);
  if (HWND draw = PageDrawWindow(window)) InvalidateRect(draw, nullptr, TRUE);
}

}  // namespace

int TransposeCurveData(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  HGLOBAL curves = doc ? TakeSelectedCurves(window, doc) : HGLOBAL();
  if (!curves) return 0;
  for (HGLOBAL node = curves; node; node = HandleListNext(node)) {
    HGLOBAL curve = HandleListItem(node);
    SwapFirstTwoRoles(PageObjGetData(curve), CurveSelectionOnOutput(curve));
    SelectCurve(window, curve);
  }
  CurvesChanged(window, doc, &curves);
  return 1;
}

// TakeSelectedCurves does not serve here, since the sheet is chosen between collecting the curves
// and clearing the selection. Cancelling thus leaves both the selection and the undo state alone.
int ChangeCurveWorksheet(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  HGLOBAL curves = CollectSelectedCurves(DocSelectionList(doc), 1);
  if (!curves) return 0;
  Worksheet* sheet = nullptr;
  int index = -1;
  if (!ChooseOrNewSheet(AppFrame(), doc, &sheet, &index)) {
    HandleListRemove(&curves, HGLOBAL());
    return 0;
  }
  ClearSelection(window);
  SaveChartUndoState(window, kOperationFormatting, curves);
  for (HGLOBAL node = curves; node; node = HandleListNext(node)) {
    HGLOBAL curve = HandleListItem(node);
    // Only the source sheet changes, kept as its index in the document; the output sheet of a
    // processed curve is not set here.
    CurveSetSourceSheet(PageObjGetData(curve), index);
    SelectCurve(window, curve);
  }
  CurvesChanged(window, doc, &curves);
  return 1;
}

namespace {

// "Spreadsheet Selection": 0 the input data, 1 the output data, -1 cancelled.
BOOL SheetSideDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG:
      SubclassDialogButtons(dlg);
      // The input side is preset, so a plain OK answers 0.
      CheckRadioButton(dlg, IDC_SIDE_INPUT, IDC_SIDE_OUTPUT, IDC_SIDE_INPUT);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) EndDialog(dlg, IsDlgButtonChecked(dlg, IDC_SIDE_OUTPUT) ? 1 : 0);
      if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, -1);
      return LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL;
    default: return FALSE;
  }
}

// The first live curve of the current page and layer that reads the sheet.
HGLOBAL CurveReading(ChartDoc* doc, int index) {
  // Returns null when no curve fits.
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE || PageObjIsUndoCopy(o) || PageObjGetPage(o) != DocCurrentPage(doc) ||
        PageObjGetLayer(o) != DocCurrentLayer(doc))
      continue;
    HGLOBAL data = PageObjGetData(o);
    // The output sheet counts only for a curve with processing; any other is matched by its source
    // sheet alone.
    if (CurveGetSourceSheet(data) == index || (CurveHasProcessing(data) && CurveGetOutputSheet(data) == index))
      return o;
  }
  return HGLOBAL();
}

}  // namespace

// With a graph part selected, the sheet follows from its curve; otherwise the user picks a sheet
// and a curve reading it is looked up.
int OpenCurveSheet(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) {
    WarningId(IDS_NO_CHART_PAGE);
    return 0;
  }
  HGLOBAL first = HandleListItem(DocSelectionList(doc));
  Worksheet* sheet = nullptr;
  HGLOBAL curve;
  int side = 0;
  if (IsGraphPart(PageObjGetKind(first))) {
    // The part was taken from the selection, so the toggle deselects it.
    ToggleObjectSelected(first);
    curve = PageObjGetKind(first) == OBJ_CURVE ? first : DocFirstCurveOfGraph(doc, DocOwningGraph(doc, first));
    if (!curve) return 0;
    HGLOBAL data = PageObjGetData(curve);
    // Only a processed curve has two sheets to choose between. Others keep side 0, the source
    // sheet.
    if (CurveHasProcessing(data)) {
      side = DialogBox(AppInstance(), MAKEINTRESOURCE(IDD_SHEET_SIDE), AppFrame(), SheetSideDlgProc);
      if (side < 0) return 0;
    }
    sheet = DocGetWorksheet(doc, side ? CurveGetOutputSheet(data) : CurveGetSourceSheet(data));
  } else {
    if (!ChooseSpreadsheetResource(AppFrame(), doc, &sheet) || !sheet) return 0;
    int index = -1;
    DocWorksheetIndex(doc, sheet, &index);
    // The curve may be null here, when nothing on the current page and layer reads the sheet.
    curve = CurveReading(doc, index);
  }
  return ShowSheetForCurve(doc, sheet, curve, side) ? 1 : 0;
}
