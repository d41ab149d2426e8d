/*
 * Keeps the document's page objects in an owning pointer array, with null-tolerant functions
 * around it. Ownership runs from the list to its entries and from each entry to its object, so
 * deleting an entry frees the object as well. Code that only wants to move or hand over an entry
 * has to take it out without deleting it.
 */
#include "chart/ObjectList.h"

#include <algorithm>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "base/MessageBox.h"
#include "win/classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(CPageObjEntry, CObject)
IMPLEMENT_DYNAMIC(CPageObjList, CPtrArray)

CPageObjEntry::~CPageObjEntry() { PageObjFree(object); }

// The base array knows only bare pointers, so the entries have to be deleted here.
CPageObjList::~CPageObjList() { DeleteAll(); }

int CPageObjList::IndexOfEntry(const CPageObjEntry* entry) const {
  for (int i = 0; i < Count(); ++i)
    if (GetAt(i) == entry) return i;
  return -1;
}

bool CPageObjList::Insert(int index, CPageObjEntry* entry) {
  // In a list of four, -5 becomes 0 and 12 becomes 4, which appends. After a false return the
  // entry still belongs to the caller.
  index = std::clamp(index, 0, Count());
  try {
    InsertAt(index, entry);
  } catch (const CMemoryException&) {
    return false;
  }
  return true;
}

CPageObjEntry* CPageObjList::Take(int index) {
  CPageObjEntry* e = At(index);
  RemoveAt(index);
  return e;
}

// The target is the index the entry has afterwards: moving 0 to 2 in A B C D gives B C A D.
bool CPageObjList::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count()) return false;
  CPageObjEntry* e = At(from);
  RemoveAt(from);
  InsertAt(to, e);  // the slot just freed: no growth, nothing thrown
  return true;
}

void CPageObjList::DeleteAll() {
  // Emptied entry by entry from the end, so that nothing freed below finds a
  // half-destroyed list.
  while (Count() > 0) {
    CPageObjEntry* e = At(Count() - 1);
    // The slot goes before the entry is deleted, so code run by the deletion cannot reach a dying
    // entry through the list.
    RemoveAt(Count() - 1);
    delete e;
  }
}

int PtrArrayAppend(void* pointer, CPtrArray* array) {
  if (!array) return -1;
  try {
    return array->Add(pointer);
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return -1;
  }
}

// On 1 the list owns the object; on 0 ownership stays with the caller, who has to free it.
int ObjArrayInsert(int index, HGLOBAL object, CPageObjList* list) {
  if (!list) return 0;
  CPageObjEntry* entry = nullptr;
  try {
    entry = new CPageObjEntry(object);
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return 0;
  }
  if (!list->Insert(index, entry)) {
    // Without this the entry's destructor would free the object, and the caller would free it
    // again.
    entry->object = HGLOBAL();  // the caller still owns the object
    delete entry;
    NoMemoryMessage();
    return 0;
  }
  return 1;
}

int ObjArrayIndexOf(HGLOBAL object, const CPageObjList* list) {
  // A null handle is refused so that it cannot match an entry that has no object.
  if (!list || !object) return -1;
  for (int i = 0; i < list->Count(); ++i) {
    const CPageObjEntry* e = list->At(i);
    if (e && e->object == object) return i;
  }
  return -1;
}

HGLOBAL ObjArrayGet(int index, const CPageObjList* list) {
  if (!list) return HGLOBAL();
  const CPageObjEntry* e = list->At(index);
  return e ? e->object : HGLOBAL();
}

ObjectFreeSlots& AppObjectFreeSlots() {
  static ObjectFreeSlots slots;
  return slots;
}

void NoteObjectsFreed(ChartDoc* doc, HGLOBAL object) {
  // The slot may be empty, and an object without a document has nobody to tell.
  if (auto before = AppObjectFreeSlots().beforeFree; before && doc) before(doc, object);
}

void ObjArrayDelete(int index, CPageObjList* list) {
  if (!list) return;
  // The notice is sent while the object is still complete and listed, because its receiver may
  // have to read it; only then is the entry taken out and deleted.
  if (const CPageObjEntry* e = index >= 0 && index < list->Count() ? list->At(index) : nullptr; e && e->object)
    NoteObjectsFreed(PageObjGetDoc(e->object), e->object);
  delete list->Take(index);
}

// Gives no notice of its own; NoteObjectsFreed with a null object covers this case.
void ObjArrayDeleteAll(CPageObjList* list) {
  if (list) list->DeleteAll();
}

int ObjArrayMove(ChartDoc* doc, int from, int to) {
  if (!doc || !doc->objects) return 0;
  return doc->objects->Move(from, to) ? 1 : 0;
}

// A null entry gives 0 or a null handle, so callers can pass on a failed lookup untested.
int EntryGetKind(const CPageObjEntry* entry) { return entry ? PageObjGetKind(entry->object) : 0; }
int EntryGetPage(const CPageObjEntry* entry) { return entry ? PageObjGetPage(entry->object) : 0; }
int EntryGetLayer(const CPageObjEntry* entry) { return entry ? PageObjGetLayer(entry->object) : 0; }
HGLOBAL EntryGetData(const CPageObjEntry* entry) {
  return entry ? PageObjGetData(entry->object) : HGLOBAL();
}
int EntryIsUndoCopy(const CPageObjEntry* entry) { return entry ? PageObjIsUndoCopy(entry->object) : 0; }

void RectToLongRect(int32_t out[4], const RECT& rect) {
  out[0] = rect.left;
  out[1] = rect.top;
  out[2] = rect.right;
  out[3] = rect.bottom;
}

void ClampRectToShort(RECT* out, const int32_t in[4]) {
  // The range is symmetric, so a clamped value can be negated and still fit 16 bits: 40000 gives
  // 32767 and -40000 gives -32767.
  auto clamp = [](int32_t v) { return std::clamp<int32_t>(v, -32767, 32767); };
  out->left = clamp(in[0]);
  out->top = clamp(in[1]);
  out->right = clamp(in[2]);
  out->bottom = clamp(in[3]);
}
