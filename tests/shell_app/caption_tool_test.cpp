// The Caption tool as a user meets it: chosen from the Insert menu or by its
// key, clicked on the page and left with nothing typed, it leaves the page as
// it was, on the screen and in the saved file.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "docio/DocumentFile.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/kernel/HostPath.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

using win::test::OnScreen;
using win::test::Press;

int LiveObjects(ChartDoc* doc) {
  int n = 0;
  for (int i = 0; i < DocObjectTotal(doc); ++i)
    if (!PageObjIsUndoCopy(DocGetObject(doc, i))) ++n;
  return n;
}

// Insert ▸ Caption by the keyboard, as the menu's mnemonics give it.
void ChooseCaptionTool() {
  win::test::ScriptPress('P');  // in the menu's own loop
  Press('I', win::test::kAlt);
}

// Each try of the tool, clicked on the page and left with Esc, or with a click
// elsewhere on the page, opens the editor there and leaves nothing behind:
// no object, no white box, and the page paints as before.
TEST_F(ChartEditTest, CaptionLeftEmptyLeavesNothing) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    RECT client;
    GetClientRect(draw, &client);
    const POINT spot{client.right / 3, client.bottom / 3};
    const int before = LiveObjects(doc);
    InvalidateRect(draw, nullptr, TRUE);
    UpdateWindow(draw);
    const std::vector<COLORREF> page = ClientPixels(draw);
    for (int left_by_click = 0; left_by_click < 2; ++left_by_click) {
      for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(left_by_click ? "left by a click" : "left by Esc");
        ChooseCaptionTool();
        win::test::Click(OnScreen(draw, spot));
        HWND editor = GetDlgItem(draw, IDC_TEXT_EDITOR);
        ASSERT_TRUE(editor) << "the click opens the editor";
        EXPECT_TRUE(IsWindowVisible(editor));
        if (const char* folder = std::getenv("QDV_JOURNEY_PNG"))
          win::test::ScreenPng(std::string(folder) + "/caption_editor_open.png");
        EXPECT_EQ(GetFocus(), editor) << "typing goes to the editor";
        EXPECT_EQ(CurrentAccelTable(), AppAccelTable(ACCEL_EDITOR)) << "Esc is the editor's key";
        // The keys translate as the program's loop translates them.
        win::test::SetAccelerators(AppFrame(), CurrentAccelTable());
        if (left_by_click)
          win::test::Click(OnScreen(draw, POINT{client.right - 20, client.bottom - 20}));
        else
          Press(VK_ESCAPE);
        win::test::SetAccelerators(HWND(), HACCEL());
        EXPECT_FALSE(GetDlgItem(draw, IDC_TEXT_EDITOR)) << "the editor closed";
        EXPECT_EQ(CurrentAccelTable(), AppAccelTable(ACCEL_FULL));
        EXPECT_EQ(LiveObjects(doc), before) << "an empty caption is not kept";
        win::test::PumpUntilIdle();
        EXPECT_TRUE(ClientPixels(draw) == page) << "the page shows as before";
        if (const char* folder = std::getenv("QDV_JOURNEY_PNG"))
          win::test::ScreenPng(std::string(folder) + "/caption_editor_closed.png");
      }
    }
    EXPECT_EQ(DocIsModified(doc), 0);
  });
}

// Ctrl+S with the editor open and nothing typed saves the page without the
// empty caption, and the editor closes.
TEST_F(AppTest, SavingWithAnEmptyCaptionOpenSavesNoCaption) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    const std::string path = win::HostPath::ToDos(StartDir() + "/Notes.qdx");
    ChartDoc* doc = NewChartDoc(nullptr, 1);
    HWND chart = CreatePageWindow(doc, path.c_str(), nullptr);
    ASSERT_TRUE(chart);
    DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    HWND draw = PageDrawWindow(chart);
    RECT client;
    GetClientRect(draw, &client);
    ChooseCaptionTool();
    win::test::Click(OnScreen(draw, POINT{client.right / 2, client.bottom / 4}));
    ASSERT_TRUE(GetDlgItem(draw, IDC_TEXT_EDITOR));
    win::test::SetAccelerators(AppFrame(), CurrentAccelTable());
    Press('S', win::test::kCtrl);
    win::test::SetAccelerators(HWND(), HACCEL());
    EXPECT_FALSE(GetDlgItem(draw, IDC_TEXT_EDITOR));
    EXPECT_EQ(LiveObjects(doc), 1);
    ChartDoc* back = NewChartDoc(nullptr, 0);
    ASSERT_EQ(ReadDocument(back, path.c_str()), 1);
    EXPECT_EQ(DocObjectTotal(back), 1) << "the frame alone";
    DocDeleteContents(back);
    delete back;
  });
}

}  // namespace
