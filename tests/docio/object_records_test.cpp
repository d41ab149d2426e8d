/*
 * Turns page objects and whole documents into stored bytes and back, and checks both directions,
 * along with the refusals of damaged or foreign input. RecordOf and ReadRecord carry a single
 * object, ImageOf and Saved a document; a test either compares bytes written twice or alters bytes
 * at known offsets and looks at what the reader makes of them. A record is an 88-byte header
 * followed by the kind's own part, so offsets are written as 88 plus a position. Two sets of
 * process-wide slots are touched: the fixture's TearDown empties the clone slot, and the OLE test
 * resets its own.
 */
#include "docio/ObjectRecords.h"

#include <cstring>
#include <random>
#include <string>

#include "ChartDocTest.h"
#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "docio/DocumentFile.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "sheet/NumberFormat.h"
#include "base/HandleList.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"

namespace {

// The block holds exactly the given bytes, with no terminator added, so whoever stores the handle
// must store the length beside it. The lock is a temporary that ends with the copying statement,
// which leaves the returned block unlocked.
HGLOBAL BlockWith(const std::string& bytes) {
  HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size()));
  std::memcpy(DataLock<char>(b).get(), bytes.data(), bytes.size());
  return b;
}

// Runs the writer twice: a counting pass with no stream yields the size, then a memory pass fills
// a buffer of just that size. An empty string means that the writer refused the object or that the
// passes disagreed, and callers use it as the sign of refusal.
std::string RecordOf(HGLOBAL object) {
  int32_t size = 0;
  if (!WriteObjectRecord(nullptr, object, &size, kStreamCount)) return "";
  std::string out(static_cast<size_t>(size), '\0');
  DocStream s;
  // The stream's memory is a begin and end pair; the end sits exactly at the counted size, so a
  // writer that needs more than it counted has no room for it.
  s.memory = {reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<uint8_t*>(out.data()) + size};
  int32_t written = 0;
  // Comparing the two sizes catches a writer whose counting pass and writing pass take different
  // paths.
  if (!WriteObjectRecord(&s, object, &written, kStreamMemory) || written != size) return "";
  return out;
}

// The document's image as SerializeDocument makes it; empty when it fails.
std::string ImageOf(ChartDoc* doc) {
  // The serialized block belongs to this function: its bytes are copied into the string and the
  // block is freed here. The lock used for copying is gone by the end of that statement, before
  // GlobalFree runs.
  int32_t size = 0;
  HGLOBAL block = SerializeDocument(doc, &size);
  if (!block) return "";
  std::string image(DataLock<char>(block).get(), static_cast<size_t>(size));
  GlobalFree(block);
  return image;
}

// The bytes are taken by value because the stream wants writable pointers; the copy lives until
// the read returns, and the caller's string stays as it was. The result is a null handle when the
// record is refused, otherwise an object that the caller frees with PageObjFree.
HGLOBAL ReadRecord(ChartDoc* doc, std::string bytes) {
  DocStream s;
  s.name = "X.QDX";
  s.memory = {reinterpret_cast<uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(bytes.data()) + bytes.size()};
  return ReadPageObject(&s, doc, 0, kStreamMemory);
}

// Equal bytes, or the first offset where they differ.
testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
  if (a == b) return testing::AssertionSuccess();
  // The loop stops at the end of the shorter string, so when one is a prefix of the other the
  // reported offset is the shorter length.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                     << i;
}

// Calls f on the object's kind data while it is locked. R has to be named at the call, as a lambda
// does not deduce the function pointer's type, and the lambda must capture nothing. Nothing
// compares R with the object's kind, so the caller has to pair them correctly.
template <class R>
void Edit(HGLOBAL object, void (*f)(R*)) {
  DataLock<R> r(PageObjGetData(object));
  f(r.get());
}

// Stores text and runs as two separate blocks, each with its own byte count, because neither block
// is terminated. Handles already in these fields are replaced and not freed, so call it on a newly
// made record.
void SetText(TextData* t, const std::string& text, const std::string& runs) {
  t->text = BlockWith(text).Word();
  t->length = static_cast<uint32_t>(text.size());
  t->runs = BlockWith(runs).Word();
  t->count2 = static_cast<uint32_t>(runs.size());
}

class ObjectRecordsTest : public ChartDocTest {
 protected:
  // The clone slot outlives a single test, so it is emptied here; otherwise a test that called
  // RegisterObjectRecords would change how objects are cloned in the tests that run after it. This
  // comes before the base class takes the documents down.
  void TearDown() override {
    AppObjectCloneSlots().clone_through_record = nullptr;
    ChartDocTest::TearDown();
  }
  ChartDoc* NewDoc() { return AddDoc("chart.qdx"); }
  // A page of every kind but OLE: a graph with two axes, a curve with roles,
  // an override and processing parameters, a legend; text, arrow, frame,
  // polygon, arc, a picture object, a group holding a nested group and an
  // undo member; a worksheet and a picture in the document's list.
  ChartDoc* Chart() {
    ChartDoc* d = NewDoc();
    Worksheet* s = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(s, 0, 0, 0, 1.5);
    // The worksheet enters the document through the array and its count together; index 0 here is
    // what the curve is later tied to.
    d->worksheets[d->worksheetCount++] = s;
    LineStyleRecord line;
    DefaultLineStyleRecord(&line);
    line.width = 60;
    // The index the pool returns is kept, because the axes name the wide line by it in
    // gridMajorStyle. That gives the saved chart a reference into the pool that must still hold
    // after reading.
    const int wide = LineStylePoolAddRecord(line, d->lineStyles.get());
    // The order of creation fixes the indexes that ChartSavesAndOpensToTheSameBytes relies on:
    // backdrop 0, graph 1, axes 2 and 3, curve 4. Insert new kinds after the curve, or adjust
    // those indexes.
    DocNewObject(d, OBJ_BACKDROP, 0, 0, 0);
    HGLOBAL graph = DocNewObject(d, OBJ_GRAPH, 0, 0, 0);
    Edit<GraphRecord>(graph, [](GraphRecord* g) {
      g->graphType = 3;
      // Must not be zero: a stored thickness of 0 reads back as 480, so the second save would
      // differ from the first.
      g->frameThickness = 480;
      // Each of the 208 entries gets its own value, so a map that is shifted or cut short cannot
      // compare equal.
      for (int i = 0; i < 208; ++i) g->colorMap[i] = static_cast<uint8_t>(i);
    });
    for (int type = 0; type < 2; ++type) {
      HGLOBAL axis = DocNewObject(d, OBJ_AXIS, 0, 0, 0);
      DataLock<AxisRecord> a(PageObjGetData(axis));
      a->axisType = static_cast<uint8_t>(type);
      a->rangeStart = -2.5;
      a->rangeEnd = 1e6;
      a->gridMajorStyle = static_cast<uint8_t>(wide);
      // The length 8 is given explicitly because the runs contain zero bytes; built from the bare
      // literal, the string would end after its first byte. Axis 0 is titled "Year" and axis 1
      // "Sales", which tells them apart after reading.
      SetText(&a->title, type ? "Sales" : "Year", std::string("\x01\0\x08\0\0\0\0\0", 8));
    }
    HGLOBAL curve = DocNewObject(d, OBJ_CURVE, 0, 0, 0);
    {
      // The lock is confined to this block so that it is released before the calls below take the
      // curve's data handle themselves.
      DataLock<CurveRecord> c(PageObjGetData(curve));
      c->curveKind[0] = 1;
      c->processKind = kProcSort;
      c->symbolSize = 120;
      CurvePtrArray* list = CurveOverrideList(c.get());
      int at = FindOrAddOverride(2, 1, 4, 0, list);
      // 77 differs from the curve's own symbol size of 120, so an override that was lost or mixed
      // up with the curve's value would show in the bytes.
      OverrideAt(list, static_cast<size_t>(at))->record.symbolSize = 77;
    }
    CurveSetSideSheet(PageObjGetData(curve), 0, 0);
    BuildCurveRoles(PageObjGetData(curve), -1, 0);
    BuildCurveRoles(PageObjGetData(curve), -1, 1);
    // The block's size comes from the same kind, kProcSort, that was put in processKind above; the
    // two have to agree. Its first byte, 3, is the mark looked for after the chart has been
    // reopened.
    std::string params(ProcessingRecordSize(kProcSort), '\0');
    params[0] = 3;
    PageObjSetProcParams(curve, BlockWith(params));
    HGLOBAL legend = DocNewObject(d, OBJ_LEGEND, 0, 0, 0);
    Edit<LegendRecord>(legend, [](LegendRecord* l) { std::strcpy(l->title, "Regions"); });
    HGLOBAL text = DocNewObject(d, OBJ_TEXT, 0, 0, 0);
    Edit<TextRecord>(text, [](TextRecord* t) { SetText(&t->textData, "Hello", std::string(8, '\x02')); });
    HGLOBAL arrow = DocNewObject(d, OBJ_ARROW, 0, 0, 0);
    Edit<ArrowRecord>(arrow, [](ArrowRecord* a) { a->headStyle = 2; a->headSize = 9; });
    DocNewObject(d, OBJ_FRAME, 0, 0, 0);
    HGLOBAL polygon = DocNewObject(d, OBJ_POLYGON, 0, 0, 0);
    Edit<PolygonRecord>(polygon, [](PolygonRecord* p) {
      p->shape = 2;
      p->count = 3;
      p->points[1] = {1000, -500};
      // -70000 lies below the 16-bit minimum of -32768, so a coordinate narrowed to 16 bits on its
      // way through the file would come back changed.
      p->points[2] = {-70000, 9};
    });
    HGLOBAL arc = DocNewObject(d, OBJ_ARC, 0, 0, 0);
    Edit<ArcRecord>(arc, [](ArcRecord* a) { a->shape = 1; a->endX = 720; });
    HGLOBAL picture = DocNewObject(d, OBJ_PICTURE, 0, 0, 0);
    Edit<PictureObjectRecord>(picture, [](PictureObjectRecord* p) {
      // The size must match the metafile block attached below: "metafile+12b" is 12 bytes. A size
      // of 0 makes the object impossible to save, as a later test shows.
      p->size = 12;
      std::strcpy(p->fileName, "C:\\ART\\LOGO.WMF");
    });
    { ObjectLock o(picture); o->metafile = BlockWith("metafile+12b").Word(); }
    HGLOBAL group = DocNewObject(d, OBJ_GROUP, 0, 0, 0);
    // Made with CreatePageObject rather than DocNewObject, so it does not join the document's own
    // object list and is reached through the outer group alone. The members appended below are
    // made the same way.
    HGLOBAL inner = CreatePageObject(d, OBJ_GROUP, 0, 0, 0);
    {
      DataLock<GroupRecord> g(PageObjGetData(inner));
      // A default HGLOBAL is null, which is the empty list; the append then puts the new list's
      // first node into it. The record keeps that node in its Word() form.
      HGLOBAL members;
      HandleListAppend(&members, CreatePageObject(d, OBJ_ARC, 0, 0, 0));
      g->members = members.Word();
      g->memberCount = 1;
    }
    {
      DataLock<GroupRecord> g(PageObjGetData(group));
      HGLOBAL members;
      HandleListAppend(&members, CreatePageObject(d, OBJ_FRAME, 0, 0, 0));
      HandleListAppend(&members, CreatePageObject(d, OBJ_TEXT, 0, 0, 1));  // kept for undo only
      HandleListAppend(&members, inner);
      g->members = members.Word();
      // In memory the count includes the undo member, so it must be 3 here. The stored count will
      // be 2.
      g->memberCount = 3;
    }
    HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PictureRecord));
    {
      DataLock<PictureRecord> p(record);
      p->metafile = BlockWith("list picture");
      // Twelve again is the byte length of the block, here "list picture"; readers take the data
      // by this size, as it has no terminator.
      p->size = 12;
      p->right = 1440;
      p->top = 720;
      p->unitsPerInch = 1440;
    }
    HandleListAppend(&d->pictures, record);
    return d;
  }
  // Goes through a real file rather than memory: Dos and Host give two spellings of the same name,
  // one for the program and one for the test's own reading. A failed save yields an empty string.
  std::string Saved(ChartDoc* d, const std::string& name) {
    if (!SaveDocumentFile(d, Dos(name).c_str())) return "";
    return Read(Host(name));
  }
};

// The header and the empty kind part of a bare curve, byte for byte.
TEST_F(ObjectRecordsTest, BareCurveIs88Plus133Bytes) {
  ChartDoc* d = NewDoc();
  HGLOBAL curve = DocNewObject(d, OBJ_CURVE, 0, 0, 0);
  { ObjectLock o(curve); o->page = 0; o->frame[0] = -5; o->frame[3] = 70000; }
  std::string r = RecordOf(curve);
  ASSERT_EQ(r.size(), 88u + 133u);
  std::string want(88, '\0');
  // Byte 3 identifies the kind. The frame's four 32-bit values start at 4, so frame[3] sits at 4 +
  // 3 * 4 = 16, and the length of the kind's part fills 84 to 87, the last four bytes of the
  // header.
  want[3] = 10;
  const int32_t left = -5, bottom = 70000, part = 133;
  std::memcpy(&want[4], &left, 4);
  std::memcpy(&want[16], &bottom, 4);
  std::memcpy(&want[84], &part, 4);
  EXPECT_EQ(r.substr(0, 88), want);
  EXPECT_EQ(r.substr(88, 4), std::string("\x85\0\0\0", 4));  // 133 and no lists
  // The positions count from the start of the kind's part; with no roles, overrides or parameters
  // on the curve these bytes must be zero.
  for (int at : {107, 109, 113, 115, 119, 121}) EXPECT_EQ(r[88 + at], 0) << at;
}

// Where a field of the kind data lands in the record, what it keeps there,
// and what it reads back as.
TEST_F(ObjectRecordsTest, FieldsLandAtTheirRecordOffsets) {
  struct Case {
    // data is an offset in the kind data in memory and rec an offset in the kind's part of the
    // record, without the 88-byte header. The two differ wherever the stored layout departs from
    // the one in memory.
    int kind, data;
    uint8_t value;
    int rec;
    uint8_t stored, back;
  };
  // Take the axis row 184, 0xFF, 167, 0x04, 0x01. Setting memory byte 184 to 0xFF must leave 0x04
  // at record byte 88 + 167 = 255, and reading must turn that into 0x01 at memory byte 184, so one
  // bit is kept and changes place. Rows that store 0 pin down bytes that do not reach the file. In
  // the text rows the offset shrinks by 12, as in 122 to 110 and 146 to 134.
  const Case cases[] = {
      {OBJ_FRAME, 1, 0xFF, 1, 0x0F, 0x0F},      // field mask bits 12-15 dropped
      {OBJ_FRAME, 7, 0xFF, 7, 0x0F, 0x0F},      // flag bits 12-15 dropped
      {OBJ_FRAME, 27, 0x55, 27, 0, 0},          // no field
      {OBJ_FRAME, 38, 0x66, 38, 0, 0},
      {OBJ_FRAME, 26, 0x44, 26, 0x44, 0x44},
      {OBJ_FRAME, 64 + 30, 0xFF, 64 + 30, 0x03, 0x03},  // view flags
      {OBJ_FRAME, 64 + 31, 0xFF, 64 + 31, 0, 0},
      {OBJ_FRAME, 97, 0x12, 97, 0, 0},
      {OBJ_GRAPH, 310, 0xAA, 310, 0, 0},
      {OBJ_GRAPH, 311, 0xAB, 311, 0xAB, 0xAB},
      {OBJ_TEXT, 122, 0x31, 110, 0x31, 0x31},    // first paragraph entry
      {OBJ_TEXT, 125, 0x32, 113, 0, 0},
      {OBJ_TEXT, 146 + 18, 0x33, 134 + 18, 0x33, 0x33},
      {OBJ_TEXT, 102, 0x34, 102, 0, 0},
      {OBJ_LEGEND, 146, 0x21, 96, 0x21, 0x21},
      {OBJ_LEGEND, 147, 0x22, 97, 0x22, 0x22},
      {OBJ_LEGEND, 96, 0xFF, 100, 0x03, 0x03},
      {OBJ_LEGEND, 120, 0x23, 120, 0, 0},        // run-time legend fields
      {OBJ_LEGEND, 154, 'T', 102, 'T', 'T'},
      {OBJ_AXIS, 0, 0x07, 8, 0x07, 0x07},
      {OBJ_AXIS, 159, 0x41, 73, 0x41, 0x41},
      {OBJ_AXIS, 152, 0x42, 162, 0, 0},
      {OBJ_AXIS, 154, 0x43, 165, 0x43, 0x43},
      {OBJ_AXIS, 156, 0xFF, 166, 0xFF, 0xFF},  // label placement kept
      {OBJ_AXIS, 184, 0xFF, 167, 0x04, 0x01},
      {OBJ_AXIS, 92, 0xFF, 172, 0x0F, 0x0F},
      {OBJ_AXIS, 219, 0x05, 178, 0x05, 0x05},    // title attributes
      {OBJ_AXIS, 164, 0xFF, 300, 0x3F, 0x3F},
      {OBJ_AXIS, 188, 0x44, 242, 0, 0},          // data limits are not stored
      {OBJ_CURVE, 109, 0xFF, 105, 0x07, 0x07},
      {OBJ_CURVE, 118, 0xFF, 132, 0x07, 0x07},
      {OBJ_CURVE, 64, 0x03, 72, 0x03, 0x03},
      {OBJ_CURVE, 95, 0x45, 95, 0, 0},
      {OBJ_POLYGON, 227, 0x46, 227, 0x46, 0x46},
      {OBJ_GROUP, 106, 0x47, 102, 0x47, 0x47},
      {OBJ_GROUP, 115, 0x48, 110, 0x48, 0x48},
      {OBJ_GROUP, 109, 0x49, 111, 0, 0},
  };
  ChartDoc* d = NewDoc();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " data " << c.data);
    // A new object for each row keeps a byte set for one case from showing up in the next.
    HGLOBAL o = CreatePageObject(d, c.kind, 0, 0, 0);
    DataLock<uint8_t>(PageObjGetData(o)).get()[c.data] = c.value;
    std::string r = RecordOf(o);
    ASSERT_FALSE(r.empty());
    // The cast is needed because char may be signed: a stored 0xFF would otherwise compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(r[88 + c.rec]), c.stored);
    HGLOBAL back = ReadRecord(d, r);
    ASSERT_TRUE(back);
    EXPECT_EQ(DataLock<uint8_t>(PageObjGetData(back)).get()[c.data], c.back);
    PageObjFree(back);
    PageObjFree(o);
  }
}

TEST_F(ObjectRecordsTest, GraphWithoutFrameThicknessReads480) {
  ChartDoc* d = NewDoc();
  HGLOBAL g = CreatePageObject(d, OBJ_GRAPH, 0, 0, 0);
  Edit<GraphRecord>(g, [](GraphRecord* r) { r->frameThickness = 0; });
  std::string r = RecordOf(g);
  // The writer stores the zero as it stands, at 312 of the graph's part; the replacement by 480
  // happens on reading.
  EXPECT_EQ(r.substr(88 + 312, 2), std::string("\0\0", 2));
  HGLOBAL back = ReadRecord(d, r);
  EXPECT_EQ(DataLock<GraphRecord>(PageObjGetData(back))->frameThickness, 480);
  PageObjFree(back);
  PageObjFree(g);
}

// A stored override whose key repeats an earlier one is dropped.
TEST_F(ObjectRecordsTest, RepeatedOverrideKeyKeepsTheFirst) {
  ChartDoc* d = NewDoc();
  HGLOBAL curve = CreatePageObject(d, OBJ_CURVE, 0, 0, 0);
  {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(c.get());
    // The keys differ in the third argument alone, 3 against 9, so the list takes two entries, and
    // the sizes 11 and 22 tell which of them survives.
    OverrideAt(list, FindOrAddOverride(1, 2, 3, 0, list))->record.symbolSize = 11;
    OverrideAt(list, FindOrAddOverride(1, 2, 9, 0, list))->record.symbolSize = 22;
  }
  std::string r = RecordOf(curve);
  ASSERT_EQ(r.size(), 88u + 133u + 2 * 128u);
  // Each override takes 128 bytes after the 133 of the curve's part, so the second starts at 88 +
  // 133 + 128 = 349. The byte changed below is 349 + 74 = 423, where its point 9 becomes 3.
  const size_t second = 88 + 133 + 128;
  r[second + 74] = 3;  // the second record's point: now the first one's key
  HGLOBAL back = ReadRecord(d, r);
  ASSERT_TRUE(back);
  DataLock<CurveRecord> c(PageObjGetData(back));
  CurvePtrArray* list = CurveOverrideList(c.get());
  ASSERT_EQ(list->items.size(), 1u);
  EXPECT_EQ(OverrideAt(list, 0)->record.symbolSize, 11);
  PageObjFree(back);
  PageObjFree(curve);
}

// Nested groups: members kept for undo are neither written nor counted.
TEST_F(ObjectRecordsTest, NestedGroupsRoundTripWithoutUndoMembers) {
  ChartDoc* d = Chart();
  HGLOBAL group = HGLOBAL();
  // The scan sees objects in the document's own list, so it finds the outer group and not the one
  // nested in it.
  for (int i = 0; i < DocObjectTotal(d); ++i)
    if (PageObjGetKind(DocGetObject(d, i)) == OBJ_GROUP) group = DocGetObject(d, i);
  std::string r = RecordOf(group);
  EXPECT_EQ(static_cast<uint8_t>(r[88 + 112]), 2);
  // group, frame member, inner group and its arc
  const size_t want = 88 + 114 + (88 + 98) + (88 + 114) + (88 + 114);
  // The four records take 202 + 186 + 202 + 202 = 792 bytes. The undo-only text adds nothing,
  // neither a record nor a gap.
  EXPECT_EQ(r.size(), want);
  HGLOBAL back = ReadRecord(d, r);
  ASSERT_TRUE(back);
  EXPECT_TRUE(SameBytes(RecordOf(back), r));
  DataLock<GroupRecord> g(PageObjGetData(back));
  EXPECT_EQ(g->memberCount, 2);
  const uint32_t owner = g->document;
  EXPECT_EQ(owner, d->id);
  // The second node holds the inner group. It was third in the original list and moved up because
  // the undo text between the two was not stored.
  HGLOBAL inner = HandleListItem(HandleListNext(HGLOBAL(g->members)));
  EXPECT_EQ(PageObjGetKind(inner), OBJ_GROUP);
  EXPECT_EQ(DataLock<GroupRecord>(PageObjGetData(inner))->memberCount, 1);
  PageObjFree(back);
}

// Groups nested as deep as a file keeps them (a frame inside 32 groups, each
// inside the next) store and read back, each level measured once rather than
// once for every level above it; one level more is refused.
TEST_F(ObjectRecordsTest, GroupsNestedToTheDeepestStoredLevel) {
  ChartDoc* d = NewDoc();
  // Builds from the inside out: each turn wraps what exists so far in a new group with one member,
  // and the outermost object is returned. With levels at 0 it would be the bare frame.
  auto chain = [d](int levels) {
    HGLOBAL inner = CreatePageObject(d, OBJ_FRAME, 0, 0, 0);
    for (int i = 0; i < levels; ++i) {
      HGLOBAL group = CreatePageObject(d, OBJ_GROUP, 0, 0, 0);
      DataLock<GroupRecord> g(PageObjGetData(group));
      HGLOBAL members;
      HandleListAppend(&members, inner);
      g->members = members.Word();
      g->memberCount = 1;
      inner = group;
    }
    return inner;
  };
  HGLOBAL deepest = chain(kMaxStoredGroupDepth);
  const std::string r = RecordOf(deepest);
  // At 32 levels this is 32 * 202 for the groups plus 186 for the frame, 6650 bytes, so the size
  // grows in step with the depth.
  ASSERT_EQ(r.size(), size_t{kMaxStoredGroupDepth} * (88 + 114) + 88 + 98);
  HGLOBAL back = ReadRecord(d, r);
  ASSERT_TRUE(back);
  EXPECT_TRUE(SameBytes(RecordOf(back), r));
  HGLOBAL deeper = chain(kMaxStoredGroupDepth + 1);
  EXPECT_TRUE(RecordOf(deeper).empty());
  for (HGLOBAL o : {deepest, back, deeper}) PageObjFree(o);
}

// A whole chart saves, opens and saves again to the same bytes; the copy
// holds what the original held.
TEST_F(ObjectRecordsTest, ChartSavesAndOpensToTheSameBytes) {
  ChartDoc* d = Chart();
  // The real objects are counted rather than the list's total, because objects kept for undo are
  // not part of the file. The same number is then expected both in the header and in the reopened
  // document.
  const int objects = DocCountRealObjects(d);
  const std::string first = Saved(d, "first.qdx");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(static_cast<uint8_t>(first[24 + 1254]), objects);
  ChartDoc* back = NewDoc();
  // Emptying the new document first makes sure that whatever it holds after the read came from the
  // file; the other whole-document reads here do the same.
  DocDeleteContents(back);
  ASSERT_EQ(ReadDocument(back, Dos("first.qdx").c_str()), 1);
  EXPECT_TRUE(SameBytes(Saved(back, "second.qdx"), first));
  ASSERT_EQ(DocObjectTotal(back), objects);
  for (int i = 0; i < objects; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PageObjGetKind(DocGetObject(back, i)), PageObjGetKind(DocGetObject(d, i)));
    // Comparing record by record narrows a failure down to one object, where the whole-file
    // comparison above gives no more than an offset.
    EXPECT_TRUE(SameBytes(RecordOf(DocGetObject(back, i)), RecordOf(DocGetObject(d, i))));
  }
  HGLOBAL axis = DocGetObject(back, 3);
  ASSERT_EQ(PageObjGetKind(axis), OBJ_AXIS);
  DataLock<AxisRecord> a(PageObjGetData(axis));
  const double start = a->rangeStart;
  EXPECT_EQ(start, -2.5);
  // The title's block has no terminator, so the string is built with the stored length before it
  // is compared.
  EXPECT_STREQ(std::string(DataLock<char>(HGLOBAL(a->title.text)).get(), a->title.length).c_str(), "Sales");
  HGLOBAL curve = DocGetObject(back, 4);
  ASSERT_EQ(PageObjGetKind(curve), OBJ_CURVE);
  EXPECT_EQ(DataLock<uint8_t>(PageObjGetProcParams(curve)).get()[0], 3);
  PictureRecord p{};
  ASSERT_EQ(DocGetPicture(back, 0, &p), 1);
  EXPECT_EQ(std::string(DataLock<char>(p.metafile).get(), p.size), "list picture");
}

TEST_F(ObjectRecordsTest, ObjectsThatCannotBeStoredFailTheSave) {
  // spoil turns a fresh object into one that cannot be stored. The OLE row leaves its object
  // alone, as an OLE object has no way into the file while the OLE slots are empty.
  struct Case { int kind; void (*spoil)(HGLOBAL); };
  const Case cases[] = {
      {OBJ_PICTURE, [](HGLOBAL o) { Edit<PictureObjectRecord>(o, [](PictureObjectRecord* p) { p->size = 0; }); }},
      {OBJ_OLE, [](HGLOBAL) {}},
  };
  for (const Case& c : cases) {
    ChartDoc* d = NewDoc();
    c.spoil(DocNewObject(d, c.kind, 0, 0, 0));
    // A file of the same name exists beforehand, so the last check can show that a failed save
    // leaves the earlier contents in place.
    Put("old.qdx", "old bytes");
    BoxLog boxes;
    EXPECT_EQ(SaveDocumentFile(d, Dos("old.qdx").c_str()), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Failed to save file."});
    EXPECT_EQ(Read(Host("old.qdx")), "old bytes");
  }
}

// OLE records cannot be reconnected; a name that is not ours is refused as such.
TEST_F(ObjectRecordsTest, OleRecordsAreRefused) {
  // The accepted form is "QDObj #" with four digits. A fifth digit or another prefix gives the
  // general read error; the well-formed name gets as far as the reconnecting and fails there.
  const struct { const char* name; const char* box; } cases[] = {
      {"QDObj #0042", "Failed to reconnect link to server."},
      {"QDObj #10000", "Failed to read OLE object."},
      {"Object #0001", "Failed to read OLE object."},
  };
  ChartDoc* d = NewDoc();
  for (const auto& c : cases) {
    // A record made by hand from zeros: the kind at byte 3, the part's length of 850 at 84, and
    // the name at 97 of the part. The zeros also end the name, since the copy below leaves out its
    // terminator.
    std::string r(88 + 850, '\0');
    r[3] = 32;
    const int32_t part = 850;
    std::memcpy(&r[84], &part, 4);
    std::memcpy(&r[88 + 97], c.name, std::strlen(c.name));
    BoxLog boxes;
    // Taken just before the read, so the comparison below shows that a refused record leaves no
    // global block behind.
    const size_t blocks = win::GlobalBlockCount();
    EXPECT_FALSE(ReadRecord(d, r));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.box}) << c.name;
    EXPECT_EQ(win::GlobalBlockCount(), blocks);
  }
}

// With the OLE side's slots an OLE object's record goes through them: the
// side fills the record's fields and writes its data after the record, and
// gets both back when the record is read.
TEST_F(ObjectRecordsTest, OleRecordsGoThroughTheirSlots) {
  // Static because the slots are plain function pointers: the lambdas cannot capture, yet they can
  // still reach a static. It is cleared since its contents would survive a repeated run of the
  // test.
  static std::vector<std::string> loaded;
  loaded.clear();
  OleRecordSlots& ole = AppOleRecordSlots();
  ole.prepare = [](HGLOBAL, const uint8_t*, uint8_t* record) {
    std::memcpy(record + 97, "QDObj #0007", 11);
    const int32_t bytes = 6;
    // The count of bytes that follow the record fills the last four of its 850 bytes, 846 to 849.
    // It must equal what the write slot reports.
    std::memcpy(record + 846, &bytes, 4);
    return 1;
  };
  // RecordOf calls the writer for counting and again for writing, so the slot has to report the
  // same size in both; StreamWrite is given the flags and tells the passes apart.
  ole.write = [](DocStream* s, HGLOBAL, const uint8_t*, int32_t* size, int flags) {
    *size = 6;
    return StreamWrite(s, "NATIVE", 6, flags);
  };
  ole.read = [](DocStream* s, ChartDoc*, HGLOBAL, uint8_t*, const uint8_t* record, int flags) {
    std::string bytes(6, '\0');
    if (!StreamRead(s, bytes.data(), 6, flags)) return 0;
    loaded.push_back(std::string(reinterpret_cast<const char*>(record) + 97) + " " + bytes);
    return 1;
  };
  ChartDoc* d = NewDoc();
  HGLOBAL o = CreatePageObject(d, OBJ_OLE, 0, 0, 0);
  BoxLog boxes;
  const std::string r = RecordOf(o);
  HGLOBAL back = r.empty() ? HGLOBAL() : ReadRecord(d, r);
  // The slots are reset before the first ASSERT, because an ASSERT that fails leaves the test at
  // once and would otherwise leave these lambdas installed for later tests.
  ole = OleRecordSlots{};
  EXPECT_TRUE(boxes.Texts().empty());
  ASSERT_EQ(r.size(), 88u + 850u + 6u);
  int32_t part = 0;
  std::memcpy(&part, &r[84], 4);
  // The length in the header covers the OLE data as well: 850 + 6 = 856.
  EXPECT_EQ(part, 856);
  EXPECT_EQ(r.substr(88 + 850), "NATIVE");
  ASSERT_TRUE(back);
  EXPECT_EQ(loaded, std::vector<std::string>{"QDObj #0007 NATIVE"});
  PageObjFree(back);
  PageObjFree(o);
}

// Two equal line-style records become one pool entry that both indexes name.
TEST_F(ObjectRecordsTest, EqualStyleRecordsMergeAndRenumber) {
  ChartDoc* d = NewDoc();
  LineStyleRecord a, b;
  DefaultLineStyleRecord(&a);
  b = a;
  b.width = 100;
  // Clearing removes whatever the new document's pool held, so that a gets index 0 and b index 1,
  // the two indexes the frames below use.
  LineStylePoolClear(d->lineStyles.get());
  LineStylePoolAddRecord(a, d->lineStyles.get());
  LineStylePoolAddRecord(b, d->lineStyles.get());
  for (int style : {0, 1}) {
    HGLOBAL f = DocNewObject(d, OBJ_FRAME, 0, 0, 0);
    DataLock<FrameRecord>(PageObjGetData(f))->attrs.lineStyle = static_cast<uint8_t>(style);
  }
  std::string image = ImageOf(d);
  ASSERT_FALSE(image.empty());
  // The style record appears in the image just as it does in memory, so b can be found by its
  // bytes. Its width of 100 makes it differ from a, which keeps the search from stopping at the
  // first record.
  const size_t lines = image.find(std::string(reinterpret_cast<const char*>(&b), sizeof b));
  ASSERT_NE(lines, std::string::npos);
  std::memcpy(&image[lines], &a, sizeof a);  // the second record now equals the first
  ChartDoc* back = NewDoc();
  DocDeleteContents(back);
  ASSERT_EQ(ReadNativeDocument(back, reinterpret_cast<const uint8_t*>(image.data()), image.size(), "X.QDX"), 1);
  // The frames were saved with styles 0 and 1. Once the second record has merged into the first,
  // index 1 no longer exists, so both must now name 0.
  EXPECT_EQ(back->lineStyles->Count(), 1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(DataLock<FrameRecord>(PageObjGetData(DocGetObject(back, i)))->attrs.lineStyle, 0);
}

// Once registered, a clone is the object read back from its record.
TEST_F(ObjectRecordsTest, CloneGoesThroughTheRecord) {
  RegisterObjectRecords();
  ChartDoc* d = Chart();
  for (int i = 0; i < DocObjectTotal(d); ++i) {
    HGLOBAL o = DocGetObject(d, i);
    SCOPED_TRACE(PageObjGetKind(o));
    // The copy is asked for on page 2 and as an undo copy, unlike the source, which shows that
    // both properties come from the arguments and not from the record.
    HGLOBAL copy = PageObjClone(d, o, 2, 0, 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(PageObjGetPage(copy), 2);
    EXPECT_EQ(PageObjIsUndoCopy(copy), 1);
    { ObjectLock c(copy); c->page = 0; }
    // The page is part of the record's header, so it was set back to 0 first; otherwise the bytes
    // would differ there. The undo mark needs no such step, which shows that it is not stored.
    EXPECT_TRUE(SameBytes(RecordOf(copy), RecordOf(o)));
    EXPECT_NE(PageObjGetData(copy), PageObjGetData(o));
    PageObjFree(copy);
  }
  ChartDoc* twin = CloneChartDoc(d);
  ASSERT_TRUE(twin);
  // Handing the twin to the fixture's list leaves its release to the fixture, also when a later
  // ASSERT ends the test early.
  docs.push_back(twin);
  EXPECT_EQ(DocObjectTotal(twin), DocCountRealObjects(d));
  double v = 0;
  ASSERT_EQ(DocWorksheetCount(twin), 1);
  EXPECT_TRUE(WorksheetGetNumber(DocGetWorksheet(twin, 0), 0, 0, 0, &v));
  EXPECT_EQ(v, 1.5);
}

// A clone holds what the file would: the group's member kept only for undo
// is left out, not turned into a member of the copy.
TEST_F(ObjectRecordsTest, ACloneOfAGroupLeavesOutItsUndoMember) {
  RegisterObjectRecords();
  ChartDoc* d = Chart();
  HGLOBAL group;
  for (int i = 0; i < DocObjectTotal(d) && !group; ++i)
    if (PageObjGetKind(DocGetObject(d, i)) == OBJ_GROUP) group = DocGetObject(d, i);
  ASSERT_TRUE(group);
  HGLOBAL copy = PageObjClone(d, group, 0, 0, 1);
  ASSERT_TRUE(copy);
  std::vector<int> kept;
  // Each member is noted as kind * 10 plus its undo mark, so one comparison covers order, kind and
  // mark. The expected values end in 0: the copy itself is an undo copy, but its members are not
  // marked.
  for (HGLOBAL node(DataLock<GroupRecord>(PageObjGetData(copy))->members); node; node = HandleListNext(node))
    kept.push_back(PageObjGetKind(HandleListItem(node)) * 10 + PageObjIsUndoCopy(HandleListItem(node)));
  EXPECT_EQ(kept, (std::vector<int>{OBJ_FRAME * 10, OBJ_GROUP * 10}));
  PageObjFree(copy);
}

// Truncations and mutants of a saved chart: no crash or over-read, a box
// for each failure, and every block given back.
TEST_F(ObjectRecordsTest, DamagedChartsFailCleanly) {
  ChartDoc* d = Chart();
  const std::string good = Saved(d, "good.qdx");
  ASSERT_FALSE(good.empty());
  // The fixed seed makes the same damage on each run, so the index printed with a failure is
  // enough to reproduce it.
  std::mt19937 rng(19);
  for (int i = 0; i < 2000; ++i) {
    std::string b = good;
    if (i < 300) {
      // The first 300 rounds cut the file to between 0 and one less than its full size, so the
      // empty file can occur too.
      b.resize(rng() % good.size());
    } else {
      // Up to four bytes change, since positions may repeat. The first 1414 bytes stay as saved,
      // which lets the damage reach the parts behind them instead of being turned away at the
      // start.
      for (int e = 0; e < 4; ++e) b[1414 + rng() % (b.size() - 1414)] = static_cast<char>(rng());
    }
    const size_t blocks = win::GlobalBlockCount();
    // Made directly rather than through NewDoc, so that it can be deleted within the round and the
    // block counts before and after can be compared.
    ChartDoc* back = new ChartDoc;
    {
      BoxLog boxes;
      int ok = ReadNativeDocument(back, reinterpret_cast<const uint8_t*>(b.data()), b.size(), "X.QDX");
      // A damaged file may still read successfully, for example when the change hits a plain
      // value; what is required is that a failure shows a box.
      if (!ok) {
        EXPECT_GE(boxes.Boxes().size(), 1u) << i;
      }
    }
    // Contents are released whether or not the read succeeded, because a failed read may leave the
    // document partly filled.
    DocDeleteContents(back);
    delete back;
    ASSERT_EQ(win::GlobalBlockCount(), blocks) << i;
  }
}

// Opening names the document after the file with the native extension, in
// the file's own case; the title shown is upper case.
TEST_F(ObjectRecordsTest, OpeningNamesTheDocumentWithTheNativeExtension) {
  ChartDoc* d = NewDoc();
  const std::string image = ImageOf(d);
  const struct { const char* file; const char* title; const char* name; const char* shown; } cases[] = {
      {"Old Sales.zgx", "Old Sales.zgx", "Old Sales.QDX", "OLD SALES.QDX"},
      {"plain", "plain", "plain.QDX", "PLAIN.QDX"},
      {"Keep.qdx", "Keep.qdx", "Keep.qdx", "KEEP.QDX"},
  };
  for (const auto& c : cases) {
    const std::string dos = Put(c.file, image);
    ChartDoc* back = NewDoc();
    DocDeleteContents(back);
    char title[256];
    // The title goes in and comes out through the same buffer and may grow, as "plain" does to
    // "PLAIN.QDX", so the buffer needs room beyond the text put into it.
    std::strcpy(title, c.title);
    ASSERT_EQ(OpenDocumentFile(dos.c_str(), title, back), 1) << c.file;
    // The folder is what remains of the full path once the file name's length is taken off; adding
    // the expected name then gives the expected path.
    const std::string folder = dos.substr(0, dos.size() - std::strlen(c.file));
    EXPECT_EQ(std::string(back->path), folder + c.name);
    EXPECT_STREQ(title, c.shown);
  }
  // A folder's dot is no extension.
  ChartDoc* back = NewDoc();
  DocDeleteContents(back);
  char title[256] = "V2.DIR\\CHART";
  ASSERT_EQ(OpenDocumentFile(Put("x.zgx", image).c_str(), title, back), 1);
  // The dot in "V2.DIR" comes before the last backslash, so the name counts as having no extension
  // and gets one appended, where a plain search for the last dot would have cut it inside the
  // folder.
  EXPECT_STREQ(title, "V2.DIR\\CHART.QDX");
  // Missing, and too long to open uncut.
  for (const std::string& path : {Dos("missing.qdx"), std::string(300, 'a')}) {
    BoxLog boxes;
    EXPECT_EQ(OpenDocumentFile(path.c_str(), nullptr, back), 0);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // rfind with position 0 looks at the start alone, so this tests for a prefix; the path that
    // follows in the message is left out of the comparison.
    EXPECT_EQ(boxes.Texts()[0].rfind("Cannot open ", 0), 0u);
  }
}

// The predecessor's presentation of version 300000 reads in the current
// form without the objects off layer 0; its axes' older flag bits move.
TEST_F(ObjectRecordsTest, PredecessorPresentationLosesOtherLayers) {
  ChartDoc* d = NewDoc();
  // The fourth argument is the layer: the frame and the arc go on layer 1 and the axis on layer 0,
  // so one object of three is expected back.
  DocNewObject(d, OBJ_FRAME, 0, 1, 0);
  HGLOBAL axis = DocNewObject(d, OBJ_AXIS, 0, 0, 0);
  DocNewObject(d, OBJ_ARC, 0, 1, 0);
  std::string image = ImageOf(d);
  // The image opens with a 16-byte signature followed by an 8-byte version tag. Replacing those 24
  // bytes makes the reader treat the same body as the predecessor's.
  std::memcpy(&image[0], "4KRMZGPC-PRESENT", 16);
  std::memcpy(&image[16], "-V300000", 8);
  const std::string axis_record = RecordOf(axis);
  const size_t at = image.find(axis_record);
  ASSERT_NE(at, std::string::npos);
  image[at + 88 + 104] = 0x02 | 0x40;  // older bits: label format, axis flag 0
  ChartDoc* back = NewDoc();
  DocDeleteContents(back);
  ASSERT_EQ(ReadNativeDocument(back, reinterpret_cast<const uint8_t*>(image.data()), image.size(), "OLD.ZGX"), 1);
  ASSERT_EQ(DocObjectTotal(back), 1);
  HGLOBAL got = DocGetObject(back, 0);
  ASSERT_EQ(PageObjGetKind(got), OBJ_AXIS);
  DataLock<AxisRecord> a(PageObjGetData(got));
  EXPECT_EQ(a->autoscale & 0x0F, 0x0F);
  // The byte 0x42 is split on reading: its 0x40 arrives as bit 0 of flags, and its 0x02 as the
  // value 4 in labelFlags.
  EXPECT_EQ(a->flags & 0x3F, 0x01);
  EXPECT_EQ(a->labelFlags & 0x07, 0x04);
  // Under the document's own signature that version is refused; so is an
  // older predecessor form.
  struct Case { const char* sig; const char* tag; const char* box; };
  // The signature is judged together with the version: 300000 was accepted above under the
  // predecessor's signature and is refused here under the document's own. An unknown signature
  // gets its own message, whatever the tag says.
  const Case refused[] = {{"4KRMZCPC-DOCUMNT", "-V300000", "Incompatible file version."},
                          {"4KRMZGPC-PRESENT", "-V200005", "Incompatible file version."},
                          {"4KRMZGPC-PRESENT", "-V123456", "Incompatible file version."},
                          {"4KRMZCPC-GALLERY", "-V300001", "Unknown file format."}};
  for (const Case& c : refused) {
    std::memcpy(&image[0], c.sig, 16);
    std::memcpy(&image[16], c.tag, 8);
    ChartDoc* other = NewDoc();
    DocDeleteContents(other);
    BoxLog boxes;
    EXPECT_EQ(ReadNativeDocument(other, reinterpret_cast<const uint8_t*>(image.data()), image.size(), "X"), 0);
    ASSERT_EQ(boxes.Texts().size(), 1u) << c.tag;
    // Compares the first line of the message; without a line break, find returns npos and substr
    // takes the whole text.
    EXPECT_EQ(boxes.Texts()[0].substr(0, boxes.Texts()[0].find('\n')), c.box) << c.tag;
  }
}

// Equal number-format texts become one entry, and what named the second
// names the first.
TEST_F(ObjectRecordsTest, EqualNumberFormatsMergeAndRenumber) {
  ChartDoc* d = NewDoc();
  d->numberFormats = BuildDefaultNumberFormats();
  const int first = AddNumberFormat(&d->numberFormats, "0.000", 1, FALSE);
  const int second = AddNumberFormat(&d->numberFormats, "0.000", 1, FALSE);
  // Adding the same text twice must give two entries in the saved document; otherwise there would
  // be nothing for the reader to merge.
  ASSERT_NE(first, second);
  HGLOBAL axis = DocNewObject(d, OBJ_AXIS, 0, 0, 0);
  DataLock<AxisRecord>(PageObjGetData(axis))->attrs.numberFormat = static_cast<uint8_t>(second);
  std::string image = ImageOf(d);
  ChartDoc* back = NewDoc();
  DocDeleteContents(back);
  ASSERT_EQ(ReadNativeDocument(back, reinterpret_cast<const uint8_t*>(image.data()), image.size(), "X"), 1);
  // Indexes start at 0, so the second format was the last entry, and its index equals the list's
  // length after one entry is gone. With 10 default formats, first is 10, second is 11, and 12
  // entries shrink to 11.
  EXPECT_EQ(HandleListCount(back->numberFormats), second);
  EXPECT_EQ(DataLock<AxisRecord>(PageObjGetData(DocGetObject(back, 0)))->attrs.numberFormat, first);
}

}  // namespace
