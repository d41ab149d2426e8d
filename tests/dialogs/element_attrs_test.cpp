// Effective element attributes: thinning, cycling into the pools, the five
// matching steps, override operations and the stored and older forms.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "chart/ChartDoc.h"
#include "dialogs/CurrentAttrs.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/StoredOverrides.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"

namespace {

// Goes into curveKind[0]. In these tests a pie picks its indexed fills by point, one per slice,
// while a line curve picks its indexed line styles by series.
constexpr int kPie = 3;
constexpr int kLine = 1;

// A curve record with its own override list, freed with it.
struct Curve {
  CurveRecord record{};
  // Both increments start at 1 because a zeroed record has 0, which hides the symbols and labels
  // of every point.
  Curve(int kind = kLine) {
    record.curveKind[0] = static_cast<uint8_t>(kind);
    record.overrides = NewCurveArray();
    record.symbolIncrement = 1;
    record.labelIncrement = 1;
  }
  // The record holds a plain pointer to the list and this is its only owner, so a Curve must not
  // be copied: both copies would delete the same list.
  ~Curve() { DeleteCurveArray(record.overrides); }
  CurvePtrArray* List() { return CurveOverrideList(&record); }
  // An override for a key that sets only the line style.
  void Line(int part, int series, int32_t point, uint8_t style) {
    int at = FindOrAddOverride(part, series, point, 0, List());
    ASSERT_GE(at, 0);
    CElementOverride* o = OverrideAt(List(), at);
    o->record.attrs.mask |= kAttrLineStyle;
    o->record.attrs.lineStyle = style;
  }
};

// `doc` may be null when the curve has no colour options set, as in the override tests: the
// document's pools are then not needed.
ElementAttrs Get(ChartDoc* doc, Curve& c, int part, int series, int32_t point, int side = 0) {
  ElementAttrs a;
  GetElementAttrs(doc, &c.record, part, series, point, side, &a);
  return a;
}

TEST(ElementAttrsTest, ACurveWithoutOverridesGivesItsOwnBlockWithOnlyTheSymbolAndLabelBits) {
  ChartDoc doc;
  Curve c;
  // All bits are set here to show that the curve's own mask is not passed on. In the result a mask
  // bit means that something replaced the curve's value, so it must come back as 0 although the
  // values themselves are copied.
  c.record.attrs.mask = kAttrAll;
  c.record.attrs.lineStyle = 0;
  c.record.attrs.secondColor = RGB(1, 2, 3);
  c.record.symbolSize = 12;
  c.record.symbolWord = 0x0105;
  ElementAttrs a = Get(&doc, c, 0, 4, 9);
  EXPECT_EQ(a.attrs.mask, 0);
  EXPECT_EQ(a.elementMask, kElemSymbol | kElemLabel);
  EXPECT_EQ(uint32_t{a.attrs.secondColor}, RGB(1, 2, 3));
  EXPECT_EQ(a.symbolSize, 12);
  EXPECT_EQ(a.symbolWord, 0x0105);
  EXPECT_EQ(KeyOf(a), (ElementKey{0, 4, 9, 0}));
}

TEST(ElementAttrsTest, SymbolAndLabelIncrementsThinThePoints) {
  ChartDoc doc;
  Curve c;
  c.record.symbolWord = 0x5000 | 0x0100 | 7;  // font 10, class 1, type 7
  c.record.labelByte = 0x30 | 2;              // labels and values, left
  struct Case {
    int32_t symbolIncrement;
    int16_t labelIncrement;
    int32_t point;
    uint16_t symbolWord;
    // A symbol or label is shown when the point is a multiple of its increment, and the two are
    // thinned independently. With 3, points 0, 3 and 6 keep 0x5107 while 1 and 5 drop to 0x5000.
    // An increment of 0 or less shows nothing, not even at point 0.
    uint8_t labelByte;
  } cases[] = {
      {3, 1, 0, 0x5107, 0x32}, {3, 1, 3, 0x5107, 0x32}, {3, 1, 6, 0x5107, 0x32},
      {3, 1, 1, 0x5000, 0x32}, {3, 1, 5, 0x5000, 0x32},  // only the font bits stay
      {1, 1, 5, 0x5107, 0x32}, {0, 1, 0, 0x5000, 0x32}, {-2, 1, 0, 0x5000, 0x32},
      {1, 0, 0, 0x5107, 0x02},  // label increment 0 keeps only the position
      {1, 2, 3, 0x5107, 0x02}, {1, 2, 4, 0x5107, 0x32},
  };
  for (const Case& k : cases) {
    c.record.symbolIncrement = k.symbolIncrement;
    c.record.labelIncrement = k.labelIncrement;
    ElementAttrs a = Get(&doc, c, 0, 0, k.point);
    EXPECT_EQ(a.symbolWord, k.symbolWord) << k.symbolIncrement << " at " << k.point;
    EXPECT_EQ(a.labelByte, k.labelByte) << k.labelIncrement << " at " << k.point;
  }
}

TEST(ElementAttrsTest, APieCyclesColoursAndPatternsBySliceIntoThePool) {
  ChartDoc doc;
  Curve c(kPie);
  c.record.colorOptions = kIndexFillColors | kIndexFillPatterns;
  struct Case {
    int32_t slice;
    COLORREF color;
    // Colour and pattern cycle separately. Slice 13 is back at the first colour but has pattern
    // 13; slice 20 is back at pattern 0 with colour 20 - 13 = 7; slice 260, a multiple of both 13
    // and 20, starts over with both. Slice -1 is treated as slice 0.
    uint8_t pattern;
  } cases[] = {{0, RGB(255, 0, 0), 0},  {1, RGB(0, 255, 0), 1},   {12, RGB(0, 0, 0), 12}, {13, RGB(255, 0, 0), 13},
               {20, RGB(0, 127, 0), 0}, {260, RGB(255, 0, 0), 0}, {-1, RGB(255, 0, 0), 0}};
  for (const Case& k : cases) {
    ElementAttrs a = Get(&doc, c, 0, 0, k.slice);
    ASSERT_TRUE(a.attrs.mask & kAttrFillStyle) << k.slice;
    const FillStyle* fill = DocGetFillStyle(&doc, a.attrs.fillStyle);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color, k.color) << k.slice;
    EXPECT_EQ(fill->pattern, k.pattern) << k.slice;
  }
  const int pooled = doc.fillStyles->Count();
  // The first pass adds the combinations of colour and pattern not yet pooled. The second asks for
  // the same slices again and must find their entries, otherwise each redraw would use up more of
  // the pool.
  for (int32_t slice = 0; slice < 300; ++slice) Get(&doc, c, 0, 0, slice);
  const int all = doc.fillStyles->Count();
  for (int32_t slice = 0; slice < 300; ++slice) Get(&doc, c, 0, 0, slice);
  EXPECT_EQ(doc.fillStyles->Count(), all) << "redrawing adds no pool entry";
  EXPECT_GT(all, pooled);
}

TEST(ElementAttrsTest, LinesCycleBySeriesWithTheFiveDashes) {
  ChartDoc doc;
  Curve c;
  c.record.colorOptions = kIndexLineColors | kIndexLineStyles;
  // The sixth entry repeats the first because the dashes wrap after five. The colours do not wrap
  // there, so series 5 has a solid line in a sixth colour. The point stays 3 throughout, which
  // shows that the series picks the style.
  const uint32_t dashes[] = {0xFFFFFFFFu, 0xCCCCCCCCu, 0xAAAAAAAAu, 0xE4E4E4E4u, 0xEAEAEAEAu, 0xFFFFFFFFu};
  for (int series = 0; series < 6; ++series) {
    ElementAttrs a = Get(&doc, c, 0, series, 3);
    ASSERT_TRUE(a.attrs.mask & kAttrLineStyle);
    LineStyleRecord r;
    LineStyleToRecord(&r, DocGetLineStyle(&doc, a.attrs.lineStyle));
    EXPECT_EQ(uint32_t{r.dashMask}, dashes[series]) << series;
    EXPECT_EQ(uint32_t{r.color}, CycleColors[series]) << series;
  }
}

TEST(ElementAttrsTest, AFullPoolLeavesTheElementTheCurvesFill) {
  ChartDoc doc;
  FillStyleRecord r;
  DefaultFillStyleRecord(&r);
  for (int i = doc.fillStyles->Count(); i < kMaxPoolEntries; ++i) {
    // The pool shares equal records, so each one needs its own size to become a new entry; the
    // returned index `i` confirms that it was appended.
    r.sizeX = 2000 + i;  // all different
    ASSERT_EQ(FillStylePoolAddRecord(r, doc.fillStyles.get()), i);
  }
  // A size not used before, so the -1 comes from the full pool and not from a search for an equal
  // entry.
  r.sizeX = 1;
  EXPECT_EQ(FillStylePoolAddRecord(r, doc.fillStyles.get()), -1) << "a 257th entry is refused";
  Curve c(kPie);
  c.record.attrs.fillStyle = 7;
  c.record.colorOptions = kIndexFillColors;
  ElementAttrs a = Get(&doc, c, 0, 0, 3);
  // The slice's own colour cannot be added, so the mask bit stays clear and the index stays at the
  // curve's 7.
  EXPECT_FALSE(a.attrs.mask & kAttrFillStyle);
  EXPECT_EQ(a.attrs.fillStyle, 7);
  EXPECT_EQ(doc.fillStyles->Count(), kMaxPoolEntries);
}

TEST(ElementAttrsTest, OverridesApplyFromTheWholeSideToTheExactElement) {
  Curve c;
  // Each override has its own style number, so the resulting style tells which one was applied
  // last. -1 in a key stands for all parts, series or points.
  c.Line(-1, -1, -1, 1);  // the whole side
  c.Line(0, 2, -1, 2);    // series 2
  c.Line(0, 2, 5, 3);     // point 5 of series 2
  c.Line(0, -1, 7, 4);    // point 7 of every series
  struct Case {
    int part, series;
    int32_t point;
    uint8_t style;
  } cases[] = {
      {-1, 2, 5, 1},                                             // part -1: only the whole side
      {0, 1, 5, 1},  {0, 2, 4, 2},  {0, 2, 5, 3}, {0, 2, 7, 2},  // series beats the point of every series
      {0, 1, 7, 4},  {0, 2, -1, 2}, {1, 2, 5, 1},
  };
  for (const Case& k : cases) {
    ElementAttrs a = Get(nullptr, c, k.part, k.series, k.point);
    EXPECT_EQ(a.attrs.lineStyle, k.style) << k.part << "," << k.series << "," << k.point;
    EXPECT_TRUE(a.attrs.mask & kAttrLineStyle);
  }
  EXPECT_EQ(Get(nullptr, c, 0, 2, 5, 1).attrs.mask, 0) << "the other side matches nothing";
}

TEST(ElementAttrsTest, OverrideListOperations) {
  Curve c;
  CurvePtrArray* list = c.List();
  // The return value is the index in the list, whether the override was found or appended.
  EXPECT_EQ(FindOrAddOverride(0, 1, 2, 0, list), 0);
  EXPECT_EQ(FindOrAddOverride(0, 1, -1, 1, list), 1);
  EXPECT_EQ(FindOrAddOverride(0, 1, 2, 0, list), 0) << "found again, not added";
  list->items.insert(list->items.begin() + 1, nullptr);  // an empty slot is skipped
  // Code that edits `items` directly reports it with Changed() before the next lookup.
  list->Changed();
  EXPECT_EQ(FindOverrideIndex(0, 1, -1, 1, list), 2);
  int at = -5;
  EXPECT_EQ(FindElementOverride(&c.record, 0, 9, 9, 0, &at), 0);
  // The list now has three slots, the empty one included, so a new override would go to index 3.
  EXPECT_EQ(at, 3) << "the insertion index is the count";
  EXPECT_EQ(FindElementOverride(nullptr, 0, 9, 9, 0, &at), 0);
  EXPECT_EQ(at, 3) << "no curve leaves it alone";

  // A change for the whole of series 1 reaches its point overrides too.
  ElementAttrs change{};
  change.attrs.mask = kAttrShadowColor;
  change.attrs.shadowColor = RGB(9, 9, 9);
  // No override has this exact key yet, so one is added at index 3 and that index is returned. The
  // change also goes into index 0, point 2 of the same series and side, so an older point override
  // does not hide it.
  EXPECT_EQ(MergeIntoMatchingOverrides(0, 1, -1, 0, change, list), 3);
  EXPECT_EQ(uint32_t{OverrideAt(list, 0)->record.attrs.shadowColor}, RGB(9, 9, 9));
  EXPECT_EQ(uint32_t{OverrideAt(list, 3)->record.attrs.shadowColor}, RGB(9, 9, 9));
  EXPECT_EQ(uint32_t{OverrideAt(list, 2)->record.attrs.shadowColor}, 0u) << "the other side is untouched";

  FindOrAddOverride(0, 2, 2, 1, list);  // two processed-side overrides in a row
  DropOutputSideOverrides(&c.record);
  // Of five slots, the two with side 1 and the empty one are gone; the remaining two keep their
  // order.
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(OverrideAt(list, 0)->Key(), (ElementKey{0, 1, 2, 0}));
  EXPECT_EQ(OverrideAt(list, 1)->Key(), (ElementKey{0, 1, -1, 0}));
  RemoveElementOverride(ElementKey{0, 1, 2, 0}, list);
  EXPECT_EQ(FindOverrideIndex(0, 1, -1, 0, list), 0);
  EXPECT_EQ(FindOverrideIndex(0, 1, 2, 0, list), -1);
}

TEST(ElementAttrsTest, MergesCopyExactlyTheMaskedFields) {
  ElementAttrs target{}, source;
  // With every source byte 0xA5 and the target zeroed, a copied 16-bit field reads 0xA5A5 and one
  // left alone reads 0, so a field copied without its mask bit shows up.
  std::memset(&source, 0xA5, sizeof source);
  source.attrs.mask = kAttrFilled | kAttrFrame;
  source.elementMask = kElemFlag2 | kElemValue3 | kElemFlag2Value;
  source.attrs.flags = 0xFFFF;
  target.attrs.flags = SA_TRANSPARENT;
  ApplyOverrideToAttrs(&target, source);
  EXPECT_EQ(target.attrs.mask, kAttrFilled | kAttrFrame);
  // Only the filled and frame bits cross over from 0xFFFF. The transparent bit is the target's own
  // and stays, because the source mask does not name it.
  EXPECT_EQ(target.attrs.flags, SA_TRANSPARENT | SA_FILLED | SA_FRAME_STYLE_MASK);
  EXPECT_EQ(target.attrs.frameValue, 0xA5A5);
  EXPECT_EQ(target.elementMask, kElemFlag2 | kElemValue3 | kElemFlag2Value);
  EXPECT_EQ(target.values[2], 0xA5A5);
  EXPECT_EQ(target.values[1], 0);
  EXPECT_EQ(target.attrs.font, 0);
  // A null source clears the mask bits and leaves the values alone.
  CopyElementAttrMask(&target, nullptr);
  EXPECT_EQ(target.attrs.mask, 0);
  EXPECT_EQ(target.elementMask, kElemFlag2Value) << "the flag values are not mask bits";
}

TEST(StoredOverridesTest, SavedFieldsAreThoseTheRecordCarries) {
  CElementOverride o({1, 2, 3, 1});
  // Filling the record with 0xFF makes each byte that saving clears visible as 0. The key is
  // written again afterwards because the fill destroyed it.
  std::memset(&o.record, 0xFF, sizeof o.record);
  SetKey(&o.record, {1, 2, 3, 1});
  ElementAttrs stored;
  SaveElementOverride(&stored, o);
  const auto* b = reinterpret_cast<const uint8_t*>(&stored);
  EXPECT_EQ(stored.attrs.mask, 0x0FFF);
  EXPECT_EQ(stored.attrs.flags, 0x0FFF);
  EXPECT_EQ(b[27], 0);
  for (int i = 38; i < 64; ++i) EXPECT_EQ(b[i], 0) << i;
  // Besides the top four bits, bit 9 is cleared: 0xFFFF becomes 0x0DFF.
  EXPECT_EQ(stored.elementMask, 0x0DFF);
  for (int i = 96; i < 128; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(b[88], 0xFF);
  EXPECT_EQ(KeyOf(stored), (ElementKey{1, 2, 3, 1}));
  std::unique_ptr<CElementOverride> back = LoadElementOverride(stored);
  ASSERT_TRUE(back);
  // Loading must give back the saved bytes exactly, so saving the same override again changes
  // nothing.
  EXPECT_EQ(std::memcmp(&back->record, &stored, sizeof stored), 0);
}

TEST(StoredOverridesTest, ALegacyRecordWithoutTemplateConvertsEveryGroup) {
  ChartDoc doc;
  LegacyElementRecord old{};
  old.filled = 1;
  old.transparent = 1;
  old.gradient = 5;
  InitDefaultFont(&old.font);
  old.font.lfHeight = 300;
  old.fontColor = RGB(0, 0, 255);
  old.penStyle = 2;
  old.lineWidth = 3;
  old.lineColor = RGB(255, 0, 0);
  old.fillKind = 0;
  old.fillColor = RGB(0, 255, 0);
  old.symbolSize = 9;
  old.symbolType = 4;
  old.labelByte = 0x11;
  old.elementFlag2 = 1;
  old.values[0] = 25;
  old.keyPart = 0;
  old.keySeries = 1;
  old.keyPoint = 6;
  old.formatKind = 2;
  old.formatDecimals = 2;
  std::unique_ptr<CElementOverride> o = OverrideFromLegacyRecord(&doc, &old, nullptr);
  ASSERT_TRUE(o);
  const ElementAttrs& r = o->record;
  EXPECT_EQ(r.attrs.mask, kAttrAll);
  EXPECT_EQ(r.elementMask, (kElemAll & ~kElemExtra) | kElemFlag2Value) << "older records have no 32-bit values";
  // The older record's separate fields are packed into one word: transparent and filled as single
  // bits, gradient 5 shifted left by two.
  EXPECT_EQ(r.attrs.flags, SA_TRANSPARENT | SA_FILLED | (5 << 2)) << "frame style 0";
  EXPECT_EQ(r.attrs.frameValue, 90);
  EXPECT_EQ(r.attrs.paragraph.autoFlag, 1) << "spacing 0 and flag 0 turn automatic";
  EXPECT_EQ(r.symbolWord, 0x0104);
  EXPECT_EQ(r.values[0], 25);
  EXPECT_EQ(o->Key(), (ElementKey{0, 1, 6, 0}));
  FontRecord font;
  COLORREF color;
  ASSERT_TRUE(DocGetFont(&doc, r.attrs.font, &font, &color));
  EXPECT_EQ(font.lfHeight, 300);
  EXPECT_EQ(color, RGB(0, 0, 255));
  LineStyleRecord line;
  LineStyleToRecord(&line, DocGetLineStyle(&doc, r.attrs.lineStyle));
  // The older width is multiplied by 20, so 3 becomes 60.
  EXPECT_EQ(line.width, 60);
  EXPECT_EQ(uint32_t{line.color}, RGB(255, 0, 0));
  EXPECT_EQ(DocGetFillStyle(&doc, r.attrs.fillStyle)->color, RGB(0, 255, 0));

  // With a template only what it names is taken; no record at all is the whole side.
  LegacyElementRecord templ{};
  templ.labelByte = 1;
  templ.shadowColor = 1;
  o = OverrideFromLegacyRecord(&doc, &old, &templ);
  EXPECT_EQ(o->record.attrs.mask, kAttrShadowColor);
  EXPECT_EQ(o->record.elementMask, kElemLabel);
  o = OverrideFromLegacyRecord(&doc, nullptr, nullptr);
  EXPECT_EQ(o->Key(), kWholeSide);
  EXPECT_EQ(o->record.attrs.mask, 0);
}

TEST(CurrentAttrsTest, NewObjectsStartFromTheCurrentAttributes) {
  // The current attributes are shared by all documents and outlive them, so the test resets them
  // first and again at the end to leave nothing for later tests.
  ResetCurrentAttrs();
  ChartDoc doc;
  const int lines = doc.lineStyles->Count(), fills = doc.fillStyles->Count();
  StyleAttrs a;
  InitAttrsFromDefaults(&doc, &a);
  EXPECT_EQ(a.flags, SA_TRANSPARENT);
  EXPECT_EQ(a.lineStyle, 0);
  EXPECT_EQ(a.fillStyle, 0);
  EXPECT_EQ(a.mask, 0);
  EXPECT_EQ(a.paragraph.lineSpacing, 480);
  EXPECT_EQ(doc.lineStyles->Count(), lines) << "the defaults are the new document's first entries";
  EXPECT_EQ(doc.fillStyles->Count(), fills);
  FontRecord font;
  DocGetFont(&doc, a.font, &font, nullptr);
  EXPECT_STREQ(font.lfFaceName, "Arial");

  // A block made current comes back from the next new object.
  StyleAttrs block{};
  block.flags = SA_FILLED | (3 << 2) | (2 << SA_FRAME_STYLE_SHIFT);
  block.shadowColor = RGB(5, 6, 7);
  FillStyleRecord red;
  DefaultFillStyleRecord(&red);
  red.color = RGB(255, 0, 0);
  // The index is valid only in the pool of `doc`. The current attributes must therefore keep the
  // style itself, which is put into the pool of `other` below and found there by its colour, not
  // by this index.
  block.fillStyle = static_cast<uint8_t>(FillStylePoolAddRecord(red, doc.fillStyles.get()));
  block.lineStyle = 200;  // names no style: the current line stays
  SetCurrentAttrs(&doc, block);
  ChartDoc other;
  InitAttrsFromDefaults(&other, &a);
  EXPECT_EQ(a.flags, block.flags);
  EXPECT_EQ(uint32_t{a.shadowColor}, RGB(5, 6, 7));
  EXPECT_EQ(a.lineStyle, 0);
  EXPECT_EQ(DocGetFillStyle(&other, a.fillStyle)->color, RGB(255, 0, 0));
  ResetCurrentAttrs();
}

}  // namespace

namespace {

// Stored records of any bytes load, merge and look up without harm; the
// result always carries the key asked for, and each lookup finds the first
// override of its key.
TEST(StoredOverridesTest, AnyStoredBytesAreSafe) {
  // A fixed seed, so a failure comes back with the same bytes.
  std::mt19937 rng(77);
  ChartDoc doc;
  Curve c(kPie);
  c.record.colorOptions = kIndexFillColors | kIndexLineStyles;
  CurvePtrArray* list = c.List();
  for (int i = 0; i < 300; ++i) {
    ElementAttrs stored;
    auto* bytes = reinterpret_cast<uint8_t*>(&stored);
    for (size_t b = 0; b < sizeof stored; ++b) bytes[b] = static_cast<uint8_t>(rng());
    // Written after the random fill. Parts and series run from -1 to 1, points from -1 to 2 and
    // sides from 0 to 1, which makes 72 keys; 300 overrides must therefore contain duplicates.
    SetKey(&stored, {static_cast<int16_t>(rng() % 3 - 1), static_cast<int16_t>(rng() % 3 - 1),
                     static_cast<int32_t>(rng() % 4) - 1, static_cast<uint8_t>(rng() % 2)});
    std::unique_ptr<CElementOverride> o = LoadElementOverride(stored);
    ASSERT_TRUE(o);
    // Loading drops the top four flag bits, just as saving does.
    EXPECT_EQ(o->record.attrs.flags & 0xF000, 0);
    list->items.push_back(std::move(o));
    list->Changed();
  }
  for (int i = 0; i < 200; ++i) {
    const int part = static_cast<int>(rng() % 3) - 1, series = static_cast<int>(rng() % 3) - 1;
    const int32_t point = static_cast<int32_t>(rng() % 4) - 1;
    const int side = static_cast<int>(rng() % 2);
    ElementAttrs a;
    GetElementAttrs(&doc, &c.record, part, series, point, side, &a);
    EXPECT_EQ(KeyOf(a), (ElementKey{static_cast<int16_t>(part), static_cast<int16_t>(series), point,
                                    static_cast<uint8_t>(side)}));
    // A plain scan from the front serves as the reference: with duplicate keys the lookup must
    // give the lowest index, and -1 when the key is absent.
    int first = -1;
    for (size_t k = 0; k < list->items.size() && first < 0; ++k)
      if (OverrideAt(list, k)->Key() == KeyOf(a)) first = static_cast<int>(k);
    EXPECT_EQ(FindOverrideIndex(part, series, point, side, list), first);
  }
  EXPECT_LE(doc.fillStyles->Count(), kMaxPoolEntries);
}

}  // namespace
