// The state start-up makes for the whole program: the instance, names, menus,
// accelerator tables, modeless-dialog slots, cursors and icons, and the
// active windows.
#include "base/AppState.h"

#include "base/MessageWindows.h"
#include "res/misc.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {
HINSTANCE g_instance;
// The two can differ: when a spreadsheet is active, chart holds the window that owns it.
struct ActiveWindows {
  HWND child;
  HWND chart;
} g_active;
UINT g_barFlags;
HMENU g_contextMenu;
ModelessDialogTable g_modeless;
constexpr int kAccelTables = 4;
// current is a copy of one of the handles, not an index into tables.
struct AccelTables {
  HACCEL tables[kAccelTables];
  HACCEL current;
} g_accels;
// Both arrays are indexed by AppMenuKind. The window handles are submenus inside the bars and are
// not owned separately.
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

HINSTANCE AppInstance() { return g_instance; }

HWND AppActiveChild() { return g_active.child; }
HWND AppCurrentChart() { return g_active.chart; }
void NoteActiveChild(HWND child) { g_active.child = child; }
void NoteCurrentChart(HWND chart) { g_active.chart = chart; }

UINT AppBarFlags() { return g_barFlags; }
void SetBarFlags(UINT flags) { g_barFlags = flags; }

void KeepContextMenu(HMENU menu) {
  // IsMenu guards against a handle whose menu has already been destroyed elsewhere.
  if (g_contextMenu && IsMenu(g_contextMenu)) DestroyMenu(g_contextMenu);
  g_contextMenu = menu;
}

void ForgetActiveChild(HWND child) {
  // The comparison matters when another child has already been noted: a window that goes late must
  // not clear its successor.
  if (g_active.child == child) g_active.child = HWND();
}

void ForgetCurrentChart(HWND chart) {
  if (g_active.chart == chart) g_active.chart = HWND();
}

void SetAppInstance(HINSTANCE instance) { g_instance = instance; }

// Fills holes before growing. With slots 0 and 2 in use and count 3, a new dialog goes into slot 1
// and count stays 3.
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

// The remaining dialogs keep their slots, so a hole can stay in the middle and readers must skip
// null entries below count. Only empty slots at the end are trimmed: removing slot 2 while slot 1
// is empty and slot 0 is used brings count from 3 to 1.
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
// Replacing a table does not affect the current one until SelectAccelTable is called again.
void SetAccelTable(AccelTable table, HACCEL accel) { g_accels.tables[table] = accel; }

const char* AppCaption() { return g_names.caption; }
const char* AppDocClassName() { return g_names.docClassName; }
const char* UntitledBase() { return g_names.untitledBase; }
// LoadString cuts a name that is too long for its buffer and still terminates it.
void LoadAppNames(HINSTANCE instance) {
  LoadString(instance, IDS_APP_NAME, g_names.caption, sizeof g_names.caption);
  LoadString(instance, IDS_DOC_CLASS, g_names.docClassName, sizeof g_names.docClassName);
  LoadString(instance, IDS_UNTITLED, g_names.untitledBase, sizeof g_names.untitledBase);
}

bool AppStartedEmbedded() { return g_embedded; }
void SetStartedEmbedded(bool embedded) { g_embedded = embedded; }

// The index is not checked here or in the setter; it must be an AppCursor value below
// CURSOR_COUNT.
HCURSOR AppCursorHandle(int which) { return g_cursors[which]; }
void SetAppCursor(int which, HCURSOR cursor) { g_cursors[which] = cursor; }
HICON AppIcon(AppIconKind kind) { return g_icons[kind]; }
void SetAppIcon(AppIconKind kind, HICON icon) { g_icons[kind] = icon; }

HMENU AppMenu(AppMenuKind kind) { return g_menus.bars[kind]; }
HMENU AppWindowMenu(AppMenuKind kind) { return g_menus.window[kind]; }

void LoadAppMenus(HINSTANCE instance) {
  // The order must follow AppMenuKind, whose values index the loaded bars.
  const int ids[] = {IDR_MENU_FRAME, IDR_MENU_CHART, IDR_MENU_SHEET};
  for (int i = 0; i < 3; ++i) g_menus.bars[i] = LoadMenu(instance, MAKEINTRESOURCE(ids[i]));
  // GetSubMenu counts from zero, so position 8 is the ninth item of the chart bar. Adding or
  // removing an item before Window in the menu resource means changing these constants.
  g_menus.window[MENU_CHART] = GetSubMenu(g_menus.bars[MENU_CHART], kChartWindowMenu);
  g_menus.window[MENU_SHEET] = GetSubMenu(g_menus.bars[MENU_SHEET], kSheetWindowMenu);
}

// A menu bar attached to a window is destroyed with that window, hence the IsMenu test. The Window
// submenus go with their bars, so their handles are only cleared.
void DestroyAppMenus() {
  for (HMENU& m : g_menus.bars) {
    if (m && IsMenu(m)) DestroyMenu(m);
    m = HMENU();
  }
  for (HMENU& m : g_menus.window) m = HMENU();
}

namespace shell::testing {
// Only forgets the handles; no menu, cursor or icon is destroyed here.
void ResetAppState() {
  g_names = AppNames{};
  g_embedded = false;
  g_modeless = ModelessDialogTable{};
  g_accels = AccelTables{};
  g_menus = AppMenus{};
  for (HCURSOR& c : g_cursors) c = HCURSOR();
  for (HICON& i : g_icons) i = HICON();
  g_instance = HINSTANCE();
  g_active = ActiveWindows{};
  g_barFlags = 0;
  g_contextMenu = HMENU();
}
}  // namespace shell::testing
