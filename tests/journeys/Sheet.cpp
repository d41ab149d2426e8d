/*
 * Works out where worksheet cells lie from what is on the screen: dark lines across the two header
 * strips give the column and row edges, and a cell's rectangle, centre, selection and frame are
 * all derived from those edges. A separate path goes from the window to its worksheet object and
 * reads a cell's number or text without looking at pixels. Both paths use the same parser for
 * names such as "B3". The entry bar is read through its child windows.
 */
#include "tests/journeys/Sheet.h"

#include <vector>

#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "tests/journeys/Journey.h"
#include "win/test/Harness.h"

namespace journey {
namespace {

constexpr COLORREF kHeaderLine = RGB(0, 0, 0);
constexpr COLORREF kInverted = RGB(0, 0, 0);  // a selected cell's white, inverted

std::string ClassOf(HWND hwnd) {
  char name[64] = "";
  GetClassName(hwnd, name, sizeof name);
  return name;
}

// The first visible, non-empty descendant of this class.
HWND FindShown(HWND parent, const std::string& class_name) {
  // The search goes depth first, and a hidden or empty window is skipped together with everything
  // inside it.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    if (!IsWindowVisible(c) || r.right <= r.left || r.bottom <= r.top) continue;
    if (ClassOf(c) == class_name) return c;
    if (HWND inner = FindShown(c, class_name)) return inner;
  }
  return HWND();
}

// Where the header lines cross a strip: the cells lie between them.
std::vector<int> HeaderLines(HWND strip, bool across) {
  RECT r;
  GetWindowRect(strip, &r);
  // The strip's own edge stands in for the line before the first cell, so entry n is where cell n
  // begins and entry n + 1 where it ends.
  std::vector<int> lines{across ? r.left : r.top};
  if (across) {
    for (int x = r.left; x < r.right; ++x)
      if (ScreenPixel({x, r.top + 2}) == kHeaderLine) lines.push_back(x);
  } else {
    for (int y = r.top; y < r.bottom; ++y)
      if (ScreenPixel({r.left + 2, y}) == kHeaderLine) lines.push_back(y);
  }
  return lines;
}

// "B3" as a column (0 for A) and a row (1 for the first).
bool ParseCell(const std::string& cell, int* column, int* row) {
  size_t i = 0;
  int c = 0;
  // Letters count in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, stored as column 27.
  while (i < cell.size() && std::isalpha(static_cast<unsigned char>(cell[i])))
    c = c * 26 + (std::toupper(static_cast<unsigned char>(cell[i++])) - 'A' + 1);
  // Letters alone or digits alone are refused. What follows the letters must start with a number,
  // since std::stoi throws otherwise.
  if (c == 0 || i == cell.size()) return false;
  *column = c - 1;
  *row = std::stoi(cell.substr(i));
  return *row > 0;
}

HWND EntryBarChild(const std::string& class_name) {
  HWND bar = FindShown(Frame(), "ZCEntryBar");
  return bar ? FindShown(bar, class_name) : HWND();
}

Worksheet* WorksheetOf(HWND sheet_window) {
  CSheetWindow* object = SheetWindowObject(sheet_window);
  return object ? SheetWindowGetWorksheet(object) : nullptr;
}

}  // namespace

HWND SheetWindow(const std::string& caption) {
  HWND frame = Frame();
  HWND w = frame ? ChildByText(frame, caption) : HWND();
  // A window of another kind with the same caption gives null.
  return w && SheetWindowObject(w) ? w : HWND();
}

HWND NewSpreadsheet() {
  if (!Menu({"File", "New..."})) return HWND();
  HWND dialog = WaitForWindow("New File", "the New File dialog");
  if (!dialog) return HWND();
  Click(Centre(ChildByText(dialog, "Spreadsheet")));
  Click(Centre(ChildByText(dialog, "OK")));
  HWND sheet;
  WaitFor("a worksheet window", [&] {
    HWND client = FindShown(Frame(), "MDICLIENT");
    // The low word of the reply is the active child's handle; the cast drops the high word, which
    // carries the maximized flag.
    HWND active = HWND(static_cast<uint16_t>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)));
    return static_cast<bool>(sheet = SheetWindowObject(active) ? active : HWND());
  });
  return sheet;
}

RECT CellRect(HWND sheet_window, const std::string& cell) {
  int column, row;
  HWND cols = FindShown(sheet_window, "ZCSSCols"), rows = FindShown(sheet_window, "ZCSSRows");
  if (!ParseCell(cell, &column, &row) || !cols || !rows) return {-1, -1, -1, -1};
  std::vector<int> xs = HeaderLines(cols, true), ys = HeaderLines(rows, false);
  // A cell needs its far edges too: "B3" is column 1, row 3, and uses xs[1], xs[2], ys[2] and
  // ys[3].
  if (static_cast<size_t>(column) + 1 >= xs.size() || static_cast<size_t>(row) >= ys.size()) return {-1, -1, -1, -1};
  return {xs[column], ys[row - 1], xs[column + 1], ys[row]};
}

POINT CellCentre(HWND sheet_window, const std::string& cell) {
  RECT r = CellRect(sheet_window, cell);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool CellShownSelected(HWND sheet_window, const std::string& cell) {
  // Along the top of the cell, above any text.
  RECT r = CellRect(sheet_window, cell);
  int inverted = 0;
  for (int x = r.left + 2; x < r.right - 2; ++x) inverted += ScreenPixel({x, r.top + 2}) == kInverted;
  // A cell 60 pixels wide has 56 sampled and needs at least 31 black. The test of r.left turns
  // away the -1 rectangle.
  return r.left >= 0 && inverted > (r.right - r.left) / 2;
}

bool CellFramed(HWND sheet_window, const std::string& cell) {
  // Down the cell's left edge, where the frame's inverting pen runs (over a
  // grey gridline it leaves dark grey).
  RECT r = CellRect(sheet_window, cell);
  auto dark = [](COLORREF c) { return GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80; };
  int rows = 0;
  for (int y = r.top + 2; y < r.bottom - 2; ++y) {
    bool any = false;
    // Four columns around the edge are tried, and a row counts once however many of them are dark.
    for (int x = r.left - 2; x <= r.left + 1; ++x) any = any || dark(ScreenPixel({x, y}));
    rows += any ? 1 : 0;
  }
  return r.left >= 0 && rows > (r.bottom - r.top) / 2;
}

std::string ReferenceField() { return win::test::TextOf(EntryBarChild("ZCSStatic")); }

bool ReferenceFieldShown() { return ShowsText(EntryBarChild("ZCSStatic")); }

bool EntryBarShown() { return static_cast<bool>(FindShown(Frame(), "ZCEntryBar")); }

std::string EntryText() { return win::test::TextOf(EntryBarChild("Edit")); }

bool CellNumber(HWND sheet_window, const std::string& cell, double* out) {
  int column, row;
  Worksheet* ws = WorksheetOf(sheet_window);
  // ParseCell must come before the read, as it fills in the row and column. The worksheet counts
  // rows from 0, so "B3" is read at row 2, column 1.
  return ws && ParseCell(cell, &column, &row) && WorksheetGetNumber(ws, 0, row - 1, column, out);
}

std::string CellText(HWND sheet_window, const std::string& cell) {
  int column, row;
  Worksheet* ws = WorksheetOf(sheet_window);
  char text[256] = "";
  if (!ws || !ParseCell(cell, &column, &row) || !WorksheetGetText(ws, 0, row - 1, column, text, sizeof text - 1))
    return {};
  return text;
}

}  // namespace journey
