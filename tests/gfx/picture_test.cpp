/*
 * Fills shapes with a metafile picture and reads the result back as pixels. The same half-painted
 * picture serves all the tests, so its empty half shows whether the background is painted or left
 * alone. It reaches the drawing state directly through GfxSetPictureFill, or by way of a
 * document's picture and a fill style applied with its attributes. The drawing state goes on
 * referring to the picture after a fill, so the screen tests clear it before the picture or the
 * document goes away.
 */
#include "tests/gfx/Fixture.h"

#include "chart/ChartDoc.h"
#include "gfx/FillStylePool.h"
#include "gfx/ShapeFill.h"
#include "win/kernel/Memory.h"
#include "win/test/RasterPrinter.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// A square picture whose left half is red and whose right half it leaves alone.
PictureRecord HalfRedPicture() {
  HDC mf = CreateMetaFile(nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(mf, red);
  // Without a pen the rectangle has no border that could colour pixels at the middle.
  SelectObject(mf, GetStockObject(NULL_PEN));
  Rectangle(mf, 0, 0, 500, 1000);
  PictureRecord pic{};
  pic.metafile = CloseMetaFile(mf);
  // The closed metafile carries its own record of the brush, so this one can go.
  DeleteObject(red);
  pic.left = 0, pic.top = 1000, pic.right = 1000, pic.bottom = 0;
  pic.unitsPerInch = 2540;
  return pic;
}

void FillRectPath(int x0, int y0, int x1, int y1) {
  GfxMoveTo(x0, y0, 0);
  GfxLineTo(x1, y0, 0);
  GfxLineTo(x1, y1, 0);
  GfxLineTo(x0, y1, 0);
  GfxClosePath();
  GfxFill();
}

}  // namespace

TEST_F(GfxTest, PictureFillsTileThePictureInsideTheShape) {
  PictureRecord pic = HalfRedPicture();
  ASSERT_TRUE(pic.metafile);
  // In transparent mode the picture's empty half leaves the green page, in opaque mode it gets the
  // blue fill colour. Fitted both ways, one tile takes the whole 160 x 100 shape. With the aspect
  // kept, a tile as tall as the shape is 100 wide, so the second starts at x = 120.
  struct Case {
    int mode;
    uint8_t fitW, fitH, aspect;
    COLORREF rightHalf;  // of the first tile
    int tile;            // its width
  } cases[] = {
      {TRANSPARENT, 1, 1, 0, kGreen, 160},
      {OPAQUE, 1, 1, 0, kBlue, 160},
      {TRANSPARENT, 0, 0, 1, kGreen, 100},  // as tall as the shape, repeated across
  };
  for (const Case& c : cases) {
    RECT all{0, 0, 200, 200};
    // Painted afresh for each case, which wipes the last fill and makes untouched page pixels
    // distinct from white.
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(dc, &all, green);
    DeleteObject(green);
    GfxSetFillKind(kPictureFill);
    GfxSetFillColor(kBlue);
    GfxSetPenStyle(kNoLine);
    GfxSetBkMode(c.mode);
    GfxSetPictureFill(&pic, c.fitW, c.fitH, c.aspect);
    FillRectPath(20, 20, 179, 119);  // 160 x 100 pixels
    Fresh();
    EXPECT_EQ(At(25, 60), kRed) << "left half of the first tile, mode " << c.mode;
    // Five pixels past the tile's middle: x = 105 for a tile of 160, x = 75 for one of 100.
    EXPECT_EQ(At(20 + c.tile / 2 + 5, 60), c.rightHalf) << "right half, mode " << c.mode;
    EXPECT_EQ(At(10, 60), kGreen) << "outside the shape";
    EXPECT_EQ(At(100, 150), kGreen);
    if (c.tile == 100) {
      EXPECT_EQ(At(125, 60), kRed) << "the second tile";
    }
  }
  // Cleared first, so that the drawing state is not left with the handle of a deleted metafile.
  GfxSetPictureFill(nullptr, 0, 0, 1);
  DeleteMetaFile(pic.metafile);
}

TEST_F(GfxTest, PictureFillOnAPrinterWithPathEscapesClipsToTheShape) {
  PictureRecord pic = HalfRedPicture();
  win::test::PrinterOptions o;
  o.width = 200, o.height = 200;
  win::test::RasterPrinter printer(o);
  HDC p = printer.hdc();
  DOCINFO di{sizeof(DOCINFO), "picture", nullptr};
  StartDoc(p, &di);
  StartPage(p);
  Begin(p);
  AppDrawContext().printerDC = p;
  AppDrawContext().pathEscapes = true;
  GfxSetFillKind(kPictureFill);
  GfxSetPenStyle(kNoLine);
  GfxSetBkMode(TRANSPARENT);
  GfxSetPictureFill(&pic, 1, 1, 0);
  GfxMoveTo(100, 20, 0);  // a triangle: the picture only inside it
  GfxLineTo(180, 180, 0);
  GfxLineTo(20, 180, 0);
  GfxClosePath();
  GfxFill();
  // Frees the tools while the printer is still the current context; after the page ends, drawing
  // goes back to the screen page.
  GfxFreeDrawingTools();
  EndPage(p);
  EndDoc(p);
  Begin(dc);
  const auto& page = printer.pages().at(0);
  // At y = 170 the triangle spans x 25 to 175, so 60 lies in the picture's red half and 150 in its
  // empty one. At y = 40 it spans only 90 to 110: the sample at x = 30 would be red if the picture
  // were not clipped.
  EXPECT_EQ(page.At(60, 170), kRed);
  EXPECT_EQ(page.At(30, 40), RGB(255, 255, 255)) << "outside the triangle";
  EXPECT_EQ(page.At(150, 170), RGB(255, 255, 255)) << "the picture's empty half";
  DeleteMetaFile(pic.metafile);
}

TEST_F(GfxTest, AttributeBlocksMakeTheDocumentsPictureTheFill) {
  ChartDoc doc;
  PictureRecord made = HalfRedPicture();
  HGLOBAL in = GlobalAlloc(GHND, 12);
  // Six words for the 12 bytes: the metafile handle, then left, top, right, bottom and the units
  // per inch, with the values HalfRedPicture sets.
  const uint16_t block[6] = {made.metafile.value, 0, 1000, 1000, 0, 2540};
  std::copy(block, block + 6, DataLock<uint16_t>(in).get());
  uint8_t index = 0;
  ASSERT_TRUE(DocAddPicture(&doc, &index, in));
  GlobalFree(in);
  FillStyleRecord r;
  DefaultFillStyleRecord(&r);
  r.kind = kPictureFill;
  // For a picture fill the pattern field carries the index that DocAddPicture gave out.
  r.pattern = index;
  r.flags = 1 | 2 | 4;  // fit width and height
  StyleAttrs attrs{};
  attrs.fillStyle = static_cast<uint8_t>(doc.fillStyles->AddRecord(r));
  attrs.lineStyle = 255;
  attrs.flags = SA_FILLED | SA_TRANSPARENT;
  const StylePools pools = DocStylePools(&doc);
  GfxApplyAttrs(&pools, &attrs);
  // The handle must turn up in the drawing state and also in the style's own record, which the
  // next line reads from the pool.
  EXPECT_EQ(AppDrawState().picture.metafile, made.metafile);
  EXPECT_EQ(doc.fillStyles->At(attrs.fillStyle)->picture.metafile, made.metafile) << "kept with the style";
  EXPECT_EQ(AppDrawState().pictureFlags[0], 1);
  EXPECT_EQ(AppDrawState().pictureFlags[2], 0);
  FillRectPath(20, 20, 179, 119);
  Fresh();
  EXPECT_EQ(At(30, 60), kRed);
  EXPECT_EQ(At(150, 60), kWhite);
  // The drawing state still refers to the style and picture of the local document, so both are let
  // go before it is destroyed.
  GfxSelectFillStyle(nullptr);
  GfxSetPictureFill(nullptr, 0, 0, 1);
}
