// The object header and the kind records: each record is described by the
// fields it takes from the kind data, so that writing and reading are the
// same table walked in the two directions.
#include "docio/ObjectRecords.h"

#include <cstring>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "docio/ObjectParts.h"
#include "docio/OlderRecords.h"
#include "docio/SectionBytes.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// One stored field: `len` bytes at `rec` in the record from `data` in the kind
// data; with a mask, only those bits of a byte or word, moved up by `shift`
// in the record.
struct Field {
  uint16_t rec, data, len;
  uint16_t mask = 0;
  uint8_t shift = 0;
};
using Fields = std::vector<Field>;

uint16_t GetN(const uint8_t* p, int len) { return len == 1 ? p[0] : GetU16(p); }
void SetN(uint8_t* p, int len, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  if (len == 2) p[1] = static_cast<uint8_t>(v >> 8);
}

void Pack(const Fields& fields, const uint8_t* data, uint8_t* record) {
  for (const Field& f : fields) {
    if (!f.mask) {
      std::memcpy(record + f.rec, data + f.data, f.len);
      continue;
    }
    uint16_t v = static_cast<uint16_t>((GetN(data + f.data, f.len) & f.mask) << f.shift);
    SetN(record + f.rec, f.len, static_cast<uint16_t>(GetN(record + f.rec, f.len) | v));
  }
}

void Unpack(const Fields& fields, const uint8_t* record, uint8_t* data) {
  for (const Field& f : fields) {
    if (!f.mask) {
      std::memcpy(data + f.data, record + f.rec, f.len);
      continue;
    }
    uint16_t v = static_cast<uint16_t>((GetN(record + f.rec, f.len) >> f.shift) & f.mask);
    SetN(data + f.data, f.len, static_cast<uint16_t>((GetN(data + f.data, f.len) & ~f.mask) | v));
  }
}

void AddAttrs(Fields* f, uint16_t rec, uint16_t data) {
  f->push_back({rec, data, 2, kAttrAll});
  f->push_back({uint16_t(rec + 2), uint16_t(data + 2), 4});
  f->push_back({uint16_t(rec + 6), uint16_t(data + 6), 2, 0x0FFF});
  f->push_back({uint16_t(rec + 8), uint16_t(data + 8), 19});   // frame value, paragraph, style byte
  f->push_back({uint16_t(rec + 28), uint16_t(data + 28), 10});  // style word, two colours
}
void AddView(Fields* f, uint16_t rec, uint16_t data) {
  f->push_back({rec, data, 30});
  f->push_back({uint16_t(rec + 30), uint16_t(data + 30), 1, VP_3D | VP_2D_FONTS});
}
// The attribute and view blocks at the head of a placed kind's record.
Fields Placed(std::initializer_list<Field> rest) {
  Fields f;
  AddAttrs(&f, 0, 0);
  AddView(&f, 64, 64);
  f.insert(f.end(), rest);
  return f;
}

Fields TextFields() {
  Fields f = Placed({{96, 96, 6}, {104, 104, 2}, {107, 107, 3}, {302, 110, 4}, {306, 114, 4}});
  for (uint16_t i = 0; i < 8; ++i) {
    const uint16_t r = 110 + 24 * i, d = 122 + 24 * i;
    f.push_back({r, d, 3});
    f.push_back({uint16_t(r + 4), uint16_t(d + 4), 6});
    f.push_back({uint16_t(r + 10), uint16_t(d + 10), 10});
  }
  return f;
}

// The label byte is stored whole: its top bits place category labels between
// their ticks, and a graph must look the same when it comes back.
Fields AxisFields() {
  Fields f;
  AddAttrs(&f, 8, 0);
  f.insert(f.end(), {{72, 158, 2}, {74, 160, 2}, {76, 64, 4}, {80, 68, 24}, {105, 93, 1}, {106, 94, 56},
                     {162, 150, 2}, {164, 153, 2}, {166, 156, 1}, {167, 157, 1, 0x03},
                     {167, 184, 1, 0x01, 2}, {168, 210, 4}, {172, 92, 1, 0x0F}, {173, 214, 3}, {176, 217, 2},
                     {274, 283, 4}, {278, 287, 4}, {298, 162, 1, 0x0F}, {300, 164, 1, 0x3F}, {302, 186, 1}});
  AddAttrs(&f, 178, 219);
  return f;
}

Fields CurveFields() {
  Fields f;
  AddAttrs(&f, 8, 0);
  f.insert(f.end(), {{72, 64, 6}, {78, 78, 1, 0x3F}, {80, 80, 15}, {99, 99, 6}, {105, 109, 1, 0x07},
                     {125, 111, 6}, {131, 117, 2, 0x07FF}});
  return f;
}

Fields OleFields() { return Placed({{96, 96, 1}}); }

struct KindRecord {
  int kind;
  int32_t size;
  Fields fields;
};

const std::vector<KindRecord>& KindRecords() {
  static const std::vector<KindRecord> kinds = [] {
    Fields backdrop;
    AddAttrs(&backdrop, 0, 0);
    return std::vector<KindRecord>{
        {OBJ_GRAPH, 316, Placed({{96, 96, 210}, {306, 306, 4}, {311, 311, 3}})},
        {OBJ_TEXT, 310, TextFields()},
        {OBJ_ARROW, 100, Placed({{96, 96, 1}, {98, 98, 2}})},
        {OBJ_FRAME, 98, Placed({{96, 96, 1}})},
        {OBJ_LEGEND, 358, Placed({{96, 146, 2}, {98, 98, 2}, {100, 96, 1, 0x03}, {102, 154, 256}})},
        {OBJ_AXIS, 314, AxisFields()},
        {OBJ_CURVE, 133, CurveFields()},
        {OBJ_BACKDROP, 64, backdrop},
        {OBJ_POLYGON, 228, Placed({{96, 96, 1}, {98, 98, 130}})},
        {OBJ_ARC, 114, Placed({{96, 96, 1}, {98, 98, 16}})},
        {OBJ_PICTURE, 392, Placed({{96, 96, 1}, {98, 98, 16}, {114, 114, 256}, {370, 370, 6}, {376, 376, 16}})},
        {OBJ_GROUP, 114, Placed({{96, 96, 2}, {102, 106, 3}, {105, 110, 6}})},
        {OBJ_OLE, 850, OleFields()},
    };
  }();
  return kinds;
}

const KindRecord* RecordOfKind(int kind) {
  for (const KindRecord& k : KindRecords())
    if (k.kind == kind) return &k;
  return nullptr;
}

// After the copy: texts of fixed fields end inside them; a graph without a
// frame thickness gets the default.
void SettleReadFields(int kind, uint8_t* data) {
  if (kind == OBJ_LEGEND) data[offsetof(LegendRecord, title) + 255] = 0;
  if (kind == OBJ_PICTURE) data[offsetof(PictureObjectRecord, fileName) + 255] = 0;
  if (kind == OBJ_GRAPH && GetU16(data + offsetof(GraphRecord, frameThickness)) == 0)
    SetN(data + offsetof(GraphRecord, frameThickness), 2, 480);
}

// Axis records of version 300000 keep older flag bits in byte 104.
void MoveOlderAxisFlags(uint8_t* r) {
  const uint8_t old = r[104];
  r[104] = 0;
  if (old & 0x02) r[298] |= 0x0F;
  if (old & 0x08) r[300] |= 0x02;
  if (old & 0x10) r[300] |= 0x04;
  if (old & 0x40) r[300] |= 0x01;
  if ((r[166] & 0x03) == 0x03)
    r[166] &= ~0x07;
  else
    r[166] |= 0x04;
}

// The kind part: the record, then its pieces.
int WriteKindPart(DocStream* s, HGLOBAL object, int32_t* size, int flags, int depth) {
  *size = 0;
  const int kind = PageObjGetKind(object);
  const KindRecord* k = RecordOfKind(kind);
  HGLOBAL block = PageObjGetData(object);
  if (!k || !block || GlobalSize(block) < PageObjDataSize(kind)) return 0;
  DataLock<const uint8_t> data(block);
  if (!data) return 0;
  std::vector<uint8_t> record(static_cast<size_t>(k->size), 0);
  Pack(k->fields, data.get(), record.data());
  const KindPieces& pieces = PiecesOfKind(kind);
  if (pieces.prepare && !pieces.prepare(object, data.get(), record.data())) return 0;
  if (!StreamWrite(s, record.data(), k->size, flags)) return 0;
  *size = k->size;
  if (!pieces.write) return 1;
  int32_t more = 0;
  if (!pieces.write(s, object, data.get(), &more, flags, depth)) return 0;
  *size += more;
  return 1;
}

}  // namespace

int32_t KindRecordSize(int kind) {
  const KindRecord* k = RecordOfKind(kind);
  return k ? k->size : 0;
}

int FitsInStream(DocStream* stream, int64_t bytes, int flags) {
  if (bytes >= 0 && bytes <= StreamRemaining(stream, flags)) return 1;
  WarningIdNamed(IDS_UNEXPECTED_EOF, stream ? stream->name : nullptr);
  return 0;
}

int32_t ObjectPartSize(HGLOBAL object, int depth) {
  int32_t size = 0;
  return WriteKindPart(nullptr, object, &size, kStreamCount, depth) ? size : -1;
}

int WriteObjectRecord(DocStream* s, HGLOBAL object, int32_t* size, int flags, int depth) {
  *size = 0;
  if (GlobalSize(object) < kPageObjectBaseSize || !PageObjGetData(object)) return 0;
  const int32_t part = ObjectPartSize(object, depth);
  if (part < 0) return 0;
  uint8_t header[kObjectHeaderSize] = {};
  {
    ObjectLock o(object);
    if (!o) return 0;
    std::memcpy(header, &o->page, 2);
    header[2] = o->layer;
    header[3] = o->kind;
    std::memcpy(header + 4, o->frame, 16);
  }
  std::memcpy(header + 84, &part, 4);
  // Measuring: the part's size is known. Measured once a level, a group's
  // members cost what they hold, not twice per level above them.
  if (!(flags & (kStreamMemory | kStreamFile))) {
    *size = kObjectHeaderSize + part;
    return 1;
  }
  if (!StreamWrite(s, header, kObjectHeaderSize, flags)) return 0;
  int32_t written = 0;
  if (!WriteKindPart(s, object, &written, flags, depth)) return 0;
  *size = kObjectHeaderSize + written;
  return 1;
}

void CopyRecordIntoKindData(int kind, const uint8_t* record, uint8_t* data) {
  // A curve keeps the role and override arrays its creation gave it.
  std::memset(data, 0, kind == OBJ_CURVE ? sizeof(StyleAttrs) : PageObjDataSize(kind));
  if (const KindRecord* k = RecordOfKind(kind)) Unpack(k->fields, record, data);
  SettleReadFields(kind, data);
}

HGLOBAL ReadObjectRecord(DocStream* s, ChartDoc* doc, HGLOBAL object, int flags, int depth) {
  if (IsOlderVersion(s->version)) return ReadOlderKindPart(s, doc, object, flags, depth) ? object : HGLOBAL();
  const int kind = PageObjGetKind(object);
  const KindRecord* k = RecordOfKind(kind);
  HGLOBAL block = PageObjGetData(object);
  if (!k || !block) return HGLOBAL();
  std::vector<uint8_t> record(static_cast<size_t>(k->size));
  if (!StreamRead(s, record.data(), k->size, flags)) return HGLOBAL();
  if (kind == OBJ_AXIS && s->version == 300000) MoveOlderAxisFlags(record.data());
  DataLock<uint8_t> data(block);
  if (!data) return HGLOBAL();
  CopyRecordIntoKindData(kind, record.data(), data.get());
  const KindPieces& pieces = PiecesOfKind(kind);
  if (pieces.read && !pieces.read(s, doc, object, data.get(), record.data(), flags, depth)) return HGLOBAL();
  return object;
}

namespace {

// The object header in the current form: the oldest files have {kind, page,
// layer} and no size, later ones {page, layer, kind, size} and no placement.
bool ReadObjectHeader(DocStream* s, uint8_t* header, int flags) {
  std::memset(header, 0, kObjectHeaderSize);
  const int32_t size = ObjectHeaderSize(s->version);
  uint8_t stored[kObjectHeaderSize];
  if (!StreamRead(s, stored, size, flags)) return false;
  if (size == kObjectHeaderSize) {
    std::memcpy(header, stored, size);
  } else if (size == 4) {
    header[3] = stored[0];
    std::memcpy(header, stored + 1, 3);
  } else {
    std::memcpy(header, stored, 4);
    std::memcpy(header + 84, stored + 4, 4);
  }
  return true;
}

}  // namespace

int WriteObjectKindPart(DocStream* s, HGLOBAL object, int32_t* size, int flags) {
  *size = 0;
  if (GlobalSize(object) < kPageObjectBaseSize || !PageObjGetData(object)) return 0;
  if (!(flags & (kStreamMemory | kStreamFile))) {
    *size = ObjectPartSize(object);
    return *size >= 0 ? 1 : 0;
  }
  return WriteKindPart(s, object, size, flags, 0);
}

HGLOBAL ReadObjectAfterHeader(DocStream* s, ChartDoc* doc, const uint8_t* header, int page, int layer, int flags,
                              int depth) {
  if (!RecordOfKind(header[3])) return HGLOBAL();
  // Made without the document, so that creation adds nothing to its pools.
  HGLOBAL object = CreatePageObject(nullptr, header[3], page, layer, 0);
  if (!object) return HGLOBAL();
  {
    ObjectLock o(object);
    o->document = doc ? doc->id : 0;
    std::memcpy(o->frame, header + 4, 16);
  }
  if (!ReadObjectRecord(s, doc, object, flags, depth)) {
    PageObjFree(object);
    return HGLOBAL();
  }
  return object;
}

HGLOBAL ReadPageObject(DocStream* s, ChartDoc* doc, int topLevel, int flags, int depth) {
  uint8_t header[kObjectHeaderSize];
  if (!ReadObjectHeader(s, header, flags)) return HGLOBAL();
  const int16_t page = static_cast<int16_t>(GetU16(header));
  const int kind = header[3];
  if (!RecordOfKind(kind) || page < 0 || page >= kMaxPages) {
    WarningId(IDS_UNKNOWN_OBJECT);
    return HGLOBAL();
  }
  if (!FitsInStream(s, GetI32(header + 84), flags)) return HGLOBAL();
  HGLOBAL object = ReadObjectAfterHeader(s, doc, header, page, header[2], flags, depth);
  if (!object || !topLevel) return object;
  return DocInsertObject(doc, object);
}

HGLOBAL CloneObjectThroughRecord(ChartDoc* doc, HGLOBAL object) {
  int32_t size = 0;
  if (!WriteObjectRecord(nullptr, object, &size, kStreamCount)) return HGLOBAL();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (!block) {
    NoMemoryMessage();
    return HGLOBAL();
  }
  HGLOBAL copy;
  {
    DataLock<uint8_t> bytes(block);
    DocStream s;
    s.memory = {bytes.get(), bytes.get() + size};
    int32_t written = 0;
    if (bytes && WriteObjectRecord(&s, object, &written, kStreamMemory) && written == size) {
      s.memory = {bytes.get(), bytes.get() + size};
      copy = ReadPageObject(&s, doc, 0, kStreamMemory);
    }
  }
  GlobalFree(block);
  return copy;
}

void RegisterObjectRecords() { AppObjectCloneSlots().clone_through_record = CloneObjectThroughRecord; }
