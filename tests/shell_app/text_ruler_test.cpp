// The text ruler and the symbol picker over an open editor at 100 %: their
// places, the ruler's scale, tabs added, moved and dropped with the mouse,
// the right indent held off the left ones, and the picker's rows.
#include <algorithm>
#include <cstring>

#include "res/misc.h"
#include "res/textdlg.h"
#include "tests/shell_app/TextEditorFixture.h"
#include "text/StoryCaret.h"

namespace {

using namespace text_editor_test;

RECT InParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  ScreenToClient(GetParent(window), reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(GetParent(window), reinterpret_cast<POINT*>(&r.right));
  return r;
}

const ParagraphFormat& FirstParagraph(HWND editor) { return StoryParagraph(0, StoryOf(editor))->format; }

// A ruler over a fresh caption at 100 %; `zero` is the ruler's x of
// position 0 and `row` the y of its marker strip (both in its client).
struct RulerScene {
  HWND chart, editor, ruler;
  int zero = 0, row = 0;
};

RulerScene OpenRuler(HWND chart) {
  RulerScene r{chart, HWND(), HWND()};
  SendMessage(chart, WM_COMMAND, IDM_ZOOM_100, 0);
  r.editor = OpenCaption(chart, {120, 150});
  if (!r.editor) return r;
  win::test::Type("Quarterly sales of the year 1993 in Europe");
  SendMessage(chart, WM_COMMAND, IDM_TEXT_RULER, 0);
  r.ruler = GetDlgItem(PageDrawWindow(chart), IDC_TEXT_RULER);
  CTextStory* s = StoryOf(r.editor);
  StoryPoint p{s->originX, s->originY};
  StoryToDevice(&p, 1, s);
  r.zero = p.x + 1;  // the ruler stands one pixel left of the editor
  RECT c;
  GetClientRect(r.ruler, &c);
  r.row = c.bottom - 12 + 3 + 5;  // the strip, drawn 3 pixels down; its lower half
  return r;
}

TEST_F(TextEditorTest, TheRulerStandsOverTheEditorAtItsScale) {
  OnChart([](HWND chart, ChartDoc*) {
    RulerScene r = OpenRuler(chart);
    ASSERT_TRUE(r.ruler);
    const RECT e = InParent(r.editor), u = InParent(r.ruler);
    EXPECT_EQ(u.left, e.left - 1);
    EXPECT_EQ(u.bottom, e.top);
    EXPECT_EQ(u.bottom - u.top, 57);
    EXPECT_EQ(u.right - u.left, e.right - e.left + 2);
    // A tick every 90 twips: 6 pixels at 96 pixels an inch.
    CTextStory* s = StoryOf(r.editor);
    StoryPoint p[2] = {{s->originX, 0}, {s->originX + 90, 0}};
    StoryToDevice(p, 2, s);
    EXPECT_EQ(p[1].x - p[0].x, 6);
  });
}

TEST_F(TextEditorTest, TabsAreAddedMovedAndDroppedOnTheRuler) {
  OnChart([](HWND chart, ChartDoc*) {
    RulerScene r = OpenRuler(chart);
    ASSERT_TRUE(r.ruler);
    Mouse m{r.ruler};
    // Released 67 pixels from 0: 1,005 twips, on the 144-twip grid 1,008.
    m.Click({r.zero + 67, r.row});
    ASSERT_EQ(FirstParagraph(r.editor).tabCount, 1);
    EXPECT_EQ(FirstParagraph(r.editor).tabPos[0], 1008);
    EXPECT_EQ(FirstParagraph(r.editor).tabKind[0], 0);
    // The right-tab button, then a second tab further on.
    m.Click({5 + 21 * 2 + 10, 4 + 10});
    m.Click({r.zero + 134, r.row});
    ASSERT_EQ(FirstParagraph(r.editor).tabCount, 2);
    EXPECT_EQ(FirstParagraph(r.editor).tabPos[1], 2016);
    EXPECT_EQ(FirstParagraph(r.editor).tabKind[1], 1);
    // Dropped on the other tab: nothing changes.
    m.Drag({r.zero + 134, r.row}, {r.zero + 67, r.row});
    ASSERT_EQ(FirstParagraph(r.editor).tabCount, 2);
    EXPECT_EQ(FirstParagraph(r.editor).tabPos[1], 2016);
    // Moved along: it keeps its kind at its new place.
    m.Drag({r.zero + 134, r.row}, {r.zero + 192, r.row});
    ASSERT_EQ(FirstParagraph(r.editor).tabCount, 2);
    EXPECT_EQ(FirstParagraph(r.editor).tabPos[1], 2880);
    EXPECT_EQ(FirstParagraph(r.editor).tabKind[1], 1);
    // Dragged off the ruler: it goes.
    m.Drag({r.zero + 192, r.row}, {r.zero + 192, r.row + 60});
    EXPECT_EQ(FirstParagraph(r.editor).tabCount, 1);
  });
}

TEST_F(TextEditorTest, TheRulerTakesNoSeventeenthTab) {
  OnChart([](HWND chart, ChartDoc*) {
    RulerScene r = OpenRuler(chart);
    ASSERT_TRUE(r.ruler);
    Mouse m{r.ruler};
    for (int i = 1; i <= 17; ++i) m.Click({r.zero + 10 * i, r.row});
    EXPECT_EQ(FirstParagraph(r.editor).tabCount, 16);
  });
}

TEST_F(TextEditorTest, TheRightIndentStaysRightOfTheLeftOnes) {
  OnChart([](HWND chart, ChartDoc*) {
    RulerScene r = OpenRuler(chart);
    ASSERT_TRUE(r.ruler);
    Mouse m{r.ruler};
    m.Drag({r.zero, r.row}, {r.zero + 96, r.row});  // the left indent to 1,440
    EXPECT_EQ(FirstParagraph(r.editor).leftIndent, 1440);
    const int32_t width = StoryOf(r.editor)->availWidth;
    StoryPoint p{StoryOf(r.editor)->originX + width, 0};
    StoryToDevice(&p, 1, StoryOf(r.editor));
    m.Drag({p.x + 1, r.row}, {r.zero, r.row});  // the right indent far past it
    EXPECT_NEAR(width - FirstParagraph(r.editor).rightIndent, 1440 + 144, 144);
    EXPECT_GE(width - FirstParagraph(r.editor).rightIndent, 1440 + 72);
  });
}

TEST_F(TextEditorTest, ThePickerSitsAtTheBottomInThreeRowsAndGoesWithTheEditor) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {120, 150});
    ASSERT_TRUE(editor);
    HWND draw = PageDrawWindow(chart);
    SendMessage(chart, WM_COMMAND, IDM_GREEK_SYMBOLS, 0);
    HWND picker = GetDlgItem(draw, IDC_SYMBOL_PICKER);
    ASSERT_TRUE(picker);
    RECT c, p = InParent(picker);
    GetClientRect(draw, &c);
    EXPECT_EQ(p.left, (c.right - 386) / 2);
    EXPECT_EQ(p.top, c.bottom - 71);
    EXPECT_EQ(p.right - p.left, 386);
    EXPECT_EQ(p.bottom - p.top, 71);
    // 18 a row from x 3: the last of 52 in the third row, inside the picker.
    int buttons = 0, lowest = 0, rightmost = 0;
    for (HWND b = GetWindow(picker, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) {
      const RECT r = InParent(b);
      ++buttons;
      lowest = std::max<int>(lowest, r.bottom);
      rightmost = std::max<int>(rightmost, r.right);
    }
    EXPECT_EQ(buttons, 52);
    EXPECT_EQ(lowest, 3 + 3 * 21);
    EXPECT_EQ(rightmost, 3 + 18 * 21);
    // Greek alpha ('a') typed at the caret by its button.
    Mouse{picker}.Click({3 + 21 * 8 + 10, 3 + 21 + 10});  // the 27th button: 'a'
    EXPECT_EQ(StoryText(editor), "a");
    // Math takes Greek's place; closing the editor takes the picker and clears both.
    SendMessage(chart, WM_COMMAND, IDM_MATH_SYMBOLS, 0);
    EXPECT_EQ(AppEditorViewFlags().greekSymbols, 0);
    EXPECT_EQ(AppEditorViewFlags().mathSymbols, 1);
    ASSERT_TRUE(GetDlgItem(draw, IDC_SYMBOL_PICKER));
    SendMessage(editor, WM_CLOSE, 0, 0);
    EXPECT_FALSE(GetDlgItem(draw, IDC_SYMBOL_PICKER));
    EXPECT_EQ(AppEditorViewFlags().mathSymbols, 0);
  });
}

}  // namespace
