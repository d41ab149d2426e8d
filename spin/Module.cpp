// The library's entries, reached by ordinal after LoadLibrary("ZGSPIN"), and
// its registration.
#include <algorithm>

#include "spin/SpinState.h"
#include "spin/ZgSpin.h"
#include "win/kernel.h"

namespace spin {
namespace {

void NewParent(HWND h, HWND parent) {
  if (Spin* s = SpinOf(h)) s->notify = parent;
}

DWORD GetRange(HWND h) {
  Spin* s = SpinOf(h);
  return s ? MAKELONG(static_cast<unsigned>(s->min), static_cast<unsigned>(s->max)) : 0;
}

int SetPos(HWND h, int pos) {
  Spin* s = SpinOf(h);
  if (!s) return 0;
  int old = s->pos;
  s->pos = std::clamp(pos, s->min, s->max);
  return old;
}

// Each entry keeps its own signature; the caller casts it back through a plain pointer.
template <class F>
FARPROC Entry(F f) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(f));
}

}  // namespace

void RegisterLibrary() {
  RegisterSpinClass();
  static const win::ModuleExport exports[] = {
      {kOrdinalNewParent, "NewParent", Entry(NewParent)},
      {kOrdinalGetRange, "GetRange", Entry(GetRange)},
      {kOrdinalSetPos, "SetPos", Entry(SetPos)},
  };
  win::RegisterModule(kModuleName, exports);
}

}  // namespace spin
