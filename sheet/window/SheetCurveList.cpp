// The curves that read a spreadsheet window's worksheet: the choices of its
// Range Association, one entry per curve side that reads the sheet.
#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetWindow.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// A negative index stands for no sheet and gives null, which can never equal the non-null
// worksheet BuildSheetCurveList compares it with.
Worksheet* SideSheet(ChartDoc* doc, int index) { return index >= 0 ? DocGetWorksheet(doc, index) : nullptr; }

bool KeepsSource(HGLOBAL data) {
  DataLock<const CurveRecord> c(data);
  return c && (c->sideFlags & CURVE_SIDE_KEEP_SOURCE);
}

// False when the entry cannot be made (the walk ends); one that cannot be
// listed is freed.
bool AddEntry(HGLOBAL* list, HGLOBAL graph, HGLOBAL curve, int side_code, int kind) {
  // GHND zero-fills the block, so the name, written with one byte held back from its size, still
  // ends in a zero.
  HGLOBAL block = GlobalAlloc(GHND, sizeof(SheetCurveEntry));
  {
    DataLock<SheetCurveEntry> e(block);
    if (!e) {
      if (block) GlobalFree(block);
      return false;
    }
    e->graph = graph.value;
    e->curve = curve.value;
    // Code 0 is the sheet a curve is drawn from directly, 1 the output sheet of a processed curve
    // and 2 that curve's source sheet. Bit 0 therefore tells output from source, and the functions
    // below test it.
    e->sideCode = static_cast<uint16_t>(side_code);
    CurveKindName(kind, e->name, sizeof e->name - 1);
  }
  // A successful append hands the block to the list. A failed one drops this entry only, and true
  // is still returned so the walk goes on.
  if (!HandleListAppend(list, block)) GlobalFree(block);
  return true;
}

}  // namespace

// The caller owns the returned list and releases it with HandleListFreeAll, as
// RebuildSheetCurveList does.
HGLOBAL BuildSheetCurveList(ChartDoc* doc, const Worksheet* ws) {
  HGLOBAL list;
  if (!doc || !ws) return list;
  HGLOBAL graph;
  int total = DocObjectTotal(doc);
  for (int i = 0; i < total; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    if (!object || PageObjIsUndoCopy(object)) continue;
    int kind = PageObjGetKind(object);
    // Curves take the graph last met in the walk, so this relies on a graph coming before its
    // curves in the document's object order.
    if (kind == OBJ_GRAPH) graph = object;
    if (kind != OBJ_CURVE) continue;
    HGLOBAL data = PageObjGetData(object);
    const Worksheet* source = SideSheet(doc, CurveGetSourceSheet(data));
    int output_index = CurveGetOutputSheet(data);
    bool ok = true;
    if (!CurveHasProcessing(data) || output_index < 0 || KeepsSource(data)) {
      if (source == ws) ok = AddEntry(&list, graph, object, 0, CurveGetKind(data, 0));
    } else {
      int processed_kind = CurveGetKind(data, 1);
      // A processed curve whose output and source are both this sheet gets two entries, code 1 and
      // then code 2. If the first cannot be made, the second is not tried.
      if (SideSheet(doc, output_index) == ws) ok = AddEntry(&list, graph, object, 1, processed_kind);
      if (ok && source == ws) ok = AddEntry(&list, graph, object, 2, processed_kind);
    }
    // The entries made so far are kept and returned as a shorter list.
    if (!ok) break;
  }
  return list;
}

void RebuildSheetCurveList(CSheetWindow* object) {
  if (!object) return;
  HandleListFreeAll(&object->curveList);
  object->curveList = BuildSheetCurveList(object->document, object->worksheet);
}

// Counts from 0, with -1 when nothing is bound here, whereas SetHighlightRange takes positions
// from 1.
int SheetCurveListIndex(const CSheetWindow* object) {
  if (!object) return -1;
  int i = 0;
  for (HGLOBAL node = object->curveList; node; node = HandleListNext(node), ++i) {
    DataLock<const SheetCurveEntry> e(HandleListItem(node));
    if (!e || e->curve != object->boundCurve) continue;
    // One curve may have entries for both sides, so the curve alone does not settle the match;
    // dataSide picks the odd code.
    if (object->dataSide ? (e->sideCode & 1) != 0 : (e->sideCode == 0 || e->sideCode == 2)) return i;
  }
  return -1;
}

void SetHighlightRange(HWND sheet_window, uint16_t value, int by_position) {
  CSheetWindow* object = SheetWindowObject(sheet_window);
  if (!object) return;
  // Position k is the k-th entry, 0 none; otherwise the first entry of the
  // graph given.
  HGLOBAL entry;
  // The count moves on even past an entry that cannot be locked, so positions stay in step with
  // the list.
  int k = 1;
  for (HGLOBAL node = object->curveList; node && !entry; node = HandleListNext(node), ++k) {
    DataLock<const SheetCurveEntry> e(HandleListItem(node));
    if (e && (by_position ? k == value : e->graph == value)) entry = HandleListItem(node);
  }
  // Without an entry both fields go to 0, which unbinds the window.
  DataLock<const SheetCurveEntry> e(entry);
  object->dataSide = e ? static_cast<uint8_t>(e->sideCode & 1) : 0;
  object->boundCurve = e ? e->curve : 0;
  // The old range windows show the previous binding, so they go first and are shown again only if
  // the active child is a spreadsheet window.
  DestroyRangeWindows();
  HWND active = AppActiveChild();
  if (active && IsWindow(active) && GetWindowLong(active, CHILD_LONG_KIND) == KIND_SHEET)
    ShowRangeAssociationWindows(active);
}
