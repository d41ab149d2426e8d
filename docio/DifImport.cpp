// The DIF reader: a header of items (a keyword line, a numbers line, a string
// line) and then pairs of lines, a type and number, then a string part.
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "docio/SheetImport.h"
#include "res/oledlg.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "base/MemoryFile.h"
#include "base/MessageBox.h"
#include "base/Status.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr int kLineSize = 1000;
// The least a cell takes in a file: two lines of one character each.
constexpr int64_t kBytesPerCell = 4;

struct DifReader {
  CMemoryFile* file;
  char line[kLineSize];
  int length = 0;
  bool Next() { return (length = ReadDifLine(file, line, kLineSize)) > 0; }
};

bool StartsWithIgnoreCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (std::toupper(uint8_t(*text)) != std::toupper(uint8_t(*prefix))) return false;
  return true;
}

// Skips lines up to one that starts with (or, `whole`, equals) the keyword.
bool SkipTo(DifReader* r, const char* keyword, bool whole) {
  const size_t n = std::strlen(keyword);
  while (r->Next()) {
    if (whole ? lstrcmpi(r->line, keyword) == 0
              : r->length >= int(n) && StartsWithIgnoreCase(r->line, keyword))
      return true;
  }
  return false;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// " %d , %E": the leading integer and, after the comma, a number in the
// C form whatever the locale (an absent number reads 0).
bool ParseNumbersLine(const char* text, long* first, double* second) {
  char* end = nullptr;
  const char* p = SkipBlanks(text);
  *first = std::strtol(p, &end, 10);
  if (end == p) return false;
  *second = 0;
  p = SkipBlanks(end);
  if (*p != ',') return true;
  p = SkipBlanks(p + 1);
  if (*p == '+') ++p;
  std::from_chars(p, p + std::strlen(p), *second);
  return true;
}

bool ReadCount(DifReader* r, const char* keyword, int64_t* count) {
  if (!SkipTo(r, keyword, true) || !r->Next()) return false;
  long ignored = 0;
  double value = 0;
  if (!ParseNumbersLine(r->line, &ignored, &value)) return false;
  *count = value >= 0 && value < 1e12 ? int64_t(value) : 0;
  return true;
}

// Sizes table 0 for the declared cells when the sheet and the file's bytes
// can hold them; otherwise the data decide.
// A number stored in the last cell and cleared again sizes the table.
bool PreSize(Worksheet* ws, int64_t rows, int64_t columns, int64_t bytes) {
  if (rows <= 0 || columns <= 0 || rows > int64_t(kMaxRow) + 1 || columns > kMaxColumn + 1) return true;
  if (rows * columns * kBytesPerCell > bytes) return true;
  if (!WorksheetSetNumber(ws, 0, int32_t(rows - 1), int(columns - 1), 0.0)) return false;
  WorksheetClearCell(ws, 0, int32_t(rows - 1), int(columns - 1));
  return true;
}

bool ReadHeader(DifReader* r, Worksheet* ws) {
  if (!SkipTo(r, "TABLE", true) || !r->Next() || !r->Next()) return false;
  const bool empty_title = r->length == 2;
  int64_t v = 0, t = 0;
  if (!ReadCount(r, "VECTORS", &v) || !ReadCount(r, "TUPLES", &t)) return false;
  if (empty_title) std::swap(v, t);
  if (!SkipTo(r, "DATA", false) || !r->Next() || !r->Next()) return false;
  return PreSize(ws, v, t, r->file->size());
}

// A string part: the quotes around it dropped.
const char* Unquote(char* line, int length) {
  if (length > 1 && line[0] == '"' && line[length - 1] == '"') {
    line[length - 1] = '\0';
    return line + 1;
  }
  return line;
}

enum class Item { kStored, kEnd, kError };

Item ReadItem(DifReader* r, Worksheet* ws, int32_t* row, int* column) {
  if (!r->Next()) return Item::kEnd;
  long type = 0;
  double number = 0;
  if (!ParseNumbersLine(r->line, &type, &number)) return Item::kError;
  if (!r->Next()) return Item::kError;
  if (type == -1) {
    if (lstrcmpi(r->line, "EOD") == 0) return Item::kEnd;
    if (lstrcmpi(r->line, "BOT") == 0) {
      ++*row;
      *column = 0;
    }
    return Item::kStored;
  }
  if (*column > kMaxColumn) return Item::kError;
  const bool stored = type == 0 ? WorksheetSetNumber(ws, 0, *row, *column, number)
                                : WorksheetSetText(ws, 0, *row, *column,
                                                   type == 1 ? Unquote(r->line, r->length) : r->line);
  if (!stored) return Item::kError;
  ++*column;
  return Item::kStored;
}

}  // namespace

void ShowImportError(const char* path) {
  MessageBoxId(nullptr, MB_OK | MB_ICONEXCLAMATION, IDS_ERROR_IMPORTING, path);
}

int ReadDifLine(CMemoryFile* file, char* buffer, int size) {
  const uint8_t* data = file->data();
  const DWORD end = file->size();
  DWORD p = file->position();
  int n = 0;
  while (p < end && data[p] != '\n') {
    if (n < size - 1) buffer[n++] = char(data[p]);
    ++p;
  }
  if (p < end) ++p;  // the line feed
  file->MemoryFileSeek(int32_t(p));
  if (n > 0 && buffer[n - 1] == '\r') --n;
  buffer[n] = '\0';
  return n;
}

int ImportDifFile(const char* path, Worksheet* ws) {
  CMemoryFile file(path);
  if (file.failed()) return 0;
  TableGrowthLimit limit(file.size());
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  ShowStatusId(IDS_IMPORTING_DIF);
  DifReader reader{&file, {}};
  Item last = Item::kError;
  if (ReadHeader(&reader, ws)) {
    int32_t row = -1;
    int column = 0;
    do last = ReadItem(&reader, ws, &row, &column);
    while (last == Item::kStored);
  }
  SetCursor(old);
  ShowStatusId(0);
  if (last == Item::kEnd) return 1;
  ShowImportError(path);
  return 0;
}
