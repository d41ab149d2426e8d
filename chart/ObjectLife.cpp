// Inserting, freeing and cloning page objects.
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Frees the block of a handle field; the field is then 0. (Fields of packed
// records are passed by value: they may be unaligned.)
uint16_t FreeBlock(uint16_t handle) {
  // Returning 0 lets a caller free and clear a field in one assignment, so a second pass over the
  // same record finds nothing to free.
  if (handle) GlobalFree(HGLOBAL(handle));
  return 0;
}

// The deferred 3-D drawing list an object may hold: its record block and
// attribute blocks go with it.
#pragma pack(push, 1)
struct DepthListHead {
  // Packed, because the fields are read in place from a global block and have to lie at these
  // exact offsets.
  uint32_t document;
  int32_t count;
  int32_t capacity;
  uint16_t records;
  uint16_t attributes;  // HandleList
  int16_t disabled;
};
#pragma pack(pop)

}  // namespace

HGLOBAL DupGlobalBlock(HGLOBAL block) {
  DWORD size = GlobalSize(block);
  // A null or empty block gives a null handle without a message; only a failed allocation is
  // reported.
  if (!size) return HGLOBAL();
  HGLOBAL copy = GlobalAlloc(GHND, size);
  if (!copy) {
    NoMemoryMessage();
    return HGLOBAL();
  }
  DataLock<const uint8_t> from(block);
  DataLock<uint8_t> to(copy);
  // Copied in steps of at most 32767 bytes: a block of 70000 goes as 32767, 32767 and 4466.
  for (DWORD done = 0; done < size;) {
    DWORD step = size - done < 32767 ? size - done : 32767;
    std::memcpy(to.get() + done, from.get() + done, step);
    done += step;
  }
  return copy;
}

HGLOBAL DocNewObject(ChartDoc* doc, int kind, int page, int layer, int undoWord) {
  if (!doc || !doc->objects) return HGLOBAL();
  HGLOBAL object = CreatePageObject(doc, kind, page, layer, undoWord);
  if (!object) return HGLOBAL();
  return DocInsertObject(doc, object);
}

// Takes ownership of the object in every case: on failure it is freed here and null comes back, so
// the caller must go on with the returned handle only.
HGLOBAL DocInsertObject(ChartDoc* doc, HGLOBAL object) {
  if (!doc || !doc->objects) {
    PageObjFree(object);
    return HGLOBAL();
  }
  const int kind = PageObjGetKind(object), page = PageObjGetPage(object), layer = PageObjGetLayer(object);
  CPageObjList* list = doc->objects.get();
  // A backdrop belongs at the very start of its page, behind everything else. Undo copies of
  // backdrops take the ordinary path below, so they neither replace the live backdrop nor are
  // replaced by it.
  if (kind == OBJ_BACKDROP && !PageObjIsUndoCopy(object)) {
    int at = DocFirstIndexOfPage(doc, layer, page);
    CPageObjEntry* entry = list->At(at);
    HGLOBAL old = entry ? entry->object : HGLOBAL();
    if (old && PageObjGetKind(old) == OBJ_BACKDROP && !PageObjIsUndoCopy(old) &&
        PageObjGetPage(old) == page && PageObjGetLayer(old) == layer) {
      // A page has one backdrop; nothing may keep the old one's handle.
      HandleListRemove(&doc->session.selection, old);
      // The entry is reused and pointed at the new object before the old one is freed, so the list
      // never holds a freed handle.
      entry->object = object;
      PageObjFree(old);
      return object;
    }
    if (!ObjArrayInsert(at, object, list)) {
      PageObjFree(object);
      return HGLOBAL();
    }
    return object;
  }
  // The first index of the next page is the end of this one, so a new object lands in front of
  // those already on its page.
  if (!ObjArrayInsert(DocFirstIndexOfPage(doc, layer, page + 1), object, list)) {
    PageObjFree(object);
    return HGLOBAL();
  }
  return object;
}

// The kind decides how the bytes are read, so it has to be the kind the block was made for. Blocks
// that the record refers to are freed first, since their handles are lost with it.
void PageObjFreeData(HGLOBAL data, int kind) {
  if (!data) return;
  {
    DataLock<uint8_t> bytes(data);
    if (!bytes) return;
    switch (kind) {
      case OBJ_TEXT: {
        TextData& t = reinterpret_cast<TextRecord*>(bytes.get())->textData;
        t.text = FreeBlock(t.text);
        t.runs = FreeBlock(t.runs);
        break;
      }
      case OBJ_AXIS: {
        TextData& t = reinterpret_cast<AxisRecord*>(bytes.get())->title;
        t.text = FreeBlock(t.text);
        t.runs = FreeBlock(t.runs);
        break;
      }
      case OBJ_CURVE: {
        auto* c = reinterpret_cast<CurveRecord*>(bytes.get());
        DeleteCurveArray(c->roles[0]);
        DeleteCurveArray(c->roles[1]);
        DeleteCurveArray(c->overrides);
        c->roles[0] = c->roles[1] = c->overrides = 0;
        break;
      }
      case OBJ_GROUP: {
        auto* g = reinterpret_cast<GroupRecord*>(bytes.get());
        // A group owns its members: each is freed as a whole object, which may itself be a group,
        // before the list that names them is released.
        HGLOBAL members(g->members);
        for (HGLOBAL node = members; node; node = HandleListNext(node)) {
          HGLOBAL member = HandleListItem(node);
          if (!member) break;
          PageObjFree(member);
        }
        HandleListRemove(&members, HGLOBAL());
        g->members = 0;
        break;
      }
      default:
        break;
    }
  }
  // Reached only after the lock above has gone out of scope; the block must not be freed while
  // locked.
  GlobalFree(data);
}

void PageObjFreeElements(HGLOBAL object) {
  ObjectLock o(object);
  if (!o) return;
  // The list call needs a handle variable to work on, so the record's field is copied to a local
  // one and cleared afterwards.
  HGLOBAL list(o->elements);
  HandleListFreeAll(&list);
  o->elements = 0;
}

void PageObjFreeDepthList(HGLOBAL object) {
  ObjectLock o(object);
  if (!o || !o->depthList) return;
  HGLOBAL block(o->depthList);
  {
    // The inner blocks can be found only through the head, so they go before it.
    DataLock<DepthListHead> list(block);
    if (list) {
      list->records = FreeBlock(list->records);
      HGLOBAL attributes(list->attributes);
      HandleListFreeAll(&attributes);
      list->attributes = 0;
    }
  }
  GlobalFree(block);
  o->depthList = 0;
}

void PageObjFreeProcParams(HGLOBAL object) {
  ObjectLock o(object);
  if (o) o->procParams = FreeBlock(o->procParams);
}

// Frees the object with everything it holds. The header goes last because each helper locks it
// again to find its own field; an object that cannot be locked is left alone.
void PageObjFree(HGLOBAL object) {
  int kind;
  HGLOBAL data;
  {
    ObjectLock o(object);
    if (!o) return;
    kind = o->kind;
    data = HGLOBAL(o->data);
    // Detached from the header before it is freed, so that the header never refers to a released
    // data block.
    o->data = 0;
  }
  PageObjFreeElements(object);
  PageObjFreeDepthList(object);
  PageObjFreeData(data, kind);
  PageObjFreeProcParams(object);
  {
    ObjectLock o(object);
    o->metafile = FreeBlock(o->metafile);
  }
  GlobalFree(object);
}

ObjectCloneSlots& AppObjectCloneSlots() {
  // Created at the first call, so start-up code can fill the slots regardless of the order in
  // which statics are initialised.
  static ObjectCloneSlots slots;
  return slots;
}

HGLOBAL PageObjClone(ChartDoc* doc, HGLOBAL object, int page, int layer, int undoWord) {
  // The copy is the object as its file record holds it, read back.
  auto through_record = AppObjectCloneSlots().clone_through_record;
  // With no function in the slot the clone fails quietly with a null handle.
  HGLOBAL copy = through_record ? through_record(doc, object) : HGLOBAL();
  if (copy) {
    // The record brings the original's page, layer and undo word along; they are replaced by the
    // caller's. The copy is not put into the document's list here, so it belongs to the caller.
    ObjectLock c(copy);
    c->page = static_cast<int16_t>(page);
    c->layer = static_cast<uint8_t>(layer);
    c->undoWord = static_cast<uint16_t>(undoWord);
  }
  return copy;
}
