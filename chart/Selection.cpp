/*
 * Keeps three things in step: the document's list of selected objects, the flag bits on each
 * object, and the marks on the drawing window. A press enters through SelectionButtonDown, which
 * clears or demotes the old selection and starts the band. SelectAtPoint then turns a click into a
 * hit record and adds, removes or refines, while SelectInRect converts a band for
 * SelectInPageBand. Mouse positions arrive in device pixels and are converted to page units before
 * they are compared with objects. Hit tests also depend on the shared pick tolerance, which
 * UpdatePickTolerance derives from the current mapping.
 */
#include "chart/Selection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/Status.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/ObjectFrames.h"
#include "chart/ObjectList.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "shell/FrameServices.h"
#include "gfx/ViewMapping.h"
#include "win/gdi.h"
#include "win/kernel/DataLock.h"

namespace {

// The tool bar follows the selection.
void SyncToolbar() {
  if (auto sync = AppFrameServices().syncToolbarWithSelection) sync();
}

// Curve kinds whose series are never selected one by one.
bool SelectsWholeSeries(int curve_kind) {
  return curve_kind == 11 || curve_kind == 13 || curve_kind == 33 || curve_kind == 34;
}

int CurveKindOnSide(HGLOBAL curve, int side) {
  DataLock<CurveRecord> c(PageObjGetData(curve));
  return c ? c->curveKind[side ? 1 : 0] : 0;
}

// Undo copies sit in the same object list as live objects, so they have to be filtered out along
// with other pages and layers.
bool OnCurrentPage(ChartDoc* doc, HGLOBAL object) {
  return PageObjGetPage(object) == DocCurrentPage(doc) && PageObjGetLayer(object) == DocCurrentLayer(doc) &&
         !PageObjIsUndoCopy(object);
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The element an object has selected, as (word, series, point, side).
struct Element {
  int word, series;
  int32_t point;
  int side;
};

// The word is stored unsigned, so the cast turns 0xFFFF back into -1, the value that stands for no
// restriction. An object that cannot be locked reads as wholly unrestricted on side 0.
Element SelectedElement(HGLOBAL object) {
  ObjectLock o(object);
  if (!o) return {-1, -1, -1, 0};
  return {static_cast<int16_t>(o->selKind), o->selSeries, o->selPoint, o->selSide ? 1 : 0};
}

// The casts are the inverse of those in SelectedElement: a word of -1 is stored as 0xFFFF. Nothing
// is redrawn here, so the marks of the old element must be erased before the call.
void SetSelectedElement(HGLOBAL object, const Element& e) {
  ObjectLock o(object);
  if (!o) return;
  o->selKind = static_cast<uint16_t>(e.word);
  o->selSeries = static_cast<int16_t>(e.series);
  o->selPoint = e.point;
  o->selSide = static_cast<uint16_t>(e.side);
}

// A selected value of -1 is a wildcard that matches any record.
bool Matches(int selected, int value) { return selected == -1 || selected == value; }

// The marks the object's flags call for, drawn (or erased: they are XOR) on
// the drawing window.
void DrawObjectMarks(HWND draw_window, HGLOBAL object, int marks) {
  if (!draw_window) return;
  HDC dc = GetDC(draw_window);
  if (!dc) return;
  // The flags are read at the time of drawing. To erase, call this while the old flags are still
  // set; to show, call it after the new ones are.
  int flags = PageObjGetFlags(object);
  if ((marks & kMarkFrames) && (flags & OF_MULTI_SELECTED)) DrawObjectFrameMark(dc, object);
  if ((marks & kMarkHandles) && (flags & OF_SELECTED)) DrawObjectHandles(dc, object);
  ReleaseDC(draw_window, dc);
}

// Handles and frame marks draw in device pixels on a plain mapping.
void PrepareMarksDC(HDC dc) {
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  // Inverting makes a second identical drawing restore the pixels, which is how marks are erased.
  SetROP2(dc, R2_NOT);
  SetBkMode(dc, OPAQUE);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
}

POINT16 ToDevice(ChartDoc* doc, int x, int y) {
  POINT16 p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  PageToDevicePoints(doc, &p, 1);
  return p;
}

// The device point is clamped to 16 bits first, so a pointer far outside the window stays at the
// edge of the range rather than wrapping to the other side.
POINT16 ToPage(ChartDoc* doc, POINT device) {
  POINT16 p{Clamp16(device.x), Clamp16(device.y)};
  DevicePointsToPage(doc, &p, 1);
  return p;
}

// A list's handle is also its first node, so the item read from it is the primary object.
HGLOBAL FirstSelected(ChartDoc* doc) { return HandleListItem(DocSelectionList(doc)); }

// Clearing comes before setting, so a bit named in both masks ends up set.
void SetFlags(HGLOBAL object, int set, int clear) { PageObjSetFlags(object, (PageObjGetFlags(object) & ~clear) | set); }

}  // namespace

SelectionShared& AppSelectionShared() {
  static SelectionShared shared;
  return shared;
}

HWND PageDrawWindow(HWND chart_window) { return chart_window ? GetDlgItem(chart_window, IDC_PAGE_DRAW) : HWND(); }

ChartDoc* DrawWindowDoc(HWND draw_window) { return DocOfChartWindow(GetParent(draw_window)); }

// Has to run again whenever the zoom changes, or PointNearRect goes on using the old size. Taking
// the difference of two converted points cancels the scroll offset, and the absolute value covers
// an axis that runs the other way.
void UpdatePickTolerance(HWND chart_window) {
  ChartDoc* doc = DocOfChartWindow(chart_window);
  if (!doc) return;
  POINT16 p[2] = {{0, 0}, {3, -3}};
  DevicePointsToPage(doc, p, 2);
  SelectionShared& s = AppSelectionShared();
  s.toleranceX = static_cast<int16_t>(std::abs(p[1].x - p[0].x));
  s.toleranceY = static_cast<int16_t>(std::abs(p[1].y - p[0].y));
}

// Top and bottom may come in either order, but left must not exceed right. With a tolerance of 45
// and left = 100, x = 55 still counts as near and 54 does not.
bool PointNearRect(const RECT& r, int x, int y) {
  const SelectionShared& s = AppSelectionShared();
  int lo = r.top < r.bottom ? r.top : r.bottom, hi = r.top < r.bottom ? r.bottom : r.top;
  return r.left - s.toleranceX <= x && x <= r.right + s.toleranceX && lo - s.toleranceY <= y && y <= hi + s.toleranceY;
}

void NormalizeRect(RECT* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

// Among the objects whose widened frame holds the point, the nearest hit record wins, measured as
// |dx| + |dy|: 30 across and 40 down is 70. On a tie the earlier object stays, because the
// comparison is strict. An object without hit records is never returned, and out is left untouched
// when nothing is found.
HGLOBAL HitTestElements(ChartDoc* doc, POINT pt, HitRecord* out) {
  if (!doc) return HGLOBAL();
  HGLOBAL best;
  long best_distance = -1;
  const int page = DocCurrentPage(doc), layer = DocCurrentLayer(doc);
  const int count = DocObjectTotal(doc);
  for (int i = 0; i < count; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    // One lock per object: the header answers page, layer and frame.
    ObjectLock o(object);
    if (!o || o->page != page || o->layer != layer || o->undoWord) continue;
    int32_t f[4];
    std::memcpy(f, o->frame, sizeof f);
    RECT frame;
    ClampRectToShort(&frame, f);
    if (!PointNearRect(frame, pt.x, pt.y)) continue;
    const HitRecord* hits = o.Hits();
    for (int k = 0; k < o->hitCount; ++k) {
      long d = std::labs(pt.x - hits[k].x) + std::labs(pt.y - hits[k].y);
      if (best_distance < 0 || d < best_distance) {
        best_distance = d;
        best = object;
        *out = hits[k];
      }
    }
  }
  if (!best || PageObjGetKind(best) != OBJ_AXIS) return best;
  // An axis's labels (part 2) span a box: a point on it takes the labels.
  ObjectLock o(best);
  const HitRecord* hits = o.Hits();
  // The box starts inside out, so the first label found sets all four sides.
  RECT box = {32767, 32767, -32768, -32768};
  const HitRecord* first = nullptr;
  for (int k = 0; k < o->hitCount; ++k) {
    if (hits[k].series != 2) continue;
    if (!first) first = &hits[k];
    box = {std::min<LONG>(box.left, hits[k].x), std::min<LONG>(box.top, hits[k].y),
           std::max<LONG>(box.right, hits[k].x), std::max<LONG>(box.bottom, hits[k].y)};
  }
  // The first label's record stands for the labels as a whole, whichever of them lies nearest to
  // the point.
  if (first && PointNearRect(box, pt.x, pt.y)) *out = *first;
  return best;
}

// ---- Marks --------------------------------------------------------------------------

void DrawRotationHandle(HDC dc, HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  POINT at[3];
  if (!doc || !TextObjectRotationHandle(object, at)) return;
  PrepareMarksDC(dc);
  // The three points are the centre for the cross, the start of the line, and the middle of the
  // square at its end.
  POINT16 c = ToDevice(doc, at[0].x, at[0].y), e = ToDevice(doc, at[1].x, at[1].y), h = ToDevice(doc, at[2].x, at[2].y);
  MoveTo(dc, c.x - 3, c.y);
  LineTo(dc, c.x + 3, c.y);
  MoveTo(dc, c.x, c.y - 3);
  LineTo(dc, c.x, c.y + 3);
  MoveTo(dc, e.x, e.y);
  LineTo(dc, h.x, h.y);
  Rectangle(dc, h.x - 4, h.y - 4, h.x + 4, h.y + 4);
}

void DrawObjectHandles(HDC dc, HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  if (PageObjGetKind(object) == OBJ_TEXT) DrawRotationHandle(dc, object);
  ObjectLock o(object);
  if (!o || !doc) return;
  PrepareMarksDC(dc);
  int kind = o->kind;
  Element sel{static_cast<int16_t>(o->selKind), o->selSeries, o->selPoint, o->selSide ? 1 : 0};
  const HitRecord* hits = o.Hits();
  // A handle that two records share is inverted once.
  std::vector<POINT16> marked;
  marked.reserve(static_cast<size_t>(o->hitCount > 0 ? o->hitCount : 0));
  for (int k = 0; k < o->hitCount; ++k) {
    const HitRecord& h = hits[k];
    // The wildcards decide how many handles appear: series 3 with point -1 marks every point of
    // series 3, and series -1 with point 5 marks point 5 in each series. Curves must also match
    // the word and the side, axes skip those two tests, and other kinds show all their records.
    bool series_point = Matches(sel.series, h.series) && (sel.point == -1 || sel.point == h.point);
    if (kind == OBJ_CURVE &&
        !(Matches(sel.word, static_cast<int16_t>(h.word)) && series_point && ((h.subKind & 0x80) ? 1 : 0) == sel.side))
      continue;
    if (kind == OBJ_AXIS && !series_point) continue;
    POINT16 p = ToDevice(doc, h.x, h.y);
    bool seen = false;
    for (const POINT16& m : marked) seen = seen || (m.x == p.x && m.y == p.y);
    if (seen) continue;
    marked.push_back(p);
    Rectangle(dc, p.x - 3, p.y - 3, p.x + 3, p.y + 3);
  }
}

void DrawObjectFrameMark(HDC dc, HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  RECT e;
  if (!doc || !PageObjGetBounds(object, &e, 0)) return;
  PrepareMarksDC(dc);
  POINT16 a = ToDevice(doc, e.left, e.top), b = ToDevice(doc, e.right, e.bottom);
  DrawFrameMarkRect(dc, RECT{a.x, a.y, b.x, b.y});
}

void DrawFrameMarkRect(HDC dc, RECT r) {
  NormalizeRect(&r);
  // Three nested rectangles need room. Widened to 4 and then enlarged by 1 below, the heights run
  // 5, 3, 1; a flat rectangle would turn inside out at the second ring. For example, 10 to 13 has
  // its middle at 11 and becomes 9 to 13.
  if (r.bottom - r.top <= 5) {
    int mid = (r.top + r.bottom) / 2;
    r.top = mid - 2;
    r.bottom = mid + 2;
  }
  if (r.right - r.left <= 5) {
    int mid = (r.left + r.right) / 2;
    r.left = mid - 2;
    r.right = mid + 2;
  }
  RECT f = {r.left, r.top, r.right + 1, r.bottom + 1};
  for (int k = 0; k < 3; ++k) {
    // DrawFocusRect is an XOR drawing itself, so the same call on the same rectangle removes it.
    DrawFocusRect(dc, &f);
    f = {f.left + 1, f.top + 1, f.right - 1, f.bottom - 1};
  }
}

void DrawMarksOfList(HDC dc, ChartDoc* doc, HGLOBAL list, int layer, int marks, int page) {
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // Listed objects of another page or layer are passed over, because their marks have no place
    // on the page being drawn.
    if (PageObjGetDoc(object) != doc || PageObjGetPage(object) != page || PageObjGetLayer(object) != layer ||
        PageObjIsUndoCopy(object))
      continue;
    int flags = PageObjGetFlags(object);
    if ((marks & kMarkFrames) && (flags & OF_MULTI_SELECTED)) DrawObjectFrameMark(dc, object);
    if ((marks & kMarkHandles) && (flags & OF_SELECTED)) DrawObjectHandles(dc, object);
  }
}

// Toggles rather than shows: called twice with the same flags and elements, it leaves the window
// as it was. ClearSelection uses it to erase.
void DrawSelectionMarks(HWND chart_window, int marks) {
  ChartDoc* doc = DocOfChartWindow(chart_window);
  HWND draw = PageDrawWindow(chart_window);
  if (!doc || !draw) return;
  HDC dc = GetDC(draw);
  if (!dc) return;
  DrawMarksOfList(dc, doc, DocSelectionList(doc), DocCurrentLayer(doc), marks, DocCurrentPage(doc));
  ReleaseDC(draw, dc);
}

void DrawBandRect(HWND draw_window, const RECT& r) {
  HDC dc = GetDC(draw_window);
  if (!dc) return;
  SetROP2(dc, R2_NOT);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // LineTo leaves out its end point, so each corner of the closed outline is inverted once, and a
  // band of no size draws nothing.
  MoveTo(dc, r.left, r.top);
  LineTo(dc, r.left, r.bottom);
  LineTo(dc, r.right, r.bottom);
  LineTo(dc, r.right, r.top);
  LineTo(dc, r.left, r.top);
  ReleaseDC(draw_window, dc);
}

// The record is a copy of the hit with word, series and point replaced by the object's stored
// selection, so SetSelectedElement has to come first. The other fields, such as the side bit in
// subKind, stay those of the hit.
int AddElementRecord(HGLOBAL object, const HitRecord& hit) {
  int kind = PageObjGetKind(object);
  if (kind != OBJ_CURVE && kind != OBJ_AXIS) return 0;
  Element e = SelectedElement(object);
  HGLOBAL block = GlobalAlloc(GHND, sizeof(HitRecord));
  if (!block) return NoMemoryMessage(), 0;
  {
    // The inner scope ends the lock before the block is either handed to the list or freed.
    DataLock<HitRecord> r(block);
    *r = hit;
    r->word = static_cast<uint16_t>(e.word);
    r->series = static_cast<int16_t>(e.series);
    r->point = e.point;
  }
  HGLOBAL list = PageObjGetElements(object);
  if (!HandleListAppend(&list, block)) {
    GlobalFree(block);
    return NoMemoryMessage(), 0;
  }
  // The append may have started a new list, so the head is stored back; from here on the object's
  // element list holds the block.
  PageObjSetElements(object, list);
  return 1;
}

void ShowEditObjectStatus(HGLOBAL object) {
  char name[128];
  char format[64];
  // An object whose name cannot be read gets the same status text as no object at all.
  if (object && PageObjGetName(object, name, sizeof name) &&
      LoadString(HINSTANCE(), IDS_EDIT_OBJECT, format, sizeof format)) {
    char text[200];
    std::snprintf(text, sizeof text, format, name);
    SetStatusText(text);
    return;
  }
  ShowStatusId(0);
}

// ---- Changing the selection ---------------------------------------------------------

int AddToSelection(HWND draw_window, HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  if (!doc) return 0;
  HGLOBAL list = DocSelectionList(doc);
  // Taken before the append, which makes the list non-empty. It decides the object's role: the
  // first one becomes primary with handles, later ones get a frame. Nothing here looks for
  // duplicates, so callers must not pass an object that is already listed.
  bool was_empty = !list;
  if (!HandleListAppend(&list, object)) return NoMemoryMessage(), 0;
  DocSetSelectionList(doc, list);
  SetFlags(object, was_empty ? OF_SELECTED : OF_MULTI_SELECTED, 0);
  DrawObjectMarks(draw_window, object, kMarkBoth);
  if (was_empty) ShowEditObjectStatus(object);
  return 1;
}

void RemoveFromSelection(HWND draw_window, HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  if (!doc) return;
  int flags = PageObjGetFlags(object);
  if (flags & OF_SELECTED) {
    // The primary object leaving takes the whole selection with it: every
    // other object's flags and frame marks go too, so that no mark is left
    // without its flag.
    ClearSelection(GetParent(draw_window));
    return;
  }
  if (!(flags & OF_MULTI_SELECTED)) return;
  // The mark is drawn again while the flag is still set; with the flag gone, DrawObjectMarks would
  // skip it and the frame would stay on the screen.
  DrawObjectMarks(draw_window, object, kMarkFrames);
  SetFlags(object, 0, OF_MULTI_SELECTED);
  PageObjFreeElements(object);
  HGLOBAL list = DocSelectionList(doc);
  HandleListRemove(&list, object);
  DocSetSelectionList(doc, list);
}

// The object keeps its place in the list and merely trades handles for a frame. Each drawing call
// needs its own flag set, so the flag change has to sit between the two.
void DemotePrimarySelection(HWND draw_window, HGLOBAL object) {
  if (!(PageObjGetFlags(object) & OF_SELECTED)) return;
  DrawObjectMarks(draw_window, object, kMarkHandles);
  SetFlags(object, OF_MULTI_SELECTED, OF_SELECTED);
  DrawObjectMarks(draw_window, object, kMarkFrames);
}

// Draws nothing: marks on the screen must be erased first, since afterwards no flag tells which
// ones were there. The selection of whole pages is dropped as well.
void ClearSelectionFlags(HWND chart_window) {
  ChartDoc* doc = DocOfChartWindow(chart_window);
  if (!doc) return;
  HGLOBAL list = DocSelectionList(doc);
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    PageObjFreeElements(object);
    SetFlags(object, 0, OF_SELECTED | OF_MULTI_SELECTED);
  }
  // Removing the null handle empties the whole list; the objects themselves stay.
  HandleListRemove(&list, HGLOBAL());
  DocSetSelectionList(doc, HGLOBAL());
  HGLOBAL pages = DocPageSelection(doc);
  HandleListRemove(&pages, HGLOBAL());
  DocSetSelectedPages(doc, HGLOBAL());
}

void ClearSelection(HWND chart_window) {
  DrawSelectionMarks(chart_window, kMarkBoth);
  ClearSelectionFlags(chart_window);
  ShowEditObjectStatus(HGLOBAL());
}

// The handles are inverted before the flag flips, which serves both directions: they vanish if
// they were shown and appear if not. The document's selection list is left as it is.
int ToggleObjectSelected(HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  if (!object) return 0;
  HWND draw = doc ? PageDrawWindow(DocGetWindow(doc)) : HWND();
  if (draw) {
    if (HDC dc = GetDC(draw)) {
      DrawObjectHandles(dc, object);
      ReleaseDC(draw, dc);
    }
  }
  PageObjSetFlags(object, PageObjGetFlags(object) ^ OF_SELECTED);
  ShowEditObjectStatus(HGLOBAL());
  return 1;
}

void SelectionButtonDown(UINT keys, POINT device_point, HWND draw_window) {
  ChartDoc* doc = DrawWindowDoc(draw_window);
  if (!doc) return;
  // A press in the drawing window ends any selection of whole pages, with or without Shift.
  HGLOBAL pages = DocPageSelection(doc);
  HandleListRemove(&pages, HGLOBAL());
  DocSetSelectedPages(doc, HGLOBAL());
  if (keys & MK_SHIFT) {
    // The primary object gives up its handles, so that the extended selection shows frames.
    if (HGLOBAL first = FirstSelected(doc)) DemotePrimarySelection(draw_window, first);
  } else {
    POINT16 p = ToPage(doc, device_point);
    for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
      HGLOBAL object = HandleListItem(node);
      RECT frame;
      // A press on a selected object keeps the selection: a drag moves it.
      if (PageObjGetKind(object) != OBJ_BACKDROP && PageObjGetBounds(object, &frame, 1) &&
          PointNearRect(frame, p.x, p.y))
        return;
    }
    ClearSelection(GetParent(draw_window));
  }
  SelectionShared& s = AppSelectionShared();
  // The band starts with no size at the press. A press that kept the selection has returned above
  // and leaves the band alone.
  s.band = {device_point.x, device_point.y, device_point.x, device_point.y};
}

namespace {

// Repeated clicks on the sole selected curve: the whole series, the point,
// the point in every series, the whole series again.
void RefineCurveElement(HWND draw_window, HGLOBAL curve, const Element& hit, const HitRecord& record) {
  int flags_before = PageObjGetFlags(curve);
  // Erased before the element changes, because the handles drawn depend on the stored element.
  DrawObjectMarks(draw_window, curve, kMarkBoth);
  Element s = SelectedElement(curve);
  bool whole = SelectsWholeSeries(CurveKindOnSide(curve, hit.side));
  Element e = s;
  enum { Reset, Narrow, Widen } step = Narrow;
  if (s.side != hit.side || (s.word != -1 && s.word != hit.word) || (s.series != -1 && s.series != hit.series))
    step = Reset;
  else if (s.point != -1 && s.point == hit.point)
    step = s.series == -1 || PageObjElementCount(curve) < 2 ? Reset : Widen;
  // Say series 3 was selected by the first click. A click on its point 5 narrows to (3, 5), the
  // next widens to point 5 of every series (-1, 5), and one more resets to (3, -1). A click on
  // another point narrows straight to that point, while another word, series or side resets. For
  // the kinds that select as a whole, the widened and reset states both come out as (-1, -1).
  switch (step) {
    case Reset: e = {hit.word, whole ? -1 : hit.series, -1, hit.side}; break;
    case Narrow:
      e.series = hit.series;
      e.point = hit.point;
      break;
    case Widen: e = {hit.word, -1, whole ? -1 : hit.point, hit.side}; break;
  }
  SetSelectedElement(curve, e);
  // A listed curve may have lost both flags, for instance through ToggleObjectSelected; without
  // one of them the drawing below would show nothing.
  if (!(flags_before & (OF_SELECTED | OF_MULTI_SELECTED))) SetFlags(curve, OF_SELECTED, 0);
  // Freed first, so that the element list ends up with just the one new record.
  PageObjFreeElements(curve);
  AddElementRecord(curve, record);
  DrawObjectMarks(draw_window, curve, kMarkBoth);
}

}  // namespace

void SelectAtPoint(HWND draw_window, UINT keys, POINT device_point) {
  ChartDoc* doc = DrawWindowDoc(draw_window);
  if (!doc) return;
  POINT16 p = ToPage(doc, device_point);
  HitRecord record = {};
  HGLOBAL object = HitTestElements(doc, POINT{p.x, p.y}, &record);
  if (!object) return;
  Element hit{static_cast<int16_t>(record.word), record.series, record.point, (record.subKind & 0x80) ? 1 : 0};
  // Ctrl addresses the whole object: word, series and point become wildcards in both the element
  // and the record, where 0xFFFF is -1 in 16 bits. The side remains that of the hit.
  if (keys & MK_CONTROL) {
    hit.word = hit.series = -1;
    hit.point = -1;
    record.word = 0xFFFF;
    record.series = -1;
    record.point = -1;
  }
  HGLOBAL list = DocSelectionList(doc);
  int kind = PageObjGetKind(object);
  // Tested ahead of Shift, so a Shift click on the sole selected curve refines its element instead
  // of removing it.
  if (kind == OBJ_CURVE && HandleListCount(list) == 1 && HandleListItem(list) == object) {
    RefineCurveElement(draw_window, object, hit, record);
    SyncToolbar();
    return;
  }
  if (keys & MK_SHIFT) {
    if (HandleListFind(list, object)) {
      // If the object is the primary one, this clears the entire selection, hence the check of the
      // list before the tool bar is synchronised.
      RemoveFromSelection(draw_window, object);
      if (DocSelectionList(doc)) SyncToolbar();
      return;
    }
    if (HGLOBAL first = HandleListItem(list)) DemotePrimarySelection(draw_window, first);
  } else {
    HWND chart = GetParent(draw_window);
    // Does the work of ClearSelection without resetting the status line, because AddToSelection
    // sets it for the new object.
    DrawSelectionMarks(chart, kMarkBoth);
    ClearSelectionFlags(chart);
  }
  if (kind == OBJ_CURVE) {
    bool whole = SelectsWholeSeries(CurveKindOnSide(object, hit.side));
    // The first click on a curve never picks a single point; that takes a second click, through
    // RefineCurveElement. An axis takes its hit as it is.
    SetSelectedElement(object, {hit.word, whole ? -1 : hit.series, -1, hit.side});
  } else if (kind == OBJ_AXIS) {
    SetSelectedElement(object, hit);
  }
  if (kind == OBJ_CURVE || kind == OBJ_AXIS) {
    // Element and record are settled before AddToSelection, which draws the handles from them.
    PageObjFreeElements(object);
    AddElementRecord(object, record);
  }
  AddToSelection(draw_window, object);
  if (DocSelectionList(doc)) SyncToolbar();
}

void SelectInRect(HWND draw_window, const RECT* device_rect) {
  ChartDoc* doc = DrawWindowDoc(draw_window);
  if (!doc) return;
  if (!device_rect) return SelectInPageBand(doc, draw_window, nullptr);
  POINT16 a = ToPage(doc, POINT{device_rect->left, device_rect->top});
  POINT16 b = ToPage(doc, POINT{device_rect->right, device_rect->bottom});
  RECT band = {a.x, a.y, b.x, b.y};
  // The two corners may be given in any order, and the conversion to page units may flip the
  // vertical axis, so the order is settled afterwards.
  NormalizeRect(&band);
  SelectInPageBand(doc, draw_window, &band);
}

void SelectInPageBand(ChartDoc* doc, HWND draw_window, const RECT* band) {
  HGLOBAL list = DocSelectionList(doc);
  // What was selected before stays once; looked up in a set so that a band
  // over many objects takes time in proportion to them.
  std::unordered_set<uint16_t> before;
  for (HGLOBAL node = list; node; node = HandleListNext(node)) before.insert(HandleListItem(node).Word());
  const int page = DocCurrentPage(doc), layer = DocCurrentLayer(doc);
  const int count = DocObjectTotal(doc);
  for (int i = 0; i < count; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    if (!object || before.count(object.Word())) continue;
    int32_t e[4];
    int kind;
    {
      // The values needed are copied out under the lock, which ends before the flags are changed
      // and the marks drawn.
      ObjectLock o(object);
      if (!o || o->page != page || o->layer != layer || o->undoWord) continue;
      std::memcpy(e, o->extents, sizeof e);
      kind = o->kind;
    }
    if (band) {
      int32_t x0 = std::min(e[0], e[2]), x1 = std::max(e[0], e[2]);
      int32_t y0 = std::min(e[1], e[3]), y1 = std::max(e[1], e[3]);
      // The extents must lie wholly inside; equal edges count as inside. With a band from 0 to
      // 100, an object from 50 to 120 is left out.
      if (x0 < band->left || x1 > band->right || y0 < band->top || y1 > band->bottom) continue;
    }
    if (!HandleListAppend(&list, object)) {
      // Objects added before memory ran out stay selected: the loop ends, and the list is still
      // stored below.
      NoMemoryMessage();
      break;
    }
    // Even the first object caught by a band gets a frame, not handles.
    SetFlags(object, OF_MULTI_SELECTED, 0);
    if (kind == OBJ_CURVE) SetSelectedElement(object, {-1, -1, -1, 0});
    DrawObjectMarks(draw_window, object, kMarkFrames);
  }
  DocSetSelectionList(doc, list);
  if (HandleListCount(list) == 1) SyncToolbar();
}

int NextSelectable(HWND chart_window, int direction) {
  ChartDoc* doc = DocOfChartWindow(chart_window);
  if (!doc) return 0;
  std::vector<HGLOBAL> run;
  int count = DocObjectTotal(doc);
  for (int i = 0; i < count; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    if (object && OnCurrentPage(doc, object)) run.push_back(object);
  }
  if (run.empty()) return 0;
  const int n = static_cast<int>(run.size());
  // Any direction other than 2 goes forward.
  const bool forward = direction != 2;
  auto last_element = [](HGLOBAL object) { return std::max(0, PageObjElementCount(object) - 1); };
  int at = forward ? 0 : n - 1;
  int element = forward ? 0 : last_element(run[at]);
  HGLOBAL first = FirstSelected(doc);
  for (int i = 0; i < n; ++i) {
    if (run[i] != first) continue;
    at = i;
    // The result may lie before the first or past the last element. SelectElement then returns 0
    // and the walk moves on to the neighbouring object.
    element = PageObjSelectedElement(first) + (forward ? 1 : -1);
    break;
  }
  // The old selection is cleared before the search, so when every attempt fails the page is left
  // with nothing selected.
  ClearSelection(chart_window);
  // One more attempt than there are objects, so the starting object gets a second turn. With a
  // single object whose last element is selected, the step past it fails, at wraps to 0 and the
  // first element is tried.
  for (int step = 0; step <= n; ++step) {
    if (SelectElement(chart_window, run[at], element)) {
      DrawSelectionMarks(chart_window, kMarkBoth);
      ShowEditObjectStatus(run[at]);
      return 1;
    }
    // Adding n - 1 rather than subtracting 1 keeps the remainder from going negative at place 0.
    at = forward ? (at + 1) % n : (at + n - 1) % n;
    element = forward ? 0 : last_element(run[at]);
  }
  return 0;
}
