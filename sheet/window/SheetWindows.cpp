// Making spreadsheet windows: the window object bound to its document and
// worksheet, and the MDI child that shows it.
#include <cstring>
#include <new>

#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/MdiChildren.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "win/kernel.h"

namespace {

// The title shown for a path: after the drive, then after the last folder.
const char* SheetTitlePart(const char* text) {
  // "C:\DATA\A.DAT" gives "A.DAT" and "C:A.DAT" also gives "A.DAT". A text with neither a colon
  // nor a leading backslash comes back whole, even with backslashes inside. The result points into
  // the given text, so it lasts as long as that does.
  const char* colon = std::strchr(text, ':');
  if (!colon && text[0] != '\\') return text;
  const char* name = colon ? colon + 1 : text;
  if (const char* slash = std::strrchr(name, '\\')) name = slash + 1;
  return name;
}

// Each new window one caption button and frame further in, until that passes
// half the client: then the system's default place.
void CascadePlace(MDICREATESTRUCT* mdi, HWND client) {
  RECT r;
  GetClientRect(client, &r);
  HWND entry = GetDlgItem(AppFrame(), IDC_ENTRY_BAR);
  if (entry && !IsWindowVisible(entry)) r.bottom -= kEntryBarHeight;  // it appears on activation
  // The count of present children is the step number. With 22 pixels for caption button and frame,
  // the first window starts at 0 and the third at 44, each reaching to the client's lower right
  // corner.
  int n = CountMdiChildren(client);
  int x = n * (GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME));
  int y = n * (GetSystemMetrics(SM_CYSIZE) + GetSystemMetrics(SM_CYFRAME));
  if (x > r.right / 2 || y > r.bottom / 2) {
    mdi->x = mdi->y = mdi->cx = mdi->cy = CW_USEDEFAULT;
    return;
  }
  mdi->x = x;
  mdi->y = y;
  mdi->cx = r.right - x;
  mdi->cy = r.bottom - y;
}

}  // namespace

// The caller owns the returned object until a window takes it over; the window deletes it when it
// is destroyed. Null means that memory ran out or binding failed, and nothing is left behind.
CSheetWindow* NewSheetWindow(ChartDoc* doc, Worksheet* sheet, int bound_curve, int data_side) {
  CSheetWindow* object;
  try {
    object = new CSheetWindow;
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return nullptr;
  }
  if (!SheetWindowBind(object, doc, sheet, bound_curve, data_side)) {
    delete object;
    return nullptr;
  }
  return object;
}

bool SheetWindowBind(CSheetWindow* object, ChartDoc* doc, Worksheet* sheet, int bound_curve, int data_side) {
  if (!object || !doc) return false;
  object->document = doc;
  object->pageWindow = DocGetWindow(doc);
  object->boundCurve = static_cast<uint16_t>(bound_curve);
  // Without a bound curve the data side keeps the value it had.
  if (bound_curve) object->dataSide = static_cast<uint8_t>(data_side);
  if (!sheet) {
    char name[64];
    MakeWorksheetName(doc, name, sizeof name);
    sheet = WorksheetCreate(name, kDataFileNative, 1);
    int index;
    if (!sheet || !DocAddWorksheet(doc, &index, sheet, name)) {
      // The document did not take the sheet, so it is still ours to delete.
      if (sheet) WorksheetDelete(sheet);
      NoMemoryMessage();
      return false;
    }
    sheet->file_type = kNoDataFile;
  }
  object->worksheet = sheet;
  return true;
}

HWND CreateSheetMdiChild(const char* title, const RECT* place, CSheetWindow* object) {
  HWND client = AppMdiClient();
  if (!client || !object) return HWND();
  MDICREATESTRUCT mdi;
  mdi.szClass = "ZCMDISpread";
  mdi.szTitle = SheetTitlePart(title ? title : "");
  mdi.hOwner = AppInstance();
  mdi.lParam = reinterpret_cast<LPARAM>(object);
  if (place) {
    mdi.x = place->left;
    mdi.y = place->top;
    mdi.cx = place->right - place->left;
    mdi.cy = place->bottom - place->top;
  } else {
    CascadePlace(&mdi, client);
  }
  // WM_CREATE runs inside this call and stores the object in the window, so mdi and the title need
  // to last no longer than the call.
  HWND window = HWND(static_cast<uint16_t>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi))));
  if (!window) return HWND();
  // If the window did not take up this object it is told to close. The message is posted, so the
  // handle returned is still valid at that moment.
  if (SheetWindowObject(window) != object) {
    PostMessage(window, WM_CLOSE, 0, 0);
    return window;
  }
  ValidateRect(window, nullptr);
  return window;
}

bool SheetWindowSetModified(CSheetWindow* object, bool flag) {
  if (!SheetWindowSetModifiedBit(object, flag)) return false;
  // Setting the mark passes it on to the document; clearing it here leaves the document's mark
  // alone.
  if (flag && object->document) DocSetModified(object->document, 1);
  return true;
}

CSheetWindow* SheetWindowObject(HWND window) {
  // The kind is checked before the object slot is read, because that pointer is a CSheetWindow
  // just for windows of the sheet kind.
  if (!window || !IsWindow(window) || GetWindowLong(window, CHILD_LONG_KIND) != KIND_SHEET) return nullptr;
  return reinterpret_cast<CSheetWindow*>(GetWindowLong(window, CHILD_LONG_OBJECT));
}

CSheetWindow* SheetWindowWithWorksheet(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  return object && object->worksheet ? object : nullptr;
}

CellRange SheetSelectedRange(const CSheetWindow& object) {
  CellRange r{};
  SelectionToRange(object.selection, &r);
  return r;
}
