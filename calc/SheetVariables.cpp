/*
 * Keeps a worksheet's named ranges in two structures at once: a handle list that holds the blocks
 * in creation order, and a name index that maps each name to its block's handle. Lookups by name
 * go through the index, while lookups by range walk the list and stop at the first match. Adding,
 * renaming and removing have to keep the two in step, or a lookup would hand out a freed block or
 * miss a live one.
 */
#include "calc/SheetVariables.h"

#include <cstring>
#include <string>
#include <string_view>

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

void SetName(SheetVariable& v, const char* name) {
  // Clearing the whole field first guarantees a zero after the name, since the copy stops at 127
  // characters and cuts a longer name there.
  std::memset(v.name, 0, sizeof v.name);
  std::strncpy(v.name, name, sizeof v.name - 1);
}

std::string NameOf(const SheetVariable& v) { return std::string(v.name, strnlen(v.name, sizeof v.name)); }

// Takes the block out of the list and the index and frees it.
void Remove(Worksheet* ws, HGLOBAL h) {
  // The index entry goes first, while the block can still be locked to read its name. The lock
  // ends with this statement, before the block is freed.
  if (DataLock<const SheetVariable> v(h); v) ws->variable_names.erase(NameOf(*v));
  HandleListRemove(&ws->variables, h);
  GlobalFree(h);
}

}  // namespace

HGLOBAL FindSheetVariable(const Worksheet* ws, const char* name) {
  if (!ws || !name) return HGLOBAL();
  // A name longer than the field holds is no variable's.
  if (strnlen(name, sizeof SheetVariable::name) >= sizeof SheetVariable::name) return HGLOBAL();
  auto it = ws->variable_names.find(std::string_view(name));
  return it == ws->variable_names.end() ? HGLOBAL() : it->second;
}

int GetSheetVariableRange(const Worksheet* ws, const char* name, CellRange* range) {
  DataLock<const SheetVariable> v(FindSheetVariable(ws, name));
  if (!v) return 0;
  if (range) *range = v->range;
  return 1;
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
  std::string key;
  {
    DataLock<SheetVariable> v(h);
    v->range = range;
    SetName(*v, name);
    // The key is read back from the block, so it is the same text Remove derives when it erases
    // the entry.
    key = NameOf(*v);
  }
  // The index is touched only after the list has taken the block, so a failed append has nothing
  // to undo but the allocation.
  if (!HandleListAppend(&ws->variables, h)) {
    GlobalFree(h);
    return 0;
  }
  ws->variable_names[key] = h;
  return 1;
}

int RenameSheetVariable(Worksheet* ws, HGLOBAL block, const char* name, const CellRange& range) {
  if (!ws || !name) return 0;
  HGLOBAL holder = FindSheetVariable(ws, name);
  // A block may keep its own name; the call then just gives it a new range.
  if (holder && holder != block) return 0;
  DataLock<SheetVariable> v(block);
  if (!v) return 0;
  // The old key has to go before SetName overwrites the text it is derived from.
  ws->variable_names.erase(NameOf(*v));
  v->range = range;
  SetName(*v, name);
  ws->variable_names[NameOf(*v)] = block;
  return 1;
}

void DeleteSheetVariable(Worksheet* ws, const char* name) {
  if (HGLOBAL h = FindSheetVariable(ws, name)) Remove(ws, h);
}

int DeleteSheetVariableInRange(Worksheet* ws, const CellRange& range) {
  HGLOBAL h = EachVariable(ws, [&](const SheetVariable& v) { return RangesOverlap(v.range, range); });
  if (!h) return 0;
  Remove(ws, h);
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
