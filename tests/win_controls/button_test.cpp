// BUTTON: the kinds' clicks, states and owner drawing; STATIC labels.
#include "tests/win_controls/Fixture.h"

using namespace ctltest;

namespace {

// Clicks buttons, or sends them messages, and checks their check state, the notifications and
// drawing requests the parent logged, and which window a click reaches. The controls come from the
// fixture's Make, and clicks go to screen points worked out by At. Since Make leaves its events in
// the log, a test that counts drawing clears the log after making its button.
class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, ClicksCycleTheAutomaticKindsAndNotify) {
  struct Case {
    DWORD kind;
    std::vector<UINT> checks;   // after each of three clicks
  } cases[] = {
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_CHECKBOX, {0, 0, 0}},   // the owner checks it
      {BS_PUSHBUTTON, {0, 0, 0}},
  };
  // The log is not cleared between kinds, so each gets an id of its own and Codes(id) returns just
  // its three clicks.
  int id = 70;
  for (const Case& c : cases) {
    HWND b = Make("Button", "&Box", c.kind, {10, 10, 150, 30}, id);
    std::vector<UINT> seen;
    for (int i = 0; i < 3; ++i) {
      // BS_AUTO3STATE starts at 0 and goes to 1, 2 and back to 0. BS_CHECKBOX stays at 0 but still
      // notifies.
      win::test::Click(At(b, 20, 10));
      seen.push_back(static_cast<UINT>(SendMessage(b, BM_GETCHECK, 0, 0)));
    }
    EXPECT_EQ(seen, c.checks) << c.kind;
    EXPECT_EQ(Codes(id), (std::vector<UINT>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << c.kind;
    // The next button takes the same rectangle, so this one has to go first.
    DestroyWindow(b);
    ++id;
  }
}

TEST_F(ButtonTest, StateCarriesCheckPushedAndFocus) {
  HWND b = Make("Button", "Three", BS_3STATE, {10, 10, 150, 30}, 70);
  SendMessage(b, BM_SETCHECK, 2, 0);
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  SetFocus(b);
  // The answer combines the check in the low bits with two flags: 2 | 4 | 8 = 14.
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_INDETERMINATE | BST_PUSHED | BST_FOCUS);
  // A two-state box takes any check as checked.
  HWND two = Make("Button", "Two", BS_CHECKBOX, {10, 40, 150, 60}, 71);
  SendMessage(two, BM_SETCHECK, 2, 0);
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), 1);
}

TEST_F(ButtonTest, AutomaticRadioButtonsClearTheOthersOfTheirGroup) {
  HWND a = Make("Button", "A", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 150, 30}, 80);
  HWND b = Make("Button", "B", BS_AUTORADIOBUTTON, {10, 40, 150, 60}, 81);
  HWND c = Make("Button", "C", BS_AUTORADIOBUTTON | WS_GROUP, {10, 70, 150, 90}, 82);
  // Made in this order, the last made is first among the siblings: put them in order.
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // A group runs from one WS_GROUP control up to the next, so A and B form one and C begins
  // another. C is checked first to show that the clicks on A and B leave it alone.
  SendMessage(c, BM_SETCHECK, 1, 0);
  win::test::Click(At(a, 10, 10));
  win::test::Click(At(b, 10, 10));
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);   // another group
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheParent) {
  HWND b = Make("Button", "", BS_OWNERDRAW, {10, 10, 150, 40}, 90);
  // Drops the drawing done while the button was made, so the first entry comes from the
  // InvalidateRect below.
  Events().clear();
  InvalidateRect(b, nullptr, TRUE);
  UpdateWindow(b);
  win::test::Click(At(b, 20, 10));
  std::vector<std::pair<UINT, UINT>> draws;   // action, selected
  for (const Event& e : Events())
    if (e.msg == WM_DRAWITEM) draws.push_back({e.code, e.state & ODS_SELECTED});
  ASSERT_GE(draws.size(), 3u);
  EXPECT_EQ(draws[0], (std::pair<UINT, UINT>{ODA_DRAWENTIRE, 0}));
  // Searched for, not expected at a fixed place, because other draws such as a focus change may
  // come between the first and the last.
  EXPECT_NE(std::find(draws.begin(), draws.end(), std::pair<UINT, UINT>{ODA_SELECT, ODS_SELECTED}), draws.end());
  EXPECT_EQ(draws.back(), (std::pair<UINT, UINT>{ODA_SELECT, 0}));
  EXPECT_EQ(Codes(90), (std::vector<UINT>{BN_CLICKED}));
}

TEST_F(ButtonTest, StaticsAndGroupBoxesLetClicksThrough) {
  HWND group = Make("Button", "Group", BS_GROUPBOX, {10, 10, 300, 200}, 91);
  HWND inside = Make("Button", "In", BS_PUSHBUTTON, {30, 40, 120, 70}, 92);
  HWND label = Make("Static", "Label", SS_LEFT, {150, 40, 250, 70}, 93);
  // A null handle puts the group box at the top of the order. It now covers the push button, yet
  // the click must reach the button.
  SetWindowPos(group, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);   // on top of the others
  win::test::Click(At(inside, 10, 10));
  EXPECT_EQ(Codes(92), (std::vector<UINT>{BN_CLICKED}));
  // The point lies in both the label and the group box, and the hit test passes over both to the
  // parent.
  EXPECT_EQ(WindowFromPoint(At(label, 5, 5)), parent_);
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
