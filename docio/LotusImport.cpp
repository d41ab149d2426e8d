// The Lotus 1-2-3 reader: records {u16 opcode, u16 length, body} of a WK1 or
// (version 0x1000 and up) WK3 worksheet. WK1 cells go into table 0, WK3 cells
// into the table of their sheet byte; WK3 date serials become date text where
// the row's format record asks for a date.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "base/Abort.h"
#include "base/LittleEndian.h"
#include "base/MemoryFile.h"
#include "base/MessageBox.h"
#include "base/Status.h"
#include "base/TextRoutines.h"
#include "docio/SheetImport.h"
#include "res/oledlg.h"
#include "res/ssdlg.h"
#include "sheet/Dates.h"
#include "sheet/Worksheet.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr int kLabelSize = 2052;
constexpr int kFormatSteps = 16;  // kind-2 references followed at most
constexpr int kNoSheet = 255;
// The least a WK1 cell takes: an INTEGER record.
constexpr int64_t kBytesPerCell = 11;

// ReadRecords handles kBof and kEof itself, Wk1Record the codes from kRange to kFormula, and
// Wk3Record those from kRowFormat on.
enum : uint16_t {
  kBof = 0x00, kEof = 0x01, kRange = 0x06, kInteger = 0x0D, kNumber = 0x0E, kLabel = 0x0F, kFormula = 0x10,
  kRowFormat = 0x13, kErrCell = 0x14, kNaCell = 0x15, kLabel3 = 0x16, kNumber3 = 0x17, kSmallNumber = 0x18,
  kFormula3 = 0x19,
};

// A row's 0x0013 record: its kind and format data.
struct RowFormat {
  // Kind 0 holds a list of column runs and kind 2 points to another row; FindLotusCellFormat finds
  // nothing for other kinds.
  uint8_t kind;
  std::string data;
};
using RowFormats = std::unordered_map<uint32_t, RowFormat>;
// The sheet goes in the upper 16 bits: sheet 1, row 5 is 0x10005. Rows must stay below 65536, as
// those read by GetU16 do.
uint32_t RowKey(int sheet, int row) { return uint32_t(sheet) << 16 | uint32_t(row); }

// A view into the file's bytes, not a copy. Each handler must check `length` before it reads at
// fixed offsets.
struct Body {
  const uint8_t* p;
  uint16_t length;
};

// The state of one import. Formats are looked up at the moment a cell is stored, so a row's format
// record takes effect only for cells that come after it. `label` is scratch space that each
// LabelText call overwrites.
struct LotusImport {
  Worksheet* ws = nullptr;
  bool wk3 = false;
  RowFormats formats;
  char label[kLabelSize];
};

bool StoreText(Worksheet* ws, int table, int row, int column, const char* text) {
  return WorksheetSetText(ws, table, row, column, text);
}

// The text after the prefix character at `prefix`, up to a NUL, the body's
// end or the buffer.
const char* LabelText(LotusImport* im, Body b, int prefix) {
  const uint8_t* text = b.p + prefix + 1;
  // With the prefix at 5 and a body of 9 bytes, 3 characters can follow. A body that ends at or
  // before the prefix gives an empty text.
  const int length = b.length > prefix ? b.length - prefix - 1 : 0;
  int n = 0;
  while (n < length && n < kLabelSize - 1 && text[n]) ++n;
  std::memcpy(im->label, text, size_t(n));
  im->label[n] = '\0';
  return im->label;
}

bool Wk1Range(LotusImport* im, Body b, DWORD file_size) {
  if (b.length < 8) return false;
  // Stored values of 10 and 20 give column 9 and row 19 as the corner. That makes 200 cells, so a
  // file of less than 2200 bytes is not sized in advance.
  const int columns = GetU16(b.p + 4) - 1, rows = GetU16(b.p + 6) - 1;
  if (columns < 0 || rows < 0) return true;
  // Sized only when the file could hold that many cells; else the data decide.
  if (int64_t(rows + 1) * (columns + 1) * kBytesPerCell > file_size) return true;
  // Storing a number in the far corner makes the table reach that far, and clearing the cell takes
  // the placeholder out again.
  if (!WorksheetSetNumber(im->ws, 0, rows, columns, 0.0)) return false;
  WorksheetClearCell(im->ws, 0, rows, columns);
  return true;
}

// A double whose exponent bits are all set (an infinity or a NaN) is "ERR".
bool Wk1Number(LotusImport* im, Body b) {
  if (b.length < 13) return false;
  const int column = GetU16(b.p + 1), row = GetU16(b.p + 3);
  // The word at 11 is the top of the little-endian double at 5 to 12, and the mask picks its
  // exponent bits.
  if ((GetU16(b.p + 11) & 0x7FF0) == 0x7FF0) return StoreText(im->ws, 0, row, column, "ERR");
  double value;
  // The double sits at an odd offset, so it is copied rather than read through a pointer.
  std::memcpy(&value, b.p + 5, sizeof value);
  return WorksheetSetNumber(im->ws, 0, row, column, value);
}

// False ends the whole import as an error. A known record that is too short does that, while an
// unknown opcode is passed over.
bool Wk1Record(LotusImport* im, uint16_t opcode, Body b, DWORD file_size) {
  switch (opcode) {
    case kRange:
      return Wk1Range(im, b, file_size);
    case kInteger:
      // The file has the column before the row, the worksheet calls take the row first. The cast
      // keeps the sign: 0xFFFF is -1.
      return b.length >= 7 && WorksheetSetNumber(im->ws, 0, GetU16(b.p + 3), GetU16(b.p + 1), int16_t(GetU16(b.p + 5)));
    case kNumber:
    case kFormula:
      return Wk1Number(im, b);
    case kLabel: return b.length >= 5 && StoreText(im->ws, 0, GetU16(b.p + 3), GetU16(b.p + 1), LabelText(im, b, 5));
    default:
      return true;  // NAME and the rest: skipped by their length
  }
}

// The table of a WK3 sheet byte, added when the worksheet has fewer; -1 for
// the byte that names no table.
int SheetTable(Worksheet* ws, int sheet) {
  // Callers must tell the two negatives apart: -1 means skip the cell and go on, -2 means a table
  // could not be added and the import fails.
  if (sheet >= kNoSheet) return -1;
  // Adds as many tables as it takes: sheet 3 in a worksheet with one table adds three.
  while (WorksheetTableCount(ws) <= sheet)
    if (!WorksheetAddTable(ws, 0, 0, nullptr)) return -2;
  return sheet;
}

bool StoreWk3Value(LotusImport* im, int sheet, int row, int column, double value) {
  const int table = SheetTable(im->ws, sheet);
  if (table == -1) return true;
  if (table < 0) return false;
  uint8_t item[4];
  char text[64];
  // Text is stored only when the cell has a format and that format yields a date; in every other
  // case the value stays a number.
  if (FindLotusCellFormat(item, row, column, sheet, &im->formats) && FormatLotusDate(text, sizeof text, value, item))
    return StoreText(im->ws, table, row, column, text);
  return WorksheetSetNumber(im->ws, table, row, column, value);
}

// A WK3 cell begins with its row in two bytes, then a sheet byte and a column byte.
bool Wk3Text(LotusImport* im, const uint8_t* cell, const char* text) {
  const int table = SheetTable(im->ws, cell[2]);
  if (table == -1) return true;
  return table >= 0 && StoreText(im->ws, table, GetU16(cell), cell[3], text);
}

bool Wk3Extended(LotusImport* im, Body b) {
  if (b.length < 14) return false;
  // This word holds sign and exponent. The test must precede the conversion, which would refuse
  // the same bits and turn the cell into "ERR".
  if (GetU16(b.p + 12) == 0xFFFF) return true;  // no value
  double value;
  if (!LotusExtendedToDouble(b.p + 4, &value)) return Wk3Text(im, b.p, "ERR");
  return StoreWk3Value(im, b.p[2], GetU16(b.p), b.p[3], value);
}

bool Wk3Record(LotusImport* im, uint16_t opcode, Body b) {
  switch (opcode) {
    case kRowFormat:
      if (b.length < 4) return false;
      // A later record for the same sheet and row replaces the earlier one.
      im->formats[RowKey(b.p[0], GetU16(b.p + 2))] =
          RowFormat{b.p[1], std::string(reinterpret_cast<const char*>(b.p + 4), b.length - 4u)};
      return true;
    case kErrCell:
    case kNaCell:
      return b.length >= 4 && Wk3Text(im, b.p, opcode == kErrCell ? "ERR" : "NA");
    case kLabel3:
      return b.length >= 4 && Wk3Text(im, b.p, LabelText(im, b, 4));
    case kNumber3:
    case kFormula3:
      return Wk3Extended(im, b);
    case kSmallNumber:
      return b.length >= 6 && StoreWk3Value(im, b.p[2], GetU16(b.p), b.p[3], DecodeLotusSmallNumber(GetU16(b.p + 4)));
    default:
      return true;
  }
}

enum class Outcome { kRunning, kDone, kError };

// The message bar's "(n% complete)" text, redrawn when the percentage changes.
struct Progress {
  char format[128] = "";
  // Starts at -1 so that 0 percent is shown too.
  int shown = -1;
  void Start(bool wk3) {
    if (LoadString(HINSTANCE(), wk3 ? IDS_IMPORTING_WK3 : IDS_IMPORTING_WK1, format, sizeof format) <= 0) format[0] = '\0';
  }
  void Show(DWORD consumed, DWORD size) {
    if (!format[0] || size == 0) return;
    // The product needs 64 bits: in 32 it would overflow from about 43 million bytes on.
    const int percent = int(int64_t(consumed) * 100 / size);
    if (percent == shown) return;
    shown = percent;
    char text[160];
    wsprintf(text, format, percent);
    SetStatusText(text);
  }
};

Outcome ReadRecords(LotusImport* im, CMemoryFile* file) {
  Progress progress;
  const uint8_t* data = file->data();
  const DWORD size = file->size();
  DWORD pos = 0;
  // Leaves only through an EOF record, a user abort or an error. Running out of bytes without an
  // EOF record is an error, but the cells stored by then stay in the worksheet.
  for (bool first = true;; first = false) {
    // An abort counts as done, so the import reports success with the cells read so far.
    if (CheckUserAbort()) return Outcome::kDone;
    if (size - pos < 4) return Outcome::kError;
    const uint16_t opcode = GetU16(data + pos), length = GetU16(data + pos + 2);
    pos += 4;
    // `pos` never passes `size`, because each advance is checked first; the unsigned difference
    // therefore cannot wrap.
    if (size - pos < length) return Outcome::kError;
    Body body{data + pos, length};
    pos += length;
    if (first && opcode != kBof) return Outcome::kError;  // not a worksheet: nothing stored
    if (opcode == kEof) return Outcome::kDone;
    if (opcode == kBof) {
      if (length < 2) return Outcome::kError;
      // The BOF record also goes on to the record handlers below, which skip it as an unknown
      // opcode.
      im->wk3 = GetU16(body.p) >= 0x1000;
      progress.Start(im->wk3);
    }
    progress.Show(pos, size);
    if (!(im->wk3 ? Wk3Record(im, opcode, body) : Wk1Record(im, opcode, body, size))) return Outcome::kError;
  }
}

}  // namespace

double DecodeLotusSmallNumber(uint16_t encoded) {
  static const double kFactors[8] = {5000, 500, 0.05, 0.005, 0.0005, 0.00005, 0.0625, 0.015625};
  const int16_t value = int16_t(encoded);
  // With the low bit clear the upper 15 bits are the integer: 0x0014 is 10. With it set, bits 1 to
  // 3 choose a factor for the upper 12 bits: 0x0035 is 3 * 0.05 = 0.15. Shifting the signed value
  // keeps negatives: 0xFFFE is -1.
  if (!(encoded & 1)) return value >> 1;
  return (value >> 4) * kFactors[(encoded >> 1) & 7];
}

bool LotusExtendedToDouble(const uint8_t bytes[10], double* out) {
  uint64_t mantissa = 0;
  // The mantissa is little-endian, so it is put together from byte 7 down.
  for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | bytes[i];
  const uint16_t top = GetU16(bytes + 8);
  const int exponent = top & 0x7FFF;
  if (exponent == 0x7FFF) return false;
  // The format's leading 1 is stored as bit 63, so 63 comes off along with the bias: 1.0 has
  // mantissa 2^63 and exponent 16383, giving 2^63 * 2^-63.
  double value = std::ldexp(double(mantissa), exponent - 16383 - 63);
  // A value too large for a double ends as infinity and is refused like a stored one.
  if (!std::isfinite(value)) return false;
  *out = top & 0x8000 ? -value : value;
  return true;
}

int FindLotusCellFormat(uint8_t out[4], int row, int column, int sheet, const void* list) {
  const RowFormats& formats = *static_cast<const RowFormats*>(list);
  // The limit ends the search when rows refer to each other in a circle.
  for (int step = 0; step < kFormatSteps; ++step) {
    auto it = formats.find(RowKey(sheet, row));
    if (it == formats.end()) return 0;
    const std::string& d = it->second.data;
    if (it->second.kind == 2) {
      if (d.size() < 4) return 0;
      // A reference gives the sheet in byte 0 and the row in bytes 2 and 3; the column stays the
      // same.
      sheet = uint8_t(d[0]);
      row = GetU16(reinterpret_cast<const uint8_t*>(d.data()) + 2);
      continue;
    }
    if (it->second.kind != 0) return 0;
    int first = 0;
    // Walks the runs from column 0. An item is four bytes, and when the top bit of its last byte
    // is set, one more byte counts the further columns it covers. If the first item has a count of
    // 2 and the second none, they cover columns 0 to 2 and column 3.
    for (size_t at = 0; at + 4 <= d.size();) {
      const uint8_t* item = reinterpret_cast<const uint8_t*>(d.data()) + at;
      int covered = 1;
      at += 4;
      if (item[3] & 0x80) {
        if (at >= d.size()) return 0;
        covered += uint8_t(d[at++]);
      }
      if (column < first + covered) {
        std::memcpy(out, item, 4);
        return 1;
      }
      first += covered;
    }
    // Columns beyond the last run have no format.
    return 0;
  }
  return 0;
}

int FormatLotusDate(char* out, int size, double value, const uint8_t item[4]) {
  const uint8_t format = item[0];
  // Bits 4 to 6 must all be set, and the low four then choose the layout: 0x72 gives
  // day-month-year.
  if ((format & 0x70) != 0x70) return 0;
  static char months[128];
  if (!months[0] && !LoadStringList(IDS_SHORT_MONTHS, months, sizeof months)) return 0;
  // Written as a negated range so that a NaN fails as well. It also keeps the conversion to
  // int32_t below in range, where any fraction of a day is dropped.
  if (!(value >= 1 && value <= kLastDayNumber)) return 0;
  int month = 0, day = 0, year = 0;
  DayNumberToDate(int32_t(value), &month, &day, &year);
  const char* name = ListStringAt(months, month - 1);
  if (!name) return 0;
  // Only two digits of the year are written: 2005 becomes 05.
  const int yy = year % 100;
  switch (format & 0x0F) {
    case 2: std::snprintf(out, size_t(size), "%.2d-%s-%.2d", day, name, yy); return 1;
    case 3: std::snprintf(out, size_t(size), "%.2d-%s", day, name); return 1;
    case 4: std::snprintf(out, size_t(size), "%s-%.2d", name, yy); return 1;
    case 9: std::snprintf(out, size_t(size), "%.2d/%.2d/%.2d", month, day, yy); return 1;
    case 10: std::snprintf(out, size_t(size), "%.2d/%.2d", month, day); return 1;
    default: return 0;  // times and the rest stay numbers
  }
}

int ImportLotusFile(const char* path, Worksheet* ws) {
  CMemoryFile file(path);
  if (file.failed()) return 0;
  TableGrowthLimit limit(file.size());
  auto* im = new (std::nothrow) LotusImport;
  if (!im) return NoMemoryMessage(), 0;
  im->ws = ws;
  // Cleared before reading so that an earlier abort does not stop this import, and again
  // afterwards so that this one does not reach the next.
  ClearUserAbort();
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  const Outcome outcome = ReadRecords(im, &file);
  delete im;
  ClearUserAbort();
  SetCursor(old);
  ShowStatusId(0);
  // Reached after a user abort as well as after a full read.
  if (outcome == Outcome::kDone) return 1;
  ShowImportError(path);
  return 0;
}
