// The axis title bar over an axis: its format buttons on the editor's
// selection, its position buttons, its divider's limits, and a title that
// cannot be stored for want of memory staying as it was.
#include <string>

#include "chart/KindRecords.h"
#include "res/textdlg.h"
#include "shell/AxisTitleBar.h"
#include "shell/TextBar.h"
#include "tests/shell_app/TextEditorFixture.h"
#include "win/base/Faults.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

using namespace text_editor_test;

// A bar opened by Add Axis Title on a new axis of the chart.
struct BarScene {
  HGLOBAL axis;
  // Both stay null when the bar did not come up, so each test asserts on the one it needs before
  // using it.
  HWND bar, editor;
};

// The axis is selected before the command is sent, because the message itself carries no axis
// handle. The bar is looked up as a child of the chart window, not of the drawing window, and the
// editor as a child of the bar.
BarScene OpenBar(HWND chart, ChartDoc* doc) {
  BarScene b{DocNewObject(doc, OBJ_AXIS, 0, 0, 0), HWND(), HWND()};
  AddToSelection(PageDrawWindow(chart), b.axis);
  SendMessage(chart, WM_COMMAND, IDM_ADD_AXIS_TITLE, 0);
  b.bar = GetDlgItem(chart, IDC_TEXT_BAR);
  b.editor = b.bar ? GetDlgItem(b.bar, IDC_TEXT_EDITOR) : HWND();
  return b;
}

// Clicks at a point in the control's own client area. The release in Mouse waits 600 ms, so
// pressing one button twice gives two single clicks and not a double-click.
void Press(HWND bar, int id) { Mouse{GetDlgItem(bar, id)}.Click({5, 5}); }

struct CharAtFormat {
  LOGFONT font;
  CharFormat chars;
};

CharAtFormat FormatAt(HWND editor, int32_t offset) {
  CTextStory* s = StoryOf(editor);
  CharAtFormat out{};
  GetRunFormat(FindRunBefore(StoryParagraph(0, s), static_cast<uint32_t>(offset)), &out.font, &out.chars, s);
  return out;
}

// Reads the title stored in the axis record, not the text in the editor, so it changes only when
// the bar stores. A zero length returns before the text handle is locked.
std::string Title(HGLOBAL axis) {
  DataLock<AxisRecord> a(PageObjGetData(axis));
  if (!a->title.length) return "";
  DataLock<char> text(HGLOBAL::FromWord(a->title.text));
  return std::string(text.get(), a->title.length);
}

TEST_F(TextEditorTest, TheBarsButtonsFormatTheSelection) {
  OnChart([](HWND chart, ChartDoc* doc) {
    BarScene b = OpenBar(chart, doc);
    ASSERT_TRUE(b.editor);
    win::test::Type("abc");
    // The caret stands after the "c", so Shift+Home selects all three letters for the buttons to
    // act on.
    Key(VK_HOME, kShift);
    const std::string face = FormatAt(b.editor, 0).font.lfFaceName;
    // With Symbol as the starting face, the Greek button's on and off could not be told apart.
    ASSERT_NE(face, "Symbol");
    Press(b.bar, IDC_BAR_GREEK);
    EXPECT_STREQ(FormatAt(b.editor, 0).font.lfFaceName, "Symbol");
    Press(b.bar, IDC_BAR_GREEK);
    EXPECT_EQ(FormatAt(b.editor, 0).font.lfFaceName, face) << "Greek off did not give the face back";
    Press(b.bar, IDC_BAR_SUPER);
    EXPECT_EQ(FormatAt(b.editor, 1).chars.verticalOffset, 60);
    Press(b.bar, IDC_BAR_SUB);
    EXPECT_EQ(FormatAt(b.editor, 1).chars.verticalOffset, -60);
    Press(b.bar, IDC_BAR_SUB);
    EXPECT_EQ(FormatAt(b.editor, 1).chars.verticalOffset, 0);
    // The presses super, sub, sub, super give 60, -60, 0 and 60. Had superscript stayed down
    // beneath subscript, this last press would release it and leave 0.
    Press(b.bar, IDC_BAR_SUPER);
    EXPECT_EQ(FormatAt(b.editor, 1).chars.verticalOffset, 60) << "superscript stayed on under subscript";
    EXPECT_EQ(GetFocus(), b.editor) << "a button kept the keys";
  });
}

TEST_F(TextEditorTest, APositionButtonAlreadyDownChangesNothing) {
  OnChart([](HWND chart, ChartDoc* doc) {
    BarScene b = OpenBar(chart, doc);
    ASSERT_TRUE(b.bar);
    // Clears what opening the bar may have set, so the flag answers for the button presses alone.
    DocSetModified(doc, 0);
    EXPECT_EQ(SendDlgItemMessage(b.bar, IDC_BAR_AT_CENTRE, WM_USER, 8, 0), 1) << "centred is not shown";
    Press(b.bar, IDC_BAR_AT_CENTRE);
    EXPECT_FALSE(DocIsModified(doc));
    Press(b.bar, IDC_BAR_AT_END);
    EXPECT_EQ(DataLock<AxisRecord>(PageObjGetData(b.axis))->titlePosition, 2);
    EXPECT_TRUE(DocIsModified(doc));
    EXPECT_EQ(SendDlgItemMessage(b.bar, IDC_BAR_AT_END, WM_USER, 8, 0), 1);
    EXPECT_EQ(SendDlgItemMessage(b.bar, IDC_BAR_AT_CENTRE, WM_USER, 8, 0), 0);
  });
}

TEST_F(TextEditorTest, TheDividerKeepsTheBarBetweenItsLimits) {
  OnChart([](HWND chart, ChartDoc* doc) {
    BarScene b = OpenBar(chart, doc);
    ASSERT_TRUE(b.bar);
    RECT c, r;
    GetClientRect(chart, &c);
    const Mouse m{b.bar};
    m.Down({50, 1});
    m.Move({50, -2000});
    // The drag goes 2001 pixels up, far past the limit, which leaves 120 pixels of the chart's
    // client: a client 500 high stops the bar at 380.
    m.Up({50, -2000});
    EXPECT_EQ(TextBarHeight(), c.bottom - 120);
    m.Down({50, 1});
    // Ten pixels above the bar's bottom edge would leave it about 10 high, so the lower limit of
    // 80 decides.
    m.Move({50, TextBarHeight() - 10});
    m.Up({50, TextBarHeight() - 10});
    EXPECT_EQ(TextBarHeight(), 80);
    GetWindowRect(b.bar, &r);
    EXPECT_EQ(r.bottom - r.top, 80) << "the window was not laid out again";
    // The height is held outside the bar and would carry over into later tests.
    TextBarHeight() = kDefaultTextBarHeight;
  });
}

TEST_F(TextEditorTest, ATitleThatCannotBeStoredStaysAsItWas) {
  OnChart([](HWND chart, ChartDoc* doc) {
    BarScene b = OpenBar(chart, doc);
    ASSERT_TRUE(b.editor);
    win::test::Type("Months");
    ASSERT_EQ(SendMessage(b.bar, kBarControl, 1, 0), 1);
    EXPECT_EQ(Title(b.axis), "Months");
    win::test::Type(" of 1993");
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    // The fault is armed just before the store and cleared right after it, so the later checks and
    // the retry allocate normally.
    win::faults::FailNth(win::faults::Kind::Global, 1);
    EXPECT_EQ(SendMessage(b.bar, kBarControl, 1, 0), 0);
    win::faults::Reset();
    EXPECT_EQ(Title(b.axis), "Months");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
    // The editor still holds the whole text after the failure, so the same message stores it now.
    EXPECT_EQ(SendMessage(b.bar, kBarControl, 1, 0), 1);
    EXPECT_EQ(Title(b.axis), "Months of 1993");
  });
}

}  // namespace
