/*
 * Puts one entry into a cell after clearing what stands there. Guards run first and can refuse
 * over a range formula or link, or remove it; then the kind bits pick how the untyped record is
 * read and which store gets it. Link work goes through a table of function pointers, each tested
 * before its call. The cell's advises are posted last.
 */
#include "calc/CellEntry.h"

#include <cstring>

#include "calc/FormulaMessages.h"
#include "calc/RangeFormulas.h"
#include "res/ssdlg.h"
#include "sheet/SheetLinks.h"
#include "sheet/Worksheet.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

CellRange OneCell(int table, int32_t row, int column) {
  CellRange r{};
  r.first_table = static_cast<uint8_t>(table);
  r.table_count = 1;
  r.first_row = row;
  r.row_count = 1;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = 1;
  return r;
}

// Without kEntryAskAtAnchor the answer is yes and no question is shown, so a guarded formula or
// link is replaced silently at its anchor.
bool Confirmed(unsigned flags, UINT question) {
  if (!(flags & kEntryAskAtAnchor)) return true;
  return MessageBoxId(FormulaFrameWindow(), MB_YESNO | MB_ICONQUESTION, question) == IDYES;
}

// Clears the way over a range formula or a link; false when the entry must not go in.
bool MayOverwrite(Worksheet* ws, int table, int32_t row, int column, unsigned flags) {
  if ((flags & kEntryGuardFormulas) && CellInRangeFormula(ws, table, row, column)) {
    if (!IsRangeFormulaAnchor(ws, table, row, column)) {
      WarningId(IDS_MATRIX_NON_ANCHOR);
      return false;
    }
    if (!Confirmed(flags, IDS_OVERWRITE_FUNCTION)) return false;
    RemoveRangeFormulaInRange(ws, OneCell(table, row, column));
  }
  if ((flags & kEntryGuardLinks) && CellIsLinked(ws, table, row, column)) {
    if (!IsLinkAnchor(ws, table, row, column)) {
      WarningId(IDS_LINK_NON_ANCHOR);
      return false;
    }
    if (!Confirmed(flags, IDS_OVERWRITE_LINK)) return false;
    if (auto remove = AppCellEntryLinks().removeLinksInRange) remove(ws, OneCell(table, row, column));
  }
  return true;
}

int StoreRangeFormula(Worksheet* ws, const void* record) {
  RangeFormulaEntry entry;
  // The record is plain bytes of unknown alignment, so it is copied out, not read through a cast
  // pointer.
  std::memcpy(&entry, record, sizeof entry);
  DataLock<uint8_t> code(entry.code);
  return code ? DefineRangeFormula(ws, entry.range, code.get(), entry.length) == 1 : 0;
}

}  // namespace

CellEntryLinks& AppCellEntryLinks() {
  static CellEntryLinks links{};
  return links;
}

int StoreCellEntry(Worksheet* ws, int table, int32_t row, int column, const void* record, unsigned flags) {
  if (!ws || !record || !MayOverwrite(ws, table, row, column, flags)) return 0;
  int stored = 0;
  // The first kind bit that is set wins, in this order: flags 0x18 store a number and leave the
  // text bit unread.
  if (flags & kEntryNumber) {
    double value;
    std::memcpy(&value, record, sizeof value);
    stored = CellTakesOverlay(ws, table, row, column) ? WorksheetSetOverlayNumber(ws, table, row, column, value)
                                                      : WorksheetSetNumber(ws, table, row, column, value);
  } else if (flags & kEntryText) {
    const char* text = static_cast<const char*>(record);
    stored = CellTakesOverlay(ws, table, row, column) ? WorksheetSetOverlayText(ws, table, row, column, text)
                                                      : WorksheetSetText(ws, table, row, column, text);
  } else if (flags & kEntryRangeFormula) {
    stored = StoreRangeFormula(ws, record);
  } else if (flags & kEntryLink) {
    if (auto add = AppCellEntryLinks().addDdeLink) stored = add(ws, record);
  }
  // Reached even when the store gave 0; only an entry stopped by the null checks or the guards
  // returns before it.
  if (auto post = AppCellEntryLinks().postCellAdvises) post(ws, table, row, column, false);
  return stored;
}
