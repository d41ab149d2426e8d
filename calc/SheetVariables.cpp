#include "calc/SheetVariables.h"

#include <cstring>

#include "sheet/Worksheet.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {

// Calls f(handle, variable) for each variable until f answers true; answers
// the handle it stopped at.
template <class F>
HGLOBAL EachVariable(const Worksheet* ws, F f) {
  if (!ws) return HGLOBAL();
  for (HGLOBAL node = ws->variables; node; node = HandleListNext(node)) {
    HGLOBAL item = HandleListItem(node);
    DataLock<SheetVariable> v(item);
    if (v && f(*v)) return item;
  }
  return HGLOBAL();
}

bool SameName(const SheetVariable& v, const char* name) {
  return std::strncmp(v.name, name, sizeof v.name) == 0;
}

void SetName(SheetVariable& v, const char* name) {
  std::memset(v.name, 0, sizeof v.name);
  std::strncpy(v.name, name, sizeof v.name - 1);
}

}  // namespace

HGLOBAL FindSheetVariable(const Worksheet* ws, const char* name) {
  if (!name) return HGLOBAL();
  return EachVariable(ws, [&](const SheetVariable& v) { return SameName(v, name); });
}

int GetSheetVariableRange(const Worksheet* ws, const char* name, CellRange* range) {
  if (!name) return 0;
  bool found = false;
  EachVariable(ws, [&](const SheetVariable& v) {
    if (!SameName(v, name)) return false;
    if (range) *range = v.range;
    found = true;
    return true;
  });
  return found ? 1 : 0;
}

int DefineSheetVariable(Worksheet* ws, const char* name, const CellRange& range) {
  if (!ws || !name) return 0;
  if (HGLOBAL h = FindSheetVariable(ws, name)) {
    DataLock<SheetVariable> v(h);
    if (!v) return 0;
    v->range = range;
    return 1;
  }
  HGLOBAL h = GlobalAlloc(GHND, sizeof(SheetVariable));
  if (!h) return 0;
  {
    DataLock<SheetVariable> v(h);
    v->range = range;
    SetName(*v, name);
  }
  if (!HandleListAppend(&ws->variables, h)) {
    GlobalFree(h);
    return 0;
  }
  return 1;
}

void DeleteSheetVariable(Worksheet* ws, const char* name) {
  HGLOBAL h = FindSheetVariable(ws, name);
  if (!h) return;
  HandleListRemove(&ws->variables, h);
  GlobalFree(h);
}

int DeleteSheetVariableInRange(Worksheet* ws, const CellRange& range) {
  HGLOBAL h = EachVariable(ws, [&](const SheetVariable& v) { return RangesOverlap(v.range, range); });
  if (!h) return 0;
  HandleListRemove(&ws->variables, h);
  GlobalFree(h);
  return 1;
}

bool FindSheetVariableByRange(const Worksheet* ws, const CellRange& range, std::string* name) {
  bool found = false;
  EachVariable(ws, [&](const SheetVariable& v) {
    if (std::memcmp(&v.range, &range, sizeof range) != 0) return false;
    if (name) *name = std::string(v.name, strnlen(v.name, sizeof v.name));
    found = true;
    return true;
  });
  return found;
}
