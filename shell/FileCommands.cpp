/*
 * Opens, saves and closes charts and data files for the frame and its child windows. Opening
 * settles a path and a type first; the type's window kind then leads either to a new chart
 * document or to a worksheet added to the current chart's document. Saving starts from a child
 * window: a spreadsheet window writes its worksheet's data file, while a chart window rebuilds its
 * window records and writes the whole document. A chart needs a name before it can be written, so
 * the name dialog runs ahead of the save.
 */
#include "shell/FileCommands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/TextRoutines.h"
#include "base/WaitCursor.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "docio/DataFile.h"
#include "docio/DocumentFile.h"
#include "docio/FileDialogs.h"
#include "docio/OlderChart.h"
#include "docio/WorksheetSection.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FileTypes.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "ui/DialogLook.h"
#include "win/commdlg.h"
#include "win/kernel/Files.h"
#include "win/user.h"

namespace {

constexpr int kFileBuffer = 256;
constexpr int kTitleBuffer = 128;
constexpr int kFirstPaneId = 10;
DWORD g_allTypesFilter = 6;

// Changes only a to z; accented letters and other bytes pass through as they are, whatever the
// locale.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

ChartDoc* ChartDocOf(HWND chart) { return chart ? PageWindowDoc(chart) : nullptr; }

// An untouched first chart gives way to a document opened beside it.
void CloseUntouchedFirstChart() {
  // Every test must pass before the window is closed: a single MDI child, a chart document in it,
  // no changes, no stored name, and the caption of the first untitled chart. A later untitled
  // chart, whose caption ends in another number, stays open.
  HWND client = AppMdiClient();
  if (CountMdiChildren(client) != 1) return;
  HWND only = GetWindow(client, GW_CHILD);
  ChartDoc* doc = ChartDocOf(only);
  if (!doc || DocIsModified(doc) || doc->title[0]) return;
  char title[256] = "";
  GetWindowText(only, title, sizeof title);
  const std::string first = std::string(UntitledBase()) + "1";
  if (lstrcmpi(title, first.c_str()) == 0) SendMessage(only, WM_CLOSE, 0, 0);
}

// Until the page window exists the document belongs to this function, so both later failure paths
// empty and delete it.
int OpenChartFile(const char* path, char* title) {
  ChartDoc* doc = NewChartDoc(path, 1);
  if (!doc) return 0;
  if (!OpenDocumentFile(path, title, doc)) {
    DocDeleteContents(doc);
    delete doc;
    return 0;
  }
  // Must run before the new window is made: the check wants exactly one MDI child, and afterwards
  // the count would be 2 and the old chart would stay.
  CloseUntouchedFirstChart();
  if (!CreatePageWindow(doc, doc->path, title)) {
    DocDeleteContents(doc);
    delete doc;
    return 0;
  }
  // The path joins the recent files only now, so a file that failed to open is not listed.
  AddRecentFile(path);
  UpdateRecentFileMenu();
  RestoreDocumentWindows(doc);
  DrawMenuBar(AppFrame());
  return 1;
}

int SaveSheetWindow(HWND window, CSheetWindow* object) {
  Worksheet* ws = SheetWindowGetWorksheet(object);
  if (!ws) return 0;
  WaitCursor wait;
  WorksheetMergeOverlays(ws);
  SheetWindowSetModified(object, true);
  int result = WriteDataFile(ws->path, ws);
  InvalidateRect(window, nullptr, FALSE);
  return result;
}

}  // namespace

// Starts from an empty list and walks the MDI children in z-order. A chart window counts when it
// shows this document, a spreadsheet window when its worksheet is found in it; others are skipped.
// Running out of memory leaves the records made so far in the list.
void BuildWindowRecords(ChartDoc* doc) {
  HandleListFreeAll(&doc->windowRecords);
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    HGLOBAL record;
    CSheetWindow* sheet = SheetWindowObject(c);
    int index = 0;
    if (PageWindowDoc(c) == doc) {
      GetWindowPlacement(c, &wp);
      record = BuildChartWindowRecord(doc, wp);
    } else if (sheet && sheet->document == doc && DocWorksheetIndex(doc, sheet->worksheet, &index)) {
      // The panes have the child ids 10 to 13; one that does not exist is passed on as null.
      const SheetPane* panes[4];
      for (int i = 0; i < 4; ++i) {
        HWND pane = GetDlgItem(c, kFirstPaneId + i);
        panes[i] = pane ? SheetPaneRecord(pane) : nullptr;
      }
      GetWindowPlacement(c, &wp);
      record = BuildSheetWindowRecord(wp, index, *sheet, panes);
    } else {
      continue;
    }
    // An appended record belongs to the list; one that could not be appended is still owned here
    // and has to be freed.
    if (!record || !HandleListAppend(&doc->windowRecords, record)) {
      if (record) GlobalFree(record);
      NoMemoryMessage();
      return;
    }
  }
}

// With a path, the type stays at kFileTypeDocument; without one, the filter picked in the dialog
// decides it, not the extension of the chosen name.
int OpenDocumentCommand(int allTypes, const char* path) {
  char file[kFileBuffer] = "", title[kFileBuffer] = "";
  int type = kFileTypeDocument;
  if (path) {
    lstrcpyn(file, path, sizeof file);
    lstrcpyn(title, FileNamePart(path), sizeof title);
  } else {
    const UINT filter = allTypes ? IDS_FILTER_ALL_DOCUMENTS : IDS_FILTER_CHARTS;
    DWORD index = 0;
    if (!ShowOpenFileDialog(AppFrame(), filter, file, title, nullptr, "QDX", &index)) return 0;
    type = FileTypeOfFilter(filter, index);
    if (allTypes) g_allTypesFilter = index;
  }
  lstrcpyn(title, Upper(title).c_str(), sizeof title);
  WaitCursor wait;
  switch (FileKindOfType(type)) {
    case kChartWindowKind: return OpenChartFile(file, title);
    case kSheetWindowKind: return OpenSpreadsheetFile(AppCurrentChart(), file, type);
    default: return 0;
  }
}

Worksheet* LoadDataFileSheet(ChartDoc* doc, const char* path, int type, int* index) {
  if (!doc || !path) return nullptr;
  WaitCursor wait;
  // The file is read before the worksheet joins the document, so a failed read only has to delete
  // the worksheet.
  Worksheet* ws = WorksheetCreate(path, static_cast<uint8_t>(type), 0);
  if (!ws) {
    WarningId(IDS_NO_MEMORY);
    return nullptr;
  }
  if (!ReloadLinkedData(ws)) {
    WorksheetDelete(ws);
    return nullptr;
  }
  // A second worksheet of the same file is "path;2", then ";3" ...
  std::string name = path;
  // Takes the first free number, so gaps are filled: with "A.DAT" and "A.DAT;3" present, the next
  // name is "A.DAT;2". The worksheet itself was created with the plain path.
  for (int n = 2; DocFindWorksheet(doc, name.c_str()); ++n) name = std::string(path) + ";" + std::to_string(n);
  if (!DocAddWorksheet(doc, index, ws, name.c_str())) {
    // A refused worksheet is not the document's: nothing may read it.
    WorksheetDelete(ws);
    return nullptr;
  }
  return ws;
}

int OpenSpreadsheetFile(HWND chart, const char* path, int type) {
  ChartDoc* doc = ChartDocOf(chart);
  if (!doc || !path) return 0;
  // A name with no known extension leaves the type at -1, which has kind 0 and is refused by the
  // next test.
  if (type < 0) type = FileTypeOfName(path);
  if (FileKindOfType(type) != kSheetWindowKind) return 0;
  int index = 0;
  Worksheet* ws = LoadDataFileSheet(doc, path, type, &index);
  if (!ws) return 0;
  DocSetModified(doc, 1);
  CSheetWindow* object = NewSheetWindow(doc, ws, 0, 0);
  if (!object) return 0;
  // The window object is still owned here when its MDI child cannot be made.
  if (!CreateSheetMdiChild(ws->name, nullptr, object)) {
    delete object;
    return 0;
  }
  return 1;
}

int OpenRecentFile(int n) {
  char path[kSettingsValueSize] = "";
  if (!ReadRecentFile(path, n) || !path[0]) return 0;
  std::string full;
  if (!win::FileExists(path, &full)) {
    WarningIdString(IDS_CANNOT_OPEN, Upper(path).c_str());
    return 0;
  }
  return OpenDocumentCommand(0, path);
}

int ChooseSavePageName(HWND chart, int keepTitle) {
  char file[kFileBuffer] = "", title[kTitleBuffer] = "";
  if (!ShowSaveFileDialog(AppFrame(), IDS_FILTER_NATIVE_CHART, file, title, "QDX")) return 0;
  const std::string shown = Upper(title);
  if (!keepTitle) SetWindowText(chart, shown.c_str());
  SetPageWindowName(chart, file);
  AddRecentFile(file);
  UpdateRecentFileMenu();
  DrawMenuBar(AppFrame());
  return 1;
}

int SaveDocumentWindow(HWND child, int /*newName*/, int noNotify) {
  if (CSheetWindow* object = SheetWindowObject(child)) return SaveSheetWindow(child, object);
  ChartDoc* doc = ChartDocOf(child);
  if (!doc || !doc->title[0]) return 0;
  // Text typed in an open editor goes onto the page first; a caption left
  // empty is dropped there, never saved.
  HWND draw = PageDrawWindow(child);
  if (HWND editor = draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND()) SendMessage(editor, WM_CLOSE, 0, 0);
  WaitCursor wait;
  // Rebuilt just before the write, so the records match the windows as they stand now.
  BuildWindowRecords(doc);
  if (!SaveDocumentFile(doc, doc->title)) return 0;
  if (!noNotify) {
    DocSetModified(doc, 0);
    ClearAttachedSheetsModified(child);
  }
  return 1;
}

int SaveChartCommand(HWND chart, int askName) {
  ChartDoc* doc = ChartDocOf(chart);
  if (!doc) return 0;
  // A chart without a name asks for one even on a plain Save; cancelling the dialog stops before
  // anything is written.
  const bool ask = askName || !doc->title[0];
  if (ask && !ChooseSavePageName(chart, 0)) return 0;
  return SaveDocumentWindow(chart, ask, 0);
}

int SaveWorksheetAs(Worksheet* ws) {
  if (!ws) return 0;
  char file[kFileBuffer] = "", title[kTitleBuffer] = "";
  // Only a native worksheet brings its own path to the dialog. One read from another format starts
  // with an empty name, so its source file is not proposed as the target for .DAT output.
  if (ws->file_type == kDataFileNative) lstrcpyn(file, ws->path, sizeof file);
  if (!ShowSaveFileDialog(AppFrame(), IDS_FILTER_DATA, file, title, "DAT")) return 0;
  WaitCursor wait;
  return WriteDataFile(file, ws);
}

int SaveCurveDataFile() {
  ChartDoc* doc = ChartDocOf(AppCurrentChart());
  HGLOBAL first = doc ? HandleListItem(DocSelectionList(doc)) : HGLOBAL();
  // With no chart or no selection the handle is null, so this test has to turn that case away too.
  if (PageObjGetKind(first) != OBJ_CURVE) return 0;
  Worksheet* ws = DocGetWorksheet(doc, DocObjectWorksheet(doc, first, 0));
  // Only a worksheet read from a .DAT file is written back to it.
  if (!ws || ws->file_type != kDataFileNative) return 0;
  WaitCursor wait;
  WorksheetMergeOverlays(ws);
  DocSetModified(doc, 1);
  return WriteDataFile(ws->path, ws);
}

void CloseAllDocuments() {
  for (;;) {
    HWND chart;
    // Each round searches from the top again, because closing a chart takes its spreadsheet
    // windows along and a remembered next window might be gone.
    for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c && !chart; c = GetWindow(c, GW_HWNDNEXT))
      if (ChartDocOf(c)) chart = c;
    if (!chart) return;
    CloseAttachedSheetWindows(chart);
    SendMessage(chart, WM_CLOSE, 0, 0);
    // WM_CLOSE was sent, not posted, so the window has already been destroyed or has stayed open.
    // Without this return a refused close would be asked again without end.
    if (IsWindow(chart)) return;  // its question was cancelled
  }
}
