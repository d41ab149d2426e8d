// Reading the older chart program's files: the tables, the view block, texts
// and text runs, graph and curve records, and the text, arrow and box objects.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/TextObjectText.h"
#include "dialogs/CurrentAttrs.h"
#include "docio/OlderChart.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Every stream call here passes this flag, ImportOlderChartFile's included, so the stream needs
// its memory range set first, as ReadOlderChartImage does.
constexpr int kMem = kStreamMemory;
// Page twips per unit of the older program, and where its origin sits.
constexpr double kTwipsPerUnit = 0.42844;
// Added to x only, after the scaling: an older x of 1000 becomes 428.44 + 1494 = 1922.44, stored
// as 1922.
constexpr double kOriginShiftX = 1494.0;
constexpr int32_t kPerspective = 20000;
constexpr double kAngleZero = 0.1;
constexpr int kMaxColour = 15;
constexpr uint8_t kArrowHeadSize = 9;
constexpr COLORREF kWhite = 0xFFFFFF;
// The fewest bytes a curve record takes: size, three empty texts, eight
// words and two bytes.
constexpr int64_t kMinCurveBytes = 2 + 3 + 2 * 11 + 2;

// Cuts toward zero, then clamps, since casting a double outside the integer's range is undefined:
// -3.7 gives -3 and 1e12 gives 2147483647. NaN needs its own test because std::clamp would pass it
// through.
int32_t ClampI32(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

int16_t ClampI16(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::trunc(v), double(INT16_MIN), double(INT16_MAX)));
}

// atan(1) is a quarter of pi, so the factor 45 / atan(1) equals 180 / pi.
double Degrees(double radians) { return radians * 45.0 / std::atan(1.0); }

// The arcsine of a matrix entry (outside -1..1 clamped, NaN 0) in degrees,
// 180 minus it when the quadrant's cosine is negative.
double MatrixAngle(double sine, double cosine) {
  if (std::isnan(sine)) return 0;
  double a = Degrees(std::asin(std::clamp(sine, -1.0, 1.0)));
  // asin only covers -90 to 90. A sine of 0.6 gives 36.87 degrees, or 143.13 when the cosine is
  // negative.
  if (cosine < 0) a = 180.0 - a;
  return std::fabs(a) < kAngleZero ? 0 : a;
}

int ReadU16(DocStream* f, uint16_t* v) { return StreamRead(f, v, 2, kMem); }
int ReadU8(DocStream* f, uint8_t* v) { return StreamRead(f, v, 1, kMem); }

int ReadWords(DocStream* f, uint16_t* w, int n) {
  for (int i = 0; i < n; ++i)
    if (!ReadU16(f, &w[i])) return 0;
  return 1;
}

int ReadDoubles(DocStream* f, double* d, int n) { return StreamRead(f, d, 8 * n, kMem); }

// A text in a new block of the descriptor; false when memory fails.
bool MakeTextData(const std::string& text, TextData* out) {
  *out = TextData{};
  // An empty text is a success without a block: length and handle stay 0.
  if (text.empty()) return true;
  // The block holds exactly the text's bytes with no closing zero, so readers must go by `length`.
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(text.size()));
  if (!block) return false;
  {
    DataLock<char> bytes(block);
    std::memcpy(bytes.get(), text.data(), text.size());
  }
  // The descriptor now holds the block. For a graph's titles, ~OlderImportContext passes it to
  // FreeTextData.
  out->text = block.Word();
  out->length = static_cast<uint32_t>(text.size());
  return true;
}

// -1 stands for a document without a line style pool as well as a failed add; SetFramedAttrs
// treats both as failure.
int FindOrAddLine(ChartDoc* doc, int penStyle, COLORREF colour) {
  return doc->lineStyles ? LineStylePoolFindOrAdd(1, penStyle, 0, colour, doc->lineStyles.get()) : -1;
}

int FindOrAddFill(ChartDoc* doc, COLORREF colour) {
  return doc->fillStyles ? FillStylePoolFindOrAdd(0, 0, colour, kWhite, 0, doc->fillStyles.get()) : -1;
}

// The attribute block of texts and boxes: own line and fill styles, the
// frame style, transparent without a gradient, filled unless black.
bool SetFramedAttrs(ChartDoc* doc, StyleAttrs* a, int frameStyle, int penStyle, COLORREF line, COLORREF fill) {
  // Both styles are looked up before the attributes change, so a failure leaves `a` as it was.
  int l = FindOrAddLine(doc, penStyle, line), f = FindOrAddFill(doc, fill);
  if (l < 0 || f < 0) return false;
  a->mask |= kAttrLineStyle | kAttrFillStyle;
  uint16_t flags = a->flags & ~(SA_FRAME_STYLE_MASK | kFlagsGradientMask | SA_FILLED);
  // Frame styles outside 1 to 3 leave the cleared field at 0.
  if (frameStyle >= 1 && frameStyle <= 3) flags |= static_cast<uint16_t>(frameStyle << SA_FRAME_STYLE_SHIFT);
  flags |= SA_TRANSPARENT;
  // OlderColour gives 0 for number 15 and for larger ones, so those fills leave the flag off.
  if (fill != 0) flags |= SA_FILLED;
  a->flags = flags;
  a->lineStyle = static_cast<uint8_t>(l);
  a->fillStyle = static_cast<uint8_t>(f);
  a->secondColor = a->shadowColor = fill;
  return true;
}

template <typename Record>
struct KindLock {
  explicit KindLock(HGLOBAL object) : lock(PageObjGetData(object)) {}
  DataLock<Record> lock;
};

int ReadTextObject(DocStream* f, ChartDoc* doc, HGLOBAL object) {
  uint16_t a = 0, b = 0;
  std::string text;
  if (!ReadU16(f, &a) || !ReadU16(f, &b) || !ReadTextRuns(f, &text)) return 0;
  {
    // The inner scope drops this lock before SetTextObjectText works on the same object.
    KindLock<TextRecord> t(object);
    if (!t.lock) return NoMemoryMessage(), 0;
    // `a` packs two values: 0x0302 means frame style 2 and fill colour 3. The low byte of `b` is
    // the line colour.
    if (!SetFramedAttrs(doc, &t.lock->attrs, a & 0xFF, 0, OlderColour(b & 0xFF), OlderColour(a >> 8)))
      return NoMemoryMessage(), 0;
  }
  if (!SetTextObjectText(object, text.c_str())) return NoMemoryMessage(), 0;
  return 1;
}

int ReadArrowObject(DocStream* f, HGLOBAL object) {
  uint16_t w[3];
  double p[4];
  if (!ReadWords(f, w, 3) || !ReadDoubles(f, p, 4)) return 0;
  KindLock<ArrowRecord> r(object);
  if (!r.lock) return NoMemoryMessage(), 0;
  ArrowRecord& arrow = *r.lock;
  // `p` holds two end points, and the view's scale is multiplied by their distance: a scale of 100
  // with ends (0,0) and (3,4) becomes 500.
  arrow.view.scaleX = ClampI32(arrow.view.scaleX * std::hypot(p[0] - p[2], p[1] - p[3]));
  arrow.headStyle = static_cast<uint8_t>(w[1] & 0xFF);
  arrow.headSize = kArrowHeadSize;
  arrow.unnamed99 = 0;
  arrow.attrs.mask |= kAttrLineStyle;
  arrow.attrs.lineStyle = arrow.attrs.fillStyle = 0;
  const COLORREF c = OlderColour(w[2]);
  SetAttrFlagsAndColours(&arrow.attrs, 1, 0, 0, c, c);
  return 1;
}

int ReadBoxObject(DocStream* f, ChartDoc* doc, HGLOBAL object) {
  uint16_t w[5];
  double p[4];
  if (!ReadWords(f, w, 5) || !ReadDoubles(f, p, 4)) return 0;
  KindLock<FrameRecord> r(object);
  if (!r.lock) return NoMemoryMessage(), 0;
  FrameRecord& box = *r.lock;
  // The absolute differences make the order of the two corners irrelevant. Unlike the arrow's
  // single length, width and height scale their own axes.
  box.view.scaleX = ClampI32(std::fabs(p[0] - p[2]) * box.view.scaleX);
  box.view.scaleY = ClampI32(std::fabs(p[1] - p[3]) * box.view.scaleY);
  if (!SetFramedAttrs(doc, &box.attrs, w[0], OlderPenStyle(w[3]), OlderColour(w[1]), OlderColour(w[2] >> 8)))
    return NoMemoryMessage(), 0;
  return 1;
}

int KindOfType(uint16_t type) {
  switch (type) {
    case kOlderGraph: return OBJ_GRAPH;
    case kOlderText: return OBJ_TEXT;
    case kOlderArrow: return OBJ_ARROW;
    case kOlderBox: return OBJ_FRAME;
    default: return 0;
  }
}

int ReadGraphObject(DocStream* f, ChartDoc* doc, HGLOBAL object, const ViewParams& view) {
  // The context lives only for this call, so its titles are released on return, also when the
  // graph is cut short.
  OlderImportContext context;
  context.graphView = view;
  if (!ReadOlderGraph(f, &context)) return 0;
  return ConvertOlderGraph(doc, object, &context);
}

int ReadObject(DocStream* f, ChartDoc* doc) {
  uint16_t type = 0;
  if (!ReadU16(f, &type)) return 0;
  const int kind = KindOfType(type);
  // Nothing read so far tells how long an unknown object is, so the reader cannot step over it and
  // the import stops.
  if (!kind) {
    WarningId(IDS_UNKNOWN_OBJECT);
    return 0;
  }
  ViewParams view;
  if (!ReadOlderViewBlock(f, &view)) return 0;
  HGLOBAL object = DocNewObject(doc, kind, 0, 0, 0);
  if (!object) return NoMemoryMessage(), 0;
  // The view must be in place before the kind's reader runs, because arrows and boxes multiply the
  // scale they find there.
  PageObjSetViewParams(object, view);
  switch (type) {
    case kOlderGraph: return ReadGraphObject(f, doc, object, view);
    case kOlderText: return ReadTextObject(f, doc, object);
    case kOlderArrow: return ReadArrowObject(f, object);
    // Only a box can get here, since KindOfType let just four types through.
    default: return ReadBoxObject(f, doc, object);
  }
}

}  // namespace

OlderImportContext::~OlderImportContext() {
  for (TextData& t : titles) FreeTextData(&t);
}

COLORREF OlderColour(int number) {
  // A COLORREF keeps blue in the high byte, so 0xFF0000 is blue. Numbers outside the table take
  // its ends: -1 gives white, 20 gives black.
  static const COLORREF kColours[kMaxColour + 1] = {0xFFFFFF, 0x7F007F, 0x007F00, 0x007F7F, 0x7F0000, 0x00007F,
                                                    0x7F7F00, 0x7F7F7F, 0x3F3F3F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0x000000};
  return kColours[std::clamp(number, 0, kMaxColour)];
}

// Masks must match exactly. 0x8888 and 0x1111 are the same dot pattern shifted, hence one result;
// a mask not listed becomes 0.
int OlderPenStyle(uint16_t mask) {
  switch (mask) {
    case 0x0000: return 5;
    case 0xFF00: return 1;
    case 0x8888:
    case 0x1111: return 2;
    case 0xFF88: return 3;
    case 0xFE38: return 4;
    default: return 0;
  }
}

// The 14 doubles are two origin values, three scales and a 3 by 3 matrix stored row by row from
// index 5.
ViewParams ConvertOlderView(const double b[14]) {
  ViewParams v{};
  v.originX = ClampI32(kTwipsPerUnit * b[0] + kOriginShiftX);
  // The sign flips because the two y axes run opposite ways: 100 becomes -42.844, stored as -42.
  v.originY = ClampI32(-kTwipsPerUnit * b[1]);
  v.scaleX = ClampI32(kTwipsPerUnit * b[2]);
  v.scaleY = ClampI32(kTwipsPerUnit * b[3]);
  v.scaleZ = ClampI32(kTwipsPerUnit * b[4]);
  v.perspective = kPerspective;
  const double* m = b + 5;
  // Rotation about y from the top right entry; about x and z from the
  // entries of the third column and the first row, divided by its cosine.
  double y = MatrixAngle(m[2], 1.0);
  double cy = std::cos(std::asin(std::clamp(std::isnan(m[2]) ? 0.0 : m[2], -1.0, 1.0)));
  double x = 0, z = 0;
  // When the top right entry is 1 or -1 this cosine is practically 0: the divisions would blow up
  // and x and z can no longer be told apart, so both stay 0.
  if (cy > 1e-12) {
    x = MatrixAngle(-m[5] / cy, m[8]);
    z = MatrixAngle(-m[1] / cy, m[0]);
  }
  v.angleX = ClampI16(x);
  v.angleY = ClampI16(y);
  v.angleZ = ClampI16(z);
  // The test uses the whole degrees already cut, so a tilt of 0.9 degrees stays flat, and a turn
  // about z alone does not count as 3D.
  if (v.angleX != 0 || v.angleY != 0) v.flags |= VP_3D;
  return v;
}

int ReadOlderViewBlock(DocStream* file, ViewParams* out) {
  double block[14];
  if (!ReadDoubles(file, block, 14)) return 0;
  *out = ConvertOlderView(block);
  return 1;
}

int ReadOlderText(DocStream* file, std::string* out, size_t keep) {
  out->clear();
  for (;;) {
    uint8_t c = 0;
    if (!ReadU8(file, &c)) return 0;
    if (c == 0) return 1;
    // Bytes beyond `keep` are still consumed up to the zero, so the stream ends up after the text
    // whatever the limit; a `keep` of 0 just skips it.
    if (out->size() < keep) out->push_back(static_cast<char>(c));
  }
}

int ReadTextRuns(DocStream* file, std::string* out) {
  out->clear();
  uint8_t runs = 0;
  if (!ReadU8(file, &runs)) return 0;
  for (int r = 0; r < runs; ++r) {
    uint8_t length = 0;
    // Sized for the longest run, 2 * 255 + 1 = 511 bytes. A run of length 3 takes 7 bytes, with
    // its characters at 0, 2 and 4; the others are dropped.
    uint8_t pairs[2 * 255 + 1];
    if (!ReadU8(file, &length) || !StreamRead(file, pairs, 2 * length + 1, kMem)) return 0;
    for (int i = 0; i < length; ++i) out->push_back(static_cast<char>(pairs[2 * i]));
    // Each run ends in a carriage return, the last one too.
    out->push_back('\r');
  }
  return 1;
}

int ReadOlderCurve(DocStream* file, OlderCurve* c) {
  const int64_t start = StreamRemaining(file, kMem);
  uint16_t size = 0, unused = 0;
  // The || chain reads the fields in file order and stops at the first failure, so reordering it
  // would shift every later field. `unused` only moves the stream on.
  if (!ReadU16(file, &size) || !ReadOlderText(file, &c->spec) || !ReadOlderText(file, &c->legend) ||
      !ReadU16(file, &c->displayType) || !ReadU16(file, &c->symbolStep) || !ReadU16(file, &unused) ||
      !ReadU16(file, &c->lineColour) || !ReadU16(file, &c->fillColour) || !ReadOlderText(file, &c->third) ||
      !ReadU16(file, &c->linePattern) || !ReadU16(file, &unused) || !ReadU8(file, &c->symbolFill) ||
      !ReadU8(file, &c->symbolShape) || !ReadWords(file, c->words, 4))
    return 0;
  // A size below the fields read skips nothing.
  const int64_t used = start - StreamRemaining(file, kMem);
  // `size` counts from its own two bytes: a size of 60 with 45 bytes used skips 15, which puts the
  // next curve at its start.
  return size > used ? StreamSeek(file, static_cast<int32_t>(size - used), kMem) : 1;
}

int ReadOlderGraph(DocStream* file, OlderImportContext* g) {
  std::string texts[3];
  if (!ReadWords(file, g->settings.w, kOlderSettingWords)) return 0;
  for (std::string& t : texts)
    if (!ReadOlderText(file, &t)) return 0;
  // Only the first text is used; the other two are read to get past them. A text that is no number
  // gives 0.
  g->settings.number = std::strtod(texts[0].c_str(), nullptr);
  if (!ReadOlderViewBlock(file, &g->legendView)) return 0;
  for (TextData& title : g->titles) {
    std::string text;
    if (!ReadTextRuns(file, &text)) return 0;
    if (!MakeTextData(text, &title)) return NoMemoryMessage(), 0;
  }
  for (auto& axis : g->axes)
    if (!StreamRead(file, axis, kOlderAxisRecordSize, kMem)) return 0;
  uint16_t count = 0;
  if (!ReadU16(file, &count)) return 0;
  // Every record takes some bytes: a count the file cannot hold is a cut file.
  if (count * kMinCurveBytes > StreamRemaining(file, kMem)) {
    WarningIdNamed(IDS_UNEXPECTED_EOF, file->name);
    return 0;
  }
  // The check above comes first so that a wrong count cannot allocate thousands of curves: at 29
  // bytes each, 100 curves need at least 2900 bytes left.
  g->curves.resize(count);
  for (OlderCurve& c : g->curves)
    if (!ReadOlderCurve(file, &c)) return 0;
  return 1;
}

int ImportOlderChartFile(DocStream* file, long version, ChartDoc* doc) {
  if (!file || !doc || version < kOlderChartVersion) return 0;
  uint16_t count = 0;
  // Expects the stream just after the heading text; 14 bytes are skipped to reach the object
  // count.
  if (!StreamSeek(file, 14, kMem) || !ReadU16(file, &count)) return 0;
  if (doc->pageCount == 0 && !DocAddPage(doc, 0)) return 0;
  // The first object that fails ends the import, and those before it stay in the document.
  for (int i = 0; i < count; ++i)
    if (!ReadObject(file, doc)) return 0;
  return 1;
}

int ReadOlderChartImage(const uint8_t* data, size_t size, long version, ChartDoc* doc, const char* name) {
  // An image shorter than this leaves an empty range, so reading the heading fails and the result
  // is 0.
  constexpr size_t kVersionBytes = 8;
  DocStream stream;
  stream.name = name;
  stream.version = version;
  // The stream only reads; the image stays the caller's.
  stream.memory.next = const_cast<uint8_t*>(data) + std::min(size, kVersionBytes);
  stream.memory.end = const_cast<uint8_t*>(data) + size;
  std::string heading;
  if (!ReadOlderText(&stream, &heading, 0)) return 0;
  return ImportOlderChartFile(&stream, version, doc);
}
