/*
 * Widens the selection to suit an operation, takes the undo snapshot for formatting, repaints
 * object areas and deletes selected objects and pages. AdjustSelectionForOperation builds a second
 * list through AdjustSelectionForKind and swaps it in once it is complete; SaveFormattingUndo
 * borrows that wider list for the snapshot and then restores the former one. DeleteSelection takes
 * the objects first and the pages after them, and each removal shifts the places and page indices
 * behind it. A handle list has nodes of its own apart from the objects, so each list built here is
 * either freed or handed to the document.
 */
#include "chart/SelectionOps.h"

#include <algorithm>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/ObjectFrames.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "gfx/View.h"
#include "res/misc.h"
#include "gfx/ViewMapping.h"
#include "win/kernel/DataLock.h"

namespace {

// Appends unless already listed; false after "Insufficient memory".
bool AddOnce(HGLOBAL* out, HGLOBAL object) {
  // Nothing to add counts as success, so a false result means just one thing: memory ran out.
  if (!object || HandleListFind(*out, object)) return true;
  if (HandleListAppend(out, object)) return true;
  NoMemoryMessage();
  return false;
}

// A group is the graph followed by its parts, up to and including DocGroupEnd. On failure the
// objects already added stay in out, and the caller has to free them.
bool AddGroup(ChartDoc* doc, HGLOBAL graph, HGLOBAL* out) {
  int start = DocObjectIndex(doc, graph);
  int end = DocGroupEnd(doc, start);
  for (int i = start; i <= end && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (!PageObjIsUndoCopy(o) && !AddOnce(out, o)) return false;
  }
  return true;
}

// Gives -1 when the record cannot be locked, which matches neither of the roles tested in
// IsPlanarAxis.
int AxisRole(HGLOBAL axis) {
  DataLock<AxisRecord> a(PageObjGetData(axis));
  return a ? a->axisType : -1;
}

int GraphType(HGLOBAL graph) {
  DataLock<GraphRecord> g(PageObjGetData(graph));
  return g ? g->graphType : -1;
}

constexpr int kLinkedScatterGraph = 10;

bool IsPlanarAxis(ChartDoc* doc, HGLOBAL axis) {
  int role = AxisRole(axis);
  return (role == 0 || role == 1) && GraphType(DocOwningGraph(doc, axis)) != kLinkedScatterGraph;
}

// Whether some other part of the kind (and for axes, of the same role) in
// the object's group is not selected.
bool SiblingUnselected(ChartDoc* doc, HGLOBAL object, HGLOBAL selection) {
  HGLOBAL graph = DocOwningGraph(doc, object);
  int kind = PageObjGetKind(object);
  int start = DocObjectIndex(doc, graph), end = DocGroupEnd(doc, start);
  // Starts one past the graph, which heads its own group and is no sibling of its parts.
  for (int i = start + 1; i <= end && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (o == object || PageObjIsUndoCopy(o) || PageObjGetKind(o) != kind) continue;
    if (kind == OBJ_AXIS && AxisRole(o) != AxisRole(object)) continue;
    if (!HandleListFind(selection, o)) return true;
  }
  return false;
}

// Drops the nodes without touching the objects, so it also works after those have been deleted.
// Flags and marks have to be dealt with beforehand.
void FreeSelectionNodes(ChartDoc* doc) {
  HGLOBAL list = DocSelectionList(doc);
  HandleListRemove(&list, HGLOBAL());
  DocSetSelectionList(doc, HGLOBAL());
}

// Every object of page index `page`, in any layer, undo copies too: a
// deleted page takes them all with it.
void DeleteObjectsOfPage(ChartDoc* doc, int page) {
  // Runs backwards, so that a deletion shifts only places already visited.
  for (int i = DocObjectTotal(doc) - 1; i >= 0; --i)
    if (PageObjGetPage(DocGetObject(doc, i)) == page) DocDeleteObjectAt(doc, i);
}

void RemovePage(ChartDoc* doc, int page, HGLOBAL later) {
  DeleteObjectsOfPage(doc, page);
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetPage(o) > page) PageObjSetPage(o, PageObjGetPage(o) - 1);
  }
  int count = doc->pageCount;
  // Numbers above the removed one close the gap before the array itself closes up. With numbers
  // {2, 0, 1}, removing index 1 lowers them to {1, 0, 0} and the shift leaves {1, 0}.
  int number = doc->pageNumbers[page];
  for (int k = 0; k < count; ++k)
    if (doc->pageNumbers[k] > number) --doc->pageNumbers[k];
  for (int k = page; k + 1 < count; ++k) doc->pageNumbers[k] = doc->pageNumbers[k + 1];
  for (HGLOBAL node = later; node; node = HandleListNext(node)) {
    uint16_t item = HandleListItem(node).Word();
    // The page index sits in the high byte, so subtracting 256 lowers it by one: 0x0300 becomes
    // 0x0200. Without this, the pages still waiting in the list would point one too far.
    if ((item >> 8) > page) HandleListSetItem(node, HGLOBAL(static_cast<uint16_t>(item - 256)));
  }
  doc->pageCount = static_cast<uint16_t>(count - 1);
  // A document keeps at least one page: removing the last one adds a new page at once.
  if (doc->pageCount == 0) DocAddPage(doc, 0);
}

void DeleteSelectedPages(HWND window, ChartDoc* doc) {
  HGLOBAL pages = DocPageSelection(doc);
  if (!pages) return;
  // The snapshot's places and pages no longer hold.
  DiscardChartUndo();
  int current_number = DocCurrentPageNumber(doc);
  for (HGLOBAL node = pages; node; node = HandleListNext(node))
    RemovePage(doc, HandleListItem(node).Word() >> 8, HandleListNext(node));
  HandleListRemove(&pages, HGLOBAL());
  DocSetSelectedPages(doc, HGLOBAL());
  // Keeps the number within the pages left: number 4 with three pages remaining becomes 2.
  if (current_number >= doc->pageCount) current_number = std::max(0, doc->pageCount - 1);
  DocSetCurrentPage(doc, DocPageIndexOfNumber(doc, current_number));
  ClearSelectionFlags(window);
  if (HWND draw = PageDrawWindow(window)) InvalidateRect(draw, nullptr, TRUE);
}

}  // namespace

// Returns 0 just when memory runs out. A kind with no case for an axis or a curve returns 1 and
// adds nothing, so such an object drops out of the widened selection.
int AdjustSelectionForKind(ChartDoc* doc, HGLOBAL object, int kind, HGLOBAL selection, HGLOBAL* out) {
  HGLOBAL graph = DocOwningGraph(doc, object);
  switch (PageObjGetKind(object)) {
    case OBJ_GRAPH: return (kind >= 2 && kind <= 4 ? AddGroup(doc, object, out) : AddOnce(out, object)) ? 1 : 0;
    case OBJ_LEGEND: return (kind == 4 ? AddGroup(doc, graph, out) : AddOnce(out, object)) ? 1 : 0;
    case OBJ_AXIS:
      switch (kind) {
        case 1: return AddOnce(out, graph) && AddOnce(out, object) ? 1 : 0;
        case 2: return AddOnce(out, object) ? 1 : 0;
        case 3:
          // With two axes of one role and one of them selected, that axis is taken alone; once
          // both are selected, the whole group with its graph is taken.
          return (SiblingUnselected(doc, object, selection) ? AddOnce(out, object) : AddGroup(doc, graph, out)) ? 1 : 0;
        case 4: return AddGroup(doc, graph, out) ? 1 : 0;
        case 5: return AddOnce(out, IsPlanarAxis(doc, object) ? object : graph) ? 1 : 0;
        case 6:
        case 7: return AddOnce(out, graph) ? 1 : 0;
        default: return 1;
      }
    case OBJ_CURVE:
      switch (kind) {
        case 1:
        case 2: return AddOnce(out, object) ? 1 : 0;
        case 3:
          return (SiblingUnselected(doc, object, selection) ? AddOnce(out, object) : AddGroup(doc, graph, out)) ? 1 : 0;
        case 4: return AddGroup(doc, graph, out) ? 1 : 0;
        case 5: return AddOnce(out, graph) ? 1 : 0;
        case 6:
        case 7:
          if (GraphIsTable(graph) && !AddOnce(out, object)) return 0;
          return AddOnce(out, graph) ? 1 : 0;
        default: return 1;
      }
    default: return AddOnce(out, object) ? 1 : 0;
  }
}

void AdjustSelectionForOperation(HWND window, int kind) {
  ChartDoc* doc = DocOfChartWindow(window);
  HWND draw = PageDrawWindow(window);
  // The selection is left alone while the drawing window has a text editor open.
  if (!doc || !DocSelectionList(doc) || (draw && GetDlgItem(draw, IDC_TEXT_EDITOR))) return;
  HGLOBAL selection = DocSelectionList(doc);
  HGLOBAL widened;
  for (HGLOBAL node = selection; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // An earlier object may already have brought this one in with its group.
    if (HandleListFind(widened, object)) continue;
    if (!AdjustSelectionForKind(doc, object, kind, selection, &widened)) {
      // Nothing half-widened: the selection stays as it was.
      HandleListRemove(&widened, HGLOBAL());
      return;
    }
  }
  HDC dc = draw ? GetDC(draw) : HDC();
  for (HGLOBAL node = selection; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // Objects that remain keep their flags and marks. Those dropped have their marks inverted away
    // while the flags still say which were shown; those newly added get neither flags nor marks
    // here.
    if (HandleListFind(widened, object)) continue;
    if (dc) {
      int flags = PageObjGetFlags(object);
      bool shown = PageObjGetPage(object) == DocCurrentPage(doc) && PageObjGetLayer(object) == DocCurrentLayer(doc);
      if (shown && (flags & OF_MULTI_SELECTED)) DrawObjectFrameMark(dc, object);
      if (shown && (flags & OF_SELECTED)) DrawObjectHandles(dc, object);
    }
    PageObjSetFlags(object, PageObjGetFlags(object) & ~(OF_SELECTED | OF_MULTI_SELECTED));
    PageObjFreeElements(object);
  }
  if (dc) ReleaseDC(draw, dc);
  FreeSelectionNodes(doc);
  DocSetSelectionList(doc, widened);
}

void SaveFormattingUndo(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return;
  const HGLOBAL selection = DocSelectionList(doc);
  HGLOBAL kept;
  // The nodes are copied because the widening below frees the original list. If the copy fails, no
  // snapshot is taken and the selection stays as it was.
  if (selection && !HandleListAppendAll(&kept, selection)) {
    HandleListRemove(&kept, HGLOBAL());
    return;
  }
  AdjustSelectionForOperation(window, kOperationFormatting);
  SaveChartUndoState(window, kOperationFormatting, DocSelectionList(doc));
  // The same handle means the widening left early and the original nodes are still in use, so the
  // copy is not needed. A widened list is built while the old one still exists and so has a
  // different handle.
  if (DocSelectionList(doc) == selection) {
    HandleListRemove(&kept, HGLOBAL());
    return;
  }
  FreeSelectionNodes(doc);
  DocSetSelectionList(doc, kept);
}

void InvalidateObjectArea(HWND window, HGLOBAL object) {
  ChartDoc* doc = DocOfChartWindow(window);
  HWND draw = PageDrawWindow(window);
  if (!doc || !draw || !object) return;
  RECT area = {};
  bool have = false;
  ViewParams view;
  if (PageObjGetViewParams(object, &view)) {
    // The projection works on one shared view, so it is set to the object's for the four corners
    // and must be put back afterwards.
    ViewTransform saved = AppView();
    SetObjectViewTransform(object);
    static constexpr double kCorners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    area = {32767, 32767, -32768, -32768};
    for (const auto& c : kCorners) {
      int16_t x, y;
      GfxProjectPoint(c[0], c[1], 0, &x, &y, nullptr);
      area = {std::min<LONG>(area.left, x), std::min<LONG>(area.top, y), std::max<LONG>(area.right, x),
              std::max<LONG>(area.bottom, y)};
    }
    AppView() = saved;
    area = {area.left - 90, area.top - 90, area.right + 90, area.bottom + 90};
    have = true;
  }
  RECT e;
  // Bounds of no size in both directions are ignored; a plain horizontal or vertical line still
  // counts.
  if (PageObjGetBounds(object, &e, 0) && (e.left != e.right || e.top != e.bottom)) {
    NormalizeRect(&e);
    area = have ? RECT{std::min(area.left, e.left), std::min(area.top, e.top), std::max(area.right, e.right),
                       std::max(area.bottom, e.bottom)}
                : e;
    have = true;
  }
  if (have) {
    POINT16 p[2] = {{static_cast<int16_t>(area.left), static_cast<int16_t>(area.top)},
                    {static_cast<int16_t>(area.right), static_cast<int16_t>(area.bottom)}};
    PageToDevicePoints(doc, p, 2);
    RECT r = {p[0].x, p[0].y, p[1].x, p[1].y};
    NormalizeRect(&r);
    // Handles reach 3 pixels beyond their point, so the margin lets the repaint cover them too.
    r = {r.left - 3, r.top - 3, r.right + 3, r.bottom + 3};
    InvalidateRect(draw, &r, TRUE);
  }
  int kind = PageObjGetKind(object);
  if (kind != OBJ_GRAPH && kind != OBJ_CURVE) return;
  HGLOBAL graph = DocOwningGraph(doc, object);
  int start = DocObjectIndex(doc, graph), end = DocGroupEnd(doc, start);
  for (int i = start + 1; i <= end && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    // A graph or curve takes its group's legends along. The recursion goes one level deep, because
    // a legend returns at the kind test above.
    if (PageObjGetKind(o) == OBJ_LEGEND && !PageObjIsUndoCopy(o)) InvalidateObjectArea(window, o);
  }
}

void DeleteSelection(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc || (!DocSelectionList(doc) && !DocPageSelection(doc))) return;
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  // The marks are erased while the objects, their flags and the list still exist.
  DrawSelectionMarks(window, kMarkBoth);
  SetCurrentView(doc);
  bool pages = DocPageSelection(doc) != HGLOBAL();
  HGLOBAL list = DocSelectionList(doc);
  // Graphs are found while the whole group is still in the list.
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // Skipped when pages go as well, because DeleteSelectedPages invalidates the entire drawing
    // window.
    if (!pages) InvalidateObjectArea(window, object);
    if (PageObjGetKind(object) == OBJ_CURVE) InvalidateGraphScaling(DocOwningGraph(doc, object));
  }
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // Looked up afresh for each object, since every deletion moves those behind it. An index at or
    // past the total is passed over.
    int index = DocObjectIndex(doc, object);
    if (index < DocObjectTotal(doc)) DocDeleteObjectAt(doc, index);
  }
  AppSelectionShared().band = {};
  // Has to come before the pages: DeleteSelectedPages calls ClearSelectionFlags, which would
  // otherwise walk nodes of objects already deleted.
  FreeSelectionNodes(doc);
  DeleteSelectedPages(window, doc);
  DocSetModified(doc, 1);
  SetCursor(cursor);
}
