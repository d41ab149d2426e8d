#include "ui/SpinControl.h"

#include "spin/ZgSpin.h"
#include "win/kernel.h"

namespace {

// The library's export by ordinal; false when the library or the export is missing.
// The module is built in: freeing it after the lookup leaves the entry valid.
template <typename Proc>
bool CallSpin(unsigned ordinal, Proc* result_proc) {
  HINSTANCE lib = LoadLibrary(spin::kModuleName);
  if (lib.Word() < HINSTANCE_ERROR) return false;
  FARPROC proc = GetProcAddress(lib, MAKEINTRESOURCE(ordinal));
  if (proc) *result_proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(proc));
  FreeLibrary(lib);
  return proc != nullptr;
}

}  // namespace

SpinRange SpinGetRange(HWND spin) {
  spin::GetRangeProc get_range = nullptr;
  if (!CallSpin(spin::kOrdinalGetRange, &get_range)) return SpinRange{0, 0};
  const DWORD range = get_range(spin);
  return SpinRange{static_cast<int16_t>(LOWORD(range)), static_cast<int16_t>(HIWORD(range))};
}

void SpinSetPos(HWND spin, int position) {
  spin::SetPosProc set_pos = nullptr;
  if (CallSpin(spin::kOrdinalSetPos, &set_pos)) set_pos(spin, position);
}

void SpinNewParent(HWND spin, HWND parent) {
  spin::NewParentProc new_parent = nullptr;
  if (CallSpin(spin::kOrdinalNewParent, &new_parent)) new_parent(spin, parent);
}
