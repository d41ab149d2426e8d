/*
 * Changes the stacking order of selected objects, marks pages and curves as needing a redraw, and
 * drops function plots that no curve uses. Reordering saves undo state, builds a temporary tree of
 * the page, moves nodes in it and writes the order back only if something moved. Changes to what a
 * graph shows go through InvalidateGraphScaling, so that it scales again when next drawn.
 */
#include "chart/PageEdits.h"

#include <algorithm>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/FunctionPlots.h"
#include "chart/ObjectList.h"
#include "chart/ObjectTree.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "gfx/ViewMapping.h"
#include "win/classlib/ObList.h"
#include "win/kernel/DataLock.h"

namespace {

// Both page and layer must match.
bool OnShownPage(ChartDoc* doc, HGLOBAL object) {
  return PageObjGetPage(object) == DocCurrentPage(doc) && PageObjGetLayer(object) == DocCurrentLayer(doc);
}

// The selected objects in list order, not in the order they were selected.
std::vector<HGLOBAL> SelectedInListOrder(ChartDoc* doc) {
  // Pairing each object with its list index lets a plain sort order them: objects selected at 7,
  // 2, 5 come out as 2, 5, 7.
  std::vector<std::pair<int, HGLOBAL>> indexed;
  for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // A selected handle that is no longer in the document has a negative index and is dropped.
    int index = ObjArrayIndexOf(object, doc->objects.get());
    if (index >= 0) indexed.emplace_back(index, object);
  }
  std::sort(indexed.begin(), indexed.end());
  std::vector<HGLOBAL> out;
  for (const auto& [index, object] : indexed) out.push_back(object);
  return out;
}

// One step of a node among its siblings; an axis changes its graph's
// drawing, so the graph scales again.
int StepNode(ObjectTreeNode* node, bool earlier) {
  int moved = earlier ? ObjectTreeMoveEarlier(node) : ObjectTreeMoveLater(node);
  // The root has no entry, hence the null test before the kind is read.
  if (moved && node->entry && EntryGetKind(node->entry) == OBJ_AXIS) {
    HGLOBAL axis = node->entry->object;
    InvalidateGraphScaling(DocOwningGraph(PageObjGetDoc(axis), axis));
  }
  return moved;
}

// Moves each selected object's node, in an order that keeps the selected
// objects in their order among themselves.
void MoveSelection(HWND window, bool earlier, bool all_the_way) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc || !DocSelectionList(doc)) return;
  std::vector<HGLOBAL> selected = SelectedInListOrder(doc);
  if (selected.empty()) return;
  // The first selected object fixes the page and layer for the whole move.
  const int page = PageObjGetPage(selected[0]), layer = PageObjGetLayer(selected[0]);
  HGLOBAL all;
  DocCollectObjects(doc, layer, page, 0, &all, DCO_EVERY);
  // Every object of the page goes into the undo state, since storing the order can shift
  // unselected ones too; it must be saved before that.
  SaveChartUndoState(window, kOperationOrdering, all);
  HandleListRemove(&all, HGLOBAL());
  CObjectTree tree;
  ObjectTreeBuild(doc, layer, page, &tree);
  // Earlier steps go first to last, later steps last to first; all the way
  // reverses that, so that each object passes the ones moved before it.
  bool forward = earlier != all_the_way;
  int moves = 0;
  for (size_t k = 0; k < selected.size(); ++k) {
    // With A B C D and C, D selected, one step earlier moves C then D, giving A C D B. All the way
    // takes D first, then C, giving C D A B.
    HGLOBAL object = selected[forward ? k : selected.size() - 1 - k];
    ObjectTreeNode* node = ObjectTreeFindByHandle(object, &tree);
    // An object outside this page's tree ends the loop; steps already taken are still counted and
    // stored.
    if (!node) break;
    if (all_the_way) {
      while (StepNode(node, earlier)) ++moves;
    } else {
      moves += StepNode(node, earlier);
    }
  }
  // When nothing could move, the order, the window and the modified mark are left alone.
  if (moves) {
    ObjectTreeStoreOrder(&tree);
    if (HWND draw = PageDrawWindow(window)) InvalidateRect(draw, nullptr, TRUE);
    SetPageModified(window);
  }
  ObjectTreeFree(&tree);
}

// Whether a curve reads the worksheet: as its source, or as the output of
// its processing (which then stands for the source).
void CurveReadsSheet(ChartDoc* doc, HGLOBAL curve, Worksheet* sheet, bool* source, bool* plotted) {
  *source = DocGetWorksheet(doc, DocCurveWorksheet(doc, curve, 1)) == sheet;
  *plotted = !*source && DocGetWorksheet(doc, DocCurveWorksheet(doc, curve, 0)) == sheet;
}

}  // namespace

void InvalidatePage(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  HWND draw = PageDrawWindow(window);
  if (!doc || !draw) return;
  RECT r;
  if (!GetPageDeviceRect(doc, &r)) return;
  // Normalizing first makes left and top the smaller edges, so the shift by one below trims the
  // rectangle instead of growing it.
  NormalizeRect(&r);
  r.left += 1;
  r.top += 1;
  InvalidateRect(draw, &r, TRUE);
}

int RefreshObject(HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  HWND window = DocGetWindow(doc);
  if (!doc || !window) return 0;
  SetPageModified(window);
  // A change on another page or layer marks the document modified but needs no repaint.
  if (OnShownPage(doc, object)) InvalidatePage(window);
  return 1;
}

// Returns 1 when an affected curve is on the shown page; repainting is left to the caller.
int MarkSheetCurvesChanged(HWND window, ChartDoc* doc, Worksheet* sheet) {
  if (!doc || !sheet) return 0;
  int repaint = 0;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL curve = DocGetObject(doc, i);
    if (PageObjGetKind(curve) != OBJ_CURVE || PageObjIsUndoCopy(curve)) continue;
    bool source, plotted;
    CurveReadsSheet(doc, curve, sheet, &source, &plotted);
    // Only a curve whose source is this sheet has its processed state cleared. One that merely
    // plots processed output from it is just rescaled and reported.
    if (source) ClearCurveProcessed(curve);
    if (!source && !plotted) continue;
    InvalidateGraphScaling(DocOwningGraph(doc, curve));
    NotifyObjectChanged(curve);
    SetPageModified(window);
    if (OnShownPage(doc, curve)) repaint = 1;
  }
  return repaint;
}

// Objects are drawn in list order, so earlier in the list means further back.
void SendSelectionBackward(HWND window, int all_the_way) { MoveSelection(window, true, all_the_way != 0); }
void BringSelectionForward(HWND window, int all_the_way) { MoveSelection(window, false, all_the_way != 0); }

// Undo copies don't count as users.
int DocFunctionPlotInUse(ChartDoc* doc, int id) {
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE || PageObjIsUndoCopy(o)) continue;
    DataLock<CurveRecord> c(PageObjGetData(o));
    if (c && (c->curveFlags & CURVE_FUNCTION_PLOT) && c->functionPlot == id) return 1;
  }
  return 0;
}

void DocPurgeUnusedFunctionPlots(ChartDoc* doc) {
  CObList* list = doc ? doc->functionPlots.get() : nullptr;
  if (!list) return;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    // GetNext advances pos before the removal, so the walk never continues from a removed
    // position.
    POSITION at = pos;
    auto* plot = static_cast<CFunctionPlot*>(list->GetNext(pos));
    if (plot && DocFunctionPlotInUse(doc, plot->id)) continue;
    list->RemoveAt(at);
    delete plot;
  }
}

// Items are deleted as CFunctionPlot, so the list must hold nothing else. The list itself remains,
// empty.
void DeleteListObjects(CObList* list) {
  if (!list) return;
  while (!list->IsEmpty()) delete static_cast<CFunctionPlot*>(list->RemoveHead());
}
