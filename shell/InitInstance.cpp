// Start-up: the application's shared resources, the frame and its first
// commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/FillBitmaps.h"
#include "base/IntlSettings.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/TextRoutines.h"
#include "chart/ChartDoc.h"
#include "dialogs/CurrentAttrs.h"
#include "dialogs/DefaultRecords.h"
#include "docio/DocumentFile.h"
#include "docio/ExchangeState.h"
#include "docio/FileDialogs.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "shell/AppOptions.h"
#include "shell/Application.h"
#include "shell/DrawingTools.h"
#include "shell/FileCommands.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/ReplaceFile.h"

namespace {

// The splash window, null while none is up. Fail and the end of a normal start both take it down.
HWND g_splash;

// Fills a slot only when it is empty, so a second call loads nothing again. A cursor that cannot
// be loaded is replaced by the arrow.
void LoadCursorOnce(int slot, HINSTANCE instance, LPCSTR name) {
  if (!AppCursorHandle(slot)) {
    HCURSOR c = LoadCursor(instance, name);
    SetAppCursor(slot, c ? c : LoadCursor(HINSTANCE(), IDC_ARROW));
  }
}

void LoadSharedCursors(HINSTANCE instance) {
  LoadCursorOnce(CURSOR_ARROW, HINSTANCE(), IDC_ARROW);
  LoadCursorOnce(CURSOR_WAIT, HINSTANCE(), IDC_WAIT);
  LoadCursorOnce(CURSOR_CROSS, HINSTANCE(), IDC_CROSS);
  LoadCursorOnce(CURSOR_SIZENS, HINSTANCE(), IDC_SIZENS);
  LoadCursorOnce(CURSOR_SIZEWE, HINSTANCE(), IDC_SIZEWE);
  LoadCursorOnce(CURSOR_SIZENESW, HINSTANCE(), IDC_SIZENESW);
  LoadCursorOnce(CURSOR_SIZENWSE, HINSTANCE(), IDC_SIZENWSE);
  // The order is fixed by the slots: ids[0], IDCUR_MOVE, goes to CURSOR_10 and ids[8],
  // IDCUR_ROTATE, to CURSOR_10 + 8. Inserting an id in the middle would shift the cursors after
  // it.
  const int ids[] = {IDCUR_MOVE,  IDCUR_EXPLORE, IDCUR_ZOOM,    IDCUR_CELLS, IDCUR_VSPLIT,
                     IDCUR_HSPLIT, IDCUR_TEXT,   IDCUR_CAPTION, IDCUR_ROTATE};
  for (int i = 0; i < 9; ++i) LoadCursorOnce(CURSOR_10 + i, instance, MAKEINTRESOURCE(ids[i]));
}

// Makes the pens, fonts, fill bitmaps and icon that the windows share. It must run before
// ComputeSheetMetrics, which measures with the normal font made here.
void CreateInterfaceObjects(HINSTANCE instance) {
  SetDisplayIC(CreateIC("DISPLAY", nullptr, nullptr, nullptr));
  InterfaceObjects made;
  made.dottedPen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  made.thickPen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  made.lightGreyPen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  made.greyPen = CreatePen(PS_SOLID, 1, RGB(127, 127, 127));
  LOGFONT system_font{};
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof system_font, &system_font);
  LOGFONT lf;
  InitDefaultFont(&lf);
  // A negative lfHeight asks for a character height, without the internal leading, whatever sign
  // the system font reports: 12 and -12 both give -12.
  lf.lfHeight = static_cast<int16_t>(-std::abs(system_font.lfHeight));
  lf.lfWeight = 400;
  StartupMessageWindows().normal_font = CreateFontIndirect(&lf);
  // The same LOGFONT serves again, so the bold font differs from the normal one in weight alone.
  lf.lfWeight = 700;
  made.boldFont = CreateFontIndirect(&lf);
  SetInterfaceObjects(made);
  LoadFillBitmaps();
  ReadDisplayResolution();
  SetAppIcon(ICON_GALLERY, LoadIcon(instance, MAKEINTRESOURCE(IDI_GALLERY)));
}

// The drawing state starts clear, its pen and brush to be made at first use.
void ResetDrawingState() {
  AppDrawState() = DrawState{};
  AppDrawState().penDirty = AppDrawState().brushDirty = 1;
}

// The startup directory is noted first, because the working directory setting, when there is one,
// then changes the current directory.
void ReadDirectories() {
  char dir[kSettingsValueSize];
  if (CurrentDirectoryInto(dir, sizeof dir)) SetStartupDirectory(dir);
  char home[kSettingsValueSize], working[kSettingsValueSize];
  ReadDirectorySetting(home, IDS_HOME_DIR_KEY);
  if (ReadDirectorySetting(working, IDS_WORKING_DIR_KEY) > 0) SetCurrentDirectory(working);
}

// A save killed before its rename leaves its temporary beside the file it
// was to replace. At start the folders the program knows of lose theirs: the
// settings file's, the current one, the recent files' and the folder of the
// file named on the command line.
void RemoveTemporariesOfKilledSaves(const std::string& command_file) {
  std::vector<std::string> folders;
  // Collects the host folder of a DOS path, the parent folder for a file. Paths that cannot be
  // mapped are skipped, and a folder already listed is not added twice, so each is swept once.
  auto add = [&folders](const char* dos, bool isFile) {
    std::optional<std::string> host = win::HostPath::ToHost(dos);
    if (!host || host->empty()) return;
    std::string folder = isFile ? std::filesystem::path(*host).parent_path().string() : *host;
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  };
  char path[kSettingsValueSize];
  // Cleared first, so a call that writes nothing reads as no settings file.
  path[0] = 0;
  GetSettingsFilePath(path);
  if (path[0]) add(path, true);
  // ReadDirectories has run by now, so this is the configured working directory if one could be
  // set.
  if (CurrentDirectoryInto(path, sizeof path)) add(path, false);
  for (int n = 0; n < kRecentFiles; ++n)
    if (ReadRecentFile(path, n) > 0) add(path, true);
  if (!command_file.empty()) add(command_file.c_str(), true);
  for (const std::string& folder : folders) win::kernel::RemoveStaleTemporariesIn(folder);
}

bool LoadAcceleratorTables(HINSTANCE instance) {
  // Loaded in this order; any missing one ends start-up.
  const struct {
    int id;
    AccelTable slot;
  } order[] = {{IDR_ACCEL_FULL, ACCEL_FULL},
               {IDR_ACCEL_FIELDS, ACCEL_FIELD},
               {IDR_ACCEL_TEXT, ACCEL_EDITOR},
               {IDR_ACCEL_CELLS, ACCEL_POINTING}};
  for (const auto& t : order) {
    HACCEL a = LoadAccelerators(instance, MAKEINTRESOURCE(t.id));
    if (!a) return false;
    SetAccelTable(t.slot, a);
  }
  // The full table becomes current only after all four have loaded.
  SelectAccelTable(ACCEL_FULL);
  return true;
}

// Sizes a default cell from the normal font: ten digits wide plus 4, and one text line plus 4
// high. With a "0" 7 pixels wide and a text height of 16 that gives 74 by 20. Without a display
// context the size set before stays.
void ComputeSheetMetrics() {
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, AppMessageWindows().normal_font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE zero{};
  GetTextExtentPoint(dc, "0", 1, &zero);
  SetDefaultCellSize(10 * zero.cx + 4, tm.tmHeight + 4);
  // The shared font must be out of the context before the context is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
}

// Takes down the splash, if one is up, and gives the FALSE that InitInstance returns. It does not
// touch the frame.
BOOL Fail() {
  if (g_splash && IsWindow(g_splash)) DestroyWindow(g_splash);
  g_splash = HWND();
  return FALSE;
}

// The document named on the command line in its chart window: 1, 0 when it
// could not be read (nothing is left of it), -1 when no window could show it;
// `opened` gets the document shown.
int OpenCommandLineDocument(const std::string& word, ChartDoc** opened) {
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  ChartDoc* doc = NewChartDoc(word.c_str(), 1);
  char title[256];
  lstrcpyn(title, FileNamePart(word.c_str()), sizeof title);
  const int read = doc && OpenDocumentFile(word.c_str(), title, doc);
  SetCursor(old);
  if (read && CreatePageWindow(doc, doc->path, title)) {
    *opened = doc;
    return 1;
  }
  // Reached when reading failed or no window could be made; either way the document has no window
  // to own it, so its contents and then the object itself go here.
  if (doc) {
    DocDeleteContents(doc);
    delete doc;
  }
  // The caller treats the two differently: 0 goes on to an empty chart, -1 ends start-up.
  return read ? -1 : 0;
}

}  // namespace

// The base class's result is not used. A refusal by CheckPreviousInstance ends start-up before
// RegisterAppClasses runs.
BOOL CApplication::InitApplication() {
  CApplicationBase::InitApplication();
  if (!CheckPreviousInstance(m_instance)) return FALSE;
  return RegisterAppClasses(m_instance) ? TRUE : FALSE;
}

// Runs in a fixed order: names and command line, shared resources, directories and settings, the
// frame, accelerators and metrics, then the document. The frame is created without WS_VISIBLE and
// shown only at the end, when its first chart is already in place. FALSE means start-up failed.
BOOL CApplication::InitInstance() {
  HINSTANCE inst = m_instance;
  // Set before anything is made, so it also holds when a later step fails.
  m_flags |= kResourcesMade;
  LoadAppNames(inst);

  CommandLine cmd = ParseCommandLine(m_cmdLine);
  SetStartedEmbedded(cmd.embedding);
  // The splash shows only on a plain start, not when a file is named or the program is started for
  // embedding.
  if (!cmd.embedding && cmd.file.empty()) g_splash = ShowSplash();

  LoadAppMenus(inst);
  LoadSharedCursors(inst);
  CreateInterfaceObjects(inst);
  ResetDrawingState();
  CreateAppIntlSettings();
  ReadDirectories();

  g_appOptions = LoadSettings();
  if (!g_appOptions) return Fail();
  RemoveTemporariesOfKilledSaves(cmd.file);
  LoadFrameSettings();
  GfxClearExtents();
  FillDefaultRecords();
  ResetCurrentAttrs();  // the current attributes start from the defaults just filled

  const FramePlacement& place = AppFramePlacement();
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  if (LoadMaximizeSetting()) style |= WS_MAXIMIZE;
  const RECT at = FramePlacementOnScreen(place);
  // CreateWindow reads the last two as width and height, so `at` must carry extents in right and
  // bottom, not corner coordinates.
  HWND frame = CreateWindow("ZCFrame", AppCaption(), style, at.left, at.top, at.right, at.bottom, HWND(),
                            AppMenu(MENU_FRAME), inst, nullptr);
  // The MDI client is needed as much as the frame: chart windows live in it.
  if (!frame || !AppMdiClient()) return Fail();

  SetAppDefaultWorksheet(CreateDefaultWorksheet());
  if (!LoadAcceleratorTables(inst)) return Fail();
  ComputeSheetMetrics();
  DragAcceptFiles(frame, TRUE);

  bool opened = false;
  ChartDoc* opened_doc = nullptr;
  if (!cmd.file.empty()) {
    std::string full;
    if (win::FileExists(cmd.file.c_str(), &full)) {
      // The full path goes to g_serverPathBuffer, while the document is opened by the name as it
      // was given.
      win::FormatN(g_serverPathBuffer, sizeof g_serverPathBuffer, "%s", full.c_str());
      const int read = OpenCommandLineDocument(cmd.file, &opened_doc);
      if (read < 0) {
        DestroyWindow(frame);
        return Fail();
      }
      opened = read > 0;
    } else {
      // A start for embedding stays silent about a missing file.
      if (!cmd.embedding) {
        std::string text = "File " + cmd.file + " not found.";
        MessageBox(frame, text.c_str(), AppCaption(), MB_OK);
      }
    }
  }

  // Without a document read from the command line, an empty chart.
  if (!opened && !cmd.embedding && !NewUntitledChart()) {
    DestroyWindow(frame);
    return Fail();
  }
  MakeFileDialogHook();

  if (auto show_attrs = AppFrameServices().showAttrsOnToolbar) show_attrs();

  if (cmd.embedding) {
    // Started for embedding, the frame keeps a request to be minimized; any other, such as
    // SW_SHOWNORMAL, becomes SW_HIDE.
    int show = m_showCmd;
    ShowWindow(frame, show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE ? show : SW_HIDE);
  } else {
    if (g_splash && IsWindow(g_splash)) DestroyWindow(g_splash);
    g_splash = HWND();
    // The saved maximize setting wins over the show command the program was started with.
    ShowWindow(frame, LoadMaximizeSetting() ? SW_SHOWMAXIMIZED : m_showCmd);
    UpdateWindow(frame);
    SendMessage(AppMdiClient(), WM_MDITILE, 0, 0);
    // The document's saved windows come back as they were, over the tiling.
    if (opened_doc) RestoreDocumentWindows(opened_doc);
    SendMessage(AppMdiClient(), WM_MDISETMENU, TRUE, 0);  // the Window list, now that its windows show
    // The palette is the chart windows': a worksheet restored on top keeps it hidden.
    HWND active = ActiveMdiChild();
    if ((AppBarFlags() & BAR_DRAWINGTOOLS) && (!active || ChildKind(active) == KIND_CHART)) {
      ShowDrawingTools(true);
      // Focus returns to the frame after the palette has been shown.
      SetFocus(frame);
    }
    // Posted rather than sent, so it is handled once the message loop runs, after InitInstance has
    // returned. It also goes out when a named file was missing or unreadable.
    if (!opened) PostMessage(frame, WM_COMMAND, IDM_QUICKSTART_AT_START, 0);
  }
  return TRUE;
}
