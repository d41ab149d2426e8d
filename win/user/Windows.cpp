// The window table, creation and destruction.
#include <algorithm>
#include <memory>

#include "win/user/Clipboard.h"
#include "win/user/Metrics.h"
#include "win/user/Caret.h"
#include "win/user/Internal.h"
#include "win/user/Menu.h"
#include "win/user/Rect.h"

namespace win::user {
namespace {

// Holds the table of window records, creates and destroys windows, and answers questions about the
// window tree. The desktop is the root of that tree, and coordinates, visibility and top-level
// lookups are found by walking parent handles up to it. CreateWindowEx registers the record first,
// then sends the creation messages, either of which can refuse the window. DestroyWindow hides the
// window, destroys those it owns, then goes over the tree twice: once to announce the end and once
// to free the records.
LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, msg, wp, lp); }

struct WindowTable {
  HandleTable<Wnd> table{"window"};
  HWND desktop;
  WndClass desktop_class;
  // The desktop goes into the table on construction, ahead of any other window. Its parent stays
  // null, which ends walks up the tree.
  WindowTable() {
    desktop_class.name = "#32769";
    desktop_class.proc = DesktopProc;
    // A class background may be a system colour number plus one, so that colour 0 is not mistaken
    // for no brush.
    desktop_class.background = HBRUSH(COLOR_BACKGROUND + 1);
    auto d = std::make_unique<Wnd>();
    d->cls = &desktop_class;
    d->proc = DesktopProc;
    d->style = WS_VISIBLE | WS_CLIPCHILDREN;
    d->rect = d->client = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The raw pointer is kept because the table takes ownership, and self can only be set once the
    // handle is known.
    Wnd* p = d.get();
    desktop = HWND(table.Add(std::move(d)));
    p->self = desktop;
  }
};

WindowTable g_windows;

int g_cascade = 0;

// Default placement of an overlapped window: cascaded from the top left.
void DefaultPlacement(int& x, int& y, int& cx, int& cy, bool pos_default, bool size_default) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  if (pos_default) {
    // The cascade starts again after eight windows. With a step of 24, they land at 0, 24 and so
    // on up to 168, then at 0 again.
    x = y = (g_cascade % 8) * step;
    ++g_cascade;
  }
  if (size_default) {
    cx = sw * 3 / 4;
    cy = sh * 3 / 4;
  }
}

void Unlink(Wnd* w) {
  if (Wnd* p = GetWnd(w->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w->self), c.end());
  }
}

// Sends WM_DESTROY to a parent before its children, so the parent's handler can still use them.
// The child list is copied because handlers may change it.
void SendDestroy(HWND h) {
  ClipboardOwnerDestroying(h);
  SendMessage(h, WM_DESTROY, 0, 0);
  Wnd* w = GetWnd(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) {
    Wnd* kw = GetWnd(k);
    if (!kw || kw->destroying) continue;
    // Marked first, so that a DestroyWindow call on this child from a handler returns FALSE.
    kw->destroying = true;
    SendDestroy(k);
  }
}

// Frees children before their parent, so WM_NCDESTROY arrives from the bottom up. The record
// leaves the table last, because the cleanup steps still need it.
void FreeTree(HWND h) {
  Wnd* w = GetWnd(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) FreeTree(k);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  w = GetWnd(h);
  if (!w) return;
  CaretWindowChanged(h, true);
  KillTimersOf(h);
  DropQueuedFor(h);
  DestroyMenusOf(w);
  Unlink(w);
  Windows().Remove(h.value);
}

}  // namespace

HandleTable<Wnd>& Windows() { return g_windows.table; }

Wnd* GetWnd(HWND hwnd) { return hwnd ? g_windows.table.Get(hwnd.value) : nullptr; }

Wnd* Desktop() {
  Wnd* d = GetWnd(g_windows.desktop);
  // Refreshed on each call, so the desktop rectangle follows the current screen metrics.
  d->rect = d->client = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return d;
}

bool IsTopLevel(const Wnd* w) { return w->parent == g_windows.desktop; }

POINT ClientOrigin(const Wnd* w) {
  POINT o{0, 0};
  while (w && w->self != g_windows.desktop) {
    // Client rectangles are relative to the parent's client area, so the offsets add up. A child
    // client at (10, 20) in a top-level client at (104, 123) starts at (114, 143) on the screen.
    o.x += w->client.left;
    o.y += w->client.top;
    w = GetWnd(w->parent);
  }
  return o;
}

RECT ScreenWindowRect(const Wnd* w) {
  RECT r = w->rect;
  if (Wnd* p = GetWnd(w->parent)) {
    POINT o = ClientOrigin(p);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

RECT ScreenClientRect(const Wnd* w) {
  RECT r = w->client;
  if (Wnd* p = GetWnd(w->parent)) {
    POINT o = ClientOrigin(p);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

HWND TopLevelOf(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  while (w && !IsTopLevel(w) && w->self != g_windows.desktop) w = GetWnd(w->parent);
  // The desktop itself, like a dead handle, has no top-level window and gives null.
  return w && w->self != g_windows.desktop ? w->self : HWND();
}

bool ReallyVisible(const Wnd* w) {
  for (; w; w = GetWnd(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (w->self == g_windows.desktop) return true;
  }
  // The chain of parents broke off before reaching the desktop, so the window cannot be on the
  // screen.
  return false;
}

std::vector<HWND> Subtree(HWND root) {
  std::vector<HWND> out;
  std::vector<HWND> stack{root};
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Wnd* w = GetWnd(h);
    if (!w) continue;
    out.push_back(h);
    // Push bottom-most first so the top child comes out first.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

void SetTextDirect(Wnd* w, const char* text) { w->text = text ? text : ""; }

}  // namespace win::user

using namespace win::user;

HWND GetDesktopWindow() { return Desktop()->self; }

BOOL IsWindow(HWND hwnd) { return GetWnd(hwnd) != nullptr; }

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, class_name, title, style, x, y, cx, cy, parent, menu_or_id, instance,
                        param);
}

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menu_or_id, HINSTANCE instance,
                    LPVOID param) {
  if (!class_name) return HWND();
  WndClass* cls = nullptr;
  if (IS_INTRESOURCE(class_name)) {
    WNDCLASS probe;
    // A class given by number is first resolved to its name, which FindClass needs.
    if (GetClassInfo(instance, class_name, &probe)) cls = FindClass(probe.lpszClassName);
  } else {
    cls = FindClass(class_name);
  }
  if (!cls) return HWND();

  Wnd* desktop = Desktop();
  HWND owner;
  if (style & WS_CHILD) {
    if (!GetWnd(parent)) return HWND();
  } else {
    if (parent && !GetWnd(parent)) return HWND();
    // For a window that is not a child, the parent argument names the owner. Passing a control
    // inside a dialog makes the whole dialog the owner, and the real parent is the desktop.
    owner = parent ? TopLevelOf(parent) : HWND();
    parent = desktop->self;
  }

  auto wp = std::make_unique<Wnd>();
  Wnd* w = wp.get();
  HWND hwnd(Windows().Add(std::move(wp)));
  if (!hwnd) return HWND();
  w->self = hwnd;
  w->cls = cls;
  w->proc = cls->proc;
  w->ex_style = ex_style;
  w->parent = parent;
  w->owner = owner;
  w->instance = instance;
  w->text = title ? title : "";
  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  if (overlapped) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  // These bits are held back until the ShowWindow calls at the end, which would otherwise take the
  // window as already shown, maximised or minimised.
  w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  if (style & WS_CHILD) {
    w->id = menu_or_id.value;
  } else {
    w->menu = menu_or_id;
    // Without a menu of its own the window takes its class's.
    if (!w->menu && !cls->menu_name.empty()) w->menu = LoadMenu(cls->instance, cls->menu_name.c_str());
    else if (!w->menu && cls->menu_id) w->menu = LoadMenu(cls->instance, MAKEINTRESOURCE(cls->menu_id));
  }

  // Only x and cx are tested for the default; y and cy are then replaced along with them.
  bool pos_default = x == CW_USEDEFAULT;
  bool size_default = cx == CW_USEDEFAULT;
  if (overlapped) {
    DefaultPlacement(x, y, cx, cy, pos_default, size_default);
  } else {
    if (pos_default) x = y = 0;
    if (size_default) cx = cy = 0;
  }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  if (overlapped || (style & WS_THICKFRAME)) {
    MINMAXINFO mmi;
    mmi.ptMaxSize = {GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME),
                     GetSystemMetrics(SM_CYSCREEN) + 2 * GetSystemMetrics(SM_CYFRAME)};
    mmi.ptMaxPosition = {-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    // Sent before WM_NCCREATE, so a window procedure must cope with it as its first message.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, PtrToLParam(&mmi));
    if (!GetWnd(hwnd)) return HWND();
    cx = std::min(cx, mmi.ptMaxTrackSize.x);
    cy = std::min(cy, mmi.ptMaxTrackSize.y);
  }
  w->rect = {x, y, x + cx, y + cy};
  w->client = w->rect;
  w->normal = w->rect;
  Wnd* pw = GetWnd(parent);
  // New windows start at the top of their siblings, and are linked before WM_NCCREATE so that
  // handlers can find them in the tree.
  pw->children.insert(pw->children.begin(), hwnd);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu_or_id;
  cs.hwndParent = (style & WS_CHILD) ? parent : owner;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.style = style;
  cs.lpszName = title;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  if (!SendMessage(hwnd, WM_NCCREATE, 0, PtrToLParam(&cs))) {
    if (GetWnd(hwnd)) DestroyWindow(hwnd);
    return HWND();
  }
  if (!(w = GetWnd(hwnd))) return HWND();
  RecalcClient(w);
  // WM_CREATE refuses with -1, whereas WM_NCCREATE refuses with 0.
  if (SendMessage(hwnd, WM_CREATE, 0, PtrToLParam(&cs)) == -1) {
    if (GetWnd(hwnd)) DestroyWindow(hwnd);
    return HWND();
  }
  if (!(w = GetWnd(hwnd))) return HWND();
  w->created = true;
  SendSizeAndMove(w, SIZE_RESTORED);
  if (!(w = GetWnd(hwnd))) return HWND();
  if (style & WS_MINIMIZE) {
    ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
    // The window is minimised first and then hidden, so it keeps the minimised state without
    // staying on the screen.
    if (!(style & WS_VISIBLE)) ShowWindow(hwnd, SW_HIDE);
  } else if (style & WS_MAXIMIZE) {
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    if (!(style & WS_VISIBLE)) ShowWindow(hwnd, SW_HIDE);
  } else if (style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOW);
  }
  return GetWnd(hwnd) ? hwnd : HWND();
}

BOOL DestroyWindow(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  if (!w || hwnd == Desktop()->self || w->destroying) return FALSE;
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Hiding sends messages, and a handler may have destroyed the window or begun to.
  if (!(w = GetWnd(hwnd)) || w->destroying) return FALSE;
  w->destroying = true;
  // Owned windows go first.
  std::vector<HWND> owned;
  // Owned windows are collected before any is destroyed, since destroying them removes entries
  // from the table being walked.
  Windows().ForEach([&](uint16_t h, const Wnd& o) {
    if (o.owner == hwnd && !o.destroying) owned.push_back(HWND(h));
  });
  for (HWND o : owned) DestroyWindow(o);
  ForgetWindowInFocus(hwnd);
  if (IsTopLevel(w)) ActivateAnother(hwnd);
  // WM_DESTROY goes through the tree before FreeTree removes any of it, so handlers can still
  // reach the other windows there.
  SendDestroy(hwnd);
  FreeTree(hwnd);
  return TRUE;
}
