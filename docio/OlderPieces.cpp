/*
 * Turns older axis and curve records, and the pieces stored behind older text, axis and curve
 * records, into the current form. The oldest axis and curve layouts are first rearranged into the
 * later older one, so a single conversion with fixed offsets serves both. The converted record is
 * copied into the object's data block before texts, ranges, elements or parameters are attached,
 * because these build on fields of that copy or would be overwritten by it. The pieces have no
 * markers of their own: their sizes come from the record, and they must be read in stored order.
 */
#include "docio/OlderPieces.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/StoredOverrides.h"
#include "docio/ObjectParts.h"
#include "docio/ObjectRecords.h"
#include "docio/SectionBytes.h"
#include "gfx/LineStylePool.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kTwipsPerPoint = 20;
constexpr int32_t kAxisFormSize = 520;
constexpr int32_t kCurveFormSize = 548;
constexpr int kAffixChars = 23;
constexpr int kRangeRecordSize = 16;
constexpr int kRangesPerSide = 12;
// Element records are read straight into the struct, so its layout has to stay equal to the stored
// bytes.
constexpr int32_t kOldElementSize = sizeof(LegacyElementRecord);


// `count` bytes of the stream; false after the end-of-file box.
bool TakeBytes(DocStream* s, int32_t count, std::string* out, int flags) {
  // The check precedes the resize, so a count larger than the stream allocates nothing.
  if (!FitsInStream(s, count, flags)) return false;
  out->resize(static_cast<size_t>(count));
  return StreamRead(s, out->data(), count, flags);
}

// A new block holding the bytes; 0 for none, false when memory fails.
bool NewTextBlock(const std::string& bytes, HGLOBAL* handle) {
  *handle = HGLOBAL();
  if (bytes.empty()) return true;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size()));
  if (!block) return NoMemoryMessage(), false;
  if (DataLock<uint8_t> b(block); b) std::memcpy(b.get(), bytes.data(), bytes.size());
  *handle = block;
  return true;
}

std::string Widened(const std::string& runs) {
  const auto* src = reinterpret_cast<const uint8_t*>(runs.data());
  // The first call, without a target, only returns the widened size; the second fills a string of
  // that size from the same input.
  std::string out(WidenTaggedRecords(src, static_cast<DWORD>(runs.size()), nullptr), '\0');
  WidenTaggedRecords(src, static_cast<DWORD>(runs.size()), reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

bool SetText(TextData* t, const std::string& text, const std::string& runs) {
  t->length = static_cast<uint32_t>(text.size());
  t->count2 = static_cast<uint32_t>(runs.size());
  // Both handles are cleared first, so a failed allocation leaves 0 there and not a handle copied
  // from a file record. If only the runs fail, the text block stays with the descriptor.
  t->text = t->runs = 0;
  HGLOBAL text_block, run_block;
  if (!NewTextBlock(text, &text_block)) return false;
  t->text = text_block.Word();
  if (!NewTextBlock(runs, &run_block)) return false;
  t->runs = run_block.Word();
  return true;
}

// ---- Axis ---------------------------------------------------------------------------------

// The older axis form: the 100-byte attribute block, the axis fields, the
// axis and tick lines and the tick labels' attribute block; after it the
// title's text and runs and the label prefix and suffix.
struct OlderAxis {
  std::vector<uint8_t> form = std::vector<uint8_t>(kAxisFormSize, 0);
  std::string title, runs, prefix, suffix;
};

// The field may be filled to its last byte without a zero, so the search for the end is bounded by
// its size.
std::string FieldText(const uint8_t* field, size_t size) {
  return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), size));
}

// The 562-byte form holds its title and affixes inside: they move out, the
// fields after the affixes move down.
void RearrangeOldestAxis(const uint8_t* old, OlderAxis* a) {
  // The two 24-byte affixes at 194 and 218 are left out, so bytes 242 to 271 land 48 lower. The
  // rest of the form stays 0, including the piece sizes from 464 on: nothing follows this record
  // in the stream.
  std::memcpy(a->form.data(), old, 194);
  std::memcpy(a->form.data() + 194, old + 242, 30);
  // Its tick labels have no attribute block of their own: they take the axis's.
  std::memcpy(a->form.data() + 224, old, 100);
  a->prefix = FieldText(old + 194, 24);
  a->suffix = FieldText(old + 218, 24);
  a->title = FieldText(old + 306, 256);
}

bool ReadAxisTexts(DocStream* s, OlderAxis* a, int flags) {
  const uint8_t* f = a->form.data();
  std::string runs;
  // The stored order is title, runs, prefix, suffix, each with its size in the form; changing the
  // order would cut the stream at the wrong places.
  if (!TakeBytes(s, GetI32(f + 464), &a->title, flags) || !TakeBytes(s, GetI32(f + 468), &runs, flags) ||
      !TakeBytes(s, GetI32(f + 472), &a->prefix, flags) || !TakeBytes(s, GetI32(f + 480), &a->suffix, flags))
    return false;
  a->runs = Widened(runs);
  for (std::string* affix : {&a->prefix, &a->suffix}) {
    // An affix ends at its first zero byte and keeps at most 23 characters, so one of 30 loses its
    // last 7.
    affix->resize(strnlen(affix->c_str(), affix->size()));
    if (affix->size() > kAffixChars) affix->resize(kAffixChars);
  }
  return true;
}

// A stored line takes six bytes: style, width in points and a four-byte colour. A width of 2
// becomes 40 twips.
int FindOrAddLine(ChartDoc* doc, const uint8_t* line) {
  return doc ? LineStylePoolFindOrAdd(1, line[0], kTwipsPerPoint * line[1], static_cast<COLORREF>(GetI32(line + 2)),
                                      doc->lineStyles.get())
             : -1;
}

void ConvertAxis(ChartDoc* doc, const OlderAxis& a, uint8_t* r) {
  const uint8_t* f = a.form.data();
  // The two calls write whole 64-byte blocks at 8 and 178. They have to come first, since the line
  // and number format bytes set below lie inside those blocks.
  UnpackOldStyleAttrs(doc, f, r + 8);
  UnpackOldStyleAttrs(doc, f + 224, r + 178);
  // The axis line and the tick lines take the attribute blocks' line styles.
  if (int line = FindOrAddLine(doc, f + 211); line >= 0) r[8 + 4] = static_cast<uint8_t>(line);
  if (int tick = FindOrAddLine(doc, f + 217); tick >= 0) r[178 + 4] = static_cast<uint8_t>(tick);
  if (doc) {
    // UnpackOldStyleAttrs looked the format up without affixes; this second lookup includes them
    // and replaces that index.
    const int format = FindOrAddNumberFormat(doc, f[224 + 72], f[224 + 73], f[224 + 71], a.prefix.c_str(),
                                             a.suffix.c_str());
    // The record keeps the index in one byte, so a format beyond 255 is not stored and the earlier
    // one stays.
    if (format >= 0 && format < 256) r[178 + 3] = static_cast<uint8_t>(format);
  }
  // Each entry is source, size, target: {111, 24, 80} copies bytes 111 to 134 to 80 to 103. No
  // target touches the two attribute blocks.
  const ByteMove moves[] = {{100, 4, 72}, {107, 4, 76},  {111, 24, 80}, {135, 1, 105}, {137, 56, 106},
                        {194, 4, 162}, {198, 1, 166}, {199, 1, 167}, {193, 1, 172}, {201, 4, 168},
                        {205, 3, 173}, {208, 2, 176}, {210, 1, 302}};
  ApplyMoves(moves, f, r);
  // This byte is spread over two others, not moved: 0x12 sets the low four bits at 298 and bit
  // 0x04 at 300.
  const uint8_t flags = f[136];
  if (flags & 0x02) r[298] |= 0x0F;
  if (flags & 0x08) r[300] |= 0x02;
  if (flags & 0x10) r[300] |= 0x04;
  if (flags & 0x40) r[300] |= 0x01;
  // Bit 0x04 is on unless byte 200 is 3; a value of 1 gives 0x05 and 2 gives 0x06 in these bits.
  // This must follow ApplyMoves, which fills byte 166 first.
  r[166] |= 0x04;
  if (f[200] == 1) r[166] |= 0x01;
  if (f[200] == 2) r[166] |= 0x02;
  if (f[200] == 3) r[166] &= static_cast<uint8_t>(~0x04);
  if (f[108] == 2) r[166] |= 0x40;
  SetI32At(r + 274, static_cast<int32_t>(a.title.size()));
  SetI32At(r + 278, static_cast<int32_t>(a.runs.size()));
}

// ---- Curve --------------------------------------------------------------------------------

// The 354-byte form has six range records a side; its tail moves to the end.
void WidenOldestCurve(const uint8_t* old, long v, uint8_t* wide) {
  // Six ranges take 96 bytes, so the second side starts at 212 here and at 116 + 12 * 16 = 308 in
  // the wide form. The unused slots keep the zeros of the caller's buffer.
  std::memcpy(wide, old, 116);
  std::memcpy(wide + 116, old + 116, 6 * kRangeRecordSize);
  std::memcpy(wide + 308, old + 212, 6 * kRangeRecordSize);
  std::memcpy(wide + 500, old + 308, 46);
  // Only six ranges a side were copied, so a larger count would make TakeRanges use empty slots.
  wide[114] = std::min<uint8_t>(wide[114], 6);
  wide[115] = std::min<uint8_t>(wide[115], 6);
  // The oldest files count worksheets from 0.
  if (v <= 110000) ++wide[103], ++wide[104];
}

void ConvertCurve(ChartDoc* doc, const uint8_t* f, uint8_t* r) {
  UnpackOldStyleAttrs(doc, f, r + 8);
  const ByteMove moves[] = {{100, 6, 72}, {106, 8, 80},  {500, 1, 88},   {501, 6, 89}, {507, 6, 99},
                        {513, 1, 78}, {514, 1, 105}, {515, 6, 125}, {521, 2, 131}};
  ApplyMoves(moves, f, r);
}

// Each side's stored ranges go to the roles of its kind's table, in order.
void TakeRanges(HGLOBAL block, const uint8_t* f) {
  for (int side = 0; side < 2; ++side) {
    // The roles must exist before the stored ranges can be laid over them, and the lock is taken
    // only after they are built.
    BuildCurveRoles(block, -1, side);
    DataLock<CurveRecord> c(block);
    CurvePtrArray* roles = c ? CurveArrayFromId(c->roles[side]) : nullptr;
    if (!roles) continue;
    // The smallest limit wins: 8 stored ranges with 5 roles in the table give 5.
    const int n = std::min<int>({f[114 + side], kRangesPerSide, static_cast<int>(roles->items.size())});
    for (int j = 0; j < n; ++j) {
      CCurveRole* role = RoleAt(roles, j);
      if (!role) continue;
      CurveRoleRecord rec;
      CurveRoleToRecord(&rec, *role);
      // Only the range is replaced; the rest comes from the role just built. Range 2 of side 1
      // lies at 116 + 192 + 32 = 340.
      std::memcpy(&rec.range, f + 116 + side * kRangesPerSide * kRangeRecordSize + j * kRangeRecordSize,
                  sizeof rec.range);
      AddCurveRoleFromRecord(rec, roles);
    }
  }
}

bool SameKey(const LegacyElementRecord& a, const LegacyElementRecord& b) {
  return a.keyPart == b.keyPart && a.keySeries == b.keySeries && a.keyPoint == b.keyPoint && a.keySide == b.keySide;
}

// Older element records: a template record names the groups the record of
// its key takes; a key the curve has already keeps its first override.
bool TakeElements(DocStream* s, ChartDoc* doc, HGLOBAL block, int count, int flags) {
  if (!FitsInStream(s, int64_t(count) * kOldElementSize, flags)) return false;
  std::vector<LegacyElementRecord> records(static_cast<size_t>(count));
  if (count && !StreamRead(s, records.data(), count * kOldElementSize, flags)) return false;
  DataLock<CurveRecord> c(block);
  CurvePtrArray* list = c ? CurveArrayFromId(c->overrides) : nullptr;
  // The records have been read by now, so the stream stands at the next piece even when the curve
  // has no list.
  if (!list) return true;
  for (const LegacyElementRecord& r : records) {
    if (r.templateFlag) continue;
    const LegacyElementRecord* templ = nullptr;
    // The search does not stop at a match, so the last template with the key is the one used.
    for (const LegacyElementRecord& t : records)
      if (t.templateFlag && SameKey(t, r)) templ = &t;
    int at = 0;
    if (FindElementOverride(c.get(), r.keyPart, r.keySeries, r.keyPoint, r.keySide, &at)) continue;
    std::unique_ptr<CElementOverride> o = OverrideFromLegacyRecord(doc, &r, templ);
    if (!o) return NoMemoryMessage(), true;
    list->items.push_back(std::move(o));
    list->Changed();
  }
  return true;
}

// Regressions kept their display choice in their parameters, and drew on
// side 1 with the kind of their output.
void SettleRegression(HGLOBAL object, HGLOBAL block) {
  DataLock<CurveRecord> c(block);
  if (!c || (c->processKind != 9 && c->processKind != 10)) return;
  uint8_t shown = 0;
  // Byte 49 is read only from a block that has it; without one the display choice is 0.
  if (HGLOBAL params = PageObjGetProcParams(object); params && GlobalSize(params) > 49)
    shown = DataLock<const uint8_t>(params).get()[49] != 0;
  c->displayByte = shown;
  c->curveKind[1] = c->processKind == 9 ? 30 : 34;
}

}  // namespace

int ReadOlderTextBlocks(DocStream* s, TextData* t, int flags) {
  std::string text, runs;
  // The counts are unsigned and would turn negative in the cast. The -1 makes FitsInStream report
  // the end of the file instead.
  if (t->length > INT32_MAX || t->count2 > INT32_MAX) return FitsInStream(s, -1, flags);
  if (!TakeBytes(s, static_cast<int32_t>(t->length), &text, flags) ||
      !TakeBytes(s, static_cast<int32_t>(t->count2), &runs, flags))
    return 0;
  return SetText(t, text, Widened(runs));
}

int ReadOlderAxis(DocStream* s, ChartDoc* doc, HGLOBAL object, const uint8_t* old, uint8_t* r, int flags) {
  OlderAxis a;
  if (s->version <= 200002)
    RearrangeOldestAxis(old, &a);
  else if (std::memcpy(a.form.data(), old, kAxisFormSize); !ReadAxisTexts(s, &a, flags))
    return 0;
  ConvertAxis(doc, a, r);
  DataLock<uint8_t> data(PageObjGetData(object));
  if (!data) return 0;
  CopyRecordIntoKindData(OBJ_AXIS, r, data.get());
  // Comes after the copy, which would otherwise overwrite the new text handles.
  return SetText(&reinterpret_cast<AxisRecord*>(data.get())->title, a.title, a.runs);
}

int ReadOlderCurve(DocStream* s, ChartDoc* doc, HGLOBAL object, const uint8_t* old, uint8_t* r, int flags) {
  uint8_t f[kCurveFormSize] = {};
  if (s->version <= 200000)
    WidenOldestCurve(old, s->version, f);
  else
    std::memcpy(f, old, kCurveFormSize);
  ConvertCurve(doc, f, r);
  HGLOBAL block = PageObjGetData(object);
  {
    // The lock ends with this scope, before TakeRanges rebuilds the roles in the same block.
    DataLock<uint8_t> data(block);
    if (!data) return 0;
    CopyRecordIntoKindData(OBJ_CURVE, r, data.get());
  }
  TakeRanges(block, f);
  if (!TakeElements(s, doc, block, GetU16(f + 523), flags)) return 0;
  // The parameter size depends on the process kind, which is read from the record copied in above.
  const int32_t params = static_cast<int32_t>(ProcParamsSize(DataLock<const CurveRecord>(block)->processKind));
  if (params) {
    HGLOBAL p = ReadBlock(s, params, flags);
    if (!p) return 0;
    PageObjSetProcParams(object, p);
  }
  // Has to come last, because it looks into the parameters just attached.
  SettleRegression(object, block);
  return 1;
}
