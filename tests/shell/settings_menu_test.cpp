/*
 * Runs the settings code that touches windows and menus against a real frame window with a small
 * File menu. The fixture points the settings at a temporary directory and publishes the frame
 * through StartupMessageWindows(), where UpdateRecentFileMenu, which takes no arguments, finds it.
 * Tests change the stored list or the window state, call the code, then read the menu or the
 * settings back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempConfig.h"
#include "res/misc.h"
#include "shell/Settings.h"
#include "base/MessageWindows.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// The test's own item of the frame's system menu.
constexpr UINT kRestoreItem = 9001;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, msg, wp, lp); }

// An MDI client stand-in whose active child is maximised.
LRESULT CALLBACK MaximisedClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The low word is the active child's handle, an arbitrary 42, and the high word is the maximised
  // flag.
  if (msg == WM_MDIGETACTIVE) return MAKELRESULT(42, 1);
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Owns the frame and keeps the File pop-up's handle, so tests can read the items wherever the
// pop-up stands on the bar.
class FrameSettingsTest : public TempConfig {
 protected:
  void SetUp() override {
    TempConfig::SetUp();
    SetStartupDirectory(win::HostPath::ToDos(StartDir()).c_str());
    // Problems reported by the headless harness become test failures instead of passing unnoticed.
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    // A window class stays registered after its windows are gone, so later tests in the same
    // process must not register it again.
    if (!GetClassInfo(HINSTANCE(), "TestShellFrame", &wc)) {
      wc.lpfnWndProc = FrameProc;
      wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
      wc.lpszClassName = "TestShellFrame";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    HMENU bar = CreateMenu();
    file_ = CreatePopupMenu();
    AppendMenu(file_, MF_STRING, IDM_NEW, "&New");
    AppendMenu(file_, MF_STRING, IDM_EXIT, "E&xit");
    AppendMenu(bar, MF_POPUP, file_, "&File");
    // The bar now belongs to the window and is destroyed with it, including the File pop-up.
    frame_ = win::test::StartWindow("TestShellFrame", "Frame", WS_OVERLAPPEDWINDOW, {0, 0, 400, 300}, bar);
    StartupMessageWindows().frame = frame_;
  }
  void TearDown() override {
    // Cleared before the window goes, so that no shared handle refers to a destroyed frame. The
    // pump then handles the messages left over, and the base class cleans up last.
    StartupMessageWindows() = {};
    DestroyWindow(frame_);
    win::test::PumpUntilIdle();
    TempConfig::TearDown();
  }
  // "id text" of one item.
  static std::string Item(UINT id, const std::string& text) { return std::to_string(id) + " " + text; }
  // Reads by position, since a separator has no id of its own to look up; it comes out as "0 ".
  std::vector<std::string> FileItems() {
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(file_); ++i) {
      char text[300] = "";
      GetMenuString(file_, i, text, sizeof text, MF_BYPOSITION);
      out.push_back(Item(GetMenuItemID(file_, i), text));
    }
    return out;
  }
  HWND frame_;
  HMENU file_;
};

}  // namespace

TEST_F(FrameSettingsTest, RecentFileItemsAreAddedThenReworded) {
  UpdateRecentFileMenu();
  // With no recent files the menu stays as it was, without even a separator.
  EXPECT_EQ(FileItems(), (std::vector<std::string>{Item(IDM_NEW, "&New"), Item(IDM_EXIT, "E&xit")}));
  AddRecentFile("C:\\charts\\b.qdx");
  AddRecentFile("C:\\charts\\a.qdx");
  UpdateRecentFileMenu();
  // The newest file comes first, with the number as its mnemonic and the path in upper case.
  // IDM_RECENT_FILE_FIRST plus the list index gives the item id.
  const std::vector<std::string> two = {Item(IDM_NEW, "&New"), Item(IDM_EXIT, "E&xit"), "0 ",
                                        Item(IDM_RECENT_FILE_FIRST, "&1  C:\\CHARTS\\A.QDX"),
                                        Item(IDM_RECENT_FILE_FIRST + 1, "&2  C:\\CHARTS\\B.QDX")};
  EXPECT_EQ(FileItems(), two);
  // Reopening B rewords both items in place.
  AddRecentFile("C:\\charts\\b.qdx");
  UpdateRecentFileMenu();
  EXPECT_EQ(FileItems()[3], Item(IDM_RECENT_FILE_FIRST, "&1  C:\\CHARTS\\B.QDX"));
  EXPECT_EQ(FileItems()[4], Item(IDM_RECENT_FILE_FIRST + 1, "&2  C:\\CHARTS\\A.QDX"));
  // A list shortened by hand leaves the items as they were.
  WriteRecentFile("", 0);
  WriteRecentFile("", 1);
  UpdateRecentFileMenu();
  // Still five items: New, Exit, the separator and two files.
  EXPECT_EQ(FileItems().size(), two.size());
}

// While a child is maximised, its system menu takes position 0 and File moves to position 1. Code
// that took the first pop-up for File would add the recent files to the wrong menu.
TEST_F(FrameSettingsTest, MaximisedChildMovesTheFileMenuToSecondPlace) {
  WNDCLASS wc{};
  if (!GetClassInfo(HINSTANCE(), "TestMaxClient", &wc)) {
    wc.lpfnWndProc = MaximisedClientProc;
    wc.lpszClassName = "TestMaxClient";
    ASSERT_TRUE(RegisterClass(&wc));
  }
  // For a child window the menu argument is its id, here 2. The client is destroyed along with the
  // frame in TearDown.
  HWND client = CreateWindow("TestMaxClient", "", WS_CHILD, 0, 0, 10, 10, frame_, HMENU(uint16_t{2}), HINSTANCE(),
                             nullptr);
  // The child's system menu now stands first on the bar.
  HMENU system = CreatePopupMenu();
  AppendMenu(system, MF_STRING, kRestoreItem, "&Restore");
  InsertMenu(GetMenu(frame_), 0, MF_BYPOSITION | MF_POPUP, system, "-");
  // With this set, the update can ask the client whether its active child is maximised.
  StartupMessageWindows().mdi_client = client;
  AddRecentFile("C:\\A.QDX");
  UpdateRecentFileMenu();
  // Still just Restore: nothing was added to the system menu.
  EXPECT_EQ(GetMenuItemCount(system), 1);
  EXPECT_EQ(FileItems().back(), Item(IDM_RECENT_FILE_FIRST, "&1  C:\\A.QDX"));
}

TEST_F(FrameSettingsTest, BarFlagsAreWrittenOnlyWhileTheFrameShows) {
  ShowWindow(frame_, SW_HIDE);
  SaveBarSettings(frame_, BAR_MSGBAR);
  // Nothing was stored by the hidden frame, so the default, all bars on, is read.
  EXPECT_EQ(LoadBarSettings(), BAR_ALL);
  ShowWindow(frame_, SW_SHOW);
  SaveBarSettings(frame_, BAR_MSGBAR);
  EXPECT_EQ(LoadBarSettings(), BAR_MSGBAR);
  // The second save also turns the message bar off, so flags left out are stored as off, not
  // skipped.
  SaveBarSettings(frame_, BAR_TOOLBAR | BAR_DRAWINGTOOLS);
  EXPECT_EQ(LoadBarSettings(), BAR_TOOLBAR | BAR_DRAWINGTOOLS);
}
