// Layout of stories with the metric-compatible fonts: wrapping, tabs,
// alignment, spacing and the drop shadow, in exact twips.
#include <gtest/gtest.h>

#include "StoryTestSupport.h"
#include "text/StoryLayout.h"

namespace {

// Arial (Liberation Sans) at 240 twips: 16 pixels at 96 per inch, 15 twips a pixel.
struct LayoutStory : TestStory {
  explicit LayoutStory(const std::string& text, int32_t wrap = 0, std::vector<uint8_t> records = {}) {
    s.defaultFont = TestFont("Arial", 240);
    s.defaultLayout.alignment = 0;
    s.wrapWidth = wrap;
    Load(text, records);
  }
  StoryRect Layout() {
    StoryRect r;
    LayoutStoryLines(&r, &s);
    return r;
  }
  struct PieceView {
    std::string text;
    int x, y, line, extra;
  };
  std::vector<PieceView> Pieces(int i) {
    std::vector<PieceView> out;
    Paragraph* p = P(i);
    for (BlockNode* n = p->pieces; n; n = n->next) {
      const Piece* pc = n->As<Piece>();
      out.push_back({std::string(p->Text() + pc->start, PieceEnd(p, n) - pc->start), pc->x, pc->y, pc->line,
                     pc->extra});
    }
    return out;
  }
  int Width(const char* text) {
    FontCacheEntry* e = FontCacheAt(0, s.fonts);
    SetStoryMapping(s.ic, &s);
    return MeasureSpan(s.ic, e, text, static_cast<int32_t>(strlen(text)));
  }
};

std::vector<uint8_t> FormatRecord(const ParagraphFormat& f, const ParagraphLayout* layout = nullptr) {
  std::vector<uint8_t> r;
  AddRecord(r, 2, 0, &f, sizeof f);
  if (layout) AddRecord(r, 1, 0, layout, sizeof *layout);
  return r;
}

TEST(StoryLayout, MeasuresInWholePixels) {
  LayoutStory t("x");
  t.Layout();
  EXPECT_EQ(t.Width("Hello"), 570);
  EXPECT_EQ(t.Width("WWWWWWWWWW"), 2250);
  EXPECT_EQ(t.Width("wrap"), 525);
  EXPECT_EQ(t.Width("wrap "), 585);
  std::string longSpan(40000, 'W');  // past 16-bit counts: measured whole
  EXPECT_EQ(t.Width(longSpan.c_str()), 40000 * 225);
}

TEST(StoryLayout, WithoutWrapEachParagraphIsOneLineAsWideAsTheLongest) {
  LayoutStory t("Hello\rWWWWWWWWWW");
  StoryRect r = t.Layout();
  EXPECT_EQ(r.right - r.left, 2250);
  EXPECT_EQ(t.P(0)->lineCount, 1);
  EXPECT_EQ(t.P(1)->lineCount, 1);
  EXPECT_EQ(t.P(0)->width, 2250);
}

TEST(StoryLayout, ALongWordIsCutAtTheLastFittingCharacter) {
  LayoutStory t("WWWWWWWWWW", 1000);  // a W is 225 twips: four fit in 1000
  t.Layout();
  auto pieces = t.Pieces(0);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "WWWW");
  EXPECT_EQ(pieces[1].text, "WWWW");
  EXPECT_EQ(pieces[2].text, "WW");
  EXPECT_EQ(t.P(0)->lineCount, 3);
  LayoutStory narrow("WWW", 100);  // nothing fits: still one character a line
  narrow.Layout();
  EXPECT_EQ(narrow.P(0)->lineCount, 3);
}

TEST(StoryLayout, SpacesAtAWrapStayOnTheUpperLine) {
  // "wrap" is 525 wide, its space 60.
  LayoutStory t("wrap   wrap wrap", 600);
  t.Layout();
  auto pieces = t.Pieces(0);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "wrap   ");
  EXPECT_EQ(pieces[1].text, "wrap ");
  EXPECT_EQ(pieces[2].text, "wrap");
  LayoutStory exact("wrap wrap", t.Width("wrap"));
  exact.Layout();
  EXPECT_EQ(exact.Pieces(0)[0].text, "wrap ");
}

TEST(StoryLayout, DefaultTabStopsEvery720) {
  // 675 goes to 720; a tab standing at 720 goes on to 1440.
  LayoutStory b("WWW\t\tx\tWWWWW\ty");
  b.Layout();
  auto pieces = b.Pieces(0);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[1].x, 720);
  EXPECT_EQ(pieces[2].x, 1440);
  EXPECT_EQ(pieces[3].x, 2160);  // after "x" at 1560
  EXPECT_EQ(pieces[4].x, 3600);  // after 2160 + 1125
  EXPECT_EQ(FindTabStop(b.P(0), 700).position, 720);
  EXPECT_EQ(FindTabStop(b.P(0), 720).position, 1440);
}

TEST(StoryLayout, RightCentredAndDecimalTabs) {
  LayoutStory probe("x");
  int whole = probe.Width("12");
  ParagraphFormat f = probe.s.defaultFormat;
  f.tabCount = 3;
  f.tabKind[0] = 3;
  f.tabPos[0] = 1440;
  f.tabKind[1] = 2;
  f.tabPos[1] = 2880;
  f.tabKind[2] = 1;
  f.tabPos[2] = 5760;
  LayoutStory t("\t12.5\tHello\tHello", 0, FormatRecord(f));
  t.Layout();
  auto pieces = t.Pieces(0);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(probe.Width("Hello"), 570);
  EXPECT_EQ(pieces[0].x, 1440 - whole);  // the point stands at the stop
  EXPECT_EQ(pieces[1].x, 2880 - 570 / 2);
  EXPECT_EQ(pieces[2].x, 5760 - 570);
  // Text already past where a right stop would put the word stays where it is.
  ParagraphFormat right = probe.s.defaultFormat;
  right.tabCount = 1;
  right.tabKind[0] = 1;
  right.tabPos[0] = 2880;
  LayoutStory past("WWWWWWWWWWW\tHello", 0, FormatRecord(right));
  past.Layout();
  EXPECT_EQ(past.Pieces(0)[1].x, 11 * 225);
  // Text that ends at a stop goes on to the next one.
  right.tabCount = 2;
  right.tabPos[1] = 3600;
  LayoutStory next("\tHello\tx", 0, FormatRecord(right));
  next.Layout();
  EXPECT_EQ(next.Pieces(0)[0].x, 2880 - 570);
  EXPECT_EQ(next.Pieces(0)[1].x, 3600);
}

TEST(StoryLayout, JustifiedLinesStretchButALooseLastLineKeepsItsIndent) {
  ParagraphFormat f{};
  f.firstIndent = 300;
  f.leftIndent = 150;
  ParagraphLayout l{};
  l.lineSpacing = 0;
  l.autoFlag = 1;
  l.alignment = 2;
  LayoutStory t("aaa bbb ccc ddd eee", 1800, FormatRecord(f, &l));
  t.Layout();
  auto pieces = t.Pieces(0);
  ASSERT_GE(pieces.size(), 2u);
  // The first line reaches the right edge: its slack went to the spaces.
  EXPECT_GT(pieces[0].extra, 0);
  EXPECT_EQ(pieces[0].x, 300);
  // The last line is short (slack above a tenth of its width): left-aligned at the indent.
  EXPECT_EQ(pieces.back().extra, 0);
  EXPECT_EQ(pieces.back().x, 150);
}

// The first line wraps within the first-line indent, the others within the
// left indent; left and centred lines stand after their indent, right lines
// at the right edge. "WW" is 450 wide, its space 60: the first line (900 to
// the right edge) takes one, the next (1500) three.
TEST(StoryLayout, IndentsNarrowTheWrapAndPlaceEachLine) {
  ParagraphFormat f{};
  f.firstIndent = 900;
  f.leftIndent = 300;
  const struct {
    uint8_t alignment;
    int x[3];
  } cases[] = {
      {0, {900, 300, 300}},
      {1, {1800 - 450, 1800 - 1470, 1800 - 450}},
      {3, {900 + (900 - 450) / 2, 300 + (1500 - 1470) / 2, 300 + (1500 - 450) / 2}},
  };
  for (const auto& c : cases) {
    ParagraphLayout l{};
    l.autoFlag = 1;
    l.alignment = c.alignment;
    LayoutStory t("WW WW WW WW WW", 1800, FormatRecord(f, &l));
    t.Layout();
    auto pieces = t.Pieces(0);
    ASSERT_EQ(pieces.size(), 3u) << int{c.alignment};
    const char* texts[] = {"WW ", "WW WW WW ", "WW"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(pieces[i].text, texts[i]) << int{c.alignment} << " line " << i;
      EXPECT_EQ(pieces[i].x, c.x[i]) << int{c.alignment} << " line " << i;
    }
  }
}

TEST(StoryLayout, AutomaticSpacingAdvancesByEachLinesHeight) {
  LOGFONT big = TestFont("Arial", 480);
  std::vector<uint8_t> r;
  AddRecord(r, 3, 2, &big, sizeof big);
  LayoutStory t("a\rb\rc", 0, r);
  t.Layout();
  // Cells of 240 and 480-twip fonts: 17 and 36 pixels.
  int small = t.P(0)->height, large = t.P(1)->height;
  EXPECT_EQ(small, 255);
  EXPECT_EQ(large, 540);
  EXPECT_EQ(t.P(1)->y, t.P(0)->y - small);
  EXPECT_EQ(t.P(2)->y, t.P(1)->y - large);
}

TEST(StoryLayout, TheShadowAddsItsOffsetToAWrappedStory) {
  LayoutStory plain("aaa bbb ccc", 900);
  StoryRect a = plain.Layout();
  LayoutStory shadowed("aaa bbb ccc", 900);
  shadowed.s.effects = kStoryShadow;
  StoryRect b = shadowed.Layout();
  EXPECT_EQ(b.right - b.left, a.right - a.left);  // the wrap width, text narrower by the offset
  EXPECT_EQ(b.top - b.bottom, a.top - a.bottom + 180 + (shadowed.P(0)->height - plain.P(0)->height));
}

}  // namespace
