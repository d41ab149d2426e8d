/*
 * Converts the headers and object records of older document versions into the current byte layout.
 * ReadOlderKindPart is the entry for an object: it picks the stored size by kind and version,
 * reads that many bytes and has them converted into a zeroed current record. That record is copied
 * into the object's data block, and then the pieces behind it are read. Axes and curves branch off
 * to their own readers, which do their own copying. Styles and fonts stored inside the old records
 * are found or added in the document, and the new record keeps only their indices.
 */
#include "docio/OlderRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/TextSeam.h"
#include "docio/DocumentFile.h"
#include "docio/ObjectParts.h"
#include "docio/ObjectRecords.h"
#include "docio/OlderPieces.h"
#include "docio/SectionBytes.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "gfx/StyleRecords.h"
#include "gfx/View.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kTwipsPerPoint = 20;
constexpr int kOldAttrsSize = 100;
// An old placed record has 100 attribute bytes and 20 view bytes, so its own fields start at 120.
// The current one has 64 and 32, so they start at 96.
constexpr int kOldViewAt = 100;
constexpr int kViewAt = 64;

// An older 16-bit value in a current 32-bit field.
void Widen(const uint8_t* from, uint8_t* to, int count) {
  // The sign is kept, so -5 stays -5. Source and target must not overlap, as each value written is
  // wider than the one read.
  for (int i = 0; i < count; ++i) SetI32At(to + 4 * i, GetI16(from + 2 * i));
}

// ---- Header ------------------------------------------------------------------------------

}  // namespace

// Also clears bytes in `old`, so the caller's buffer must be writable and is changed afterwards.
void ConvertOldHeader(uint8_t* old, uint8_t* h) {
  // Window records stand only behind the "=" mark and a nonzero byte after it.
  if (old[292] != '=') old[293] = 0;
  // Has to run before the moves below, which copy bytes 294 to 296 into the new header.
  if (old[293] == 0) old[294] = old[295] = old[296] = 0;
  std::memset(h, 0, kDocHeaderSize);
  Widen(old, h + 516, 6);
  Widen(old + 1572, h + 516 + 24, 6);
  const int option_bytes[6] = {12, 1584, 17, 1220, 1585, 1586};
  uint16_t options = 0;
  // The position in the list is the bit number: with only the low bits of bytes 17 and 1585 set,
  // `options` is 4 + 16 = 20.
  for (int bit = 0; bit < 6; ++bit) options |= static_cast<uint16_t>((old[option_bytes[bit]] & 1) << bit);
  SetU16At(h + 512, options);
  // One-byte counts go to the low byte of wider fields; the byte after each is 0 from the memset.
  const ByteMove counts[] = {{13, 1, 1236}, {14, 1, 1238}, {15, 1, 1240}, {16, 1, 1242}, {291, 1, 1250},
                               {555, 1, 1252}, {554, 1, 1260}};
  ApplyMoves(counts, old, h);
  const ByteMove fields[] = {{18, 1, 1295},  {19, 1, 1263},  {20, 2, 1254},   {22, 128, 820},  {150, 128, 948},
                               {278, 1, 1262}, {279, 1, 1258}, {284, 4, 1272},  {288, 3, 1292},  {294, 1, 1296},
                               {295, 2, 1298}, {1052, 4, 1276}, {1060, 80, 1076}, {1140, 80, 1156}, {1830, 2, 1256}};
  ApplyMoves(fields, old, h);
  Widen(old + 280, h + 1264, 2);
  Widen(old + 1587, h + 1280, 3);
  // The value is capped at 16 whatever the old header says.
  h[1297] = std::min<uint8_t>(old[1765], 16);
  std::memcpy(h + 1300, old + 1766, 64);
}

int32_t ObjectHeaderSize(long v) { return v <= 110000 ? 4 : v <= 200001 ? 8 : kObjectHeaderSize; }

// These are sizes in the stream, and 0 marks a kind ReadOlderKindPart refuses. The version limits
// for text, axis and curve must match those in ConvertText, ReadOlderAxis and ReadOlderCurve, or
// the converters would use offsets of the wrong form.
int32_t OlderKindRecordSize(int kind, long v) {
  switch (kind) {
    case OBJ_GRAPH: return 340;
    case OBJ_TEXT: return v <= 110000 ? 206 : 334;
    case OBJ_ARROW: return 124;
    case OBJ_FRAME: return 122;
    case OBJ_LEGEND: return 434;
    case OBJ_AXIS: return v <= 200002 ? 562 : 520;
    case OBJ_CURVE: return v <= 200000 ? 354 : 548;
    case OBJ_BACKDROP: return 100;
    case OBJ_POLYGON: return 188;
    case OBJ_ARC: return 130;
    case OBJ_PICTURE: return 272;
    case OBJ_GROUP: return 402;
    case OBJ_OLE: return 640;
    default: return 0;
  }
}

namespace {

// ---- Attribute and view blocks ------------------------------------------------------------

struct OldAttrs {
  const uint8_t* p;
  uint8_t filled() const { return p[0]; }
  uint8_t frame() const { return p[1]; }
  uint8_t gradient() const { return p[2]; }
  uint8_t transparent() const { return p[3]; }
  uint32_t U32(int at) const { return static_cast<uint32_t>(GetI32(p + at)); }
};

// A font stored inside an older record, found or added in the document's
// list; an uninstalled face is kept (the font cache substitutes when it draws).
bool FindOrAddInlineFont(ChartDoc* doc, const uint8_t* stored, COLORREF color, uint8_t* index) {
  FontRecord font;
  std::memcpy(&font, stored, sizeof font);
  // The stored name may fill its field, so the last byte is forced to 0 before the name is used as
  // a string.
  font.lfFaceName[LF_FACESIZE - 1] = 0;
  // Without a document or a face name nothing is looked up, and the index keeps the value the
  // caller gave it.
  return doc && font.lfFaceName[0] && DocFindOrAddFont(doc, index, font, color);
}

}  // namespace

void UnpackOldStyleAttrs(ChartDoc* doc, const uint8_t* old, uint8_t* record) {
  OldAttrs o{old};
  // All indices start at 0, which is what remains when there is no document or a lookup fails.
  StyleAttrs a{};
  a.mask = kAttrAll;
  uint8_t font = 0;
  if (FindOrAddInlineFont(doc, old + 4, o.U32(88), &font)) a.font = font;
  if (doc) {
    const int format = FindOrAddNumberFormat(doc, old[72], old[73], old[71], nullptr, nullptr);
    if (format >= 0 && format < 256) a.numberFormat = static_cast<uint8_t>(format);
    // The stored width is in points: 2 becomes 40 twips.
    const int line = LineStylePoolFindOrAdd(1, old[75], kTwipsPerPoint * old[76], o.U32(80), doc->lineStyles.get());
    if (line >= 0) a.lineStyle = static_cast<uint8_t>(line);
    FillStyleRecord f{};
    f.kind = old[77];
    f.pattern = old[78];
    // Bit 0 is transparency and bits 1 to 3 the gradient: a transparent fill with gradient 2 gives
    // 1 + 4 = 5.
    f.flags = static_cast<uint8_t>((o.transparent() & 1) | ((o.gradient() & 7) << 1));
    f.color = o.U32(84);
    f.secondColor = o.U32(92);
    f.sizeX = f.sizeY = 1440;
    const int fill = FillStylePoolAddRecord(f, doc->fillStyles.get());
    if (fill >= 0) a.fillStyle = static_cast<uint8_t>(fill);
  }
  a.flags = static_cast<uint16_t>((o.transparent() & 1) | ((o.filled() & 1) << 1) |
                                  ((o.gradient() << kFlagsGradientShift) & kFlagsGradientMask) |
                                  ((o.frame() & 0x0F) << SA_FRAME_STYLE_SHIFT));
  a.frameValue = kFrameValue;
  std::memcpy(&a.paragraph, old + 54, sizeof a.paragraph);
  a.styleByte = old[70];
  a.styleWord = old[79];
  a.secondColor = o.U32(92);
  a.shadowColor = o.U32(96);
  // The whole block is replaced, so a caller that adjusts a byte of it must do so afterwards.
  std::memcpy(record, &a, sizeof a);
}

namespace {

// The older 20-byte view block as the current 32-byte one.
void UnpackOldViewParams(const uint8_t* old, uint8_t* view) {
  // The first 6 bytes are the same in both forms. Six 16-bit values follow and double in size,
  // filling 6 to 29, and the two flag bytes become bits 0 and 1 of byte 30.
  std::memcpy(view, old, 6);
  Widen(old + 6, view + 6, 6);
  view[30] = static_cast<uint8_t>((old[18] & 1) | ((old[19] & 1) << 1));
}

// The common start of every placed kind; the converters below add only the fields behind the view.
void Placed(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  UnpackOldStyleAttrs(doc, old, r);
  UnpackOldViewParams(old + kOldViewAt, r + kViewAt);
}

// ---- Kind records -------------------------------------------------------------------------

void ConvertGraph(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  // The three copies move bytes 120 to 335 down by 24, the difference between the old and new
  // start of a kind's own fields.
  std::memcpy(r + 96, old + 120, 208);
  std::memcpy(r + 304, old + 328, 2);
  std::memcpy(r + 306, old + 330, 6);
  SetU16At(r + 312, 480);
}

// The 206-byte text record's four paragraph entries (16 bytes each at 142:
// three bytes, six bytes, two 16-bit values and a word) become the eight
// entries of the later form, the last repeated.
void WidenOldestText(const uint8_t* old, uint8_t* wide) {
  std::memcpy(wide, old, 142);
  wide[129] = 255;
  wide[130] = 0;
  for (int i = 0; i < 8; ++i) {
    // Entries 4 to 7 all take the fourth: for i = 5 the source is 142 + 48 = 190.
    const uint8_t* e = old + 142 + 16 * std::min(i, 3);
    uint8_t* w = wide + 142 + 24 * i;
    std::memcpy(w, e, 3);
    std::memcpy(w + 4, e + 3, 6);
    // The two 16-bit values widen to eight bytes, which is why an entry grows from 16 to 24. Bytes
    // left unwritten are 0 from the caller's buffer.
    Widen(e + 9, w + 10, 2);
    std::memcpy(w + 18, e + 13, 2);
  }
}

void ConvertText(ChartDoc* doc, long v, const uint8_t* given, uint8_t* r) {
  uint8_t old[334] = {};
  if (v <= 110000)
    WidenOldestText(given, old);
  else
    std::memcpy(old, given, sizeof old);
  // Must happen before the copy of bytes 120 to 133, which includes this one.
  if (v < 200001) old[128] = 0;
  Placed(doc, old, r);
  std::memcpy(r + 96, old + 120, 14);
  std::memcpy(r + 110, old + 142, 192);
  // These two values sit between the copied stretches and grow from 16 to 32 bits, so they are set
  // one by one.
  SetI32At(r + 302, GetI16(old + 134));
  SetI32At(r + 306, GetI16(old + 136));
}

// Arrows before 200000 kept no end offsets: the ends of the unit line
// projected through the arrow's own view give them.
void SetArrowEnds(uint8_t* r) {
  ViewParams view;
  std::memcpy(&view, r + kViewAt, sizeof view);
  // The projections below use the transform set here, so it has to be set from the arrow's own
  // view first.
  GfxSetViewTransform(&view);
  POINT a{}, b{};
  GfxProjectToPoint(-0.5, 0, 0, &a);
  GfxProjectToPoint(0.5, 0, 0, &b);
  // From here the view's fields change meaning: the scales hold the first end's offset from the
  // origin and the angles the second's. With the origin at x 1000, an end at 1200 is stored as
  // 200.
  view.scaleX = static_cast<int32_t>(a.x - view.originX);
  view.scaleY = static_cast<int32_t>(a.y - view.originY);
  // The angle fields have only 16 bits, so a far end is held at 32767 either way.
  view.angleX = static_cast<int16_t>(std::clamp<long>(b.x - view.originX, -32767, 32767));
  view.angleY = static_cast<int16_t>(std::clamp<long>(b.y - view.originY, -32767, 32767));
  std::memcpy(r + kViewAt, &view, sizeof view);
}

void ConvertArrow(ChartDoc* doc, long v, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  r[96] = old[120];
  r[98] = old[122];
  r[99] = old[123];
  // Needs the view Placed has just written, since it reads it back from the record.
  if (v < 200000) SetArrowEnds(r);
}

void ConvertLegend(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  r[96] = old[170];
  r[97] = old[171];
  r[99] = old[172];
  std::memcpy(r + 102, old + 178, 256);
  // The legend has a second font of its own at 120. If it cannot be added, the index stays 0 from
  // the zeroed record.
  FindOrAddInlineFont(doc, old + 120, 0, &r[98]);
}

void ConvertPolygon(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  r[96] = old[120];
  std::memcpy(r + 98, old + 122, 2);
  // 32 values of two bytes end at 188, exactly the stored size, and take 128 bytes in the new
  // record.
  Widen(old + 124, r + 100, 32);
}

void ConvertArc(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  r[96] = old[120];
  Widen(old + 122, r + 98, 4);
}

void ConvertPicture(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  r[96] = old[120];
  Widen(old + 122, r + 98, 4);
  // The 128 bytes go to the start of a wider space, and bytes 242 to 369 keep the record's zeros.
  std::memcpy(r + 114, old + 130, 128);
  std::memcpy(r + 370, old + 258, 4);
  std::memcpy(r + 374, old + 262, 2);
  Widen(old + 264, r + 376, 4);
}

void ConvertGroup(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  r[96] = old[120];
  r[97] = old[121];
  r[102] = old[128];
  r[103] = old[129];
  r[104] = old[130];
  std::memcpy(r + 105, old + 132, 6);
  std::memcpy(r + 112, old + 398, 2);
}

void ConvertOle(ChartDoc* doc, const uint8_t* old, uint8_t* r) {
  Placed(doc, old, r);
  r[96] = old[120];
  // The first three entries fill their space up to the next one. The last three land in wider
  // spaces, whose remaining bytes stay 0 from the zeroed record.
  const ByteMove texts[] = {{121, 15, 97}, {136, 17, 112}, {153, 65, 129}, {218, 80, 194}, {298, 80, 322},
                              {378, 120, 578}};
  ApplyMoves(texts, old, r);
  std::memcpy(r + 834, old + 498, 4);
  std::memcpy(r + 838, old + 502, 6);
  std::memcpy(r + 846, old + 636, 4);
}

// The kinds whose older record converts on its own, without the pieces
// that follow it.
bool ConvertPlainRecord(ChartDoc* doc, int kind, long v, const uint8_t* old, uint8_t* r) {
  switch (kind) {
    case OBJ_GRAPH: ConvertGraph(doc, old, r); return true;
    case OBJ_TEXT: ConvertText(doc, v, old, r); return true;
    case OBJ_ARROW: ConvertArrow(doc, v, old, r); return true;
    case OBJ_FRAME: Placed(doc, old, r), r[96] = old[120]; return true;
    case OBJ_LEGEND: ConvertLegend(doc, old, r); return true;
    case OBJ_BACKDROP: UnpackOldStyleAttrs(doc, old, r); return true;
    case OBJ_POLYGON: ConvertPolygon(doc, old, r); return true;
    case OBJ_ARC: ConvertArc(doc, old, r); return true;
    case OBJ_PICTURE: ConvertPicture(doc, old, r); return true;
    case OBJ_GROUP: ConvertGroup(doc, old, r); return true;
    case OBJ_OLE: ConvertOle(doc, old, r); return true;
    default: return false;
  }
}

}  // namespace

int ReadOlderKindPart(DocStream* s, ChartDoc* doc, HGLOBAL object, int flags, int depth) {
  const int kind = PageObjGetKind(object);
  const int32_t old_size = OlderKindRecordSize(kind, s->version);
  HGLOBAL block = PageObjGetData(object);
  // A size of 0 means the kind has no older form, so how much to read is unknown and reading
  // stops.
  if (!old_size || !block) {
    WarningId(IDS_UNKNOWN_OBJECT);
    return 0;
  }
  std::vector<uint8_t> old(static_cast<size_t>(old_size));
  if (!StreamRead(s, old.data(), old_size, flags)) return 0;
  // The converters write only the bytes they know and count on zeros everywhere else.
  std::vector<uint8_t> record(static_cast<size_t>(KindRecordSize(kind)), 0);
  if (kind == OBJ_AXIS) return ReadOlderAxis(s, doc, object, old.data(), record.data(), flags);
  if (kind == OBJ_CURVE) return ReadOlderCurve(s, doc, object, old.data(), record.data(), flags);
  // The result can be ignored: every kind with a nonzero size other than axis and curve has a case
  // there.
  ConvertPlainRecord(doc, kind, s->version, old.data(), record.data());
  {
    DataLock<uint8_t> data(block);
    if (!data) return 0;
    // The copy comes before any piece is read, because the text reader takes its byte counts from
    // the copied record.
    CopyRecordIntoKindData(kind, record.data(), data.get());
  }
  const KindPieces& pieces = PiecesOfKind(kind);
  // Text goes on even without a piece reader in the table, since its runs are read by
  // ReadOlderTextBlocks.
  if (kind != OBJ_TEXT && !pieces.read) return 1;
  DataLock<uint8_t> data(block);
  if (!data) return 0;
  // Runs of older text have the narrow record heads.
  if (kind == OBJ_TEXT) return ReadOlderTextBlocks(s, &reinterpret_cast<TextRecord*>(data.get())->textData, flags);
  return pieces.read(s, doc, object, data.get(), record.data(), flags, depth);
}
