// The text ruler and the Greek symbols over a caption being typed: a tab
// set by a click on the ruler moves the text after a Tab key, the left
// indent dragged moves the whole line, and a Greek button types alpha in
// the Symbol face; closing the editor takes both windows away.
#include <string>

#include "res/misc.h"
#include "res/textdlg.h"
#include "tests/journeys/TextJourney.h"
#include "text/StoryCaret.h"
#include "text/TextStory.h"

namespace {

using namespace journey;

// The ruler's screen point at a twips position of the editor's text.
POINT RulerPoint(HWND editor, HWND ruler, int32_t twips) {
  CTextStory* s = EditorStoryOf(editor);
  StoryPoint p{s->originX + twips, s->originY};
  StoryToDevice(&p, 1, s);
  POINT at{p.x, 0};
  ClientToScreen(editor, &at);
  RECT r;
  GetWindowRect(ruler, &r);
  return {at.x, r.bottom - 4};
}

TEST_F(Journey, ACaptionTabbedIndentedAndGivenAGreekLetter) {
  Run([&] {
    CloseQuickStart();
    HWND chart = ChildByText(Frame(), "UNTITLED1");
    ASSERT_TRUE(chart);
    Menu({"View", "100%"});
    const POINT at = Centre(DrawWindowOf(chart));
    HWND editor = TypeCaption(chart, {at.x - 300, at.y - 60}, "Quarter one of the year in Europe", "Q1");
    ASSERT_TRUE(editor);
    Key(VK_HOME);
    Menu({"View", "Text Ruler"});
    HWND ruler = GetDlgItem(DrawWindowOf(chart), IDC_TEXT_RULER);
    ASSERT_TRUE(ruler) << "View > Text Ruler showed no ruler";
    Shot("ruler shown");

    // A left tab at 2 inches, then Tab before "Q1" moves it there.
    Click(RulerPoint(editor, ruler, 2880));
    const Paragraph* p = EditorParagraph(editor, 1);
    ASSERT_EQ(p->format.tabCount, 1);
    EXPECT_EQ(p->format.tabPos[0], 2880);
    RECT e;
    GetWindowRect(editor, &e);
    const RECT line2 = {e.left, e.top + 46, e.right, e.top + 76};  // below the first line's tails
    const Ink before = InkIn(line2);
    Key(VK_TAB);
    WaitFor("Q1 moved to the tab", [&] { return InkIn(line2).left > before.left + 150; });
    Shot("tab set");

    // The left indent dragged half an inch in.
    Drag(RulerPoint(editor, ruler, 0), RulerPoint(editor, ruler, 720));
    EXPECT_EQ(EditorParagraph(editor, 1)->format.leftIndent, 720);
    Shot("indent dragged");

    // Greek symbols: alpha at the caret in the Symbol face.
    Menu({"View", "Greek Symbols"});
    HWND picker = GetDlgItem(DrawWindowOf(chart), IDC_SYMBOL_PICKER);
    ASSERT_TRUE(picker) << "View > Greek Symbols showed no picker";
    Key(VK_END);
    Click(Centre(GetDlgItem(picker, IDM_EDITOR_SYMBOL + 'a')));
    const Paragraph* q = EditorParagraph(editor, 1);
    ASSERT_GT(q->length, 0u);
    EXPECT_EQ(q->Text()[q->length - 1], 'a');
    EXPECT_STREQ(EditorCharAt(editor, 1, static_cast<int>(q->length) - 1).font.lfFaceName, "Symbol");
    Shot("alpha typed");

    Key(VK_ESCAPE);
    EXPECT_FALSE(GetDlgItem(DrawWindowOf(chart), IDC_TEXT_RULER));
    EXPECT_FALSE(GetDlgItem(DrawWindowOf(chart), IDC_SYMBOL_PICKER));
    Shot("closed");
    ExitProgram();
  });
}

}  // namespace
