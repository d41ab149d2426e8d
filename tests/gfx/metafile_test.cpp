/*
 * Draws into a metafile and checks what was recorded. Two tests play the recording on the
 * fixture's page and read pixels back, while the third walks the metafile's records and counts
 * polygons and brushes. A recording runs from StartRecording through the Gfx calls to the close,
 * and the drawing state has to be turned back to the page afterwards because the metafile's
 * context is gone by then.
 */
#include "tests/gfx/Fixture.h"

#include <set>
#include <vector>

#include "gfx/ColorMap.h"
#include "gfx/Gradient.h"
#include "gfx/ViewMapping.h"
#include "win/kernel/Memory.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// Records into a metafile at 96 dpi, twips with y up and (0, 0) at pixel (10, 190).
class MetafileTest : public GfxTest {
 protected:
  void StartRecording() {
    mf = CreateMetaFile(nullptr);
    ASSERT_TRUE(mf);
    Begin(mf);
    AppDrawContext().metafile = true;
    SetMapMode(mf, MM_ANISOTROPIC);
    SetWindowOrgTracked(mf, 0, 0);
    // 1440 twips span 96 pixels, 15 twips a pixel, and the negative height turns y up. A point (x,
    // y) therefore plays at pixel (10 + x / 15, 190 - y / 15).
    SetWindowExtTracked(mf, 1440, -1440);
    SetViewportOrgTracked(mf, 10, 190);
    SetViewportExtTracked(mf, 96, 96);
  }
  // Plays the recording on the white page.
  void Play() {
    // The tools go while mf is still the context being drawn to; CloseMetaFile ends its life.
    GfxFreeDrawingTools();
    HMETAFILE h = CloseMetaFile(mf);
    AppTrackedMapping() = TrackedMapping{};
    Begin(dc);
    ASSERT_TRUE(h);
    // The recording sets its own map mode, origins and extents on the page when played, and the
    // restore keeps them from staying there.
    SaveDC(dc);
    EXPECT_TRUE(PlayMetaFile(dc, h));
    RestoreDC(dc, -1);
    DeleteMetaFile(h);
    Fresh();
  }
  HDC mf;
};

void RectanglePath(int x0, int y0, int x1, int y1) {
  GfxMoveTo(x0, y0, 0);
  GfxLineTo(x1, y0, 0);
  GfxLineTo(x1, y1, 0);
  GfxLineTo(x0, y1, 0);
  GfxClosePath();
}

}  // namespace

TEST_F(MetafileTest, GradientRectanglesAreRecordedInBandsAndOtherShapesPlainly) {
  StartRecording();
  GfxSetFillColor(kRed);
  GfxSetFillBackColor(kBlue);
  GfxSetGradient(1);
  GfxSetPenStyle(kNoLine);
  RectanglePath(0, 0, 1440, 2160);  // 96 x 144 pixels
  GfxFill();
  GfxSetFillColor(kGreen);
  GfxEllipse(1700, 0, 2400, 700);  // no gradient clip in a recording: the plain ellipse
  Play();
  std::set<COLORREF> rows;
  // 2160 twips are 144 pixels, so the rectangle covers rows 46 to 189. The set keeps one of each
  // colour and so counts the bands.
  for (int y = 46; y <= 189; ++y) rows.insert(At(50, y));
  EXPECT_EQ(rows.size(), 64u) << "64 bands";
  EXPECT_EQ(At(50, 46), kRed);
  EXPECT_EQ(At(50, 189), kBlue);
  EXPECT_EQ(At(50, 44), kWhite) << "nothing outside the rectangle";
  EXPECT_EQ(At(107, 100), kWhite);
  EXPECT_EQ(At(10 + 137, 190 - 23), kGreen) << "the ellipse's centre";
}

TEST_F(MetafileTest, PictureFillsAreRecordedWithTheirTransparency) {
  HDC pic = CreateMetaFile(nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(pic, red);
  SelectObject(pic, GetStockObject(NULL_PEN));
  Rectangle(pic, 0, 0, 500, 1000);
  PictureRecord picture{};
  picture.metafile = CloseMetaFile(pic);
  DeleteObject(red);
  picture.left = 0, picture.top = 1000, picture.right = 1000, picture.bottom = 0;

  StartRecording();
  GfxSetFillKind(kPictureFill);
  GfxSetPenStyle(kNoLine);
  GfxSetBkMode(TRANSPARENT);
  GfxSetPictureFill(&picture, 1, 1, 0);
  // The shape plays at x 10 to 110 and y 90 to 190. The picture's halves meet at x = 60, between
  // the samples at 30 and 90.
  RectanglePath(0, 0, 1500, 1500);  // 100 x 100 pixels
  GfxFill();
  GfxSetPictureFill(nullptr, 0, 0, 1);
  Play();
  EXPECT_EQ(At(30, 140), kRed) << "the picture's left half";
  EXPECT_EQ(At(90, 140), kWhite) << "its empty half lets the page show";
  EXPECT_EQ(At(30, 70), kWhite) << "above the shape";
  DeleteMetaFile(picture.metafile);
}

TEST_F(MetafileTest, ColourBandsAreRecordedAPolygonEach) {
  StartRecording();
  ColorMap m{};
  m.levels[1] = 720, m.levels[2] = 1440;
  m.colors[0] = kRed, m.colors[1] = kGreen, m.colors[2] = kBlue;
  m.levelCount = 3;
  m.bandStep = 720;
  // A square an inch wide whose value is its x: 8 bands of 360 over the
  // whole square in the colour of 1440.
  const ColorMapCorner quad[4] = {{0, 0, 0}, {2880, 0, 2880}, {2880, 2880, 2880}, {0, 2880, 0}};
  ColorMapFillQuad(&m, quad);
  HMETAFILE h = CloseMetaFile(mf);
  ASSERT_TRUE(h);
  HGLOBAL bits = GetMetaFileBits(h);
  const auto* words = static_cast<const uint16_t*>(GlobalLock(bits));
  const size_t total = GlobalSize(bits) / 2;
  std::vector<COLORREF> brushes;
  int polygons = 0, alone = 0;
  uint16_t previous = 0;
  // A record starts with its size in words, low word first, and then its function number. The loop
  // condition keeps these three words inside the block.
  for (size_t at = words[1]; at + 3 <= total;) {  // the header's size in words
    const uint32_t size = words[at] | uint32_t{words[at + 1]} << 16;
    const uint16_t function = words[at + 2];
    // A size below 3 cannot cover the record's own start, and a size of 0 would keep the loop in
    // place for ever.
    if (size < 3) break;
    // Each band is a fill of its own: the fill mode set, then its polygon.
    if (function == 0x0324) ++polygons, alone += previous == 0x0106;
    previous = function;
    // The record's data begins with the style, and the colour is the two words after it, low word
    // first.
    if (function == 0x02FC) brushes.push_back(words[at + 4] | COLORREF{words[at + 5]} << 16);
    at += size;
  }
  GlobalUnlock(bits);
  DeleteMetaFile(h);
  AppTrackedMapping() = TrackedMapping{};
  Begin(dc);
  // One polygon for the whole square and 8 for the bands. The brushes follow the same order: blue
  // for the square, then red below 720, green below 1440 and blue above.
  EXPECT_EQ(polygons, 9);
  EXPECT_EQ(alone, 9);
  EXPECT_EQ(brushes, (std::vector<COLORREF>{kBlue, kRed, kGreen, kBlue})) << "a brush where the colour changes";
}
