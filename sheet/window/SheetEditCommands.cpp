/*
 * Changes a worksheet on behalf of its window's Edit menu, with RunSheetEditCommand sending each
 * command id to its handler. A handler typically turns the window's selection into a cell range,
 * refuses with a warning where linked data forbids the change, takes an undo snapshot, and only
 * then touches the worksheet. Most changes finish in CommonEnding, which recalculates, notifies
 * and repaints, and then the anchor cell is shown again in the entry bar. Insert, Delete and
 * Transpose share one dialog procedure, which returns its answer through a StructureChoice on the
 * caller's stack.
 */
#include "sheet/window/SheetEditCommands.h"
#include "sheet/window/SheetFormatCommands.h"

#include <algorithm>
#include <vector>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "calc/Recalc.h"
#include "chart/SheetEdits.h"
#include "docio/SheetClipboard.h"
#include "docio/SheetLinkRecords.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/SheetLinks.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetUndo.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

namespace {

enum class Structure { Rows, Columns, Tables };

// Called after a change so that the entry bar shows the anchor cell's new contents rather than the
// text it held before.
void ShowAnchor(const CSheetWindow& object) {
  const SheetSelection& s = object.selection;
  ShowCellInEntryBar(object.worksheet, s.anchor_table, s.anchor_row, s.anchor_column, true);
}

// What follows every change: the window marked, the worksheet recalculated
// when Auto Recalc is on, the charts told, the panes repainted.
void CommonEnding(CSheetWindow* object) {
  // The recalculation comes before the notice so that whoever is told reads the new results, and
  // the undo baseline is noted last, once the recalculation has finished changing cells.
  SheetWindowSetModified(object, true);
  if (object->options & CSheetWindow::kAutoRecalc) RecalcRanges(object->worksheet, nullptr);
  SheetChangedNotification(object);
  RefreshPaneScrollBars(object->mdiWindow);
  SheetWindowInvalidate(object->mdiWindow, false);
  NoteUndoBaseline(object);
}

// The tab strip after the table count changed, the current table kept in it.
void TablesChanged(HWND window, CSheetWindow* object) {
  const int count = WorksheetTableCount(object->worksheet);
  // Tables count from 0, so with 3 tables left a current table of 3 becomes 2. Anchor and active
  // cell move together, which keeps the selection within one table.
  if (object->currentTable >= count) {
    object->currentTable = static_cast<uint8_t>(count - 1);
    SheetSelection& s = object->selection;
    s.anchor_table = s.active_table = object->currentTable;
  }
  MeasureTableTabs(object);
  InvalidateRect(window, nullptr, FALSE);
}

// Returns the whole memory block, which may run past the text's closing zero, and an empty vector
// when the clipboard cannot be opened or holds no text.
std::vector<char> ClipboardTextBytes() {
  std::vector<char> text;
  if (!OpenClipboard(HWND())) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    // The block still belongs to the clipboard, so it is copied and not freed. The inner scope
    // also unlocks it before the clipboard is closed.
    HGLOBAL block(h.value);
    DataLock<const char> p(block);
    if (p) text.assign(p.get(), p.get() + GlobalSize(block));
  }
  CloseClipboard();
  return text;
}

// Carries the dialog's id and starting choice in, and the user's choice out. It lives on the
// caller's stack, which is enough because DialogBoxParam returns only after the dialog has ended.
struct StructureChoice {
  UINT dialog;
  Structure choice;
};

UINT ChoiceButton(Structure s) {
  return s == Structure::Rows ? IDC_EDIT_ROWS : s == Structure::Columns ? IDC_EDIT_COLUMNS : IDC_EDIT_TABLES;
}

// Serves the insert, delete and transpose dialogs. The choice arrives with WM_INITDIALOG and is
// kept in DWL_USER, from where later messages fetch it.
BOOL CALLBACK StructureDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* choice = reinterpret_cast<StructureChoice*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      choice = LParamToPtr<StructureChoice>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(choice));
      // The transpose dialog has only two buttons, whole table or range, so any choice other than
      // Tables checks the range button.
      if (choice->dialog == IDD_SHEET_TRANSPOSE)
        CheckRadioButton(dialog, IDC_EDIT_TABLES, IDC_TRANSPOSE_RANGE,
                         choice->choice == Structure::Tables ? IDC_EDIT_TABLES : IDC_TRANSPOSE_RANGE);
      else
        CheckRadioButton(dialog, IDC_EDIT_ROWS, IDC_EDIT_TABLES, ChoiceButton(choice->choice));
      return TRUE;
    case WM_COMMAND:
      if (wp == IDOK) {
        if (IsDlgButtonChecked(dialog, IDC_EDIT_TABLES))
          choice->choice = Structure::Tables;
        else if (IsDlgButtonChecked(dialog, IDC_EDIT_COLUMNS))
          choice->choice = Structure::Columns;
        else
          choice->choice = Structure::Rows;  // Rows, or Transpose Range
        EndDialog(dialog, IDOK);
      } else if (wp == IDCANCEL) {
        // The choice is left as it was; callers read it only after IDOK.
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

// Rows, columns or tables: whole tables, columns or rows selected decide;
// otherwise the dialog asks, rows checked. False when cancelled.
bool ChooseStructure(HWND window, UINT dialog, const CellRange& r, Structure* out) {
  // An open row count means whole columns are selected, and an open column count whole rows. Both
  // open means the whole table. The open count is thus never the one EditStructure uses: whole
  // columns lead to Structure::Columns, which reads column_count alone.
  const bool open_rows = r.row_count == kOpenRows, open_columns = r.column_count == kOpenColumns;
  if (open_rows || open_columns) {
    *out = open_rows && open_columns ? Structure::Tables : open_rows ? Structure::Columns : Structure::Rows;
    return true;
  }
  StructureChoice choice{dialog, Structure::Rows};
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(dialog), AppFrame(), StructureDlgProc, PtrToLParam(&choice)) !=
      IDOK)
    return false;
  *out = choice.choice;
  return true;
}

// Works on the range's first table only. For rows and columns the range gives both the place and
// the number, so a selection of rows 4 to 6 inserts or deletes three rows; for tables it is one
// table at a time. Returns 0 when nothing was done.
int EditStructure(Worksheet* ws, const CellRange& r, Structure s, bool insert) {
  const int t = r.first_table;
  switch (s) {
    case Structure::Rows:
      return insert ? InsertRows(ws, t, r.first_row, r.row_count) : DeleteRows(ws, t, r.first_row, r.row_count);
    case Structure::Columns:
      return insert ? InsertColumns(ws, t, r.first_column, r.column_count)
                    : DeleteColumns(ws, t, r.first_column, r.column_count);
    default: return insert ? InsertTable(ws, t) : DeleteTable(ws, t);
  }
}

void StructureCommand(HWND window, bool insert) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  // Refused before the dialog opens, so the user is not asked for a choice that could not be
  // carried out.
  if (WorksheetHasDataFile(object->worksheet)) {
    WarningId(insert ? IDS_INSERT_LINKED : IDS_DELETE_LINKED);
    return;
  }
  const CellRange r = SheetSelectedRange(*object);
  Structure s;
  if (!ChooseStructure(window, insert ? IDD_SHEET_INSERT : IDD_SHEET_DELETE, r, &s)) return;
  WaitCursor wait;
  // Must come before the edit, while the worksheet still has its old shape. Insert has a snapshot
  // kind of its own; Delete uses the worksheet kind.
  SaveUndoSnapshot(object, insert ? kUndoInsert : kUndoWorksheet, nullptr);
  if (!EditStructure(object->worksheet, r, s, insert)) return;
  // Has to precede CommonEnding and ShowAnchor, since after a deletion the current table may no
  // longer exist.
  if (s == Structure::Tables) TablesChanged(window, object);
  CommonEnding(object);
  ShowAnchor(*object);
}

// Builds a range from the table's first cell with open row and column counts, so that the link
// test covers the whole table instead of the selection.
bool WholeTableLinked(const Worksheet* ws, int t) {
  return SelectionHasLinks(ws, CellRange{uint8_t(t), 1, kRangeIsRange, 0, 0, 0, kOpenRows, kOpenColumns});
}

// Clear, and Cut after its copy: the selection's contents and overlays go,
// but not from a worksheet read from a data file.
void ClearSelection(CSheetWindow* object, bool cut) {
  Worksheet* ws = object->worksheet;
  CellRange r;
  // An empty result after clipping to the cells the sheet has means there is nothing to clear, and
  // neither a warning nor a snapshot follows.
  if (!ClipRangeToSheet(ws, SheetSelectedRange(*object), &r)) return;
  if (WorksheetHasDataFile(ws)) {
    WarningId(IDS_CLEAR_LINKED);
    return;
  }
  WaitCursor wait;
  // If the copy fails the cells are left alone, so Cut does not remove contents that never reached
  // the clipboard.
  if (cut && !CopyRangeToClipboard(ws, r, false)) return;
  SaveUndoSnapshot(object, kUndoRange, &r);
  ClearRangeContents(ws, r);
  ClearRangeOverlays(ws, &r);
  CommonEnding(object);
  ShowAnchor(*object);
}

}  // namespace

void CopyCellsCommand(CSheetWindow* object) {
  CellRange r;
  if (!ClipRangeToSheet(object->worksheet, SheetSelectedRange(*object), &r)) return;
  WaitCursor wait;
  // Copy leaves the worksheet unchanged, so the snapshot is of kind kUndoNone and has no range.
  SaveUndoSnapshot(object, kUndoNone, nullptr);
  CopyRangeToClipboard(object->worksheet, r, false);
}

void CutCells(CSheetWindow* object) { ClearSelection(object, true); }

bool PreparePasteRange(HWND window, CellRange* range, bool select) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !range) return false;
  const std::vector<char> text = ClipboardTextBytes();
  if (text.empty()) return false;
  int32_t rows = 0, columns = 0;
  CountTextGrid(text.data(), text.size(), &rows, &columns);
  *range = SheetSelectedRange(*object);
  // FitPasteRange may alter the range, and returns the id of the warning to show, or 0 when the
  // text fits. The selection follows only after that, so a refusal leaves it where it was.
  if (UINT refusal = FitPasteRange(range, rows, columns)) {
    WarningId(refusal);
    return false;
  }
  if (select) RangeToSelection(*range, &object->selection);
  return true;
}

void PasteCellsCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  WaitCursor wait;
  CellRange r;
  if (!PreparePasteRange(window, &r, true)) return;
  // Covers the fitted range, which can be larger than the selection the user made: a single cell
  // grows to the size of the text.
  SaveUndoSnapshot(object, kUndoRange, &r);
  if (!PasteIntoRange(object->worksheet, HGLOBAL(), r, kPasteFromClipboard)) {
    // PreparePasteRange has already moved the selection, so the panes need repainting although no
    // change is reported.
    SheetWindowInvalidate(window, false);
    return;
  }
  CommonEnding(object);
  ShowCellInEntryBar(object->worksheet, r.first_table, r.first_row, r.first_column, true);
}

void ClearCells(CSheetWindow* object) { ClearSelection(object, false); }

// Unlike Clear, this leaves the cell contents in place and is not refused for a worksheet read
// from a data file.
void ClearOverlays(CSheetWindow* object) {
  CellRange r;
  if (!ClipRangeToSheet(object->worksheet, SheetSelectedRange(*object), &r)) return;
  WaitCursor wait;
  SaveUndoSnapshot(object, kUndoRange, &r);
  ClearRangeOverlays(object->worksheet, &r);
  CommonEnding(object);
  ShowAnchor(*object);
}

// Does not go through CommonEnding: there is no recalculation and no notice to the charts here.
void ClearLinks(CSheetWindow* object) {
  Worksheet* ws = object->worksheet;
  const CellRange r = SheetSelectedRange(*object);
  if (WorksheetHasDataFile(ws)) {
    // The worksheet lets go of its file; what was typed over it stays as plain values.
    SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
    // Dropping the file concerns the whole worksheet whatever is selected, hence the worksheet
    // snapshot above; the other branch touches the selected range only.
    WorksheetSetFileType(ws, kNoDataFile);
    WorksheetMergeOverlays(ws);
  } else {
    SaveUndoSnapshot(object, kUndoRange, &r);
    RemoveLinksInRange(ws, r);
  }
  SheetWindowInvalidate(object->mdiWindow, false);
  SheetWindowSetModified(object, true);
  NoteUndoBaseline(object);
  ShowAnchor(*object);
}

void InsertCellsCommand(HWND window) { StructureCommand(window, true); }
void DeleteCellsCommand(HWND window) { StructureCommand(window, false); }

void TransposeCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  Worksheet* ws = object->worksheet;
  CellRange r = SheetSelectedRange(*object);
  // Tests the selection as made, before clipping. A choice of the whole table in the dialog needs
  // the wider test further down.
  if (SelectionHasLinks(ws, r)) {
    WarningId(IDS_TRANSPOSE_LINKED);
    return;
  }
  ClipRangeToSheet(ws, r, &r);
  // A single cell has nothing to transpose, so the dialog then starts on the whole table.
  // Structure::Rows stands for the range here.
  StructureChoice choice{IDD_SHEET_TRANSPOSE,
                         r.row_count > 1 || r.column_count > 1 ? Structure::Rows : Structure::Tables};
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_SHEET_TRANSPOSE), AppFrame(), StructureDlgProc,
                     PtrToLParam(&choice)) != IDOK)
    return;
  WaitCursor wait;
  int done;
  if (choice.choice == Structure::Tables) {
    if (WholeTableLinked(ws, r.first_table)) {
      WarningId(IDS_TRANSPOSE_LINKED);
      return;
    }
    SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
    done = TransposeTable(ws, r.first_table);
  } else {
    // A block of 2 rows and 5 columns turns into 5 rows and 2 columns and so reaches cells outside
    // the selection; the snapshot takes the square instead of r.
    const CellRange square = TransposeSquare(r);
    SaveUndoSnapshot(object, kUndoRange, &square);
    done = TransposeRange(r, ws);
  }
  if (!done) return;
  CommonEnding(object);
  ShowAnchor(*object);
}

void UndoSheetCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !UndoSheet(object)) return;
  ShowCellAttrsOnToolbar(window);
  // An undo can bring back or remove tables, so the tab strip and current table are put right
  // before the rest of the ending uses them.
  TablesChanged(window, object);
  CommonEnding(object);
  ShowAnchor(*object);
}

// True means the id belongs to this menu, not that anything changed: a cancelled or refused
// command also returns true. The handlers given the object use it unchecked, so it must not be
// null.
bool RunSheetEditCommand(HWND window, CSheetWindow* object, UINT id) {
  switch (id) {
    case IDM_UNDO: UndoSheetCommand(window); return true;
    case IDM_CUT: CutCells(object); return true;
    case IDM_COPY: CopyCellsCommand(object); return true;
    case IDM_PASTE: PasteCellsCommand(window); return true;
    case IDM_CLEAR: ClearCells(object); return true;
    case IDM_CLEAR_TAG: ClearOverlays(object); return true;
    case IDM_CLEAR_LINK: ClearLinks(object); return true;
    case IDM_SHEET_INSERT: InsertCellsCommand(window); return true;
    case IDM_SHEET_DELETE: DeleteCellsCommand(window); return true;
    case IDM_SHEET_TRANSPOSE: TransposeCommand(window); return true;
    default: return false;
  }
}
