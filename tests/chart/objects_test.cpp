/*
 * Creates page objects of each kind and checks their blocks, defaults, clones, hit records,
 * selectable elements and names, then makes allocations fail. An object is a 99-byte block, which
 * grows as hit records are added, with a second block for the data of its kind. That data may hold
 * handles of further blocks, which the object owns. Leaks are found by comparing the count of
 * global blocks before and after, so the count has to be taken once the document exists. Options
 * and injected faults are global state and are reset within the test that sets them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/DocStream.h"
#include "docio/ObjectRecords.h"
#include "gfx/FillStylePool.h"
#include "shell/AppOptions.h"
#include "win/base/Faults.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

const int kAllKinds[] = {OBJ_GRAPH, OBJ_TEXT,     OBJ_ARROW, OBJ_FRAME, OBJ_LEGEND,  OBJ_AXIS, OBJ_CURVE,
                         OBJ_BACKDROP, OBJ_POLYGON, OBJ_ARC, OBJ_PICTURE, OBJ_GROUP, OBJ_OLE};

struct Doc {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  ~Doc() { delete doc; }
};

// Makes a zeroed, movable block with the text and its terminator. The tests put its handle into a
// record, and freeing that record's object then frees the block too.
HGLOBAL BlockWith(const char* text) {
  HGLOBAL h = GlobalAlloc(GHND, std::strlen(text) + 1);
  DataLock<char> p(h);
  std::strcpy(p.get(), text);
  return h;
}

// A curve role stand-in that counts its live copies.
struct CountedItem : CurveArrayItem {
  static int live;
  int sheet;
  explicit CountedItem(int s) : sheet(s) { ++live; }
  ~CountedItem() override { --live; }
  std::unique_ptr<CurveArrayItem> Clone() const override { return std::make_unique<CountedItem>(sheet); }
  void WorksheetDeleted(int number) override {
    if (sheet > number) --sheet;
  }
};
int CountedItem::live = 0;

}  // namespace

TEST(PageObjects, EveryKindIsCreatedWithItsKindDataAndFreedWithoutLeftovers) {
  Doc d;
  // Counted after the document is made, so that its own blocks do not show up as leftovers.
  size_t before = win::GlobalBlockCount();
  for (int kind : kAllKinds) {
    SCOPED_TRACE(kind);
    HGLOBAL o = CreatePageObject(d.doc, kind, 2, 0, 0);
    ASSERT_TRUE(o);
    EXPECT_EQ(GlobalSize(o), 99u);
    EXPECT_EQ(PageObjGetKind(o), kind);
    EXPECT_EQ(PageObjGetPage(o), 2);
    // Exactly the visible flag: an undo count of 0 must not mark the object as a copy.
    EXPECT_EQ(PageObjGetFlags(o), OF_VISIBLE);
    EXPECT_EQ(PageObjGetDoc(o), d.doc);
    EXPECT_EQ(GlobalSize(PageObjGetData(o)), PageObjDataSize(kind));
    StyleAttrs attrs;
    ASSERT_TRUE(PageObjGetAttrs(o, &attrs));
    EXPECT_EQ(+attrs.mask, 0x0FFF);
    EXPECT_EQ(+attrs.frameValue, 90);
    EXPECT_EQ(+attrs.lineStyle, 0);
    EXPECT_TRUE(attrs.flags & SA_TRANSPARENT);
    PageObjFree(o);
  }
  // Fonts the defaults added stay with the document; nothing else is left.
  EXPECT_EQ(win::GlobalBlockCount(), before + HandleListCount(d.doc->fonts) * 2);
  EXPECT_EQ(LiveCurveArrays(), 0u);
}

TEST(PageObjects, KindWithoutDataIsRefusedBeforeAllocating) {
  Doc d;
  size_t before = win::GlobalBlockCount();
  // Kind 7 is missing from kAllKinds because it has no data. The unchanged count shows that no
  // block was kept.
  EXPECT_FALSE(CreatePageObject(d.doc, 7, 0, 0, 0));
  EXPECT_EQ(win::GlobalBlockCount(), before);
}

TEST(PageObjects, PlacedObjectsStartCentredOnThePageArea) {
  struct Case {
    int margin;
    // The origin is the middle of the area inside the margins, measured from that area's corner,
    // and the scales are half its size. On a 15840 x 12240 page, margins of 1440 leave 12960 x
    // 9360, so the halves are 6480 and 4680. Y is negative because it grows upwards from the top
    // edge.
    int x, y, sx, sy;
  } cases[] = {{0, 7920, -6120, 7920, 6120}, {1440, 6480, -4680, 6480, 4680}};
  for (const Case& c : cases) {
    Doc d;
    // The margins have to be set before the object is made, as its view is worked out at creation.
    d.doc->pageSetup.left = d.doc->pageSetup.right = d.doc->pageSetup.top = d.doc->pageSetup.bottom = c.margin;
    HGLOBAL o = CreatePageObject(d.doc, OBJ_TEXT, 0, 0, 0);
    ViewParams v;
    ASSERT_TRUE(PageObjGetViewParams(o, &v));
    EXPECT_EQ(+v.originX, c.x);
    EXPECT_EQ(+v.originY, c.y);
    EXPECT_EQ(+v.scaleX, c.sx);
    EXPECT_EQ(+v.scaleY, c.sy);
    EXPECT_EQ(+v.scaleZ, 0);
    EXPECT_EQ(+v.flags, 0);
    PageObjFree(o);
  }
}

TEST(PageObjects, AxisTitleTakesRedAndBlueWhateverTheDefaults) {
  Doc d;
  HGLOBAL o = CreatePageObject(d.doc, OBJ_AXIS, 0, 0, 0);
  DataLock<AxisRecord> a(PageObjGetData(o));
  // The title's attributes hold a reference into the document's pool of fill styles, so the
  // colours must be looked up there.
  const FillStyle* fill = GetArrayElement(a->titleAttrs.fillStyle, d.doc->fillStyles.get());
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(+fill->color, RGB(255, 0, 0));
  EXPECT_EQ(+fill->secondColor, RGB(0, 0, 255));
  EXPECT_EQ(+a->titleAttrs.secondColor, RGB(0, 0, 255));
  EXPECT_EQ(+a->titleAttrs.shadowColor, RGB(0, 0, 0));
  EXPECT_EQ(+a->titleAttrs.mask, 0x0007);
  EXPECT_TRUE(a->attrs.mask & 0x0004);
}

// The object's file record as it would be written on `page`.
std::string RecordOnPage(HGLOBAL object, int page) {
  const int16_t was = PageObjGetPage(object);
  // The page is part of the record. Writing original and clone as if on the same page keeps it
  // from showing up as a difference.
  ObjectLock(object)->page = static_cast<int16_t>(page);
  int32_t size = 0;
  std::string out;
  // The first pass has no stream and only adds up the size. The second writes into a buffer of
  // exactly that size and must report the same number of bytes. An empty string means that either
  // pass failed.
  if (WriteObjectRecord(nullptr, object, &size, kStreamCount)) {
    out.assign(static_cast<size_t>(size), '\0');
    DocStream s;
    s.memory = {reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<uint8_t*>(out.data()) + size};
    int32_t written = 0;
    if (!WriteObjectRecord(&s, object, &written, kStreamMemory) || written != size) out.clear();
  }
  // Put back on failure as well, so the object is left as it was found.
  ObjectLock(object)->page = was;
  return out;
}

// A clone is the object read back from its file record: written again it
// gives the same bytes, the owned blocks are copies of their own, and it
// outlives its original.
TEST(PageObjects, CloneCopiesTheRecordAndOwnsItsOwnBlocks) {
  // Cloning and RecordOnPage both go through the file records, so these must be registered first.
  RegisterObjectRecords();
  Doc d;
  for (int kind : kAllKinds) {
    // An OLE object's record is written by the OLE client, which is not here.
    if (kind == OBJ_OLE) continue;
    SCOPED_TRACE(kind);
    HGLOBAL o = CreatePageObject(d.doc, kind, 1, 0, 0);
    HGLOBAL data = PageObjGetData(o);
    size_t roles = 0;
    {
      // The lock ends with this scope, before the data handle is passed on to the role and clone
      // calls.
      DataLock<uint8_t> p(data);
      if (kind == OBJ_TEXT) {
        auto* t = reinterpret_cast<TextRecord*>(p.get());
        t->textData.text = BlockWith("Hello").Word();
        t->textData.runs = BlockWith("runs").Word();
        t->textData.length = 5;
        t->textData.count2 = 4;
      } else if (kind == OBJ_AXIS) {
        auto* a = reinterpret_cast<AxisRecord*>(p.get());
        a->title.text = BlockWith("Title").Word();
        a->title.length = 5;
      } else if (kind == OBJ_GRAPH) {
        // Left at 0, the original would write 0 and its clone 480, and the byte comparison would
        // fail.
        reinterpret_cast<GraphRecord*>(p.get())->frameThickness = 480;  // what a read settles 0 to
      } else if (kind == OBJ_GROUP) {
        auto* g = reinterpret_cast<GroupRecord*>(p.get());
        // A null handle is an empty list. Appending sets it to the first node, and the group then
        // owns the list and the member in it.
        HGLOBAL members;
        HandleListAppend(&members, CreatePageObject(d.doc, OBJ_FRAME, 1, 0, 0));
        g->members = members.Word();
      } else if (kind == OBJ_PICTURE) {
        // The metafile text has 13 characters and its terminator, which makes 14 bytes.
        reinterpret_cast<PictureObjectRecord*>(p.get())->size = 14;
      }
    }
    if (kind == OBJ_CURVE) {
      // Its roles as a graph command gives them, one list a side.
      BuildCurveRoles(data, -1, 0);
      BuildCurveRoles(data, -1, 1);
      roles = CurveArrayFromId(DataLock<CurveRecord>(data)->roles[0])->items.size();
      ASSERT_GT(roles, 0u);
    }
    if (kind == OBJ_PICTURE) {
      // The metafile handle lies in the object's own block, not in the data of its kind, so it
      // needs the other lock.
      ObjectLock h(o);
      h->metafile = BlockWith("metafile bits").Word();
    }
    const std::string before = RecordOnPage(o, 3);
    ASSERT_FALSE(before.empty());
    // Any undo number other than 0 makes an undo copy, and PageObjIsUndoCopy answers 1 for the 5
    // given here.
    HGLOBAL copy = PageObjClone(d.doc, o, 3, 0, 5);
    ASSERT_TRUE(copy);
    EXPECT_EQ(PageObjGetPage(copy), 3);
    EXPECT_EQ(PageObjIsUndoCopy(copy), 1);
    EXPECT_NE(PageObjGetData(copy), data);
    // The original goes before the clone is examined, so a block shared by the two would be gone
    // by then.
    PageObjFree(o);
    {
      const std::string again = RecordOnPage(copy, 3);
      // Finds the first byte that differs, so a failure message can tell where the records part.
      size_t at = 0;
      while (at < again.size() && at < before.size() && again[at] == before[at]) ++at;
      EXPECT_TRUE(again == before) << again.size() << " " << before.size() << " at " << at;
    }
    {
    DataLock<uint8_t> p(PageObjGetData(copy));
    if (kind == OBJ_TEXT) {
      auto* t = reinterpret_cast<TextRecord*>(p.get());
      // The stored length of 5 leaves out the terminator, yet the cloned text must still end in
      // one. The runs are compared by their count of 4 instead.
      EXPECT_STREQ(DataLock<char>(HGLOBAL(t->textData.text)).get(), "Hello");
      EXPECT_EQ(std::string(DataLock<char>(HGLOBAL(t->textData.runs)).get(), 4), "runs");
    } else if (kind == OBJ_AXIS) {
      EXPECT_STREQ(DataLock<char>(HGLOBAL(reinterpret_cast<AxisRecord*>(p.get())->title.text)).get(), "Title");
    } else if (kind == OBJ_CURVE) {
      auto* c = reinterpret_cast<CurveRecord*>(p.get());
      ASSERT_NE(CurveArrayFromId(c->roles[0]), nullptr);
      EXPECT_EQ(CurveArrayFromId(c->roles[0])->items.size(), roles);
    } else if (kind == OBJ_GROUP) {
      auto* g = reinterpret_cast<GroupRecord*>(p.get());
      // The clone's group must name the document it was cloned into, and its member must be a live
      // object of its own.
      EXPECT_EQ(+g->document, d.doc->id);
      EXPECT_EQ(PageObjGetKind(HandleListItem(HGLOBAL(g->members))), OBJ_FRAME);
    } else if (kind == OBJ_PICTURE) {
      EXPECT_STREQ(DataLock<char>(PageObjGetMetafile(copy)).get(), "metafile bits");
    }
    }
    PageObjFree(copy);
  }
  EXPECT_EQ(LiveCurveArrays(), 0u);
}

TEST(PageObjects, HitRecordsStopAtTheSixtyFourKilobyteBlock) {
  Doc d;
  HGLOBAL o = CreatePageObject(d.doc, OBJ_CURVE, 0, 0, 0);
  for (int i = 0; i < kMaxHitRecords; ++i)
    ASSERT_EQ(AppendHitRecord(o, i, -i, 16, 0, i & 1, 0, i % 3, i), 1) << i;
  // A record takes 14 bytes, so 4674 of them after the 99-byte head make 65535. One more would
  // give 65549, past the 64 KB limit, and is refused with 0.
  EXPECT_EQ(kMaxHitRecords, 4674);
  EXPECT_EQ(AppendHitRecord(o, 0, 0, 16, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(PageObjHitCount(o), 4674);
  EXPECT_EQ(GlobalSize(o), 99u + 14u * 4674u);
  {
    ObjectLock h(o);
    EXPECT_EQ(+h.Hits()[4673].point, 4673);
    // Record 4673 is odd and was added for side 1, which is kept as the top bit of subKind.
    EXPECT_EQ(+h.Hits()[4673].subKind, 0x80);
    EXPECT_EQ(+h.Hits()[1000].y, -1000);
  }
  // Clearing must shrink the block as well as reset the count.
  ClearHitRecords(o);
  EXPECT_EQ(PageObjHitCount(o), 0);
  EXPECT_EQ(GlobalSize(o), 99u);
  PageObjFree(o);
}

TEST(PageObjects, CurveElementsNumberAllSeriesThenEachSeriesPerSide) {
  Doc d;
  HGLOBAL c = CreatePageObject(d.doc, OBJ_CURVE, 0, 0, 0);
  // One series on one side gives a single element, since choosing the series and choosing all of
  // them would be the same.
  AppendHitRecord(c, 0, 0, 16, 0, 0, 0, 0, 0);
  EXPECT_EQ(PageObjElementCount(c), 1);
  EXPECT_TRUE(SelectElement(HWND(), c, 0));
  EXPECT_FALSE(SelectElement(HWND(), c, 1));

  for (int s = 1; s < 3; ++s) AppendHitRecord(c, 0, 0, 16, 0, 0, 0, s, 0);
  for (int s = 0; s < 2; ++s) AppendHitRecord(c, 0, 0, 16, 0, 1, 0, s, 0);
  // Side 0 has series 0 to 2 and side 1 has series 0 and 1. Each side adds one element for all its
  // series, so the count is (1 + 3) + (1 + 2) = 7.
  EXPECT_EQ(PageObjElementCount(c), 7);
  struct Case {
    // Series -1 stands for all series of the side. Element 4 is therefore the whole of side 1, and
    // 5 is its series 0.
    int element, side, series;
  } cases[] = {{0, 0, -1}, {1, 0, 0}, {3, 0, 2}, {4, 1, -1}, {5, 1, 0}, {6, 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.element);
    ASSERT_TRUE(SelectElement(HWND(), c, k.element));
    ObjectLock h(c);
    EXPECT_EQ(+h->selSide, k.side);
    EXPECT_EQ(+h->selSeries, k.series);
    // Choosing an element picks a whole series or side, so no single point may stay selected.
    EXPECT_EQ(+h->selPoint, -1);
    EXPECT_EQ(PageObjSelectedElement(c), k.element);
    EXPECT_EQ(CurveSelectionOnOutput(c), k.side);
  }
  EXPECT_FALSE(SelectElement(HWND(), c, 7));
  EXPECT_FALSE(SelectElement(HWND(), c, -1));
  PageObjFree(c);
}

TEST(PageObjects, AxisOffersItsTitleOnlyWhenItHasOne) {
  Doc d;
  HGLOBAL a = CreatePageObject(d.doc, OBJ_AXIS, 0, 0, 0);
  EXPECT_EQ(PageObjElementCount(a), 2);
  EXPECT_FALSE(SelectElement(HWND(), a, 2));
  ASSERT_TRUE(SelectElement(HWND(), a, 0));
  EXPECT_EQ(PageObjGetDisplayKind(a), DISPLAY_AXIS_LABELS);
  {
    DataLock<AxisRecord> r(PageObjGetData(a));
    // The length alone decides whether the title is offered; no text block is needed for it.
    r->title.length = 5;
  }
  EXPECT_EQ(PageObjElementCount(a), 3);
  ASSERT_TRUE(SelectElement(HWND(), a, 2));
  EXPECT_EQ(PageObjSelectedElement(a), 2);
  EXPECT_EQ(PageObjGetDisplayKind(a), DISPLAY_AXIS_TITLE);
  PageObjFree(a);
}

TEST(PageObjects, UndoCopiesAndHiddenObjectsHaveNoElements) {
  Doc d;
  HGLOBAL copy = CreatePageObject(d.doc, OBJ_TEXT, 0, 0, 1);
  EXPECT_EQ(PageObjGetDisplayKind(copy), DISPLAY_UNDO_COPY);
  EXPECT_EQ(PageObjSelectedElement(copy), -1);
  EXPECT_FALSE(SelectElement(HWND(), copy, 0));
  HGLOBAL hidden = CreatePageObject(d.doc, OBJ_FRAME, 0, 0, 0);
  // Clearing the flags takes away OF_VISIBLE, which leaves the object no element to select.
  PageObjSetFlags(hidden, 0);
  EXPECT_EQ(PageObjElementCount(hidden), 0);
  EXPECT_FALSE(SelectElement(HWND(), hidden, 0));
  PageObjFree(copy);
  PageObjFree(hidden);
}

TEST(PageObjects, DisplayKindsAndNames) {
  Doc d;
  struct Case {
    int kind;
    // An offset of -1 leaves the data as created, so those rows check the kind shown for a new
    // object.
    int offset, value;  // a byte of the kind data that refines the kind
    int display;
    const char* name;
  } cases[] = {
      {OBJ_TEXT, -1, 0, OBJ_TEXT, "caption"},
      {OBJ_TEXT, offsetof(TextRecord, bulleted), 1, DISPLAY_BULLETED, "bulleted text"},
      {OBJ_TEXT, offsetof(TextRecord, title), 1, DISPLAY_TITLE, "title"},
      {OBJ_ARROW, offsetof(ArrowRecord, headStyle), 1, OBJ_ARROW, "arrow"},
      {OBJ_ARROW, -1, 0, DISPLAY_LINE, "line"},
      {OBJ_POLYGON, -1, 0, DISPLAY_BEZIER, "bezier curve"},
      {OBJ_POLYGON, offsetof(PolygonRecord, shape), 1, DISPLAY_POLYLINE, "polyline"},
      {OBJ_POLYGON, offsetof(PolygonRecord, shape), 2, OBJ_POLYGON, "polygon"},
      {OBJ_ARC, -1, 0, OBJ_ARC, "arc"},
      {OBJ_ARC, offsetof(ArcRecord, shape), 4, DISPLAY_CIRCLE, "circle"},
      {OBJ_AXIS, -1, 0, DISPLAY_AXIS, "axis"},
      {OBJ_CURVE, -1, 0, OBJ_CURVE, "data"},
      {OBJ_OLE, -1, 0, OBJ_OLE, "object"},
      {OBJ_BACKDROP, -1, 0, OBJ_BACKDROP, "backdrop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL o = CreatePageObject(d.doc, c.kind, 0, 0, 0);
    if (c.offset >= 0) {
      DataLock<uint8_t> p(PageObjGetData(o));
      p.get()[c.offset] = static_cast<uint8_t>(c.value);
      // With both bytes set, the title must win over the bulleted text.
      if (c.kind == OBJ_TEXT && c.display == DISPLAY_TITLE) p.get()[offsetof(TextRecord, bulleted)] = 1;
    }
    EXPECT_EQ(PageObjGetDisplayKind(o), c.display);
    char name[64];
    EXPECT_EQ(PageObjGetName(o, name, sizeof name), 1);
    EXPECT_STREQ(name, c.name);
    PageObjFree(o);
  }
  HGLOBAL group = CreatePageObject(d.doc, OBJ_GROUP, 0, 0, 0);
  // The buffer starts non-empty to show that a failed lookup clears it.
  char name[8] = "x";
  EXPECT_EQ(PageObjGetName(group, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  PageObjFree(group);
}

TEST(PageObjects, CreationTakesTheElementDefaultsOfItsKind) {
  Doc d;
  AppOptions options{};
  SetDefaultOptions(&options);
  options.textColors[ELEM_DATA] = RGB(0, 128, 0);
  options.paragraphs[ELEM_DATA].alignment = 3;
  // The global points to a local variable, so it has to be reset before this test returns. It is
  // needed just while the two objects are made, since they take their defaults at creation.
  g_appOptions = &options;
  HGLOBAL curve = CreatePageObject(d.doc, OBJ_CURVE, 0, 0, 0);
  HGLOBAL axis = CreatePageObject(d.doc, OBJ_AXIS, 0, 0, 0);
  g_appOptions = nullptr;

  FontRecord font;
  COLORREF color;
  // The curve's data is read here as bare StyleAttrs, which requires the attributes to stay at the
  // start of CurveRecord.
  ASSERT_TRUE(DocGetFont(d.doc, DataLock<StyleAttrs>(PageObjGetData(curve))->font, &font, &color));
  EXPECT_EQ(+font.lfHeight, 280);
  EXPECT_EQ(color, RGB(0, 128, 0));
  {
    DataLock<AxisRecord> a(PageObjGetData(axis));
    EXPECT_EQ(+a->majorTickLength, 14);
    EXPECT_EQ(+a->minorTickLength, 7);
    EXPECT_EQ(+a->labelDistance, 16);
    EXPECT_EQ(+a->titleDistance, 0);
    FontRecord title;
    ASSERT_TRUE(DocGetFont(d.doc, a->titleAttrs.font, &title, nullptr));
    // Title and labels take their fonts from different element defaults, hence 320 here and 280
    // below.
    EXPECT_EQ(+title.lfHeight, 320);
    FontRecord labels;
    ASSERT_TRUE(DocGetFont(d.doc, a->attrs.font, &labels, nullptr));
    EXPECT_EQ(+labels.lfHeight, 280);
  }
  {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    EXPECT_EQ(+c->attrs.paragraph.alignment, 3);
  }
  PageObjFree(curve);
  PageObjFree(axis);
}

// Every allocation of creating and cloning in turn fails: the call answers 0
// after "Insufficient memory", nothing is left over and the original stands.
TEST(PageObjects, OutOfMemoryLeavesNothingBehind) {
  RegisterObjectRecords();
  Doc d;
  HGLOBAL text = CreatePageObject(d.doc, OBJ_TEXT, 0, 0, 0);
  {
    DataLock<TextRecord> t(PageObjGetData(text));
    t->textData.text = BlockWith("Hello").Word();
    t->textData.runs = BlockWith("runs").Word();
  }
  HGLOBAL group = CreatePageObject(d.doc, OBJ_GROUP, 0, 0, 0);
  {
    DataLock<GroupRecord> g(PageObjGetData(group));
    HGLOBAL members;
    HandleListAppend(&members, CreatePageObject(d.doc, OBJ_FRAME, 0, 0, 0));
    // With two members, a fault can strike after the first has been cloned, and that finished
    // member must be freed too.
    HandleListAppend(&members, CreatePageObject(d.doc, OBJ_ARC, 0, 0, 0));
    g->members = members.Word();
  }
  for (HGLOBAL original : {text, group}) {
    // Fails the first allocation, then the second, and so on, until a clone succeeds because it
    // needs fewer than nth. The loop thus covers each allocation without knowing how many there
    // are.
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(nth);
      size_t before = win::GlobalBlockCount();
      win::test::MessageBoxRecorder boxes;
      boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
      win::faults::FailNth(win::faults::Kind::Global, nth);
      HGLOBAL copy = PageObjClone(d.doc, original, 0, 0, 1);
      // Reset at once, or a fault not yet reached would strike a later allocation outside the
      // clone.
      win::faults::Reset();
      if (copy) {
        PageObjFree(copy);
        EXPECT_EQ(win::GlobalBlockCount(), before);
        break;
      }
      EXPECT_EQ(win::GlobalBlockCount(), before);
      ASSERT_FALSE(boxes.Boxes().empty());
      EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
    }
  }
  EXPECT_STREQ(DataLock<char>(HGLOBAL(DataLock<TextRecord>(PageObjGetData(text))->textData.text)).get(), "Hello");
  PageObjFree(text);
  PageObjFree(group);

  // Both blocks of a curve, then its list entry.
  struct Fault {
    win::faults::Kind kind;
    int nth;
  } faults[] = {{win::faults::Kind::Global, 1}, {win::faults::Kind::Global, 2}, {win::faults::Kind::New, 1}};
  // The third fault comes when both blocks exist and the list has to grow, so they must be freed
  // again and the object must not be listed. Exactly one message box may appear in each case.
  for (const Fault& f : faults) {
    size_t before = win::GlobalBlockCount();
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    win::faults::FailNth(f.kind, f.nth);
    EXPECT_FALSE(DocNewObject(d.doc, OBJ_CURVE, 0, 0, 0));
    win::faults::Reset();
    EXPECT_EQ(win::GlobalBlockCount(), before);
    EXPECT_EQ(DocObjectTotal(d.doc), 0);
    EXPECT_EQ(LiveCurveArrays(), 0u);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
}
