// Command routing by the kind of the active child, closing with children
// that agree or refuse, and the abort poll on the running frame.
#include <vector>

#include "docio/ExchangeState.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "base/Abort.h"
#include "base/MessageWindows.h"
#include "tests/shell_app/AppFixture.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

int g_chartMenus = 0, g_sheetMenus = 0;
void ChartMenus(HWND, HMENU) { ++g_chartMenus; }
void SheetMenus(HWND, HMENU) { ++g_sheetMenus; }

// A command the chart handler declines.
constexpr UINT kDeclinedCommand = 9999;

struct Routed {
  char who;  // 'c' chart, 's' sheet
  UINT id;
  HWND child;
};
std::vector<Routed> g_routed;
LRESULT g_closeAnswer = 0;  // a child's answer to WM_QUERYENDSESSION: 0 agrees

// Records the call before answering, so a declined command shows in g_routed too. The result is 0
// for kDeclinedCommand and 1 for other ids.
int ChartCommand(HWND child, UINT id, LPARAM) {
  g_routed.push_back({'c', id, child});
  return id != kDeclinedCommand;
}
int SheetCommand(HWND child, UINT id, LPARAM) {
  g_routed.push_back({'s', id, child});
  return 1;
}

std::vector<UINT> g_kidHeard;

// A kid's answer to WM_QUERYENDSESSION runs opposite to the frame's, which gives 1 to agree.
// WM_CLOSE is recorded and swallowed: DefWindowProc would destroy the window, and the kid must
// outlive the request.
LRESULT CALLBACK KidProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_QUERYENDSESSION) return g_closeAnswer;
  if (msg == WM_CLOSE || msg == WM_KEYDOWN) {
    g_kidHeard.push_back(msg);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class RoutingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteSettings("");
    saved_ = AppChildHandlers();
    g_chartMenus = g_sheetMenus = 0;
    g_routed.clear();
    g_closeAnswer = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = KidProc;
    // Room for the long that Kid() stores at CHILD_LONG_KIND.
    wc.cbWndExtra = 12;
    wc.lpszClassName = "TestKid";
    RegisterClass(&wc);
  }
  void TearDown() override {
    AppChildHandlers() = saved_;
    UnregisterClass("TestKid", HINSTANCE());
    // The flag is a program global; left set, it would keep the next test's frame from closing.
    g_ddeBusyFlag = 0;
    AppTest::TearDown();
  }
  // Runs the program with the stand-ins in the slots. They go in once it is
  // running, as start-up fills the slots with the handlers their owners register.
  int Run(const std::string& command_line, int show, std::function<void()> while_running) {
    return AppTest::Run(command_line, show, [while_running] {
      AppChildHandlers() = ChildHandlers{ChartCommand, SheetCommand, ChartMenus, SheetMenus, nullptr};
      while_running();
    });
  }
  static HWND Kid(LONG_PTR kind) {
    // For a WS_CHILD window the menu argument is the child's id. The kind is stored before
    // WM_MDIACTIVATE, so whatever looks at the newly active child finds it there.
    HWND kid = CreateWindow("TestKid", "kid", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, AppMdiClient(),
                            HMENU(uint16_t{IDM_FIRST_CHILD}), HINSTANCE(), nullptr);
    SetWindowLong(kid, CHILD_LONG_KIND, kind);
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, kid.value, 0);
    return kid;
  }
  ChildHandlers saved_;
};

TEST_F(RoutingTest, FrameCommandsFirstThenTheActiveChildByKind) {
  struct Case {
    LONG_PTR kind;  // 0: no child
    UINT id;
    std::vector<char> routed;
  } cases[] = {
      {KIND_CHART, IDM_ADD_GRAPH, {'c'}},
      {KIND_SHEET, IDM_ADD_GRAPH, {'s'}},
      {KIND_CHART, IDM_TILE, {}},          // Tile is the frame's
      {KIND_CHART, kDeclinedCommand, {'c'}},  // declined: the default procedure has it
      {0x10000 + KIND_CHART, IDM_ADD_GRAPH, {}},  // a high word makes it no kind
      {0, IDM_ADD_GRAPH, {}},
  };
  Run("", SW_SHOWNORMAL, [&] {
    for (const Case& c : cases) {
      g_routed.clear();
      HWND kid = c.kind ? Kid(c.kind) : HWND();
      // SendMessage returns after the command has been handled, so g_routed is complete here. For
      // kDeclinedCommand it holds one 'c': the chart handler gave 0 and the sheet handler was not
      // tried in its place.
      SendMessage(AppFrame(), WM_COMMAND, c.id, 0);
      std::vector<char> who;
      for (const Routed& r : g_routed) {
        who.push_back(r.who);
        EXPECT_EQ(r.child, kid);
      }
      EXPECT_EQ(who, c.routed) << "kind " << c.kind << " id " << c.id;
      if (kid) DestroyWindow(kid);
    }
  });
}

// Sends WM_INITMENU three times: with no child, with a chart and with a sheet. Counts of one and
// one show that the first call reached neither handler and the others their own kind.
TEST_F(RoutingTest, MenuStateGoesToTheActiveChildsKind) {
  Run("", SW_SHOWNORMAL, [&] {
    SendMessage(AppMdiClient(), WM_MDIDESTROY, ActiveMdiChild().value, 0);  // the chart made at start
    HMENU bar = GetMenu(AppFrame());
    SendMessage(AppFrame(), WM_INITMENU, bar.value, 0);
    HWND chart = Kid(KIND_CHART);
    SendMessage(AppFrame(), WM_INITMENU, bar.value, 0);
    DestroyWindow(chart);
    Kid(KIND_SHEET);
    SendMessage(AppFrame(), WM_INITMENU, bar.value, 0);
    EXPECT_EQ(g_chartMenus, 1);
    EXPECT_EQ(g_sheetMenus, 1);
  });
}

TEST_F(RoutingTest, KeysGoToTheActiveChildAndItsSystemBoxClosesIt) {
  Run("", SW_SHOWNORMAL, [&] {
    g_kidHeard.clear();
    HWND kid = Kid(KIND_CHART);
    SetFocus(AppFrame());
    SendMessage(AppFrame(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(GetFocus(), kid);
    SendMessage(AppMdiClient(), WM_MDIMAXIMIZE, kid.value, 0);
    BOOL maximized = FALSE;
    // An ASSERT here leaves just the lambda, and the run goes on to its end.
    ASSERT_EQ(ActiveMdiChild(&maximized), kid);
    ASSERT_TRUE(maximized);
    RECT wr;
    GetWindowRect(AppFrame(), &wr);
    // A maximized child's system box sits at the left end of the frame's menu bar. The point is 2
    // pixels inside it: past the left border, and past the top border and the caption. With a
    // frame at 0,0, borders of 4 and a caption of 20 it is 6,26.
    const int x = wr.left + GetSystemMetrics(SM_CXFRAME) + 2;
    const int y = wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) + 2;
    EXPECT_EQ(SendMessage(AppFrame(), WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(x, y)), 0);
    win::test::PumpUntilIdle();
    EXPECT_EQ(g_kidHeard, (std::vector<UINT>{WM_KEYDOWN, WM_CLOSE}));
  });
}

TEST_F(RoutingTest, AcceleratorTablesGiveTheirCommands) {
  using win::test::kCtrl;
  using win::test::kShift;
  struct Case {
    AccelTable table;
    UINT vk;
    unsigned mods;
    UINT id;  // 0: the table has no such key
  } cases[] = {
      {ACCEL_FULL, 'P', kCtrl, IDM_PRINT},      {ACCEL_FULL, 'S', kCtrl, IDM_SAVE},
      {ACCEL_FULL, VK_DELETE, kShift, IDM_CUT},
      {ACCEL_FULL, VK_INSERT, kCtrl, IDM_COPY},  {ACCEL_FULL, VK_INSERT, kShift, IDM_PASTE},
      {ACCEL_FULL, VK_DELETE, 0, IDM_CLEAR},      {ACCEL_FULL, VK_RETURN, 0, IDOK},
      {ACCEL_FULL, VK_TAB, kShift, IDM_KEY_BACK_TAB},   {ACCEL_FULL, VK_PRIOR, kShift, IDM_KEY_PAGE_UP},
      {ACCEL_FULL, VK_HOME, kCtrl, IDM_KEY_CTRL_HOME},   {ACCEL_FULL, VK_DOWN, kCtrl, IDM_KEY_CTRL_DOWN},
      {ACCEL_FULL, VK_F3, 0, IDM_FULL_SCREEN_PREVIEW},          {ACCEL_FULL, VK_F5, 0, IDM_GOTO_PAGE},
      {ACCEL_EDITOR, 'C', kCtrl, IDM_COPY},      {ACCEL_EDITOR, VK_F1, 0, IDM_HELP_CONTENTS},
      {ACCEL_EDITOR, VK_RETURN, 0, 0},      {ACCEL_EDITOR, VK_LEFT, 0, 0},
      {ACCEL_FIELD, VK_ESCAPE, 0, IDCANCEL},       {ACCEL_FIELD, VK_END, kCtrl, IDM_KEY_CTRL_END},
      {ACCEL_FIELD, VK_UP, 0, IDM_KEY_UP},        {ACCEL_FIELD, VK_LEFT, 0, 0},
      {ACCEL_FIELD, 'N', kCtrl, 0},         {ACCEL_POINTING, VK_LEFT, 0, IDM_KEY_LEFT},
      {ACCEL_POINTING, VK_RIGHT, 0, IDM_KEY_RIGHT},  {ACCEL_POINTING, VK_NEXT, 0, IDM_KEY_PAGE_DOWN},
  };
  Run("", SW_SHOWNORMAL, [&] {
    HWND kid = Kid(KIND_CHART);
    for (const Case& c : cases) {
      g_routed.clear();
      // Emptied for each row, so that back() below is a request made by this key.
      win::test::ClearHelpRequests();
      SetFocus(kid);
      win::test::SetAccelerators(AppFrame(), AppAccelTable(c.table));
      win::test::Press(c.vk, c.mods);
      std::vector<UINT> ids;
      for (const Routed& r : g_routed) ids.push_back(r.id);
      if (c.id == IDM_HELP_CONTENTS) {
        // The frame takes help itself: the engine is asked for the contents.
        EXPECT_TRUE(ids.empty()) << "table " << c.table + 1;
        ASSERT_FALSE(win::test::HelpRequests().empty()) << "table " << c.table + 1;
        EXPECT_EQ(win::test::HelpRequests().back().command, HELP_CONTENTS);
        continue;
      }
      EXPECT_EQ(ids, c.id ? std::vector<UINT>{c.id} : std::vector<UINT>{})
          << "table " << c.table + 1 << " key " << c.vk << " mods " << c.mods;
    }
    win::test::SetAccelerators(AppFrame(), HACCEL());
  });
}

// Both kids read the same g_closeAnswer when asked, so changing it turns them from refusing to
// agreeing in the middle of the run. The frame passes a refusal on as 0 and agreement as 1, and
// the query by itself does not close it.
TEST_F(RoutingTest, ARefusingChildKeepsTheFrame) {
  Run("", SW_SHOWNORMAL, [&] {
    Kid(KIND_CHART);
    Kid(KIND_SHEET);
    g_closeAnswer = 1;
    SendMessage(AppFrame(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(AppFrame()));
    EXPECT_EQ(SendMessage(AppFrame(), WM_QUERYENDSESSION, 0, 0), 0);
    g_closeAnswer = 0;
    EXPECT_EQ(SendMessage(AppFrame(), WM_QUERYENDSESSION, 0, 0), 1);
    SendMessage(AppFrame(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(AppFrame());
  });
}

TEST_F(RoutingTest, ABusyLinkKeepsTheFrameWithItsMessage) {
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Run("", SW_SHOWNORMAL, [&] {
    g_ddeBusyFlag = 1;
    SendMessage(AppFrame(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(AppFrame()));
    // Cleared within the run, so the frame can close when the run ends.
    g_ddeBusyFlag = 0;
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Cannot terminate while link is busy");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Quorvel Dravimo");
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONHAND);
}

// The poll has to see Esc behind another queued message without taking either out. The two
// PeekMessage calls afterwards prove it by finding both, in the order they were posted.
TEST_F(RoutingTest, EscDuringALongOperationAbortsAndStaysQueued) {
  Run("", SW_SHOWNORMAL, [&] {
    // An abort left from before would make the poll answer 1 without this Esc.
    ClearUserAbort();
    PostMessage(AppFrame(), WM_USER + 7, 0, 0);
    PostMessage(AppFrame(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(CheckUserAbort(), 1);
    char text[64];
    GetWindowText(AppMessageWindows().status_pane, text, sizeof text);
    EXPECT_STREQ(text, "Redraw aborted by user.");
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 7u);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    ClearUserAbort();
  });
}

}  // namespace
