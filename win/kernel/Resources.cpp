/*
 * Keeps one registry of the resources in all registered tables and hands out their bytes, either
 * in place or as counted copies in global memory. A lookup turns module, type and number or name
 * into a slot handle. The first load copies the slot's bytes into a block and records which slot
 * the block came from, so that a release, which is given only the block, can find the count to
 * lower.
 */
#include "win/kernel/Resources.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace win {

namespace {

// Every resource of every table has one slot; its handle is the slot index + 1.
struct Slot {
  // Both pointers lead into the registered table, which is not copied and so must last for the
  // whole run.
  const ResourceEntry* entry;
  const unsigned char* bytes;
  // Meaningful only while loads is above 0.
  HGLOBAL loaded;
  int loads = 0;
};

class Registry {
 public:
  Registry() { Add(HINSTANCE(), qdv_program_resources); }

  bool Add(HINSTANCE module, const ResourceTable& table) {
    // Handles are 16 bits wide and 0 means none. Checking before anything is added means that a
    // refused table leaves no entries behind.
    if (slots_.size() + table.count > 0xFFFF) return false;
    modules_.insert(module.Word());
    for (size_t i = 0; i < table.count; ++i) {
      const ResourceEntry& e = table.entries[i];
      // Growing the vector may move the slots, so a pointer from Get must not be kept across a
      // call to Add.
      slots_.push_back(Slot{&e, table.bytes, HGLOBAL()});
      auto handle = static_cast<uint16_t>(slots_.size());
      // A later table answers before an earlier one.
      if (e.name) {
        // The name is stored as given, and Find upper-cases what it looks for, so tables must hold
        // upper-case names. Replacing an index entry leaves the older slot in place, and handles
        // to it still work.
        named_[std::make_tuple(module.Word(), e.type, std::string(e.name))] = handle;
      } else {
        numbered_[Key(module.Word(), e.type, e.id)] = handle;
      }
    }
    return true;
  }

  HRSRC Find(HINSTANCE instance, LPCSTR name, LPCSTR type) const {
    if (!name || !type || !IS_INTRESOURCE(type)) return HRSRC();
    // Only an unregistered instance falls back to the program's tables; a registered module that
    // lacks the resource gets 0.
    uint16_t module = modules_.count(instance.Word()) ? instance.Word() : 0;
    auto type_id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(type));
    if (IS_INTRESOURCE(name)) {
      auto it = numbered_.find(Key(module, type_id, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name))));
      return it == numbered_.end() ? HRSRC() : HRSRC(it->second);
    }
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = named_.find(std::make_tuple(module, type_id, upper));
    return it == named_.end() ? HRSRC() : HRSRC(it->second);
  }

  Slot* Get(HRSRC h) {
    if (h.Word() == 0 || h.Word() > slots_.size()) return nullptr;
    return &slots_[h.Word() - 1];
  }

  std::unordered_map<uint16_t, uint16_t>& loaded() { return loaded_; }

 private:
  // The three 16-bit parts do not overlap: module 1, type 6, id 3 gives 0x100060003.
  static uint64_t Key(uint16_t module, uint16_t type, uint16_t id) {
    return (uint64_t{module} << 32) | (uint64_t{type} << 16) | id;
  }

  std::vector<Slot> slots_;
  std::unordered_map<uint64_t, uint16_t> numbered_;
  std::map<std::tuple<uint16_t, uint16_t, std::string>, uint16_t> named_;
  std::unordered_map<uint16_t, uint16_t> loaded_;  // loaded block -> resource handle
  std::set<uint16_t> modules_;
};

Registry& Resources() {
  static Registry registry;
  return registry;
}

}  // namespace

bool RegisterResourceTable(HINSTANCE module, const ResourceTable& table) { return Resources().Add(module, table); }

std::span<const BYTE> ResourceBytes(HRSRC resource) {
  Slot* slot = Resources().Get(resource);
  if (!slot) return {};
  return {slot->bytes + slot->entry->offset, slot->entry->size};
}

std::span<const BYTE> ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  return ResourceBytes(Resources().Find(instance, name, type));
}

}  // namespace win

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) { return win::Resources().Find(instance, name, type); }

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  win::Slot* slot = win::Resources().Get(resource);
  if (!slot) return HGLOBAL();
  if (slot->loads > 0) {
    ++slot->loads;
    return slot->loaded;
  }
  DWORD size = slot->entry->size;
  // An empty resource asks for one byte so that it too gets a block to lock and free.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!block) return HGLOBAL();
  void* p = GlobalLock(block);
  if (size) std::memcpy(p, slot->bytes + slot->entry->offset, size);
  GlobalUnlock(block);
  slot->loaded = block;
  slot->loads = 1;
  win::Resources().loaded()[block.Word()] = resource.Word();
  return block;
}

void* LockResource(HGLOBAL loaded) { return loaded ? GlobalLock(loaded) : nullptr; }

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  win::Slot* slot = win::Resources().Get(resource);
  return slot ? slot->entry->size : 0;
}

BOOL FreeResource(HGLOBAL loaded) {
  auto& blocks = win::Resources().loaded();
  auto it = blocks.find(loaded.Word());
  if (it == blocks.end()) return TRUE;
  win::Slot* slot = win::Resources().Get(HRSRC(it->second));
  // Two loads need two releases: the first lowers the count to 1 and the block stays.
  if (--slot->loads > 0) return FALSE;
  // The last release frees the copy even when a lock was left on it.
  while (GlobalFlags(loaded) & GMEM_LOCKCOUNT) GlobalUnlock(loaded);
  GlobalFree(loaded);
  slot->loaded = HGLOBAL();
  // A leftover entry would make a later block with the same handle value pass for a loaded
  // resource.
  blocks.erase(it);
  return FALSE;
}
