// The document's object list: every page object of every page in drawing
// order. Layer 1 before layer 0, by page within a layer, back to front within
// a page (its backdrop first); a graph is followed by its axes, curves and
// legends. Undo copies sit in the list like other objects.
#pragma once

#include <cstdint>
#include "win/base.h"
#include "win/classlib/PtrArray.h"

class ChartDoc;

// One slot of the list; destroying it frees its page object.
class CPageObjEntry : public CObject {
  DECLARE_DYNAMIC(CPageObjEntry)

 public:
  explicit CPageObjEntry(HGLOBAL object) : object(object) {}
  ~CPageObjEntry() override;
  CPageObjEntry(const CPageObjEntry&) = delete;
  CPageObjEntry& operator=(const CPageObjEntry&) = delete;

  HGLOBAL object;
};

// A pointer array of entries that owns them.
class CPageObjList : public CPtrArray {
  DECLARE_DYNAMIC(CPageObjList)

 public:
  CPageObjList() = default;
  ~CPageObjList() override;
  CPageObjList(const CPageObjList&) = delete;
  CPageObjList& operator=(const CPageObjList&) = delete;

  int Count() const { return GetSize(); }
  CPageObjEntry* At(int index) const { return static_cast<CPageObjEntry*>(GetAt(index)); }
  // Index of the entry (not its object); -1 when absent.
  int IndexOfEntry(const CPageObjEntry* entry) const;
  // Inserts at the index (clamped to the array); false when out of memory.
  bool Insert(int index, CPageObjEntry* entry);
  // Removes the slot and hands its entry over.
  CPageObjEntry* Take(int index);
  bool Move(int from, int to);
  void DeleteAll();
};

// ---- List primitives ---------------------------------------------------------------
int ObjArrayInsert(int index, HGLOBAL object, CPageObjList* list);
int ObjArrayIndexOf(HGLOBAL object, const CPageObjList* list);
HGLOBAL ObjArrayGet(int index, const CPageObjList* list);
void ObjArrayDelete(int index, CPageObjList* list);
void ObjArrayDeleteAll(CPageObjList* list);
int ObjArrayMove(ChartDoc* doc, int from, int to);
// Appends to any class-library pointer array; the new index, or -1 after
// "Insufficient memory".
int PtrArrayAppend(void* pointer, CPtrArray* array);

// Told before objects of a document's list are freed (object null: all of
// them) while the list still holds them, so that the clipboard can first
// render what it offered from them. Filled by the clipboard at start-up.
struct ObjectFreeSlots {
  void (*beforeFree)(ChartDoc* doc, HGLOBAL object) = nullptr;
};
ObjectFreeSlots& AppObjectFreeSlots();
void NoteObjectsFreed(ChartDoc* doc, HGLOBAL object);

int EntryGetKind(const CPageObjEntry* entry);
int EntryGetPage(const CPageObjEntry* entry);
int EntryGetLayer(const CPageObjEntry* entry);
HGLOBAL EntryGetData(const CPageObjEntry* entry);
int EntryIsUndoCopy(const CPageObjEntry* entry);

// ---- Document queries (a null document gives 0) --------------------------------------
int DocObjectCount(ChartDoc* doc, int* count);
int DocObjectTotal(ChartDoc* doc);
HGLOBAL DocGetObject(ChartDoc* doc, int index);
HGLOBAL DocObjectAt(int index, ChartDoc* doc);
void DocDeleteObjectAt(ChartDoc* doc, int index);
int DocObjectIndex(ChartDoc* doc, HGLOBAL object);  // the count when absent
int DocCountRealObjects(ChartDoc* doc);
int DocFirstIndexOfPage(ChartDoc* doc, int layer, int page);
int DocLastIndexOfPage(ChartDoc* doc, int layer, int page);
int DocGroupEnd(ChartDoc* doc, int index);
HGLOBAL DocOwningGraph(ChartDoc* doc, HGLOBAL object);
HGLOBAL DocOwningGraphFrame(ChartDoc* doc, RECT* frame, HGLOBAL object);
HGLOBAL DocFirstCurveOfGraph(ChartDoc* doc, HGLOBAL object);
int DocCountGraphAxes(ChartDoc* doc, HGLOBAL graph, int axisType);
int CountGraphLegends(ChartDoc* doc, HGLOBAL graph);
int DocCurveWorksheet(ChartDoc* doc, HGLOBAL curve, int sourceFlag);
int DocObjectWorksheet(ChartDoc* doc, HGLOBAL object, int flag);

// Matching flags of the collectors.
constexpr UINT DCO_RAW_KIND = 0x01;
constexpr UINT DCO_DISPLAY_KIND = 0x02;
constexpr UINT DCO_UNDO_COPIES = 0x04;
constexpr UINT DCO_EVERY = 0x10;
constexpr UINT DCO_KEEP_LIST = 0x20;
int DocCollectObjects(ChartDoc* doc, int layer, int page, int kind, HGLOBAL* list, UINT flags);
int DocCollectGraphParts(HGLOBAL graph, int kind, HGLOBAL* list, UINT flags);
int CountListObjectsOfKind(HGLOBAL list, int kind, UINT flags);
void PlaceInGraphGroup(ChartDoc* doc, HGLOBAL graph, HGLOBAL object);
void InvalidateGraphScaling(HGLOBAL graph);

void RectToLongRect(int32_t out[4], const RECT& rect);
void ClampRectToShort(RECT* out, const int32_t in[4]);
