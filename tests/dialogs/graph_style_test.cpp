// The curve style dialogs driven by clicks and keys on a bar curve of a
// small graph: what the Bar Chart Style dialog shows for the record it
// opens on, which bytes OK stores, and that Cancel leaves every byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/GraphStyle.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "tests/dialogs/DialogSteps.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

using win::test::ScriptStep;

bool IsEnabled(int id) { return IsWindowEnabled(Item(id)) != 0; }

// A picture of the dialog that is up, into the folder QDV_FORMAT_PNG names.
void DialogPng(const std::string& name) {
  if (const char* folder = std::getenv("QDV_FORMAT_PNG"))
    win::test::WindowPng(Dialog(), std::string(folder) + "/" + name + ".png");
}

class BarStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    graph = DocNewObject(&doc, OBJ_GRAPH, 0, 0, 0);
    curve = DocNewObject(&doc, OBJ_CURVE, 0, 0, 0);
    PlaceInGraphGroup(&doc, graph, curve);
    Edit([](CurveRecord& c) {
      c.curveKind[0] = 2;
      c.symbolWidth = 80;
      c.boxDepth = 40;
      c.colorOptions = kIndexFillColors;
    });
  }
  void TearDown() override { win::script::Clear(); }

  int Run(const std::function<void()>& steps, int end = IDOK) {
    ScriptStep(
        [&] {
          steps();
          if (end) ClickItem(end);
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "the Bar Chart Style dialog");
    return RunGraphStyleDialog(&doc, curve, 0);
  }
  CurveRecord Curve() { return *DataLock<CurveRecord>(PageObjGetData(curve)); }
  GraphRecord Graph() { return *DataLock<GraphRecord>(PageObjGetData(graph)); }
  void Edit(const std::function<void(CurveRecord&)>& change) {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    change(*c);
  }

  ChartDoc doc;
  HGLOBAL graph, curve;
};

TEST_F(BarStyleTest, StackedIsStoredAndCancelLeavesEveryByte) {
  const CurveRecord curve_before = Curve();
  const GraphRecord graph_before = Graph();
  EXPECT_EQ(Run(
                [] {
                  ClickItem(IDC_BAR_STACKED);
                  ClickItem(IDC_STYLE_3D_XY);
                  TypeInto(IDC_STYLE_WIDTH, "10");
                },
                IDCANCEL),
            0);
  const CurveRecord curve_after = Curve();
  const GraphRecord graph_after = Graph();
  EXPECT_EQ(std::memcmp(&curve_before, &curve_after, sizeof(CurveRecord)), 0);
  EXPECT_EQ(std::memcmp(&graph_before, &graph_after, sizeof(GraphRecord)), 0);

  bool adjacent = false;
  std::string width;
  EXPECT_EQ(Run([&] {
              DialogPng("Bar Chart Style");
              adjacent = IsChecked(IDC_BAR_ADJACENT);
              width = Text(IDC_STYLE_WIDTH);
              ClickItem(IDC_BAR_STACKED);
            }),
            1);
  EXPECT_TRUE(adjacent);
  EXPECT_EQ(width, "80");
  const CurveRecord c = Curve();
  EXPECT_EQ(c.styleOptions, 2);
  EXPECT_EQ(c.curveFlags & 0x01, 0x01) << "stacked values";
  EXPECT_EQ(c.curveKind[0], 2) << "the format as it was";
}

// The controls tie together as the user works them.
TEST_F(BarStyleTest, TheFormatDecidesWhatTheOtherControlsOffer) {
  struct Seen {
    bool overlapping, overlapEnabled, grid, fonts, depthEnabled, adjacent, horizontal;
  } xy{}, xyz{};
  Edit([](CurveRecord& c) { c.styleOptions = 1; });
  Run(
      [&] {
        ClickItem(IDC_OVERLAY_GRID);
        ClickItem(IDC_STYLE_3D_XY);
        xy = {IsChecked(IDC_BAR_OVERLAPPING), IsEnabled(IDC_BAR_OVERLAPPING), IsChecked(IDC_OVERLAY_GRID),
              IsChecked(IDC_USE_2D_FONTS),    IsEnabled(IDC_STYLE_DEPTH),     IsChecked(IDC_BAR_ADJACENT),
              IsChecked(IDC_STYLE_HORIZONTAL)};
        ClickItem(IDC_STYLE_HORIZONTAL);
        ClickItem(IDC_STYLE_3D_XYZ);
        xyz = {IsChecked(IDC_BAR_OVERLAPPING), IsEnabled(IDC_BAR_ADJACENT), IsChecked(IDC_OVERLAY_GRID),
               IsChecked(IDC_USE_2D_FONTS),    IsEnabled(IDC_STYLE_DEPTH),  IsChecked(IDC_BAR_ADJACENT),
               IsChecked(IDC_STYLE_HORIZONTAL)};
      },
      IDCANCEL);
  EXPECT_FALSE(xy.overlapping) << "3-D x-y turns Overlapping into Stacked";
  EXPECT_FALSE(xy.overlapEnabled);
  EXPECT_FALSE(xy.grid);
  EXPECT_TRUE(xy.fonts);
  EXPECT_TRUE(xy.depthEnabled);
  EXPECT_FALSE(xyz.overlapEnabled) << "3-D x-y-z groups no bars";
  EXPECT_TRUE(xyz.adjacent);
  EXPECT_FALSE(xyz.fonts);
  EXPECT_FALSE(xyz.horizontal);

  // Horizontal on 3-D x-y-z goes back to 3-D x-y; Proportional stacks.
  bool back_to_xy = false, stacked = false;
  Run(
      [&] {
        ClickItem(IDC_STYLE_3D_XYZ);
        ClickItem(IDC_STYLE_HORIZONTAL);
        back_to_xy = IsChecked(IDC_STYLE_3D_XY);
        ClickItem(IDC_STYLE_2D);
        ClickItem(IDC_STYLE_PROPORTIONAL);
        stacked = IsChecked(IDC_BAR_STACKED);
      },
      IDCANCEL);
  EXPECT_TRUE(back_to_xy);
  EXPECT_TRUE(stacked);
}

TEST_F(BarStyleTest, AGraphOfTwoCurvesKeepsItsFormat) {
  HGLOBAL second = DocNewObject(&doc, OBJ_CURVE, 0, 0, 0);
  PlaceInGraphGroup(&doc, graph, second);
  bool enabled[4] = {true, true, true, true};
  Run([&] {
    int i = 0;
    for (int id : {IDC_STYLE_2D, IDC_STYLE_3D_XY, IDC_STYLE_3D_XYZ, IDC_STYLE_HORIZONTAL}) enabled[i++] = IsEnabled(id);
  });
  for (bool e : enabled) EXPECT_FALSE(e);
}

// Numbers are kept to their fields; text that is no number keeps the field.
TEST_F(BarStyleTest, WidthAndDepthAreKeptToTheirFields) {
  Run([] {
    ClickItem(IDC_STYLE_3D_XY);
    TypeInto(IDC_STYLE_WIDTH, "300");
    TypeInto(IDC_STYLE_DEPTH, "wide");
  });
  const CurveRecord c = Curve();
  const int width = c.symbolWidth, depth = c.boxDepth;
  EXPECT_EQ(width, 255);
  EXPECT_EQ(depth, 40);
}

// A curve from a file whose fill index names no style still takes the
// fill its index options ask for: a solid one for indexed fill colours,
// none without index options.
TEST_F(BarStyleTest, TheFillFollowsTheIndexOptionsEvenFromAStyleThatIsNotThere) {
  Edit([](CurveRecord& c) { c.attrs.fillStyle = 250; });
  Run([] {});
  const FillStyle* solid = DocGetFillStyle(&doc, Curve().attrs.fillStyle);
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->kind, 0);
  Run([] { ClickItem(IDC_INDEX_FILL_COLORS); });
  EXPECT_EQ(Curve().colorOptions, 0);
  const FillStyle* none = DocGetFillStyle(&doc, Curve().attrs.fillStyle);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->kind, 1);
}

// The smaller dialogs, one row each: the kind opens its dialog, the user's
// clicks and typing, the bytes OK stores.
TEST_F(BarStyleTest, EachKindOpensItsDialogAndStoresWhatTheUserSet) {
  struct Case {
    uint8_t kind;
    const char* caption;
    std::function<void()> steps;
    std::function<void(const CurveRecord&)> check;
  };
  const Case cases[] = {
      {7, "Gantt Chart Style", [] { TypeInto(IDC_STYLE_WIDTH, "50"); },
       [](const CurveRecord& c) { EXPECT_EQ(c.symbolWidth, 50); }},
      {14, "Pareto Chart Style", [] { TypeInto(IDC_STYLE_WIDTH, "999"); },
       [](const CurveRecord& c) { EXPECT_EQ(c.symbolWidth, 255); }},
      {31, "Column-Error Style",
       [] {
         TypeInto(IDC_STYLE_WIDTH, "60%");
         TypeInto(IDC_STYLE_DEPTH, "30 %");
       },
       [](const CurveRecord& c) {
         const int whisker = c.boxDepth;
         EXPECT_EQ(c.symbolWidth, 60);
         EXPECT_EQ(whisker, 30);
       }},
      {25, "Ribbon Chart Style",
       [] {
         ClickItem(IDC_JOIN_POLYNOMIAL);
         ClickItem(IDC_RIBBON_SIDES);
       },
       [](const CurveRecord& c) {
         EXPECT_EQ(c.lineMode, 3);
         EXPECT_EQ(c.styleOptions & 0x01, 0x01) << "sides hidden";
       }},
      {8, "Hi-Lo-Close Chart Style", [] { ClickItem(IDC_HILO_GAIN_LOSS); },
       [](const CurveRecord& c) { EXPECT_EQ(c.styleOptions & 0x07, 0x07) << "open, close and gain/loss"; }},
      {36, "Candlestick Chart Style",
       [] {
         ClickItem(IDC_HILO_GAIN_LOSS);
         ClickItem(IDC_HILO_OPEN);
       },
       [](const CurveRecord& c) { EXPECT_EQ(c.styleOptions & 0x07, 0x02) << "no open, so uniform colours"; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption);
    Edit([&](CurveRecord& c) {
      c.curveKind[0] = k.kind;
      c.styleOptions = 0;
      c.lineMode = 1;
    });
    std::string caption;
    EXPECT_EQ(Run([&] {
                caption = win::test::TextOf(Dialog());
                DialogPng(caption);
                k.steps();
              }),
              1);
    EXPECT_EQ(caption, k.caption);
    k.check(Curve());
  }
}

// A kind without a dialog opens nothing.
TEST_F(BarStyleTest, AKindWithoutADialogOpensNothing) {
  Edit([](CurveRecord& c) { c.curveKind[0] = 27; });
  EXPECT_EQ(RunGraphStyleDialog(&doc, curve, 0), 0);
}

// Horizontal on a graph of one curve makes the curve horizontal bars, and
// the graph takes that kind's style.
TEST_F(BarStyleTest, HorizontalChangesTheKindOnOK) {
  Run([] { ClickItem(IDC_STYLE_HORIZONTAL); });
  EXPECT_EQ(Curve().curveKind[0], 1);
}

// The Line Chart Style dialog on a line curve of the same graph.
class LineStyleTest : public BarStyleTest {
 protected:
  void SetUp() override {
    BarStyleTest::SetUp();
    Edit([](CurveRecord& c) {
      c.curveKind[0] = 0;
      c.lineMode = 0x82;  // spline, with its high bit
      c.colorOptions = 0;
    });
  }
};

TEST_F(LineStyleTest, DownJoinsThePointsStraightOverTheGridAndSplineTakesTheAreaAway) {
  bool straight = false, grid = false;
  Run([&] {
    DialogPng("Line Chart Style");
    ClickItem(IDC_AREA_DOWN);
    straight = IsChecked(IDC_JOIN_STRAIGHT);
    grid = IsChecked(IDC_OVERLAY_GRID);
  });
  EXPECT_TRUE(straight);
  EXPECT_TRUE(grid);
  CurveRecord c = Curve();
  EXPECT_TRUE(c.attrs.flags & SA_FILLED);
  EXPECT_EQ(c.areaMode, 1);
  EXPECT_EQ(c.lineMode, 0x81) << "straight, the high bit kept";
  EXPECT_EQ(Graph().overlayGrid, 1);

  bool off = false, colormap = true;
  Run([&] {
    ClickItem(IDC_AREA_ZERO);
    ClickItem(IDC_STYLE_COLORMAP);
    ClickItem(IDC_JOIN_SPLINE);
    off = IsChecked(IDC_AREA_OFF);
    colormap = IsChecked(IDC_STYLE_COLORMAP);
  });
  EXPECT_TRUE(off);
  EXPECT_FALSE(colormap);
  c = Curve();
  EXPECT_FALSE(c.attrs.flags & SA_FILLED);
  EXPECT_EQ(c.lineMode, 0x82);
}

}  // namespace
