/*
 * Drives the application by keys and clicks to fill a worksheet, make a graph from it and close
 * the worksheet. A journey types its rows, selects them, then calls AddGraphFromSheet, which uses
 * ClickListItem to pick the style in the dialog. The steps act on whatever window is active, so
 * their order matters. Failures come back as false or a null window, in some cases with a test
 * failure added.
 */
#include "tests/journeys/ChartJourney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "win/test/Harness.h"
#include "win/windows.h"

namespace journey {

void TypeRows(const std::vector<std::vector<std::string>>& rows) {
  // The first row sets the number of columns, so cells beyond its length in later rows are not
  // typed.
  const size_t columns = rows.empty() ? 0 : rows[0].size();
  for (size_t c = 0; c < columns; ++c) {
    // Starting again from A1 for each column means the position does not depend on how far the
    // last column went down.
    Key(VK_HOME, kCtrl);
    for (size_t i = 0; i < c; ++i) Key(VK_RIGHT);
    for (const auto& row : rows) {
      if (c < row.size() && !row[c].empty()) Type(row[c]);
      // Down is pressed for an empty cell too, which keeps the later rows in line.
      Key(VK_DOWN);
    }
  }
  Key(VK_HOME, kCtrl);
}

namespace {

// The dialog's list boxes, those inside its combo boxes too.
std::vector<HWND> ListBoxes(HWND dialog) {
  std::vector<HWND> out;
  auto take = [&](HWND c) {
    char name[32] = "";
    if (GetClassName(c, name, sizeof name) && std::string(name) == "ListBox") out.push_back(c);
  };
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    take(c);
    for (HWND g = GetWindow(c, GW_CHILD); g; g = GetWindow(g, GW_HWNDNEXT)) take(g);
  }
  return out;
}

int ItemIndex(HWND list, const std::string& text) {
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char item[128] = "";
    SendMessage(list, LB_GETTEXT, i, PtrToLParam(item));
    // The whole text must match, case included. The item has to fit the 128-byte buffer, since
    // LB_GETTEXT takes no length.
    if (text == item) return i;
  }
  return -1;
}

}  // namespace

bool ClickListItem(HWND dialog, const std::string& text) {
  for (HWND list : ListBoxes(dialog)) {
    const int i = ItemIndex(list, text);
    if (i < 0) continue;
    RECT r, w;
    GetClientRect(list, &r);
    GetWindowRect(list, &w);
    // At least 1, because the height is a divisor below.
    const int height = std::max(1, static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)));
    // Scrolled by the wheel until the item shows, as a user would.
    for (int turns = 0; turns < 20 && SendMessage(list, LB_GETTOPINDEX, 0, 0) + r.bottom / height <= i; ++turns)
      Wheel(POINT{(w.left + w.right) / 2, (w.top + w.bottom) / 2}, -1);
    // With a 100-pixel list and 16-pixel items, 6 whole rows show. Item 8 needs a top index of 3,
    // and the click lands at (8 - 3) * 16 + 8 = 88.
    const int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    POINT p{r.right / 3, (i - top) * height + height / 2};
    ClientToScreen(list, &p);
    Click(p);
    return true;
  }
  ADD_FAILURE() << "no list item \"" << text << "\"";
  return false;
}

HWND AddGraphFromSheet(const std::string& style) {
  if (!Menu({"Graph", "Add Graph..."})) return HWND();
  HWND dlg = WaitForWindow("Graph Selection", "Graph Selection");
  if (!dlg || !ClickListItem(dlg, style)) return HWND();
  Click(Centre(ChildByText(dlg, "OK")));
  // The worksheet window comes to the top with the new graph's range
  // highlighted; a click on the chart window's caption brings the chart back.
  HWND chart = ChildByText(Frame(), "UNTITLED1");
  if (!chart) return HWND();
  RECT r;
  GetWindowRect(chart, &r);
  Click(POINT{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2});
  return chart;
}

void CloseWorksheetWindow(const std::string& caption) {
  Key('W', kAlt);
  for (int n = 1; n <= 9; ++n) {
    const std::string item = std::to_string(n) + " " + caption;
    // A negative x means the menu shows no such item, so the next number is tried.
    if (MenuItem(item).x < 0) continue;
    Click(MenuItem(item));
    Key(VK_F4, kCtrl);
    return;
  }
  // The first Escape closes the open menu and the second leaves the menu bar.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  ADD_FAILURE() << "no window " << caption << " in the Window menu";
}

}  // namespace journey
