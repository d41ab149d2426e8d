// The program's window classes, registered once at start-up in this order.
#include <cstdint>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "chart/TextEdit.h"
#include "res/misc.h"
#include "sheet/window/SheetWindow.h"
#include "shell/Application.h"
#include "shell/AxisTitleBar.h"
#include "shell/FrameProcs.h"
#include "shell/Messages.h"
#include "shell/PageWindow.h"
#include "shell/Preview.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextRuler.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

// Chooses the class brush in RegisterAppClasses. With kNone the null brush leaves the background
// unpainted, so the window has to draw its whole area itself.
enum Background : uint8_t { kGrey, kWhite, kNone };

struct ClassEntry {
  // The name must match the one used when windows are created, as CreatePageWindow does with
  // ZCMDIChild.
  const char* name;
  WNDPROC proc;
  // Without this style Windows sends no double-click messages to the class's windows.
  bool dblclks;
  // Bytes of storage Windows keeps with each window of the class. A procedure that stores more
  // there needs a larger number here.
  int extra;
  int cursor;  // 0 arrow, else a program cursor id
  Background background;
};

// Windows whose procedures belong to the chart, sheet, text and preview
// windows take the default procedure until those windows are built.
const ClassEntry kClasses[] = {
    {"ZCFrame", FrameWndProc, true, 0, 0, kGrey},
    {"ZCMDIChild", PageChildWndProc, true, 12, 0, kWhite},
    {"ZCDrawWnd", ViewWndProc, true, 4, 0, kWhite},
    {"ZCMDISpread", SheetWindowProc, true, 12, 0, kWhite},
    {"ZCToolBar", ToolBarWndProc, true, 4, 0, kGrey},
    {"ZCEntryBar", EntryBarWndProc, true, 4, 0, kWhite},
    {"ZCMsgBar", MessageBarWndProc, true, 4, 0, kGrey},
    {"ZCTextBar", TextBarWndProc, true, 4, 0, kGrey},
    {"ZCEditRect", EditRectWndProc, true, 6, 20, kWhite},
    {"ZCSStatic", StatusTextWndProc, true, 0, 0, kGrey},
    {"ZCPButton", PictureButtonWndProc, false, 14, 0, kGrey},
    {"ZCRuler", RulerWndProc, true, 4, 0, kGrey},
    {"ZCGreek", SymbolPickerWndProc, false, 4, 0, kGrey},
    {"ZCSSChild", SheetPaneProc, true, 4, 16, kNone},
    {"ZCSSCells", SheetCellsProc, true, 0, 16, kNone},
    {"ZCSSCorner", SheetCornerProc, true, 0, 16, kGrey},
    {"ZCSSRows", SheetRowsProc, true, 0, 16, kGrey},
    {"ZCSSCols", SheetColsProc, true, 0, 16, kGrey},
    {"ZChsplit", SheetHSplitProc, true, 0, IDCUR_HSPLIT, kGrey},
    {"ZCvsplit", SheetVSplitProc, true, 0, IDCUR_VSPLIT, kGrey},
    {"QDVMPreview", PreviewWndProc, true, 4, 0, kWhite},
};

// Answers a cursor already stored by RegisterAppClasses and loads nothing itself. An id without a
// case here, 0 included, gets the arrow.
HCURSOR ProgramCursor(int id) {
  switch (id) {
    case IDCUR_CELLS: return AppCursorHandle(CURSOR_16);
    case IDCUR_VSPLIT: return AppCursorHandle(CURSOR_17);
    case IDCUR_HSPLIT: return AppCursorHandle(CURSOR_18);
    case IDCUR_TEXT: return AppCursorHandle(CURSOR_20);
    default: return AppCursorHandle(CURSOR_ARROW);
  }
}

HCURSOR LoadProgramCursor(HINSTANCE instance, int id) {
  // A cursor missing from the resources shows the arrow rather than none.
  HCURSOR c = LoadCursor(instance, MAKEINTRESOURCE(id));
  return c ? c : LoadCursor(HINSTANCE(), IDC_ARROW);
}

}  // namespace

bool RegisterAppClasses(HINSTANCE instance) {
  // The cursors and icons are stored before the loop because ProgramCursor and AppIcon read them
  // back for each class.
  SetAppCursor(CURSOR_ARROW, LoadCursor(HINSTANCE(), IDC_ARROW));
  SetAppIcon(ICON_CHART, LoadIcon(instance, MAKEINTRESOURCE(IDI_CHART)));
  SetAppCursor(CURSOR_16, LoadProgramCursor(instance, IDCUR_CELLS));
  SetAppCursor(CURSOR_20, LoadProgramCursor(instance, IDCUR_TEXT));
  SetAppCursor(CURSOR_18, LoadProgramCursor(instance, IDCUR_HSPLIT));
  SetAppCursor(CURSOR_17, LoadProgramCursor(instance, IDCUR_VSPLIT));
  HICON icon2 = LoadIcon(instance, MAKEINTRESOURCE(IDI_SHEET));
  SetAppIcon(ICON_SHEET, icon2);

  // Once set, this stays set, so the spreadsheet window and every class after it in the table take
  // the sheet icon. Moving an entry across that point changes its icon.
  bool spread_icon = false;
  for (const ClassEntry& e : kClasses) {
    if (std::string_view(e.name) == "ZCMDISpread") spread_icon = true;
    WNDCLASS wc;
    wc.style = e.dblclks ? CS_DBLCLKS : 0;
    wc.lpfnWndProc = e.proc;
    wc.cbWndExtra = e.extra;
    wc.hInstance = instance;
    wc.hIcon = spread_icon ? icon2 : AppIcon(ICON_CHART);
    // The cursor belongs to the class, so all its windows share it. The drawing window's is
    // replaced later as the current tool changes.
    wc.hCursor = ProgramCursor(e.cursor);
    wc.hbrBackground = HBRUSH(GetStockObject(e.background == kGrey    ? LTGRAY_BRUSH
                                             : e.background == kWhite ? WHITE_BRUSH
                                                                      : NULL_BRUSH));
    wc.lpszClassName = e.name;
    // The first failure ends start-up registration: the user is told, and the classes registered
    // before it remain until UnregisterAppClasses runs.
    if (!RegisterClass(&wc)) {
      char text[161];
      char caption[256];
      LoadString(instance, IDS_INIT_FAILED, text, sizeof text);
      LoadString(instance, IDS_APP_NAME, caption, sizeof caption);
      // The message has no owner, as the frame's own class may be the one that failed.
      MessageBox(HWND(), text, caption, MB_ICONHAND);
      return false;
    }
  }
  return true;
}

void UnregisterAppClasses(HINSTANCE instance) {
  // Goes through the whole table even after a partial registration; for a name that was never
  // registered the call simply fails and the loop goes on.
  for (const ClassEntry& e : kClasses) UnregisterClass(e.name, instance);
}
