// Runs of polylines drawn by one DrawPolylines call: each run paints what
// its own Polyline call paints, in order. Inverted, a pixel two runs cover
// flips back; a styled pen starts its pattern again at each run; a DC that
// records its calls receives one Polyline call a run.
#include <string>
#include <vector>

#include "tests/win_gdi/Fixture.h"
#include "win/test/TraceDc.h"

namespace {

constexpr COLORREF kInk = RGB(0x12, 0x34, 0x56);

// Runs that meet, back-track over one another and cross; a one-point run
// draws nothing.
struct Runs {
  std::vector<POINT> points = {{4, 4},  {40, 4},  {40, 30}, {40, 30}, {4, 4},  {9, 9},   {9, 9},
                               {20, 4}, {20, 50}, {2, 40},  {60, 40}, {61, 2}, {10, 20}, {50, 20}};
  std::vector<int> counts = {3, 2, 1, 2, 3, 3};
};

}  // namespace

// Thin, wide, styled and inverting pens against the same runs drawn one
// Polyline call at a time; then an inverted run back over another by the
// line rule (each segment's last pixel left out).
TEST_F(GdiTest, PolylineRunsPaintAsTheirPolylineCallsInTurn) {
  const Runs runs;
  const RECT all{0, 0, kW, kH};
  struct Case {
    int style, width, rop;
  } cases[] = {
      {PS_SOLID, 0, R2_COPYPEN}, {PS_SOLID, 0, R2_XORPEN}, {PS_DOT, 0, R2_COPYPEN},
      {PS_DASH, 1, R2_XORPEN},   {PS_SOLID, 5, R2_COPYPEN}, {PS_SOLID, 3, R2_NOT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width << " rop " << c.rop);
    HPEN pen = CreatePen(c.style, c.width, kInk);
    HGDIOBJ old = SelectObject(dc, pen);
    SetROP2(dc, c.rop);
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    const POINT* p = runs.points.data();
    for (int n : runs.counts) Polyline(dc, p, n), p += n;
    const std::vector<COLORREF> want = Pixels();
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(win::DrawPolylines(dc, runs.points.data(), runs.counts.data(), static_cast<int>(runs.counts.size())));
    EXPECT_EQ(Pixels(), want);
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  // Inverted, the run drawn back over the first run's last segment leaves
  // none of its pixels but the first run's end.
  SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 0, kInk);
  HGDIOBJ old = SelectObject(dc, pen);
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const POINT there[] = {{4, 4}, {12, 4}, {12, 4}, {4, 4}};
  const int counts[] = {2, 2};
  win::DrawPolylines(dc, there, counts, 2);
  std::string row;
  for (int x = 0; x < 14; ++x) row += GetPixel(dc, x, 4) == kWhite ? '.' : '#';
  EXPECT_EQ(row, "....#.......#.");
  SelectObject(dc, old);
  DeleteObject(pen);
  SetROP2(dc, R2_COPYPEN);
  EXPECT_FALSE(win::DrawPolylines(HDC(), there, counts, 2));
}

TEST(GdiRecording, PolylineRunsReachARecordingDcAsPolylineCalls) {
  win::test::TraceDc trace(64, 64);
  const Runs runs;
  EXPECT_TRUE(win::DcRecords(trace.hdc()));
  win::DrawPolylines(trace.hdc(), runs.points.data(), runs.counts.data(), static_cast<int>(runs.counts.size()));
  const auto calls = trace.Calls("Polyline");
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[1].args, (std::vector<int>{40, 30, 4, 4}));
  EXPECT_EQ(calls[4].args, (std::vector<int>{61, 2, 10, 20, 50, 20}));
  HDC plain = CreateCompatibleDC(HDC());
  EXPECT_FALSE(win::DcRecords(plain));
  DeleteDC(plain);
}
