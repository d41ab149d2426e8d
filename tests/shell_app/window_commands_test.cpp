// The window commands in the running program: About, a new chart, the
// current tool's cursor, renaming and finding chart windows, reopening saved
// windows, the clipboard question on close and selecting whole pages.
#include <cstring>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/ChartClipboard.h"
#include "res/misc.h"
#include "sheet/window/SheetWindow.h"
#include "shell/AboutBox.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

using WindowCommandsTest = AppTest;

std::string Title(HWND w) {
  char text[256] = "";
  GetWindowText(w, text, sizeof text);
  return text;
}

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

// A saved window record: size, kind, show command and normal rectangle, and
// for a spreadsheet window its worksheet index.
HGLOBAL Record(uint16_t size, uint8_t kind, uint16_t show, RECT normal, int16_t sheet = 0) {
  HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  DataLock<uint8_t> r(b);
  auto put = [&](int at, int v) {
    if (at + 1 < size) r.get()[at] = static_cast<uint8_t>(v), r.get()[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put(0, size);
  if (size > 2) r.get()[2] = kind;
  put(6, show);
  put(16, normal.left), put(18, normal.top), put(20, normal.right), put(22, normal.bottom);
  put(26, sheet);
  return b;
}

TEST_F(WindowCommandsTest, AboutShowsTheVersionAndWhatIsFree) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    const struct {
      uint32_t kb;
      const char* want;
    } numbers[] = {{0, "0 KB Free"}, {999, "999 KB Free"}, {1234, "1,234 KB Free"}, {1234567, "1,234,567 KB Free"}};
    for (const auto& n : numbers) {
      char text[64];
      FormatFreeKilobytes(n.kb, text, sizeof text);
      EXPECT_STREQ(text, n.want);
    }
    std::string version, memory, gdi;
    win::test::ScriptAnswerWindow("About Quorvel Dravimo", [&](HWND dlg) {
      version = win::test::TextOf(GetDlgItem(dlg, IDC_ABOUT_VERSION));
      memory = win::test::TextOf(GetDlgItem(dlg, IDC_ABOUT_MEMORY));
      gdi = win::test::TextOf(GetDlgItem(dlg, IDC_ABOUT_GDI));
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    win::test::SetFreeSpace(1234567u * 1024 + 1023);  // the host's figure moves under load
    SendMessage(AppFrame(), WM_COMMAND, IDM_ABOUT, 0);
    win::test::SetFreeSpace(std::nullopt);
    EXPECT_EQ(version, "Version 1.0");
    EXPECT_EQ(memory, "1,234,567 KB Free");
    EXPECT_EQ(gdi, std::to_string(GetFreeSystemResources(GFSR_GDIRESOURCES)) + "% Free");
  });
}

// Command 120 opens the next untitled chart; choosing the zoom tool gives
// the drawing window its cursor, choosing it again (or the pointer) ends it.
TEST_F(WindowCommandsTest, NewChartAndTheCurrentToolsCursor) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    const int before = CountMdiChildren(AppMdiClient());
    SendMessage(AppFrame(), WM_COMMAND, IDM_NEW_CHART, 0);
    EXPECT_EQ(CountMdiChildren(AppMdiClient()), before + 1);
    HWND draw = GetDlgItem(AppCurrentChart(), IDC_PAGE_DRAW);
    ASSERT_TRUE(draw);
    const WORD zoom = AppCursorHandle(CURSOR_15).value, arrow = AppCursorHandle(CURSOR_ARROW).value;
    SetCurrentTool(709);
    EXPECT_EQ(CurrentTool(), 709);
    EXPECT_EQ(GetClassWord(draw, GCW_HCURSOR), zoom);
    SetCurrentTool(709);
    EXPECT_EQ(CurrentTool(), 0);
    EXPECT_EQ(GetClassWord(draw, GCW_HCURSOR), arrow);
    SetCurrentTool(369);
    EXPECT_EQ(GetClassWord(draw, GCW_HCURSOR), AppCursorHandle(CURSOR_21).value);
    SendMessage(AppFrame(), WM_COMMAND, IDM_POINTER_TOOL, 0);
    EXPECT_EQ(CurrentTool(), 0);
    EXPECT_EQ(GetClassWord(draw, GCW_HCURSOR), arrow);
  });
}

WNDPROC g_clientProc = nullptr;
LRESULT CALLBACK RefusingClient(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MDICREATE) return 0;
  return CallWindowProc(g_clientProc, hwnd, msg, wp, lp);
}

// A chart window that cannot be made: "Insufficient memory to open new
// window.", no new child, and the new document gone with all it held.
TEST_F(WindowCommandsTest, AWindowThatCannotBeMadeLeavesNothing) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND client = AppMdiClient();
    const int children = CountMdiChildren(client);
    const size_t blocks = win::GlobalBlockCount(), objects = win::GdiObjectCount();
    g_clientProc = LongToProc(SetWindowLong(client, GWL_WNDPROC, ProcToLong(RefusingClient)));
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(NewUntitledChart());
    SetWindowLong(client, GWL_WNDPROC, ProcToLong(g_clientProc));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory to open new window.");
    EXPECT_EQ(CountMdiChildren(client), children);
    EXPECT_EQ(win::GlobalBlockCount(), blocks);
    EXPECT_EQ(win::GdiObjectCount(), objects);
    EXPECT_TRUE(NewUntitledChart()) << "the next one is made";
  });
}

TEST_F(WindowCommandsTest, RenameAndFindChartWindows) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ASSERT_TRUE(chart);
    RenameChildWindows("untitled1", "Sales.qdx");
    EXPECT_EQ(Title(chart), "SALES.QDX");
    EXPECT_EQ(FindPageWindowByName("sales.QDX"), chart);
    EXPECT_FALSE(FindPageWindowByName("UNTITLED1"));
  });
}

// Saved placements are read with care: a short record is skipped, an
// unknown show command shows normally, a rectangle off the screen comes
// back onto it, and a worksheet index the document has not opens nothing.
TEST_F(WindowCommandsTest, RestoredWindowsStayOnTheScreen) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    HandleListAppend(&doc->windowRecords, Record(10, 1, SW_SHOWMINIMIZED, RECT{0, 0, 5, 5}));
    HandleListAppend(&doc->windowRecords, Record(64, 1, 77, RECT{-5000, -4000, -4600, -3700}));
    HandleListAppend(&doc->windowRecords, Record(132, 2, SW_SHOWMAXIMIZED, RECT{10, 10, 300, 200}, 99));
    const int children = CountMdiChildren(AppMdiClient());
    RestoreDocumentWindows(doc);
    EXPECT_EQ(CountMdiChildren(AppMdiClient()), children);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(chart, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(wp.rcNormalPosition.left, 0);
    EXPECT_EQ(wp.rcNormalPosition.top, 0);
    EXPECT_EQ(wp.rcNormalPosition.right, 400);
    EXPECT_EQ(wp.rcNormalPosition.bottom, 300);
    EXPECT_TRUE(IsWindowVisible(chart));
  });
}

// What was copied from a chart window is offered for keeping when it closes:
// Cancel keeps the window, No closes it and empties the clipboard.
TEST_F(WindowCommandsTest, ClosingAskAboutTheClipboardCopiedFromIt) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ASSERT_TRUE(chart);
    const UINT native = RegisterClipboardFormat("Native");
    ASSERT_TRUE(OpenClipboard(AppFrame()));
    EmptyClipboard();
    SetClipboardData(native, GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16));
    CloseClipboard();
    EXPECT_EQ(ClipboardHoldsWindowData(chart), 0);  // copied from no window yet
    AppClipboardCopyState().window = chart;
    EXPECT_EQ(ClipboardHoldsWindowData(chart), 1);
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    boxes.Answer(IDNO);
    SendMessage(chart, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(chart));
    SendMessage(chart, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(chart));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Save large Clipboard from 'UNTITLED1'?");
    EXPECT_FALSE(IsClipboardFormatAvailable(native));
    AppClipboardCopyState().window = HWND();
  });
}

// A page range selects its pages and every object on them; several objects
// are each marked as one of several, a single one as the selected one.
TEST_F(WindowCommandsTest, SelectPagesTakesEveryObjectOfThePages) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ChartDoc* doc = PageWindowDoc(chart);
    ASSERT_TRUE(doc);
    HGLOBAL a = DocNewObject(doc, OBJ_FRAME, 0, 0, 0), b = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    const int number = DocPageNumberOf(doc, 0);
    SelectPages(chart, number, number);
    EXPECT_EQ(HandleListCount(DocSelectionList(doc)), 2);
    EXPECT_EQ(HandleListCount(DocPageSelection(doc)), 1);
    EXPECT_TRUE(PageObjGetFlags(a) & OF_MULTI_SELECTED);
    EXPECT_TRUE(PageObjGetFlags(b) & OF_MULTI_SELECTED);
    DocDeleteObjectAt(doc, DocObjectIndex(doc, b));
    SelectPages(chart, number, number);
    EXPECT_EQ(HandleListCount(DocSelectionList(doc)), 1);
    EXPECT_TRUE(PageObjGetFlags(a) & OF_SELECTED);
    SelectPages(chart, number + 1, number + 5);
    EXPECT_EQ(HandleListCount(DocSelectionList(doc)), 0);
    DocSetModified(doc, 0);
  });
}

// A chart's spreadsheet windows close with it; those of another chart stay.
TEST_F(WindowCommandsTest, CloseAttachedSheetWindowsClosesOnlyTheChartsOwn) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND first = FirstChart();
    ChartDoc* doc = PageWindowDoc(first);
    ASSERT_TRUE(doc);
    HWND mine = CreateSheetMdiChild("Spreadsheet1", nullptr, NewSheetWindow(doc, nullptr, 0, 0));
    HWND second = NewUntitledChart();
    HWND theirs = CreateSheetMdiChild("Spreadsheet1", nullptr, NewSheetWindow(PageWindowDoc(second), nullptr, 0, 0));
    ASSERT_TRUE(mine && theirs);
    ClearAttachedSheetsModified(first);
    ClearAttachedSheetsModified(second);
    CloseAttachedSheetWindows(first);
    EXPECT_FALSE(IsWindow(mine));
    EXPECT_TRUE(IsWindow(theirs));
    EXPECT_TRUE(IsWindow(first));
    DocSetModified(doc, 0);
    DocSetModified(PageWindowDoc(second), 0);
    CloseAttachedSheetWindows(second);
    EXPECT_FALSE(IsWindow(theirs));
  });
}

}  // namespace
