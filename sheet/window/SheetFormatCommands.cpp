/*
 * Runs the Format and alignment commands of a spreadsheet window. RunSheetFormatCommand picks a
 * handler by command id; the handler looks up the window's sheet object and returns quietly when
 * there is none. The cell commands start from the anchor cell's present property, get the new
 * value from a dialog or from the id, and write it over the selection through
 * ApplyCellFormatToSelection. The undo snapshot has to be saved before the worksheet is written,
 * and NoteSheetFormatted called after it, because that call also renews the undo baseline. Font
 * and alignment changes end by refreshing the tool bar from the selection.
 */
#include "sheet/window/SheetFormatCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/AppState.h"
#include "base/FontRecord.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "calc/Recalc.h"
#include "chart/ChartDoc.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/NumberFormatDialog.h"
#include "sheet/window/SheetUndo.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "text/StoryEdit.h"
#include "text/TextDialogs.h"

namespace {

constexpr int kTableNameLimit = 124;
constexpr int kCellFontHeight = 200;  // twips: a cell's font when it has none of its own  // what the dialog takes;
                                      // suffixes stay within the stored 127

int AnchorProperty(const CSheetWindow& object, int property) {
  const SheetSelection& s = object.selection;
  // Starts at -1 and the call's result is not looked at, so a property that is not filled in comes
  // back negative; callers test for that before using it as a font index or an alignment.
  int value = -1;
  GetCellFormat(object.worksheet, s.anchor_table, s.anchor_row, s.anchor_column, property, &value);
  return value;
}

void Formatted(HWND window, CSheetWindow* object) { NoteSheetFormatted(window, object); }

// Carries the present name into the dialog and the answer out. An empty `name` on return stands
// for the default name, and OK with `changed` still false makes the caller leave the worksheet
// alone.
struct TableNameEdit {
  char name[kTableNameMax + 1];
  bool defaultName;
  bool changed;
};

BOOL CALLBACK TableNameDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* edit = reinterpret_cast<TableNameEdit*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      edit = LParamToPtr<TableNameEdit>(lp);
      // Only WM_INITDIALOG brings the pointer in its parameter, so it is kept in the dialog's user
      // data, from which the later messages fetch it at the top of the procedure.
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(edit));
      SetDlgItemText(dialog, IDC_TABLE_NAME_EDIT, edit->name);
      CheckDlgButton(dialog, IDC_TABLE_NAME_DEFAULT, edit->defaultName);
      SendDlgItemMessage(dialog, IDC_TABLE_NAME_EDIT, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      SetFocus(GetDlgItem(dialog, IDC_TABLE_NAME_EDIT));
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_TABLE_NAME_EDIT && HIWORD(lp) == EN_CHANGE &&
          GetFocus() == GetDlgItem(dialog, IDC_TABLE_NAME_EDIT)) {
        CheckDlgButton(dialog, IDC_TABLE_NAME_DEFAULT, FALSE);
        edit->changed = true;
      } else if (LOWORD(wp) == IDC_TABLE_NAME_DEFAULT) {
        edit->changed = true;
      } else if (wp == IDOK) {
        // Larger than the limit on purpose of the test below: a name of 125 characters is read
        // whole and refused, where a buffer of the limit's size would cut it without notice.
        char text[256] = {};
        GetDlgItemText(dialog, IDC_TABLE_NAME_EDIT, text, sizeof text);
        edit->defaultName = IsDlgButtonChecked(dialog, IDC_TABLE_NAME_DEFAULT) != 0;
        // The length counts only for a name that will be used; with the default box ticked the
        // text is ignored. Returning without EndDialog keeps the dialog open for another try.
        if (!edit->defaultName && std::strlen(text) > kTableNameLimit) {
          WarningIdOwner(dialog, IDS_ERR_NAME_TOO_LONG);
          return TRUE;
        }
        std::snprintf(edit->name, sizeof edit->name, "%s", edit->defaultName ? "" : text);
        EndDialog(dialog, IDOK);
      } else if (wp == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

bool NameTaken(const Worksheet* ws, int table, const std::string& name) {
  for (int t = 0; t < WorksheetTableCount(ws); ++t) {
    char other[kTableNameMax + 1];
    // The table's own name is passed over, so entering the same name again is no clash. Tables for
    // which GetTableName fails do not count, and the comparison is exact, case included.
    if (t != table && GetTableName(ws, t, other, sizeof other) && name == other) return true;
  }
  return false;
}

BOOL CALLBACK AngleUnitsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* degrees = reinterpret_cast<bool*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      degrees = LParamToPtr<bool>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(degrees));
      CheckRadioButton(dialog, IDC_UNITS_DEGREES, IDC_UNITS_RADIANS, *degrees ? IDC_UNITS_DEGREES : IDC_UNITS_RADIANS);
      return TRUE;
    case WM_COMMAND:
      // The caller's flag is written on OK alone; Cancel leaves it as it was passed in.
      if (wp == IDOK) {
        *degrees = IsDlgButtonChecked(dialog, IDC_UNITS_DEGREES) != 0;
        EndDialog(dialog, IDOK);
      } else if (wp == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void ShowCellAttrsOnToolbar(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  const SheetSelection& s = object->selection;
  // Takes the smaller of the anchor and active coordinates, because a selection may be dragged up
  // or left: from row 9 to row 3 the tool bar shows row 3, not the anchor.
  const int table = std::min(s.anchor_table, s.active_table);
  const int32_t row = std::min(s.anchor_row, s.active_row);
  const int column = std::min(s.anchor_column, s.active_column);
  CurrentTextAttrs& text = AppCurrentTextAttrs();
  int font = -1, alignment = -1;
  GetCellFormat(object->worksheet, table, row, column, kPropFont, &font);
  COLORREF colour = 0;
  // A cell without a font, or with an index the document cannot resolve, shows the default font at
  // 200 twips, which is 10 points, in colour 0.
  if (font < 0 || !DocGetFont(object->document, font, &text.font, &colour)) {
    InitDefaultFont(&text.font);
    text.font.lfHeight = kCellFontHeight;
    colour = 0;
  }
  text.charFormat.color = colour;
  // Cell alignments 0-4 as the paragraph's (4: no button lit).
  constexpr uint8_t kParagraphOf[] = {4, 0, 3, 1, 2};
  GetCellFormat(object->worksheet, table, row, column, kPropAlignment, &alignment);
  // An alignment that is unset (-1) or outside the table uses entry 0 and so lights no button;
  // code 2, for example, becomes paragraph alignment 3. The range test also keeps the array index
  // within its five entries.
  text.layout.alignment = kParagraphOf[alignment >= 0 && alignment <= kAlignCodeJustified ? alignment : 0];
  if (auto show = AppFrameServices().showAttrsOnToolbar) show();
}

void NoteSheetFormatted(HWND window, CSheetWindow* object) {
  DocSetModified(object->document, 1);
  SheetWindowSetModified(object, true);
  SheetWindowInvalidate(window, false);
  NoteUndoBaseline(object);
}

bool ApplyCellFormatToSelection(Worksheet* ws, const CellRange& r, int value, int property, const CellStyle* source) {
  // An open count means "to the end", so it covers the whole sheet only together with a first
  // index of 0. An open row count from row 5 is still a block of cells.
  const bool all_rows = r.first_row == 0 && r.row_count == kOpenRows;
  const bool all_columns = r.first_column == 0 && r.column_count == kOpenColumns;
  // An open table count is turned into the tables that exist from the first one on: with three
  // tables and first_table 1, two are formatted.
  const int tables = r.table_count == kOpenTables ? WorksheetTableCount(ws) - r.first_table : r.table_count;
  if (all_rows && all_columns) return ApplyTableFormat(ws, r.first_table, tables, value, property, source);
  bool ok = true;
  for (int t = r.first_table; t < r.first_table + tables; ++t) {
    if (all_rows) {
      const int columns = r.column_count == kOpenColumns ? kMaxColumn + 1 - r.first_column : r.column_count;
      // `&=` does not short-circuit, so a failure in one table still lets the following tables be
      // formatted; the result is true only when every call succeeded.
      ok &= ApplyColumnFormat(ws, t, r.first_column, columns, value, property, source);
    } else {
      // Open counts become real ones here, up to and including the last row or column. This also
      // serves whole rows, which have no level of their own and are formatted as cells across all
      // columns.
      const int32_t rows = r.row_count == kOpenRows ? kMaxRow + 1 - r.first_row : r.row_count;
      const int columns = r.column_count == kOpenColumns ? kMaxColumn + 1 - r.first_column : r.column_count;
      ok &= ApplyCellFormat(ws, t, r.first_row, rows, r.first_column, columns, value, property, source);
    }
  }
  return ok;
}

void NumberFormatCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  const SheetSelection& s = object->selection;
  NumberFormatRequest request;
  request.document = object->document;
  request.owner = AppFrame();
  double sample = 0;
  // The sample is filled in only when the anchor holds a number.
  if (WorksheetGetNumber(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column, &sample)) {
    request.sampleValue = sample;
    request.hasSample = 1;
  }
  // An anchor without a number format passes -1 in; after OK the same field holds the chosen
  // format, which is what gets applied.
  request.formatIndex = static_cast<int16_t>(AnchorProperty(*object, kPropNumberFormat));
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  if (!RunNumberFormatDialog(&request)) return;
  ApplyCellFormatToSelection(object->worksheet, SheetSelectedRange(*object), request.formatIndex, kPropNumberFormat);
  Formatted(window, object);
}

void AlignSelectionCommand(HWND window, UINT id) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  int value = id == IDM_ALIGN_LEFT     ? kAlignCodeLeft
              : id == IDM_ALIGN_RIGHT  ? kAlignCodeRight
              : id == IDM_ALIGN_CENTRE ? kAlignCodeCentre
                                       : kAlignCodeJustified;
  // The anchor alone decides the toggle. If it is centred and the rest of the block is not, Centre
  // sets the whole block to general alignment.
  if (AnchorProperty(*object, kPropAlignment) == value) value = kAlignGeneral;
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  ApplyCellFormatToSelection(object->worksheet, SheetSelectedRange(*object), value, kPropAlignment);
  Formatted(window, object);
  ShowCellAttrsOnToolbar(window);
}

void SheetCharacterCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  FontRecord font{};
  COLORREF colour = 0;
  const int index = AnchorProperty(*object, kPropFont);
  if (index < 0 || !DocGetFont(object->document, index, &font, &colour)) {
    InitDefaultFont(&font);
    font.lfHeight = kCellFontHeight;
    colour = 0;
  }
  // The font and colour are edited in place, so they must hold the anchor's values, or the
  // defaults, before the dialog opens.
  if (!RunChooseFont(AppFrame(), &font, &colour, nullptr, HDC())) return;
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  uint8_t chosen = 0;
  // Cells store an index into the document's fonts, not the font itself. When the font can be
  // neither found nor added, the command ends before any cell is changed.
  if (!DocFindOrAddFont(object->document, &chosen, font, colour)) return;
  ApplyCellFormatToSelection(object->worksheet, SheetSelectedRange(*object), chosen, kPropFont);
  Formatted(window, object);
  ShowCellAttrsOnToolbar(window);
}

void SheetAlignmentCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  // An unset alignment (-1) is given to the dialog as 0.
  int code = std::max(AnchorProperty(*object, kPropAlignment), 0);
  if (!RunAlignmentDialog(AppFrame(), &code)) return;
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  ApplyCellFormatToSelection(object->worksheet, SheetSelectedRange(*object), code, kPropAlignment);
  Formatted(window, object);
  ShowCellAttrsOnToolbar(window);
}

void UniqueTableName(const Worksheet* ws, int table, char* name, size_t limit) {
  const std::string wanted(name);
  std::string candidate = wanted;
  // Each suffix is put on the wanted name, not on the last candidate, so "Sales" gives "Sales:2",
  // then "Sales:3", never "Sales:2:3". With a limit of 124, a 124-character name keeps 122
  // characters before ":2" and 121 before ":10". The count is bounded at 999.
  for (int n = 2; NameTaken(ws, table, candidate) && n < 1000; ++n) {
    const std::string suffix = ":" + std::to_string(n);
    candidate = wanted.substr(0, std::min(wanted.size(), limit - suffix.size())) + suffix;
  }
  // Writes up to `limit` characters and the terminator, so the buffer must hold at least limit + 1
  // bytes.
  std::snprintf(name, limit + 1, "%s", candidate.c_str());
}

void TableNameCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  const int table = object->currentTable;
  TableNameEdit edit{};
  edit.defaultName = !GetTableName(object->worksheet, table, edit.name, sizeof edit.name);
  if (edit.defaultName) edit.name[0] = 0;
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_TABLE_NAME), AppFrame(), TableNameDlgProc,
                     PtrToLParam(&edit)) != IDOK ||
      !edit.changed)
    return;
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  // An empty name means the default and skips the search for a unique one. The tabs are measured
  // after the name is stored, since their widths follow the names.
  if (edit.name[0]) UniqueTableName(object->worksheet, table, edit.name, kTableNameLimit);
  SetTableName(edit.name, object->worksheet, table);
  MeasureTableTabs(object);
  InvalidateRect(window, nullptr, FALSE);
  Formatted(window, object);
}

void AngleUnitsCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  SaveUndoSnapshot(object, kUndoNone, nullptr);
  bool degrees = (object->worksheet->calc_flags & kCalcDegrees) != 0;
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_ANGLE_UNITS), AppFrame(), AngleUnitsDlgProc,
                     PtrToLParam(&degrees)) != IDOK)
    return;
  Worksheet* ws = object->worksheet;
  // Changes the degrees bit alone; the other calculation flags keep their values.
  ws->calc_flags = static_cast<uint8_t>(degrees ? ws->calc_flags | kCalcDegrees : ws->calc_flags & ~kCalcDegrees);
  SheetWindowSetModified(object, true);
  // Recalculation comes before the notification and the repaint, so both find results in the new
  // unit when automatic recalculation is on.
  if (object->options & CSheetWindow::kAutoRecalc) RecalcRanges(ws, nullptr);
  SheetChangedNotification(object);
  SheetWindowInvalidate(window, false);
}

// True means the id was recognised, not that anything changed: a cancelled dialog returns true as
// well.
bool RunSheetFormatCommand(HWND window, UINT id) {
  switch (id) {
    case IDM_SHEET_NUMBER: NumberFormatCommand(window); return true;
    case IDM_SHEET_CHARACTER: SheetCharacterCommand(window); return true;
    case IDM_SHEET_ALIGNMENT: SheetAlignmentCommand(window); return true;
    case IDM_ALIGN_LEFT:
    case IDM_ALIGN_RIGHT:
    case IDM_ALIGN_CENTRE:
    case IDM_ALIGN_JUSTIFY: AlignSelectionCommand(window, id); return true;
    case IDM_TABLE_NAME: TableNameCommand(window); return true;
    case IDM_SHEET_BORDER: CellBordersCommand(window); return true;
    case IDM_SHEET_ROW_HEIGHT: RowHeightCommand(window); return true;
    case IDM_SHEET_COLUMN_WIDTH: ColumnWidthCommand(window); return true;
    case IDM_UNITS: AngleUnitsCommand(window); return true;
    default: return false;
  }
}
