// The running program on its untitled chart, for the editing tests: the body
// sees the chart window and its document; the page snapshot is dropped and
// the document left unmodified afterwards, so that closing asks nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/PageUndo.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "base/MessageWindows.h"
#include "tests/shell_app/AppFixture.h"
#include "win/user/Menu.h"
#include "win/windows.h"

class ChartEditTest : public AppTest {
 protected:
  void OnChart(std::function<void(HWND, ChartDoc*)> body) {
    WriteSettings("");
    Run("", SW_SHOWNORMAL, [body] {
      HWND chart = HWND();
      for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c && !chart; c = GetWindow(c, GW_HWNDNEXT))
        if (PageWindowDoc(c)) chart = c;
      ASSERT_TRUE(chart);
      body(chart, PageWindowDoc(chart));
      DiscardChartUndo();
      DocSetModified(PageWindowDoc(chart), 0);
    });
  }
};

// The Undo item's text as the menu opens.
inline std::string UndoItemText() {
  HMENU menu = GetMenu(AppFrame());
  SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
  char text[128] = "";
  UINT id = GetMenuState(menu, IDM_UNDO, MF_BYCOMMAND) != static_cast<UINT>(-1) ? IDM_UNDO : IDM_REDO;
  GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

// Every pixel of a window's client, row by row.
inline std::vector<COLORREF> ClientPixels(HWND window) {
  RECT c;
  GetClientRect(window, &c);
  HDC dc = GetDC(window);
  std::vector<COLORREF> out;
  for (int y = 0; y < c.bottom; ++y)
    for (int x = 0; x < c.right; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return out;
}
