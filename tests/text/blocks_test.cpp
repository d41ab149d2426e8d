// Labels: reset state, anchors at angles, number and percent labels, tick
// labels, turning, and 3-D placements that project flat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "StoryTestSupport.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "gfx/ViewMapping.h"
#include "chart/RotateText.h"
#include "gfx/View.h"
#include "sheet/NumberFormat.h"
#include "base/IntlSettings.h"
#include "text/StoryLayout.h"
#include "text/TextBlockSeam.h"
#include "text/TextObjects.h"
#include "base/HandleList.h"

namespace {

// Builds a chart document with one text object, a block bound to it and a screen information
// context, then checks how labels are filled, placed, turned, loaded and saved. A placed label
// gets its codes, angle, lines and position first and its layout last; results are read from the
// paragraphs and the block's bounds. Smaller y is lower on the page, and angles are in tenths of a
// degree. Members initialise in declaration order, so the document must stay ahead of the object
// made in it. The destructor goes the other way and frees the document last.
struct Labels {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL object = CreatePageObject(doc, OBJ_TEXT, 0, 0, 0);
  CTextBlock block;
  StyleAttrs attrs{};
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  Labels() {
    InitTextBlock(object, &block);
    SetUnzoomedMapping(ic);
    FontRecord font = TestFont("Arial", 240);
    DocFindOrAddFont(doc, &attrs.font, font, 0);
    attrs.paragraph.autoFlag = 1;
    attrs.flags = 1;
  }
  ~Labels() {
    DestroyTextBlock(&block);
    DeleteDC(ic);
    PageObjFree(object);
    delete doc;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (int i = 0; i < ParagraphCount(&block); ++i) {
      Paragraph* p = StoryParagraph(i, &block);
      out.emplace_back(p->Text(), p->length);
    }
    return out;
  }
  int Format(const char* text) { return AddNumberFormat(&doc->numberFormats, text, kCategoryNumber, FALSE); }
};

TEST(TextBlock, AResetBlockIsTransparentUnturnedAndEmpty) {
  Labels l;
  // The block first gets a gap, an angle, a line and another bkMode, so the checks after the reset
  // cannot pass on its starting state.
  SetTextBlockPlacement(kAnchorCentre, kAnchorMiddle, 90, &l.block);
  SetTextBlockAngle(450, &l.block);
  SetTextBlockLines(&l.attrs, "x", &l.block);
  l.block.bkMode = 2;
  ResetTextBlock(&l.block);
  EXPECT_EQ(l.block.bkMode, 1);
  EXPECT_EQ(l.block.angle, 0);
  EXPECT_EQ(l.block.hCode, 69);
  EXPECT_EQ(l.block.vCode, 65);
  EXPECT_EQ(l.block.gap, 0);
  EXPECT_EQ(ParagraphCount(&l.block), 0);
}

TEST(TextBlock, AnchorsPlaceTheTextAroundThePoint) {
  Labels l;
  SetTextBlockPlacement(kAnchorAfter, kAnchorBelow, 90, &l.block);
  SetTextBlockLines(&l.attrs, "Label", &l.block);
  SetTextBlockPosition(3000, -2000, &l.block);
  ASSERT_EQ(LayoutTextBlock(l.ic, &l.block), 1);
  Paragraph* p = StoryParagraph(0, &l.block);
  // The line is taller than its visible part, and the difference is the blank above the glyphs.
  // The gap is measured from the glyph tops, so the line itself starts higher: with a leading of
  // 30, p->y would be -2060 and the glyph tops -2090.
  int leading = l.block.extentY - l.block.visibleHeight;
  EXPECT_GT(leading, 0);
  EXPECT_EQ(p->x, 3090);                        // 90 right of the anchor
  EXPECT_EQ(p->y - leading, -2000 - 90);        // glyph tops 90 below it
  EXPECT_EQ(l.block.left, 3090);
  EXPECT_EQ(l.block.top, p->y);
  // Code 74 starts at the anchor whatever the gap.
  SetTextBlockPlacement(kAnchorAt, kAnchorTop, 90, &l.block);
  // The position set earlier still holds, and a second layout places the line afresh instead of
  // adding to its old place.
  LayoutTextBlock(l.ic, &l.block);
  EXPECT_EQ(StoryParagraph(0, &l.block)->x, 3000);
  EXPECT_EQ(StoryParagraph(0, &l.block)->y - leading, -2000);
}

TEST(TextBlock, CentredCodesCentreAtAnyAngle) {
  for (int angle : {0, 450, 900, 1350, 2700}) {
    Labels l;
    SetTextBlockPlacement(kAnchorCentre, kAnchorMiddle, 90, &l.block);
    SetTextBlockAngle(angle, &l.block);
    SetTextBlockLines(&l.attrs, "Centred", &l.block);
    SetTextBlockPosition(5000, -5000, &l.block);
    LayoutTextBlock(l.ic, &l.block);
    // Half the sum gives the middle whichever edge has the larger value, so the same check serves
    // every angle.
    int cx = (l.block.left + l.block.right) / 2, cy = (l.block.top + l.block.bottom) / 2;
    EXPECT_NEAR(cx, 5000, 16) << angle;
    EXPECT_NEAR(cy, -5000, 16) << angle;
  }
}

TEST(TextBlock, TurningByNinetyDegreesTurnsOffsetsCounterClockwise) {
  Labels l;
  SetTextBlockLines(&l.attrs, "ab", &l.block);
  // Laying out makes the pieces that the test needs. Their places are then overwritten with round
  // numbers, so that the turn can be followed by hand.
  LayoutStoryLines(nullptr, &l.block);
  Paragraph* p = StoryParagraph(0, &l.block);
  Piece* pc = p->pieces->As<Piece>();
  pc->x = 100;
  pc->y = 0;
  p->x = 200;
  p->y = 0;
  TextBounds bounds{0, 0, 300, -100};
  // A quarter turn about (0, 0) takes (x, y) to (-y, x): the piece goes from (100, 0) to (0, 100)
  // and the paragraph from (200, 0) to (0, 200). Piece places are offsets from their paragraph, so
  // the two turn separately and still add up.
  RotateTextLayout(0, 0, 900, &bounds, &l.block);
  EXPECT_EQ(pc->x, 0);
  EXPECT_EQ(pc->y, 100);
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->y, 200);
  // (0..300, -100..0) turns into (0..100, 0..300).
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 100);
  EXPECT_EQ(bounds.top, 300);
  EXPECT_EQ(bounds.bottom, 0);
  LOGFONT made{};
  GetObject(FontCacheAt(0, l.block.fonts)->font, sizeof made, &made);
  // The font in the cache is turned as well, with the sign reversed. If only the places turned,
  // the letters would not follow their line.
  EXPECT_EQ(made.lfEscapement, -900);
  EXPECT_EQ(made.lfClipPrecision, 0x30);
}

TEST(TextBlock, AlignAlongTheTextShiftsByHalfTheWidth) {
  Labels l;
  SetTextBlockLines(&l.attrs, "Half", &l.block);
  LayoutStoryLines(nullptr, &l.block);
  int x = StoryParagraph(0, &l.block)->x;
  TextBounds bounds{0, 0, 0, 0};
  // At angle 0 the direction of the text is x, so paragraph and bounds both move left by half of
  // extentX. The old x is read before the call, as the line need not start at 0.
  AlignRotatedText('G', 0, &bounds, 0, 0, &l.block);
  EXPECT_EQ(StoryParagraph(0, &l.block)->x, x - l.block.extentX / 2);
  EXPECT_EQ(bounds.left, -(l.block.extentX / 2));
}

TEST(TextBlock, PercentLabelsFollowTheNumberFormatsDecimals) {
  // The flags add up: 0x10 puts the text first, 0x20 adds the number and 0x40 the percent. Each
  // part is a paragraph of its own, so 0x60 gives two and 0x70 three.
  struct Case {
    char decimal, thousands;
    int flags;
    std::vector<std::string> texts;
  } cases[] = {
      {'.', ',', 0x60, {"3.14", "(12.50%)"}},
      {',', '.', 0x60, {"3,14", "(12,50%)"}},
      {'.', ',', 0x40, {"12%"}},  // no number: no decimals, no parentheses
      {'.', ',', 0x70, {"Pre", "3.14", "(12.50%)"}},
  };
  for (const Case& c : cases) {
    shell::testing::ScopedIntlSettings intl;
    intl.get().decimal_sign = c.decimal;
    intl.get().thousands_sign = c.thousands;
    Labels l;
    l.attrs.numberFormat = static_cast<uint8_t>(l.Format("0.00"));
    // With the format 0.00 the number 3.14159 becomes 3.14, and the percent borrows the same two
    // decimals. It stands in parentheses only when it follows the number.
    FormatNumberLabel(&l.attrs, c.flags, "Pre", 3.14159, 12.5, &l.block);
    EXPECT_EQ(l.Texts(), c.texts) << c.flags << c.decimal;
  }
  Labels bad;
  // A percent that is not a number adds no paragraph at all, not even an empty one.
  FormatNumberLabel(&bad.attrs, 0x40, "", 0, std::nan(""), &bad.block);
  EXPECT_EQ(ParagraphCount(&bad.block), 0);
  Labels huge;
  huge.attrs.numberFormat = static_cast<uint8_t>(huge.Format("0.000000000000000000000000000000000000"));
  FormatNumberLabel(&huge.attrs, 0x60, "", 1, 12.5, &huge.block);  // 36 zeros: 15 decimals
  ASSERT_EQ(ParagraphCount(&huge.block), 2);
  EXPECT_EQ(huge.Texts()[1], "(12.500000000000000%)");
  ResetTextBlock(&huge.block);
  FormatNumberLabel(&huge.attrs, 0x60, "", 1, 1e300, &huge.block);
  ASSERT_EQ(ParagraphCount(&huge.block), 2);
  // The value 1e300 has 301 digits before the point, so the text is 320 characters long and must
  // not be cut to a shorter buffer.
  EXPECT_EQ(huge.Texts()[1].size(), 1 + 301 + 1 + 15 + 2u);  // every digit, then "%)"
}

TEST(TextBlock, APowerOfTenIsRaisedByTwoThirdsOfTheHeight) {
  Labels l;
  l.attrs.numberFormat = static_cast<uint8_t>(AddNumberFormat(&l.doc->numberFormats, "0.0x10^00", 7, FALSE));
  SetNumberLabelText(&l.attrs, 12345, &l.block);
  ASSERT_EQ(ParagraphCount(&l.block), 1);
  Paragraph* p = StoryParagraph(0, &l.block);
  ASSERT_TRUE(p->runs && p->runs->next);
  const ::Run* raised = p->runs->next->As<::Run>();
  // Two thirds of the 240 font height is 160. The raised run uses it both as its offset and as the
  // height of its smaller font.
  EXPECT_EQ(raised->offset, 160);
  EXPECT_EQ(FontCacheAt(raised->font, l.block.fonts)->requested.lfHeight, 160);
  EXPECT_EQ(p->runs->As<::Run>()->offset, 0);
}

TEST(TextBlock, TickLabelsReadTheirRangeOrShowTheNumber) {
  struct Source {
    static int Read(const void*, int side, int index, char* out, int size) {
      std::snprintf(out, size, "%s%d", side ? "Y" : "X", index);
      return 1;
    }
  };
  TickLabelSource source{Source::Read, nullptr};
  AxisRecord axis{};
  Labels l;
  axis.attrs = l.attrs;
  axis.scaleClass = 2;
  // Class 2 takes the label from the source by index. The value is rounded, not cut: 2.6 asks for
  // index 3 and gives X3.
  SetTickLabelText(2.6, &axis, &source, &l.block);
  EXPECT_EQ(l.Texts(), std::vector<std::string>{"X3"});
  ResetTextBlock(&l.block);
  // Neither this value nor 1e30 fits an int, and converting them would be undefined in C++, so
  // both must leave the block empty.
  SetTickLabelText(std::nan(""), &axis, &source, &l.block);
  SetTickLabelText(1e30, &axis, &source, &l.block);
  EXPECT_EQ(l.Texts(), (std::vector<std::string>{}));
  ResetTextBlock(&l.block);
  // With class 0 the source is passed but not used, and the number itself is the label.
  axis.scaleClass = 0;
  SetTickLabelText(2.5, &axis, &source, &l.block);
  EXPECT_EQ(l.Texts(), std::vector<std::string>{"2.5"});
}

TEST(TextBlock, AFlatProjectionTurnsA3DPlacementInto2D) {
  Labels l;
  ViewParams view{};
  view.scaleX = view.scaleY = view.scaleZ = 4000;
  // The view must be set before the placement, which is projected through it.
  GfxSetViewTransform(&view);
  // A 2-D view: every depth is the same, so the label is flat at the projected angle.
  double placement[9] = {0, 0, 0, 0.1, 0.1, 0, -0.1, 0.1, 0};
  SetTextBlockPosition3D(placement, &l.block);
  EXPECT_FALSE(l.block.blockFlags & kBlock3D);
  // The second triple of the placement, (0.1, 0.1, 0), runs at 45 degrees, which comes out as 450.
  EXPECT_EQ(l.block.angle, 450);
}

}  // namespace

namespace {

// Text objects: stored text loaded through the object, cut to its blocks,
// saved back; the drop-shadow bit.
TEST(TextObject, LoadsCutsAndSavesItsStoredText) {
  Labels l;
  HGLOBAL data = PageObjGetData(l.object);
  // Three bytes with no closing null, so the end of the text can come only from a length or from
  // the size of the block.
  HGLOBAL text = GlobalAlloc(GHND, 3);
  std::memcpy(GlobalLock(text), "a\rb", 3);
  GlobalUnlock(text);
  {
    auto* rec = static_cast<TextRecord*>(GlobalLock(data));
    rec->textData.text = text.Word();
    rec->textData.length = 100;  // more than the block holds
    rec->textData.runs = 0;
    rec->textData.count2 = 40;   // and runs that are not there
    GlobalUnlock(data);
  }
  CTextStory story;
  InitTextStory(&story);
  BindStoryToObject(&story, l.object);
  // Both false counts are cut to what is there, so the load still succeeds and gives "a" with its
  // CR, then "b".
  ASSERT_EQ(LoadStoryFromObject(&story), 1);
  ASSERT_EQ(ParagraphCount(&story), 2);
  EXPECT_EQ(StoryParagraph(1, &story)->length, 1u);
  InsertParagraphText(1, 1, "cd", 2, &story);
  ASSERT_EQ(SaveStoryToObject(&story), 1);
  auto* rec = static_cast<TextRecord*>(GlobalLock(data));
  TextData saved = rec->textData;  // a packed record: read through a copy
  EXPECT_EQ(saved.length, 5u);
  // The two paragraphs are saved as two records of 106 bytes and two of 82, 376 bytes in all.
  EXPECT_EQ(saved.count2, 2 * 106u + 2 * 82u);
  // The handle is taken from the record again, because a save may put another block there.
  EXPECT_EQ(std::memcmp(GlobalLock(HGLOBAL::FromWord(rec->textData.text)), "a\rbcd", 5), 0);
  GlobalUnlock(HGLOBAL::FromWord(rec->textData.text));
  GlobalUnlock(data);

  EXPECT_EQ(IsTextShadowed(l.object), 0);
  HGLOBAL list = HGLOBAL();
  HandleListAppend(&list, l.object);
  EXPECT_EQ(SetSelectionTextShadow(list, 1), 1);
  EXPECT_EQ(IsTextShadowed(l.object), 1);
  EXPECT_EQ(SetSelectionTextShadow(list, 0), 1);
  EXPECT_EQ(IsTextShadowed(l.object), 0);
  HandleListFreeAll(&list);
  CTextStory other;
  InitTextStory(&other);
  HGLOBAL arrow = CreatePageObject(l.doc, OBJ_ARROW, 0, 0, 0);
  // An arrow is not a text object, so the load must refuse it instead of reading its data as a
  // text record.
  other.object = arrow;
  EXPECT_EQ(LoadStoryFromObject(&other), 0);
  EXPECT_EQ(IsTextShadowed(arrow), 0);
  PageObjFree(arrow);
}

}  // namespace
