// Making, naming, finding and closing chart windows.
#include <cstdio>
#include <cstring>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/TextRoutines.h"
#include "chart/ChartDoc.h"
#include "docio/ChartClipboard.h"
#include "res/misc.h"
#include "shell/FileCommands.h"
#include "shell/PageWindow.h"
#include "win/kernel.h"

namespace {

// Calls `f` on every MDI child until it answers true; answers that child.
template <typename F>
HWND FindChild(F f) {
  // Children are visited from the top of the window order down, so the first match is the topmost
  // one. A null answer means no client window or no match.
  HWND client = AppMdiClient();
  if (!client) return HWND();
  for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (f(c)) return c;
  return HWND();
}

// Windows that hold no chart document never match, even with the same title. The comparison is
// case-sensitive.
bool IsChartTitled(HWND child, const char* title) {
  if (!PageWindowDoc(child)) return false;
  char text[256] = "";
  GetWindowText(child, text, sizeof text);
  return std::strcmp(text, title) == 0;
}

}  // namespace

void MakeUntitledName(char* buffer, int size) {
  for (int n = 1;; ++n) {
    // The lowest free number wins: with UNTITLED1 and UNTITLED3 open the next name is UNTITLED2. A
    // number comes back into use once its window closes.
    std::snprintf(buffer, static_cast<size_t>(size), "UNTITLED%d", n);
    if (!FindChild([&](HWND c) { return IsChartTitled(c, buffer); })) return;
  }
}

// The caption is the title if given, else the file name of the path, else a fresh untitled name.
// Answers null after telling the user when no window could be made; the document is then still the
// caller's.
HWND CreatePageWindow(ChartDoc* doc, const char* path, const char* title) {
  char shown[256];
  if (title && *title)
    lstrcpyn(shown, title, sizeof shown);
  else if (path && *FileNamePart(path))
    lstrcpyn(shown, FileNamePart(path), sizeof shown);
  else
    MakeUntitledName(shown, sizeof shown);
  HWND client = AppMdiClient();
  HWND window;
  if (client) {
    RECT r;
    GetClientRect(client, &r);
    MDICREATESTRUCT mdi;
    mdi.szClass = "ZCMDIChild";
    mdi.szTitle = shown;
    mdi.hOwner = AppInstance();
    mdi.cx = r.right;
    mdi.cy = r.bottom;
    // The window procedure receives the document through this pointer while the window is being
    // created.
    mdi.lParam = reinterpret_cast<LPARAM>(doc);
    // Window handles are 16 bits wide here, so only the low word of the answer is the handle.
    window = HWND(static_cast<uint16_t>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi))));
  }
  if (!window) {
    MessageBoxId(HWND(), MB_ICONWARNING, IDS_NO_WINDOW_MEMORY);
    return HWND();
  }
  SendMessage(client, WM_MDISETMENU, TRUE, 0);  // the Window list shows it
  // The document keeps the path as it is; only what is shown is upper-cased.
  if (path && *path) SetPageWindowName(window, path);
  return window;
}

HWND NewUntitledChart() {
  char name[64];
  MakeUntitledName(name, sizeof name);
  ChartDoc* doc = NewChartDoc(name, 1);
  if (!doc) return HWND();
  HWND window = CreatePageWindow(doc, nullptr, name);
  // No window took the document, so it is deleted here.
  if (!window) delete doc;
  return window;
}

// Answers 1 when the window may close and 0 when it must stay. Cancel at either question keeps it
// open, and so does a save that fails or is abandoned.
int QueryClosePage(HWND window) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return 1;
  // Bit 0 of stateFlags decides whether the save question is asked.
  if (doc->session.stateFlags & 1) {
    char name[256];
    if (doc->title[0])
      lstrcpyn(name, doc->title, sizeof name);
    else
      GetWindowText(window, name, sizeof name);
    AnsiUpper(name);
    int answer = MessageBoxId(AppFrame(), MB_ICONQUESTION | MB_YESNOCANCEL, IDS_SAVE_CHANGES, name);
    if (answer == IDCANCEL) return 0;
    if (answer == IDYES && !SaveChartCommand(window, 0)) return 0;
  }
  if (ClipboardHoldsWindowData(window)) {
    char title[256] = "";
    GetWindowText(window, title, sizeof title);
    const int answer = MessageBoxId(AppFrame(), MB_ICONQUESTION | MB_YESNOCANCEL, IDS_SAVE_CLIPBOARD, title);
    if (answer == IDCANCEL) return 0;
    // Only No empties the clipboard. Yes leaves the data there for use after the window has
    // closed.
    if (answer == IDNO && OpenClipboard(AppFrame())) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  return 1;
}

int ClipboardHoldsWindowData(HWND window) {
  HWND owner = GetClipboardOwner();
  const bool own = owner && (owner == AppFrame() || IsChild(AppFrame(), owner));
  // The frame or one of its descendants must own the clipboard, and the copy must have come from
  // this very window.
  if (!own || !window || window != AppClipboardCopyState().window) return 0;
  return IsClipboardFormatAvailable(InternalFormat()) || IsClipboardFormatAvailable(NativeFormat()) ||
         IsClipboardFormatAvailable(CF_METAFILEPICT);
}

HWND FindPageWindow(const ChartDoc* doc) {
  // The null test matters because a child without a chart also answers null, and would otherwise
  // match a null document.
  return FindChild([&](HWND c) { return doc && PageWindowDoc(c) == doc; });
}
