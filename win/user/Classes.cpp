/*
 * Holds the registered window classes and answers queries about them by name, by atom or through a
 * window. A window points at its class record instead of copying it, so a change made through
 * SetClassWord or SetClassLong is seen by the other windows of that class. Names and atoms are
 * first resolved to a record, and the word and long calls then share one getter and one setter.
 * The built-in classes join the same registry when FindClass first misses a name.
 */
#include "win/user/Classes.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "win/user/WindowStore.h"

namespace win::user {
namespace {

// The records are held by unique_ptr so that their addresses stay put when the vector grows,
// because windows keep pointers to them.
struct Registry {
  std::vector<std::unique_ptr<WndClass>> classes;
  bool standard_registered = false;
  // Counts up with each registration and is not wound back by UnregisterClass, so a removed
  // class's atom is not handed straight to the next one.
  ATOM next_atom = 0xC000;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// Ignores case and, unlike FindClass, does not bring in the built-in classes.
WndClass* Lookup(const std::string& name) {
  for (auto& c : Reg().classes)
    if (strcasecmp(c->name.c_str(), name.c_str()) == 0) return c.get();
  return nullptr;
}

// Takes a string or an atom packed into the pointer. Null and an unknown atom both give an empty
// name.
std::string ClassNameOf(LPCSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& c : Reg().classes)
      if (c->atom == atom) return c->name;
    return {};
  }
  return name;
}

}  // namespace

WndClass* FindClass(const std::string& name) {
  if (WndClass* c = Lookup(name)) return c;
  if (Reg().standard_registered) return nullptr;
  // Set before the call, so that a FindClass made during the registration cannot start it again.
  Reg().standard_registered = true;
  RegisterStandardClasses();
  return Lookup(name);
}

WndClass* ClassOf(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w ? w->cls : nullptr;
}

}  // namespace win::user

using namespace win::user;

ATOM RegisterClass(const WNDCLASS* wc) {
  // An integer is refused as a name here, since a new class needs real text; atoms are only handed
  // out.
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0) return 0;
  // A name already taken, in any case and by whichever instance, makes the registration fail with
  // 0.
  if (Lookup(wc->lpszClassName)) return 0;
  auto c = std::make_unique<WndClass>();
  c->name = wc->lpszClassName;
  c->atom = Reg().next_atom++;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cls_extra = wc->cbClsExtra;
  c->wnd_extra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  // The menu is kept either as a number or as a copied string, so the caller's buffer need not
  // last.
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName))
      c->menu_id = static_cast<WORD>(reinterpret_cast<uintptr_t>(wc->lpszMenuName));
    else
      c->menu_name = wc->lpszMenuName;
  }
  ATOM atom = c->atom;
  Reg().classes.push_back(std::move(c));
  return atom;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  std::string n = ClassNameOf(name);
  auto& v = Reg().classes;
  for (size_t i = 0; i < v.size(); ++i) {
    if (strcasecmp(v[i]->name.c_str(), n.c_str()) != 0) continue;
    bool used = false;
    // Erasing the record would leave any window of this class with a dangling pointer, so one such
    // window is enough to refuse.
    Windows().ForEach([&](uint16_t, const Wnd& w) { used |= w.cls == v[i].get(); });
    if (used) return FALSE;
    v.erase(v.begin() + static_cast<long>(i));
    return TRUE;
  }
  return FALSE;
}

// The menu and class names handed back point into the class record, so they last only until the
// class is unregistered. Asking for an unknown name can trigger the built-in registration.
BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS* wc) {
  WndClass* c = FindClass(ClassNameOf(name));
  if (!c || !wc) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->cls_extra;
  wc->cbWndExtra = c->wnd_extra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  // A menu name wins over a number, and with neither the field is null.
  wc->lpszMenuName = c->menu_name.empty() ? (c->menu_id ? MAKEINTRESOURCE(c->menu_id) : nullptr)
                                          : c->menu_name.c_str();
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  WndClass* c = ClassOf(hwnd);
  if (!c || !buffer || size <= 0) return 0;
  // One byte is kept for the NUL: "Button" into a buffer of 4 gives "But" and returns 3.
  int n = std::min<int>(static_cast<int>(c->name.size()), size - 1);
  std::memcpy(buffer, c->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

namespace {

// The named offsets read fields of the record and other offsets read the class's extra storage,
// where a slot that was not written reads as 0.
LONG_PTR ClassValue(WndClass* c, int offset) {
  switch (offset) {
    case GCW_HBRBACKGROUND: return c->background.value;
    case GCW_HCURSOR: return c->cursor.value;
    case GCW_HICON: return c->icon.value;
    case GCW_HMODULE: return c->instance.value;
    case GCW_CBWNDEXTRA: return c->wnd_extra;
    case GCW_CBCLSEXTRA: return c->cls_extra;
    case GCL_WNDPROC: return ProcToLong(c->proc);
    case GCW_STYLE: return c->style;
    default: break;
  }
  auto it = c->slots.find(offset);
  return it == c->slots.end() ? 0 : it->second;
}

// The whole value has to fit: with 4 extra bytes a word at offset 2 is allowed, but a long there
// would end at 6 and is refused.
bool ClassSlotInRange(WndClass* c, int offset, int width) {
  return offset >= 0 && offset + width <= c->cls_extra;
}

// Returns the previous value. The module and the two extra-byte sizes have no case here, so their
// negative offsets fail the range check and the call returns 0 without changing them.
LONG_PTR SetClassValue(WndClass* c, int offset, LONG_PTR v, int width) {
  LONG_PTR old = ClassValue(c, offset);
  switch (offset) {
    case GCW_HBRBACKGROUND: c->background = HBRUSH(static_cast<uint16_t>(v)); return old;
    case GCW_HCURSOR: c->cursor = HCURSOR(static_cast<uint16_t>(v)); return old;
    case GCW_HICON: c->icon = HICON(static_cast<uint16_t>(v)); return old;
    case GCL_WNDPROC: c->proc = LongToProc(v); return old;
    case GCW_STYLE: c->style = static_cast<UINT>(v); return old;
    default: break;
  }
  if (!ClassSlotInRange(c, offset, width)) return 0;
  c->slots[offset] = v;
  return old;
}

}  // namespace

WORD GetClassWord(HWND hwnd, int offset) {
  WndClass* c = ClassOf(hwnd);
  // Negative offsets skip the range check because they name fields, not extra bytes.
  if (!c || (offset >= 0 && !ClassSlotInRange(c, offset, 2))) return 0;
  return static_cast<WORD>(ClassValue(c, offset));
}

WORD SetClassWord(HWND hwnd, int offset, WORD value) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  // The 2 is the width in bytes for the range check; the long version passes 4.
  return static_cast<WORD>(SetClassValue(c, offset, value, 2));
}

LONG_PTR GetClassLong(HWND hwnd, int offset) {
  WndClass* c = ClassOf(hwnd);
  if (!c || (offset >= 0 && !ClassSlotInRange(c, offset, 4))) return 0;
  return ClassValue(c, offset);
}

// A result of 0 can mean a bad window, an offset out of range or an old value of 0.
LONG_PTR SetClassLong(HWND hwnd, int offset, LONG_PTR value) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  return SetClassValue(c, offset, value, 4);
}
