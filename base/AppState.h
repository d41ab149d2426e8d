// The state the application creates at start-up and the rest of the program
// reads: the instance, its names, menus, accelerator tables, the
// modeless-dialog slots, cursors and icons, the active windows and the bars
// shown. Each is read through an accessor and written in one place. The
// frame, its client and the normal interface font are in
// base/MessageWindows.h; the shared pens and bold font in
// ui/InterfaceObjects.h; the display's information context in
// gfx/ViewMapping.h.
#pragma once

#include <cstdint>

#include "res/misc.h"
#include "win/base.h"

struct Worksheet;

// Window kinds kept in an MDI child's long 4.
constexpr int32_t KIND_CHART = 900;
constexpr int32_t KIND_SHEET = 901;
constexpr int CHILD_LONG_OBJECT = 0;
constexpr int CHILD_LONG_KIND = 4;

// Eight window slots for modeless dialogs; `count` is one past the highest
// slot in use.
struct ModelessDialogTable {
  static constexpr int kSlots = 8;
  HWND slots[kSlots];
  int count;
};
// Takes the first free slot; false when all eight are taken.
bool ModelessDialogAdd(HWND dialog);
void ModelessDialogRemove(HWND dialog);
const ModelessDialogTable& AppModelessDialogs();

// The menu bars start-up loads, one per state of the frame, and the Window
// submenus of the chart and spreadsheet bars (null for the frame's own).
enum AppMenuKind { MENU_FRAME = 0, MENU_CHART = 1, MENU_SHEET = 2 };
HMENU AppMenu(AppMenuKind kind);
HMENU AppWindowMenu(AppMenuKind kind);
// Start-up loads the menus, the exit destroys them; nothing else does.
void LoadAppMenus(HINSTANCE instance);
void DestroyAppMenus();

enum AppCursor {
  CURSOR_ARROW,
  CURSOR_WAIT,
  CURSOR_CROSS,
  CURSOR_SIZENS,
  CURSOR_SIZEWE,
  CURSOR_SIZENESW,
  CURSOR_SIZENWSE,
  CURSOR_10,
  CURSOR_11,
  CURSOR_15,
  CURSOR_16,
  CURSOR_17,
  CURSOR_18,
  CURSOR_20,
  CURSOR_21,
  CURSOR_26,
  CURSOR_COUNT
};
enum AppIconKind { ICON_CHART, ICON_SHEET, ICON_GALLERY, ICON_COUNT };

// The cursors and icons start-up loads (the window classes first, then the
// rest); only the start-up calls set them.
HCURSOR AppCursorHandle(int which);
void SetAppCursor(int which, HCURSOR cursor);
HICON AppIcon(AppIconKind kind);
void SetAppIcon(AppIconKind kind, HICON icon);

// The program's name (the frame's caption), its document class name and the
// base of untitled chart names ("Chart" for "Chart1"), loaded once at
// start-up, which alone loads them.
const char* AppCaption();
const char* AppDocClassName();
const char* UntitledBase();
void LoadAppNames(HINSTANCE instance);

// Whether the program was started to serve an embedded object ("-Embedding"
// on the command line); start-up alone sets it.
bool AppStartedEmbedded();
void SetStartedEmbedded(bool embedded);

// The instance WinMain was given; WinMain alone sets it.
HINSTANCE AppInstance();
void SetAppInstance(HINSTANCE instance);

// The active MDI child of either kind, and the chart window that is active
// or owns the active spreadsheet. The child windows note themselves as they
// are activated and forget themselves as they go; nothing else writes these.
HWND AppActiveChild();
HWND AppCurrentChart();
void NoteActiveChild(HWND child);
void NoteCurrentChart(HWND chart);
// Null again where the window was the active child or the current chart.
void ForgetActiveChild(HWND child);
void ForgetCurrentChart(HWND chart);

// The bars the user shows (BAR_* of shell/Settings.h): read when the frame is
// made, changed by the View commands and by closing the drawing tools, saved
// when the frame closes.
UINT AppBarFlags();
void SetBarFlags(UINT flags);

// The last right-button pop-up, kept while it shows; keeping another, or
// none, destroys it.
void KeepContextMenu(HMENU menu);

// The accelerator table that is current in each kind of focus.
enum AccelTable { ACCEL_FULL = 0, ACCEL_EDITOR = 1, ACCEL_FIELD = 2, ACCEL_POINTING = 3 };
void SelectAccelTable(AccelTable table);
HACCEL AppAccelTable(AccelTable table);
HACCEL CurrentAccelTable();
// Start-up alone puts the loaded tables in.
void SetAccelTable(AccelTable table, HACCEL accel);

namespace shell::testing {
// Everything above back to nothing, for the next WinMain of a test.
void ResetAppState();
}  // namespace shell::testing
