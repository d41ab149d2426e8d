/*
 * Writes worksheet tables as text and reads them back: a row of two counts, then the cells row by
 * row. Reading runs on one DataTokenReader whose position and pending row end are shared by all
 * the steps. ReadDataFile alternates between ReadTableHeader and ReadTableValues until the data
 * ends. Where no header is found, the position goes back and, if the user agrees, ScanFreeFormText
 * measures the rest before ReadTableValues stores it. Writing composes the whole text in memory
 * before the file is replaced.
 */
#include "docio/DataFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "calc/FormulaNumber.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/IntlSettings.h"
#include "base/MemoryFile.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/ReplaceFile.h"
#include "win/user.h"
#include "win/user/MessageBox.h"

namespace {

constexpr int32_t kMaxHeaderRows = 134217727;  // 2^27 - 1
constexpr int32_t kMaxHeaderColumns = 2047;
constexpr size_t kMaxNumberToken = 31;  // a longer token is a text
// Tables with fewer cells than this are read without progress messages.
constexpr int32_t kProgressCells = 100;

// ---- Writing ---------------------------------------------------------------------------

void AppendText(std::string* out, const char* text) {
  *out += '"';
  // ReadDataToken undoes the escapes by taking the byte after a backslash as it is: a"b is written
  // as "a\"b". The quotes also keep a text such as 12 or NaN from coming back as a number or a
  // missing value.
  for (const char* p = text; *p; ++p) {
    // A carriage return would end the row: escaped, it is the text's own.
    if (*p == '"' || *p == '\\' || *p == '\r') *out += '\\';
    *out += *p;
  }
  *out += "\" ";
}

void AppendCell(std::string* out, const Worksheet* ws, int t, int32_t r, int c, std::string* text) {
  // An empty cell still needs a token. Separators in a row collapse when read, so a skipped cell
  // would shift the rest of its row to the left.
  if (WorksheetIsCellEmpty(ws, t, r, c)) {
    *out += "NaN ";
    return;
  }
  double value = 0;
  if (WorksheetCellIsNumeric(ws, t, r, c) && WorksheetGetNumber(ws, t, r, c, &value)) {
    // The shortest form that reads back exactly, in the locale's signs.
    *out += FormatFormulaNumber(value);
    *out += ' ';
    return;
  }
  int length = WorksheetGetTextLength(ws, t, r, c);
  text->assign(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  WorksheetGetText(ws, t, r, c, text->data(), text->size() - 1);
  AppendText(out, text->c_str());
}

void AppendTable(std::string* out, const Worksheet* ws, int t) {
  int32_t rows = 0;
  int16_t columns = 0;
  WorksheetTableSize(ws, t, &rows, &columns);
  char header[40];
  std::snprintf(header, sizeof header, "%ld %d\r\n", static_cast<long>(rows), columns);
  *out += header;
  std::string text;
  for (int32_t r = 0; r < rows; ++r) {
    // Each row ends in CR and LF. The reader ends the row at the CR and passes over the LF as a
    // separator.
    for (int c = 0; c < columns; ++c) AppendCell(out, ws, t, r, c, &text);
    *out += "\r\n";
  }
}

// ---- Reading ---------------------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Expects at least one character, which ReadDataToken guarantees. With a point as decimal sign,
// -12 is an integer and 1.5E+3 a real, while 1-2 is a text because a sign may follow only the
// first place or an E, and 1E2.5 is a text because no decimal sign may follow the exponent.
DataToken ClassifyOther(const std::string& s, char decimal) {
  if (s == "NaN") return DataToken::kMissing;
  if (s.size() > kMaxNumberToken) return DataToken::kText;
  char first = s[0];
  if (!IsDigit(first) && first != '+' && first != '-' && first != decimal) return DataToken::kText;
  bool has_decimal = first == decimal, exponent = false;
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) continue;
    if (c == decimal && !has_decimal && !exponent) {
      has_decimal = true;
    } else if ((c == 'E' || c == 'e') && !exponent) {
      exponent = true;
    } else if ((c != '+' && c != '-') || (s[i - 1] != 'E' && s[i - 1] != 'e')) {
      return DataToken::kText;
    }
  }
  return has_decimal || exponent ? DataToken::kReal : DataToken::kInteger;
}

// Both parts are needed to step back. Reading an unquoted value also consumes the CR behind it and
// leaves only the pending flag, so the position alone would lose or repeat a row end.
struct Mark {
  DWORD position;
  bool pending;
};
Mark Remember(const DataTokenReader* r) { return {r->file->position(), r->pending_end_of_row}; }
void GoBack(DataTokenReader* r, Mark m) {
  r->file->MemoryFileSeek(static_cast<int32_t>(m.position));
  r->pending_end_of_row = m.pending;
}

// A comment counts as a row end because its token runs up to and over the CR.
bool EndsRow(DataToken k) { return k == DataToken::kEndOfRow || k == DataToken::kComment; }

// A count of a header: a non-negative integer token; above `limit` is too large.
HeaderResult HeaderCount(DataTokenReader* reader, int32_t limit, int32_t* count) {
  std::string text;
  DataToken kind;
  if (!ReadDataToken(reader, &text, &kind) || kind != DataToken::kInteger) return HeaderResult::kNotHeader;
  // Digits beyond the range of long long make strtoll return its largest value, so an oversized
  // count is still reported as too large and does not wrap around.
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value < 0) return HeaderResult::kNotHeader;
  if (value > limit) return HeaderResult::kTooLarge;
  *count = static_cast<int32_t>(value);
  return HeaderResult::kFound;
}

void ShowProgress(int32_t row, int32_t rows, int* shown) {
  // The product needs 64 bits: the largest row count times 100 overflows 32. Callers pass rows
  // above 0. Row 1 of 3 shows 33%.
  int p = static_cast<int>(int64_t(row) * 100 / rows);
  if (p == *shown) return;
  *shown = p;
  char text[64];
  std::snprintf(text, sizeof text, "Reading file: %d%% complete...", p);
  SetStatusText(text);
}

bool StoreValue(Worksheet* ws, int table, int32_t r, int c, const std::string& text, DataToken kind) {
  // A missing value stores nothing, yet counts as success so that the caller moves on to the next
  // column.
  if (kind == DataToken::kMissing) return true;
  if (kind == DataToken::kText) return WorksheetSetText(ws, table, r, c, text.c_str());
  double value = 0;
  ParseLocalDouble(text.c_str(), &value, AppIntlSettings());
  return WorksheetSetNumber(ws, table, r, c, value);
}


int FreeFormInto(DataTokenReader* reader, Worksheet* ws, int table, const char* path, bool quiet_cancel) {
  int32_t rows = 0, columns = 0;
  HeaderResult scan = ScanFreeFormText(reader, &rows, &columns);
  if (scan == HeaderResult::kCancelled) {
    // A cancelled scan is silent for ReadTextDataFile and reported when the user had agreed to
    // free form.
    if (!quiet_cancel) WarningId(IDS_USER_TERMINATED);
    return 0;
  }
  if (scan == HeaderResult::kNoMemory) {
    NoMemoryMessage();
    return 0;
  }
  return ReadTableValues(reader, ws, table, rows, columns, path);
}

// The answer to a table that has no header: free-form values, or a cancel.
int AskFreeForm(DataTokenReader* reader, Worksheet* ws, int table, const char* path) {
  std::string upper = path;
  // Only the copy shown in the question is put in capitals; the path itself goes on unchanged.
  AnsiUpper(upper.data());
  int answer = MessageBoxId(AppFrame(), MB_OKCANCEL | MB_ICONEXCLAMATION, IDS_FREE_FORM_QUESTION, upper.c_str());
  if (answer == IDCANCEL) {
    WarningId(IDS_USER_TERMINATED);
    return 0;
  }
  return FreeFormInto(reader, ws, table, path, false);
}

}  // namespace

bool IsDataSeparator(uint8_t byte) {
  // LF, tab and space separate values, but CR does not, since it ends the row. NUL is no separator
  // either, even if the list sign were unset.
  if (byte >= 1 && byte <= 32 && byte != '\r') return true;
  return byte != 0 && byte == static_cast<uint8_t>(AppIntlSettings().list_sign);
}

int ReadDataToken(DataTokenReader* reader, std::string* text, DataToken* kind) {
  text->clear();
  // A value and the CR that ended it are delivered by two calls: "12\r\n" gives the integer 12,
  // then the row end from this flag, and the LF is skipped after that.
  if (reader->pending_end_of_row) {
    reader->pending_end_of_row = false;
    *kind = DataToken::kEndOfRow;
    return 1;
  }
  CMemoryFile* f = reader->file;
  const uint8_t* data = f->data();
  const DWORD size = f->size();
  DWORD p = f->position();
  while (p < size && IsDataSeparator(data[p])) ++p;
  if (p >= size) {
    f->MemoryFileSeek(static_cast<int32_t>(p));
    return 0;
  }
  uint8_t first = data[p];
  if (first == '\r') {
    *kind = DataToken::kEndOfRow;
    ++p;
  } else if (first == '\\') {
    *kind = DataToken::kComment;
    for (++p; p < size && data[p] != '\r'; ++p) *text += static_cast<char>(data[p]);
    // The CR is swallowed without setting the pending flag, because the comment token itself ends
    // the row.
    if (p < size) ++p;
  } else if (first == '"') {
    *kind = DataToken::kText;
    for (++p; p < size;) {
      uint8_t c = data[p++];
      if (c == '"') break;
      // An unescaped CR closes a text whose quote is missing, and ends its row too, so one lost
      // quote does not swallow the following rows.
      if (c == '\r') {
        reader->pending_end_of_row = true;
        break;
      }
      if (c == '\\') {
        if (p >= size) break;
        c = data[p++];
      }
      *text += static_cast<char>(c);
    }
  } else {
    for (; p < size; ++p) {
      uint8_t c = data[p];
      if (c == '\r') {
        reader->pending_end_of_row = true;
        ++p;
        break;
      }
      if (IsDataSeparator(c)) break;
      *text += static_cast<char>(c);
    }
    *kind = ClassifyOther(*text, AppIntlSettings().decimal_sign);
  }
  f->MemoryFileSeek(static_cast<int32_t>(p));
  return 1;
}

HeaderResult ReadTableHeader(DataTokenReader* reader, int32_t* rows, int32_t* columns) {
  // Taken before any blank rows and comments, so that a free-form read after kNotHeader starts
  // where this search did.
  const Mark start = Remember(reader);
  std::string text;
  DataToken kind;
  Mark first{};
  for (;;) {
    if (CheckUserAbort()) return HeaderResult::kCancelled;
    first = Remember(reader);
    // Only blank rows and comments were left, which ReadDataFile takes as the regular end of the
    // file.
    if (!ReadDataToken(reader, &text, &kind)) return HeaderResult::kEndOfData;
    if (!EndsRow(kind)) break;
  }
  // Back before the first count, which HeaderCount reads again.
  GoBack(reader, first);
  HeaderResult result = HeaderCount(reader, kMaxHeaderRows, rows);
  if (result == HeaderResult::kFound) result = HeaderCount(reader, kMaxHeaderColumns, columns);
  // The counts must stand alone in their row: "2 3 4" is no header. After "0 0" the row end is not
  // demanded; it is passed over as a blank row by the next search.
  if (result == HeaderResult::kFound && (*rows || *columns)) {
    if (!ReadDataToken(reader, &text, &kind) || !EndsRow(kind)) result = HeaderResult::kNotHeader;
  }
  if (result == HeaderResult::kNotHeader) GoBack(reader, start);
  return result;
}

HeaderResult ScanFreeFormText(DataTokenReader* reader, int32_t* rows, int32_t* columns) {
  const Mark start = Remember(reader);
  int32_t counted = 0, widest = 0, values = 0;
  std::string text;
  DataToken kind;
  HeaderResult result = HeaderResult::kFound;
  while (ReadDataToken(reader, &text, &kind)) {
    if (CheckUserAbort()) {
      result = HeaderResult::kCancelled;
      break;
    }
    if (EndsRow(kind)) {
      // Rows without values are not counted, matching ReadTableValues, which skips them. The rows
      // "1 2 3", an empty one and "4", each ended by a CR, give 2 rows and 3 columns.
      if (values > 0) ++counted;
      values = 0;
    } else if (values < 32767) {
      ++values;
      if (values > widest) widest = values;
    }
  }
  // Counting has used up the tokens, so the reader returns to the start for ReadTableValues to
  // read them again.
  GoBack(reader, start);
  *rows = counted;
  *columns = widest;
  return result;
}

int ReadTableValues(DataTokenReader* reader, Worksheet* ws, int table, int32_t rows, int32_t columns,
                    const char* path) {
  if (CheckUserAbort()) return 0;
  // Room for the declared cells at once, when the bytes left can hold them
  // (each cell takes two bytes at least), not one column at a time.
  const int64_t left = int64_t(reader->file->size()) - reader->file->position();
  // A header claiming 1000 by 1000 cells needs 2,000,000 bytes behind it before room is made in
  // advance, so a false count cannot claim memory the file does not justify.
  if (rows > 0 && columns > 0 && int64_t(rows) * columns * 2 <= left) WorksheetGrowTable(ws, table, rows, columns);
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  const int64_t total = int64_t(rows) * columns;
  int32_t r = 0;
  int c = 0, shown = -1, result = 1;
  std::string text;
  DataToken kind;
  // Rows are divided by their row ends, not by the declared column count: a shorter row leaves its
  // last cells unset, and a longer one is stored up to kMaxColumn. Data that ends early is no
  // failure; the cells read so far stay and the result is 1.
  while (r < rows) {
    if (!ReadDataToken(reader, &text, &kind) || CheckUserAbort()) break;
    if (EndsRow(kind)) {
      // A row end before any value is a blank row or a comment and does not advance the row
      // number.
      if (c == 0) continue;
      ++r;
      c = 0;
      if (total >= kProgressCells) ShowProgress(r, rows, &shown);
      continue;
    }
    if (c > kMaxColumn) {
      // This and the memory failure below leave the loop by break, not return, so that the cursor
      // is restored.
      WarningIdString(IDS_TABLE_TOO_LARGE, path);
      result = 0;
      break;
    }
    if (!StoreValue(ws, table, r, c, text, kind)) {
      NoMemoryMessage();
      result = 0;
      break;
    }
    ++c;
  }
  SetCursor(old);
  return result;
}

int WriteDataFile(const char* path, const Worksheet* ws) {
  if (!ws || !path) return 0;
  std::optional<std::string> host = win::HostPath::ToHost(path);
  // The target is tested first, so an unusable path is reported before any text is composed.
  if (!host || !win::kernel::CanWriteFileAt(*host)) {
    WarningIdString(IDS_CANNOT_OPEN, path);
    return 0;
  }
  std::string out;
  for (int t = 0; t < WorksheetTableCount(ws); ++t) AppendTable(&out, ws, t);
  if (!win::kernel::ReplaceFileContents(*host, out)) {
    WarningId(IDS_NO_DISK_SPACE);
    return 0;
  }
  return 1;
}

int ReadDataFile(const char* path, Worksheet* ws) {
  CMemoryFile file(path);
  if (file.failed()) return 0;
  // Must live as long as the reading below, since it bounds table growth by the file's size for
  // that time.
  TableGrowthLimit limit(file.size());
  // Drops an abort left over from earlier work, which would otherwise cancel this read at its
  // first check.
  ClearUserAbort();
  DataTokenReader reader{&file};
  for (int k = 0;; ++k) {
    int32_t rows = 0, columns = 0;
    switch (ReadTableHeader(&reader, &rows, &columns)) {
      case HeaderResult::kFound:
        if (k >= kMaxTables) {
          WarningIdString(IDS_TABLE_TOO_LARGE, path);
          return 0;
        }
        // Tables the worksheet already has are filled in place; missing ones are added empty and
        // get their size from the values.
        while (WorksheetTableCount(ws) <= k)
          if (!WorksheetAddTable(ws, 0, 0, nullptr)) return NoMemoryMessage(), 0;
        if (!ReadTableValues(&reader, ws, k, rows, columns, path)) return 0;
        break;
      case HeaderResult::kEndOfData:
        return 1;
      case HeaderResult::kNotHeader:
        // Free form takes all the remaining data into this one table, so no further header is
        // looked for.
        return AskFreeForm(&reader, ws, k, path);
      case HeaderResult::kNoMemory:
        NoMemoryMessage();
        return 0;
      case HeaderResult::kCancelled:
        WarningId(IDS_USER_TERMINATED);
        return 0;
      case HeaderResult::kTooLarge:
        WarningIdString(IDS_TABLE_TOO_LARGE, path);
        return 0;
    }
  }
}

int ReadTextDataFile(const char* path, Worksheet* ws) {
  CMemoryFile file(path);
  if (file.failed()) return 0;
  TableGrowthLimit limit(file.size());
  ClearUserAbort();
  DataTokenReader reader{&file};
  // No header is sought here: a first row "2 3" is stored as two values of table 0.
  return FreeFormInto(&reader, ws, 0, path, true);
}
