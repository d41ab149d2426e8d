/*
 * Loads the function table resource, counts its rows up to the zero row or the resource's end, and
 * resolves each row's name from the string table. Lookup and FindCode then scan those rows in
 * order, so the first match wins. Rows are read in place from the locked resource, while names sit
 * in process-wide caches that outlive each table.
 */
#include "calc/FunctionTable.h"

#include "res/ssdlg.h"

#include <string>
#include <unordered_map>
#include <vector>


namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Names are constant for the life of the program: load each once.
const std::string& CachedName(uint16_t id) {
  // References into an unordered_map survive rehashing, so the pointers kept in the constructor's
  // name list stay valid as more names are added.
  static auto* cache = new std::unordered_map<uint16_t, std::string>();
  auto it = cache->find(id);
  if (it != cache->end()) return it->second;
  char buf[64] = {};
  LoadString(HINSTANCE(), id, buf, sizeof buf);
  return cache->emplace(id, buf).first->second;
}

}  // namespace

FunctionTable::FunctionTable() {
  HRSRC found = FindResource(HINSTANCE(), MAKEINTRESOURCE(IDR_FUNCTION_TABLE), RT_RCDATA);
  if (!found) return;
  resource_ = LoadResource(HINSTANCE(), found);
  if (!resource_) return;
  rows_ = static_cast<const FunctionEntry*>(LockResource(resource_));
  if (!rows_) {
    // Cleared so that the destructor does not free the handle a second time.
    FreeResource(resource_);
    resource_ = HGLOBAL();
    return;
  }
  // The rows end at the zero row, or with the resource's bytes.
  size_t limit = SizeofResource(HINSTANCE(), found) / sizeof(FunctionEntry);
  while (count_ < limit && !IsFunctionTableEnd(rows_[count_])) ++count_;
  // The resource's bytes stay where they are for the whole run: its names are
  // looked up once, not at every parse.
  static const FunctionEntry* namedRows = nullptr;
  static size_t namedCount = 0;
  static std::vector<const std::string*>* named = new std::vector<const std::string*>();
  if (namedRows != rows_ || namedCount != count_) {
    named->clear();
    for (size_t i = 0; i < count_; ++i) named->push_back(&CachedName(rows_[i].nameId));
    namedRows = rows_;
    namedCount = count_;
  }
  names_ = named->data();
}

FunctionTable::~FunctionTable() {
  if (!resource_) return;
  UnlockResource(resource_);
  FreeResource(resource_);
}

const char* FunctionTable::Name(const FunctionEntry& e) const {
  // An entry copied out of the table fails this test and is looked up by its nameId instead.
  if (&e >= rows_ && &e < rows_ + count_) return names_[&e - rows_]->c_str();
  return CachedName(e.nameId).c_str();
}

const FunctionEntry* FunctionTable::Lookup(const char* text, size_t* matched) const {
  char first = Fold(text[0]);
  for (size_t i = 0; i < count_; ++i) {
    const std::string& name = *names_[i];
    if (name.empty() || Fold(name[0]) != first) continue;
    size_t k = 0;
    while (k < name.size() && text[k] && Fold(text[k]) == Fold(name[k])) ++k;
    // The whole name must match: for "sin(", the text "SIN(x)" gives 4, but "sin" stops at 3 and
    // fails.
    if (k == name.size()) {
      if (matched) *matched = k;
      return &rows_[i];
    }
  }
  return nullptr;
}

const FunctionEntry* FunctionTable::FindCode(uint16_t code) const {
  for (size_t i = 0; i < count_; ++i)
    if (rows_[i].code == code) return &rows_[i];
  return nullptr;
}
