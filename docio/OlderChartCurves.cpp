// The curves of an older graph: their data-file specifications, the
// worksheets of the data files (one per file, asked for when a file has
// moved), the curve kinds, role ranges and settings.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/Abort.h"
#include "base/FontRecord.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "calc/DataVariable.h"
#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/ProcessingSeam.h"
#include "curves/RoleVariables.h"
#include "docio/FileDialogs.h"
#include "docio/OlderChart.h"
#include "docio/OlderChartParts.h"
#include "docio/WorksheetSection.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "sheet/Worksheet.h"
#include "win/base/Cp1252.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Files.h"
#include "win/user/MessageBox.h"

namespace {

constexpr int16_t kCurveFontHeight = 280;
constexpr int kPathBytes = 256;
constexpr COLORREF kWhite = 0xFFFFFF;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(win::Cp1252Upper(static_cast<uint8_t>(c)));
  return s;
}

// The number after position `at`; `*at` moves past its digits.
int NumberAt(const std::string& s, size_t* at) {
  // A name or selector with no digits gives 0, which the callers turn into the first table or
  // column by subtracting 1 and clamping.
  long n = 0;
  while (*at < s.size() && std::isdigit(static_cast<unsigned char>(s[*at]))) {
    // The cap is applied at each digit, so a long row of digits can't overflow n: "1234567" goes
    // 12345, then 100000 and stays there. The loop still moves past the remaining digits, so none
    // are left for the caller to read as something else.
    n = std::min(n * 10 + (s[*at] - '0'), 100000L);
    ++*at;
  }
  return static_cast<int>(n);
}

// Decides how many entries of the selector array SetSelectorRanges turns into ranges. It needs the
// display type as read from the file, because for graph type 0 the values 13 and 14 ask for four
// selectors instead of two.
int SelectorsUsed(int graphType, int displayType) {
  if (graphType == 12 || graphType == 1) return 3;
  if (graphType > 12) return 2;
  if (graphType == 0) return displayType == 13 || displayType == 14 ? 4 : 2;
  if (graphType == 3) return 1;
  return 2;
}

// Kinds whose roles take the slots 0, 2 and 3 rather than the selector's own number.
bool UsesSkippedSlots(int kind) { return (kind >= 1 && kind <= 4) || kind == 10 || kind == 20 || kind == 22; }

// With kind 4, selector 1 goes to slot 2 and selector 2 to slot 3; with kind 21, which takes four
// selectors, each keeps its own number. The min keeps the index inside the three-entry table.
int RoleSlot(int kind, int selector) {
  static const int kSlots[] = {0, 2, 3};
  return UsesSkippedSlots(kind) ? kSlots[std::min(selector, 2)] : selector;
}

// Column and table are already zero-based here. Every kind but 11 gets one whole column from row 0
// down; kind 11 ignores the column and takes fixed parts of the table, so only its table number
// comes from the specification.
CellRange SelectorRange(int kind, int selector, int column, int table) {
  CellRange r{};
  r.first_table = static_cast<uint8_t>(table);
  r.table_count = 1;
  r.first_column = static_cast<int16_t>(column);
  r.row_count = kOpenRows;
  r.column_count = 1;
  r.flags = kRangeFormColumn;
  if (kind != 11) return r;
  // A table curve: row labels down column 0, column labels along row 0,
  // the values in the block below and to the right.
  if (selector == 0) {
    r.first_column = 0;
    r.first_row = 1;
  } else if (selector == 1) {
    r.first_row = 0, r.first_column = 1, r.row_count = 1, r.column_count = kOpenColumns;
    r.flags = kRangeFormRow;
  } else {
    r.first_row = 1, r.first_column = 1, r.column_count = kOpenColumns;
    r.flags = kRangeFormBlock;
  }
  return r;
}

// The document's worksheet read from this data file, or -1.
int FindDataSheet(ChartDoc* doc, const std::string& name) {
  // Only sheets marked as native data files match. A sheet made without a file, after the user
  // declined to find one, is not found here; the name list in MakeOlderCurves finds it again.
  for (int i = 0; i < DocWorksheetCount(doc); ++i) {
    Worksheet* ws = DocGetWorksheet(doc, i);
    if (ws && ws->file_type == kDataFileNative && win::Cp1252CompareNoCase(ws->path, name) == 0) return i;
  }
  return -1;
}

// The file to read for the name: the real case of an existing file, or
// what the user chose; empty for none. False when the user cancelled.
bool LocateDataFile(const std::string& name, std::string* path) {
  path->clear();
  if (win::FileExists(name.c_str(), path)) return true;
  int answer = MessageBoxId(AppFrame(), MB_YESNOCANCEL | MB_ICONQUESTION, IDS_OLDER_DATA_MISSING, Upper(name).c_str());
  // Cancel stops the whole graph: DataSheetFor returns -1, MakeOlderCurves returns false and
  // ConvertOlderGraph returns 0.
  if (answer == IDCANCEL) return false;
  char chosen[kPathBytes] = "";
  // Answering No, or leaving the file dialog without a choice, keeps the path empty but still
  // returns true. DataSheetFor then makes a sheet that has no data file, so the curve is not lost.
  if (answer == IDYES && ChooseOlderDataFile(chosen, sizeof chosen)) *path = chosen;
  return true;
}

// The worksheet index for the data file; -1 after a cancel or a failure.
int DataSheetFor(ChartDoc* doc, const std::string& name) {
  // The lookup comes before the search on disk, so a file that several curves or graphs share is
  // loaded once and causes no second question.
  int index = FindDataSheet(doc, name);
  if (index >= 0) return index;
  std::string path;
  if (!LocateDataFile(name, &path)) return -1;
  // Without a located file the sheet is named after the file that was asked for, so the user can
  // still tell which data is absent.
  const std::string& stored = path.empty() ? name : path;
  Worksheet* ws = WorksheetCreate(stored.c_str(), path.empty() ? kNoDataFile : kDataFileNative, path.empty() ? 1 : 0);
  if (!ws) {
    WarningId(IDS_NO_MEMORY);
    return -1;
  }
  std::string sheetName = stored;
  // Sheet names must be unique in the document, so a taken name gets a number from 2 up: "A.DAT",
  // then "A.DAT;2", then "A.DAT;3".
  for (int n = 2; DocFindWorksheet(doc, sheetName.c_str()); ++n) sheetName = stored + ";" + std::to_string(n);
  if (!DocAddWorksheet(doc, &index, ws, sheetName.c_str())) {
    // The document has not taken the sheet when adding fails, so it must be deleted here.
    WorksheetDelete(ws);
    WarningId(IDS_NO_MEMORY);
    return -1;
  }
  // A file that cannot be read has said so; its curve keeps what was read.
  ReloadLinkedData(ws);
  return index;
}

// The table reorders the shape numbers: 2 becomes 3, 3 becomes 4 and 4 becomes 2. Numbers past 5
// fall back to shape 0.
uint8_t SymbolShape(uint8_t b) {
  static const uint8_t kShapes[] = {0, 1, 3, 4, 2, 5};
  return b < sizeof kShapes ? kShapes[b] : 0;
}

uint8_t SymbolAnchors(uint8_t b) { return b == 1 ? 1 : b == 2 ? 2 : b == 3 ? 4 : 0; }

// The low two bits hold one choice, and data labels (2) win over the differing colours of a table
// curve (1). The bits of the kind are added on top: kind 4 with a third text gives 2 | 8 = 10,
// kind 12 without one gives 12.
uint8_t ColourOptions(const OlderCurve& c, int kind) {
  uint8_t v = !c.third.empty() ? 2 : (kind == 11 && c.lineColour != c.fillColour) ? 1 : 0;
  if (kind >= 1 && kind <= 3) v |= 0x04;
  if (kind == 4 || kind == 10 || (kind >= 20 && kind <= 22)) v |= 0x08;
  if (kind == 12 || kind == 13) v |= 0x0C;
  return v;
}

// Expects the display type as ParseCurveSpec left it and a kind from OlderCurveKind. Much of the
// record is fixed by the kind alone; only the symbol, colour, label and display fields look at the
// curve as read.
void FillCurveSettings(CurveRecord* r, const OlderCurve& c, const OlderGraphSettings& s, int kind, int sheet) {
  const uint8_t k = static_cast<uint8_t>(kind);
  r->curveKind[0] = r->curveKind[1] = k;
  r->processKind = 0;
  // The record counts worksheets from 1, so document index 0 is stored as 1.
  r->sheet[0] = static_cast<uint8_t>(sheet + 1);
  r->sideFlags = kind == 21 ? 0 : CURVE_SIDE_PROCESSED;
  // Clears bits 2 to 4 and sets bit 2 alone; the other bits of the new curve keep their values.
  r->curveFlags = static_cast<uint8_t>((r->curveFlags & ~0x1C) | 0x04);
  if ((kind == 1 || kind == 2) && s.w[6] == 2) r->curveFlags |= 0x01;
  r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
  r->axisProjection = static_cast<uint8_t>(c.words[3] & 0xFF);
  r->areaMode = SymbolShape(c.symbolShape);
  r->colorOptions = ColourOptions(c, kind);
  // Kind 2 shares the flag set above for setting 2, but only kind 1 also carries the setting's
  // value here.
  r->styleOptions = kind == 1 && (s.w[6] == 1 || s.w[6] == 2) ? static_cast<uint8_t>(s.w[6]) : kind == 21 ? 14 : 0;
  r->displayByte = kind == 12 || kind == 13 ? 1 : kind == 16 ? 7 : kind == 28 ? 23 : 0;
  r->symbolWidth = kind == 21 ? 18 : kind == 9 || kind == 29 ? 25 : 75;
  r->displayWord = 0;
  r->boxDepth = 75;
  r->anchors = SymbolAnchors(c.symbolFill);
  r->lineMode = 1;
  r->labelByte = kind == 3 ? 21 : 0;
  r->labelDistance = 16;
  r->labelIncrement = 1;
  r->symbolIncrement = c.symbolStep;
  r->symbolSize = 24;
  // Kinds 21, 9 and 29 use a fixed display value, since for them the file's display type has
  // already served to choose the kind. The high byte of the word is left alone.
  const uint8_t display = kind == 21 ? 6 : kind == 9 || kind == 29 ? 0 : static_cast<uint8_t>(c.displayType);
  r->symbolWord = static_cast<uint16_t>((r->symbolWord & 0xFF00) | display);
}

// The field that says whether a curve is filled depends on its kind: a graph setting for kinds 1
// to 3 and 11 to 13, the curve's own symbol shape for 4 and 16. Other kinds are not filled.
bool CurveFilled(const OlderCurve& c, const OlderGraphSettings& s, int kind) {
  if ((kind >= 1 && kind <= 3) || kind == 12) return s.w[7] != 0;
  if (kind == 4 || kind == 16) return c.symbolShape != 0;
  if (kind == 11 || kind == 13) return s.w[6] != 0;
  return false;
}

// Finds or adds the curve's font, line and fill in the document's shared pools and stores their
// indices. False means one could not be added; the caller gives the message.
bool FillCurveAttrs(ChartDoc* doc, StyleAttrs* a, const OlderCurve& c, const OlderGraphSettings& s, int kind) {
  FontRecord font;
  InitDefaultFont(&font);
  font.lfHeight = kCurveFontHeight;
  if (!DocFindOrAddFont(doc, &a->font, font, 0)) return false;
  const COLORREF fill = OlderColour(c.fillColour);
  int line =
      LineStylePoolFindOrAdd(1, OlderPenStyle(c.linePattern), 0, OlderColour(c.lineColour), doc->lineStyles.get());
  const bool filled = CurveFilled(c, s, kind);
  // For kind 2, setting w[7] of 0 gives fill kind 1, a setting of 1 gives fill kind 2, and any
  // other value gives 0.
  const int fillKind = !filled ? 1 : kind >= 1 && kind <= 3 && s.w[7] == 1 ? 2 : 0;
  int f = FillStylePoolFindOrAdd(fillKind, 0, fill, kWhite, 0, doc->fillStyles.get());
  // Checked before the casts below, which would turn a negative result into a plausible byte
  // index.
  if (line < 0 || f < 0) return false;
  a->mask |= kAttrFont | kAttrLineStyle | kAttrFillStyle;
  a->lineStyle = static_cast<uint8_t>(line);
  a->fillStyle = static_cast<uint8_t>(f);
  a->flags = static_cast<uint16_t>(filled ? a->flags | SA_FILLED : a->flags & ~SA_FILLED);
  a->secondColor = a->shadowColor = fill;
  return true;
}

// Each used selector names the column (or, for tables, the part) of one role.
void SetSelectorRanges(ChartDoc* doc, HGLOBAL data, const OlderCurveSpec& spec, int kind) {
  // Works on the roles that BuildCurveRoles made, so it has to run after it. A selector whose role
  // the kind doesn't have is skipped, not treated as a failure.
  CurvePtrArray* roles = SideRoles(data, 0);
  for (int i = 0; i < spec.used && i < kOlderSelectors; ++i) {
    int at = FindById(RoleSlot(kind, i), RoleKey::RoleId, roles);
    if (at < 0) continue;
    SetDataVariableRange(doc, SelectorRange(kind, i, spec.selectors[i], spec.table), RoleAt(roles, at));
  }
}

// 1 made, 0 failed (after its message).
int MakeCurve(ChartDoc* doc, HGLOBAL graph, const OlderCurve& c, const OlderGraphSettings& s,
              const OlderCurveSpec& spec, int sheet, int kind) {
  // Fills the settings, builds the roles, gives them their ranges, and only then puts the curve
  // into the graph's group.
  HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
  HGLOBAL data = PageObjGetData(curve);
  if (!curve || !data) return NoMemoryMessage(), 0;
  {
    DataLock<CurveRecord> r(data);
    if (!r) return NoMemoryMessage(), 0;
    FillCurveSettings(r.get(), c, s, kind, sheet);
    if (!FillCurveAttrs(doc, &r->attrs, c, s, kind)) return NoMemoryMessage(), 0;
  }
  BuildCurveRoles(data, -1, 0);
  BuildCurveRoles(data, -1, 1);
  SetSelectorRanges(doc, data, spec, kind);
  PlaceInGraphGroup(doc, graph, curve);
  // These two kinds draw a histogram of their data, so processing is attached once the curve is in
  // its graph. When no handler is installed the curve stays unprocessed.
  if (kind == 12 || kind == 13)
    if (auto process = AppCurveProcessing().setCurveProcessing) process(HWND(), curve, kProcHistogram, 0, 0);
  return 1;
}

std::string WorkingDirectory() {
  // Starts empty, so a call that writes nothing yields an empty directory, which OlderDataFileName
  // accepts.
  char dir[kPathBytes] = "";
  GetCurrentDirectory(sizeof dir, dir);
  return dir;
}

}  // namespace

// Takes the display type after ParseCurveSpec may have changed it. Only graph type 0 looks at the
// display type and line pattern: a curve with a pattern becomes kind 4, one without becomes kind
// 10.
int OlderCurveKind(int t, int d, uint16_t linePattern) {
  switch (t) {
    case 0:
      if (d == 13 || d == 14) return 21;
      if (d == 16 || d == 17) return 9;
      return linePattern != 0 ? 4 : 10;
    case 1: return 11;
    case 3: return 12;
    case 4: return 13;
    case 6: return 2;
    case 7: return 1;
    case 8: return 3;
    case 12: return 16;
    default: return 4;
  }
}

// For type 0, "run.dat/2/c3/c5/g" gives file "run.dat", table 1, selectors 2 and 4, and grouped
// set. Selectors that are not named keep their defaults, their own index.
void ParseCurveSpec(const std::string& text, int graphType, uint16_t* displayType, OlderCurveSpec* out) {
  *out = OlderCurveSpec{};
  const std::string s = Upper(text);
  // Upper-casing replaces bytes one for one, so a position found in the upper-cased copy also fits
  // the original text.
  const size_t slash = s.find('/');
  // The name keeps its case for finding the file; it is compared without.
  out->file = text.substr(0, slash);
  int next = 0;
  for (size_t at = slash; at != std::string::npos && at < s.size(); at = s.find('/', at)) {
    ++at;
    if (at >= s.size()) break;
    const char c = s[at];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      out->table = std::clamp(NumberAt(s, &at) - 1, 0, kMaxTable);
    } else if (c == 'G') {
      out->grouped = true;
    } else if ((c == 'C' || c == 'R') && next < kOlderSelectors) {
      ++at;
      // C and R are read alike, in the order written, and those after the fourth are ignored. "/C"
      // without a number would give -1 and is clamped to column 0.
      out->selectors[next++] = std::clamp(NumberAt(s, &at) - 1, 0, int(kMaxColumn));
    }
  }
  const int d = *displayType;
  // Must precede the change of the display type below, as the count depends on the original value.
  out->used = SelectorsUsed(graphType, d);
  if ((d == 13 || d == 14) && graphType != 0) *displayType = 1;
}

std::string OlderDataFileName(const std::string& file, const std::string& workingDir) {
  if (file.empty()) return "";
  std::string name = file;
  const size_t part = name.find_last_of("\\:");
  // Looks for a dot only after the last backslash or colon, so the dot in a directory such as
  // "C:\V3.0\RUN" doesn't pass for an extension.
  if (name.find('.', part == std::string::npos ? 0 : part) == std::string::npos) name += ".DAT";
  const bool drive = name.size() >= 2 && name[1] == ':';
  const std::string wdDrive = workingDir.size() >= 2 && workingDir[1] == ':' ? workingDir.substr(0, 2) : "C:";
  if (drive) {
    // used as it stands
  } else if (name.find('\\') == std::string::npos) {
    // With working directory "C:\DATA", "run1" becomes "C:\DATA\run1.DAT".
    std::string dir = workingDir;
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    name = dir + name;
  } else if (name[0] == '\\') {
    name = wdDrive + name;
  } else {
    name = wdDrive + "\\" + name;
  }
  return name;
}

bool MakeOlderCurves(ChartDoc* doc, HGLOBAL graph, const OlderImportContext& context,
                     const std::vector<OlderCurveSpec>& specs, int* firstKind) {
  *firstKind = -1;
  const std::string dir = WorkingDirectory();
  const int t = context.settings.w[0];
  // A moved file is asked about once: later curves naming it share the
  // worksheet the answer gave.
  std::vector<std::pair<std::string, int>> named;
  for (size_t i = 0; i < context.curves.size() && i < specs.size(); ++i) {
    // An abort ends the loop but not the import of the graph: the curves made so far stay and the
    // result is still true.
    if (CheckUserAbort()) break;
    const OlderCurve& c = context.curves[i];
    const std::string name = OlderDataFileName(specs[i].file, dir);
    // A curve without a file name is skipped and doesn't count for the first kind.
    if (name.empty()) continue;
    auto same = std::find_if(named.begin(), named.end(),
                             [&](const auto& n) { return win::Cp1252CompareNoCase(n.first, name) == 0; });
    const int sheet = same != named.end() ? same->second : DataSheetFor(doc, name);
    if (sheet < 0) return false;
    // Keyed by the name asked for, not by the path chosen, because a moved file's sheet may carry
    // another path. The list lasts for one graph.
    if (same == named.end()) named.emplace_back(name, sheet);
    const int kind = OlderCurveKind(t, c.displayType, c.linePattern);
    if (!MakeCurve(doc, graph, c, context.settings, specs[i], sheet, kind)) return false;
    // Stays -1 when no curve was made, which tells ConvertOlderGraph to leave out the legend.
    if (*firstKind < 0) *firstKind = kind;
  }
  return true;
}
