// Fonts, colours and layouts carried to objects without a text editor: an
// axis selected on its title takes them on every run of the title; a curve
// in the overrides of its selected elements (and its own block only when the
// whole curve is selected).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/SelectionTextFormats.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "win/kernel/DataLock.h"

namespace {

// A selected-element record naming the part, series and point.
void AddElement(HGLOBAL object, int part, int series, int32_t point) {
  HGLOBAL block = GlobalAlloc(GHND, sizeof(HitRecord));
  {
    DataLock<HitRecord> r(block);
    r->word = static_cast<uint16_t>(part);
    r->series = static_cast<int16_t>(series);
    r->point = point;
  }
  HGLOBAL list = PageObjGetElements(object);
  HandleListAppend(&list, block);
  PageObjSetElements(object, list);
}

// An axis with the title "Sales" in the document's font 0, selected on its
// title.
HGLOBAL TitledAxis(ChartDoc* doc) {
  HGLOBAL axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
  FontRecord font;
  InitDefaultFont(&font);
  uint8_t index = 0;
  EXPECT_TRUE(DocFindOrAddFont(doc, &index, font, RGB(0, 0, 255)));
  HGLOBAL text = GlobalAlloc(GHND, 6);
  std::memcpy(DataLock<char>(text).get(), "Sales", 5);
  {
    DataLock<AxisRecord> a(PageObjGetData(axis));
    a->title.length = 5;
    a->title.text = text.Word();
    a->titleAttrs.font = index;
  }
  AddElement(axis, 2, -1, -1);
  EXPECT_EQ(PageObjGetDisplayKind(axis), DISPLAY_AXIS_TITLE);
  return axis;
}

struct TitleRun {
  LOGFONT font;
  COLORREF colour;
};

std::vector<TitleRun> TitleRuns(HGLOBAL axis, std::string* text) {
  CTextStory story;
  InitTextStory(&story);
  std::vector<TitleRun> out;
  DataLock<AxisRecord> a(PageObjGetData(axis));
  if (!LoadStoryFromTextData(PageObjGetDoc(axis), a->title, a->titleAttrs, &story)) return out;
  for (int i = 0; i < ParagraphCount(&story); ++i) {
    Paragraph* p = StoryParagraph(i, &story);
    text->append(p->Text(), p->length);
    for (BlockNode* n = p->runs; n; n = n->next) {
      TitleRun r{};
      CharFormat chars;
      GetRunFormat(n, &r.font, &chars, &story);
      r.colour = chars.color;
      out.push_back(r);
    }
  }
  return out;
}

TEST(TextFormatsWithoutEditor, AnAxisSelectedOnItsTitleTakesTheFontOnItsTitle) {
  ChartDoc doc;
  HGLOBAL axis = TitledAxis(&doc);
  const StyleAttrs axis_attrs = DataLock<AxisRecord>(PageObjGetData(axis))->attrs;
  LOGFONT italic{}, mask{};
  italic.lfItalic = 1;
  mask.lfItalic = 0xFF;
  ASSERT_TRUE(ApplyFormatToObject(axis, &italic, &mask, kFormatFont));
  std::string text;
  const std::vector<TitleRun> runs = TitleRuns(axis, &text);
  EXPECT_EQ(text, "Sales");
  ASSERT_FALSE(runs.empty());
  for (const TitleRun& r : runs) {
    EXPECT_EQ(r.font.lfItalic, 1);
    EXPECT_EQ(int{r.font.lfWeight}, 700) << "an unmasked field changed";
    EXPECT_STREQ(r.font.lfFaceName, "Arial");
    EXPECT_EQ(r.colour, RGB(0, 0, 255)) << "the title's colour was lost";
  }
  const StyleAttrs after = DataLock<AxisRecord>(PageObjGetData(axis))->attrs;
  EXPECT_EQ(std::memcmp(&after, &axis_attrs, sizeof after), 0) << "the axis's own block changed";
  // An axis without title text has nothing to format.
  HGLOBAL bare = DocNewObject(&doc, OBJ_AXIS, 0, 0, 0);
  AddElement(bare, 2, -1, -1);
  EXPECT_FALSE(ApplyFormatToObject(bare, &italic, &mask, kFormatFont));
}

// The overrides of a curve as (key, font bit, font).
struct Override {
  ElementKey key;
  bool ownFont;
  LOGFONT font;
  COLORREF colour;
};
std::vector<Override> Overrides(ChartDoc* doc, HGLOBAL curve) {
  std::vector<Override> out;
  DataLock<CurveRecord> c(PageObjGetData(curve));
  CurvePtrArray* list = CurveOverrideList(c.get());
  for (size_t i = 0; list && i < list->items.size(); ++i)
    if (CElementOverride* o = OverrideAt(list, i)) {
      Override seen{o->Key(), (o->record.attrs.mask & kAttrFont) != 0, {}, 0};
      DocGetFont(doc, o->record.attrs.font, &seen.font, &seen.colour);
      out.push_back(seen);
    }
  return out;
}

TEST(TextFormatsWithoutEditor, ACurveTakesTheFontInItsSelectedElementsOverrides) {
  ChartDoc doc;
  HGLOBAL curve = DocNewObject(&doc, OBJ_CURVE, 0, 0, 0);
  AddElement(curve, 0, 2, -1);

  // A colour whose mask leaves the colour bytes 0 changes nothing.
  CharFormat red{}, offset_only{};
  red.color = RGB(255, 0, 0);
  offset_only.verticalOffset = -1;
  EXPECT_FALSE(ApplyFormatToObject(curve, &red, &offset_only, kFormatChar));
  EXPECT_TRUE(Overrides(&doc, curve).empty());

  // A 24-point height: the series' override gets a font of its own.
  LOGFONT big{}, height{};
  big.lfHeight = 480;
  height.lfHeight = -1;
  ASSERT_TRUE(ApplyFormatToObject(curve, &big, &height, kFormatFont));
  std::vector<Override> seen = Overrides(&doc, curve);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].key, (ElementKey{0, 2, -1, 0}));
  EXPECT_TRUE(seen[0].ownFont);
  EXPECT_EQ(int{seen[0].font.lfHeight}, 480);

  // A colour on the whole curve reaches every override under it, keeping
  // each one's height, and the curve's own block.
  PageObjFreeElements(curve);
  AddElement(curve, -1, -1, -1);
  ASSERT_TRUE(ApplyFormatToObject(curve, &red, nullptr, kFormatChar));
  seen = Overrides(&doc, curve);
  ASSERT_EQ(seen.size(), 2u);
  for (const Override& o : seen) EXPECT_EQ(COLORREF{o.colour}, RGB(255, 0, 0));
  EXPECT_EQ(int{seen[0].font.lfHeight}, 480) << "the series' own height was lost";
  StyleAttrs own_block{};
  PageObjGetAttrs(curve, &own_block);
  FontRecord own;
  COLORREF own_colour = 0;
  EXPECT_TRUE(own_block.mask & kAttrFont);
  DocGetFont(&doc, own_block.font, &own, &own_colour);
  EXPECT_EQ(own_colour, RGB(255, 0, 0)) << "the whole curve's own block kept its colour";
}

}  // namespace
