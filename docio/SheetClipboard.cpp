/*
 * Moves cell ranges between worksheets and the clipboard as tab-separated text, with a private
 * block beside it for what text cannot carry: range formulas and links. Copying builds both and
 * offers them together, with a picture when a slot supplies one. Pasting takes the bytes, measures
 * the text grid, fits the destination to it and checks for refusals before the sheet is changed.
 * Tile then repeats the data over the destination, writing each tile's text first and laying
 * formulas and links over it. The mode bits decide where the data comes from and how cells and
 * existing links are treated.
 */
#include "docio/SheetClipboard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/NumericText.h"
#include "calc/CellEntry.h"
#include "calc/RangeFormulas.h"
#include "calc/ReferenceAdjust.h"
#include "docio/SheetLinkRecords.h"
#include "docio/WorksheetSection.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/SheetClipboard.h"
#include "sheet/SheetLinks.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

namespace {

// Two 16-bit counts, then 16 bytes for the copied range.
constexpr size_t kPrivateHeadSize = 20;
// A formula record is its range, a 16-bit code length and that many bytes of code.
constexpr size_t kFormulaHeadSize = sizeof(CellRange) + 2;
constexpr size_t kLinkRangeAt = 4;
constexpr size_t kShortText = 255;

bool IsRowEnd(char c) { return c == '\n' || c == '\r'; }

// The text's length: up to the first NUL within the block.
size_t TextLength(const char* text, size_t size) { return text ? strnlen(text, size) : 0; }

// The last row or column a count reaches: open counts the cells in use.
int64_t LastIndex(int64_t first, int64_t count, int64_t in_use) {
  // Row 2 with a count of 3 ends at row 4; an open count with 10 rows in use ends at row 9.
  return count < 0 ? in_use - 1 : first + count - 1;
}

void AppendRow(std::string* out, const Worksheet* ws, int t, int32_t row, int32_t c0, int64_t c1) {
  // Most texts fit the buffer; only a longer one is measured first.
  char cell[kShortText + 1];
  std::vector<char> whole;
  for (int64_t c = c0; c <= c1; ++c) {
    const int column = static_cast<int>(c);
    if (WorksheetGetText(ws, t, row, column, cell, kShortText)) {
      const size_t n = strnlen(cell, kShortText);
      // A text that fills all 255 characters may have been cut, so only a shorter one is taken as
      // complete.
      if (n < kShortText) {
        out->append(cell, n);
      } else {
        const int length = WorksheetGetTextLength(ws, t, row, column);
        whole.resize(size_t(std::max(length, 0)) + 1);
        WorksheetGetText(ws, t, row, column, whole.data(), whole.size() - 1);
        out->append(whole.data(), strnlen(whole.data(), whole.size()));
      }
    }
    // A cell without text still gets its tab, or the later columns would move left.
    if (c < c1) out->push_back('\t');
  }
}

HGLOBAL SharedText(const std::string& text) {
  // The extra byte holds the NUL by which readers find the end, so an empty text still gives a
  // block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
  if (!block) return NoMemoryMessage(), HGLOBAL();
  if (DataLock<char> p(block); p) std::memcpy(p.get(), text.c_str(), text.size() + 1);
  return block;
}

UINT PrivateFormat() { return RegisterClipboardFormat(kPrivateSheetFormatName); }

// An empty field clears its cell and leaves *ok alone; any other field sets *ok to whether the
// store succeeded.
void StoreField(Worksheet* ws, int t, int32_t row, int column, const std::string& field, unsigned mode, bool* ok) {
  if (field.empty()) {
    // A gap in the pasted text must not break into a link or a range formula, so their cells are
    // passed over.
    if (CellIsLinked(ws, t, row, column) || CellInRangeFormula(ws, t, row, column)) return;
    if (CellTakesOverlay(ws, t, row, column))
      WorksheetClearOverlay(ws, t, row, column);
    else if (!WorksheetIsCellEmpty(ws, t, row, column))
      WorksheetClearCell(ws, t, row, column);
    return;
  }
  const bool number = IsNumericText(field.c_str()) != 0;
  if (mode & kPasteFromClipboard) {
    // Clipboard data goes through StoreCellEntry with both guard bits set, as the address of a
    // double or as text according to the entry bit. Other pastes write the cell directly.
    const unsigned guards = kEntryGuardFormulas | kEntryGuardLinks;
    const double value = number ? ParseNumericText(field.c_str()) : 0;
    *ok = number ? StoreCellEntry(ws, t, row, column, &value, guards | kEntryNumber) != 0
                 : StoreCellEntry(ws, t, row, column, field.c_str(), guards | kEntryText) != 0;
    return;
  }
  *ok = number ? WorksheetSetNumber(ws, t, row, column, ParseNumericText(field.c_str()))
               : WorksheetSetText(ws, t, row, column, field.c_str());
}

// The private block's parts, checked against its size.
struct PrivateParts {
  uint16_t formulas = 0, links = 0;
  CellRange source{};
  std::vector<size_t> formulaAt;  // offsets of the formula records
  size_t linksAt = 0;
};

// Each record is measured before it is stepped over, so `at` never passes the end and the
// subtractions from the block's size cannot wrap. On false the parts may be half filled and must
// not be used.
bool ParsePrivate(const std::vector<uint8_t>& b, PrivateParts* p) {
  if (b.size() < kPrivateHeadSize) return false;
  std::memcpy(&p->formulas, b.data(), 2);
  std::memcpy(&p->links, b.data() + 2, 2);
  std::memcpy(&p->source, b.data() + 4, sizeof p->source);
  size_t at = kPrivateHeadSize;
  for (int i = 0; i < p->formulas; ++i) {
    if (b.size() - at < kFormulaHeadSize) return false;
    uint16_t length;
    std::memcpy(&length, b.data() + at + sizeof(CellRange), 2);
    if (b.size() - at - kFormulaHeadSize < length) return false;
    p->formulaAt.push_back(at);
    at += kFormulaHeadSize + length;
  }
  p->linksAt = at;
  // Bytes left over after the links are accepted, since GlobalSize may report more than was asked
  // for.
  return b.size() - at >= size_t(p->links) * kSheetLinkSize;
}

// The range moved by the shift; false when a corner leaves the sheet.
bool MoveRange(const CellRange& r, const RangeShift& s, CellRange* out) {
  // Only the first cell is checked, in 64 bits so that the sums cannot overflow. The counts are
  // kept as they are, and the callers intersect the result with the destination to bound its far
  // end.
  const int64_t t = int64_t(r.first_table) + s.tables, row = int64_t(r.first_row) + s.rows,
                c = int64_t(r.first_column) + s.columns;
  if (t < 0 || t > kMaxTable || row < 0 || row > kMaxRow || c < 0 || c > kMaxColumn) return false;
  *out = r;
  out->first_table = static_cast<uint8_t>(t);
  out->first_row = static_cast<int32_t>(row);
  out->first_column = static_cast<int16_t>(c);
  return true;
}

// The overlap of two ranges with resolved counts; false when none.
bool Intersect(const CellRange& a, const CellRange& b, CellRange* out) {
  const int64_t t0 = std::max<int64_t>(a.first_table, b.first_table),
                t1 = std::min<int64_t>(RangeLastTable(a), RangeLastTable(b));
  // Rows 2 to 6 and rows 5 to 9 overlap in rows 5 to 6, stored as first row 5 and count 2.
  const int64_t r0 = std::max<int64_t>(a.first_row, b.first_row),
                r1 = std::min<int64_t>(RangeLastRow(a), RangeLastRow(b));
  const int64_t c0 = std::max<int64_t>(a.first_column, b.first_column),
                c1 = std::min<int64_t>(RangeLastColumn(a), RangeLastColumn(b));
  if (t0 > t1 || r0 > r1 || c0 > c1) return false;
  *out = CellRange{uint8_t(t0), uint8_t(t1 - t0 + 1), a.flags, 0, int32_t(r0), int16_t(c0), int32_t(r1 - r0 + 1),
                   int16_t(c1 - c0 + 1)};
  return true;
}

void PasteFormula(Worksheet* ws, const uint8_t* record, const RangeShift& offsets, const CellRange& destination) {
  CellRange range, moved, cut;
  std::memcpy(&range, record, sizeof range);
  uint16_t length;
  std::memcpy(&length, record + sizeof range, 2);
  // A formula wholly outside the tile is dropped; one that reaches over its edge is cut to the
  // overlap.
  if (!MoveRange(range, offsets, &moved) || !Intersect(moved, destination, &cut)) return;
  cut.flags = range.flags;
  // A copy, because the shift below rewrites the code in place and the record is read-only.
  std::vector<uint8_t> code(record + kFormulaHeadSize, record + kFormulaHeadSize + length);
  // The code names cells from the formula's first cell, which moves by the
  // paste's offsets and then by what is cut off its start.
  const RangeShift shift{offsets.tables + (cut.first_table - moved.first_table),
                         offsets.rows + (cut.first_row - moved.first_row),
                         offsets.columns + (cut.first_column - moved.first_column)};
  // For a formula over rows 0 to 9, a copied range starting at row 2 and a destination starting at
  // row 20, the offset is 18: the formula moves to row 18, is cut to start at row 20, and its
  // references shift by 18 + 2 = 20.
  ShiftFormulaReferences(code.data(), code.size(), WholeSheetRegion(), shift, false);
  DefineRangeFormula(ws, cut, code.data(), length);
}

void PasteLink(Worksheet* ws, const uint8_t* record, const RangeShift& offsets, const CellRange& destination) {
  auto add = AppCellEntryLinks().addDdeLink;
  // While this slot is empty, links are left out and the rest of the paste goes on.
  if (!add) return;
  CellRange range, moved, inside;
  std::memcpy(&range, record + kLinkRangeAt, sizeof range);
  // Open counts have no fixed end to hold against the destination below.
  if (range.table_count == kOpenTables || range.row_count < 0 || range.column_count < 0) return;
  if (!MoveRange(range, offsets, &moved) || !Intersect(moved, destination, &inside)) return;
  if (std::memcmp(&inside.first_table, &moved.first_table, 1) || inside.table_count != moved.table_count ||
      inside.first_row != moved.first_row || inside.row_count != moved.row_count ||
      inside.first_column != moved.first_column || inside.column_count != moved.column_count)
    return;  // a link is kept whole or not at all
  // The record is passed on as it stands except for its range, which is overwritten with the moved
  // one.
  std::vector<uint8_t> copy(record, record + kSheetLinkSize);
  std::memcpy(copy.data() + kLinkRangeAt, &moved, sizeof moved);
  add(ws, copy.data());
}

// A copy of a block's bytes; empty for none.
std::vector<uint8_t> BlockBytes(HGLOBAL block) {
  std::vector<uint8_t> bytes;
  if (!block) return bytes;
  DataLock<const uint8_t> p(block);
  if (p) bytes.assign(p.get(), p.get() + GlobalSize(block));
  return bytes;
}

// Every tile of rows x columns of the destination gets the text and the
// private block; a destination larger than the data repeats it.
int Tile(Worksheet* ws, const std::vector<char>& text, const std::vector<uint8_t>& extra, const CellRange& dest,
         int32_t rows, int32_t columns, unsigned mode) {
  // Repeated until no range formula is left in the destination. This must come before the first
  // tile: StoreField passes over formula cells when it clears, and a later removal would take out
  // formulas just pasted.
  while (RemoveRangeFormulaInRange(ws, dest)) {
  }
  if (!(mode & kPasteLinkUpdate)) RemoveLinksInRange(ws, dest);
  const int32_t dest_rows = dest.row_count, dest_columns = dest.column_count;
  // Data of 2 rows in a destination of 5 starts tiles at offsets 0, 2 and 4, the last cut to 1
  // row. Rows and columns must be at least 1 or these loops would not advance; CountTextGrid sees
  // to that.
  for (int32_t ro = 0; ro < dest_rows; ro += rows) {
    for (int32_t co = 0; co < dest_columns; co += columns) {
      const int32_t first_row = dest.first_row + ro, first_column = dest.first_column + co;
      // A failed store ends the paste here, and the cells and tiles already written stay.
      if (!ParseTextGridIntoRange(text.data(), text.size(), ws, std::min(columns, dest_columns - co),
                                  std::min(rows, dest_rows - ro), first_column, first_row, dest.first_table, mode))
        return 0;
      if (extra.empty()) continue;
      CellRange tile{dest.first_table, 1, dest.flags, 0, first_row, static_cast<int16_t>(first_column),
                     std::min(rows, dest_rows - ro), static_cast<int16_t>(std::min(columns, dest_columns - co))};
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(extra.size()));
      // Without memory for the block, this tile keeps its text but gets no formulas or links.
      if (!block) continue;
      if (DataLock<uint8_t> p(block); p) std::memcpy(p.get(), extra.data(), extra.size());
      ReadPrivateSheetFormat(block, ws, tile);
      GlobalFree(block);
    }
  }
  return 1;
}

// The data of a paste as text and the private block, by mode.
bool TakeData(HGLOBAL data, unsigned mode, std::vector<char>* text, std::vector<uint8_t>* extra) {
  if (mode & kPasteFromClipboard) {
    if (!OpenClipboard(HWND())) return false;
    // Handles from GetClipboardData remain the clipboard's: the bytes are copied before it is
    // closed, and neither handle is freed. The private block is looked at only when there is text.
    HANDLE h = GetClipboardData(CF_TEXT);
    if (h) {
      std::vector<uint8_t> bytes = BlockBytes(HGLOBAL(h.value));
      text->assign(bytes.begin(), bytes.end());
      if (HANDLE p = GetClipboardData(PrivateFormat())) *extra = BlockBytes(HGLOBAL(p.value));
    }
    CloseClipboard();
    return h != HANDLE();
  }
  std::vector<uint8_t> bytes = BlockBytes(data);
  if (data && bytes.empty() && GlobalSize(data)) return NoMemoryMessage(), false;
  text->assign(bytes.begin(), bytes.end());
  // With this bit the block is given up by the caller and freed once copied; without it the caller
  // keeps it.
  if (mode & kPasteTextBlock) GlobalFree(data);
  return data != HGLOBAL();
}

}  // namespace

SheetClipboardSlots& AppSheetClipboardSlots() {
  static SheetClipboardSlots slots;
  return slots;
}

// Fills only the removal slot of the cell-entry links; addDdeLink, which PasteLink calls, is not
// set here.
void RegisterSheetClipboard() { AppCellEntryLinks().removeLinksInRange = RemoveLinksInRange; }

HGLOBAL RangeToClipboardText(const Worksheet* ws, int32_t columns, int32_t rows, int32_t first_column,
                             int32_t first_row, uint16_t tables) {
  if (!ws || first_row < 0 || first_column < 0) return HGLOBAL();
  // The low byte is the first table and the high byte the count: 0x0201 means two tables from
  // table 1. An open count runs to the last table the sheet has.
  const int first_table = tables & 0xFF, table_count = tables >> 8;
  const int last_table = std::min(table_count == kOpenTables ? kMaxTable : first_table + table_count - 1,
                                  WorksheetTableCount(ws) - 1);
  std::string text;
  bool first_line = true;
  for (int t = first_table; t <= last_table; ++t) {
    const SheetTable& table = ws->tables[t];
    // Open counts are resolved for each table by itself, so tables of different extents give
    // blocks of different sizes.
    const int64_t r1 = std::min<int64_t>(LastIndex(first_row, rows, table.rows), kMaxRow);
    const int64_t c1 = std::min<int64_t>(LastIndex(first_column, columns, table.columns), kMaxColumn);
    for (int64_t r = first_row; r <= r1; ++r) {
      // The separator goes before each line but the first, across tables too, so the text has no
      // final row end.
      if (!first_line) text.push_back('\n');
      first_line = false;
      AppendRow(&text, ws, t, static_cast<int32_t>(r), first_column, c1);
    }
  }
  return SharedText(text);
}

// "a\tb\nc" counts as 2 rows and 2 columns, and "a\n" as 1 row and 1 column, because a final row
// end starts no new row.
void CountTextGrid(const char* text, size_t size, int32_t* rows, int32_t* columns) {
  const size_t n = TextLength(text, size);
  int64_t row_ends = 0, widest = 0, tabs = 0;
  bool content = false;  // the unended row holds something other than tabs
  char last = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (IsRowEnd(c)) {
      // A carriage return with its line feed is one row end; ParseTextGridIntoRange must pair them
      // the same way, or its rows would not match this count.
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      ++row_ends;
      widest = std::max(widest, tabs + 1);
      tabs = 0;
      content = false;
      last = 0;
      continue;
    }
    if (c == '\t')
      ++tabs;
    else
      content = true;
    last = c;
  }
  // Both results are held to at least 1 and at most one more than a full sheet has, which is
  // enough for FitPasteRange to refuse the data.
  int64_t r = row_ends + (content ? 1 : 0);
  // In an unended row a trailing tab adds no column: "x\t" is 1 wide, while "x\t\n" is 2.
  if (last) widest = std::max(widest, tabs + (last != '\t' ? 1 : 0));
  *rows = static_cast<int32_t>(std::clamp<int64_t>(r, 1, int64_t(kMaxRow) + 2));
  *columns = static_cast<int32_t>(std::clamp<int64_t>(widest, 1, int64_t(kMaxColumn) + 2));
}

// Fields beyond either limit are read past and not stored, which lets Tile cut the tiles at the
// edges. A row shorter than the others leaves the cells after its last field untouched. The first
// failed store stops the parse and gives false.
bool ParseTextGridIntoRange(const char* text, size_t size, Worksheet* ws, int32_t column_limit, int32_t row_limit,
                            int32_t first_column, int32_t first_row, int table, unsigned mode) {
  if (!ws || !text) return false;
  const size_t n = TextLength(text, size);
  int64_t row = 0, column = 0;
  std::string field;
  bool ok = true;
  auto flush = [&] {
    if (row < row_limit && column < column_limit)
      StoreField(ws, table, static_cast<int32_t>(first_row + row), static_cast<int>(first_column + column), field,
                 mode, &ok);
    field.clear();
  };
  for (size_t i = 0; i < n && ok; ++i) {
    const char c = text[i];
    if (c == '\t') {
      flush();
      ++column;
    } else if (IsRowEnd(c)) {
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      flush();
      ++row;
      column = 0;
      if (row >= row_limit) break;
    } else if (row < row_limit && column < column_limit) {
      field.push_back(c);
    }
  }
  // The last field; after a final row end it lies past the row limit.
  if (ok) flush();
  return ok;
}

// Lays out the counts, the range, the formula records and the link records in the order
// ParsePrivate reads them. The caller owns the block. Null is an ordinary answer for a range
// without formulas or links.
HGLOBAL WritePrivateSheetFormat(const CellRange& range, const Worksheet* ws) {
  if (!ws) return HGLOBAL();
  int32_t formulas = 0, links = 0;
  const std::string f = StoredRangeFormulas(ws, &formulas, &range);
  const std::string l = StoredSheetLinks(ws, &links, &range);
  // The counts are stored in 16 bits, so a larger number gives no block instead of a wrapped
  // count.
  if ((formulas == 0 && links == 0) || formulas > 0xFFFF || links > 0xFFFF) return HGLOBAL();
  const size_t size = kPrivateHeadSize + f.size() + l.size();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  DataLock<uint8_t> p(block);
  if (!p) {
    if (block) GlobalFree(block);
    return HGLOBAL();
  }
  const uint16_t counts[2] = {static_cast<uint16_t>(formulas), static_cast<uint16_t>(links)};
  std::memcpy(p.get(), counts, 4);
  std::memcpy(p.get() + 4, &range, sizeof range);
  std::memcpy(p.get() + kPrivateHeadSize, f.data(), f.size());
  std::memcpy(p.get() + kPrivateHeadSize + f.size(), l.data(), l.size());
  return block;
}

bool ReadPrivateSheetFormat(HGLOBAL block, Worksheet* ws, const CellRange& destination) {
  if (!ws) return false;
  const std::vector<uint8_t> bytes = BlockBytes(block);
  PrivateParts parts;
  // The whole block is checked before anything is pasted, so a malformed or null one leaves the
  // sheet as it was.
  if (!ParsePrivate(bytes, &parts)) return false;
  // Only the first cell of the copied range matters here; its counts, which may be open, are not
  // used.
  const RangeShift offsets{destination.first_table - parts.source.first_table,
                           destination.first_row - parts.source.first_row,
                           destination.first_column - parts.source.first_column};
  for (size_t at : parts.formulaAt) PasteFormula(ws, bytes.data() + at, offsets, destination);
  for (int i = 0; i < parts.links; ++i)
    PasteLink(ws, bytes.data() + parts.linksAt + size_t(i) * kSheetLinkSize, offsets, destination);
  return true;
}

// Data of 3 rows and 2 columns makes a single cell 3 x 2, keeps a range of 6 x 4 for tiling and is
// refused by one of 2 x 2. The range is changed even when the answer is a refusal.
UINT FitPasteRange(CellRange* d, int32_t rows, int32_t columns) {
  // Worked out before the counts change: once the row count is set, the test would fail and the
  // columns would stay at 1.
  const bool single = d->table_count == 1 && d->row_count == 1 && d->column_count == 1;
  if (d->row_count == kOpenRows || single) d->row_count = rows;
  // The field has 16 bits, so the cap keeps a large count from turning negative.
  if (d->column_count == kOpenColumns || single) d->column_count = static_cast<int16_t>(std::min(columns, 0x7FFF));
  d->table_count = 1;
  if (d->row_count < rows || d->column_count < columns) return IDS_PASTE_WONT_FIT;
  // Data that would run past the last row or column does not fit either.
  if (int64_t(d->first_row) + d->row_count - 1 > kMaxRow || int64_t(d->first_column) + d->column_count - 1 > kMaxColumn)
    return IDS_PASTE_WONT_FIT;
  return 0;
}

int PasteIntoRange(Worksheet* ws, HGLOBAL data, const CellRange& range, unsigned mode) {
  std::vector<char> text;
  std::vector<uint8_t> extra;
  if (!ws || !TakeData(data, mode, &text, &extra)) return 0;
  int32_t rows = 0, columns = 0;
  CountTextGrid(text.data(), text.size(), &rows, &columns);
  // An empty text counts as one row and one column, so going on would clear a cell.
  if (TextLength(text.data(), text.size()) == 0) return 0;
  CellRange dest = range;
  if (UINT refusal = FitPasteRange(&dest, rows, columns)) return WarningId(refusal), 0;
  // A link update may write over linked cells, and Tile then leaves the links in place. For other
  // pastes the refusal must come before Tile, which starts by removing things.
  if (!(mode & kPasteLinkUpdate) && RangeHasLinkedCell(ws, dest)) return WarningId(IDS_PASTE_OVER_LINK), 0;
  return Tile(ws, text, extra, dest, rows, columns, mode);
}

bool CopyRangeToClipboard(const Worksheet* ws, const CellRange& range, bool /*no_link*/) {
  if (!ws) return false;
  // Emptied before the new data is built, so a copy that fails later leaves no older data behind
  // to be pasted by mistake.
  if (OpenClipboard(HWND())) {
    EmptyClipboard();
    CloseClipboard();
  }
  HGLOBAL extra = WritePrivateSheetFormat(range, ws);
  // Packed the way RangeToClipboardText takes it apart.
  const uint16_t tables = static_cast<uint16_t>(range.first_table | (range.table_count << 8));
  HGLOBAL text = RangeToClipboardText(ws, range.column_count, range.row_count, range.first_column, range.first_row,
                                      tables);
  if (!text) {
    if (extra) GlobalFree(extra);
    return false;
  }
  HGLOBAL picture;
  if (auto picture_of = AppSheetClipboardSlots().rangePicture) picture = picture_of(ws, range);
  if (!OpenClipboard(HWND())) {
    for (HGLOBAL h : {extra, text}) if (h) GlobalFree(h);
    return false;
  }
  // A handle the clipboard accepts belongs to the system and must not be freed or used again; one
  // it refuses is still ours to free.
  if (extra && !SetClipboardData(PrivateFormat(), HANDLE(extra))) GlobalFree(extra);
  if (picture && !SetClipboardData(CF_METAFILEPICT, HANDLE(picture))) GlobalFree(picture);
  SetClipboardData(CF_TEXT, HANDLE(text));
  CloseClipboard();
  // Reached only once the data has been offered; the early returns leave the previous source
  // recorded.
  ClipboardSourceSheet = const_cast<Worksheet*>(ws);
  ClipboardSourceRange = range;
  return true;
}
