// The tick labels of label and category axes read the first curve's
// category texts (point indexes) or series names (series indexes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "axes/AxisMap.h"
#include "axes/AxisMarks.h"
#include "chart/AxisObjectDraw.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/GraphAxes.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "sheet/Worksheet.h"
#include "tests/curves/GraphFixture.h"
#include "win/kernel/DataLock.h"

namespace {

class CategoryLabelTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    const char* names[] = {"Jan", "Feb", "Mar"};
    WorksheetSetText(sheet, 0, 0, 1, "North");
    WorksheetSetText(sheet, 0, 0, 2, "South");
    for (int r = 0; r < 3; ++r) {
      WorksheetSetText(sheet, 0, r + 1, 0, names[r]);
      WorksheetSetNumber(sheet, 0, r + 1, 1, r + 1.0);
      WorksheetSetNumber(sheet, 0, r + 1, 2, r + 2.0);
    }
    curve = Curve(2);
    LOGFONT font{};
    font.lfHeight = 160;
    std::strcpy(font.lfFaceName, "Arial");
    for (HGLOBAL axis : axes) {
      DataLock<AxisRecord> a(PageObjGetData(axis));
      DocFindOrAddFont(doc, &a->attrs.font, font, 0);
      a->majorStep = 1, a->minorStep = 0;
      a->labelIncrement = 1;  // every label, though the big font crowds them
      a->labelFlags = kLabelMajor;
      a->showFlags = kAxisLineShown;
      a->tickFlags = kTickMajorShown;
      a->majorTickLength = 10, a->labelDistance = 5;
      a->attrs.paragraph.autoFlag = 1;
    }
  }
  std::vector<std::string> Labels(int role, uint8_t scaleClass, uint8_t ySide, double low, double high) {
    {
      DataLock<AxisRecord> a(PageObjGetData(axes[role]));
      a->scaleClass = scaleClass;
      reinterpret_cast<uint8_t*>(a.get())[93] = ySide;
    }
    for (HGLOBAL axis : axes) {
      DataLock<AxisRecord> a(PageObjGetData(axis));
      a->rangeStart = low, a->rangeEnd = high;
    }
    GraphAxesLock lock(doc, graph);
    trace.Clear();
    DrawAxisObject(doc, graph, axes[role]);
    std::vector<std::string> out;
    for (const auto& e : trace.Calls("TextOut")) out.push_back(e.text);
    return out;
  }
  HGLOBAL curve = nullptr;
};

TEST_F(CategoryLabelTest, TicksTakeTheTextsOfTheirIndexes) {
  using L = std::vector<std::string>;
  EXPECT_EQ(Labels(kAxisRoleX, kAxisCategory, 0, 0, 2), (L{"Jan", "Feb", "Mar"}));
  EXPECT_EQ(Labels(kAxisRoleX, kAxisLabel, 0, 0, 2), (L{"Jan", "Feb", "Mar"}));
  // Past the range and below index 0 the labels are empty.
  EXPECT_EQ(Labels(kAxisRoleX, kAxisCategory, 0, -1, 3), (L{"Jan", "Feb", "Mar"}));
  // The Y side reads the series names.
  EXPECT_EQ(Labels(kAxisRoleX, kAxisCategory, 1, 0, 1), (L{"North", "South"}));
  EXPECT_EQ(Labels(kAxisRoleX, kAxisValue, 0, 0, 2), (L{"0", "1", "2"}));
}

// A processed curve's axis shows the labels of its processed side (a
// histogram's bins), except for the kinds whose output keeps the source's
// points (a sort).
TEST_F(CategoryLabelTest, ProcessedCurvesLabelFromTheirOutput) {
  Worksheet* out = DocFindOrAddWorksheet("Out", doc);
  const char* bins[] = {"0 to 1", "1 to 2", "2 to 3"};
  for (int r = 0; r < 3; ++r) {
    WorksheetSetText(out, 0, r + 1, 0, bins[r]);
    WorksheetSetNumber(out, 0, r + 1, 1, r + 5.0);
  }
  HGLOBAL data = PageObjGetData(curve);
  {
    DataLock<CurveRecord> r(data);
    r->curveKind[1] = 2;
    r->sideFlags = CURVE_SIDE_PROCESSED;
  }
  CurveSetOutputSheet(data, 1);
  BuildCurveRoles(data, -1, 1);
  using L = std::vector<std::string>;
  const struct {
    int processKind;
    L labels;
  } cases[] = {{4, {"0 to 1", "1 to 2", "2 to 3"}}, {2, {"Jan", "Feb", "Mar"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.processKind);
    CurveSetProcessKind(data, c.processKind);
    EXPECT_EQ(Labels(kAxisRoleX, kAxisCategory, 0, 0, 2), c.labels);
  }
}

// A new 3-D graph whose curve names its series in row 1 (3-D columns,
// ribbons, 3-D histograms) shows those names on its series axis; other
// kinds and 2-D graphs keep the point labels there.
TEST_F(CategoryLabelTest, TheSeriesAxisOfA3DGraphShowsTheSeriesNames) {
  constexpr int k3DColumns = 24, kRibbons = 25, kColumns = 2, kLines = 0;
  using L = std::vector<std::string>;
  const struct {
    int kind, graphType;
    L labels;
  } cases[] = {{k3DColumns, kGraphBox3D, {"North", "South"}},
               {kRibbons, kGraphBox3D, {"North", "South"}},
               {kLines, kGraphBox3D, {"Jan", "Feb"}},
               {k3DColumns, kGraphRect, {"Jan", "Feb"}},
               {kColumns, kGraphRect, {"Jan", "Feb"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " graph type " << c.graphType);
    HGLOBAL data = PageObjGetData(curve);
    {
      DataLock<CurveRecord> r(data);
      r->curveKind[0] = static_cast<uint8_t>(c.kind);
    }
    BuildCurveRoles(data, -1, 0);
    {
      DataLock<AxisRecord> a(PageObjGetData(axes[kAxisRoleY]));
      a->scaleClass = kAxisCategory;
      a->seriesLabels = 0;
    }
    NameSeriesOnAxis(axes[kAxisRoleY], curve, c.graphType);
    uint8_t ySide;
    {
      DataLock<AxisRecord> a(PageObjGetData(axes[kAxisRoleY]));
      ySide = a->seriesLabels;
    }
    EXPECT_EQ(Labels(kAxisRoleY, kAxisCategory, ySide, 0, 1), c.labels);
  }
}

// Word-wrapped labels break at the distance to the next tick; without the
// flag a label keeps its one line.
TEST_F(CategoryLabelTest, WrappedLabelsBreakAtTheTickInterval) {
  WorksheetSetText(sheet, 0, 1, 0, "one two three four five six seven eight nine");
  {
    LOGFONT font{};
    font.lfHeight = 20;
    std::strcpy(font.lfFaceName, "Arial");
    DataLock<AxisRecord> a(PageObjGetData(axes[kAxisRoleX]));
    DocFindOrAddFont(doc, &a->attrs.font, font, 0);
  }
  auto lines = [&](bool wrap) {
    {
      DataLock<AxisRecord> a(PageObjGetData(axes[kAxisRoleX]));
      a->labelFlags = static_cast<uint8_t>(kLabelMajor | (wrap ? kLabelWordWrap : 0));
    }
    Labels(kAxisRoleX, kAxisCategory, 0, 0, 2);
    std::vector<int> left, right;
    for (const auto& e : trace.Calls("TextOut")) {
      SIZE size;
      GetTextExtentPoint(trace.hdc(), e.text.c_str(), static_cast<int>(e.text.size()), &size);
      if (e.text.find("Feb") != std::string::npos || e.text.find("Mar") != std::string::npos) continue;
      left.push_back(e.args[0]);
      right.push_back(e.args[0] + size.cx);
    }
    return std::make_pair(left, right);
  };
  EXPECT_EQ(lines(false).first.size(), 1u);
  const auto [left, right] = lines(true);
  ASSERT_GE(left.size(), 2u);
  // The ticks stand 200 units apart.
  EXPECT_LE(*std::max_element(right.begin(), right.end()) - *std::min_element(left.begin(), left.end()), 200);
}

// Before and after a graph's curves the page drawing binds the variables of
// the next live curve; undo copies are passed over.
TEST_F(CategoryLabelTest, RefreshNextCurveBindsTheNextLiveCurve) {
  HGLOBAL bars = Curve(1);  // horizontal bars: the X variable carries the values
  {
    ObjectLock lock(curve);
    lock->undoWord = 1;
  }
  ResetCurveVariables();
  EXPECT_EQ(RefreshNextCurve(doc, DocObjectIndex(doc, graph)), 1);
  EXPECT_EQ(CurveDrawMode(), kDrawModeX);
  EXPECT_NE(CurveVars().xVar, nullptr);
  EXPECT_EQ(RefreshNextCurve(doc, DocObjectIndex(doc, bars)), 0);
}

}  // namespace
