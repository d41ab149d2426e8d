// The Font dialog driven from a script, through the platform's control ids.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win/commdlg.h"
#include "win/test/Harness.h"
#include "win/windows.h"

using win::test::ScriptStep;

namespace {

// Drives the Font dialog through its controls and checks what an accepted or refused run leaves in
// one LOGFONT and CHOOSEFONT pair. Each test queues its ScriptStep before it calls ChooseFont,
// because the call is modal and returns only after the step has closed the dialog. Command acts as
// a button press: it sends WM_COMMAND with the id in wParam and the control's handle and
// BN_CLICKED packed into lParam. The checks on the two records follow once ChooseFont is back.
void Command(HWND dlg, int id) { SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dlg, id).value, BN_CLICKED)); }

class FontDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    lf_ = LOGFONT{};
    // A negative height is the character height in pixels. At 96 pixels to the inch, 16 * 72 / 96
    // = 12 points.
    lf_.lfHeight = -16;   // 12 points
    lf_.lfWeight = FW_NORMAL;
    std::strcpy(lf_.lfFaceName, "Times New Roman");
    cf_.lStructSize = sizeof cf_;
    cf_.lpLogFont = &lf_;
    cf_.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  }
  void TearDown() override { win::script::Clear(); }
  LOGFONT lf_;
  CHOOSEFONT cf_;
};

TEST_F(FontDialogTest, TheChoicesComeBackInTheLogFontAndThePointSize) {
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    char text[64];
    GetDlgItemText(dlg, cmb1, text, sizeof text);
    EXPECT_STREQ(text, "Times New Roman");
    GetDlgItemText(dlg, cmb3, text, sizeof text);
    EXPECT_STREQ(text, "12");
    // The index depends on which fonts the list holds, so it is looked up by name; a start of -1
    // searches from the first item.
    int arial = static_cast<int>(SendDlgItemMessage(dlg, cmb1, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam("Arial")));
    ASSERT_GE(arial, 0);
    SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, static_cast<WPARAM>(arial), 0);
    SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, 3, 0);   // bold italic
    SetDlgItemText(dlg, cmb3, "18");
    CheckDlgButton(dlg, 0x0411, 1);                      // underline
    SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, 9, 0);   // red
    Command(dlg, IDOK);
  }, "choose a font");
  ASSERT_TRUE(ChooseFont(&cf_));
  EXPECT_STREQ(lf_.lfFaceName, "Arial");
  // 18 points at 96 pixels to the inch are 18 * 96 / 72 = 24 pixels, negative as in the record
  // passed in. iPointSize counts tenths of a point, hence 180 below.
  EXPECT_EQ(lf_.lfHeight, -24);
  EXPECT_EQ(lf_.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf_.lfItalic);
  EXPECT_TRUE(lf_.lfUnderline);
  EXPECT_FALSE(lf_.lfStrikeOut);
  EXPECT_EQ(cf_.iPointSize, 180);
  EXPECT_EQ(cf_.rgbColors, RGB(255, 0, 0));
  EXPECT_EQ(cf_.nFontType & (BOLD_FONTTYPE | ITALIC_FONTTYPE), BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(FontDialogTest, ASizeOutOfRangeIsRefusedWithAMessage) {
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  cf_.Flags |= CF_LIMITSIZE;
  cf_.nSizeMin = 4;
  cf_.nSizeMax = 127;
  ScriptStep([&] {
    HWND dlg = GetActiveWindow();
    SetDlgItemText(dlg, cmb3, "200");
    Command(dlg, IDOK);
    // A refused size leaves the dialog open, so the step must still cancel it or ChooseFont would
    // not return.
    EXPECT_TRUE(IsWindowVisible(dlg));
    Command(dlg, IDCANCEL);
  }, "a size too large");
  EXPECT_FALSE(ChooseFont(&cf_));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Size must be between 4 and 127 points.");
  EXPECT_STREQ(lf_.lfFaceName, "Times New Roman");
}

// A mixed selection: the three fields start blank, and what the user leaves
// blank comes back as the record held it; a size picked is taken alone.
TEST_F(FontDialogTest, BlankFieldsOfAMixedSelectionKeepTheRecordsValues) {
  cf_.Flags |= CF_NOFACESEL | CF_NOSIZESEL | CF_NOSTYLESEL;
  // Bold differs from the fixture's FW_NORMAL, so a dialog that wrote a default weight for the
  // blank style field would fail the check below.
  lf_.lfWeight = FW_BOLD;
  lf_.lfCharSet = SYMBOL_CHARSET;
  for (const char* size : {"", "18"}) {
    SCOPED_TRACE(std::string("size field \"") + size + "\"");
    ScriptStep(
        [&] {
          HWND dlg = GetActiveWindow();
          char text[64];
          for (int id : {cmb1, cmb3}) {
            GetDlgItemText(dlg, id, text, sizeof text);
            EXPECT_STREQ(text, "") << "field " << id;
          }
          EXPECT_LT(SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0), 0);
          SetDlgItemText(dlg, cmb3, size);
          Command(dlg, IDOK);
        },
        "OK on blank fields");
    ASSERT_TRUE(ChooseFont(&cf_));
    EXPECT_STREQ(lf_.lfFaceName, "Times New Roman");
    EXPECT_EQ(lf_.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(lf_.lfWeight, FW_BOLD);
    EXPECT_EQ(lf_.lfHeight, size[0] ? -24 : -16);
    EXPECT_EQ(cf_.iPointSize, size[0] ? 180 : 120);
    // Restores the starting height, so that a size picked in one round is not the next round's
    // record.
    lf_.lfHeight = -16;
  }
}

}  // namespace
