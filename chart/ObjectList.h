// The document's object list: every page object of every page in drawing
// order. Layer 1 before layer 0, by page within a layer, back to front within
// a page (its backdrop first); a graph is followed by its axes, curves and
// legends. Undo copies sit in the list like other objects.
#pragma once

#include <cstdint>
#include <vector>

#include "win/base.h"

class ChartDoc;

// One slot of the list; destroying it frees its page object.
class CPageObjEntry {
 public:
  explicit CPageObjEntry(HGLOBAL object) : object(object) {}
  virtual ~CPageObjEntry();
  CPageObjEntry(const CPageObjEntry&) = delete;
  CPageObjEntry& operator=(const CPageObjEntry&) = delete;

  HGLOBAL object;
};

class CPageObjList {
 public:
  CPageObjList() = default;
  virtual ~CPageObjList();
  CPageObjList(const CPageObjList&) = delete;
  CPageObjList& operator=(const CPageObjList&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  CPageObjEntry* At(int index) const {
    return index >= 0 && index < Count() ? entries_[index] : nullptr;
  }
  // Index of the entry (not its object); -1 when absent.
  int IndexOfEntry(const CPageObjEntry* entry) const;
  // Raw slot access for the object tree, which writes an order back.
  void SetAt(int index, CPageObjEntry* entry) { entries_[index] = entry; }
  bool Insert(int index, CPageObjEntry* entry);
  CPageObjEntry* Take(int index);
  bool Move(int from, int to);
  void DeleteAll();

 private:
  std::vector<CPageObjEntry*> entries_;
};

// ---- List primitives ---------------------------------------------------------------
int ObjArrayInsert(int index, HGLOBAL object, CPageObjList* list);
int ObjArrayIndexOf(HGLOBAL object, const CPageObjList* list);
HGLOBAL ObjArrayGet(int index, const CPageObjList* list);
void ObjArrayDelete(int index, CPageObjList* list);
void ObjArrayDeleteAll(CPageObjList* list);
int ObjArrayMove(ChartDoc* doc, int from, int to);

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
