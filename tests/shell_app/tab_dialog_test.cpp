// A tabbed dialog of nine pages: rows of 4, 4 and 1, rotation to the front,
// refused leaving, and page controls moved into the host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "res/misc.h"
#include "tests/shell_app/data/ids.h"
#include "ui/InterfaceObjects.h"
#include "ui/TabDialog.h"
#include "win/kernel/ResourceTable.h"
#include "win/test/Harness.h"
#include "win/user/Dialog.h"
#include "win/windows.h"

extern const win::ResourceTable qdv_shell_app_resources;

namespace {


class NinePages : public CTabDialog {
 public:
  NinePages() : CTabDialog(IDD_TABS_HOST, HWND()) {
    stripAreaId = IDC_TABS_STRIP;
    pageAreaId = IDC_TABS_AREA;
    thirdAreaId = IDC_TABS_THIRD;
    for (uint16_t i = 0; i < 9; ++i) AddTabPage(IDD_TABS_PAGE_1 + i, IDS_TABS_PAGE_1 + i, nullptr, nullptr, this);
  }
  void HandleCommand(HWND dialog, UINT id, WORD lo, WORD hi) override {
    if (id == IDM_TAB_LEAVING || id == IDM_TAB_SHOWN) {
      heard.push_back({id, hi});
      if (id == IDM_TAB_LEAVING) {
        flags |= kLeaveAllowed;
        refocusControl = HWND();
        char text[32];
        GetDlgItemText(dialog, IDC_TABS_EDIT, text, sizeof text);
        if (std::string(text) == "bad") {
          flags &= ~kLeaveAllowed;
          refocusControl = GetDlgItem(dialog, IDC_TABS_EDIT);
        }
      }
      return;
    }
    CTabDialog::HandleCommand(dialog, id, lo, hi);
  }
  std::vector<int> Rows() const {
    std::vector<int> r;
    for (const CTabPage* p : pages) r.push_back(p->row);
    return r;
  }
  std::vector<std::pair<UINT, WORD>> heard;
};

POINT TabCentre(CTabDialog* d, int index) {
  RECT r = GetTabPageRect(index, d);
  return win::test::OnScreen(d->host, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

class TabDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = win::RegisterResourceTable(HINSTANCE(), qdv_shell_app_resources);
    ASSERT_TRUE(registered);
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    SetInterfaceObjects({});
  }
  // Runs the dialog with `steps` scripted inside it, then presses Cancel.
  int Run(NinePages& d, std::function<void()> steps) {
    win::test::ScriptStep(steps, "look at the tabbed dialog");
    win::test::ScriptStep([&d] { PostMessage(d.host, WM_COMMAND, IDCANCEL, 0); }, "cancel the tabbed dialog");
    return TabDialogRun(&d);
  }
};

TEST_F(TabDialogTest, NinePagesMakeRowsOfFourFourAndOne) {
  NinePages d;
  EXPECT_EQ(d.Rows(), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2}));
  EXPECT_EQ(Run(d, [&] {
    EXPECT_EQ(TabRowCount(&d), 3);
    const RECT front = GetTabPageRect(0, &d), second = GetTabPageRect(4, &d), third = GetTabPageRect(8, &d);
    EXPECT_EQ(second.left - front.left, 12);
    EXPECT_EQ(front.bottom - second.bottom, 20);
    EXPECT_EQ(third.left - front.left, 24);
    EXPECT_EQ(GetTabPageRect(1, &d).left - front.left, front.right - front.left - 1);  // w apart
    EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1);

    // The back row's one tab comes to the front; the others move back, in order.
    win::test::Click(TabCentre(&d, 8));
    EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1 + 8);
    EXPECT_EQ(d.Rows(), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 0}));
  }), IDCANCEL);
}

TEST_F(TabDialogTest, ARefusedLeaveKeepsThePageAndSelectsTheField) {
  NinePages d;
  Run(d, [&] {
    SetDlgItemText(d.host, IDC_TABS_EDIT, "bad");
    d.heard.clear();
    win::test::Click(TabCentre(&d, 2));
    EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1);
    EXPECT_EQ(d.heard, (std::vector<std::pair<UINT, WORD>>{{IDM_TAB_LEAVING, IDD_TABS_PAGE_1}}));
    HWND edit = GetDlgItem(d.host, IDC_TABS_EDIT);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 3));

    SetDlgItemText(d.host, IDC_TABS_EDIT, "good");
    win::test::Wait(1000);  // a second press this soon would be a double click
    d.heard.clear();
    win::test::Click(TabCentre(&d, 2));
    EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1 + 2);
    EXPECT_EQ(d.heard, (std::vector<std::pair<UINT, WORD>>{{IDM_TAB_LEAVING, IDD_TABS_PAGE_1}, {IDM_TAB_SHOWN, IDD_TABS_PAGE_1 + 2}}));

    d.heard.clear();
    EXPECT_TRUE(SwitchTabPage(IDD_TABS_PAGE_1 + 2, &d));  // already current: nobody is asked
    EXPECT_TRUE(d.heard.empty());
  });
}

TEST_F(TabDialogTest, APageControlsLiveInTheHostWhileShown) {
  NinePages d;
  Run(d, [&] {
    HWND edit = GetDlgItem(d.host, IDC_TABS_EDIT);
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetParent(edit), d.host);
    EXPECT_EQ(GetWindowTextLength(edit), 0);
    EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & WS_BORDER);
    HWND check = GetDlgItem(d.host, IDC_TABS_CHECK);
    ASSERT_TRUE(check);
    // Moved by the page area's offset: the host's area less the page's own.
    RECT area, box;
    GetWindowRect(GetDlgItem(d.host, IDC_TABS_AREA), &area);
    GetWindowRect(check, &box);
    RECT want{10, 40, 0, 0};
    MapDialogRect(d.host, &want);
    EXPECT_EQ(box.left - area.left, want.left);
    EXPECT_EQ(box.top - area.top, want.top);
    EXPECT_FALSE(GetDlgItem(d.host, IDC_TABS_AREA + 0) == HWND());  // the host's own area stays

    SwitchTabPage(IDD_TABS_PAGE_1 + 1, &d);
    HWND edit2 = GetDlgItem(d.host, IDC_TABS_EDIT);
    ASSERT_TRUE(edit2);
    EXPECT_FALSE(IsWindow(edit) && GetParent(edit) == d.host && edit != edit2);
    int count = 0;
    for (HWND c = GetWindow(d.host, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgCtrlID(c) == IDC_TABS_CHECK) ++count;
    EXPECT_EQ(count, 1);  // the first page's controls are gone
  });
}

// Ctrl+Tab from a page's field shows the next page, Ctrl+Shift+Tab the one
// before (from the first, the last), the focus on the new page's first
// field; a page that refuses to be left keeps Ctrl+Tab out too.
TEST_F(TabDialogTest, CtrlTabTurnsThePagesFromTheKeyboard) {
  using win::test::kCtrl;
  using win::test::kShift;
  using win::test::ScriptPress;
  using win::test::ScriptStep;
  NinePages d;
  // The keys go through the dialog's own loop, as a user's do.
  ScriptStep([&] { SetFocus(GetDlgItem(d.host, IDC_TABS_EDIT)); }, "focus the field");
  ScriptPress(VK_TAB, kCtrl);
  ScriptStep(
      [&] {
        EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1 + 1);
        HWND focus = GetFocus();
        EXPECT_EQ(GetParent(focus), d.host);
        EXPECT_NE(GetDlgCtrlID(focus), IDOK) << "the focus stays on the page";
      },
      "the second page");
  ScriptPress(VK_TAB, kCtrl | kShift);
  ScriptStep([&] { EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1); }, "the first page again");
  ScriptPress(VK_TAB, kCtrl | kShift);
  ScriptStep(
      [&] {
        EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1 + 8) << "from the first, the last";
        SetFocus(GetDlgItem(d.host, IDOK));
      },
      "the last page, the focus on OK");
  ScriptPress(VK_TAB, kCtrl);
  ScriptStep(
      [&] {
        EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1) << "from the OK button as well";
        SetDlgItemText(d.host, IDC_TABS_EDIT, "bad");
        SetFocus(GetDlgItem(d.host, IDC_TABS_EDIT));
      },
      "a field that refuses the leave");
  ScriptPress(VK_TAB, kCtrl);
  ScriptStep(
      [&] {
        HWND edit = GetDlgItem(d.host, IDC_TABS_EDIT);
        EXPECT_EQ(d.currentPageId, IDD_TABS_PAGE_1);
        EXPECT_EQ(win::test::TextOf(edit), "bad") << "no tab typed into the field";
        EXPECT_EQ(GetFocus(), edit);
        PostMessage(d.host, WM_COMMAND, IDCANCEL, 0);
      },
      "the page kept");
  EXPECT_EQ(TabDialogRun(&d), IDCANCEL);
}

}  // namespace
