// Reference visitors and the purges: which references are visited, in which
// order, what is written back, and what survives a purge.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/StyleRefs.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {

// Line styles told apart by their width: entry i is 100 + i twips wide.
void FillLinePool(ChartDoc* doc, int count) {
  LineStyleRecord r;
  DefaultLineStyleRecord(&r);
  // Starts at the current count because a new document already has styles; entry 0 therefore keeps
  // its own width. The check that each record lands at position i makes the widths usable as
  // names: 103 is always the style first stored at 3.
  for (int i = doc->lineStyles->Count(); i < count; ++i) {
    r.width = static_cast<uint16_t>(100 + i);
    ASSERT_EQ(LineStylePoolAddRecord(r, doc->lineStyles.get()), i);
  }
}

// The style is used without a null check, so the index must name an existing entry.
int LineWidthAt(ChartDoc* doc, int index) { return DocGetLineStyle(doc, index)->width; }

// With inserted false the object is created without joining the document's object list, as a group
// member needs. The attributes are read, changed and written back whole, so only the line byte
// differs.
HGLOBAL NewWithLine(ChartDoc* doc, int kind, uint8_t line, bool inserted = true) {
  HGLOBAL o = inserted ? DocNewObject(doc, kind, 0, 0, 0) : CreatePageObject(doc, kind, 0, 0, 0);
  StyleAttrs a;
  PageObjGetAttrs(o, &a);
  a.lineStyle = line;
  PageObjSetAttrs(o, a);
  return o;
}

int LineOf(HGLOBAL o) {
  StyleAttrs a;
  PageObjGetAttrs(o, &a);
  return a.lineStyle;
}

// Records each visited index.
int Collect(StyleRef* ref, void* out) {
  static_cast<std::vector<int>*>(out)->push_back(ref->index);
  // Returning 1 lets the visit go on to the next reference, and since no write-back flag is set
  // the index stays as it is.
  return 1;
}

void AddMember(HGLOBAL group, HGLOBAL member) {
  DataLock<GroupRecord> g(PageObjGetData(group));
  HGLOBAL list(g->members);
  HandleListAppend(&list, member);
  // The append may change the list handle, so the group's stored word is refreshed from it.
  g->members = list.Word();
}

TEST(StylePurgeTest, UnusedEntriesGoFromTheLastDownAndTheRestMoveDown) {
  ChartDoc doc;
  FillLinePool(&doc, 7);
  std::vector<HGLOBAL> objects;
  // Entries 2 and 5 are left unused. Dropping them moves 3 to 2, 4 to 3 and 6 to 4, because an
  // index falls by the number of unused entries below it.
  for (uint8_t line : {0, 1, 3, 4, 6}) objects.push_back(NewWithLine(&doc, OBJ_FRAME, line));
  // A picture's block is written back like any other.
  objects.push_back(NewWithLine(&doc, OBJ_PICTURE, 6));
  PurgeUnusedLineStyles(&doc);
  ASSERT_EQ(doc.lineStyles->Count(), 5);
  const int want[] = {0, 1, 2, 3, 4, 4};
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(LineOf(objects[i]), want[i]) << i;
  const int widths[] = {20, 101, 103, 104, 106};  // entry 0 is the document's own
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LineWidthAt(&doc, i), widths[i]) << i;
}

TEST(StylePurgeTest, AxisTicksGridsAndTitleAreReferences) {
  ChartDoc doc;
  FillLinePool(&doc, 8);
  HGLOBAL axis = DocNewObject(&doc, OBJ_AXIS, 0, 0, 0);
  {
    DataLock<AxisRecord> a(PageObjGetData(axis));
    // Each field gets its own number, falling from 7 to 2 in the order of the visit, so the
    // collected list shows both which fields were reached and when. Entries 0 and 1 stay unused.
    a->attrs.lineStyle = 7;
    a->tickMajorStyle = 6;
    a->tickMinorStyle = 5;
    a->titleAttrs.lineStyle = 4;
    a->gridMajorStyle = 3;
    a->gridMinorStyle = 2;
  }
  std::vector<int> seen;
  VisitLineStyleRefs(axis, 0, 0, Collect, &seen);
  EXPECT_EQ(seen, (std::vector<int>{7, 6, 5, 4, 3, 2})) << "own block, ticks, title, grids";
  PurgeUnusedLineStyles(&doc);  // 0 and 1 go
  DataLock<AxisRecord> a(PageObjGetData(axis));
  EXPECT_EQ(a->attrs.lineStyle, 5);
  EXPECT_EQ(a->tickMajorStyle, 4);
  EXPECT_EQ(a->gridMinorStyle, 0);
  // Width 102 belonged to entry 2, so even the document's first style is dropped when nothing
  // refers to it, and each remaining index falls by two.
  EXPECT_EQ(LineWidthAt(&doc, 0), 102);
}

TEST(StyleVisitTest, GroupMembersComeBeforeTheGroupsOwnBlock) {
  ChartDoc doc;
  FillLinePool(&doc, 5);
  HGLOBAL outer = NewWithLine(&doc, OBJ_GROUP, 4);
  HGLOBAL inner = NewWithLine(&doc, OBJ_GROUP, 3, false);
  // The line numbers are chosen to match the expected order: the frame in outer is 1, the frame in
  // inner is 2, inner itself is 3 and outer is 4.
  AddMember(outer, NewWithLine(&doc, OBJ_FRAME, 1, false));
  AddMember(inner, NewWithLine(&doc, OBJ_FRAME, 2, false));
  AddMember(outer, inner);
  std::vector<int> seen;
  EXPECT_EQ(VisitAllLineStyleRefs(&doc, 0, 0, Collect, &seen), 1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(StyleVisitTest, GroupNestingIsBounded) {
  ChartDoc doc;
  HGLOBAL top = DocNewObject(&doc, OBJ_GROUP, 0, 0, 0);
  HGLOBAL at = top;
  // Builds a chain twice as deep as the limit. As members are visited before a group's own block,
  // the visit stops on the way down and has not yet reported a single index.
  for (int depth = 0; depth < 2 * kMaxGroupDepth; ++depth) {
    HGLOBAL next = CreatePageObject(&doc, OBJ_GROUP, 0, 0, 0);
    AddMember(at, next);
    at = next;
  }
  std::vector<int> seen;
  EXPECT_EQ(VisitAllLineStyleRefs(&doc, 0, 0, Collect, &seen), 0) << "too deep: the visit stops";
  EXPECT_TRUE(seen.empty());
}

// The order of the fields matters: the curve needs the document and the lock needs the curve. They
// are destroyed in reverse, so the lock is released first. The record stays locked for the whole
// test, and changes made by a visit can be read directly through it.
struct CurveFixture {
  ChartDoc doc;
  HGLOBAL curve = DocNewObject(&doc, OBJ_CURVE, 0, 0, 0);
  DataLock<CurveRecord> record{PageObjGetData(curve)};
  CurvePtrArray* List() { return CurveOverrideList(record.get()); }
  CElementOverride* Override(int part, int series, int32_t point) {
    return OverrideAt(List(), FindOrAddOverride(part, series, point, 0, List()));
  }
};

TEST(StyleVisitTest, AColourOnlyOverrideKeepsItsLineByteUnlessTheAllFlagAsksForTheEffectiveStyle) {
  CurveFixture f;
  FillLinePool(&f.doc, 4);
  f.record->attrs.lineStyle = 2;
  CElementOverride* point = f.Override(0, 0, 5);
  point->record.attrs.mask = kAttrShadowColor;
  point->record.attrs.lineStyle = 3;  // not set by the mask
  IndexMap map(&f.doc, &f.doc);
  // The map reverses the four indexes, so 2 becomes 1 and 3 would become 0. The curve's line is
  // renumbered, while the override's 3 stays because its mask does not claim the line.
  for (int j = 0; j < 4; ++j) IndexMapAdd(j, 3 - j, &map);
  VisitAllLineStyleRefs(&f.doc, 0, 0, RenumberStyleRef, &map);
  EXPECT_EQ(point->record.attrs.lineStyle, 3);
  EXPECT_EQ(f.record->attrs.lineStyle, 1);

  // The formatting commands visit the selected point with the all flag.
  HitRecord selected{0, 0, 0, 0, 5, 0, 0};
  HGLOBAL block = GlobalAlloc(GHND, sizeof selected);
  *DataLock<HitRecord>(block) = selected;
  HGLOBAL elements = HGLOBAL();
  HandleListAppend(&elements, block);
  PageObjSetElements(f.curve, elements);
  std::vector<int> seen;
  // Limited to the selected element, the visit finds nothing without the all flag. With it the
  // answer is 1, the curve's line after renumbering, and not the unused 3 stored in the override.
  VisitLineStyleRefs(f.curve, 1, 0, Collect, &seen);
  EXPECT_TRUE(seen.empty()) << "the override does not set the line";
  VisitLineStyleRefs(f.curve, 1, 1, Collect, &seen);
  EXPECT_EQ(seen, (std::vector<int>{1})) << "the point's effective line is the curve's";
}

TEST(StylePurgeTest, CharacterSymbolFontsAndCellStyleFontsAreReferences) {
  CurveFixture f;
  FontRecord font;
  InitDefaultFont(&font);
  const int b = HandleListCount(f.doc.fonts);  // the objects' own fonts come first
  for (int i = 0; i < 4; ++i) {
    // Different heights, 200 to 203, make each call add a font instead of finding an earlier one,
    // so they take positions b to b + 3.
    font.lfHeight = static_cast<int16_t>(200 + i);
    uint8_t index;
    ASSERT_TRUE(DocFindOrAddFont(&f.doc, &index, font, 0));
  }
  // b and b + 1 are unused; b + 2 is a character symbol's, b + 3 a cell style's.
  f.record->symbolWord =
      static_cast<uint16_t>(((b + 2) << kSymbolFontShift) | (kSymbolCharacter << kSymbolClassShift) | 'x');
  CElementOverride* o = f.Override(0, 1, -1);
  // The element mask marks the symbol as set by this override; its font index sits inside the
  // symbol word and has to be renumbered there without disturbing the other bits.
  o->record.elementMask = kElemSymbol;
  o->record.symbolWord = f.record->symbolWord;
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  int at = 0;
  ASSERT_TRUE(DocAddWorksheet(&f.doc, &at, ws, "Data"));
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 0, 1, 0, 1, b + 3, kPropFont));
  PurgeUnusedFonts(&f.doc);
  // The fonts at b and b + 1 go, so b + 2 moves to b and b + 3 to b + 1. Height 203 at the end
  // confirms that the cell style still reaches the font it was given.
  ASSERT_EQ(HandleListCount(f.doc.fonts), b + 2);
  EXPECT_EQ((f.record->symbolWord & kSymbolFontMask) >> kSymbolFontShift, b);
  EXPECT_EQ((o->record.symbolWord & kSymbolFontMask) >> kSymbolFontShift, b);
  int cell_font = -1;
  ASSERT_TRUE(GetCellFormat(ws, 0, 0, 0, kPropFont, &cell_font));
  EXPECT_EQ(cell_font, b + 1) << "the font only a cell style uses survives";
  FontRecord kept;
  DocGetFont(&f.doc, b + 1, &kept, nullptr);
  EXPECT_EQ(kept.lfHeight, 203);
}

TEST(StyleVisitTest, ANewPictureIndexGoesThroughANewFillStyle) {
  ChartDoc doc;
  FillStyleRecord picture;
  DefaultFillStyleRecord(&picture);
  picture.kind = 16;
  picture.pattern = 0;  // picture 0
  const int old_fill = FillStylePoolAddRecord(picture, doc.fillStyles.get());
  HGLOBAL frame = DocNewObject(&doc, OBJ_FRAME, 0, 0, 0);
  StyleAttrs a;
  PageObjGetAttrs(frame, &a);
  a.fillStyle = static_cast<uint8_t>(old_fill);
  PageObjSetAttrs(frame, a);
  IndexMap map(&doc, &doc);
  // A picture index is kept in the fill style's pattern, not in the object. Changing 0 to 1 in
  // place would alter every user of that style, so the frame is moved to an added style and the
  // old one is left alone.
  IndexMapAdd(0, 1, &map);
  EXPECT_EQ(VisitPictureRefs(frame, 0, 1, 0, RenumberStyleRef, &map), 1);
  PageObjGetAttrs(frame, &a);
  ASSERT_NE(a.fillStyle, old_fill);
  EXPECT_EQ(DocGetFillStyle(&doc, a.fillStyle)->pattern, 1);
  EXPECT_EQ(DocGetFillStyle(&doc, old_fill)->pattern, 0) << "the old fill stays for the purge";
  PurgeUnusedFillStyles(&doc);
  EXPECT_EQ(doc.fillStyles->Count(), 1);
  // The attributes are read again because the purge renumbers the frame's fill index.
  PageObjGetAttrs(frame, &a);
  EXPECT_EQ(DocGetFillStyle(&doc, a.fillStyle)->pattern, 1);
}

TEST(IndexMapTest, TheFirstEntryOfAnIndexAnswers) {
  IndexMap map(nullptr, nullptr);
  IndexMapAdd(4, 9, &map);
  IndexMapAdd(4, 2, &map);
  int to = -1;
  EXPECT_TRUE(IndexMapLookup(4, &to, &map));
  EXPECT_EQ(to, 9);
  EXPECT_FALSE(IndexMapLookup(5, &to, &map));
  // Index 5 has no entry in the map, so the visitor falls back to 0 and asks for it to be written
  // back. Without a map at all it returns 0.
  StyleRef missing{kRefSet, 5, 0, nullptr};
  EXPECT_EQ(RenumberStyleRef(&missing, &map), 1);
  EXPECT_EQ(missing.index, 0) << "an index the map lacks becomes the first entry";
  EXPECT_TRUE(missing.flags & kRefWriteBack);
  EXPECT_EQ(RenumberStyleRef(&missing, nullptr), 0);
}

}  // namespace

namespace {

// Styles are compared by width because a purge changes the indexes, while FillLinePool gives each
// style a width of its own.
struct Widths {
  ChartDoc* doc;
  std::vector<int> seen;  // the width of each set reference's style, -1 when it names none
};

int CollectWidths(StyleRef* ref, void* context) {
  auto* w = static_cast<Widths*>(context);
  // A reference that is not set is passed over but still returns 1, so the visit continues.
  if (!(ref->flags & kRefSet)) return 1;
  const LineStyle* style = DocGetLineStyle(w->doc, ref->index);
  w->seen.push_back(style ? style->width : -1);
  return 1;
}

// Random documents, dangling indexes included: after a purge every reference
// that named a style names the same style, the survivors are all named, and
// a second purge changes nothing.
TEST(StylePurgeTest, ReferencesKeepTheirStylesThroughAPurge) {
  // The fixed seed repeats the same documents on each run, so a failing round can be reproduced.
  std::mt19937 rng(1234);
  for (int round = 0; round < 20; ++round) {
    ChartDoc doc;
    // The pool gets at most 30 entries while line bytes run up to 39, which is what produces
    // references that name no style.
    FillLinePool(&doc, 1 + static_cast<int>(rng() % 30));
    const int kinds[] = {OBJ_FRAME, OBJ_CURVE, OBJ_AXIS, OBJ_GROUP, OBJ_PICTURE, OBJ_TEXT};
    for (int i = 0; i < 40; ++i) {
      HGLOBAL o = NewWithLine(&doc, kinds[rng() % 6], static_cast<uint8_t>(rng() % 40));
      if (PageObjGetKind(o) == OBJ_AXIS) {
        DataLock<AxisRecord> a(PageObjGetData(o));
        a->tickMajorStyle = static_cast<uint8_t>(rng() % 40);
        a->gridMinorStyle = static_cast<uint8_t>(rng() % 40);
        a->titleAttrs.lineStyle = static_cast<uint8_t>(rng() % 40);
      } else if (PageObjGetKind(o) == OBJ_CURVE) {
        DataLock<CurveRecord> c(PageObjGetData(o));
        for (int k = 0; k < 5; ++k) {
          CurvePtrArray* list = CurveOverrideList(c.get());
          // The series number k differs in each pass, so the five overrides have five different
          // keys. Their random masks leave some with the line set and some without.
          CElementOverride* ov = OverrideAt(list, FindOrAddOverride(0, k, static_cast<int32_t>(rng() % 9), 0, list));
          ov->record.attrs.mask = static_cast<uint16_t>(rng() & kAttrAll);
          ov->record.attrs.lineStyle = static_cast<uint8_t>(rng() % 40);
        }
      } else if (PageObjGetKind(o) == OBJ_GROUP) {
        AddMember(o, NewWithLine(&doc, OBJ_FRAME, static_cast<uint8_t>(rng() % 40), false));
      }
    }
    Widths before{&doc, {}}, after{&doc, {}};
    VisitAllLineStyleRefs(&doc, 0, 0, CollectWidths, &before);
    PurgeUnusedLineStyles(&doc);
    const int count = doc.lineStyles->Count();
    VisitAllLineStyleRefs(&doc, 0, 0, CollectWidths, &after);
    // The lists are compared position by position, which only makes sense if the purge leaves the
    // number and order of set references alone.
    ASSERT_EQ(before.seen.size(), after.seen.size());
    for (size_t r = 0; r < before.seen.size(); ++r)
      if (before.seen[r] >= 0) {
        EXPECT_EQ(after.seen[r], before.seen[r]) << "reference " << r << " of round " << round;
      }
    for (int i = 0; i < count; ++i) {
      // Counts the references to entry i over the whole document; a survivor with none should have
      // been removed.
      RefCount uses{i, 0};
      VisitAllLineStyleRefs(&doc, 0, 0, CountStyleRef, &uses);
      EXPECT_GT(uses.count, 0) << "entry " << i << " of round " << round;
    }
    PurgeUnusedLineStyles(&doc);
    EXPECT_EQ(doc.lineStyles->Count(), count);
  }
}

}  // namespace
