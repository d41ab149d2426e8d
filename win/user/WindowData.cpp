// Window slots, properties and text.
#include <cstring>
#include <strings.h>

#include "win/user/Internal.h"

using namespace win::user;

namespace {

// Reads and writes the values attached to a window: extra slots, built-in fields, named properties
// and text. The word and long accessors split on the sign of the offset: a negative one goes to a
// field of the window record through SpecialValue or SetSpecial, while any other is checked
// against the class's wnd_extra and looked up in a map. Properties sit in a list on the record and
// are searched by name. Text is fetched and set by message, so the window's own procedure can
// answer.
bool SlotInRange(const Wnd* w, int offset, int width) {
  return offset >= 0 && offset + width <= w->cls->wnd_extra;
}

LONG_PTR SpecialValue(const Wnd* w, int offset) {
  switch (offset) {
    case GWL_WNDPROC: return ProcToLong(w->proc);
    case GWW_HINSTANCE: return w->instance.value;
    case GWW_HWNDPARENT: return (w->style & WS_CHILD) ? w->parent.value : w->owner.value;
    case GWW_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->ex_style);
    default: return 0;
  }
}

LONG_PTR SetSpecial(Wnd* w, int offset, LONG_PTR v) {
  // Read before the switch overwrites the field, because the caller gets the old value back.
  LONG_PTR old = SpecialValue(w, offset);
  switch (offset) {
    case GWL_WNDPROC: w->proc = LongToProc(v); break;
    case GWW_HINSTANCE: w->instance = HINSTANCE(static_cast<uint16_t>(v)); break;
    case GWW_HWNDPARENT:
      // The same offset means the parent of a child but the owner of any other window. A new
      // parent goes through SetParent, while an owner is just a field.
      if (w->style & WS_CHILD) SetParent(w->self, HWND(static_cast<uint16_t>(v)));
      else w->owner = HWND(static_cast<uint16_t>(v));
      break;
    case GWW_ID: w->id = static_cast<int>(v); break;
    case GWL_STYLE: w->style = static_cast<DWORD>(v); break;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(v); break;
    default: return 0;
  }
  return old;
}

LONG_PTR GetSlot(const Wnd* w, int offset) {
  auto it = w->slots.find(offset);
  // A slot never written reads as 0, and find does not add an entry for it.
  return it == w->slots.end() ? 0 : it->second;
}

}  // namespace

WORD GetWindowWord(HWND hwnd, int offset) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  if (offset < 0) return static_cast<WORD>(SpecialValue(w, offset));
  return SlotInRange(w, offset, 2) ? static_cast<WORD>(GetSlot(w, offset)) : 0;
}

WORD SetWindowWord(HWND hwnd, int offset, WORD value) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  if (offset < 0) return static_cast<WORD>(SetSpecial(w, offset, value));
  if (!SlotInRange(w, offset, 2)) return 0;
  WORD old = static_cast<WORD>(GetSlot(w, offset));
  w->slots[offset] = value;
  return old;
}

LONG_PTR GetWindowLong(HWND hwnd, int offset) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  if (offset < 0) return SpecialValue(w, offset);
  return SlotInRange(w, offset, 4) ? GetSlot(w, offset) : 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int offset, LONG_PTR value) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  if (offset < 0) return SetSpecial(w, offset, value);
  // With wnd_extra 4, a long at offset 0 fits (0 + 4 <= 4), but at offset 2 it does not, and
  // nothing is stored.
  if (!SlotInRange(w, offset, 4)) return 0;
  LONG_PTR old = GetSlot(w, offset);
  w->slots[offset] = value;
  return old;
}

BOOL SetProp(HWND hwnd, LPCSTR name, WORD value) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !name) return FALSE;
  // Names match without regard to case, so setting "ICON" after "Icon" replaces the value instead
  // of adding a second entry.
  for (auto& p : w->props)
    if (strcasecmp(p.first.c_str(), name) == 0) {
      p.second = value;
      return TRUE;
    }
  w->props.emplace_back(name, value);
  return TRUE;
}

WORD GetProp(HWND hwnd, LPCSTR name) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !name) return 0;
  for (auto& p : w->props)
    if (strcasecmp(p.first.c_str(), name) == 0) return p.second;
  return 0;
}

WORD RemoveProp(HWND hwnd, LPCSTR name) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !name) return 0;
  for (size_t i = 0; i < w->props.size(); ++i)
    if (strcasecmp(w->props[i].first.c_str(), name) == 0) {
      WORD v = w->props[i].second;
      w->props.erase(w->props.begin() + static_cast<long>(i));
      return v;
    }
  return 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves an empty string in the buffer even if the message's handler writes nothing.
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), PtrToLParam(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!GetWnd(hwnd)) return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, PtrToLParam(text)) ? TRUE : FALSE;
}
