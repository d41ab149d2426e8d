// Files of the older chart program: no signature, the version as a double,
// a heading and object records (graphs with axes and curves, texts, arrows,
// boxes) whose curves read separate .DAT data files. The importer reads the
// records and builds the matching page objects on page 0 of an open
// document; each data file becomes one worksheet of the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/KindRecords.h"
#include "docio/DocStream.h"
#include "base/TaggedRecord.h"
#include "win/base.h"

class ChartDoc;

// Only files of version 3.0 (x 100) are read.
constexpr long kOlderChartVersion = 300;
// Texts of a curve record are kept to this many characters.
constexpr int kOlderTextChars = 80;
constexpr int kOlderAxisRecordSize = 86;
constexpr int kOlderAxes = 3;
constexpr int kOlderSelectors = 4;
constexpr int kOlderSettingWords = 12;

// The object types of the file.
enum : uint16_t { kOlderGraph = 0, kOlderText = 1, kOlderArrow = 2, kOlderBox = 3 };

// ---- Tables ---------------------------------------------------------------------------
// The older program's sixteen colours; numbers 16 and above count as 15.
COLORREF OlderColour(int number);
// The pen style (0 solid ... 5 null) of a 16-bit dash mask.
int OlderPenStyle(uint16_t mask);
// The page view of the older 14-double view block (origin x and y, three
// scales, the 3 x 3 rotation matrix in row order); values past the ranges of
// the view's fields are clamped, NaN gives 0.
ViewParams ConvertOlderView(const double block[14]);
// The curve kind for the older graph type, the display type and the curve's
// line pattern.
int OlderCurveKind(int graphType, int displayType, uint16_t linePattern);

// ---- Records as read ------------------------------------------------------------------
// The graph's settings: w0 graph type, w3 frame colour (low byte), w4 fill
// (fill colour in the high byte), w5 legend flag, w11 the byte kept at 306.
struct OlderGraphSettings {
  uint16_t w[kOlderSettingWords] = {};
  double number = 0;  // the first of the three texts
};

struct OlderCurve {
  std::string spec;  // data-file specification
  std::string legend;
  std::string third;  // a non-empty one asks for data labels
  uint16_t displayType = 0;
  uint16_t symbolStep = 0;  // the word after the display type
  uint16_t lineColour = 0;  // colour numbers
  uint16_t fillColour = 0;
  uint16_t linePattern = 0;
  uint8_t symbolFill = 0;  // 1, 2, 3: the anchor bits 1, 2, 4
  uint8_t symbolShape = 0;
  uint16_t words[4] = {};  // the low byte of the last is the axis projection
};

// What a graph record holds until its page objects are built; frees the
// axis titles it still owns.
struct OlderImportContext {
  OlderImportContext() = default;
  ~OlderImportContext();
  OlderImportContext(const OlderImportContext&) = delete;
  OlderImportContext& operator=(const OlderImportContext&) = delete;

  ViewParams graphView{};
  OlderGraphSettings settings;
  ViewParams legendView{};
  uint8_t axes[kOlderAxes][kOlderAxisRecordSize] = {};
  TextData titles[kOlderAxes] = {};
  std::vector<OlderCurve> curves;
};

// A curve's data-file specification taken apart.
struct OlderCurveSpec {
  std::string file;  // up to the first "/", in the case written
  int table = 0;
  bool grouped = false;
  int selectors[kOlderSelectors] = {0, 1, 2, 3};
  int used = 0;  // selectors the graph type uses
};

// ---- Readers: 1, or 0 after "Unexpected end-of-file encountered!" -------------------------
int ReadOlderViewBlock(DocStream* file, ViewParams* out);
// A text up to its NUL, at most `keep` characters kept (the rest skipped).
int ReadOlderText(DocStream* file, std::string* out, size_t keep = kOlderTextChars);
// Text runs: the characters of each run followed by a carriage return.
int ReadTextRuns(DocStream* file, std::string* out);
int ReadOlderCurve(DocStream* file, OlderCurve* out);
// The rest of a graph record after its view block. The curve count is
// checked against the bytes left before anything is sized by it.
int ReadOlderGraph(DocStream* file, OlderImportContext* context);

// Parses the upper-cased specification for the graph type; a display type
// of 13 or 14 becomes 1 in graphs of a type other than 0.
void ParseCurveSpec(const std::string& spec, int graphType, uint16_t* displayType, OlderCurveSpec* out);
// The DOS path a specification's file stands for, ".DAT" added when it has
// no extension, relative names under `workingDir`, in the case written (the
// file is found and compared without regard to case). Empty for an empty
// name.
std::string OlderDataFileName(const std::string& file, const std::string& workingDir);

// Builds the graph, its axes, curves and legend from the context: 1, or 0
// when the user cancelled a missing data file or memory ran out.
int ConvertOlderGraph(ChartDoc* doc, HGLOBAL graph, OlderImportContext* context);

// Reads the objects from the position after the heading into the document.
int ImportOlderChartFile(DocStream* file, long version, ChartDoc* doc);
// The whole file image: the heading skipped, then ImportOlderChartFile. 0
// after one message; the caller empties the document.
int ReadOlderChartImage(const uint8_t* data, size_t size, long version, ChartDoc* doc, const char* name);
