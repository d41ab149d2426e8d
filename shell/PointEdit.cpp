/*
 * Lets the user choose a data point of a curve, by mouse or keys, and change its value by dragging
 * or typing, with the result written to the worksheet cell behind the point. One global
 * PointEditState carries the edit from CreatePointEditState to EndPointEdit, and functions that
 * look it up do nothing when there is none. A drag runs from BeginPointDrag through DragPointTo to
 * AcceptPointDrag or ResetPointDrag, and the axes stay locked while it lasts. The marks are
 * toggled on the screen, so a change of position has to sit between two toggles: one at the old
 * place, one at the new.
 */
#include "shell/PointEdit.h"

#include <algorithm>
#include <cstring>

#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/IntlSettings.h"
#include "base/Measure.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "calc/CellEntry.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/DocView.h"
#include "chart/ObjectList.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "curves/Bars2D.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/SelectionFormat.h"
#include "gfx/ViewMapping.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetEntry.h"
#include "shell/ChartEditing.h"
#include "shell/FrameProcs.h"
#include "shell/ToolbarState.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr UINT kSetToolButton = WM_USER + 102;
constexpr int kEntryValueChars = 40;  // 39 characters and the NUL
constexpr unsigned kPointValueEntry = kEntryNumber | kEntryGuardFormulas | kEntryGuardLinks | kEntryAskAtAnchor;

PointEditState* State() { return AppPointEdit(); }

ChartDoc* StateDoc(const PointEditState* s) { return s ? DocOfChartWindow(s->chartWindow) : nullptr; }

HWND StateDrawWindow(const PointEditState* s) { return s ? PageDrawWindow(s->chartWindow) : HWND(); }

void RepaintDrawWindow(const PointEditState* s, BOOL erase) {
  if (HWND draw = StateDrawWindow(s)) InvalidateRect(draw, nullptr, erase);
}

void PressExploreButton(bool down) {
  HWND bar = AppFrame() ? GetDlgItem(AppFrame(), IDC_TOOL_BAR) : HWND();
  if (!bar) return;
  SendMessage(bar, kSetToolButton, IDM_EXPLORE_DATA, down ? 1 : 0);
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
}

HWND EntryBarWindow() { return AppFrame() ? GetDlgItem(AppFrame(), IDC_ENTRY_BAR) : HWND(); }

void ShowEntryBarForPoints() {
  HWND bar = EntryBarWindow();
  if (!bar || IsWindowVisible(bar)) return;
  LayoutFrame(AppFrame(), LAYOUT_REAL_TOOLBAR | LAYOUT_REAL_MSGBAR | LAYOUT_ENTRYBAR);
  ShowWindow(bar, SW_SHOW);
}

// Hides the bar first and lays out the frame second, the reverse of ShowEntryBarForPoints, so that
// the layout already finds the bar gone. The text is cleared even if the bar was hidden before.
void HideEntryBarAfterPoints() {
  SetCellReferenceText("");
  if (HWND bar = EntryBarWindow(); bar && IsWindowVisible(bar)) {
    ShowWindow(bar, SW_HIDE);
    LayoutFrame(AppFrame(), LAYOUT_REAL_ALL);
  }
  if (AppEntryBar().edit && IsWindow(AppEntryBar().edit)) {
    SetEntryTextByProgram("");
    EnableEntryBar(false);
  }
}

// Side 0 or 1 of the curve as the editor takes it.
int EditSide(HGLOBAL curve) {
  // A curve that has elements of its own takes the side from the selection; the flags below decide
  // for the others.
  if (PageObjGetElements(curve)) return CurveSelectionOnOutput(curve);
  HGLOBAL data = PageObjGetData(curve);
  DataLock<const CurveRecord> c(data);
  if (!c || !c->processKind) return 0;
  // Side 1 is taken only when the processed side is flagged and the source is not kept. With both
  // flags set the answer is 0, so the source data is what gets edited.
  return (c->sideFlags & CURVE_SIDE_PROCESSED) && !(c->sideFlags & CURVE_SIDE_KEEP_SOURCE) ? 1 : 0;
}

// Needs an existing state; EndPointEdit checks for it. The curve data goes before the context it
// was obtained from, and the global handle and pointer are cleared before the memory is freed, so
// State() cannot return a dangling pointer.
void FreeState() {
  PointEditState* s = State();
  if (s->curveData) ReleaseCurveData(s->curveData);
  if (s->context) CurveContextFree(s->context);
  HGLOBAL handle = PointEditHandle();
  PointEditHandle() = HGLOBAL();
  PointEditPointer() = nullptr;
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// ---- The rubber band ------------------------------------------------------------------
void AppendRubberPoint(PointEditState* s, const CurveData& d, double x, double y, double z, uint8_t fixed) {
  // A full band drops further points instead of writing past the arrays. The data values are
  // mapped through the curve's clip window and then projected with the view in force, so the right
  // view must be set before a band is built.
  if (s->bandPointCount >= kMaxBandPoints) return;
  double wx, wy, wz;
  const double* w = d.clipWindow;
  MapDataPoint(CurveMapping{d.graph, d.curve, CurveClipWindow{w[0], w[1], w[2], w[3], w[4], w[5]}}, x, y, z, &wx, &wy,
               &wz);
  GfxProjectToPoint(wx, wy, wz, &s->points[s->bandPointCount]);
  s->fixedFlags[s->bandPointCount++] = fixed;
}

void AppendCommand(PointEditState* s, uint8_t command) {
  if (s->bandCommandCount < kMaxBandCommands) s->commands[s->bandCommandCount++] = command;
}

void AddRubberSegment(PointEditState* s, const CurveData& d, int32_t pa, int sa, uint8_t fa, int32_t pb, int sb,
                      uint8_t fb) {
  auto inside = [&](int32_t p, int series) {
    return p >= 0 && p < d.totalPoints && series >= 0 && series < d.totalSeries;
  };
  // Neighbours beyond the ends of the curve are dropped here, so callers may pass them unchecked:
  // for point 0 the segment to point -1 is skipped and only the one to point 1 remains.
  if (!inside(pa, sa) || !inside(pb, sb)) return;
  double ax, ay, az, bx, by, bz;
  // Both ends are read before anything is appended, so a point without usable values leaves no
  // half segment. A complete segment adds two points and three commands.
  if (!GetEditPointXYZ(s, pa, sa, &ax, &ay, &az) || !GetEditPointXYZ(s, pb, sb, &bx, &by, &bz)) return;
  AppendRubberPoint(s, d, ax, ay, az, fa);
  AppendRubberPoint(s, d, bx, by, bz, fb);
  AppendCommand(s, kBandPoint);
  AppendCommand(s, kBandPointToo);
  AppendCommand(s, kBandPolyline);
}

bool IsLineBandKind(int kind) {
  switch (kind) {
    case 0:
    case 4:
    case 16:
    case 21:
    case 22:
    case 28:
    case 30:
    case 32: return true;
    default: return false;
  }
}
bool IsBarBandKind(int kind) {
  switch (kind) {
    case 1:
    case 2:
    case 7:
    case 12:
    case 14:
    case 31: return true;
    default: return false;
  }
}
bool IsGridBandKind(int kind) { return kind == 11 || kind == 33 || kind == 34; }

void BarBand(PointEditState* s, CurveData* d) {
  CurveDataSetPoint(d, s->currentSeries);
  OutlinePoint corners[4];
  uint8_t edges[4], codes[6];
  const int16_t n = GetBarPointOutline(d, s->currentPoint, corners, edges, codes);
  // Nothing has been written to the state yet, so without an outline the band stays empty, as
  // BuildRubberBand left it. Otherwise the outline fills the arrays from the start rather than
  // being appended.
  if (n <= 0) return;
  for (int i = 0; i < 4; ++i) {
    s->points[i] = POINT{corners[i].x, corners[i].y};
    s->fixedFlags[i] = edges[i];
  }
  std::memcpy(s->commands, codes, sizeof codes);
  s->bandPointCount = 4;
  s->bandCommandCount = n;
}

// Each segment starts at the dragged point, flagged 0, and ends at a neighbour, flagged 1 as
// fixed. For point 5 of series 2, a line kind joins points 4 and 6; a grid kind also joins point 5
// of series 1 and 3.
void BuildRubberBand(PointEditState* s) {
  s->bandCommandCount = s->bandPointCount = 0;
  DataLock<CurveData> d(s->curveData);
  if (!d) return;
  PrepareCurveVariables(StateDoc(s), d->curveData, s->side);
  const int kind = d->curve->curveKind[s->side ? 1 : 0];
  const int32_t p = s->currentPoint;
  const int series = s->currentSeries;
  if (IsBarBandKind(kind)) return BarBand(s, d.get());
  // Kinds in none of the three lists keep an empty band; the drag itself still goes on.
  if (!IsLineBandKind(kind) && !IsGridBandKind(kind)) return;
  AddRubberSegment(s, *d, p, series, 0, p - 1, series, 1);
  AddRubberSegment(s, *d, p, series, 0, p + 1, series, 1);
  if (!IsGridBandKind(kind)) return;
  AddRubberSegment(s, *d, p, series, 0, p, series - 1, 1);
  AddRubberSegment(s, *d, p, series, 0, p, series + 1, 1);
}

// ---- Keys ------------------------------------------------------------------------------
void EnterKey(PointEditState* s) {
  // Enter has three meanings: it accepts a running drag, clears the point's flag if nothing was
  // typed, or else commits the typed text to the cell.
  if (s->bandShown) return AcceptPointDrag();
  ChartDoc* doc = StateDoc(s);
  if (!AppEntryBar().changed) {
    SetSelectedPointFlag(s, 0);
    return RepaintDrawWindow(s, TRUE);
  }
  TogglePointEditMarks(s);
  DocSetModified(doc, 1);
  // The lock must span the commit and the notification that follows it, and is paired with
  // UnlockEditAxes below whether or not the commit succeeds.
  LockEditAxes(s);
  if (DataLock<CurveData> d(s->curveData); d) CurveDataPointCell(d.get(), s->currentSeries, s->currentPoint);
  const EditCell cell = PointEditCell();
  // The entry code works on ranges, so the cell becomes a block of one table, one row and one
  // column.
  CellRange range{};
  range.first_table = cell.table;
  range.table_count = 1;
  range.first_row = cell.row;
  range.first_column = cell.column;
  range.row_count = 1;
  range.column_count = 1;
  range.flags = kRangeFormBlock;
  // What depends on the cell follows it, as after a drag.
  if (CommitCellEntry(s->sheet, &range)) NotifySheetChanged(doc, s->sheet, 1);
  UnlockEditAxes();
  RepaintDrawWindow(s, TRUE);
  RefreshPointEdit();
  ShowPointEditTexts();
}

// The counterpart of EnterKey: it abandons a running drag, or else sets the same point flag that
// Enter clears.
void EscapeKey(PointEditState* s) {
  if (s->bandShown) return ResetPointDrag();
  SetSelectedPointFlag(s, 1);
  RepaintDrawWindow(s, TRUE);
}

// End, Home and the arrows; the point and series stay inside the curve.
void MoveCurrentPoint(PointEditState* s, UINT command) {
  int32_t point = s->currentPoint;
  int series = s->currentSeries;
  int32_t points = 0;
  int serieses = 0;
  if (DataLock<const CurveData> d(s->curveData); d) points = d->totalPoints, serieses = d->totalSeries;
  switch (command) {
    case IDM_KEY_END: point = points - 1, series = serieses - 1; break;
    case IDM_KEY_HOME: point = 0, series = 0; break;
    case IDM_KEY_LEFT: --series; break;
    case IDM_KEY_RIGHT: ++series; break;
    case IDM_KEY_UP: point -= s->pointStep; break;
    case IDM_KEY_DOWN: point += s->pointStep; break;
    default: break;
  }
  // The lower bound is applied last, so an empty curve gives 0: its upper bound of -1 is raised
  // again. Up from point 0 with a step of 1 gives -1, comes back to 0, and returns below without
  // redrawing.
  point = std::max<int32_t>(0, std::min(point, points - 1));
  series = std::max(0, std::min(series, serieses - 1));
  if (point == s->currentPoint && series == s->currentSeries) return;
  TogglePointEditMarks(s);
  s->currentPoint = point;
  s->currentSeries = static_cast<int16_t>(series);
  RefreshPointEdit();
  TogglePointEditMarks(s);
  ShowPointEditTexts();
}

bool HandleKey(PointEditState* s, UINT command) {
  switch (command) {
    case IDOK: EnterKey(s); return true;
    case IDCANCEL: EscapeKey(s); return true;
    case IDM_KEY_END:
    case IDM_KEY_HOME:
    case IDM_KEY_LEFT:
    case IDM_KEY_UP:
    case IDM_KEY_RIGHT:
    case IDM_KEY_DOWN: MoveCurrentPoint(s, command); return true;
    // These keys do nothing to the point but are reported as handled, so PointEditCommand returns
    // 1 for them as well.
    case IDM_KEY_PAGE_UP:
    case IDM_KEY_PAGE_DOWN:
    case IDM_KEY_TAB:
    case IDM_KEY_BACK_TAB:
    case IDM_GOTO_PAGE: return true;
    default: return false;
  }
}

}  // namespace

int CreatePointEditState(HGLOBAL curve) {
  ChartDoc* doc = PageObjGetDoc(curve);
  if (!doc) return 0;
  ClearSelection(doc->window);
  // An earlier edit is ended before its handle is overwritten; otherwise its memory, curve data
  // and axis lock would be lost.
  EndPointEdit();
  // The block stays locked until FreeState, which keeps the global pointer valid throughout.
  // Zeroed memory also means that editing starts at point 0 of series 0 with no band shown.
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PointEditState));
  auto* s = handle ? static_cast<PointEditState*>(GlobalLock(handle)) : nullptr;
  if (!s) {
    if (handle) GlobalFree(handle);
    WarningId(IDS_NO_MEMORY);
    return 0;
  }
  // The state is published before it is complete, because the failure path below calls
  // EndPointEdit, which finds it through these globals.
  PointEditHandle() = handle;
  PointEditPointer() = s;
  s->chartWindow = doc->window;
  s->curve = curve;
  s->sheet = DocGetWorksheet(doc, DocObjectWorksheet(doc, curve, 0));
  s->graph = DocOwningGraph(doc, curve);
  s->side = static_cast<int16_t>(EditSide(curve));
  s->context = CurveContextBuild(doc, curve);
  s->curveData = GetCurveData(s->context, s->side);
  // The cell written is on the worksheet of the side edited.
  if (DataLock<const CurveData> d(s->curveData); d && d->sheet) s->sheet = d->sheet;
  s->pointStep = 1;
  s->elementKind = 0;
  ViewParams view;
  if (!s->graph || PageObjGetKind(s->graph) != OBJ_GRAPH || !PageObjGetViewParams(s->graph, &view)) {
    // Nothing to edit on: the state goes as a finished edit does, nothing left held.
    EndPointEdit();
    return 0;
  }
  GfxSetViewTransform(&view);
  // Kept because other drawing may change the application's view; BeginPointDrag puts it back
  // before projecting the band.
  s->savedView = AppView();
  PressExploreButton(true);
  return 1;
}

void EndPointEdit() {
  PointEditState* s = State();
  if (!s) return;
  // The marks and the axis lock are dealt with while the state still exists, since both depend on
  // it. The lock is held here only if a drag was left open.
  TogglePointEditMarks(s);
  if (s->bandShown) UnlockEditAxes();
  FreeState();
  HideEntryBarAfterPoints();
  PressExploreButton(false);
  ShowStatusId(0);
}

int BeginPointEdit(HWND chart) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HGLOBAL curve;
  if (!doc || !FindEditableCurve(doc, &curve)) return 0;
  // The undo record is discarded before the state is made, so it is gone even if
  // CreatePointEditState then fails.
  DiscardChartUndo();
  if (!CreatePointEditState(curve)) return 0;
  PointEditState* s = State();
  s->crossHairShown = 1;
  RefreshPointEdit();
  TogglePointEditMarks(s);
  ShowPointEditTexts();
  ShowEntryBarForPoints();
  EnableEntryBar(true);
  ShowStatusId(IDS_SELECT_DATA_POINT);
  return 1;
}

int PointEditCommand(HWND, UINT command) {
  PointEditState* s = State();
  if (!s || !s->curveData) return 0;
  if (!HandleKey(s, command)) return 0;
  // Cleared only after the key was handled, because EnterKey reads it to tell typed text from
  // none. The focus then goes back from the entry field to the frame.
  AppEntryBar().changed = false;
  if (AppFrame()) SetFocus(AppFrame());
  return 1;
}

void RefreshPointEdit() {
  PointEditState* s = State();
  if (!s) return;
  // The point is refreshed before PointEditCell is read, so that the entry bar shows the cell of
  // the current point and not of the previous one.
  RefreshEditPoint(s);
  const EditCell cell = PointEditCell();
  ShowCellInEntryBar(s->sheet, cell.table, cell.row, cell.column, true);
}

void ShowPointEditTexts() {
  PointEditState* s = State();
  if (!s) return;
  SetPaneText(IDC_PANE_2, s->categoryText);
  SetPaneText(IDC_PANE_3, s->seriesText);
  SyncToolbarWithSelection();
}

void SetSelectedPointFlag(PointEditState* s, int flag) {
  ChangeEditedPointOverride(s, [&](ElementAttrs& record) {
    // Two bits are used: one says that the point has its own setting, the other holds its value.
    // Passing 0 therefore records an explicit off and does not remove the override.
    record.elementMask |= kElemFlag2;
    if (flag)
      record.elementMask |= kElemFlag2Value;
    else
      record.elementMask &= static_cast<uint16_t>(~kElemFlag2Value);
  });
}

void PickNearestPoint(POINT mouse) {
  PointEditState* s = State();
  if (!s) return;
  SetCurrentView(StateDoc(s));
  POINT page;
  DeviceToLogicalPoint(mouse.x, mouse.y, &page, true);
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  int16_t series;
  int32_t point;
  // If no point is found, the current one stays, and the refresh and second toggle below still run
  // so that the marks come back.
  const bool found = NearestEditPoint(s, page, &series, &point);
  TogglePointEditMarks(s);
  if (found) {
    s->currentSeries = series;
    s->currentPoint = point;
  }
  RefreshPointEdit();
  TogglePointEditMarks(s);
  ShowPointEditTexts();
  SetCursor(cursor);
}

void BeginPointDrag() {
  PointEditState* s = State();
  // A second call during a drag must stop here, or the axes would be locked twice and unlocked
  // once.
  if (!s || !s->curveData || s->bandShown) return;
  s->bandShown = 1;
  LockEditAxes(s);  // held until the drag is accepted or reset
  AppView() = s->savedView;
  const EditCell cell = PointEditCell();
  s->editedValue = 0.0;
  WorksheetGetNumber(s->sheet, cell.table, cell.row, cell.column, &s->editedValue);
  BuildRubberBand(s);
  // Building the band reads neighbouring points, which may move the shared cell, so the dragged
  // point's cell is put back; AcceptPointDrag writes to it.
  PointEditCell() = cell;
  if (HWND draw = StateDrawWindow(s)) {
    SetCurrentView(StateDoc(s));
    if (HDC dc = GetDC(draw)) {
      DrawPointEditBand(dc, s);
      ReleaseDC(draw, dc);
    }
  }
  ShowStatusId(IDS_DRAG_DATA_POINT);
}

void DragPointTo(int mouse_x, int mouse_y) {
  PointEditState* s = State();
  if (!s || !s->curveData) return;
  SetCurrentView(StateDoc(s));
  int x = 0, y = 0;
  DeviceToLogicalXY(mouse_x, mouse_y, &x, &y, true);
  POINT mark;
  double value;
  // When there is no valid target for this mouse position, the last value and mark stand.
  if (!DragTarget(s, POINT{x, y}, &mark, &value)) return;
  s->editedValue = value;
  TogglePointEditMarks(s);
  s->mark = mark;
  TogglePointEditMarks(s);
  char text[kEntryValueChars];
  // The text is only a preview. AcceptPointDrag stores editedValue itself, so rounding in the
  // display does not reach the cell.
  FormatLocalDouble(text, sizeof text, "%lG", value, AppIntlSettings());
  SetEntryTextByProgram(text);
}

void AcceptPointDrag() {
  PointEditState* s = State();
  if (!s || !s->curveData) return;
  TogglePointEditMarks(s);
  ChartDoc* doc = StateDoc(s);
  DocSetModified(doc, 1);
  const EditCell cell = PointEditCell();
  if (StoreCellEntry(s->sheet, cell.table, cell.row, cell.column, &s->editedValue, kPointValueEntry))
    NotifySheetChanged(doc, s->sheet, 1);
  RefreshPointEdit();
  RepaintDrawWindow(s, TRUE);
  // The axes are released only after the value is stored and dependents are notified, and the test
  // must come before bandShown is cleared. The repaint requested above is only queued, so a later
  // paint finds no band.
  if (s->bandShown) UnlockEditAxes();
  s->bandShown = 0;
  ShowStatusId(IDS_SELECT_DATA_POINT);
}

void ResetPointDrag() {
  PointEditState* s = State();
  if (!s) return;
  TogglePointEditMarks(s);
  if (s->bandShown) UnlockEditAxes();
  s->bandShown = 0;
  // The cell was not written during the drag, so reading the point again restores the old mark and
  // entry text.
  RefreshPointEdit();
  TogglePointEditMarks(s);
  ShowStatusId(IDS_SELECT_DATA_POINT);
}

void DrawPointEditOverlays(HDC dc, HWND draw) {
  PointEditState* s = State();
  if (!s || StateDrawWindow(s) != draw) return;
  if (s->crossHairShown) DrawPointCrossHair(dc, s);
  if (s->bandShown) DrawPointEditBand(dc, s);
}

bool PointDragReplacesPage(HWND draw) {
  PointEditState* s = State();
  // A null window asks whether any drag is running, whichever window it belongs to.
  return s && s->bandShown && (!draw || StateDrawWindow(s) == draw);
}

bool PointEditTypedKey(UINT msg, WPARAM key, LPARAM lp) {
  if (!State()) return false;
  // The characters start the entry; the keys that make them are left to them.
  if (msg != WM_CHAR || key == VK_SHIFT || key == VK_CONTROL) return true;
  HWND edit = AppEntryBar().edit;
  if (!edit || !IsWindow(edit)) return true;
  // The first character replaces the old text, is passed on by hand, and moves the focus to the
  // field. When 42 is typed, the 4 comes through here and the 2 goes straight to the field.
  SetWindowText(edit, "");
  SendMessage(edit, WM_CHAR, key, lp);
  SetFocus(edit);
  return true;
}
