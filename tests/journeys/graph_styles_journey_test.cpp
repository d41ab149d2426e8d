// Every graph style as a user makes it: data typed into a new spreadsheet,
// the block selected by keys, Graph > Add Graph, the style chosen in Graph
// Selection, OK. Each graph's value axes hold its data
// with tidy steps, and one montage shows all the styles to look at.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "axes/AxisMap.h"
#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

enum class Data { Series, Matrix, Stock, PieBubbles, ErrorBars, Parametric, Count };

// A value axis and the data it must hold.
struct Holds {
  int role;
  double low, high;
};

struct Style {
  const char* category;
  bool threeD;
  const char* name;
  Data data;
  std::vector<Holds> holds;
  // The marks the values get: so many series (0: not counted) of a mark
  // for each of so many points (0: not counted, where the marks are not
  // one per value: boxes, bins, contour lines, table cells).
  int series = 0, points = 0;
};

// Names in row 1; 1 to 10 down A, 3x^2 + 40 (43 to 340) down B, 10x + 60
// (70 to 160) down C and 5x + 200 (205 to 250) down D.
Table SeriesTable() {
  Table t = {{"X", "Square", "Line", "Slope"}};
  for (int x = 1; x <= 10; ++x)
    t.push_back(
        {std::to_string(x), std::to_string(3 * x * x + 40), std::to_string(10 * x + 60), std::to_string(5 * x + 200)});
  return t;
}

// A 10 x 10 matrix: y from 1 to 10 along row 1, x down A, 3xy + 40 (43 to
// 340) inside.
Table MatrixTable() {
  Table t(11);
  t[0].push_back("");
  for (int y = 1; y <= 10; ++y) t[0].push_back(std::to_string(y));
  for (int x = 1; x <= 10; ++x) {
    t[x].push_back(std::to_string(x));
    for (int y = 1; y <= 10; ++y) t[x].push_back(std::to_string(3 * x * y + 40));
  }
  return t;
}

// Ten days of open, high, low and close: lows from 100, highs up to 215.
Table StockTable() {
  Table t = {{"Day", "Open", "High", "Low", "Close"}};
  for (int d = 1; d <= 10; ++d) {
    const int open = 100 + 10 * d;
    t.push_back({std::to_string(d), std::to_string(open), std::to_string(open + 15), std::to_string(open - 10),
                 std::to_string(open + (d % 2 ? 6 : -6))});
  }
  return t;
}

// Six pies, one a row: a name, its place (x from 1 to 6, y = 20x + 30, 50
// to 150), its size and three slices.
Table PieBubbleTable() {
  Table t = {{"Pie", "X", "Y", "Size", "North", "South", "East"}};
  for (int k = 1; k <= 6; ++k)
    t.push_back({"P" + std::to_string(k), std::to_string(k), std::to_string(20 * k + 30), std::to_string(k),
                 std::to_string(k), std::to_string(7 - k), "3"});
  return t;
}

// Six points with their spread in x and y: x from 1 to 6, y = 20x + 30 (50
// to 150), each within 0.25 in x and 10 in y.
Table ErrorBarTable() {
  Table t = {{"X-Min", "X-Mean", "X-Max", "X-Dev", "Y-Min", "Y-Mean", "Y-Max", "Y-Dev"}};
  for (int k = 1; k <= 6; ++k) {
    const int y = 20 * k + 30;
    t.push_back({std::to_string(k - 0.25).substr(0, 4), std::to_string(k), std::to_string(k + 0.25).substr(0, 4), "0.1",
                 std::to_string(y - 10), std::to_string(y), std::to_string(y + 10), "5"});
  }
  return t;
}

// A parametric surface over a 5 x 5 grid, one table each for x, y and z:
// x = i, y = j and z = 3ij + 40 (43 to 115).
std::vector<Table> ParametricTables() {
  std::vector<Table> t(3, Table(5));
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      t[0][i - 1].push_back(std::to_string(i));
      t[1][i - 1].push_back(std::to_string(j));
      t[2][i - 1].push_back(std::to_string(3 * i * j + 40));
    }
  return t;
}

const Holds kY{kAxisRoleY, 43, 340}, kX{kAxisRoleX, 43, 340}, kZ{kAxisRoleZ, 43, 340};

const Style kStyles[] = {
    {"Business", false, "Area chart", Data::Series, {{kAxisRoleY, 318, 750}}, 3, 10},
    {"Business", false, "Bar chart", Data::Series, {kX}, 3, 10},
    {"Business", false, "Bubble chart", Data::Series, {}, 1, 10},
    {"Business", false, "Candlestick chart", Data::Stock, {{kAxisRoleY, 100, 215}}, 1, 10},
    {"Business", false, "Column chart", Data::Series, {kY}, 3, 10},
    {"Business", false, "Gantt chart", Data::Series, {}, 0, 10},
    {"Business", false, "Group map", Data::Series, {}, 1, 10},
    {"Business", false, "Hi-lo-close chart", Data::Stock, {{kAxisRoleY, 100, 215}}, 1, 10},
    {"Business", false, "Line chart", Data::Series, {kY}, 3, 10},
    {"Business", false, "Pie-bubbles", Data::PieBubbles, {{kAxisRoleY, 50, 150}}},
    {"Business", false, "Pie chart", Data::Series, {}, 3, 10},
    {"Business", false, "Spider plot", Data::Series, {}, 3, 10},
    {"Business", false, "Table chart", Data::Series, {}},
    {"Business", true, "Bar chart", Data::Series, {kX}, 3, 10},
    {"Business", true, "Bubble chart", Data::Series, {}, 1, 10},
    {"Business", true, "Column chart (oblique)", Data::Series, {kZ}, 3, 10},
    {"Business", true, "Group map", Data::Series, {}, 1, 10},
    {"Business", true, "Pie-bubbles", Data::PieBubbles, {}},
    {"Business", true, "Pie chart", Data::Series, {}, 3, 10},
    {"Business", true, "Ribbon chart", Data::Series, {kZ}, 3, 10},
    {"Business", true, "Column chart (front-facing)", Data::Series, {kY}, 3, 10},
    {"Statistical", false, "Box-whisker plot (no processing)", Data::Series, {}},
    {"Statistical", false, "Box-whisker plot", Data::Series, {kY}},
    {"Statistical", false, "Column-error plot", Data::Series, {}, 1, 10},
    {"Statistical", false, "Error-bar plot (no processing)", Data::ErrorBars, {{kAxisRoleY, 40, 160}}, 1, 6},
    {"Statistical", false, "Error-bar plot", Data::Series, {kY}, 1, 10},
    {"Statistical", false, "Histogram (no processing)", Data::Series, {}, 1, 10},
    {"Statistical", false, "Histogram", Data::Series, {}},
    {"Statistical", false, "Linked-scatter plot", Data::Series, {}, 0, 10},
    {"Statistical", false, "Pareto chart (no processing)", Data::Series, {}, 3, 10},
    {"Statistical", false, "Pareto chart", Data::Series, {}, 3, 10},
    {"Statistical", false, "Scatter plot", Data::Series, {kX, {kAxisRoleY, 70, 160}}, 0, 10},
    {"Statistical", false, "Star plot", Data::Series, {}, 10, 3},
    {"Statistical", true, "Box-whisker plot (no processing)", Data::Series, {}},
    {"Statistical", true, "Box-whisker plot", Data::Series, {}},
    {"Statistical", true, "Histogram (no processing)", Data::Series, {}, 3, 10},
    {"Statistical", true, "Histogram", Data::Series, {}},
    {"Statistical", true, "Scatter plot", Data::Series, {kX, {kAxisRoleY, 70, 160}, {kAxisRoleZ, 205, 250}}, 1, 10},
    {"Technical", false, "Contour plot", Data::Matrix, {}},
    {"Technical", false, "Contour plot (no processing)", Data::Matrix, {}, 0, 10},
    {"Technical", false, "Polar plot", Data::Series, {{kAxisRolePolarRadius, 43, 340}}, 3, 10},
    {"Technical", false, "Smith chart", Data::Series, {}, 3, 10},
    {"Technical", false, "Spectral plot", Data::Matrix, {}, 10, 10},
    {"Technical", false, "Vector plot", Data::Series, {}, 1, 10},
    {"Technical", false, "X-Y plot", Data::Series, {{kAxisRoleX, 1, 10}, kY}, 3, 10},
    {"Technical", false, "Paired x-y plot", Data::Series, {}, 2, 10},
    {"Technical", true, "Polar plot", Data::Series, {}, 0, 10},
    {"Technical", true, "Contour plot from curves", Data::Series, {}, 0, 10},
    {"Technical", true, "Shadow-contour plot", Data::Matrix, {}, 10, 10},
    {"Technical", true, "Smith chart", Data::Series, {}, 0, 10},
    {"Technical", true, "Surface plot from matrix", Data::Matrix, {}, 10, 10},
    {"Technical", true, "Surface plot from triplets", Data::Series, {}},
    {"Technical", true, "Trajectory plot", Data::Series, {{kAxisRoleX, 1, 10}, kY, {kAxisRoleZ, 70, 160}}, 0, 10},
    {"Technical", true, "Vector plot", Data::Series, {}, 1, 10},
    {"Technical", true, "Parametric surface plot", Data::Parametric, {{kAxisRoleZ, 43, 115}}, 5, 5},
};

// One tile per style: the chart window's page as the screen shows it.
class Montage {
 public:
  static constexpr int kColumns = 8, kTileW = 400, kTileH = 320, kLabelH = 18;
  explicit Montage(int tiles) {
    const int rows = (tiles + kColumns - 1) / kColumns;
    HDC screen = GetDC(HWND());
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, kColumns * kTileW, rows * (kTileH + kLabelH));
    ReleaseDC(HWND(), screen);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, kColumns * kTileW, rows * (kTileH + kLabelH)};
    FillRect(dc_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  ~Montage() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  void Add(HWND window, const std::string& label) {
    RECT r;
    GetClientRect(window, &r);
    POINT at{0, 0};
    ClientToScreen(window, &at);
    const int x = (count_ % kColumns) * kTileW, y = (count_ / kColumns) * (kTileH + kLabelH);
    HDC screen = GetDC(HWND());
    StretchBlt(dc_, x, y + kLabelH, kTileW, kTileH, screen, at.x, at.y, r.right, r.bottom, SRCCOPY);
    ReleaseDC(HWND(), screen);
    TextOut(dc_, x + 4, y + 2, label.c_str(), static_cast<int>(label.size()));
    ++count_;
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  int count_ = 0;
};

// Window > "n caption": the window comes to the top, active.
void ActivateByWindowMenu(HWND window) {
  char caption[128] = {};
  GetWindowText(window, caption, sizeof caption);
  Click(MenuBarItem("Window"));
  for (int n = 1; n <= 9; ++n) {
    POINT at = MenuItem(std::to_string(n) + " " + caption);
    if (at.x >= 0) return Click(at);
  }
  ADD_FAILURE() << "the Window menu does not list " << caption;
  Key(VK_ESCAPE), Key(VK_ESCAPE);
}

// The spreadsheet of each kind of data, typed once and selected whole.
struct Sheets {
  HWND window[static_cast<int>(Data::Count)] = {};
};

std::vector<Table> TablesOf(Data data) {
  switch (data) {
    case Data::Matrix: return {MatrixTable()};
    case Data::Stock: return {StockTable()};
    case Data::PieBubbles: return {PieBubbleTable()};
    case Data::ErrorBars: return {ErrorBarTable()};
    case Data::Parametric: return ParametricTables();
    default: return {SeriesTable()};
  }
}

// Each table after the first comes from Data > New Table...
bool TypeSheet(Sheets* s, Data data) {
  HWND window = NewSpreadsheet();
  if (!window) return false;
  const std::vector<Table> tables = TablesOf(data);
  for (size_t i = 0; i < tables.size(); ++i) {
    if (i > 0 && !Menu({"Data", "New Table..."})) {
      ADD_FAILURE() << "no Data > New Table...";
      return false;
    }
    TypeTable(tables[i]);
  }
  SelectFromA1(static_cast<int>(tables.back().size()), static_cast<int>(tables.back()[0].size()));
  s->window[static_cast<int>(data)] = window;
  return true;
}

// The styles of one category, 2-D, 3-D or both, each made from its data,
// checked and put into the category's montage.
void StylesOf(const std::string& category, std::initializer_list<bool> dims = {false, true}) {
  auto wanted = [&](const Style& s) {
    // QDV_STYLE=text runs only the styles whose names hold the text, each
    // with a screen of its own to look at.
    const char* only = std::getenv("QDV_STYLE");
    if (only && !std::strstr(s.name, only)) return false;
    return s.category == category && std::find(dims.begin(), dims.end(), s.threeD) != dims.end();
  };
  if (!WaitFor("QuickStart", [] { return WindowShowing("Create a new graph...") != HWND(); })) return;
  Key(VK_ESCAPE);
  Sheets sheets;
  bool needs[static_cast<int>(Data::Count)] = {};
  int count = 0;
  for (const Style& s : kStyles)
    if (wanted(s)) needs[static_cast<int>(s.data)] = true, ++count;
  for (int d = static_cast<int>(Data::Count) - 1; d >= 0; --d)
    if (needs[d] && !TypeSheet(&sheets, static_cast<Data>(d))) return;
  Shot("typed");
  Montage montage(count);
  for (const Style& s : kStyles) {
    if (!wanted(s)) continue;
    const std::string what = std::string(s.category) + (s.threeD ? " 3-D " : " ") + s.name;
    SCOPED_TRACE(what);
    ActivateByWindowMenu(sheets.window[static_cast<int>(s.data)]);
    if (!AddGraph(s.category, s.threeD, s.name)) continue;
    ActivateByWindowMenu(ChartWindow());
    Settle();
    montage.Add(ChartWindow(), what);
    if (std::getenv("QDV_STYLE")) Shot(what);
    for (const Holds& h : s.holds)
      ExpectAxisFits(LastGraphAxis(h.role), h.low, h.high, "role " + std::to_string(h.role));
    if (s.points) ExpectMarks(LastGraphMarks(), s.series, s.points);
    EXPECT_EQ(InkOutsideLastGraph(), 0) << "pixels drawn outside the graph's frame";
    // The next style starts from an empty page again.
    Key('Z', kCtrl);
  }
  ShotOf(montage.dc(), category + (dims.size() == 1 ? (*dims.begin() ? " 3-D" : " 2-D") : "") + " styles");
  for (HWND w : sheets.window) {
    if (!w) continue;
    ActivateByWindowMenu(w);
    Click(Centre(ChildByText(w, "Ok")));
  }
  ExitProgram();
}

TEST_F(Journey, EveryBusinessStyleFitsItsData) {
  Run([] { StylesOf("Business"); });
}

TEST_F(Journey, EveryStatisticalStyleFitsItsData) {
  Run([] { StylesOf("Statistical"); });
}

TEST_F(Journey, EveryTechnical2DStyleFitsItsData) {
  Run([] { StylesOf("Technical", {false}); });
}

TEST_F(Journey, EveryTechnical3DStyleFitsItsData) {
  Run([] { StylesOf("Technical", {true}); });
}

}  // namespace
