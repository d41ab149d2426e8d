// Numbers, measurements, radio groups and string lists in the controls of a
// window standing in for a dialog.
#include <gtest/gtest.h>

#include <string>

#include "res/oledlg.h"
#include "ui/DialogFields.h"
#include "ui/DialogLists.h"
#include "base/IntlSettings.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// The three radio buttons take consecutive ids from kRadio, 101 to 103. No control gets kMissing
// or the ids just after it.
constexpr int kRadio = 101, kEdit = 201, kList = 301, kMissing = 999;

class DialogFields : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    // A window class stays registered after a test ends, and registering the same name twice
    // fails, so only the first SetUp in the process registers it.
    if (!GetClassInfo(HINSTANCE(), "FieldsHost", &wc)) {
      wc.lpfnWndProc = DefWindowProc;
      wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
      wc.lpszClassName = "FieldsHost";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    dlg = win::test::StartWindow("FieldsHost", "Fields", WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
    // Ids 101 to 103, at heights 10, 35 and 60.
    for (int i = 0; i < 3; ++i) Make("BUTTON", BS_AUTORADIOBUTTON, 10 + 25 * i, kRadio + i);
    Make("EDIT", ES_AUTOHSCROLL, 100, kEdit);
    Make("LISTBOX", 0, 130, kList);
  }
  void TearDown() override {
    DestroyWindow(dlg);
  }
  void Make(const char* cls, DWORD style, int y, int id) {
    // For a child window the menu argument carries the control id, which GetDlgItem later looks
    // up. A failed ASSERT here leaves only Make, so SetUp would go on to the next control.
    ASSERT_TRUE(CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, y, 200, id == kList ? 120 : 22, dlg,
                             HMENU(static_cast<uint16_t>(id)), HINSTANCE(), nullptr));
  }
  void Locale(bool metric, char decimal, char thousands) {
    // Assigns the whole flags word, so choosing inches also clears any other flag.
    intl.get().flags = metric ? CIntlSettings::kMetric : 0;
    intl.get().decimal_sign = decimal;
    intl.get().thousands_sign = thousands;
  }
  std::string Text() { return win::test::TextOf(GetDlgItem(dlg, kEdit)); }

  HWND dlg;
  shell::testing::ScopedIntlSettings intl;
};

TEST_F(DialogFields, CheckedRadioIndex) {
  // With nothing checked the result is the distance between the two ids, 104 - 101 = 3, one past
  // the last valid index 2. Callers must test for that value before using it as an index.
  EXPECT_EQ(GetCheckedRadioIndex(dlg, kRadio, kRadio + 3), 3) << "none checked";
  CheckRadioButton(dlg, kRadio, kRadio + 2, kRadio + 1);
  EXPECT_EQ(GetCheckedRadioIndex(dlg, kRadio, kRadio + 3), 1);
  // Button 102 is still checked, but only 103 is asked about, so the answer is the "none" value
  // 104 - 103 = 1, not an index.
  EXPECT_EQ(GetCheckedRadioIndex(dlg, kRadio + 2, kRadio + 3), 1) << "outside the ids asked";
  EXPECT_EQ(GetCheckedRadioIndex(dlg, kMissing, kMissing + 4), 4);
}

TEST_F(DialogFields, NumbersWithTheLocalSigns) {
  Locale(false, ',', '.');
  EXPECT_EQ(SetDlgItemDouble(dlg, kEdit, 1.5), 1);
  EXPECT_EQ(Text(), "1,5");
  double v = 0;
  EXPECT_EQ(GetDlgItemDouble(dlg, kEdit, &v), 1);
  EXPECT_EQ(v, 1.5);
  SetDlgItemText(dlg, kEdit, "pi");
  // Text that is no number returns 0 and also overwrites v, which still held 1.5 from the read
  // before.
  EXPECT_EQ(GetDlgItemDouble(dlg, kEdit, &v), 0);
  EXPECT_EQ(v, 0.0);

  EXPECT_EQ(SetDlgItemLong(dlg, kEdit, -1234), 1);
  EXPECT_EQ(Text(), "-1234");
  // Leading blanks are skipped, reading stops at the first character that does not fit, and a
  // fraction is cut, not rounded (7.9 gives 7). Values too large for a LONG stop at its limits.
  // The lowest one is written as -2147483647 - 1 because 2147483648 does not fit in an int.
  struct Case {
    const char* text;
    LONG value;
  } longs[] = {{"-1234", -1234}, {" 12 pts", 12}, {"7.9", 7}, {"abc", 0},
               {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
  for (const Case& c : longs) {
    SetDlgItemText(dlg, kEdit, c.text);
    EXPECT_EQ(GetDlgItemLong(dlg, kEdit), c.value) << c.text;
  }
}

TEST_F(DialogFields, MeasurementsAndLineWidths) {
  // Measurements follow the chosen system, while line widths are in points either way. There are
  // 20 twips to a point and 1440 to an inch: 567 / 20 = 28.35 points, and 30 / 1440 = 0.0208,
  // shown as 0.02 inch.
  struct Case {
    bool metric;
    int twips;
    const char* measure;
    const char* width;
  } cases[] = {
      {true, 567, "1 cm", "28.35 pts"},
      {false, 1440, "1\"", "72 pts"},
      {false, 30, "0.02\"", "1.5 pts"},
      {false, 20, "1 pts", "1 pt"},
  };
  for (const Case& c : cases) {
    Locale(c.metric, '.', ',');
    EXPECT_EQ(SetDlgItemMeasure(dlg, kEdit, c.twips), 1);
    EXPECT_EQ(Text(), c.measure);
    // Both setters write to the same edit control, so each text has to be read before the next
    // call replaces it.
    EXPECT_EQ(SetDlgItemLineWidth(dlg, kEdit, c.twips), 1);
    EXPECT_EQ(Text(), c.width);
  }
  Locale(true, ',', '.');
  SetDlgItemLineWidth(dlg, kEdit, 30);
  EXPECT_EQ(Text(), "1,5 pts");
  EXPECT_EQ(GetDlgItemLineWidth(dlg, kEdit), 30);
  SetDlgItemText(dlg, kEdit, "2,5 CM");
  // A written unit counts in either case of letters, and 2.5 cm comes out as the whole number
  // 1417.
  EXPECT_EQ(GetDlgItemMeasure(dlg, kEdit), 1417);
  SetDlgItemText(dlg, kEdit, "1,5");
  EXPECT_EQ(GetDlgItemMeasure(dlg, kEdit), 850) << "a bare number is in centimetres";
  // The same text "1,5" read as a width is 1.5 * 20 = 30 twips, so the meaning of a bare number
  // depends on the getter.
  EXPECT_EQ(GetDlgItemLineWidth(dlg, kEdit), 30) << "a bare width is in points";
}

TEST_F(DialogFields, MissingControlsGiveZero) {
  // Starts at 5 so that the 0.0 below proves the getter writes its output even when it fails.
  double v = 5;
  EXPECT_EQ(GetDlgItemDouble(dlg, kMissing, &v), 0);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(GetDlgItemLong(dlg, kMissing), 0);
  EXPECT_EQ(GetDlgItemMeasure(dlg, kMissing), 0);
  EXPECT_EQ(GetDlgItemLineWidth(dlg, kMissing), 0);
  EXPECT_EQ(SetDlgItemDouble(dlg, kMissing, 1), 0);
  EXPECT_EQ(SetDlgItemLong(dlg, kMissing, 1), 0);
  EXPECT_EQ(SetDlgItemMeasure(dlg, kMissing, 1), 0);
  EXPECT_EQ(SetDlgItemLineWidth(dlg, kMissing, 1), 0);
  EXPECT_EQ(FillListFromStringList(dlg, kMissing, IDS_FILTER_DATA_IMPORT, 0), 0);
  EXPECT_EQ(FillComboFromStrings(dlg, kMissing, IDS_FILTER_DATA_IMPORT, 0), 0);
  EXPECT_EQ(FillPatternCombo(dlg, kMissing), 0);
  EXPECT_EQ(FillComboFromList(dlg, kMissing, HGLOBAL()), 0);
  // 0 is also the value of black, so the result alone does not tell a missing control from a black
  // choice.
  EXPECT_EQ(GetColorComboValue(dlg, kMissing, HGLOBAL()), 0u);
  EXPECT_EQ(SelectColorComboValue(dlg, kMissing, HGLOBAL(), 0), 0);
}

TEST_F(DialogFields, ListFromStringTable) {
  HWND list = GetDlgItem(dlg, kList);
  // An entry already in the box shows that filling empties it first: the count below must be 10,
  // not 11.
  SendMessage(list, LB_ADDSTRING, 0, PtrToLParam("left over"));
  // "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|...": ten strings.
  EXPECT_EQ(FillListFromStringList(dlg, kList, IDS_FILTER_DATA_IMPORT, 2), 1);
  // Stops the test on a wrong count, since the reads below rely on entry 9 being there. LB_GETTEXT
  // is not told the size of the buffer.
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 10);
  char text[64];
  SendMessage(list, LB_GETTEXT, 0, PtrToLParam(text));
  EXPECT_STREQ(text, "Data Files (*.dat)");
  SendMessage(list, LB_GETTEXT, 9, PtrToLParam(text));
  EXPECT_STREQ(text, "*.xls");
  // The last argument of the fill is the index to select.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  // A string that does not exist leaves the box empty.
  EXPECT_EQ(FillListFromStringList(dlg, kList, 9999, 0), 1);
  // The fill still returned 1 for the absent string. In these tests 0 is the answer for a missing
  // control.
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

}  // namespace
