/*
 * Keeps one table of library modules, both those registered by the program and those opened with
 * dlopen, and turns names into handles and handles into entry points. A load looks among the
 * registered modules first, then LoadLibrary tries host files built from the name; either way the
 * load is counted in the slot whose handle it answers. GetProcAddress searches the slot's export
 * table before asking dlsym. FreeLibrary takes a count back and, for a shared object, closes it
 * and empties the slot when none is left.
 */
#include "win/kernel/Modules.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "win/base/Cp1252.h"
#include "win/kernel/Files.h"
#include "win/kernel/HostPath.h"

namespace {

// A handle is this plus the slot index, so slot 5 is 0x0105. Starting above HINSTANCE_ERROR keeps
// a handle from reading as a failure code.
constexpr uint16_t kFirstModule = 0x0100;

struct Module {
  std::string name;                      // the registered file name, or the host path loaded
  std::vector<win::ModuleExport> exports;
  void* dl = nullptr;                    // for a shared object
  // Loads not yet freed. However high this goes, the slot holds a single dlopen count.
  unsigned refs = 0;
  bool builtin = false;
};

struct ModuleTable {
  std::vector<std::unique_ptr<Module>> slots;
  std::deque<uint16_t> freed;

  Module* Get(HINSTANCE h) {
    unsigned i = h.Word();
    if (i < kFirstModule || i - kFirstModule >= slots.size()) return nullptr;
    return slots[i - kFirstModule].get();
  }
  // Fresh values are used up before freed ones, and those return oldest first, so a stale handle
  // meets an empty slot for as long as possible. With all 0xFF00 values taken and none freed, the
  // answer is an empty handle.
  HINSTANCE Add(std::unique_ptr<Module> m) {
    uint16_t h;
    if (kFirstModule + slots.size() <= 0xFFFF) {
      h = static_cast<uint16_t>(kFirstModule + slots.size());
      slots.push_back(std::move(m));
    } else if (!freed.empty()) {
      h = freed.front();
      freed.pop_front();
      slots[h - kFirstModule] = std::move(m);
    } else {
      return HINSTANCE();
    }
    return HINSTANCE(h);
  }
  void Remove(HINSTANCE h) {
    // The slot is emptied rather than erased, because erasing would shift the later slots and
    // change what their handles mean.
    slots[h.Word() - kFirstModule].reset();
    freed.push_back(h.Word());
  }
};

ModuleTable& Modules() {
  static auto* t = new ModuleTable();
  return *t;
}

std::string_view FilePart(std::string_view name) {
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string_view Stem(std::string_view file) {
  size_t dot = file.rfind('.');
  return dot == std::string_view::npos ? file : file.substr(0, dot);
}

// "ZGSPIN" matches "zgspin.dll" by stem, but "A.DLL" and "A.DRV" differ, since with two extensions
// the whole names are compared.
bool SameModuleName(std::string_view a, std::string_view b) {
  bool a_ext = a.find('.') != std::string_view::npos, b_ext = b.find('.') != std::string_view::npos;
  if (a_ext && b_ext) return win::Cp1252CompareNoCase(a, b) == 0;
  return win::Cp1252CompareNoCase(Stem(a), Stem(b)) == 0;
}

bool IsFile(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Candidate host paths for a library name: as named, then as a shared object of that stem.
std::vector<std::string> Candidates(std::string_view name) {
  std::vector<std::string> dos_dirs;
  std::string_view file = FilePart(name);
  // A shorter file part means the name gave a folder or drive, and then only that place is
  // searched.
  if (file.size() != name.size()) {
    dos_dirs.emplace_back(name.substr(0, name.size() - file.size()));
  } else {
    std::string program = win::HostPath::ToDos(win::ProgramHostPath());
    std::string dir = program.substr(0, program.rfind('\\') + 1);
    dos_dirs.push_back(dir);
    dos_dirs.push_back(dir + "lib\\");
  }
  std::vector<std::string> out;
  for (const std::string& dir : dos_dirs) {
    // The order matters, as LoadLibrary takes the first that opens: GAME.DLL, then GAME.so in the
    // program's folder, then the same two in lib.
    for (std::string f : {std::string(file), std::string(Stem(file)) + ".so"}) {
      if (auto host = win::HostPath::ToHost(dir + f)) out.push_back(*host);
    }
  }
  return out;
}

FARPROC FromTable(const Module& m, LPCSTR name) {
  auto value = reinterpret_cast<uintptr_t>(name);
  for (const win::ModuleExport& e : m.exports) {
    // A pointer value below 0x10000 is an ordinal, not an address, so it must be tested before
    // anything reads it as a string.
    if (value < 0x10000 ? e.ordinal == value : e.name && win::Cp1252CompareNoCase(e.name, name) == 0)
      return e.proc;
  }
  return nullptr;
}

}  // namespace

namespace win {
void RegisterModule(const char* file_name, std::span<const ModuleExport> exports) {
  if (!file_name || !*file_name) return;
  ModuleTable& t = Modules();
  for (auto& slot : t.slots) {
    if (slot && slot->builtin && SameModuleName(slot->name, file_name)) {
      // Just the exports change, so handles already given out and their count stay good.
      slot->exports.assign(exports.begin(), exports.end());
      return;
    }
  }
  auto m = std::make_unique<Module>();
  m->name = file_name;
  m->exports.assign(exports.begin(), exports.end());
  m->builtin = true;
  t.Add(std::move(m));
}

HINSTANCE LoadBuiltInModule(LPCSTR file_name) {
  if (!file_name || !*file_name || FilePart(file_name).size() != std::string_view(file_name).size())
    return HINSTANCE(2);
  ModuleTable& t = Modules();
  for (size_t i = 0; i < t.slots.size(); ++i) {
    Module* m = t.slots[i].get();
    if (m && m->builtin && SameModuleName(m->name, file_name)) {
      ++m->refs;
      return HINSTANCE(static_cast<uint16_t>(kFirstModule + i));
    }
  }
  return HINSTANCE(2);
}
}  // namespace win

HINSTANCE LoadLibrary(LPCSTR name) {
  constexpr HINSTANCE kNotFound(2), kNotALibrary(11);
  if (!name || !*name) return kNotFound;
  ModuleTable& t = Modules();
  for (size_t i = 0; i < t.slots.size(); ++i) {
    Module* m = t.slots[i].get();
    // Comparing the file part alone lets a built-in module win even when the name gives a folder.
    if (m && m->builtin && SameModuleName(m->name, FilePart(name))) {
      ++m->refs;
      return HINSTANCE(static_cast<uint16_t>(kFirstModule + i));
    }
  }
  bool found = false;
  for (const std::string& host : Candidates(name)) {
    if (!IsFile(host)) continue;
    found = true;
    void* dl = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A file that does not open does not end the search; having been found, it turns the final
    // answer from 2 into 11.
    if (!dl) continue;
    // dlopen answers the same pointer for an object that is already open, so a second load must
    // share its slot.
    for (size_t i = 0; i < t.slots.size(); ++i) {
      Module* m = t.slots[i].get();
      if (m && m->dl == dl) {
        ::dlclose(dl);  // dlopen counted it again
        ++m->refs;
        return HINSTANCE(static_cast<uint16_t>(kFirstModule + i));
      }
    }
    auto m = std::make_unique<Module>();
    m->name = host;
    m->dl = dl;
    m->refs = 1;
    if (auto fn = reinterpret_cast<win::ModuleExportsFn>(::dlsym(dl, win::kModuleExportsSymbol))) {
      size_t count = 0;
      const win::ModuleExport* e = fn(&count);
      if (e) m->exports.assign(e, e + count);
    }
    HINSTANCE h = t.Add(std::move(m));
    if (!h) {
      ::dlclose(dl);
      return kNotALibrary;
    }
    return h;
  }
  return found ? kNotALibrary : kNotFound;
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
  Module* m = Modules().Get(module);
  if (!m || !name) return nullptr;
  if (FARPROC p = FromTable(*m, name)) return p;
  if (m->dl && reinterpret_cast<uintptr_t>(name) >= 0x10000)
    return reinterpret_cast<FARPROC>(::dlsym(m->dl, name));
  return nullptr;
}

void FreeLibrary(HINSTANCE module) {
  Module* m = Modules().Get(module);
  if (!m || m->refs == 0) return;
  // A built-in module keeps its slot at zero references, so it can be loaded again.
  if (--m->refs || m->builtin) return;
  ::dlclose(m->dl);
  Modules().Remove(module);
}
