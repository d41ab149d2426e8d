// The Excel reader: records {u16 type, u16 length, body} of a BIFF2, BIFF3 or
// BIFF4 worksheet into table 0. The XF and FORMAT lists decide whether a number
// becomes date or time text; NAME records over a cell or an area become
// worksheet variables. Substreams nest (BOF to EOF): an embedded chart or a
// workbook's globals are read past, the first worksheet's EOF ends the import.
#include <iconv.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/Abort.h"
#include "base/HandleList.h"
#include "base/LittleEndian.h"
#include "base/MemoryFile.h"
#include "base/MessageBox.h"
#include "base/NumericText.h"
#include "base/Status.h"
#include "calc/SheetVariables.h"
#include "docio/SheetImport.h"
#include "res/oledlg.h"
#include "sheet/CellFormat.h"
#include "sheet/Dates.h"
#include "sheet/FormatNumber.h"
#include "sheet/Worksheet.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr int kBodySize = 2080;  // the format's record limit
constexpr int kFormatTextMax = 127;
constexpr double k1904Offset = 1462;  // days from 1 Jan 1900 to 2 Jan 1904
// The least a BIFF3/4 cell takes: a BLANK record.
constexpr int64_t kBytesPerCell = 10;

enum : uint16_t {
  kBlank = 0x01, kInteger = 0x02, kNumber = 0x03, kLabel = 0x04, kBoolErr = 0x05, kFormula = 0x06,
  kString = 0x07, kRow = 0x08, kBof = 0x09, kEof = 0x0A, kFormat = 0x1E, kDateMode = 0x22, kCodePage = 0x42,
  kXf = 0x43, kName = 0x18, kDimensions = 0x00, kRk = 0x7E,
};
constexpr uint16_t kBiff5Bof = 0x0809;
constexpr uint16_t kWorksheetStream = 0x0010;

double F64(const uint8_t* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

struct ExcelFormat {
  std::string text;
  int category = 0;  // 0 until classified
};

// DOS code pages as CODEPAGE numbers them; the Mac's is 10000 (0x8000 in
// older files).
bool IsDosCodePage(int code_page) { return code_page >= 437 && code_page <= 869; }
bool IsMacCodePage(int code_page) { return code_page == 10000 || code_page == 0x8000; }

// The upper half of a DOS or Mac code page in cp1252, '?' where cp1252 has no
// such character; null for a file already in cp1252 (or one we cannot map).
const char* CodePageTable(int code_page) {
  if (!IsDosCodePage(code_page) && !IsMacCodePage(code_page)) return nullptr;
  static std::map<int, std::array<char, 128>> tables;
  if (auto it = tables.find(code_page); it != tables.end()) return it->second.data();
  const std::string name = IsMacCodePage(code_page) ? "MACINTOSH" : "CP" + std::to_string(code_page);
  iconv_t cd = iconv_open("CP1252", name.c_str());
  if (cd == iconv_t(-1)) return nullptr;
  std::array<char, 128> table;
  for (int c = 0x80; c < 0x100; ++c) {
    char in = char(c), out = '?';
    char *src = &in, *dst = &out;
    size_t in_left = 1, out_left = 1;
    if (iconv(cd, &src, &in_left, &dst, &out_left) == size_t(-1)) out = '?';
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    table[c - 0x80] = out;
  }
  iconv_close(cd);
  return tables.emplace(code_page, table).first->second.data();
}

struct ExcelImport {
  Worksheet* ws = nullptr;
  const char* code_page = nullptr;  // CodePageTable of the CODEPAGE record
  int version = 0;
  bool date1904 = false;
  std::vector<uint8_t> xf_formats;  // byte 1 of each XF
  std::vector<ExcelFormat> formats;
  std::vector<uint16_t> streams;    // open substreams' types, outermost first
  int formula_row = -1, formula_column = -1;
  bool names_refused = false;  // memory ran out for one: the rest are skipped, said once
  char text[kBodySize + 1];
};

bool InWorksheet(const ExcelImport* im) { return !im->streams.empty() && im->streams.back() == kWorksheetStream; }

// The record's text of `length` characters at `at`, bounded by the body and
// ending at a NUL inside it.
const char* BodyText(ExcelImport* im, const uint8_t* body, int body_length, int at, int length) {
  const int n = at >= body_length ? 0 : std::min(length, body_length - at);
  if (n <= 0) return im->text[0] = '\0', im->text;
  return CopyStringN(im->text, reinterpret_cast<const char*>(body + at), size_t(n));
}

void StoreText(ExcelImport* im, int row, int column, const char* text) {
  if (!InWorksheet(im)) return;
  if (im->code_page && text == im->text)
    for (char* p = im->text; *p; ++p)
      if (uint8_t(*p) >= 0x80) *p = im->code_page[uint8_t(*p) - 0x80];
  WorksheetSetText(im->ws, 0, row, column, text);
}

void StoreNumber(ExcelImport* im, int row, int column, double value) {
  if (InWorksheet(im)) WorksheetSetNumber(im->ws, 0, row, column, value);
}

const char* ErrorText(int code) {
  switch (code) {
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#NULL!";
  }
}

// The first section of a format: up to a ';' outside quotes and escapes.
std::string FirstSection(const std::string& text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    else if (text[i] == '\\' && !quoted) ++i;
    else if (text[i] == ';' && !quoted) return text.substr(0, i);
  }
  return text;
}

}  // namespace

int ClassifyNumberFormat(const char* text) {
  // Only the characters outside quoted text, escapes and [brackets] count.
  std::string s;
  bool quoted = false;
  int bracket = 0;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (quoted) { quoted = c != '"'; continue; }
    if (bracket) { bracket = c != ']'; continue; }
    if (c == '"') quoted = true;
    else if (c == '[') bracket = 1;
    else if (c == '\\' || c == '_' || c == '*') { if (p[1]) ++p; }
    else s += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  auto has = [&s](const char* t) { return s.find(t) != std::string::npos; };
  if (has("H:M") || has("M:S")) return 4;
  if (has("M") || has("Y")) return 3;
  if (has("$")) return 2;
  if (has("%")) return 5;
  if (has("E+0")) return 7;
  if (has("?/?")) return 6;
  return 1;
}

void ConvertBiff3Xf(const uint8_t in[12], uint8_t out[12]) {
  std::memset(out, 0, 12);
  out[0] = in[0];
  out[1] = in[1];
  const uint16_t word = uint16_t((GetU16(in + 2) & 0x0007) | (GetU16(in + 4) & 0xFFF0));  // parent style to bits 4-15
  out[2] = uint8_t(word);
  out[3] = uint8_t(word >> 8);
  out[4] = in[4] & 0x0F;  // alignment and wrap
  out[5] = in[3] & 0xFC;  // attribute-used flags
  std::memcpy(out + 6, in + 6, 6);
}

double DecodeRkValue(uint32_t rk) {
  double value;
  if (rk & 2) {
    value = double(int32_t(rk) >> 2);
  } else {
    const uint64_t bits = uint64_t(rk & ~3u) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return rk & 1 ? value / 100 : value;
}

namespace {

void StoreExcelNumber(ExcelImport* im, int row, int column, int xf, double value) {
  if (xf >= int(im->xf_formats.size()) || im->xf_formats[xf] >= im->formats.size())
    return StoreNumber(im, row, column, value);
  ExcelFormat& format = im->formats[im->xf_formats[xf]];
  if (!format.category) format.category = ClassifyNumberFormat(format.text.c_str());
  if (format.category != 3 && format.category != 4) return StoreNumber(im, row, column, value);
  FormattedNumber out{};
  const double day = im->date1904 ? value + k1904Offset : value;
  if (!FormatDateTimeText(day, FirstSection(format.text).c_str(), &out)) return StoreNumber(im, row, column, value);
  StoreText(im, row, column, out.text);
}

// The worksheet keeps the file's formats and styles after its own: the
// format's template (its class not yet determined) and the XF in the BIFF4
// layout. An entry that cannot be made is not kept.
void KeepFormat(ExcelImport* im, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(NumberFormat));
  if (!block) return;
  if (auto* f = static_cast<NumberFormat*>(GlobalLock(block))) {
    CopyStringN(f->template_text, text.c_str(), sizeof f->template_text - 1);
    GlobalUnlock(block);
  }
  if (!HandleListAppend(&im->ws->number_formats, block)) GlobalFree(block);
}

void ReadXf(ExcelImport* im, const uint8_t* body, int length, bool biff3) {
  if (length < 2) return;
  im->xf_formats.push_back(body[1]);
  if (length < 12) return;
  CellStyle style;
  uint8_t bytes[12];
  if (biff3) ConvertBiff3Xf(body, bytes);
  else std::memcpy(bytes, body, sizeof bytes);
  std::memcpy(&style, bytes, sizeof style);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(CellStyle));
  if (!h) return;
  if (void* p = GlobalLock(h)) {
    std::memcpy(p, &style, sizeof style);
    GlobalUnlock(h);
  }
  if (!HandleListAppend(&im->ws->cell_styles, h)) GlobalFree(h);
}

// A FORMAT body: BIFF4's carries its index first. A text of 128 or more
// characters keeps its place with an empty format, so later indexes hold.
void ReadFormat(ExcelImport* im, const uint8_t* body, int length, int at) {
  ExcelFormat format;
  if (at < length && body[at] <= kFormatTextMax) {
    format.text = BodyText(im, body, length, at + 1, body[at]);
    KeepFormat(im, format.text);
  }
  im->formats.push_back(std::move(format));
}

void ReadName(ExcelImport* im, const uint8_t* body, int length) {
  if (length < 6 || (body[0] & 0x20) || im->names_refused) return;
  const int name_length = body[3], formula_length = GetU16(body + 4);
  if (name_length < 1 || formula_length < 1 || 6 + name_length >= length) return;
  std::string name(reinterpret_cast<const char*>(body + 6), size_t(name_length));
  const uint8_t* f = body + 6 + name_length;
  const int f_length = std::min(formula_length, length - 6 - name_length);
  const int token = f[0] & 0x1F;  // the reference, value and array classes alike
  CellRange range{};
  range.table_count = 1;
  range.flags = kRangeFirstTableAbs | kRangeLastTableAbs;
  auto corner = [&range](uint16_t row_word, uint8_t first_col_abs, uint8_t row_abs) {
    if (!(row_word & 0x4000)) range.flags |= first_col_abs;
    if (!(row_word & 0x8000)) range.flags |= row_abs;
    return int32_t(row_word & 0x3FFF);
  };
  if ((token == 0x04 || token == 0x0C) && f_length >= 4) {
    range.first_row =
        corner(GetU16(f + 1), kRangeFirstColumnAbs | kRangeLastColumnAbs, kRangeFirstRowAbs | kRangeLastRowAbs);
    range.first_column = f[3];
    range.row_count = 1;
    range.column_count = 1;
  } else if ((token == 0x05 || token == 0x0D) && f_length >= 7) {
    range.first_row = corner(GetU16(f + 1), kRangeFirstColumnAbs, kRangeFirstRowAbs);
    const int32_t last_row = corner(GetU16(f + 3), kRangeLastColumnAbs, kRangeLastRowAbs);
    range.first_column = f[5];
    range.row_count = std::max(1, last_row - range.first_row + 1);
    range.column_count = int16_t(std::max(1, f[6] - f[5] + 1));
    range.flags |= kRangeIsRange;
  } else {
    return;
  }
  if (DefineSheetVariable(im->ws, name.c_str(), range)) return;
  im->names_refused = true;
  NoMemoryMessage();
}

void ReadDimensions(ExcelImport* im, const uint8_t* body, int length, DWORD file_size) {
  if (length < 8 || !InWorksheet(im)) return;
  const int rows = GetU16(body + 2) - 1, columns = GetU16(body + 6) - 1;
  if (rows < 0 || columns < 0) return;
  // Sized only when the file could hold that many cells; else the data decide.
  if (int64_t(rows + 1) * (columns + 1) * kBytesPerCell > file_size) return;
  if (WorksheetSetNumber(im->ws, 0, rows, columns, 0.0)) WorksheetClearCell(im->ws, 0, rows, columns);
}

// A FORMULA's result of the BIFF3/4 layout at `at` (BIFF2: 7), the cell's XF
// for a number (-1: none).
void ReadFormulaResult(ExcelImport* im, const uint8_t* body, int length, int at, int xf) {
  const int row = GetU16(body), column = GetU16(body + 2);
  im->formula_row = row;
  im->formula_column = column;
  if (length < at + 8) return;
  const uint8_t* result = body + at;
  if (GetU16(result + 6) != 0xFFFF) {
    if (xf < 0) return StoreNumber(im, row, column, F64(result));
    return StoreExcelNumber(im, row, column, xf, F64(result));
  }
  if (result[0] == 1) {
    if (xf < 0) return StoreNumber(im, row, column, result[2]);
    return StoreExcelNumber(im, row, column, xf, result[2]);
  }
  if (result[0] == 2) StoreText(im, row, column, "ERR");
}

void ReadString(ExcelImport* im, const uint8_t* body, int length, bool wide) {
  if (im->formula_row < 0) return;
  const int header = wide ? 2 : 1;
  if (length < header) return;
  StoreText(im, im->formula_row, im->formula_column, BodyText(im, body, length, header, wide ? GetU16(body) : body[0]));
  im->formula_row = im->formula_column = -1;
}

void ReadExcelRecord2(int type, const uint8_t* body, int length, ExcelImport* im) {
  if (type == kFormat) return ReadFormat(im, body, length, 0);
  if (type == kString) return ReadString(im, body, length, false);
  if (length < 7) return;
  const int row = GetU16(body), column = GetU16(body + 2);
  switch (type) {
    case kInteger:
      if (length >= 9) StoreNumber(im, row, column, GetU16(body + 7));
      return;
    case kNumber:
      if (length >= 15) StoreNumber(im, row, column, F64(body + 7));
      return;
    case kLabel:
      if (length >= 8) StoreText(im, row, column, BodyText(im, body, length, 8, body[7]));
      return;
    case kBoolErr:
      if (length < 8) return;
      if (length >= 9 && body[8]) return StoreText(im, row, column, ErrorText(body[7]));
      return StoreNumber(im, row, column, body[7]);
    case kFormula:
      return ReadFormulaResult(im, body, length, 7, -1);
    default:
      return;  // BLANK, ROW
  }
}

void ReadExcelRecord3(int type, const uint8_t* body, int length, ExcelImport* im, DWORD file_size) {
  switch (type) {
    case kDimensions: return ReadDimensions(im, body, length, file_size);
    case kString: return ReadString(im, body, length, true);
    case kName: return ReadName(im, body, length);
    case kXf: return ReadXf(im, body, length, true);
    default: break;
  }
  if (length < 6) return;
  const int row = GetU16(body), column = GetU16(body + 2), xf = GetU16(body + 4);
  switch (type) {
    case kNumber:
      if (length >= 14) StoreExcelNumber(im, row, column, xf, F64(body + 6));
      return;
    case kRk:
      if (length >= 10) StoreExcelNumber(im, row, column, xf, DecodeRkValue(GetU32(body + 6)));
      return;
    case kLabel:
      if (length >= 8) StoreText(im, row, column, BodyText(im, body, length, 8, GetU16(body + 6)));
      return;
    case kBoolErr:
      if (length < 8) return;
      if (body[7]) return StoreText(im, row, column, ErrorText(body[6]));
      return StoreNumber(im, row, column, body[6]);
    case kFormula:
      return ReadFormulaResult(im, body, length, 6, xf);
    default:
      return;  // BLANK, ROW
  }
}

void ReadExcelRecord4(int type, const uint8_t* body, int length, ExcelImport* im, DWORD file_size) {
  switch (type) {
    case kFormat: return ReadFormat(im, body, length, 2);
    case kXf: return ReadXf(im, body, length, false);
    case kFormula: return ReadExcelRecord3(type, body, length, im, file_size);
    default: return;
  }
}

enum class Outcome { kRunning, kDone, kError };

Outcome ReadBof(ExcelImport* im, uint16_t family, const uint8_t* body, int length) {
  im->version = family == 0x0400 ? 4 : family == 0x0200 ? 3 : 2;
  im->streams.push_back(length >= 4 ? GetU16(body + 2) : kWorksheetStream);
  static const UINT kProgress[] = {IDS_IMPORTING_EXCEL2, IDS_IMPORTING_EXCEL3, IDS_IMPORTING_EXCEL4};
  ShowStatusId(kProgress[im->version - 2]);
  return Outcome::kRunning;
}

// The first worksheet's EOF ends the import; other substreams' are read past.
Outcome ReadEof(ExcelImport* im) {
  if (im->streams.empty()) return Outcome::kRunning;
  const bool worksheet = InWorksheet(im);
  im->streams.pop_back();
  return worksheet ? Outcome::kDone : Outcome::kRunning;
}

Outcome ReadRecord(ExcelImport* im, uint16_t raw, const uint8_t* body, int length, DWORD file_size) {
  const uint16_t family = raw & 0x0600, type = raw & ~0x0600;
  if (raw > 0x04FF) return Outcome::kRunning;  // no family this reader knows
  if (type == kBof) return ReadBof(im, family, body, length);
  if (type == kEof) return ReadEof(im);
  if (type == kCodePage) return im->code_page = length >= 2 ? CodePageTable(GetU16(body)) : nullptr, Outcome::kRunning;
  if (type == kDateMode) return im->date1904 = length >= 2 && GetU16(body) == 1, Outcome::kRunning;
  if (family == 0x0400) ReadExcelRecord4(type, body, length, im, file_size);
  else if (family == 0x0200) ReadExcelRecord3(type, body, length, im, file_size);
  else ReadExcelRecord2(type, body, length, im);
  return Outcome::kRunning;
}

int ReadExcelRecords(CMemoryFile* file, ExcelImport* im) {
  const uint8_t* data = file->data();
  const DWORD size = file->size();
  DWORD pos = 0;
  for (bool first = true;; first = false) {
    if (CheckUserAbort()) return 1;
    if (size - pos < 4) return im->version && im->streams.empty() && !first ? 1 : 0;
    const uint16_t raw = GetU16(data + pos), length = GetU16(data + pos + 2);
    pos += 4;
    if (size - pos < length) return 0;
    const uint8_t* body = data + pos;
    pos += length;
    if (first && (raw & ~0x0600) != kBof) return 0;  // not a worksheet: nothing stored
    // A longer body than the format allows: its first 2080 bytes are read.
    const Outcome outcome = ReadRecord(im, raw, body, std::min<int>(length, kBodySize), size);
    if (outcome != Outcome::kRunning) return outcome == Outcome::kDone;
  }
}

}  // namespace

bool IsBiff5File(CMemoryFile* file) {
  static const uint8_t kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  const uint8_t* data = file->data();
  const DWORD size = file->size();
  if (size >= 8 && std::memcmp(data, kCompound, 8) == 0) return true;
  return size >= 2 && GetU16(data) == kBiff5Bof;
}

int ImportExcelFile(const char* path, Worksheet* ws) {
  CMemoryFile file(path);
  if (file.failed()) return 0;
  TableGrowthLimit limit(file.size());
  if (IsBiff5File(&file)) {
    MessageBoxId(nullptr, MB_OK | MB_ICONEXCLAMATION, IDS_EXCEL5_FILE, path);
    return 0;
  }
  auto* im = new (std::nothrow) ExcelImport;
  if (!im) return NoMemoryMessage(), 0;
  im->ws = ws;
  ClearUserAbort();
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  const int done = ReadExcelRecords(&file, im);
  delete im;
  ClearUserAbort();
  SetCursor(old);
  ShowStatusId(0);
  if (done) return 1;
  ShowImportError(path);
  return 0;
}
