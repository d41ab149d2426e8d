// A caption on the page formatted without opening its editor: selected with
// a click, Format > Character makes it 36 points and underlined, and the text
// on the page grows; Edit > Undo gives back the text as it was.
#include <string>

#include "tests/journeys/TextJourney.h"
#include "win/commdlg.h"

namespace {

using namespace journey;

TEST_F(Journey, ASelectedCaptionFormattedByTheCharacterDialog) {
  Run([&] {
    CloseQuickStart();
    HWND chart = ChildByText(Frame(), "UNTITLED1");
    ASSERT_TRUE(chart);
    HWND draw = DrawWindowOf(chart);
    const POINT at = Centre(draw);
    ASSERT_TRUE(TypeCaption(chart, {at.x - 200, at.y - 120}, "Sales 1993"));
    Key(VK_ESCAPE);
    ASSERT_FALSE(EditorOf(chart));
    // Inside the page, clear of its edges.
    const RECT band = {at.x - 260, at.y - 160, at.x + 260, at.y + 40};
    Ink plain;
    WaitFor("the caption drawn", [&] { return (plain = InkIn(band)).left >= 0; });
    ASSERT_GE(plain.left, 0);

    // A click on the text selects the object; no editor opens.
    Click({(plain.left + plain.right) / 2, (plain.top + plain.bottom) / 2});
    Settle();
    ASSERT_FALSE(EditorOf(chart)) << "a single click opened the editor";
    Shot("caption selected");
    Menu({"Format", "Character..."});
    HWND dialog = WaitForWindow("Font", "the Font dialog");
    ASSERT_TRUE(dialog);
    char size[16] = "";
    GetWindowText(GetDlgItem(dialog, cmb3), size, sizeof size);
    EXPECT_EQ(std::string(size), "24") << "the dialog did not open on the caption's size";
    Click(Centre(GetDlgItem(dialog, cmb3)));
    Key(VK_HOME);
    Key(VK_END, kShift);
    Type("36");
    Click(Centre(GetDlgItem(dialog, chx2)));
    Shot("font dialog over the selected caption");
    Click(Centre(GetDlgItem(dialog, IDOK)));
    WaitFor("the dialog to close", [] { return Window("Font") == HWND(); });
    ASSERT_FALSE(EditorOf(chart)) << "the command opened the editor";
    Ink big;
    WaitFor("the caption to grow", [&] {
      big = InkIn(band);
      return big.bottom - big.top > plain.bottom - plain.top;
    });
    Shot("caption at 36 points, underlined");
    EXPECT_GT(big.bottom - big.top, plain.bottom - plain.top) << "the text on the page is no larger";
    EXPECT_GT(big.right - big.left, plain.right - plain.left) << "the text on the page is no wider";

    // One undo step gives the caption back as it was.
    Key('E', kAlt);
    EXPECT_TRUE(MenuShown("Undo Formatting")) << "the change is not one Formatting step";
    Key(VK_RETURN);
    Ink undone;
    WaitFor("the caption to shrink back", [&] {
      undone = InkIn(band);
      return undone.bottom - undone.top == plain.bottom - plain.top;
    });
    Shot("undone");
    EXPECT_EQ(undone.bottom - undone.top, plain.bottom - plain.top) << "Undo did not give the old size back";
    EXPECT_EQ(undone.right - undone.left, plain.right - plain.left);
    ExitProgram();
  });
}

}  // namespace
