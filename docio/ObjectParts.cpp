/*
 * Stores and restores what follows a page object's fixed record, through prepare, write and read
 * functions chosen by kind. On writing, prepare completes the packed record or refuses the object,
 * then write streams the blocks; the same path runs with a null stream to measure, so the size
 * totals must match the bytes. On reading, the record's fields are already in the kind data, and
 * read takes the blocks in the order they were written. Groups recurse through WriteObjectRecord
 * and ReadPageObject under a depth limit. A reader that fails returns 0 and leaves blocks already
 * attached to the object with it.
 */
#include "docio/ObjectParts.h"

#include <cstring>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/StoredOverrides.h"
#include "docio/ObjectRecords.h"
#include "docio/SectionBytes.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int32_t kRoleRecordSize = 32;
constexpr int32_t kOverrideRecordSize = 128;

// Curve record offsets of the list counts.
constexpr int kCurveRoleCount[2] = {107, 113};
// Each count is a 16-bit word with a 32-bit byte size right after it, so the three pairs fill
// bytes 107 to 124 without a gap.
constexpr int kCurveOverrideCount = 119;


// The block may be larger than count, but a smaller one is refused; size grows only after a
// successful write.
int WriteBlock(DocStream* s, HGLOBAL block, int32_t count, int32_t* size, int flags) {
  if (!block || GlobalSize(block) < static_cast<DWORD>(count)) return 0;
  DataLock<const uint8_t> bytes(block);
  if (!bytes || !StreamWrite(s, bytes.get(), count, flags)) return 0;
  *size += count;
  return 1;
}

}  // namespace

HGLOBAL ReadBlock(DocStream* s, int32_t count, int flags) {
  // The check comes before the allocation, so a damaged count cannot ask for more memory than the
  // stream has bytes left.
  if (!FitsInStream(s, count, flags)) return HGLOBAL();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(count));
  if (!block) {
    NoMemoryMessage();
    return HGLOBAL();
  }
  // The inner scope ends the lock before the block is freed or handed to the caller.
  bool ok;
  {
    DataLock<uint8_t> bytes(block);
    ok = bytes && StreamRead(s, bytes.get(), count, flags);
  }
  if (ok) return block;
  GlobalFree(block);
  return HGLOBAL();
}

namespace {

// ---- Text and axis -----------------------------------------------------------------

TextData* TextOf(int kind, uint8_t* data) {
  // Any kind other than OBJ_TEXT is treated as an axis, so callers must pass one of these two.
  if (kind == OBJ_TEXT) return &reinterpret_cast<TextRecord*>(data)->textData;
  return &reinterpret_cast<AxisRecord*>(data)->title;
}
const TextData& TextOf(int kind, const uint8_t* data) { return *TextOf(kind, const_cast<uint8_t*>(data)); }

int WriteText(DocStream* s, HGLOBAL object, const uint8_t* data, int32_t* size, int flags, int) {
  return WriteTextBlocks(s, TextOf(PageObjGetKind(object), data), size, flags);
}
int ReadText(DocStream* s, ChartDoc*, HGLOBAL object, uint8_t* data, const uint8_t*, int flags, int) {
  return ReadTextBlocks(s, TextOf(PageObjGetKind(object), data), flags);
}

int PrepareAxis(HGLOBAL, const uint8_t* data, uint8_t* record) {
  const TextData& t = TextOf(OBJ_AXIS, data);
  // The total goes into the record's first four bytes: 314 for the record plus blocks of 12 and 20
  // bytes gives 346. The 64-bit sum cannot wrap before the range test.
  const int64_t size = int64_t(KindRecordSize(OBJ_AXIS)) + t.length + t.count2;
  if (size > INT32_MAX) return 0;
  SetI32At(record, static_cast<int32_t>(size));
  return 1;
}
int ReadAxis(DocStream* s, ChartDoc* doc, HGLOBAL object, uint8_t* data, const uint8_t* record, int flags,
             int depth) {
  // Two further blocks that no writer fills.
  if (GetI32(record + 282) || GetI32(record + 290)) {
    WarningId(IDS_UNKNOWN_OBJECT);
    return 0;
  }
  return ReadText(s, doc, object, data, record, flags, depth);
}

// ---- Curve ---------------------------------------------------------------------------

size_t ArraySize(uint32_t id) {
  // An id without an array counts as empty, which agrees with WriteRoles and WriteCurve writing
  // nothing for it.
  CurvePtrArray* a = CurveArrayFromId(id);
  return a ? a->items.size() : 0;
}

int PrepareCurve(HGLOBAL, const uint8_t* data, uint8_t* record) {
  const auto* c = reinterpret_cast<const CurveRecord*>(data);
  const size_t roles[2] = {ArraySize(c->roles[0]), ArraySize(c->roles[1])};
  const size_t overrides = ArraySize(c->overrides);
  // The counts are stored as 16-bit words, so longer lists are refused. At the limit the total is
  // about 12.6 million, well inside 32 bits.
  if (roles[0] > 0xFFFF || roles[1] > 0xFFFF || overrides > 0xFFFF) return 0;
  for (int side = 0; side < 2; ++side) {
    SetU16At(record + kCurveRoleCount[side], static_cast<uint16_t>(roles[side]));
    SetI32At(record + kCurveRoleCount[side] + 2, static_cast<int32_t>(kRoleRecordSize * roles[side]));
  }
  SetU16At(record + kCurveOverrideCount, static_cast<uint16_t>(overrides));
  SetI32At(record + kCurveOverrideCount + 2, static_cast<int32_t>(kOverrideRecordSize * overrides));
  // Two roles on one side, one on the other and one override give 133 + 32 * 3 + 128 = 357.
  SetI32At(record, static_cast<int32_t>(KindRecordSize(OBJ_CURVE) + kRoleRecordSize * (roles[0] + roles[1]) +
                                        kOverrideRecordSize * overrides));
  return 1;
}

int WriteRoles(DocStream* s, uint32_t id, int32_t* size, int flags) {
  CurvePtrArray* roles = CurveArrayFromId(id);
  if (!roles) return 1;
  for (const auto& item : roles->items) {
    const auto* role = dynamic_cast<const CCurveRole*>(item.get());
    if (!role) return 0;  // every counted slot gives its record
    uint8_t bytes[kRoleRecordSize] = {};
    CurveRoleRecord r;
    CurveRoleToRecord(&r, *role);
    std::memcpy(bytes, &r, sizeof r);
    if (!StreamWrite(s, bytes, kRoleRecordSize, flags)) return 0;
    *size += kRoleRecordSize;
  }
  return 1;
}

// ReadCurve depends on this order: roles of side 0, roles of side 1, overrides, then the parameter
// block.
int WriteCurve(DocStream* s, HGLOBAL object, const uint8_t* data, int32_t* size, int flags, int) {
  const auto* c = reinterpret_cast<const CurveRecord*>(data);
  if (!WriteRoles(s, c->roles[0], size, flags) || !WriteRoles(s, c->roles[1], size, flags)) return 0;
  if (const CurvePtrArray* list = CurveArrayFromId(c->overrides)) {
    for (size_t i = 0; i < list->items.size(); ++i) {
      const CElementOverride* o = OverrideAt(list, i);
      if (!o) return 0;
      ElementAttrs stored;
      SaveElementOverride(&stored, *o);
      if (!StreamWrite(s, &stored, kOverrideRecordSize, flags)) return 0;
      *size += kOverrideRecordSize;
    }
  }
  // The length is derived from processKind here and again in ReadCurve, so ProcParamsSize must
  // give the same answer both times; zero means no block.
  const int32_t params = static_cast<int32_t>(ProcParamsSize(c->processKind));
  return !params || WriteBlock(s, PageObjGetProcParams(object), params, size, flags);
}

int ReadRoles(DocStream* s, uint32_t id, int count, int flags) {
  for (int i = 0; i < count; ++i) {
    uint8_t bytes[kRoleRecordSize];
    if (!StreamRead(s, bytes, kRoleRecordSize, flags)) return 0;
    CurveRoleRecord r;
    std::memcpy(&r, bytes, sizeof r);
    if (AddCurveRoleFromRecord(r, CurveArrayFromId(id)) < 0) return 0;
  }
  return 1;
}

// An override whose key the curve has already is skipped; when memory runs
// out the rest are passed over and the curve still counts as read.
int ReadOverrides(DocStream* s, CurveRecord* c, int count, int flags) {
  CurvePtrArray* list = CurveArrayFromId(c->overrides);
  for (int i = 0; i < count; ++i) {
    ElementAttrs stored;
    // The record is read before the test for a duplicate or a missing list, so a skipped override
    // still moves the stream on.
    if (!StreamRead(s, &stored, kOverrideRecordSize, flags)) return 0;
    int at = 0;
    if (!list || FindElementOverride(c, stored.keyPart, stored.keySeries, stored.keyPoint, stored.keySide, &at))
      continue;
    std::unique_ptr<CElementOverride> o = LoadElementOverride(stored);
    if (!o) {
      NoMemoryMessage();
      // Record i is already consumed: failing at i = 1 of 5 skips 3 * 128 = 384 bytes, which
      // leaves the stream at the parameter block.
      return StreamSeek(s, (count - i - 1) * kOverrideRecordSize, flags);
    }
    list->items.push_back(std::move(o));
    list->Changed();
  }
  return 1;
}

int ReadCurve(DocStream* s, ChartDoc*, HGLOBAL object, uint8_t* data, const uint8_t* record, int flags, int) {
  auto* c = reinterpret_cast<CurveRecord*>(data);
  const int roles[2] = {GetU16(record + kCurveRoleCount[0]), GetU16(record + kCurveRoleCount[1])};
  const int overrides = GetU16(record + kCurveOverrideCount);
  // The stored sizes repeat the counts, so 3 roles need a size of 96. On a mismatch, the length of
  // -1 makes FitsInStream show its end-of-file message and return 0.
  for (int side = 0; side < 2; ++side)
    if (GetI32(record + kCurveRoleCount[side] + 2) != kRoleRecordSize * roles[side]) return FitsInStream(s, -1, flags);
  if (GetI32(record + kCurveOverrideCount + 2) != kOverrideRecordSize * overrides) return FitsInStream(s, -1, flags);
  if (!FitsInStream(s, int64_t(kRoleRecordSize) * (roles[0] + roles[1]) + int64_t(kOverrideRecordSize) * overrides,
                    flags))
    return 0;
  HGLOBAL block = PageObjGetData(object);
  BuildCurveRoles(block, -1, 0);
  BuildCurveRoles(block, -1, 1);
  if (!ReadRoles(s, c->roles[0], roles[0], flags) || !ReadRoles(s, c->roles[1], roles[1], flags)) return 0;
  if (!ReadOverrides(s, c, overrides, flags)) return 0;
  const int32_t params = static_cast<int32_t>(ProcParamsSize(c->processKind));
  if (!params) return 1;
  HGLOBAL p = ReadBlock(s, params, flags);
  if (!p) return 0;
  PageObjSetProcParams(object, p);
  return 1;
}

// ---- Picture -------------------------------------------------------------------------

int32_t PictureSize(const uint8_t* data) { return GetI32(data + offsetof(PictureObjectRecord, size)); }

int PreparePicture(HGLOBAL object, const uint8_t* data, uint8_t*) {
  const int32_t size = PictureSize(data);
  HGLOBAL bits = PageObjGetMetafile(object);
  return size > 0 && bits && GlobalSize(bits) >= static_cast<DWORD>(size);
}
int WritePicture(DocStream* s, HGLOBAL object, const uint8_t* data, int32_t* size, int flags, int) {
  return WriteBlock(s, PageObjGetMetafile(object), PictureSize(data), size, flags);
}
int ReadPicture(DocStream* s, ChartDoc*, HGLOBAL object, uint8_t* data, const uint8_t*, int flags, int) {
  const int32_t size = PictureSize(data);
  if (size <= 0) return FitsInStream(s, -1, flags);
  HGLOBAL bits = ReadBlock(s, size, flags);
  if (!bits) return 0;
  ObjectLock o(object);
  o->metafile = bits.Word();
  return 1;
}

// ---- Group ---------------------------------------------------------------------------

constexpr int kGroupMemberCount = 112;

// Must pass over the same nodes as WriteGroup: of 4 nodes with one undo copy, the record says 3
// and 3 member records follow.
int CountStoredMembers(const GroupRecord* g) {
  int n = 0;
  for (HGLOBAL node(g->members); node; node = HandleListNext(node)) {
    HGLOBAL member = HandleListItem(node);
    if (member && !PageObjIsUndoCopy(member)) ++n;
  }
  return n;
}

int PrepareGroup(HGLOBAL, const uint8_t* data, uint8_t* record) {
  const int n = CountStoredMembers(reinterpret_cast<const GroupRecord*>(data));
  if (n > 0xFFFF) return 0;
  SetU16At(record + kGroupMemberCount, static_cast<uint16_t>(n));
  return 1;
}

int WriteGroup(DocStream* s, HGLOBAL, const uint8_t* data, int32_t* size, int flags, int depth) {
  if (depth >= kMaxStoredGroupDepth) return 0;
  for (HGLOBAL node(reinterpret_cast<const GroupRecord*>(data)->members); node; node = HandleListNext(node)) {
    HGLOBAL member = HandleListItem(node);
    if (!member || PageObjIsUndoCopy(member)) continue;
    int32_t n = 0;
    if (!WriteObjectRecord(s, member, &n, flags, depth + 1)) return 0;
    *size += n;
  }
  return 1;
}

int ReadGroup(DocStream* s, ChartDoc* doc, HGLOBAL, uint8_t* data, const uint8_t* record, int flags, int depth) {
  auto* g = reinterpret_cast<GroupRecord*>(data);
  g->document = doc ? doc->id : 0;
  const int count = GetU16(record + kGroupMemberCount);
  // An empty group at the limit is accepted, since it leads no deeper.
  if (depth >= kMaxStoredGroupDepth && count) {
    WarningId(IDS_UNKNOWN_OBJECT);
    return 0;
  }
  // A member takes at least a header, so a count that the remaining bytes cannot hold is refused
  // before any member is created.
  if (!FitsInStream(s, int64_t(count) * kObjectHeaderSize, flags)) return 0;
  for (int i = 0; i < count; ++i) {
    HGLOBAL member = ReadPageObject(s, doc, 0, flags, depth + 1);
    if (!member) return 0;
    HGLOBAL list(g->members);
    const bool added = static_cast<bool>(HandleListAppend(&list, member));
    // The append may change the head of the list, so the handle is stored back before the result
    // is looked at.
    g->members = list.Word();
    if (!added) {
      NoMemoryMessage();
      // The member is in no list yet, so nothing else would free it.
      PageObjFree(member);
      return 0;
    }
    // Raised with each append, so a failure on the third member leaves a count of 2 for the 2 that
    // are linked.
    g->memberCount = static_cast<uint16_t>(i + 1);
  }
  return 1;
}

// ---- OLE objects ----------------------------------------------------------------------

// Without the OLE side such an object cannot be stored, and one in a file
// cannot be reconnected.
int PrepareOle(HGLOBAL object, const uint8_t* data, uint8_t* record) {
  const OleRecordSlots& ole = AppOleRecordSlots();
  return ole.prepare && ole.write ? ole.prepare(object, data, record) : 0;
}

int WriteOle(DocStream* s, HGLOBAL object, const uint8_t* data, int32_t* size, int flags, int) {
  auto write = AppOleRecordSlots().write;
  return write ? write(s, object, data, size, flags) : 0;
}

// "QDObj" and any character, "#" and a number of at most 9999.
bool IsOleObjectName(const uint8_t* field) {
  char name[16];
  CopyField(name, sizeof name, field, 15);
  // The test of name[5] stops a short name before name[6] is read. "QDObj1#27" passes, while
  // "QDObj1#12345" has five digits and fails.
  if (std::strncmp(name, "QDObj", 5) != 0 || name[5] == 0 || name[6] != '#') return false;
  const char* digits = name + 7;
  if (!*digits || std::strlen(digits) > 4) return false;
  for (const char* p = digits; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

int ReadOle(DocStream* s, ChartDoc* doc, HGLOBAL object, uint8_t* data, const uint8_t* record, int flags, int) {
  // The name is taken from the raw record because the field table does not copy it into the kind
  // data.
  if (!IsOleObjectName(record + 97)) {
    WarningId(IDS_OLE_READ_FAILED);
    return 0;
  }
  if (auto read = AppOleRecordSlots().read) return read(s, doc, object, data, record, flags);
  WarningId(IDS_OLE_RECONNECT_FAILED);
  return 0;
}

}  // namespace

// One shared table, returned by reference so that its functions can be filled in from outside; the
// callers here look it up on each use and test for null.
OleRecordSlots& AppOleRecordSlots() {
  static OleRecordSlots slots;
  return slots;
}

int WriteTextBlocks(DocStream* s, const TextData& t, int32_t* size, int flags) {
  const struct { uint32_t count; uint16_t block; } blocks[2] = {{t.length, t.text}, {t.count2, t.runs}};
  for (const auto& b : blocks) {
    if (!b.count) continue;
    if (b.count > INT32_MAX || !WriteBlock(s, HGLOBAL(b.block), static_cast<int32_t>(b.count), size, flags))
      return 0;
  }
  return 1;
}

// The counts must already be in t. If the second block fails, the first stays attached to t and is
// not freed here.
int ReadTextBlocks(DocStream* s, TextData* t, int flags) {
  const uint32_t counts[2] = {t->length, t->count2};
  for (int i = 0; i < 2; ++i) {
    if (!counts[i]) continue;
    if (counts[i] > INT32_MAX) return FitsInStream(s, -1, flags);
    HGLOBAL block = ReadBlock(s, static_cast<int32_t>(counts[i]), flags);
    if (!block) return 0;
    if (i)
      t->runs = block.Word();
    else
      t->text = block.Word();
  }
  return 1;
}

// Kinds without pieces get null members, so callers test each pointer before the call. A text has
// no prepare, and its record goes out as packed.
const KindPieces& PiecesOfKind(int kind) {
  static const KindPieces none{};
  static const KindPieces text{nullptr, WriteText, ReadText};
  static const KindPieces axis{PrepareAxis, WriteText, ReadAxis};
  static const KindPieces curve{PrepareCurve, WriteCurve, ReadCurve};
  static const KindPieces picture{PreparePicture, WritePicture, ReadPicture};
  static const KindPieces group{PrepareGroup, WriteGroup, ReadGroup};
  static const KindPieces ole{PrepareOle, WriteOle, ReadOle};
  switch (kind) {
    case OBJ_TEXT: return text;
    case OBJ_AXIS: return axis;
    case OBJ_CURVE: return curve;
    case OBJ_PICTURE: return picture;
    case OBJ_GROUP: return group;
    case OBJ_OLE: return ole;
    default: return none;
  }
}
