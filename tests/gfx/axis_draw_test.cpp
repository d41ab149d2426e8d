// Straight axes on the trace DC: where the line stands and which way its
// ticks point, and which ticks carry labels.
#include <cstring>
#include <string>
#include <vector>

#include "tests/gfx/AxisFixture.h"

namespace {

// A graph with an X and a Y axis from 0 to 100, their lines and major ticks
// shown.
class AxisDrawTest : public AxisTraceTest {
 protected:
  void SetUp() override {
    AxisTraceTest::SetUp();
    for (uint8_t role = 0; role < 2; ++role) {
      AxisRecord& a = *Axis(role, 0, 100, 50, 10);
      a.showFlags = kAxisLineShown;
      a.tickFlags = kTickMajorShown;
      a.majorTickLength = 10;
      axes[role] = &a;
    }
  }
  AxisRecord* axes[2];
};

TEST_F(AxisDrawTest, AFlatYAxisStandsByItsLocationWithTicksIntoThePlot) {
  // The plot runs from page x 4500 to 5500; a tick is 100 long.
  struct Case {
    const char* what;
    int graphType;
    uint8_t location;
    double offset, xStart, xEnd;
    int bevel;
    int lineX, tickEndX;
  } cases[] = {
      {"default", kGraphRect, 0, 0, 0, 100, 0, 4500, 4600},
      {"offset -1", kGraphRect, 0, -1.0, 0, 100, 0, 5500, 5400},
      {"zero-cross", kGraphRect, kLocationZeroCross, 0, -5, 5, 0, 5000, 5100},
      {"zero-cross, no X span", kGraphRect, kLocationZeroCross, 0, 5, 5, 0, 4500, 4600},
      {"depth graph, bevel 144 at x scale 1440", kGraphFront3D, 0, 0, 0, 100, 144, 4400, 4500},
      {"bevel outside a depth graph", kGraphRect, 0, 0, 0, 100, 144, 4500, 4600},
  };
  for (const Case& c : cases) {
    trace.Clear();
    record.graphType = static_cast<uint16_t>(c.graphType);
    record.attrs.flags = static_cast<uint16_t>(c.bevel ? 3 << SA_FRAME_STYLE_SHIFT : 0);
    record.frameThickness = static_cast<uint16_t>(c.bevel);
    record.view.scaleX = 1440;
    axes[1]->location = c.location, axes[1]->offset = c.offset;
    axes[0]->rangeStart = c.xStart, axes[0]->rangeEnd = c.xEnd;
    DrawYAxis(Data(1), axes[1], false);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 4u) << c.what;  // the line and ticks at 0, 50 and 100
    EXPECT_EQ(s[0], (std::vector<int>{c.lineX, 3500, c.lineX, 4500})) << c.what;
    EXPECT_EQ(s[1], (std::vector<int>{c.lineX, 3500, c.tickEndX, 3500})) << c.what;
  }
}

TEST_F(AxisDrawTest, LabelsLeaveOutWhatTheirFlagsAndTheBreakSay) {
  struct Case {
    const char* what;
    uint8_t location, flags;
    int16_t increment;
    double low, high, step, breakLow;
    bool broken, above;
    std::vector<std::string> labels;
  } cases[] = {
      {"every third", 0, kLabelMajor, 3, 0, 10, 1, 0, false, false, {"0", "3", "6", "9"}},
      {"no first, no last",
       0,
       kLabelMajor | kLabelNoFirst | kLabelNoLast,
       1,
       0,
       4,
       1,
       0,
       false,
       false,
       {"1", "2", "3"}},
      {"zero-cross skips 0", kLocationZeroCross, kLabelMajor, 1, -2, 2, 1, 0, false, false, {"-2", "-1", "1", "2"}},
      // 40 is within a tenth of the span below the break at 43: its tick
      // stays, its label goes.
      {"below the break", 0, kLabelMajor, 1, 0, 100, 10, 43, true, false, {"0", "10", "20", "30"}},
      {"a break further on", 0, kLabelMajor, 1, 0, 100, 10, 46, true, false, {"0", "10", "20", "30", "40"}},
      {"above the break", 0, kLabelMajor, 1, 0, 100, 10, 43, true, true, {"60", "70", "80", "90", "100"}},
  };
  for (const Case& c : cases) {
    trace.Clear();
    AxisRecord& x = *axes[0];
    x.location = c.location, x.labelFlags = c.flags, x.labelIncrement = c.increment;
    x.rangeStart = c.low, x.rangeEnd = c.high, x.majorStep = c.step, x.minorStep = c.step / 10;
    x.flags = c.broken ? kAxisBreakOn : 0;
    x.breakLow = c.breakLow, x.breakHigh = 60;
    if (c.above)
      AxisSetAboveBreak(&x);
    else
      AxisClearAboveBreak(&x);
    DrawXAxis(Data(0), &x, false);
    EXPECT_EQ(Labels(), c.labels) << c.what;
  }
}

// An axis without an increment of its own shows every n-th label, n the
// smallest that keeps neighbours apart; an increment of 1 shows them all.
TEST_F(AxisDrawTest, ACrowdedAxisShowsEveryNthLabelSoNoneOverlap) {
  AxisRecord& x = *axes[0];
  x.labelFlags = kLabelMajor;
  x.rangeStart = 0, x.rangeEnd = 100, x.majorStep = 10, x.minorStep = 1;
  auto drawn = [&](int16_t increment) {
    trace.Clear();
    x.labelIncrement = increment;
    DrawXAxis(Data(0), &x, false);
    return trace.Calls("TextOut");
  };
  EXPECT_EQ(drawn(1).size(), 11u);
  const auto labels = drawn(0);
  ASSERT_GE(labels.size(), 2u);
  std::vector<std::string> texts;
  for (const auto& e : labels) texts.push_back(e.text);
  // Two-digit labels over five intervals wide: every sixth.
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "60"}));
  // The labels stand centred on their ticks, 100 apart from page x 4500:
  // each ends before the next begins; every fifth would not.
  auto right = [](const win::test::TraceEntry& e) { return 2 * (4500 + 10 * std::stoi(e.text)) - e.args[0]; };
  for (size_t i = 0; i + 1 < labels.size(); ++i) EXPECT_LT(right(labels[i]), labels[i + 1].args[0]) << labels[i].text;
  const auto fifths = drawn(5);
  ASSERT_EQ(fifths.size(), 3u);
  EXPECT_GT(right(fifths[1]), fifths[2].args[0]) << "every fifth label would overlap";
}

TEST_F(AxisDrawTest, StaggeredAndMajorWithMinorLabelsTakeTheSecondLine) {
  AxisRecord& x = *axes[0];
  x.rangeStart = 0, x.rangeEnd = 4, x.majorStep = 1, x.minorStep = 0.5;
  x.labelFlags = kLabelMajor | kLabelStagger;
  DrawXAxis(Data(0), &x, false);
  std::vector<int> y;
  for (const auto& e : trace.Calls("TextOut")) y.push_back(e.args[1]);
  ASSERT_EQ(y.size(), 5u);
  EXPECT_EQ(y[0], y[2]);
  EXPECT_EQ(y[1], y[3]);
  EXPECT_NE(y[0], y[1]) << "even ticks on the second line";
  trace.Clear();
  x.labelFlags = kLabelMajor | kLabelMinor;
  DrawXAxis(Data(0), &x, false);
  const auto calls = trace.Calls("TextOut");
  ASSERT_GT(calls.size(), 5u) << "the minor labels, then five major ones";
  const size_t first_major = calls.size() - 5;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[first_major + i].text, std::to_string(i));
    EXPECT_EQ(calls[first_major + i].args[1], y[1]) << "the major labels one line further out";
  }
  EXPECT_EQ(calls[0].args[1], y[0]);
}

TEST_F(AxisDrawTest, ATitleSitsAtTheMiddleStartOrEndOfItsAxis) {
  AxisRecord& x = *axes[0];
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(text), "Title", 5);
  GlobalUnlock(text);
  x.title.length = 5, x.title.count2 = 0, x.title.text = text.Word(), x.title.runs = 0;
  int left[3];
  for (int position = 0; position < 3; ++position) {
    trace.Clear();
    x.titlePosition = static_cast<uint8_t>(position);
    DrawXAxis(Data(0), &x, false);
    const auto calls = trace.Calls("TextOut");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Title");
    left[position] = calls[0].args[0];
  }
  x.title = TextData{};
  GlobalFree(text);
  // Position 1 begins at the axis origin, 2 ends at the axis end (5500), 0 is
  // centred on the middle: the same width each time.
  EXPECT_EQ(left[1], 4500);
  const int width = 5500 - left[2];
  EXPECT_GT(width, 0);
  EXPECT_NEAR(left[0], 5000 - width / 2.0, 1);
}

}  // namespace
