// The application object and the message loop.
#include "shell/Application.h"

#include <cstring>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "sheet/window/SheetWindow.h"
#include "shell/DrawingTools.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "ui/InterfaceObjects.h"
#include "win/kernel.h"
#include "win/user/Dialog.h"
#include "win/user/Mdi.h"

namespace {
CApplication* g_theApp = nullptr;
HINSTANCE g_instance;
struct ActiveWindows {
  HWND child;
  HWND chart;
} g_active;
UINT g_barFlags;
HMENU g_contextMenu;
ModelessDialogTable g_modeless;
constexpr int kAccelTables = 4;
struct AccelTables {
  HACCEL tables[kAccelTables];
  HACCEL current;
} g_accels;
struct AppMenus {
  HMENU bars[3];
  HMENU window[3];
} g_menus;
struct AppNames {
  char caption[256];
  char docClassName[64];
  char untitledBase[64];
} g_names;
bool g_embedded;
HCURSOR g_cursors[CURSOR_COUNT];
HICON g_icons[ICON_COUNT];
// Where the Window submenu sits on the chart and the spreadsheet bars.
constexpr int kChartWindowMenu = 8, kSheetWindowMenu = 6;
}  // namespace

CApplicationBase::CApplicationBase(const char* name)
    : m_cmdLine(nullptr), m_showCmd(0), m_appName(name), m_nameBuffer{}, m_msg{}, m_flags(0) {}

BOOL CApplicationBase::InitApplication() {
  if (!m_appName) {
    LoadString(m_instance, IDS_PRODUCT_NAME, m_nameBuffer, sizeof m_nameBuffer);
    m_appName = m_nameBuffer;
  }
  return TRUE;
}

BOOL CApplicationBase::InitInstance() { return TRUE; }
BOOL CApplicationBase::PreTranslateMessage(MSG*) { return FALSE; }

int CApplicationBase::Run() {
  while (GetMessage(&m_msg, HWND(), 0, 0)) {
    if (PreTranslateMessage(&m_msg)) continue;
    TranslateMessage(&m_msg);
    DispatchMessage(&m_msg);
  }
  return ExitInstance();
}

int CApplicationBase::ExitInstance() { return 0; }

CApplication::CApplication() : CApplicationBase(nullptr) { m_flags &= ~kResourcesMade; }

CApplication::~CApplication() {
  EndSettingsBatch();  // a close that never reached ExitInstance still writes
  if (m_flags & kResourcesMade) {
    m_flags &= ~kResourcesMade;
    FreeAppResources();
  }
}

int CApplication::RunMessageLoop() { return CApplicationBase::Run(); }

BOOL CApplication::PreTranslateAppMessage(MSG* msg) {
  ModelessDialogTable& table = g_modeless;
  for (int i = 0; i < table.count; ++i)
    if (table.slots[i] && IsDialogMessage(table.slots[i], msg)) return TRUE;
  if (AppMdiClient() && TranslateMDISysAccel(AppMdiClient(), msg)) return TRUE;
  if (AppFrame() && g_accels.current && TranslateAccelerator(AppFrame(), g_accels.current, msg)) return TRUE;
  return FALSE;
}

int CApplication::ExitInstance() {
  BeginSettingsBatch();
  SaveFrameSettings();
  // A directory too long to hold, or holding a line break, keeps the old setting.
  char dir[kSettingsValueSize];
  if (CurrentDirectoryInto(dir, sizeof dir)) WriteWorkingDirSetting(dir);
  EndSettingsBatch();
  return static_cast<int>(m_msg.wParam);
}

CApplication& TheApp() {
  if (!g_theApp) g_theApp = new CApplication();
  return *g_theApp;
}

HINSTANCE AppInstance() { return g_instance; }

HWND AppActiveChild() { return g_active.child; }
HWND AppCurrentChart() { return g_active.chart; }
void NoteActiveChild(HWND child) { g_active.child = child; }
void NoteCurrentChart(HWND chart) { g_active.chart = chart; }

UINT AppBarFlags() { return g_barFlags; }
void SetBarFlags(UINT flags) { g_barFlags = flags; }

void KeepContextMenu(HMENU menu) {
  if (g_contextMenu && IsMenu(g_contextMenu)) DestroyMenu(g_contextMenu);
  g_contextMenu = menu;
}

void ForgetActiveChild(HWND child) {
  if (g_active.child == child) g_active.child = HWND();
}

void ForgetCurrentChart(HWND chart) {
  if (g_active.chart == chart) g_active.chart = HWND();
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  CApplication& app = TheApp();
  app.m_instance = instance;
  app.m_prevInstance = previous;
  app.m_cmdLine = command_line;
  app.m_showCmd = show;
  g_instance = instance;
  StartSubsystems();
  if (!previous && !app.InitApplication()) return 0;
  if (!app.InitInstance()) return 0;
  return app.Run();
}

bool ModelessDialogAdd(HWND dialog) {
  ModelessDialogTable& t = g_modeless;
  for (int i = 0; i < ModelessDialogTable::kSlots; ++i) {
    if (t.slots[i]) continue;
    t.slots[i] = dialog;
    if (i >= t.count) t.count = i + 1;
    return true;
  }
  return false;
}

void ModelessDialogRemove(HWND dialog) {
  ModelessDialogTable& t = g_modeless;
  for (int i = 0; i < t.count; ++i)
    if (t.slots[i] == dialog) t.slots[i] = HWND();
  while (t.count > 0 && !t.slots[t.count - 1]) --t.count;
}

const ModelessDialogTable& AppModelessDialogs() { return g_modeless; }

void SelectAccelTable(AccelTable table) { g_accels.current = g_accels.tables[table]; }
HACCEL AppAccelTable(AccelTable table) { return g_accels.tables[table]; }
HACCEL CurrentAccelTable() { return g_accels.current; }
void SetAccelTable(AccelTable table, HACCEL accel) { g_accels.tables[table] = accel; }

const char* AppCaption() { return g_names.caption; }
const char* AppDocClassName() { return g_names.docClassName; }
const char* UntitledBase() { return g_names.untitledBase; }
void LoadAppNames(HINSTANCE instance) {
  LoadString(instance, IDS_APP_NAME, g_names.caption, sizeof g_names.caption);
  LoadString(instance, IDS_DOC_CLASS, g_names.docClassName, sizeof g_names.docClassName);
  LoadString(instance, IDS_UNTITLED, g_names.untitledBase, sizeof g_names.untitledBase);
}

bool AppStartedEmbedded() { return g_embedded; }
void SetStartedEmbedded(bool embedded) { g_embedded = embedded; }

HCURSOR AppCursorHandle(int which) { return g_cursors[which]; }
void SetAppCursor(int which, HCURSOR cursor) { g_cursors[which] = cursor; }
HICON AppIcon(AppIconKind kind) { return g_icons[kind]; }
void SetAppIcon(AppIconKind kind, HICON icon) { g_icons[kind] = icon; }

HMENU AppMenu(AppMenuKind kind) { return g_menus.bars[kind]; }
HMENU AppWindowMenu(AppMenuKind kind) { return g_menus.window[kind]; }

void LoadAppMenus(HINSTANCE instance) {
  const int ids[] = {IDR_MENU_FRAME, IDR_MENU_CHART, IDR_MENU_SHEET};
  for (int i = 0; i < 3; ++i) g_menus.bars[i] = LoadMenu(instance, MAKEINTRESOURCE(ids[i]));
  g_menus.window[MENU_CHART] = GetSubMenu(g_menus.bars[MENU_CHART], kChartWindowMenu);
  g_menus.window[MENU_SHEET] = GetSubMenu(g_menus.bars[MENU_SHEET], kSheetWindowMenu);
}

void DestroyAppMenus() {
  for (HMENU& m : g_menus.bars) {
    if (m && IsMenu(m)) DestroyMenu(m);
    m = HMENU();
  }
  for (HMENU& m : g_menus.window) m = HMENU();
}

void DestroyApplication() {
  delete g_theApp;
  g_theApp = nullptr;
}

namespace shell::testing {
void ResetApplication() {
  DestroyApplication();
  if (AppFrame()) DestroyWindow(AppFrame());
  UnregisterAppClasses(AppInstance());
  EndCurrentTool();
  g_names = AppNames{};
  g_embedded = false;
  g_modeless = ModelessDialogTable{};
  g_accels = AccelTables{};
  g_menus = AppMenus{};
  for (HCURSOR& c : g_cursors) c = HCURSOR();
  for (HICON& i : g_icons) i = HICON();
  SetInterfaceObjects({});
  SetDisplayIC(HDC());
  SetDefaultCellSize(0, 0);
  g_instance = HINSTANCE();
  g_active = ActiveWindows{};
  g_barFlags = 0;
  g_contextMenu = HMENU();
  StartupMessageWindows() = MessageWindows{};
  AppDrawingPalette() = DrawingPalette{};
}
}  // namespace shell::testing
