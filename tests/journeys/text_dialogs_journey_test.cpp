// A caption formatted through the Format menu's text dialogs while it is
// edited: Paragraph centres it, Character makes it larger, Position raises
// a word; each is one undo step, and the page shows the text as formatted.
#include <string>

#include "res/textdlg.h"
#include "tests/journeys/TextJourney.h"
#include "text/TextStory.h"
#include "win/commdlg.h"

namespace {

using namespace journey;

// From the end of the second line: both lines selected.
void SelectBothLines() {
  Key(VK_UP);
  Key(VK_HOME);
  Key(VK_DOWN, kShift);
  Key(VK_END, kShift);
}

void ClickControl(HWND dialog, int id) {
  HWND control = dialog ? GetDlgItem(dialog, id) : HWND();
  ASSERT_TRUE(control) << "no control " << id;
  Click(Centre(control));
}

// Clicks into a field and types over its text.
void Retype(HWND dialog, int id, const std::string& text) {
  ClickControl(dialog, id);
  Key(VK_HOME);
  Key(VK_END, kShift);
  Type(text);
}

TEST_F(Journey, ACaptionFormattedByTheTextDialogs) {
  Run([&] {
    CloseQuickStart();
    HWND chart = ChildByText(Frame(), "UNTITLED1");
    ASSERT_TRUE(chart);
    const POINT at = Centre(DrawWindowOf(chart));
    HWND editor = TypeCaption(chart, {at.x - 200, at.y - 120}, "Sales 1993 in Europe", "Q1");
    ASSERT_TRUE(editor);
    RECT before;
    GetWindowRect(editor, &before);
    const Ink plain = InkIn(before);

    // Paragraph: Center clicked, OK; both lines centred.
    const int16_t spacing = EditorParagraph(editor, 0)->layout.lineSpacing;
    SelectBothLines();
    Menu({"Format", "Paragraph..."});
    HWND dialog = WaitForWindow("Paragraph", "the Paragraph dialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PARA_LEFT), BST_CHECKED) << "the dialog opened without the alignment";
    ClickControl(dialog, IDC_PARA_CENTER);
    Shot("paragraph dialog");
    Key(VK_RETURN);
    EXPECT_EQ(GetFocus(), editor) << "the editor lost the keys to the Paragraph dialog";
    for (int i : {0, 1}) EXPECT_EQ(EditorParagraph(editor, i)->layout.alignment, 3) << "paragraph " << i;
    EXPECT_EQ(EditorParagraph(editor, 0)->layout.lineSpacing, spacing) << "an untouched field changed";

    // Character: the size typed as 24, OK; the text is larger and keeps its face.
    const CharAt was = EditorCharAt(editor, 0, 0);
    Menu({"Format", "Character..."});
    dialog = WaitForWindow("Font", "the Font dialog");
    ASSERT_TRUE(dialog);
    Retype(dialog, cmb3, "36");
    Shot("font dialog");
    ClickControl(dialog, IDOK);
    const CharAt big = EditorCharAt(editor, 1, 0);
    EXPECT_EQ(big.font.lfHeight, 720);
    EXPECT_STREQ(big.font.lfFaceName, was.font.lfFaceName);
    EXPECT_EQ(GetFocus(), editor) << "the editor lost the keys to the Font dialog";

    // Position: "Q1" raised by 3 points.
    Key(VK_END);
    Key(VK_HOME, kShift);
    Menu({"Format", "Position..."});
    dialog = WaitForWindow("Character Position", "the Character Position dialog");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PARA_LINE))) << "Normal left the amount open";
    ClickControl(dialog, IDC_POS_SUPERSCRIPT);
    Type("3 pt");
    Shot("position dialog");
    Key(VK_RETURN);
    EXPECT_EQ(EditorCharAt(editor, 1, 0).format.verticalOffset, 60);
    EXPECT_EQ(EditorCharAt(editor, 0, 0).format.verticalOffset, 0) << "the first line was raised too";

    // One undo step takes back the raise alone.
    Key('Z', kCtrl);
    EXPECT_EQ(EditorCharAt(editor, 1, 0).format.verticalOffset, 0);
    EXPECT_EQ(EditorCharAt(editor, 1, 0).font.lfHeight, 720) << "undo took back more than the raise";

    // Closed onto the page: the larger text, its second line centred under the first.
    Key(VK_ESCAPE);
    EXPECT_FALSE(EditorOf(chart));
    RECT page;
    GetWindowRect(DrawWindowOf(chart), &page);
    RECT first = {before.left, before.top, page.right, before.top + 60};
    RECT second = {before.left, before.top + 60, page.right, before.top + 120};
    WaitFor("the text drawn", [&] { return InkIn(first).left >= 0 && InkIn(second).left >= 0; });
    const Ink a = InkIn(first), b = InkIn(second);
    Shot("formatted on the page");
    EXPECT_GT(a.bottom - a.top, plain.bottom - plain.top) << "the text on the page is no larger";
    EXPECT_NEAR((a.left + a.right) / 2, (b.left + b.right) / 2, 6) << "the lines are not centred on each other";
    ExitProgram();
  });
}

}  // namespace
