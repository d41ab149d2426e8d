// Fixed-seed random input over a spreadsheet window, in a program of its own
// so that it runs beside the other tests.
#include <string>

#include "base/AppState.h"
#include "chart/ChartDoc.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameProcs.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/base/Census.h"
#include "win/test/Harness.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

using SheetWindowTest = AppTest;

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

}  // namespace

namespace {

// Fixed-seed clicks, drags and keys over a spreadsheet window (grid, headers,
// corner, split bars, tabs; typing, Enter, Esc and the navigation keys) run
// clean and leave no window, GDI object or block behind.
TEST_F(SheetWindowTest, RandomInputRunsClean) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    using namespace win::test;
    CSheetWindow* object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
    ASSERT_TRUE(object);
    HWND sheet = CreateSheetMdiChild("Random", nullptr, object);
    ASSERT_TRUE(sheet);
    int table;
    WorksheetAddTable(object->worksheet, 0, 0, &table);
    const auto before = win::CensusSnapshot();
    MessageBoxRecorder boxes;
    boxes.OnUnscripted([](const RecordedBox&, const std::string&) { return IDOK; });
    // The client area, less the buttons of the tab strip (the Ok button closes the window).
    RECT area;
    GetClientRect(sheet, &area);
    MapWindowPoints(sheet, HWND(), reinterpret_cast<POINT*>(&area), 2);
    const int buttons_left = area.right - 120, strip_bottom = area.top + 27;
    uint32_t seed = 4242;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto point = [&] {
      POINT p{area.left + static_cast<int>(next() % (area.right - area.left)),
              area.top + static_cast<int>(next() % (area.bottom - area.top))};
      if (p.y < strip_bottom && p.x >= buttons_left) p.x -= 120;
      return p;
    };
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN,   VK_PRIOR, VK_NEXT, VK_HOME,
                         VK_END,  VK_TAB,   VK_RETURN, VK_ESCAPE, VK_BACK,  VK_F2};
    const char* texts[] = {"1", "=A1+", "x", "12/31/1993", "=SUM(", "3*", "B1:B3=2"};
    for (int i = 0; i < 1000; ++i) {
      switch (next() % 5) {
        case 0: Click(point()); break;
        case 1: Drag(point(), point(), 3); break;
        case 2:
          Press(keys[next() % (sizeof keys / sizeof keys[0])], next() % 3 == 0   ? kShift
                                                               : next() % 4 == 0 ? kCtrl
                                                                                 : kNone);
          break;
        case 3: Type(texts[next() % (sizeof texts / sizeof texts[0])]); break;
        default:  // a context menu, closed again by Esc from inside its own loop
          ScriptPress(VK_ESCAPE);
          Click(point(), win::user::Button::Right);
          break;
      }
      if (!IsWindow(sheet)) break;
      // Keep the spreadsheet window active and in front for the next input.
      if (GetActiveWindow() != AppFrame()) SetActiveWindow(AppFrame());
      if (ActiveMdiChild() != sheet) SendMessage(AppMdiClient(), WM_MDIACTIVATE, sheet.value, 0);
    }
    EXPECT_TRUE(IsWindow(sheet));
    PumpUntilIdle();
    KeepContextMenu(HMENU());
    auto after = win::CensusSnapshot();
    for (const char* kind : {"window", "gdi", "menu"})
      EXPECT_EQ(after[kind], before.count(kind) ? before.at(kind) : 0) << kind;
  });
}

}  // namespace
