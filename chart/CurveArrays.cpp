/*
 * Keeps the arrays owned by curves in one registry and creates, finds, deep-copies and deletes
 * them by id, with 0 meaning no array.
 */
#include "chart/CurveArrays.h"

#include <new>

#include "chart/Registry.h"
#include "win/classlib/Exceptions.h"

namespace {
IdRegistry<CurvePtrArray>& Arrays() {
  static IdRegistry<CurvePtrArray> arrays;
  return arrays;
}
}  // namespace

uint32_t NewCurveArray() {
  CurvePtrArray* a = new (std::nothrow) CurvePtrArray;
  return a ? Arrays().Add(a) : 0;
}

CurvePtrArray* CurveArrayFromId(uint32_t id) { return id ? Arrays().Get(id) : nullptr; }

void DeleteCurveArray(uint32_t id) {
  CurvePtrArray* a = CurveArrayFromId(id);
  if (!a) return;
  // The id leaves the registry first, so it never leads to a deleted array.
  Arrays().Remove(id);
  delete a;
}

uint32_t CloneCurveArray(uint32_t id) {
  CurvePtrArray* from = CurveArrayFromId(id);
  if (!from) return 0;
  std::unique_ptr<CurvePtrArray> copy(new (std::nothrow) CurvePtrArray);
  if (!copy) return 0;
  try {
    copy->items.reserve(from->items.size());
    for (const auto& item : from->items) {
      // Empty slots are copied as empty, which keeps item positions. An early return frees the
      // partial copy.
      std::unique_ptr<CurveArrayItem> c = item ? item->Clone() : nullptr;
      if (item && !c) return 0;
      copy->items.push_back(std::move(c));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const CMemoryException&) {
    return 0;
  }
  return Arrays().Add(copy.release());
}

size_t LiveCurveArrays() { return Arrays().Live(); }
