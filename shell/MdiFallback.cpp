// A client window that keeps its children and answers WM_MDIGETACTIVE, for
// a platform without MDI. Everything here is weak or registered only when
// missing, so the platform's MDI takes over as soon as it exists.
#include "shell/MdiFallback.h"

namespace {

constexpr const char* kClientClass = "MDICLIENT";

HWND g_active;

LRESULT CALLBACK FallbackClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MDIGETACTIVE:
      if (g_active && (!IsWindow(g_active) || GetParent(g_active) != hwnd)) g_active = HWND();
      return MAKELRESULT(g_active.value, 0);
    case WM_MDIACTIVATE: {
      HWND child(static_cast<uint16_t>(wp));
      if (child && GetParent(child) == hwnd) g_active = child;
      return 0;
    }
    case WM_MDIDESTROY: {
      HWND child(static_cast<uint16_t>(wp));
      if (child == g_active) g_active = HWND();
      DestroyWindow(child);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

__attribute__((weak)) LRESULT DefFrameProc(HWND frame, HWND, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(frame, msg, wp, lp);
}

__attribute__((weak)) BOOL TranslateMDISysAccel(HWND, MSG*) { return FALSE; }

void EnsureMdiClientClass() {
  WNDCLASS wc;
  if (GetClassInfo(HINSTANCE(), kClientClass, &wc)) return;
  wc = WNDCLASS{};
  wc.lpfnWndProc = FallbackClientProc;
  wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kClientClass;
  wc.style = CS_GLOBALCLASS;
  RegisterClass(&wc);
}
