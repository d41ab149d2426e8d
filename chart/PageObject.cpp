// Page-object header accessors, kind tables and the curve and graph queries.
#include "chart/PageObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/DocRegistry.h"
#include "chart/ObjectList.h"
#include "res/graphdlg.h"
#include "base/HandleList.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

// A null handle, or a block that will not lock, leaves header_ null. The bool test then fails, and
// neither -> nor * may be used.
ObjectLock::ObjectLock(HGLOBAL object) : object_(object), header_(nullptr) {
  if (object_) header_ = static_cast<PageObjectHeader*>(GlobalLock(object_));
}

// Unlocks only what the constructor locked, so the block's lock count stays balanced. Copying is
// deleted because a copy would unlock a second time.
ObjectLock::~ObjectLock() {
  if (header_) GlobalUnlock(object_);
}

// HasAttrs takes a nonzero size to mean that the record starts with a StyleAttrs block. A kind
// added here must therefore have a record that begins with one, or PageObjGetAttrs and
// PageObjSetAttrs will touch other fields.
DWORD PageObjDataSize(int kind) {
  switch (kind) {
    case OBJ_GRAPH: return sizeof(GraphRecord);
    case OBJ_TEXT: return sizeof(TextRecord);
    case OBJ_ARROW: return sizeof(ArrowRecord);
    case OBJ_FRAME: return sizeof(FrameRecord);
    case OBJ_LEGEND: return sizeof(LegendRecord);
    case OBJ_AXIS: return sizeof(AxisRecord);
    case OBJ_CURVE: return sizeof(CurveRecord);
    case OBJ_BACKDROP: return sizeof(BackdropRecord);
    case OBJ_POLYGON: return sizeof(PolygonRecord);
    case OBJ_ARC: return sizeof(ArcRecord);
    case OBJ_PICTURE: return sizeof(PictureObjectRecord);
    case OBJ_GROUP: return sizeof(GroupRecord);
    case OBJ_OLE: return sizeof(OleObjectRecord);
    default: return 0;
  }
}

DWORD ProcParamsSize(int processKind) { return static_cast<DWORD>(ProcessingRecordSize(processKind)); }

bool IsGraphPart(int kind) {
  return kind == OBJ_GRAPH || kind == OBJ_LEGEND || kind == OBJ_AXIS || kind == OBJ_CURVE;
}

// Axes, curves and backdrops have kind data but are not placed, so the font, alignment and view
// accessors refuse them. A kind listed here needs a record that starts as PlacedHead does.
bool IsPlacedKind(int kind) {
  switch (kind) {
    case OBJ_GRAPH: case OBJ_TEXT: case OBJ_ARROW: case OBJ_FRAME: case OBJ_LEGEND:
    case OBJ_POLYGON: case OBJ_ARC: case OBJ_PICTURE: case OBJ_GROUP: case OBJ_OLE:
      return true;
    default:
      return false;
  }
}

bool HasObjectFont(int kind) { return IsPlacedKind(kind); }

namespace {

// Kinds whose kind data carries an attribute block.
bool HasAttrs(int kind) { return PageObjDataSize(kind) != 0; }

// The result has the type f returns, and the empty braces give that type's zero, which is where
// the 0 for a null handle comes from. The header is unlocked on return, so f must hand back a
// value and not a pointer into the header.
template <class F>
auto ReadHeader(HGLOBAL object, F&& f) -> decltype(f(std::declval<PageObjectHeader&>())) {
  ObjectLock o(object);
  if (!o) return {};
  return f(*o);
}

template <class F>
void WriteHeader(HGLOBAL object, F&& f) {
  ObjectLock o(object);
  if (o) f(*o);
}

}  // namespace

// No object kind is 0, so the 0 for a null handle falls to the default of the kind tables, and the
// accessors that test the kind refuse it.
int PageObjGetKind(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return static_cast<int>(h.kind); });
}
int PageObjGetLayer(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return static_cast<int>(h.layer); });
}
int PageObjGetPage(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return static_cast<int>(h.page); });
}
int PageObjGetFlags(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return static_cast<int>(h.flags); });
}
HGLOBAL PageObjGetData(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return HGLOBAL(h.data); });
}
HGLOBAL PageObjGetProcParams(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return HGLOBAL(h.procParams); });
}
HGLOBAL PageObjGetMetafile(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return HGLOBAL(h.metafile); });
}
HGLOBAL PageObjGetElements(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return HGLOBAL(h.elements); });
}
// The header holds a registry id and not a pointer, so the document is looked up again on each
// call.
ChartDoc* PageObjGetDoc(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return DocFromId(h.document); });
}
int PageObjIsUndoCopy(HGLOBAL object) {
  return ReadHeader(object, [](PageObjectHeader& h) { return h.undoWord != 0 ? 1 : 0; });
}
void PageObjSetPage(HGLOBAL object, int page) {
  WriteHeader(object, [&](PageObjectHeader& h) { h.page = static_cast<int16_t>(page); });
}
// Replaces the whole flag byte. To change one bit, read the flags first and pass the others back.
void PageObjSetFlags(HGLOBAL object, int flags) {
  WriteHeader(object, [&](PageObjectHeader& h) { h.flags = static_cast<uint8_t>(flags); });
}
// Stores only the handle's 16-bit word. The block named before is not freed here, so the caller
// must deal with it first.
void PageObjSetProcParams(HGLOBAL object, HGLOBAL params) {
  WriteHeader(object, [&](PageObjectHeader& h) { h.procParams = params.Word(); });
}
void PageObjSetElements(HGLOBAL object, HGLOBAL elements) {
  WriteHeader(object, [&](PageObjectHeader& h) { h.elements = elements.Word(); });
}

// The rectangle is emptied before the lock is tried, so a failed call leaves zeros and not old
// values.
int PageObjGetBounds(HGLOBAL object, RECT* out, int which) {
  *out = RECT{};
  ObjectLock o(object);
  if (!o) return 0;
  int32_t r[4];  // the header's fields may be unaligned
  std::memcpy(r, which == 1 ? o->frame : o->extents, sizeof r);
  ClampRectToShort(out, r);
  return 1;
}

// Clears one bit and keeps the rest: flags 0x13 become 0x03, still visible and selected.
void ClearCurveProcessed(HGLOBAL object) {
  WriteHeader(object, [](PageObjectHeader& h) { h.flags &= ~OF_PROCESSED; });
}

// On a 0 return the output is left as it was, so the caller must test the result before reading
// it.
int PageObjGetAttrs(HGLOBAL object, StyleAttrs* out) {
  int kind = PageObjGetKind(object);
  if (!HasAttrs(kind)) return 0;
  DataLock<StyleAttrs> attrs(PageObjGetData(object));
  if (!attrs) return 0;
  *out = *attrs;
  return 1;
}

// Overwrites the complete block, font index and mask included. Changing one field means reading
// the block with PageObjGetAttrs first.
int PageObjSetAttrs(HGLOBAL object, const StyleAttrs& in) {
  int kind = PageObjGetKind(object);
  if (!HasAttrs(kind)) return 0;
  DataLock<StyleAttrs> attrs(PageObjGetData(object));
  if (!attrs) return 0;
  *attrs = in;
  return 1;
}

// The object stores only an index into its document's fonts. Kinds without a font get the default
// font and colour 0 along with the 0 result, and either output pointer may be null on that path.
int PageObjGetFont(HGLOBAL object, FontRecord* font, COLORREF* color) {
  StyleAttrs attrs;
  if (!HasObjectFont(PageObjGetKind(object)) || !PageObjGetAttrs(object, &attrs)) {
    if (font) InitDefaultFont(font);
    if (color) *color = 0;
    return 0;
  }
  return DocGetFont(PageObjGetDoc(object), attrs.font, font, color);
}

// The font is found or added in the document first, and only its one-byte index goes into the
// object. If the document cannot take the font, the object keeps its old one.
int PageObjSetFont(HGLOBAL object, const FontRecord& font, COLORREF color) {
  if (!HasObjectFont(PageObjGetKind(object))) return 0;
  uint8_t index = 0;
  if (!DocFindOrAddFont(PageObjGetDoc(object), &index, font, color)) return 0;
  DataLock<StyleAttrs> attrs(PageObjGetData(object));
  if (!attrs) return 0;
  attrs->font = index;
  attrs->mask |= kAttrFont;  // own font
  return 1;
}

// The 0 for a kind without a font or a missing data block reads the same as left alignment.
int PageObjGetTextAlign(HGLOBAL object) {
  if (!HasObjectFont(PageObjGetKind(object))) return 0;
  DataLock<StyleAttrs> attrs(PageObjGetData(object));
  return attrs ? attrs->paragraph.alignment : 0;
}

void PageObjSetTextAlign(HGLOBAL object, int align) {
  if (!HasObjectFont(PageObjGetKind(object))) return;
  DataLock<StyleAttrs> attrs(PageObjGetData(object));
  if (attrs) attrs->paragraph.alignment = static_cast<uint8_t>(align);
}

namespace {
// The shared start of the placed kinds' records, laid over the data block so that one type reaches
// the view of each. The order and packing must match those records.
struct PlacedHead {
  StyleAttrs attrs;
  ViewParams view;
};
}  // namespace

int PageObjGetViewParams(HGLOBAL object, ViewParams* out) {
  *out = ViewParams{};
  if (!IsPlacedKind(PageObjGetKind(object))) return 0;
  DataLock<PlacedHead> head(PageObjGetData(object));
  if (!head) return 0;
  *out = head->view;
  return 1;
}

int PageObjSetViewParams(HGLOBAL object, const ViewParams& view) {
  if (!IsPlacedKind(PageObjGetKind(object))) return 0;
  DataLock<PlacedHead> head(PageObjGetData(object));
  if (!head) return 0;
  head->view = view;
  return 1;
}

// Works on a copy of the stored view, so fields other than the angles and these two flags survive
// the reset. Kinds that are not placed are left alone.
void PageObjResetView(HGLOBAL object) {
  ViewParams v;
  if (!PageObjGetViewParams(object, &v)) return;
  v.angleX = v.angleY = v.angleZ = 0;
  v.flags = static_cast<uint8_t>((v.flags & ~VP_3D) | VP_2D_FONTS);
  if (PageObjGetKind(object) == OBJ_GRAPH) {
    HGLOBAL data = PageObjGetData(object);
    // Only graphs that are not 3D lose the flag set above; 3D graphs and other placed objects keep
    // it.
    if (!GraphIs3D(data)) v.flags &= ~VP_2D_FONTS;
    int type = 0;
    {
      // The lock ends with this inner block. A record that will not lock leaves type 0, which
      // matches no case and stays flat.
      DataLock<GraphRecord> g(data);
      if (g) type = g->graphType;
    }
    // The cases cover the same seven types as IsGraph3D, so a new 3D type belongs in both. Type 6,
    // for example, ends with angleX -70, angleZ 50 and both VP_3D and VP_2D_FONTS set, while type
    // 13 gets the flag but no rotation.
    switch (type) {
      case 2: case 12:
        v.angleX = -70;
        v.flags |= VP_3D;
        break;
      case 13:
        v.flags |= VP_3D;
        break;
      case 4: case 6: case 8: case 9:
        v.angleX = -70;
        v.angleZ = 50;
        v.flags |= VP_3D;
        break;
      default:
        break;
    }
  }
  PageObjSetViewParams(object, v);
}

int PageObjGetDisplayKind(HGLOBAL object) {
  ObjectLock o(object);
  if (!o) return 0;
  // Tested before the kind, so an undo copy of any kind reports this value, for which
  // PageObjGetName finds no name.
  if (o->undoWord) return DISPLAY_UNDO_COPY;
  int kind = o->kind;
  HGLOBAL data(o->data);
  switch (kind) {
    case OBJ_TEXT: {
      DataLock<TextRecord> t(data);
      // A text that is both title and bulleted counts as a title.
      if (t && t->title) return DISPLAY_TITLE;
      if (t && t->bulleted) return DISPLAY_BULLETED;
      return OBJ_TEXT;
    }
    case OBJ_ARROW: {
      DataLock<ArrowRecord> a(data);
      return a && a->headStyle == 0 ? int(DISPLAY_LINE) : int(OBJ_ARROW);
    }
    case OBJ_AXIS: {
      // An axis is refined by the first entry of its element list, whose word tells the part. With
      // no entry, or a word such as 1 that has no case, it is the axis as a whole.
      HGLOBAL first = HandleListItem(HGLOBAL(o->elements));
      if (!first) return DISPLAY_AXIS;
      DataLock<HitRecord> e(first);
      if (!e) return DISPLAY_AXIS;
      switch (e->word) {
        case 0: return DISPLAY_AXIS_LABELS;
        case 2: return DISPLAY_AXIS_TITLE;
        case 3: return DISPLAY_GRID;
        default: return DISPLAY_AXIS;
      }
    }
    case OBJ_POLYGON: {
      DataLock<PolygonRecord> p(data);
      // Missing data is taken as shape 2, which falls through to the plain polygon.
      int shape = p ? p->shape : 2;
      return shape == 0 ? int(DISPLAY_BEZIER) : shape == 1 ? int(DISPLAY_POLYLINE) : int(OBJ_POLYGON);
    }
    case OBJ_ARC: {
      DataLock<ArcRecord> a(data);
      static const int kArcKinds[] = {OBJ_ARC, DISPLAY_WEDGE, DISPLAY_CHORD, DISPLAY_ELLIPSE, DISPLAY_CIRCLE};
      int shape = a ? a->shape : 0;
      // The bound keeps the index inside the five-entry table: shape 3 gives an ellipse, shape 5 a
      // plain arc.
      return shape < 5 ? kArcKinds[shape] : OBJ_ARC;
    }
    default:
      return kind;
  }
}

// ---- Curves and graphs ------------------------------------------------------------------

int CurveGetSourceSheet(HGLOBAL curveData) {
  // The record stores the sheet index plus one: a stored 3 is index 2, and a stored 0 gives -1,
  // the same as a null handle.
  DataLock<CurveRecord> c(curveData);
  return c ? c->sheet[0] - 1 : -1;
}

int CurveGetOutputSheet(HGLOBAL curveData) {
  // A null handle gives 0 here, which is also a valid index, so it cannot be told from the first
  // sheet. A stored 0 still gives -1.
  DataLock<CurveRecord> c(curveData);
  return c ? c->sheet[1] - 1 : 0;
}

void CurveSetSourceSheet(HGLOBAL curveData, int index) { CurveSetSideSheet(curveData, 0, index); }

void CurveSetOutputSheet(HGLOBAL curveData, int index) { CurveSetSideSheet(curveData, 1, index); }

int CurveGetProcessKind(HGLOBAL curveData) {
  DataLock<CurveRecord> c(curveData);
  return c ? c->processKind : 0;
}

// Changes the kind byte only. The parameters block and the side flags stay as they are, so
// CurveHasProcessing still gives 0 until CURVE_SIDE_PROCESSED is set too.
void CurveSetProcessKind(HGLOBAL curveData, int kind) {
  DataLock<CurveRecord> c(curveData);
  if (c) c->processKind = static_cast<uint8_t>(kind);
}

int CurveHasProcessing(HGLOBAL curveData) {
  DataLock<CurveRecord> c(curveData);
  return c && (c->sideFlags & CURVE_SIDE_PROCESSED) && c->processKind ? 1 : 0;
}

// Takes the curve object itself, not its kind data as the functions around it do, because the
// element list hangs on the header. Only the first element is looked at.
int CurveSelectionOnOutput(HGLOBAL curve) {
  HGLOBAL first = HandleListItem(PageObjGetElements(curve));
  DataLock<HitRecord> e(first);
  return e && (e->subKind & 0x80) ? 1 : 0;
}

// The source is hidden in one case only: the curve is processed and not told to keep it. An
// unprocessed curve shows its source whatever the keep flag says.
int CurveShowsSource(const CurveRecord* curve) {
  if (!curve) return 0;
  bool processed = curve->sideFlags & CURVE_SIDE_PROCESSED;
  bool keep = curve->sideFlags & CURVE_SIDE_KEEP_SOURCE;
  return processed && !keep ? 0 : 1;
}

bool IsGraph3D(const GraphRecord* graph) {
  if (!graph) return false;
  switch (graph->graphType) {
    case 2: case 4: case 6: case 8: case 9: case 12: case 13: return true;
    default: return false;
  }
}

// These four are the 3D types that PageObjResetView also turns about Z; types 2, 12 and 13 are 3D
// but give 0 here.
int GraphIsXYZ(HGLOBAL graphData) {
  DataLock<GraphRecord> g(graphData);
  if (!g) return 0;
  int t = g->graphType;
  return t == 4 || t == 6 || t == 8 || t == 9 ? 1 : 0;
}

int GraphIs3D(HGLOBAL graphData) {
  DataLock<GraphRecord> g(graphData);
  return IsGraph3D(g.get()) ? 1 : 0;
}

namespace {

// String ids of the object names by display kind.
UINT NameIdOfDisplayKind(int display) {
  // Raw and display kinds share one range of numbers, and DISPLAY_AXIS equals OBJ_AXIS, so a
  // second case for it would not compile. Groups and undo copies have no case and get 0.
  switch (display) {
    case OBJ_GRAPH: return IDS_OBJ_GRAPH;
    case OBJ_TEXT: return IDS_OBJ_CAPTION;
    case DISPLAY_BULLETED: return IDS_OBJ_BULLETED_TEXT;
    case DISPLAY_TITLE: return IDS_OBJ_TITLE;
    case OBJ_ARROW: return IDS_OBJ_ARROW;
    case DISPLAY_LINE: return IDS_OBJ_LINE;
    case OBJ_FRAME: return IDS_OBJ_FRAME;
    case OBJ_LEGEND: return IDS_OBJ_LEGEND;
    case DISPLAY_AXIS_LABELS: return IDS_OBJ_AXIS_LABELS;
    case DISPLAY_AXIS: return IDS_OBJ_AXIS;
    case DISPLAY_AXIS_TITLE: return IDS_OBJ_AXIS_TITLE;
    case DISPLAY_GRID: return IDS_OBJ_GRID;
    case OBJ_CURVE: return IDS_OBJ_DATA;
    case OBJ_BACKDROP: return IDS_OBJ_BACKDROP;
    case DISPLAY_BEZIER: return IDS_OBJ_BEZIER;
    case DISPLAY_POLYLINE: return IDS_OBJ_POLYLINE;
    case OBJ_POLYGON: return IDS_OBJ_POLYGON;
    case OBJ_ARC: return IDS_OBJ_ARC;
    case DISPLAY_WEDGE: return IDS_OBJ_WEDGE;
    case DISPLAY_CHORD: return IDS_OBJ_CHORD;
    case DISPLAY_ELLIPSE: return IDS_OBJ_ELLIPSE;
    case DISPLAY_CIRCLE: return IDS_OBJ_CIRCLE;
    case OBJ_PICTURE: return IDS_OBJ_PICTURE;
    case OBJ_OLE: return IDS_OBJ_OBJECT;
    default: return 0;
  }
}

}  // namespace

int PageObjGetName(HGLOBAL object, char* buffer, int size) {
  if (size <= 0) return 0;
  // Emptied before anything can fail, so a 0 return from here on leaves valid empty text.
  buffer[0] = 0;
  int display = PageObjGetDisplayKind(object);
  if (display == OBJ_OLE) {
    DataLock<OleObjectRecord> ole(PageObjGetData(object));
    // An embedded object with a name of its own uses it; one without falls through to the general
    // string.
    if (ole && ole->name[0]) {
      // The precision stops the read at the end of the name field, which may be filled without a
      // closing zero. Longer text is cut to the buffer.
      std::snprintf(buffer, size, "%.*s", static_cast<int>(sizeof ole->name), ole->name);
      return 1;
    }
  }
  UINT id = NameIdOfDisplayKind(display);
  if (!id) return 0;
  return LoadString(HINSTANCE(), id, buffer, size) > 0 ? 1 : 0;
}
