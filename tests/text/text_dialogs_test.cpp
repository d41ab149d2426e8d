// The text format dialogs driven by clicks and keys: what they show for the
// records they open on, and which fields come back marked as touched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "res/textdlg.h"
#include "text/TextDialogs.h"
#include "win/commdlg.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

using win::test::ScriptStep;

// The windows run headless here. Any report from the harness becomes a failure of the test in
// progress, and TearDown clears the script so that a step nobody ran cannot reach the next test's
// dialog.
class TextDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
  }
  void TearDown() override { win::script::Clear(); }
};

// The Run functions do not return until their dialog closes, so a step finds the handle as the
// active window while the dialog is up.
HWND Dialog() { return GetActiveWindow(); }

void ClickControl(HWND dlg, int id) { win::test::Click(win::test::OnScreen(GetDlgItem(dlg, id), {4, 4})); }

// The step's input is handled inside it; the dialog's own loop then wakes to
// see that it has ended.
void Ended() { PostMessage(HWND(), WM_NULL, 0, 0); }

template <class T>
bool AllZero(const T& record) {
  T zero{};
  return std::memcmp(&record, &zero, sizeof record) == 0;
}

// Offsets are in twips, 20 to the point, and the radio gives the sign: 80 opens as Superscript
// with "4 pts", and Subscript with "2 pt" typed gives back -(2 * 20) = -40. Normal gives 0
// whatever the amount shows.
TEST_F(TextDialogsTest, PositionShowsTheOffsetAndGivesBackTheChosenOne) {
  struct Case {
    int16_t given;
    int radio;
    const char* shown;
    int click;          // a radio to click, or 0
    const char* typed;  // into the amount, or null
    int16_t result;
  };
  const Case cases[] = {
      {0, IDC_POS_NORMAL, "3 pts", IDC_POS_SUPERSCRIPT, "3 pt", 60},
      {-60, IDC_POS_SUBSCRIPT, "3 pts", 0, nullptr, -60},
      {80, IDC_POS_SUPERSCRIPT, "4 pts", IDC_POS_NORMAL, nullptr, 0},
      {80, IDC_POS_SUPERSCRIPT, "4 pts", IDC_POS_SUBSCRIPT, "2 pt", -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.given) + " clicked " + std::to_string(c.click));
    int16_t offset = c.given;
    // The step has to be set up before the dialog is run, since RunCharacterPositionDialog holds
    // the test until the step has clicked OK.
    ScriptStep(
        [&] {
          HWND dlg = Dialog();
          EXPECT_EQ(IsDlgButtonChecked(dlg, c.radio), BST_CHECKED);
          EXPECT_EQ(win::test::TextOf(GetDlgItem(dlg, IDC_PARA_LINE)), c.shown);
          // With an offset of 0 the amount still shows "3 pts" but is disabled, until a click on
          // Superscript moves the focus there, which the typing below depends on.
          EXPECT_EQ(IsWindowEnabled(GetDlgItem(dlg, IDC_PARA_LINE)) != 0, c.given != 0);
          if (c.click) ClickControl(dlg, c.click);
          if (c.typed) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_PARA_LINE)) << "the amount does not take the keys";
            win::test::Type(c.typed);  // over the whole text, which is selected
          }
          ClickControl(dlg, IDOK);
          Ended();
        },
        "the position dialog");
    ASSERT_EQ(RunCharacterPositionDialog(HWND(), &offset), 1);
    EXPECT_EQ(offset, c.result);
  }
}

// The return value says whether a radio was clicked, not whether the shown radio changed. The
// justified case clicks Left, which is already checked, and that still counts: 1 comes back and
// the code turns from justified to left. With OK alone the code stays as given.
TEST_F(TextDialogsTest, AlignmentReportsAChoiceOnlyWhenARadioWasClicked) {
  struct Case {
    int given, click, choice, result;
  };
  const Case cases[] = {
      {kAlignCodeRight, 0, 0, kAlignCodeRight},                 // OK alone: no choice
      {kAlignCodeJustified, IDC_PARA_LEFT, 1, kAlignCodeLeft},  // justified shows as Left
      {kAlignCodeLeft, IDC_PARA_CENTER, 1, kAlignCodeCentre},
      {kAlignCodeCentre, IDC_ALIGN_GENERAL, 1, kAlignGeneral},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    int code = c.given;
    ScriptStep(
        [&] {
          HWND dlg = Dialog();
          const int shown = c.given == kAlignCodeJustified || c.given == kAlignCodeLeft ? IDC_PARA_LEFT
                            : c.given == kAlignCodeRight                                ? IDC_PARA_RIGHT
                                                                                        : IDC_PARA_CENTER;
          EXPECT_EQ(IsDlgButtonChecked(dlg, shown), BST_CHECKED);
          if (c.click) ClickControl(dlg, c.click);
          ClickControl(dlg, IDOK);
          Ended();
        },
        "the alignment dialog");
    EXPECT_EQ(RunAlignmentDialog(HWND(), &code), c.choice);
    EXPECT_EQ(code, c.result);
  }
}

// Each record travels with a mask of the same type, where a touched field has all its bits set:
// 0xFF in a byte, -1 in a 16-bit field. The values are twips: 480 is two lines of 240, shown as "2
// li", and 720 is half an inch of 1440.
TEST_F(TextDialogsTest, ParagraphMarksOnlyTheFieldsTheUserTouched) {
  ParagraphLayout layout{}, layout_mask{};
  layout.lineSpacing = 480;
  layout.autoFlag = 1;
  layout.alignment = 1;
  ParagraphFormat format{}, format_mask{};
  format.leftIndent = 720;
  // Left clicked: only the alignment.
  ScriptStep(
      [&] {
        HWND dlg = Dialog();
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_PARA_RIGHT), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_PARA_AUTO), BST_CHECKED);
        EXPECT_EQ(win::test::TextOf(GetDlgItem(dlg, IDC_PARA_LINE)), "2 li");
        EXPECT_EQ(win::test::TextOf(GetDlgItem(dlg, IDC_INDENT_LEFT)), "0.5\"");
        ClickControl(dlg, IDC_PARA_LEFT);
        ClickControl(dlg, IDOK);
        Ended();
      },
      "Left clicked");
  ASSERT_EQ(RunParagraphFormatDialog(HWND(), &layout, &layout_mask, &format, &format_mask), 1);
  EXPECT_EQ(layout.alignment, 0);
  ParagraphLayout want{};
  want.alignment = 0xFF;
  EXPECT_EQ(std::memcmp(&layout_mask, &want, sizeof want), 0) << "more than the alignment marked";
  EXPECT_TRUE(AllZero(format_mask));

  // A line spacing typed: Auto-space goes off and both are marked; the
  // indent that had the focus is marked too; Cancel gives back nothing.
  layout_mask = {};
  ScriptStep(
      [&] {
        HWND dlg = Dialog();
        ClickControl(dlg, IDC_PARA_LINE);
        // Home and then Shift+End select the whole amount, so the typed "1.5" replaces it. Without
        // a unit it counts as lines: 1.5 * 240 = 360.
        win::test::Press(VK_HOME);
        win::test::Press(VK_END, win::test::kShift);
        win::test::Type("1.5");
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_PARA_AUTO), BST_UNCHECKED);
        ClickControl(dlg, IDC_INDENT_FIRST);
        win::test::Type("1\"");
        ClickControl(dlg, IDOK);
        Ended();
      },
      "line spacing and first indent typed");
  ASSERT_EQ(RunParagraphFormatDialog(HWND(), &layout, &layout_mask, &format, &format_mask), 1);
  EXPECT_EQ(layout.autoFlag, 0);
  EXPECT_EQ(layout.lineSpacing, 360);
  EXPECT_EQ(layout_mask.autoFlag, 0xFF);
  EXPECT_EQ(layout_mask.lineSpacing, -1);
  EXPECT_EQ(layout_mask.spaceBefore, 0);
  EXPECT_EQ(format.firstIndent, 1440);
  EXPECT_EQ(format_mask.firstIndent, -1);
  EXPECT_EQ(format_mask.leftIndent, 0);

  ScriptStep(
      [&] {
        ClickControl(Dialog(), IDCANCEL);
        Ended();
      },
      "cancelled");
  ParagraphLayout untouched = layout;
  // The format and its mask are null here, so the dialog has to open and cancel with the paragraph
  // layout alone.
  EXPECT_EQ(RunParagraphFormatDialog(HWND(), &layout, &layout_mask, nullptr, nullptr), 0);
  EXPECT_EQ(std::memcmp(&layout, &untouched, sizeof layout), 0);
}

// The flags in mixed go both ways: on the way in they name the fields to show empty, on the way
// out those the user left alone. Typing 12 gives 12 * 20 = 240 twips, the height the font already
// had, so the cleared kMixedSize is what proves the size was taken.
TEST_F(TextDialogsTest, TheFontDialogWorksInPixelsAndGivesBackTwips) {
  FontRecord font{};
  font.lfHeight = 240;
  std::strcpy(font.lfFaceName, "Arial");
  COLORREF colour = RGB(0, 0, 255);
  uint8_t mixed = kMixedFace | kMixedSize | kMixedColour;
  ScriptStep(
      [&] {
        HWND dlg = Dialog();
        EXPECT_EQ(win::test::TextOf(GetDlgItem(dlg, cmb1)), "") << "a mixed face is shown";
        EXPECT_EQ(win::test::TextOf(GetDlgItem(dlg, cmb3)), "") << "a mixed size is shown";
        ClickControl(dlg, cmb3);
        win::test::Type("12");
        ClickControl(dlg, IDOK);
        Ended();
      },
      "the size typed");
  ASSERT_EQ(RunChooseFont(HWND(), &font, &colour, &mixed, HDC()), 1);
  EXPECT_EQ(font.lfHeight, 240);
  EXPECT_STREQ(font.lfFaceName, "Arial") << "the untouched face changed";
  EXPECT_EQ(mixed, kMixedFace | kMixedColour) << "only the size was touched";
  EXPECT_EQ(colour, RGB(0, 0, 255));

  // The 240 twips open as 16 pixels: 12 points.
  mixed = 0;
  ScriptStep(
      [&] {
        HWND dlg = Dialog();
        EXPECT_EQ(win::test::TextOf(GetDlgItem(dlg, cmb3)), "12");
        ClickControl(dlg, IDOK);
        Ended();
      },
      "OK at once");
  ASSERT_EQ(RunChooseFont(HWND(), &font, &colour, &mixed, HDC()), 1);
  EXPECT_EQ(font.lfHeight, 240);
  // The font started out zeroed and the test never sets a quality, so this value comes from
  // RunChooseFont.
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
}

}  // namespace
