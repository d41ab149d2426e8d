// Formats carried to the selection: the attribute switches on objects of
// every kind, axis parts, curve elements by their records or by the curve's
// own selected element, line changes through the pool, and Clear Format.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/SelectionFormat.h"
#include "dialogs/StyleDeltas.h"
#include "gfx/LineStylePool.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

// Each object made by Add is also put in the document's selection, so a test can call the
// selection-wide functions straight away. A test that adds several objects has all of them
// selected at once.
struct Page {
  ChartDoc doc;
  HGLOBAL Add(int kind) {
    HGLOBAL o = DocNewObject(&doc, kind, 0, 0, 0);
    HGLOBAL list = DocSelectionList(&doc);
    HandleListAppend(&list, o);
    // HandleListAppend works through the address of the local handle, so the result has to be
    // handed back to the document to take effect.
    DocSetSelectionList(&doc, list);
    return o;
  }
  // A destructor body runs before the members are destroyed, so doc is still whole while its
  // selection list is taken off it here.
  ~Page() {
    HGLOBAL list = DocSelectionList(&doc);
    HandleListRemove(&list, HGLOBAL());
    DocSetSelectionList(&doc, HGLOBAL());
  }
};

StyleAttrs Attrs(HGLOBAL o) {
  StyleAttrs a{};
  PageObjGetAttrs(o, &a);
  return a;
}

// The Fill switch's block and a frame style's, as the tool bar sends them.
StyleAttrs FillBlock(bool filled) {
  StyleAttrs b{};
  // The mask says which attribute the block carries and the flags give its value. With filled
  // false the mask bit stays set, so the block still asks for the fill to be switched off; a zero
  // mask would name no attribute at all.
  b.mask = kAttrFilled;
  b.flags = filled ? SA_FILLED : 0;
  return b;
}

// Selects one element by a record in the object's element list. A nonzero side is stored as 0x80
// in subKind, not as the number itself, while a point of -1 means no single point.
void AddElement(HGLOBAL object, int part, int series, int32_t point, int side = 0) {
  HGLOBAL block = GlobalAlloc(GHND, sizeof(HitRecord));
  {
    // The lock lives in its own block so that the record is released before its handle goes into
    // the list.
    DataLock<HitRecord> r(block);
    r->word = static_cast<uint16_t>(part);
    r->series = static_cast<int16_t>(series);
    r->point = point;
    r->subKind = side ? 0x80 : 0;
  }
  HGLOBAL list = PageObjGetElements(object);
  HandleListAppend(&list, block);
  PageObjSetElements(object, list);
}

// The other way to select an element: the key is written into the object's header and no element
// record is made. Here the side is stored as given.
void SetHeaderElement(HGLOBAL object, int part, int series, int32_t point, int side) {
  ObjectLock o(object);
  o->selKind = static_cast<uint16_t>(part);
  o->selSeries = static_cast<int16_t>(series);
  o->selPoint = point;
  o->selSide = static_cast<uint16_t>(side);
}

// The curve's overrides as (key, attribute mask) pairs.
struct Seen {
  ElementKey key;
  uint16_t mask;
  uint8_t line;
};
// Copies the overrides out in list order, so the result can be examined after the lock is gone. A
// curve without a list gives an empty vector, and null entries are skipped.
std::vector<Seen> Overrides(HGLOBAL curve) {
  std::vector<Seen> out;
  DataLock<CurveRecord> c(PageObjGetData(curve));
  CurvePtrArray* list = CurveOverrideList(c.get());
  for (size_t i = 0; list && i < list->items.size(); ++i)
    if (CElementOverride* o = OverrideAt(list, i))
      out.push_back({o->Key(), o->record.attrs.mask, o->record.attrs.lineStyle});
  return out;
}

TEST(AttributeSwitchTest, FillReachesEveryShapeAndLeavesGroupsAndPicturesAlone) {
  Page p;
  HGLOBAL rect = p.Add(OBJ_FRAME), polygon = p.Add(OBJ_POLYGON);
  HGLOBAL group = p.Add(OBJ_GROUP), picture = p.Add(OBJ_PICTURE);
  const StyleAttrs group_before = Attrs(group), picture_before = Attrs(picture);
  ASSERT_EQ(ApplyAttrsToSelection(&p.doc, FillBlock(true)), 1);
  EXPECT_TRUE(Attrs(rect).flags & SA_FILLED);
  EXPECT_TRUE(Attrs(polygon).flags & SA_FILLED);
  EXPECT_EQ(Attrs(group).flags, group_before.flags);
  EXPECT_EQ(Attrs(picture).flags, picture_before.flags);
  // The second call proves that a set mask bit with a clear flag removes the fill instead of
  // leaving it as it was.
  ApplyAttrsToSelection(&p.doc, FillBlock(false));
  EXPECT_FALSE(Attrs(rect).flags & SA_FILLED);
  EXPECT_FALSE(Attrs(polygon).flags & SA_FILLED);
}

TEST(AttributeSwitchTest, ACurveElementGetsAnOverrideWithItsKeyWhetherOrNotItHasRecords) {
  struct Case {
    bool records;
    const char* what;
  };
  for (const Case c : {Case{true, "an element record"}, Case{false, "the header only (a band or Tab)"}}) {
    SCOPED_TRACE(c.what);
    // A new page for each case keeps the override made by the first from satisfying the second.
    Page p;
    HGLOBAL curve = p.Add(OBJ_CURVE);
    if (c.records)
      AddElement(curve, 0, 2, -1, 1);
    else
      SetHeaderElement(curve, 0, 2, -1, 1);
    ApplyAttrsToSelection(&p.doc, FillBlock(true));
    const std::vector<Seen> seen = Overrides(curve);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, (ElementKey{0, 2, -1, 1}));
    // The mask must equal the fill bit exactly: an extra bit would make the override fix
    // attributes the user never touched.
    EXPECT_EQ(seen[0].mask, kAttrFilled);
  }
}

TEST(AttributeSwitchTest, AnAxisTakesTheBlockByItsSelectedPart) {
  Page p;
  HGLOBAL axis = p.Add(OBJ_AXIS);
  {
    DataLock<AxisRecord> a(PageObjGetData(axis));
    // Five different numbers show where a write lands. With part 3 selected, style 9 replaces 1
    // and 2 and leaves 3, 4 and 5, whereas the second colour goes to the axis's own block whatever
    // the part.
    a->gridMajorStyle = 1, a->gridMinorStyle = 2, a->tickMajorStyle = 3, a->tickMinorStyle = 4;
    a->attrs.lineStyle = 5;
  }
  AddElement(axis, 3, -1, -1);  // the grid
  StyleAttrs block{};
  block.mask = kAttrLineStyle | kAttrSecondColor;
  block.lineStyle = 9;
  block.secondColor = 0x123456;
  ApplyAttrsToAxis(axis, block);
  DataLock<AxisRecord> a(PageObjGetData(axis));
  const int styles[] = {a->gridMajorStyle, a->gridMinorStyle, a->tickMajorStyle, a->tickMinorStyle, a->attrs.lineStyle};
  EXPECT_EQ(std::vector<int>(std::begin(styles), std::end(styles)), (std::vector<int>{9, 9, 3, 4, 5}))
      << "only the grid styles change; the axis line keeps its own";
  const uint32_t second = a->attrs.secondColor;
  EXPECT_EQ(second, 0x123456u) << "the colour lands in the axis's own block";
  EXPECT_TRUE(a->attrs.mask & kAttrSecondColor);
}

class LineDeltaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    curve = page.Add(OBJ_CURVE);
    for (int32_t point : {1, 4, 7}) AddElement(curve, 0, 0, point);
  }
  LineStyleDelta Colour(COLORREF c) {
    LineStyleDelta d{};
    // Only the field named in mask1 is to change; the zeros in the rest of the delta are not
    // values to apply.
    d.mask1 = kLineColor;
    d.color = c;
    return d;
  }
  Page page;
  HGLOBAL curve;
};

TEST_F(LineDeltaTest, AColourOnThreePointsMakesThreeExactOverridesThatDifferOnlyInColour) {
  const int pool_before = page.doc.lineStyles->Count();
  ElementAttrs before{};
  {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    // Takes the attributes in effect at point 4 before it has an override, to compare with seen[1]
    // later.
    GetElementAttrs(&page.doc, c.get(), 0, 0, 4, 0, &before);
  }
  ASSERT_EQ(ApplyLineDeltaToSelection(&page.doc, Colour(RGB(255, 0, 0))), 1);
  const std::vector<Seen> seen = Overrides(curve);
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.key.series, 0);
    EXPECT_EQ(s.mask, kAttrLineStyle);
  }
  EXPECT_EQ(seen[0].key.point, 1);
  EXPECT_EQ(seen[2].key.point, 7);
  LineStyleRecord old_style, new_style;
  LineStyleToRecord(&old_style, DocGetLineStyle(&page.doc, before.attrs.lineStyle));
  LineStyleToRecord(&new_style, DocGetLineStyle(&page.doc, seen[1].line));
  EXPECT_EQ(new_style.color, RGB(255, 0, 0));
  // With the colour made equal, one comparison of the whole record covers every other field.
  new_style.color = old_style.color;
  EXPECT_EQ(std::memcmp(&new_style, &old_style, sizeof old_style), 0) << "only the colour differs";
  // The three overrides share one added pool entry, so the count rises by one and not by three.
  EXPECT_EQ(page.doc.lineStyles->Count(), pool_before + 1);

  EXPECT_EQ(ApplyLineDeltaToObject(curve, Colour(RGB(255, 0, 0))), 0) << "the same again changes nothing";
  EXPECT_EQ(page.doc.lineStyles->Count(), pool_before + 1);
}

TEST_F(LineDeltaTest, AFullPoolKeepsTheOldStyleAndReportsNoSuccess) {
  LineStyleRecord r;
  DefaultLineStyleRecord(&r);
  for (int i = page.doc.lineStyles->Count(); i < kMaxPoolEntries; ++i) {
    // Each width differs, for example 1005 for entry 5, so no record repeats an earlier one and
    // the pool really fills up to kMaxPoolEntries.
    r.width = static_cast<uint16_t>(1000 + i);
    ASSERT_GE(LineStylePoolAddRecord(r, page.doc.lineStyles.get()), 0);
  }
  // The curve from SetUp with its three points is still selected beside this arrow, so a message
  // for each failed change would give more than one box.
  HGLOBAL line = page.Add(OBJ_ARROW);
  const uint8_t had = Attrs(line).lineStyle;
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  boxes.Answer(IDOK);
  EXPECT_EQ(ApplyLineDeltaToSelection(&page.doc, Colour(RGB(1, 2, 3))), 0);
  EXPECT_EQ(Attrs(line).lineStyle, had);
  ASSERT_EQ(boxes.Boxes().size(), 1u) << "one message for the whole change";
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
  EXPECT_EQ(ApplyLineDeltaToIndex(&page.doc, had, Colour(RGB(1, 2, 3))), had);
}

TEST(ClearFormatTest, OnlyTheOverrideWithExactlyTheSelectedKeyGoes) {
  Page p;
  HGLOBAL curve = p.Add(OBJ_CURVE);
  {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(c.get());
    // Point -1 makes this the override for the whole of series 1. The selection below names point
    // 3 of that series, which inherits from it but has a different key.
    ASSERT_GE(FindOrAddOverride(0, 1, -1, 0, list), 0);  // series-wide
  }
  SetHeaderElement(curve, 0, 1, 3, 0);
  EXPECT_EQ(SelectedElementHasOverride(curve), 0) << "the series override is not the point's";
  EXPECT_EQ(ClearSelectedElementFormat(HWND()), 0);
  // Adds an override for point 3 itself, giving two in the list. Removing by the header's key must
  // then take that one and leave the series override.
  ASSERT_EQ(EnsureElementOverrides(curve), 1);
  ASSERT_EQ(Overrides(curve).size(), 2u);
  EXPECT_EQ(SelectedElementHasOverride(curve), 1);
  {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(c.get());
    RemoveElementOverride(CurveHeaderKey(curve), list);
  }
  const std::vector<Seen> left = Overrides(curve);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].key, (ElementKey{0, 1, -1, 0}));
}

}  // namespace
