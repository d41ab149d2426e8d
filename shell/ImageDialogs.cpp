/*
 * Two dialogs that set the size and the position of the selected page objects. Both work on the
 * objects that PlacedSelection gives, where a selected part of a graph is replaced by the graph
 * itself. Image Size only collects three measures, and ImageSizeCommand applies them after the
 * dialog has closed; Image Position applies its point from within the dialog on OK. Each dialog
 * keeps a pointer to its caller's block in DWL_USER, so the block must outlive the dialog.
 */
#include "shell/ImageDialogs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/Measure.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/SelectionOps.h"
#include "curves/TableChart.h"
#include "res/graphdlg.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
#include "win/kernel/DataLock.h"

namespace {

// The range is symmetric, so a clamped value can be negated and still lies within it.
constexpr int32_t kShortLimit = 32767;
constexpr int kCentreChecked = IDC_IMAGE_CENTRE;  // the check box's state word when checked

int32_t Clamped(int32_t v) { return std::clamp(v, -kShortLimit, kShortLimit); }

// A legend, axis or curve stands for its graph.
HGLOBAL Placed(ChartDoc* doc, HGLOBAL object) {
  int kind = PageObjGetKind(object);
  return IsGraphPart(kind) && kind != OBJ_GRAPH ? DocOwningGraph(doc, object) : object;
}

// Each object the selection stands for, once, in selection order.
std::vector<HGLOBAL> PlacedSelection(ChartDoc* doc) {
  std::vector<HGLOBAL> out;
  for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
    HGLOBAL o = Placed(doc, HandleListItem(node));
    // A graph selected together with its axis and curve comes up three times here but is kept
    // once, so it is not changed or notified repeatedly.
    if (o && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
  }
  return out;
}

// ---- Image Size ------------------------------------------------------------------------
struct SizeBlock {
  int32_t x, y, z;  // twips
};

BOOL SizeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  // Null until WM_INITDIALOG has stored the pointer.
  auto* block = reinterpret_cast<SizeBlock*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      block = LParamToPtr<SizeBlock>(lp);
      SetWindowLong(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(block));
      SetDlgItemMeasure(dlg, IDC_IMAGE_X, Clamped(block->x));
      SetDlgItemMeasure(dlg, IDC_IMAGE_Y, Clamped(block->y));
      SetDlgItemMeasure(dlg, IDC_IMAGE_Z, Clamped(block->z));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        // The caller's block is written on OK alone; Cancel leaves its values alone.
        block->x = GetDlgItemMeasure(dlg, IDC_IMAGE_X);
        block->y = GetDlgItemMeasure(dlg, IDC_IMAGE_Y);
        block->z = GetDlgItemMeasure(dlg, IDC_IMAGE_Z);
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// The scales of the view parameters are the object's size in twips, so they are overwritten, not
// multiplied. A table chart is also rescaled to the new width and height.
void ResizeObject(HGLOBAL object, const SizeBlock& size) {
  ViewParams v;
  if (PageObjGetViewParams(object, &v)) {
    v.scaleX = size.x;
    v.scaleY = size.y;
    v.scaleZ = size.z;
    PageObjSetViewParams(object, v);
  }
  if (PageObjGetKind(object) == OBJ_GRAPH && GraphIsTable(object))
    ScaleTableChart(PageObjGetDoc(object), object, static_cast<int16_t>(Clamped(size.x)),
                    static_cast<int16_t>(Clamped(size.y)));
  NotifyObjectChanged(object);
}

// ---- Image Position --------------------------------------------------------------------
struct PositionBlock {
  HGLOBAL selection;
  ChartDoc* doc;
  HWND window;
  uint16_t centre;  // 0 unchecked, IDC_IMAGE_CENTRE checked
};

// The point the dialog shows: the first object's centre, or its top-left.
void ShowPosition(HWND dlg, const PositionBlock& block) {
  ViewParams v{};
  HGLOBAL first = Placed(block.doc, HandleListItem(block.selection));
  // With no usable first object the dialog shows a point worked out from zeros.
  if (!PageObjGetViewParams(first, &v)) v = ViewParams{};
  int32_t x = v.originX, y = v.originY;
  // The origin is the centre and page y grows upwards, so the top-left lies half a width to the
  // left and half a height up. Origin (3000, -2000) with size 2000 by 1000 gives (2000, -1500).
  if (!block.centre) {
    x -= v.scaleX / 2;
    y += v.scaleY / 2;
  }
  SetDlgItemMeasure(dlg, IDC_IMAGE_X, Clamped(x));
  // The dialog counts y downwards, so -1500 is shown as 1500. ApplyPosition turns the sign back.
  SetDlgItemMeasure(dlg, IDC_IMAGE_Y, -Clamped(y));
  SendDlgItemMessage(dlg, IDC_IMAGE_X, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// The reverse of ShowPosition: top-left (2000, -1500) with size 2000 by 1000 puts the origin back
// at (3000, -2000). Objects without view parameters are left alone.
void PlaceObject(HGLOBAL object, int32_t x, int32_t y, bool centre) {
  ViewParams v;
  if (!PageObjGetViewParams(object, &v)) return;
  v.originX = centre ? x : x + v.scaleX / 2;
  v.originY = centre ? y : y - v.scaleY / 2;
  PageObjSetViewParams(object, v);
  const int32_t left = v.originX - v.scaleX / 2, top = v.originY + v.scaleY / 2;
  // Left, top, right, bottom, with the bottom below the top in value: {2000, -1500, 4000, -2500}
  // for that example. The stored boxes must follow the new origin.
  const int32_t box[4] = {left, top, left + v.scaleX, top - v.scaleY};
  {
    ObjectLock o(object);
    if (!o) return;
    std::memcpy(o->extents, box, sizeof box);
    std::memcpy(o->frame, box, sizeof box);
  }
  // Hit records made for the old place no longer fit; they are cleared once the object lock is
  // released.
  ClearHitRecords(object);
}

// Puts every object at the same point, each by its own size. An empty selection answers IDCANCEL,
// so the caller does not redraw the page.
int ApplyPosition(HWND dlg, const PositionBlock& block) {
  char text[kMeasureTextSize] = "";
  GetDlgItemText(dlg, IDC_IMAGE_X, text, sizeof text);
  const int32_t x = ParseMeasure(text);
  GetDlgItemText(dlg, IDC_IMAGE_Y, text, sizeof text);
  const int32_t y = -ParseMeasure(text);
  std::vector<HGLOBAL> objects = PlacedSelection(block.doc);
  for (HGLOBAL o : objects) PlaceObject(o, x, y, block.centre != 0);
  // A second pass, so that no notification goes out until all objects have their new place.
  for (HGLOBAL o : objects) {
    NotifyObjectChanged(o);
    SetPageModified(block.window);
  }
  return objects.empty() ? IDCANCEL : IDOK;
}

BOOL PositionDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  auto* block = reinterpret_cast<PositionBlock*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      block = LParamToPtr<PositionBlock>(lp);
      SetWindowLong(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(block));
      block->centre = 0;
      CheckDlgButton(dlg, IDC_IMAGE_CENTRE, 0);
      ShowPosition(dlg, *block);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_IMAGE_CENTRE:
          // Flips between 0 and the control's id: id - 0 is the id, id - id is 0.
          block->centre = static_cast<uint16_t>(kCentreChecked - block->centre);
          CheckDlgButton(dlg, IDC_IMAGE_CENTRE, block->centre ? 1 : 0);
          // The point is worked out again from the object, so numbers typed before the click are
          // replaced.
          ShowPosition(dlg, *block);
          return TRUE;
        case IDOK: EndDialog(dlg, ApplyPosition(dlg, *block)); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

void ImageSizeCommand(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return;
  SizeBlock size{};
  ViewParams v;
  // The fields start with the size of the first selected object, or with zeros when it has none.
  if (PageObjGetViewParams(Placed(doc, HandleListItem(DocSelectionList(doc))), &v))
    size = {v.scaleX, v.scaleY, v.scaleZ};
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_IMAGE_SIZE), AppFrame(), SizeDlgProc, PtrToLParam(&size)) !=
      IDOK)
    return;
  // The selection is adjusted first, because both the undo state and the list of objects to resize
  // are taken from it afterwards. The undo state must be saved before the first ResizeObject, or
  // it would hold the new sizes.
  AdjustSelectionForOperation(window, kOperationResizing);
  SaveChartUndoState(window, kOperationResizing, DocSelectionList(doc));
  std::vector<HGLOBAL> objects = PlacedSelection(doc);
  for (HGLOBAL o : objects) {
    ResizeObject(o, size);
    SetPageModified(window);
  }
  if (!objects.empty()) InvalidatePage(window);
}

void ImagePositionCommand(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return;
  // The selection list is taken before the dialog opens and serves only to show the starting
  // point; ApplyPosition reads the document's selection itself.
  PositionBlock block{DocSelectionList(doc), doc, window, 0};
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_IMAGE_POSITION), AppFrame(), PositionDlgProc,
                     PtrToLParam(&block)) == IDOK)
    InvalidatePage(window);
}
