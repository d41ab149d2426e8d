// Format > Numbers on the selection: the dialog opens on the format of the
// first object that shows numbers, and the one chosen goes to every
// selected object, a curve's selected element by an override of its key.
#include <gtest/gtest.h>

#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "dialogs/ElementAttrs.h"
#include "shell/FormatNumbers.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
// The resource ids last: they are macros.
#include "res/ssdlg.h"

namespace {

StyleAttrs Attrs(HGLOBAL o) {
  StyleAttrs a{};
  PageObjGetAttrs(o, &a);
  return a;
}

void Select(ChartDoc* doc, const std::vector<HGLOBAL>& objects) {
  HGLOBAL list;
  for (HGLOBAL o : objects) HandleListAppend(&list, o);
  DocSetSelectionList(doc, list);
}

void Unselect(ChartDoc* doc) {
  HGLOBAL list = DocSelectionList(doc);
  HandleListRemove(&list, HGLOBAL());
  DocSetSelectionList(doc, HGLOBAL());
}

// The Number Format dialog, when it comes, answered: its template read
// into `shown`, then replaced by `typed` and OK clicked.
void AnswerNumbers(const std::string& typed, std::string* shown) {
  win::test::ScriptStep(
      [shown, typed] {
        HWND dialog = GetActiveWindow();
        HWND field = GetDlgItem(dialog, IDC_NF_TEMPLATE);
        *shown = win::test::TextOf(field);
        SetFocus(field);
        win::test::Press(VK_HOME);
        win::test::Press(VK_END, win::test::kShift);
        win::test::Type(typed);
        win::test::Click(win::test::OnScreen(GetDlgItem(dialog, IDOK), {4, 4}));
        PostMessage(HWND(), WM_NULL, 0, 0);
      },
      "the Number Format dialog");
}

TEST_F(ChartEditTest, NumbersOnATextAndAnAxisOpensOnTheAxisFormatAndStoresTheChoiceInBoth) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL text = DocNewObject(doc, OBJ_TEXT, 0, 0, 0);
    HGLOBAL axis = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    StyleAttrs own = Attrs(axis);
    own.numberFormat = 2;  // "0.00"
    PageObjSetAttrs(axis, own);
    Select(doc, {text, axis});
    std::string shown;
    AnswerNumbers("#,##0", &shown);
    EXPECT_EQ(FormatSelectionNumbers(chart), 1);
    EXPECT_EQ(shown, "0.00") << "the axis's format, not the text's";
    const int chosen = Attrs(axis).numberFormat;
    EXPECT_EQ(chosen, 3) << "the built-in list's \"#,##0\"";
    EXPECT_EQ(Attrs(text).numberFormat, chosen);
    EXPECT_EQ(Attrs(text).mask & kAttrNumberFormat, kAttrNumberFormat);
    EXPECT_EQ(Attrs(axis).mask & kAttrNumberFormat, kAttrNumberFormat);
    EXPECT_EQ(UndoItemText(), "&Undo Formatting\tAlt+Bksp");

    // Cancel changes nothing.
    std::string again;
    win::test::ScriptStep(
        [&again] {
          again = win::test::TextOf(GetDlgItem(GetActiveWindow(), IDC_NF_TEMPLATE));
          win::test::Click(win::test::OnScreen(GetDlgItem(GetActiveWindow(), IDCANCEL), {4, 4}));
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "the Number Format dialog, cancelled");
    const StyleAttrs text_before = Attrs(text);
    EXPECT_EQ(FormatSelectionNumbers(chart), 0);
    EXPECT_EQ(again, "#,##0");
    EXPECT_EQ(Attrs(text).numberFormat, text_before.numberFormat);
    Unselect(doc);
  });
}

// A curve selected by a band (no element records) takes the format into an
// override of the element its header names.
TEST_F(ChartEditTest, NumbersOnACurveGoToItsSelectedElement) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    {
      ObjectLock o(curve);
      o->selKind = 0, o->selSeries = 2, o->selPoint = -1, o->selSide = 0;
    }
    Select(doc, {curve});
    std::string shown;
    AnswerNumbers("0", &shown);
    EXPECT_EQ(FormatSelectionNumbers(chart), 1);
    DataLock<CurveRecord> c(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(c.get());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 1u);
    CElementOverride* o = OverrideAt(list, 0);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Key(), (ElementKey{0, 2, -1, 0}));
    EXPECT_EQ(o->record.attrs.mask, kAttrNumberFormat);
    EXPECT_EQ(o->record.attrs.numberFormat, 1);
    Unselect(doc);
  });
}

}  // namespace
