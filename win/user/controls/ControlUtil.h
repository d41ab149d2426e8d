// What the standard controls share: per-window state, notifications to the
// parent, WM_CTLCOLOR, the font.
#pragma once

#include <map>
#include <memory>

#include "win/gdi.h"
#include "win/user.h"
#include "win/user/Controls.h"

namespace win::user::controls {

// State kept per control window, made at WM_NCCREATE and dropped at WM_NCDESTROY.
template <class T>
class StateTable {
 public:
  T* Get(HWND h) {
    auto it = map_.find(h.value);
    return it == map_.end() ? nullptr : it->second.get();
  }
  T* Make(HWND h) {
    auto& p = map_[h.value];
    p = std::make_unique<T>();
    return p.get();
  }
  void Drop(HWND h) { map_.erase(h.value); }

 private:
  std::map<uint16_t, std::unique_ptr<T>> map_;
};

// Answers WM_PAINT: `paint` draws the control between BeginPaint and EndPaint.
template <class T>
LRESULT PaintWith(HWND h, T* state, void (*paint)(HWND, T*, HDC)) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  paint(h, state, hdc);
  EndPaint(h, &ps);
  return 0;
}

// Answers WM_NCDESTROY: the window goes, then its state.
template <class T>
LRESULT DropState(StateTable<T>& table, HWND h, WPARAM wp, LPARAM lp) {
  LRESULT r = DefWindowProc(h, WM_NCDESTROY, wp, lp);
  table.Drop(h);
  return r;
}

inline DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
inline int IdOf(HWND h) { return GetDlgCtrlID(h); }

// WM_COMMAND to the parent with the 16-bit packing: id, then window and code.
inline void Notify(HWND h, UINT code) {
  if (HWND p = GetParent(h)) SendMessage(p, WM_COMMAND, static_cast<WPARAM>(IdOf(h)), MAKELPARAM(h.value, code));
}

// Asks the parent for colours (text and background set on hdc) and the brush.
HBRUSH ControlColor(HWND h, HDC hdc, UINT kind);

// The control's font, or the system font when none was set.
inline HGDIOBJ FontOrSystem(HFONT f) { return f ? HGDIOBJ(f) : GetStockObject(SYSTEM_FONT); }

// Text height of a font, from its metrics.
int FontHeight(HFONT f);

// Registers a class with the layer's built-in classes.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor = HCURSOR());

}  // namespace win::user::controls
