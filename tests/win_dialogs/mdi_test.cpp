// MDI: a frame with a client and three document windows, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// Handed to DefFrameProc on every frame message, including those that arrive before the client
// exists, when it is null.
HWND g_client;
// One WM_MDIACTIVATE as a document received it: the receiver, whether it gains or loses, and the
// pair named in the message. A switch between two documents yields two entries.
struct Activation {
  HWND to;
  bool activating;
  HWND activated, deactivated;
};
std::vector<Activation> g_activations;

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefFrameProc(h, g_client, m, w, l); }

LRESULT CALLBACK DocProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // A nonzero wParam tells the receiver that it is being activated. The low word of lParam is the
  // window gaining activation and the high word the one losing it.
  if (m == WM_MDIACTIVATE) g_activations.push_back({h, w != 0, HWND(LOWORD(l)), HWND(HIWORD(l))});
  return DefMDIChildProc(h, m, w, l);
}

void Register(const char* name, WNDPROC proc) {
  WNDCLASS wc;
  // Classes stay registered from one test to the next, so a second registration is skipped.
  if (GetClassInfo(HINSTANCE(), name, &wc)) return;
  wc = {};
  wc.lpfnWndProc = proc;
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// Builds the frame, its client and three documents anew for each test. The client is told of the
// Window menu and keeps the document list in it, and the tests read that list back through the
// menu.
class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    Register("TestFrame", FrameProc);
    Register("TestDoc", DocProc);
    bar_ = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "E&xit");
    window_ = CreatePopupMenu();
    AppendMenu(window_, MF_STRING, 200, "&Tile");
    AppendMenu(window_, MF_STRING, 201, "&Cascade");
    AppendMenu(bar_, MF_POPUP, file, "&File");
    AppendMenu(bar_, MF_POPUP, window_, "&Window");
    // Clears the handle left by the previous test before the new frame starts to receive messages;
    // otherwise FrameProc would pass on a client that is not its own.
    g_client = HWND();
    frame_ = win::test::StartWindow("TestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, {0, 0, 800, 560}, bar_);
    ASSERT_TRUE(frame_);
    // Names the menu that receives the document list and the id of the first document. Later ones
    // count up from 720, well clear of the menu's own 200 and 201.
    CLIENTCREATESTRUCT ccs{window_, 720};
    RECT r;
    GetClientRect(frame_, &r);
    g_client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, r.right, r.bottom,
                            frame_, HMENU(uint16_t{1}), HINSTANCE(), &ccs);
    ASSERT_TRUE(g_client);
    for (const char* title : {"Doc 1", "Doc 2", "Doc 3"}) {
      MDICREATESTRUCT mcs;
      mcs.szClass = "TestDoc";
      mcs.szTitle = title;
      // Leaves place and size to the client, which staggers the documents; the click test relies
      // on part of the first one staying uncovered.
      mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
      docs_.push_back(HWND(LOWORD(SendMessage(g_client, WM_MDICREATE, 0, PtrToLParam(&mcs)))));
      ASSERT_TRUE(docs_.back());
    }
    win::test::PumpUntilIdle();
    // Creating the documents activates them in turn. Dropping those entries lets a test count only
    // the activations it causes.
    g_activations.clear();
  }

  // The low word is the active document; the high word, dropped here, says whether it is
  // maximised.
  HWND Active() { return HWND(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0))); }
  // The window list: texts of the items after the separator, with their check marks.
  std::vector<std::string> Listed() {
    std::vector<std::string> v;
    for (int i = 0; i < GetMenuItemCount(window_); ++i) {
      UINT id = GetMenuItemID(window_, i);
      // Leaves out Tile, Cascade and the separator, whose ids lie outside 720 to 729.
      if (id < 720 || id > 729) continue;
      char buf[64];
      GetMenuString(window_, static_cast<UINT>(i), buf, sizeof buf, MF_BYPOSITION);
      // A checked item is given a leading "*", so one string comparison covers both the text and
      // the mark.
      bool checked = (GetMenuState(window_, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
      v.push_back(std::string(checked ? "*" : "") + buf);
    }
    return v;
  }
  // Pumps as a frame's loop does, with the MDI keys.
  void PressWithMdiKeys(UINT vk, unsigned mods) {
    // Modifiers go down before the key and come up after it in reverse order, so they are held at
    // the moment the key is read.
    if (mods & win::test::kCtrl) win::user::InjectKey(VK_CONTROL, true);
    if (mods & win::test::kShift) win::user::InjectKey(VK_SHIFT, true);
    win::user::InjectKey(vk, true);
    win::user::InjectKey(vk, false);
    if (mods & win::test::kShift) win::user::InjectKey(VK_SHIFT, false);
    if (mods & win::test::kCtrl) win::user::InjectKey(VK_CONTROL, false);
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
      // Has to see each message first: a key it takes as an MDI command must not be translated or
      // dispatched as well.
      if (TranslateMDISysAccel(g_client, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  HWND frame_;
  HMENU bar_, window_;
  std::vector<HWND> docs_;
};

TEST_F(MdiTest, TheWindowMenuListsTheChildrenWithTheActiveOneChecked) {
  // The document created last is the active one.
  EXPECT_EQ(Active(), docs_[2]);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Doc 1", "&2 Doc 2", "*&3 Doc 3"}));
  EXPECT_EQ(GetDlgCtrlID(docs_[0]), 720);
  // The list's command activates its window.
  SendMessage(frame_, WM_COMMAND, 721, 0);
  // The id 721 is the second in the list, counted from 720, so docs_[1] becomes active.
  EXPECT_EQ(Active(), docs_[1]);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Doc 1", "*&2 Doc 2", "&3 Doc 3"}));
  // A closed child leaves the list, and the ids close up.
  SendMessage(g_client, WM_MDIDESTROY, docs_[0].value, 0);
  EXPECT_FALSE(IsWindow(docs_[0]));
  // With the first document gone, this one moves from 721 down to 720 and its number in the menu
  // from 2 to 1.
  EXPECT_EQ(GetDlgCtrlID(docs_[1]), 720);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"*&1 Doc 2", "&2 Doc 3"}));
  SetWindowText(docs_[2], "Renamed");
  EXPECT_EQ(Listed()[1], "&2 Renamed");
}

TEST_F(MdiTest, ActivationFollowsClicksAndCtrlF6WithTheLoserToldFirst) {
  RECT r;
  GetWindowRect(docs_[0], &r);
  RECT top;
  GetWindowRect(docs_[2], &top);
  // A point of the first child that the others do not cover.
  win::test::Click({r.left + 5, r.bottom - 5});
  EXPECT_EQ(Active(), docs_[0]);
  // One click makes one switch, and so exactly two messages: first to the document losing
  // activation, then to the one gaining it.
  ASSERT_EQ(g_activations.size(), 2u);
  EXPECT_EQ(g_activations[0].to, docs_[2]);
  EXPECT_FALSE(g_activations[0].activating);
  EXPECT_EQ(g_activations[1].to, docs_[0]);
  EXPECT_TRUE(g_activations[1].activating);
  // Both receivers are told the same pair, so each can see who takes over from whom.
  for (const Activation& a : g_activations) {
    EXPECT_EQ(a.activated, docs_[0]);
    EXPECT_EQ(a.deactivated, docs_[2]);
  }
  EXPECT_EQ(GetFocus(), docs_[0]);

  std::vector<HWND> seen;
  for (int i = 0; i < 3; ++i) {
    PressWithMdiKeys(VK_F6, win::test::kCtrl);
    seen.push_back(Active());
  }
  // Ctrl+F6 sends the active document to the back. The click left the order 0, 2, 1 from the
  // front, so the steps give 2, 1, 0, then 1, 0, 2, then 0, 2, 1 again.
  EXPECT_EQ(seen, (std::vector<HWND>{docs_[2], docs_[1], docs_[0]}));
  PressWithMdiKeys(VK_F6, win::test::kCtrl | win::test::kShift);
  EXPECT_NE(Active(), docs_[0]);
  // Ctrl+F4 closes the active child.
  HWND closing = Active();
  PressWithMdiKeys(VK_F4, win::test::kCtrl);
  EXPECT_FALSE(IsWindow(closing));
}

TEST_F(MdiTest, TileAndCascadeArrangeTheChildren) {
  RECT area;
  GetClientRect(g_client, &area);
  SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  std::vector<RECT> rects;
  long covered = 0;
  for (HWND d : docs_) {
    RECT r;
    GetWindowRect(d, &r);
    // Window rectangles are in screen coordinates; taking off the client's origin makes them
    // comparable with area.
    POINT o{};
    ClientToScreen(g_client, &o);
    OffsetRect(&r, -o.x, -o.y);
    // Compares with the rectangles stored so far, which covers each pair once.
    for (const RECT& q : rects) {
      RECT both;
      EXPECT_FALSE(IntersectRect(&both, &r, &q)) << "tiled windows overlap";
    }
    covered += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    rects.push_back(r);
  }
  // With no overlaps, areas that add up to the whole client area mean that the tiling leaves no
  // gap.
  EXPECT_EQ(covered, static_cast<long>(area.right) * area.bottom);
  // The active window is first, at the top left.
  EXPECT_EQ(rects[2].left, 0);
  EXPECT_EQ(rects[2].top, 0);

  SendMessage(g_client, WM_MDICASCADE, 0, 0);
  std::vector<POINT> at;
  for (HWND d : docs_) {
    RECT r;
    GetWindowRect(d, &r);
    at.push_back({r.left, r.top});
  }
  // Each cascaded window is shifted by one caption and one frame height, so the title bar of the
  // one behind stays in view.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The active one in front, the furthest down the stairs.
  EXPECT_EQ(at[2].x - at[1].x, step);
  EXPECT_EQ(at[1].y - at[0].y, step);
  // GW_CHILD gives the child at the top of the z-order, so the active document must also be the
  // front one.
  EXPECT_EQ(GetWindow(g_client, GW_CHILD), docs_[2]);
  EXPECT_EQ(Active(), docs_[2]);
}

TEST_F(MdiTest, AMaximisedChildPutsItsSystemMenuAndRestoreBoxInTheFrameMenuBar) {
  // Taken before maximising. The bar has two items, File and Window, and grows to four: the system
  // menu comes in at 0 and the restore box at items + 1 = 3.
  int items = GetMenuItemCount(bar_);
  SendMessage(g_client, WM_MDIMAXIMIZE, docs_[1].value, 0);
  EXPECT_TRUE(IsZoomed(docs_[1]));
  // The high word is 1 because the active document is maximised.
  EXPECT_EQ(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0), MAKELRESULT(docs_[1].value, 1));
  ASSERT_EQ(GetMenuItemCount(bar_), items + 2);
  // The bar holds the document's own system menu, the same handle and not a copy.
  EXPECT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(docs_[1], FALSE));
  EXPECT_TRUE(GetMenuState(bar_, 0, MF_BYPOSITION) & MF_BITMAP);
  EXPECT_EQ(GetMenuItemID(bar_, items + 1), static_cast<UINT>(SC_RESTORE));
  char title[64];
  GetWindowText(frame_, title, sizeof title);
  EXPECT_STREQ(title, "Frame - [Doc 2]");
  // The child's client area fills the MDI client.
  RECT client, doc;
  GetWindowRect(g_client, &client);
  GetClientRect(docs_[1], &doc);
  // A maximised document's borders lie outside the client, so its client area is as wide as the
  // whole MDI client.
  EXPECT_EQ(doc.right, client.right - client.left);
  // Another child activated while maximised is maximised in its place.
  SendMessage(g_client, WM_MDIACTIVATE, docs_[0].value, 0);
  EXPECT_TRUE(IsZoomed(docs_[0]));
  EXPECT_FALSE(IsZoomed(docs_[1]));
  EXPECT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(docs_[0], FALSE));
  // The system menu in the bar is exchanged for that of the new document; a second pair of items
  // must not be added.
  EXPECT_EQ(GetMenuItemCount(bar_), items + 2);
  // The restore box restores, and the bar and the title are the frame's again.
  win::test::Click(win::test::MenuBarItemCentre(frame_, items + 1));
  win::test::PumpUntilIdle();
  EXPECT_FALSE(IsZoomed(docs_[0]));
  EXPECT_EQ(GetMenuItemCount(bar_), items);
  GetWindowText(frame_, title, sizeof title);
  EXPECT_STREQ(title, "Frame");
}

TEST_F(MdiTest, IconsLineUpAlongTheBottom) {
  ShowWindow(docs_[0], SW_MINIMIZE);
  ShowWindow(docs_[1], SW_MINIMIZE);
  // Moves one icon out of the row, so that arranging has something to put right.
  SetWindowPos(docs_[0], HWND(), 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessage(g_client, WM_MDIICONARRANGE, 0, 0);
  RECT a, b, area;
  GetWindowRect(docs_[0], &a);
  GetWindowRect(docs_[1], &b);
  GetWindowRect(g_client, &area);
  EXPECT_EQ(a.top, b.top);
  // The icons' top edge lies less than one icon spacing above the bottom of the client, so they
  // form the lowest row.
  EXPECT_GT(a.top, area.bottom - GetSystemMetrics(SM_CYICONSPACING));
  EXPECT_EQ(b.left - a.left, GetSystemMetrics(SM_CXICONSPACING));
  // Tiling leaves the icons' row free.
  SendMessage(g_client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  RECT t;
  GetWindowRect(docs_[2], &t);
  // Only the third document is still open, so it alone is tiled, and it has to end at or above the
  // top of the icons.
  EXPECT_LE(t.bottom, a.top);
}

}  // namespace

namespace {

TEST_F(MdiTest, AltMinusOpensTheActiveChildsSystemMenu) {
  // Both places of the system menu are tried: in the frame's menu bar while the document is
  // maximised, then in the document's own caption.
  for (bool maximised : {true, false}) {
    if (maximised) SendMessage(g_client, WM_MDIMAXIMIZE, docs_[1].value, 0);
    else SendMessage(g_client, WM_MDIRESTORE, docs_[1].value, 0);
    bool shown = false;
    // Queued before the key is pressed, because an open menu runs its own loop: the first step
    // looks at it from within, and Escape then closes it so that Press can return.
    win::test::ScriptStep([&] { shown = win::test::PopupShown(); }, "the menu is open");
    win::test::ScriptPress(VK_ESCAPE);
    win::test::Press(VK_OEM_MINUS, win::test::kAlt);
    EXPECT_TRUE(shown) << maximised;
    EXPECT_FALSE(win::test::PopupShown());
  }
}

}  // namespace
