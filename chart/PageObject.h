// Page objects: everything drawn on a chart page is one movable zero-filled
// global block (a header followed by its hit records) plus a kind data block.
// The object is known by the 16-bit handle of its block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chart/KindRecords.h"
#include "win/kernel.h"

class ChartDoc;

// Object kinds.
enum : uint8_t {
  OBJ_GRAPH = 1,
  OBJ_TEXT = 2,
  OBJ_ARROW = 3,
  OBJ_FRAME = 4,
  OBJ_LEGEND = 5,
  OBJ_AXIS = 6,
  OBJ_CURVE = 10,
  OBJ_BACKDROP = 11,
  OBJ_POLYGON = 12,
  OBJ_ARC = 13,
  OBJ_PICTURE = 15,
  OBJ_GROUP = 19,
  OBJ_OLE = 32,
};
// Display kinds beyond the raw kinds.
enum : int {
  DISPLAY_AXIS = 6,
  DISPLAY_GRID = 7,
  DISPLAY_LINE = 8,
  DISPLAY_WEDGE = 14,
  DISPLAY_BULLETED = 16,
  DISPLAY_TITLE = 17,
  DISPLAY_UNDO_COPY = 18,
  DISPLAY_CHORD = 20,
  DISPLAY_ELLIPSE = 21,
  DISPLAY_CIRCLE = 22,
  DISPLAY_AXIS_TITLE = 40,
  DISPLAY_AXIS_LABELS = 41,
  DISPLAY_BEZIER = 42,
  DISPLAY_POLYLINE = 43,
};

// Header flags.
constexpr uint8_t OF_VISIBLE = 0x01;
constexpr uint8_t OF_SELECTED = 0x02;
constexpr uint8_t OF_MULTI_SELECTED = 0x04;
constexpr uint8_t OF_SCALED = 0x08;
constexpr uint8_t OF_PROCESSED = 0x10;

#pragma pack(push, 1)
struct HitRecord {
  uint8_t kind;
  uint8_t subKind;  // bit 7: on the processed side of a curve
  uint16_t word;
  int16_t series;   // or axis part, or handle code
  int32_t point;
  int16_t x, y;     // page twips
};

struct PageObjectHeader {
  int16_t page;
  uint8_t layer;
  uint8_t kind;
  uint8_t flags;
  uint16_t data;        // kind data block
  uint16_t procParams;  // curves: processing parameters block
  uint16_t reserved9;
  uint16_t metafile;    // pictures
  int32_t frame[4];     // left, top, right, bottom; y up
  uint16_t selKind;
  int16_t selSeries;
  int32_t selPoint;
  uint16_t selSide;
  uint16_t undoWord;
  uint16_t counterpart;
  uint16_t savedPosition;
  uint16_t depthList;
  uint16_t reserved47;
  uint16_t elements;    // HandleList of ElementRecord blocks
  uint32_t document;    // registry id of the owning document
  int32_t extents[4];
  uint8_t reserved71[12];
  int16_t hitCount;
};
#pragma pack(pop)
static_assert(sizeof(HitRecord) == 14);
static_assert(sizeof(PageObjectHeader) == 85);
static_assert(offsetof(PageObjectHeader, frame) == 13 && offsetof(PageObjectHeader, undoWord) == 39 &&
              offsetof(PageObjectHeader, elements) == 49 && offsetof(PageObjectHeader, document) == 51 &&
              offsetof(PageObjectHeader, extents) == 55 && offsetof(PageObjectHeader, hitCount) == 83);

// A new object's block: the header and room for one hit record.
constexpr DWORD kPageObjectBaseSize = sizeof(PageObjectHeader) + sizeof(HitRecord);
static_assert(kPageObjectBaseSize == 99);
constexpr int kMaxHitRecords = (65535 - static_cast<int>(kPageObjectBaseSize)) / 14;  // 4674

// Kind data size; 0 for a kind that cannot be created.
DWORD PageObjDataSize(int kind);
// Size of a curve's processing parameters by processing kind; 0 when none.
DWORD ProcParamsSize(int processKind);
// Graphs, legends, axes and curves belong to a graph group.
bool IsGraphPart(int kind);
// Kinds that carry ViewParams after their attribute block.
bool IsPlacedKind(int kind);
// Kinds whose kind data begins with an attribute block that carries a font.
bool HasObjectFont(int kind);

// Locks an object's header for the life of this value.
class ObjectLock {
 public:
  explicit ObjectLock(HGLOBAL object);
  ~ObjectLock();
  ObjectLock(const ObjectLock&) = delete;
  ObjectLock& operator=(const ObjectLock&) = delete;
  explicit operator bool() const { return header_ != nullptr; }
  PageObjectHeader* operator->() const { return header_; }
  PageObjectHeader& operator*() const { return *header_; }
  HitRecord* Hits() const { return reinterpret_cast<HitRecord*>(header_ + 1); }

 private:
  HGLOBAL object_;
  PageObjectHeader* header_;
};

// ---- Accessors: a null handle gives 0; setters then do nothing ---------------------
int PageObjGetKind(HGLOBAL object);
int PageObjGetLayer(HGLOBAL object);
int PageObjGetPage(HGLOBAL object);
int PageObjGetFlags(HGLOBAL object);
HGLOBAL PageObjGetData(HGLOBAL object);
HGLOBAL PageObjGetProcParams(HGLOBAL object);
HGLOBAL PageObjGetMetafile(HGLOBAL object);
HGLOBAL PageObjGetElements(HGLOBAL object);
ChartDoc* PageObjGetDoc(HGLOBAL object);
int PageObjIsUndoCopy(HGLOBAL object);
void PageObjSetPage(HGLOBAL object, int page);
void PageObjSetFlags(HGLOBAL object, int flags);
void PageObjSetProcParams(HGLOBAL object, HGLOBAL params);
void PageObjSetElements(HGLOBAL object, HGLOBAL elements);
// which = 1: the frame, else the extents; narrowed to 16 bits.
int PageObjGetBounds(HGLOBAL object, RECT* out, int which);
void ClearCurveProcessed(HGLOBAL object);

// The attribute block of the kinds that have one, pictures included: a
// renumbering of the document's tables writes every block it visited back.
int PageObjGetAttrs(HGLOBAL object, StyleAttrs* out);
int PageObjSetAttrs(HGLOBAL object, const StyleAttrs& attrs);
int PageObjGetFont(HGLOBAL object, FontRecord* font, COLORREF* color);
int PageObjSetFont(HGLOBAL object, const FontRecord& font, COLORREF color);
// The text anchor byte: 1 right edge, 3 centre, else left.
int PageObjGetTextAlign(HGLOBAL object);
void PageObjSetTextAlign(HGLOBAL object, int align);
int PageObjGetViewParams(HGLOBAL object, ViewParams* out);
int PageObjSetViewParams(HGLOBAL object, const ViewParams& view);
void PageObjResetView(HGLOBAL object);

int PageObjGetDisplayKind(HGLOBAL object);
// The object's name from the string table; 0 and empty text when none.
int PageObjGetName(HGLOBAL object, char* buffer, int size);

// ---- Curves (by kind data handle) ---------------------------------------------------
int CurveGetSourceSheet(HGLOBAL curveData);   // -1 for a null handle
int CurveGetOutputSheet(HGLOBAL curveData);   // 0 for a null handle
void CurveSetSourceSheet(HGLOBAL curveData, int index);
void CurveSetOutputSheet(HGLOBAL curveData, int index);
int CurveGetProcessKind(HGLOBAL curveData);
void CurveSetProcessKind(HGLOBAL curveData, int kind);
int CurveHasProcessing(HGLOBAL curveData);
int CurveSelectionOnOutput(HGLOBAL curve);
int CurveShowsSource(const CurveRecord* curve);
int GraphIsXYZ(HGLOBAL graphData);
int GraphIs3D(HGLOBAL graphData);
bool IsGraph3D(const GraphRecord* graph);

// ---- Life cycle -------------------------------------------------------------------------
// Makes an object with its kind data and creation defaults; not inserted.
HGLOBAL CreatePageObject(ChartDoc* doc, int kind, int page, int layer, int undoWord);
// Creates an object and inserts it into the document's object list.
HGLOBAL DocNewObject(ChartDoc* doc, int kind, int page, int layer, int undoWord);
// Inserts a made object in page order (a backdrop first on its page, taking
// the place of the page's old one); the object, or 0 with it freed.
HGLOBAL DocInsertObject(ChartDoc* doc, HGLOBAL object);
void PageObjFree(HGLOBAL object);
void PageObjFreeData(HGLOBAL data, int kind);
// A copy made by writing the object's file record and reading it back, on
// the page, layer and undo word given: what the file would hold, so that a
// group's members kept only for undo are left out. The document files
// register the record's writer and reader at start-up; without them, 0.
HGLOBAL PageObjClone(ChartDoc* doc, HGLOBAL object, int page, int layer, int undoWord);
struct ObjectCloneSlots {
  HGLOBAL (*clone_through_record)(ChartDoc* doc, HGLOBAL object) = nullptr;
};
ObjectCloneSlots& AppObjectCloneSlots();
// A zero-filled copy of a block of the same size; 0 for a null or empty block.
HGLOBAL DupGlobalBlock(HGLOBAL block);
void PageObjFreeDepthList(HGLOBAL object);
void PageObjFreeElements(HGLOBAL object);
void PageObjFreeProcParams(HGLOBAL object);

// ---- Hit records -------------------------------------------------------------------------
int AppendHitRecord(HGLOBAL object, int x, int y, int kind, int subKind, int processed, int word,
                    int series, int32_t point);
void ClearHitRecords(HGLOBAL object);
int PageObjHitCount(HGLOBAL object);
// Set while a graph is rendered into a bitmap or captured into a scene:
// hit records are then neither added nor cleared.
extern bool g_hitRecordsSuspended;

// ---- Selectable elements ----------------------------------------------------------------
// Series counts per side: one more than the largest series among the hit records.
void CurveSeriesCounts(HGLOBAL curve, int* source, int* processed);
int PageObjElementCount(HGLOBAL object);
int PageObjSelectedElement(HGLOBAL object);
int SelectElement(HWND window, HGLOBAL object, int element);
