// Automatic row heights: a row that no record gives a height follows the
// fonts of its cells. One pass over the table's cell records finds both the
// height a record gives the row and the fonts of the records holding it, so
// that rows of set and of automatic height cost the same walk.
#include <algorithm>
#include <bitset>

#include "sheet/FormatLevels.h"

namespace {

constexpr int kLastColumn = kMaxColumn;
constexpr int kBuiltInHeight = 200;
constexpr int kPaddingPixels = 4;

struct RowScan {
  bool heightFound = false;
  int height = -1;            // of the first record holding column 0
  int lastColumnStyle = -1;   // of the first record holding the last column
  bool lastColumnFound = false;
  std::bitset<256> fonts;     // of every record holding the row
};

RowScan ScanRow(const Worksheet* ws, int table, int32_t row, bool want_fonts) {
  RowScan scan;
  for (const BlockNode* n = LevelFirst(ws, Level::Cell); n; n = n->next) {
    auto* r = n->As<CellFormatRecord>();
    if (r->table != table || row < r->first_row || row > r->last_row) continue;
    if (!scan.heightFound && r->first_column <= 0 && r->end_column > 0) {
      scan.heightFound = true;
      scan.height = r->row_height;
    }
    if (!want_fonts) continue;
    int style = RecordStyle(Level::Cell, n);
    if (!scan.lastColumnFound && r->first_column <= kLastColumn && r->end_column > kLastColumn) {
      scan.lastColumnFound = true;
      scan.lastColumnStyle = style;
    }
    CellStyle cs;
    if (style >= 0 && GetCellStyle(ws, style, &cs) && (cs.flags & kStyleFont)) scan.fonts.set(cs.font);
  }
  return scan;
}

// The font the row's last column takes: its cell record's, its column's,
// then its table's, as a cell's font is found.
int LastColumnFont(const Worksheet* ws, int table, const RowScan& scan) {
  const int styles[3] = {scan.lastColumnStyle, ColumnFormatStyle(ws, table, kLastColumn), TableFormatStyle(ws, table)};
  for (int s : styles) {
    CellStyle cs;
    int font;
    if (s >= 0 && GetCellStyle(ws, s, &cs) && GetStyleProperty(cs, &font, kPropFont)) return font;
  }
  return -1;
}

int FontTwips(const RowFontMetrics& m, int font) { return m.fontTwips && font >= 0 ? m.fontTwips(m.context, font) : -1; }

int AutoHeight(const Worksheet* ws, int table, const RowScan& scan, const RowFontMetrics& m) {
  int height = FontTwips(m, m.fontTwips ? LastColumnFont(ws, table, scan) : -1);
  if (height <= 0) height = ws->default_row_height > 0 ? ws->default_row_height : kBuiltInHeight;
  if (m.fontTwips)
    for (int f = 0; f < 256; ++f)
      if (scan.fonts[static_cast<size_t>(f)]) height = std::max(height, FontTwips(m, f));
  int ppi = m.screenPpi > 0 ? m.screenPpi : 96;
  return MulDiv(MulDiv(height, ppi, 1440) + kPaddingPixels, 1440, ppi);
}

// A record's own height, else the table's, else the worksheet's default: -1 for none.
int SetHeight(const Worksheet* ws, int table, const RowScan& scan) {
  int height = scan.height;
  if (height == -1)
    if (const BlockNode* n = FirstRecordAt(ws, Level::Table, table, 0, 0)) height = n->As<TableFormatRecord>()->row_height;
  if (height == -1 && ws->default_row_height) height = ws->default_row_height;
  return height;
}

}  // namespace

int GetRowHeight(const Worksheet* ws, int table, int32_t row, int* out) {
  int height = ws ? SetHeight(ws, table, ScanRow(ws, table, row, false)) : -1;
  if (out) *out = height;
  return height;
}

int AutoRowHeight(const Worksheet* ws, int table, int32_t row, const RowFontMetrics& metrics, int* out) {
  int height = ws ? AutoHeight(ws, table, ScanRow(ws, table, row, metrics.fontTwips != nullptr), metrics) : -1;
  if (out) *out = height;
  return height;
}

int RowHeightOrAuto(const Worksheet* ws, int table, int32_t row, const RowFontMetrics& metrics) {
  if (!ws) return -1;
  RowScan scan = ScanRow(ws, table, row, metrics.fontTwips != nullptr);
  int height = SetHeight(ws, table, scan);
  return height == -1 ? AutoHeight(ws, table, scan, metrics) : height;
}
