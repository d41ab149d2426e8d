// The windows of documents: looking them up by document, name and
// worksheet, renaming them, closing a chart's spreadsheet windows, reopening
// the windows a document was saved with, and selecting whole pages.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/HandleList.h"
#include "base/LittleEndian.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "shell/PageWindow.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Saved window records: the size word, the kind byte, the placement, and
// for spreadsheet windows the worksheet and its display state.
constexpr int kRecordMin = 24;
constexpr int kSheetRecordMin = 52;
constexpr uint8_t kRecordChart = 1;
constexpr uint8_t kRecordSheet = 2;

bool SameText(const char* a, const char* b) { return lstrcmpi(a, b) == 0; }

// A placement read back: unknown show commands show normally, and a normal
// rectangle that lies outside the MDI client's area (or has no size) is
// moved into it.
WINDOWPLACEMENT PlacementOf(const uint8_t* r) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  wp.flags = WPF_SETMINPOSITION;
  const UINT show = GetU16(r + 6);
  wp.showCmd = static_cast<uint16_t>(show <= SW_RESTORE ? show : SW_SHOWNORMAL);
  wp.ptMinPosition = POINT16{GetI16(r + 8), GetI16(r + 10)};
  wp.ptMaxPosition = POINT16{GetI16(r + 12), GetI16(r + 14)};
  RECT n{GetI16(r + 16), GetI16(r + 18), GetI16(r + 20), GetI16(r + 22)};
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (HWND client = AppMdiClient()) GetClientRect(client, &area);
  const int sw = std::max<int>(area.right, 1), sh = std::max<int>(area.bottom, 1);
  const int w = std::clamp<int>(n.right - n.left, 1, sw), h = std::clamp<int>(n.bottom - n.top, 1, sh);
  n.left = std::clamp<int>(n.left, 0, sw - w);
  n.top = std::clamp<int>(n.top, 0, sh - h);
  n.right = n.left + w;
  n.bottom = n.top + h;
  wp.rcNormalPosition = RECT16{static_cast<int16_t>(n.left), static_cast<int16_t>(n.top), static_cast<int16_t>(n.right),
                               static_cast<int16_t>(n.bottom)};
  return wp;
}

// The spreadsheet window of a kind-2 record, opened with its display state;
// 0 when the worksheet is not the document's.
HWND OpenSavedSheet(ChartDoc* doc, const uint8_t* r, size_t size, const WINDOWPLACEMENT& wp) {
  if (size < kSheetRecordMin) return HWND();
  const int index = GetI16(r + 26);
  Worksheet* sheet = index >= 0 && index < kMaxWorksheets ? DocGetWorksheet(doc, index) : nullptr;
  if (!sheet) return HWND();
  CSheetWindow* object = NewSheetWindow(doc, sheet, 0, 0);
  if (!object) return HWND();
  SheetDisplayState state;
  state.table = r[29];
  std::memcpy(&state.selection, r + 30, sizeof state.selection);
  state.verticalSplit = GetI16(r + 48);
  state.horizontalSplit = GetI16(r + 50);
  char name[128] = "";
  WorksheetGetName(sheet, name, sizeof name);
  const RECT16& n = wp.rcNormalPosition;
  const RECT place{n.left, n.top, n.right, n.bottom};
  HWND window = CreateSheetMdiChild(name, &place, object);
  // The state comes from a file: a table, selection or split the worksheet
  // cannot have gives A1 of the first table instead.
  if (window && SheetWindowObject(window) == object) SetSheetDisplayState(window, state);
  return window;
}

}  // namespace

HWND FindSheetWindow(const Worksheet* sheet) {
  for (HWND c : MdiChildren())
    if (CSheetWindow* o = SheetWindowObject(c); o && SheetWindowGetWorksheet(o) == sheet) return c;
  return HWND();
}

HWND FindPageWindowByName(const char* text) {
  for (HWND c : MdiChildren()) {
    ChartDoc* doc = PageWindowDoc(c);
    if (!doc) continue;
    char name[256] = "", title[256] = "";
    GetPageWindowName(c, name, sizeof name);
    GetWindowText(c, title, sizeof title);
    if (SameText(name, text) || SameText(title, text)) return c;
  }
  return HWND();
}

void CloseAttachedSheetWindows(HWND chart_window) {
  // Each close changes the children: the scan starts again after it.
  for (bool closed = true; closed;) {
    closed = false;
    for (HWND c : MdiChildren()) {
      CSheetWindow* o = SheetWindowObject(c);
      if (!o || o->pageWindow != chart_window) continue;
      SendMessage(c, WM_CLOSE, 0, 0);
      closed = IsWindow(c) == FALSE;
      break;
    }
  }
}

void ClearAttachedSheetsModified(HWND chart_window) {
  for (HWND c : MdiChildren())
    if (CSheetWindow* o = SheetWindowObject(c); o && o->pageWindow == chart_window) SheetWindowSetModified(o, false);
}

void RestoreDocumentWindows(ChartDoc* doc) {
  if (!doc) return;
  std::vector<HGLOBAL> records;
  for (HGLOBAL n = doc->windowRecords; n; n = HandleListNext(n)) records.push_back(HandleListItem(n));
  // The first record is the window that was on top and active when saved;
  // walked last, it is made the active window again at the end.
  HWND topmost;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    DataLock<const uint8_t> r(*it);
    const size_t held = r ? GlobalSize(*it) : 0;
    if (held < kRecordMin || GetU16(r.get()) < kRecordMin || GetU16(r.get()) > held) continue;
    const size_t size = GetU16(r.get());
    const WINDOWPLACEMENT wp = PlacementOf(r.get());
    HWND window;
    const uint8_t kind = r.get()[2];
    if (kind == kRecordChart) {
      window = doc->window;
      if (window && records.size() > 1) BringWindowToTop(window);
    } else if (kind == kRecordSheet) {
      window = OpenSavedSheet(doc, r.get(), size, wp);
      if (window) topmost = window;
      if (wp.showCmd == SW_SHOWNORMAL) continue;
    } else {
      continue;
    }
    if (window) topmost = window;
    if (window) SetWindowPlacement(window, &wp);
  }
  if (topmost && IsWindow(topmost) && AppMdiClient()) SendMessage(AppMdiClient(), WM_MDIACTIVATE, topmost.value, 0);
  SetCurrentTool(0);
}

void SelectPageRange(HWND chart_window, int layer, int first, int last) {
  ChartDoc* doc = PageWindowDoc(chart_window);
  if (!doc) return;
  const auto in_range = [&](int page) {
    const auto number = static_cast<uint8_t>(DocPageNumberOf(doc, page));
    return number >= static_cast<uint8_t>(first) && number <= static_cast<uint8_t>(last);
  };
  if (layer == 0) {
    HGLOBAL pages = DocPageSelection(doc);
    int count = 0;
    DocPageCount(doc, &count);
    for (int page = 0; page < count; ++page)
      if (in_range(page)) HandleListSelect(&pages, HGLOBAL::FromWord(static_cast<uint16_t>((page << 8) | 1)), HLS_ADD);
    DocSetSelectedPages(doc, pages);
  }
  HGLOBAL selection = DocSelectionList(doc);
  const int total = DocObjectTotal(doc);
  for (int i = 0; i < total; ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjIsUndoCopy(o) || PageObjGetLayer(o) != layer || !in_range(PageObjGetPage(o))) continue;
    HandleListSelect(&selection, o, HLS_ADD);
  }
  DocSetSelectionList(doc, selection);
  const int selected = HandleListCount(selection);
  for (HGLOBAL n = selection; n; n = HandleListNext(n)) {
    HGLOBAL o = HandleListItem(n);
    PageObjSetFlags(o, PageObjGetFlags(o) | (selected > 1 ? OF_MULTI_SELECTED : OF_SELECTED));
  }
  DrawSelectionMarks(chart_window, kMarkBoth);
}

void SelectPages(HWND chart_window, int first, int last) {
  ClearSelection(chart_window);
  SelectPageRange(chart_window, 0, first, last);
}
