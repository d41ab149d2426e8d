/*
 * Collects the entries of a chart legend in one shared list and hands them back singly or as the
 * text of a column. A collection starts by clearing the list, then entries are added for single
 * elements or for the bands of a color map. Each entry's line and fill styles are copied from the
 * document's pools into private ones, and its style numbers are rewritten to match. Entries and
 * private pools therefore belong together, and the numbers mean nothing in the document's pools.
 * Adding needs the service that supplies a document's pools; without it every addition is refused.
 */
#include "axes/LegendCollector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "axes/AxisMap.h"
#include "gfx/FillStyle.h"
#include "gfx/LineStyle.h"
#include "gfx/StyleRecords.h"
#include "base/Abort.h"

namespace {

constexpr int kFirstBreakPass = 0;
constexpr int kColorMapSlots = 16;

LegendCollector& C() { return AppLegendCollector(); }

// Entries are taken only in the first axis break pass, so elements drawn again in later passes are
// not listed twice.
bool Refused() { return AxisBreakPass() != kFirstBreakPass; }

bool CanTake() { return C().lineStyles && C().fillStyles; }

// The records of the element's line and fill styles in the document, or
// false when either is missing.
bool StyleRecords(ChartDoc* doc, const StyleAttrs& attrs, LineStyleRecord* line, FillStyleRecord* fill) {
  auto pools_of = AppLegendServices().documentPools;
  if (!pools_of) return false;
  StylePools pools = pools_of(doc);
  LineStyle* ls =
      pools.lineStyles && attrs.lineStyle < pools.lineStyles->Count() ? pools.lineStyles->At(attrs.lineStyle) : nullptr;
  FillStyle* fs =
      pools.fillStyles && attrs.fillStyle < pools.fillStyles->Count() ? pools.fillStyles->At(attrs.fillStyle) : nullptr;
  // Both styles are checked before either record is written, so a failure leaves the caller's
  // records untouched.
  if (!ls || !fs) return false;
  LineStyleToRecord(line, ls);
  FillStyleToRecord(fill, fs);
  return true;
}

// Puts both records into the private pools and points the copy at them.
bool PoolStyles(const LineStyleRecord& line, const FillStyleRecord& fill, ElementAttrs* copy) {
  const int li = C().lineStyles->AddRecord(line);
  const int fi = FillStylePoolAddRecord(fill, C().fillStyles.get());
  // The copy's style numbers change only when both pools accepted their record; a failed entry
  // never ends up with one private and one document number.
  if (li < 0 || fi < 0) return false;
  copy->attrs.lineStyle = static_cast<uint8_t>(li);
  copy->attrs.fillStyle = static_cast<uint8_t>(fi);
  return true;
}

// Returns the index of the new entry, or -1 when the list is full or memory runs out. A null text
// becomes an empty one.
int AppendEntry(LegendKind kind, const ElementAttrs& attrs, const char* text) {
  if (static_cast<int>(C().entries.size()) >= kLegendEntryLimit) return -1;
  auto entry = std::unique_ptr<LegendEntry>(new (std::nothrow) LegendEntry{});
  if (!entry) return -1;
  entry->kind = kind;
  entry->attrs = attrs;
  // Callers pass texts of up to 129 characters: cut them to the field.
  std::snprintf(entry->text, sizeof entry->text, "%s", text ? text : "");
  C().entries.push_back(std::move(entry));
  return static_cast<int>(C().entries.size()) - 1;
}

void FormatLevel(ChartDoc* doc, const StyleAttrs* block, double value, char* out, int size) {
  if (auto format = AppLegendServices().formatNumber) return format(doc, out, size, block, value);
  std::snprintf(out, size, "%g", value);  // no document formats: General
}

}  // namespace

// Built on first use. A pool that cannot be allocated stays null, and CanTake then refuses entries
// instead of failing later.
LegendCollector& AppLegendCollector() {
  static LegendCollector collector = [] {
    LegendCollector c;
    c.lineStyles.reset(new (std::nothrow) LineStylePool);
    c.fillStyles.reset(new (std::nothrow) FillStylePool);
    return c;
  }();
  return collector;
}

LegendServices& AppLegendServices() {
  static LegendServices services;
  return services;
}

// Entries refer to the private pools by number, so both are emptied together; entries kept alone
// would point at missing or wrong styles.
void LegendReset() {
  C().entries.clear();
  if (C().lineStyles) C().lineStyles->Clear();
  if (C().fillStyles) FillStylePoolClear(C().fillStyles.get());
  C().document = nullptr;
  C().currentLegend = nullptr;
}

void LegendBegin(ChartDoc* doc) {
  LegendReset();
  C().document = doc;
}

int AddLegendEntry(ChartDoc* doc, const ElementAttrs& attrs, LegendKind kind, const char* text) {
  if (Refused() || !CanTake()) return -1;
  LineStyleRecord line{};
  FillStyleRecord fill{};
  ElementAttrs copy = attrs;
  if (!StyleRecords(doc, attrs.attrs, &line, &fill) || !PoolStyles(line, fill, &copy)) return -1;
  return AppendEntry(kind, copy, text);
}

// Returns 0 when nothing could be started. Once the bands are begun it returns 1, even if a full
// list or pool cuts them short.
int AddColorMapLegendEntries(ChartDoc* doc, const StyleAttrs* block, const ColorMap* map) {
  if (!block || !map || Refused() || !CanTake() || CheckUserAbort()) return 0;
  ElementAttrs attrs{};
  attrs.attrs = *block;
  LineStyleRecord line{};
  FillStyleRecord fill{};
  if (!StyleRecords(doc, *block, &line, &fill)) return 0;
  // The level count is a file byte for 16 slots.
  const int levels = std::min<int>(map->levelCount, kColorMapSlots);
  // Goes from the highest level down, so the top band comes first. Levels 0, 10 and 20 give "20+",
  // "10 to 20" and "0 to 10".
  for (int i = levels - 1; i >= 0; --i) {
    char text[2 * kLegendTextSize + 8], low[kLegendTextSize], high[kLegendTextSize];
    FormatLevel(doc, block, map->levels[i], low, sizeof low);
    if (i + 1 < levels) {
      FormatLevel(doc, block, map->levels[i + 1], high, sizeof high);
      std::snprintf(text, sizeof text, "%s to %s", low, high);
    } else {
      std::snprintf(text, sizeof text, "%s+", low);
    }
    // The element's records are reused for each band with only the color replaced, so bands keep
    // its line and fill pattern.
    line.color = fill.color = map->colors[i];
    ElementAttrs copy = attrs;
    if (!PoolStyles(line, fill, &copy) || AppendEntry(LegendKind::Band, copy, text) < 0) break;
  }
  return 1;
}

// The size counts characters without the terminator, so the buffer must hold size + 1 bytes.
// Longer text is cut, and the copied length is returned.
int CopyLegendEntryText(char* out, int size, const LegendEntry& entry) {
  if (!out || size < 0) return 0;
  const int n = std::min<int>(static_cast<int>(std::strlen(entry.text)), size);
  std::memcpy(out, entry.text, n);
  out[n] = 0;
  return n;
}

// Each output pointer may be null when that part is not wanted. An index out of range returns
// false and leaves the outputs alone.
bool GetLegendEntry(ElementAttrs* attrs, LegendKind* kind, char* text, int size, int index) {
  if (index < 0 || index >= static_cast<int>(C().entries.size())) return false;
  const LegendEntry& e = *C().entries[index];
  if (attrs) *attrs = e.attrs;
  if (kind) *kind = e.kind;
  if (text) CopyLegendEntryText(text, size, e);
  return true;
}

void LegendSetDeviceScale(int resX, int resY) {
  if (C().lineStyles) LineStylePoolSetScale(resX, resY, C().lineStyles.get());
}

bool BuildLegendColumnText(char* out, int size, int column, int rows, int count, bool inverted) {
  constexpr char kLineBreak = 13;
  if (!out || size < 3 || column < 0 || rows <= 0 || count < 0) return false;
  out[0] = 0;
  int length = 0;
  // Columns fill top to bottom, and the last may be short: with 7 entries in rows of 3, column 2
  // holds only entry 6. Inverted, column 0 holds 6, 5 and 4.
  const int first = column * rows, end = std::min(first + rows, count);
  for (int n = first; n < end; ++n) {
    const int index = inverted ? count - n - 1 : n;
    if (index < 0 || index >= static_cast<int>(C().entries.size())) continue;
    const char* text = C().entries[index]->text;
    const int add = static_cast<int>(std::strlen(text)) + (length ? 1 : 0);
    // Stops at the first text that does not fit, so entries are never cut in the middle. A size of
    // 20 takes at most 17 characters, and the result is still true when some were left out.
    if (length + add >= size - 2) break;
    if (length) out[length++] = kLineBreak;
    std::strcpy(out + length, text);
    length += static_cast<int>(std::strlen(text));
  }
  return true;
}
