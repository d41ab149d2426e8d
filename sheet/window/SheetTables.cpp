// The spreadsheet window's table commands and Go To Cell: a new table, the
// Change Table dialog and the cell typed as a reference or a variable's name.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "calc/CellReference.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetWindow.h"
#include "win/user.h"

namespace {

constexpr int kTableDigits = 3;
constexpr int kGoToChars = 40;

// The table counts from 0 here, while the dialog shows and reads it from 1.
struct TableChoice {
  int table;
  int count;
};

std::string DialogText(HWND dialog, int id, int size) {
  // One character more than the limit leaves room for the terminating null; the string is then cut
  // to what was really read.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  GetDlgItemText(dialog, id, text.data(), size + 1);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

// The edit the dialog starts with: its text, all selected, and its limit.
void StartEdit(HWND dialog, const char* text, int limit) {
  // Both dialogs of this file have their edit under this id. EM_LIMITTEXT limits only what the
  // user types, so the starting text may be longer.
  SetDlgItemText(dialog, IDC_TABLE_NUMBER, text);
  SendDlgItemMessage(dialog, IDC_TABLE_NUMBER, EM_LIMITTEXT, limit, 0);
  SendDlgItemMessage(dialog, IDC_TABLE_NUMBER, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

BOOL CALLBACK ChangeTableDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer that DialogBoxParam passed.
  auto* choice = reinterpret_cast<TableChoice*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      choice = LParamToPtr<TableChoice>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(choice));
      char text[32];
      std::snprintf(text, sizeof text, "%d", choice->table + 1);
      StartEdit(dialog, text, kTableDigits);
      std::snprintf(text, sizeof text, "of %d", choice->count);
      SetDlgItemText(dialog, IDC_TABLE_COUNT, text);
      return TRUE;
    }
    case WM_COMMAND:
      if (wp == IDOK) {
        std::string text = DialogText(dialog, IDC_TABLE_NUMBER, kTableDigits);
        char* end = nullptr;
        long n = std::strtol(text.c_str(), &end, 10);
        // The whole text must be a number in range. With 5 tables, "5" gives table 4, while "6",
        // "0" and "2x" beep and leave the dialog open for another try.
        if (text.empty() || *end || n < 1 || n > choice->count) {
          MessageBeep(0);
          return TRUE;
        }
        choice->table = static_cast<int>(n) - 1;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (wp == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

// The range goes in as the current selection and comes back as the place typed; on Cancel it is
// unchanged.
struct GoTo {
  const Worksheet* ws;
  CellRange range;
};

BOOL CALLBACK GoToCellDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* go = reinterpret_cast<GoTo*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      go = LParamToPtr<GoTo>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(go));
      char letters[kColumnLettersSize], text[48];
      // Table 0 and row 9 show as T1 and 10, with the column's letters between them, a form that
      // the user can edit.
      std::snprintf(text, sizeof text, "T%d%s%ld", go->range.first_table + 1,
                    ColumnLetters(go->range.first_column, letters), static_cast<long>(go->range.first_row) + 1);
      StartEdit(dialog, text, kGoToChars);
      return TRUE;
    }
    case WM_COMMAND:
      if (wp == IDOK) {
        std::string text = DialogText(dialog, IDC_TABLE_NUMBER, kGoToChars);
        CellRange range{};
        size_t used = 0;
        bool no_table = false;
        // The text is parsed into a local range, so a failed try can't spoil the stored one. A
        // reference can parse and still name a table past the last, so that is tested as well.
        if (!ParseRangeRef(go->ws, text.c_str(), &range, &used, &no_table) ||
            range.first_table >= WorksheetTableCount(go->ws)) {
          MessageBeep(0);
          return TRUE;
        }
        go->range = range;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (wp == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void AddSheetTableCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  if (WorksheetTableCount(object->worksheet) >= kMaxTable) {
    WarningId(IDS_MAX_TABLES);
    return;
  }
  // The index starts at -1, so a call that reports success without setting it is still treated as
  // a failure.
  int table = -1;
  if (!WorksheetAddTable(object->worksheet, 0, 0, &table) || table < 0) {
    NoMemoryMessage();
    return;
  }
  // The new table is shown first and the window marked as modified after; neither happens when
  // adding fails.
  SheetWindowSelectTable(window, table);
  SheetWindowSetModified(object, true);
}

void ChangeTableCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  // The dialog's procedure checks the entry against this count, so the table selected after OK
  // exists.
  TableChoice choice{object->currentTable, WorksheetTableCount(object->worksheet)};
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_CHANGE_TABLE), window, ChangeTableDlgProc,
                     PtrToLParam(&choice)) == IDOK)
    SheetWindowSelectTable(window, choice.table);
}

void GoToCellCommand(HWND window, HWND pane) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  GoTo go{object->worksheet, {}};
  // The dialog opens on the reference of the present selection.
  SelectionToRange(object->selection, &go.range);
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_GOTO_CELL), window, GoToCellDlgProc, PtrToLParam(&go)) != IDOK)
    return;
  SheetSelection& s = object->selection;
  // Only the first cell of the typed range is used: anchor and active corner both move there, so
  // typing a block selects just its top left cell.
  s.anchor_table = s.active_table = go.range.first_table;
  s.anchor_row = s.active_row = go.range.first_row;
  s.anchor_column = s.active_column = go.range.first_column;
  if (object->currentTable != go.range.first_table) {
    object->currentTable = go.range.first_table;
    // Another table changes everything the window shows, so all of it is invalidated, without
    // erasing the background first.
    InvalidateRect(window, nullptr, FALSE);
  }
  // Scrolling comes after the selection and the table are set, so that the window already stands
  // on the new cell when it is scrolled to, redrawn and announced to the range highlighter.
  ScrollCellIntoView(pane, s.anchor_row, s.anchor_column);
  SheetWindowInvalidate(window, true);
  NotifyRangeHighlighter();
}
