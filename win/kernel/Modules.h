// Libraries loaded by name and entered by name or ordinal. A module the
// program carries inside itself is registered by its file name and found
// first; otherwise the file is loaded as a shared object from the program's
// folder or its lib/ folder (or from the folder a name gives).
#pragma once

#include <cstddef>
#include <span>

#include "win/base.h"

using FARPROC = intptr_t (*)();
// LoadLibrary answers a value below this on failure: 2 the file was not
// found, 11 it is not a library.
constexpr unsigned HINSTANCE_ERROR = 32;

HINSTANCE LoadLibrary(LPCSTR name);
// `name` is an export name, or an ordinal made with MAKEINTRESOURCE.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
void FreeLibrary(HINSTANCE module);

namespace win {
// An entry as the function type its module gives it; null when absent.
template <class F>
F ProcAddress(HINSTANCE module, LPCSTR name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
}  // namespace win

// Procedure instances are the procedures themselves here.
template <class F>
F MakeProcInstance(F proc, HINSTANCE) {
  return proc;
}
template <class F>
void FreeProcInstance(F) {}

namespace win {

struct ModuleExport {
  WORD ordinal;
  const char* name;  // may be null for an entry reached by ordinal only
  FARPROC proc;
};

// Registers a built-in module under a file name ("ZGSPIN.DLL"); LoadLibrary
// matches it without regard to case, and without the extension when either
// name has none. Registering a name again replaces its exports.
void RegisterModule(const char* file_name, std::span<const ModuleExport> exports);
// LoadLibrary for a bare file name among the built-in modules only: never a
// shared object, never a name with a folder (2 then, as for a missing file).
HINSTANCE LoadBuiltInModule(LPCSTR file_name);

// A shared object offers its ordinal entries by exporting
//   extern "C" const win::ModuleExport* QdvModuleExports(size_t* count);
// its names are also found with dlsym.
using ModuleExportsFn = const ModuleExport* (*)(size_t* count);
constexpr const char* kModuleExportsSymbol = "QdvModuleExports";

}  // namespace win
