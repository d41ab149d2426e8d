// Showing a cell in the entry bar, beginning and ending an entry, pointing,
// and committing what was typed.
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetUndo.h"

#include <cstdio>
#include <cstring>

#include "base/Abort.h"
#include "base/EntryBar.h"
#include "base/IntlSettings.h"
#include "base/Measure.h"
#include "base/MessageWindows.h"
#include "base/NumericText.h"
#include "calc/CellEntry.h"
#include "calc/CellReference.h"
#include "calc/FormulaError.h"
#include "calc/FormulaParser.h"
#include "calc/FormulaText.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "res/misc.h"
#include "sheet/Dates.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr size_t kInCellEditChars = 255;
constexpr size_t kReferenceChars = 127;
// The kinds stored from the entry bar, each guarding formulas and links.
constexpr unsigned kGuards = kEntryGuardFormulas | kEntryGuardLinks;

// Gives an empty string when the cell has no formula or its range cannot be found. The code block
// obtained here is freed here, after the inner scope has unlocked it.
std::string FormulaEntryText(const Worksheet* ws, int table, int32_t row, int column) {
  FormulaPosition position{};
  uint16_t length = 0;
  HGLOBAL code = GetCellFormula(ws, table, row, column, &position, &length);
  if (!code) return std::string();
  CellRange range{};
  std::string text;
  if (GetCellFormulaRange(ws, table, row, column, &range)) {
    DataLock<const uint8_t> bytes(code);
    if (bytes) FormulaCodeToString(ws, &range, bytes.get(), length, nullptr, &text);
  }
  GlobalFree(code);
  return text;
}

std::string CellTextOf(const Worksheet* ws, int table, int32_t row, int column) {
  int n = WorksheetGetTextLength(ws, table, row, column);
  if (n <= 0) return std::string();
  // One byte more than the text length leaves room for the closing zero; the string is then cut
  // back to the text actually written.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  if (!WorksheetGetText(ws, table, row, column, text.data(), static_cast<size_t>(n))) return std::string();
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Stops at the closing zero too, since that is not a blank, so the text must be zero-terminated.
size_t SkipBlanks(const char* text, size_t i) {
  while (text[i] == ' ' || text[i] == '\t') ++i;
  return i;
}

// The range a formula candidate writes: its own leading reference followed by
// '=' (in the target's table when it names none), the target for a leading
// '='; false when the text is no formula.
bool FormulaCandidate(const Worksheet* ws, const char* text, const CellRange& target, CellRange* range) {
  if (text[0] == '=') {
    *range = target;
    return true;
  }
  CellRange own{};
  size_t length = 0;
  bool no_table = false;
  // The parser reports how many characters the reference took, and the '=' may follow after
  // blanks. A reference without it is not a formula and is left to the number, date and text
  // tests.
  if (!ParseRangeRef(ws, text, &own, &length, &no_table)) return false;
  if (text[SkipBlanks(text, length)] != '=') return false;
  if (no_table) own.first_table = target.first_table;
  *range = own;
  return true;
}

// The range starts as the target and ParseFormula may replace it with the one the formula names.
// The target is updated before the store, so after a failure it may already differ;
// CommitEntryText passes a copy for that reason.
bool StoreFormula(Worksheet* ws, const char* text, CellRange* target) {
  CFormulaError error;
  InitFormulaError(&error, 1, AppFrame());
  CellRange range = *target;
  uint16_t length = 0;
  HGLOBAL code = ParseFormula(ws, nullptr, text, target->first_table, &range, &length, &error);
  if (!code) return false;
  RangeFormulaEntry entry{range, length, code};
  *target = range;
  int stored =
      StoreCellEntry(ws, range.first_table, range.first_row, range.first_column, &entry, kEntryRangeFormula | kGuards);
  GlobalFree(code);
  return stored != 0;
}

int StoreAt(Worksheet* ws, const CellRange& target, const void* record, unsigned kind) {
  return StoreCellEntry(ws, target.first_table, target.first_row, target.first_column, record, kind | kGuards);
}

HWND ActiveGrid(const CSheetWindow& object) {
  if (!object.mdiWindow || !IsWindow(object.mdiWindow)) return HWND();
  return PaneGrid(GetDlgItem(object.mdiWindow, object.activePane));
}

// Harmless when no edit exists. The edit may have been destroyed along with its parent, so the
// handle is tested first and cleared in either case.
void EndInCellEdit(CSheetWindow* object) {
  if (!object->cellEdit) return;
  if (IsWindow(object->cellEdit)) {
    // The parent has to be fetched before the edit is destroyed, because the handle is of no use
    // afterwards.
    HWND grid = GetParent(object->cellEdit);
    DestroyWindow(object->cellEdit);
    if (grid) InvalidateRect(grid, nullptr, FALSE);
  }
  object->cellEdit = HWND();
}

// Needs entryTarget to be set. When that cell is scrolled out of the active pane no edit is made,
// and the entry goes on in the entry bar alone.
void BeginInCellEdit(CSheetWindow* object) {
  HWND grid = ActiveGrid(*object);
  const SheetPane* pane = grid ? SheetPaneRecord(GetParent(grid)) : nullptr;
  RECT cell;
  if (!pane || !IsCellVisible(grid, *pane, object->entryTarget.anchor_row, object->entryTarget.anchor_column, &cell))
    return;
  // The edit is disabled, so it takes neither focus nor clicks and only displays. It sits inside
  // the cell's borders: a cell from 100 to 164 gets an edit starting at 101 and 61 wide.
  object->cellEdit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_AUTOHSCROLL, cell.left + 1,
                                  cell.top + 1, cell.right - cell.left - 3, cell.bottom - cell.top - 3, grid,
                                  HMENU(uint16_t{IDC_SHEET_CELL_EDIT}), HINSTANCE(), nullptr);
  if (object->cellEdit) SendMessage(object->cellEdit, WM_SETFONT, AppMessageWindows().normal_font.value, 0);
}

}  // namespace

// The formula is tried first, because a formula cell can also hold a number, its result, and that
// would otherwise be shown in place of the formula.
std::string CellEntryText(const Worksheet* ws, int table, int32_t row, int column) {
  if (CellInRangeFormula(ws, table, row, column)) return FormulaEntryText(ws, table, row, column);
  double number;
  if (WorksheetGetNumber(ws, table, row, column, &number)) {
    char text[64];
    // Up to 16 significant digits, without trailing zeros, so 0.5 reads "0.5". The number is then
    // put into the user's own number format.
    std::snprintf(text, sizeof text, "%.16G", number);
    LocalizeNumberText(text, sizeof text, AppIntlSettings());
    return text;
  }
  return CellTextOf(ws, table, row, column);
}

void ShowCellInEntryBar(const Worksheet* ws, int table, int32_t row, int column, bool show_entry) {
  ClearUserAbort();
  char letters[kColumnLettersSize];
  char reference[32];
  // Tables and rows count from 0 inside and from 1 on screen: table 0, row 4 is shown as T1, the
  // column's letters and 5.
  std::snprintf(reference, sizeof reference, "T%d%s%ld", table + 1, ColumnLetters(column, letters),
                static_cast<long>(row) + 1);
  SetCellReferenceText(reference);
  if (show_entry) SetEntryTextByProgram(CellEntryText(ws, table, row, column).c_str());
}

void SetEntryPending(CSheetWindow* object, bool pending) {
  if (!object) return;
  // Any earlier edit goes first, whether an entry is beginning or ending, so that at most one
  // exists per window.
  EndInCellEdit(object);
  if (!pending) {
    object->state &= static_cast<uint8_t>(~CSheetWindow::kEntryPending);
    return;
  }
  object->state |= CSheetWindow::kEntryPending;
  // The target is a copy: the selection may move while the user points at cells, and
  // CommitSheetEntry still writes where the entry began. It must be set before BeginInCellEdit,
  // which reads it.
  object->entryTarget = object->selection;
  BeginInCellEdit(object);
}

// strchr also finds the closing zero of its string, so a zero character has to be excluded first.
bool IsFormulaOperatorChar(char c) { return c != '\0' && std::strchr(")*+,-/=^", c) != nullptr; }

// True when a reference may follow the character at `last`, blanks skipped. In "=A1+" the '+'
// qualifies because an '=' stands before it; in "5+" it does not. A ')' never qualifies, as an
// operator must come after it.
bool IsReferenceInsertPoint(const char* text, int last) {
  int i = last;
  while (i >= 0 && (text[i] == ' ' || text[i] == '\t')) --i;
  if (i < 0) return false;
  if (text[i] == '=') return true;
  if (!std::strchr("(*+,-/^", text[i])) return false;
  for (int j = 0; j < i; ++j)
    if (text[j] == '=') return true;
  return false;
}

// Replaces the operand around the caret with the selection's reference. With a null selection it
// changes nothing and only tells whether a reference could go there.
bool InsertReferenceIntoEntry(HWND edit, const Worksheet* ws, const SheetSelection* selection) {
  if (!edit) return false;
  std::string text = EntryBarText();
  if (edit != AppEntryBar().edit) {
    int n = GetWindowTextLength(edit);
    text.assign(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(edit, text.data(), n + 1);
    text.resize(std::strlen(text.c_str()));
  }
  LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  int length = static_cast<int>(text.size());
  // Both ends are held to the text's length, so the searches below stay inside the string.
  int start = std::min<int>(LOWORD(sel), length), end = std::min<int>(HIWORD(sel), length);
  // Back to the nearest insert point, then on to the next operator. In "=A1+B2*3" with the caret
  // at 5, p stops at 4 and q at 6, so just "B2" is replaced.
  int p = start;
  while (p > 0 && !IsReferenceInsertPoint(text.c_str(), p - 1)) --p;
  if (p == 0) return false;
  int q = end;
  while (q < length && !IsFormulaOperatorChar(text[q])) ++q;
  if (!selection) return true;
  CellRange range{};
  SelectionToCellRange(*selection, &range);
  range.flags &= kRangeIsRange;  // references pointed at are relative, as if typed
  std::string reference;
  RangeRefOrVariableText(ws, &reference, range, kReferenceChars);
  text.replace(static_cast<size_t>(p), static_cast<size_t>(q - p), reference);
  EntryBarState& bar = AppEntryBar();
  // Marks the change as the program's own while the text is set. The former value is put back, not
  // false, so that a caller which had already set the flag keeps it.
  bool was = bar.settingText;
  bar.settingText = true;
  SetWindowText(edit, text.c_str());
  bar.settingText = was;
  // The caret lands just after the reference, ready for the next operator; pointing again from
  // there replaces the same reference.
  int caret = p + static_cast<int>(reference.size());
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(caret, caret));
  return true;
}

// Tries formula, number, date and then text. The target changes only when a formula is stored, and
// then becomes the range it wrote.
bool CommitEntryText(Worksheet* ws, const char* text, CellRange* target) {
  if (!ws || !text || !target) return false;
  text += SkipBlanks(text, 0);
  CellRange range{};
  if (FormulaCandidate(ws, text, *target, &range)) {
    // The formula writes over its own range; one that does not compile is kept as its text.
    CellRange written = range;
    if (StoreFormula(ws, text, &written)) {
      *target = written;
      return true;
    }
  } else if (IsNumericText(text)) {
    double value = ParseNumericText(text);
    return StoreAt(ws, *target, &value, kEntryNumber) != 0;
  } else if (double day; text[0] && ParseDateTime(text, &day) == static_cast<int>(std::strlen(text))) {
    return StoreAt(ws, *target, &day, kEntryNumber) != 0;
  }
  return StoreAt(ws, *target, text, kEntryText) != 0;
}

bool CommitCellEntry(Worksheet* ws, CellRange* target) {
  std::string text = EntryBarText();
  return CommitEntryText(ws, text.c_str(), target);
}

bool CommitSheetEntry(CSheetWindow* object) {
  if (!object || !object->document || !object->worksheet) return false;
  Worksheet* ws = object->worksheet;
  CellRange range{};
  SelectionToRange(object->entryTarget, &range);
  SheetWindowSetModified(object, true);
  // Taken before the commit, while the cells still hold their old contents.
  SaveUndoSnapshot(object, kUndoRange, &range);
  CommitCellEntry(ws, &range);
  RefreshPaneScrollBars(object->mdiWindow);
  // The range may by now be the one a formula named. With Auto Recalc off only the entry's anchor
  // cell is worked out.
  if (object->options & CSheetWindow::kAutoRecalc)
    RecalcRanges(ws, &range);
  else
    RecalcCell(ws, object->entryTarget.anchor_table, object->entryTarget.anchor_row, object->entryTarget.anchor_column);
  // The handler is optional, and is called after the recalculation so that it finds the new
  // values.
  if (auto notify = AppChildHandlers().sheetChanged) notify(object->document, ws, 0);
  SheetWindowInvalidate(object->mdiWindow, false);
  bool marked = SheetWindowSetModified(object, true);
  ws->calc_flags |= kCalcEdited;
  NoteUndoBaseline(object);
  return marked;
}
