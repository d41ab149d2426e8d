/*
 * Checks how data symbols are drawn: built-in shapes, pictures from a document's pool and
 * characters from a pooled font. Shapes are painted on a small white page and judged by the box of
 * their inked pixels and by the centre pixel. Pictures and characters are judged by the GDI calls
 * that a tracing DC logged. A further test sets a scene capture, which must receive the symbol as
 * one call while the page stays white. The capture pointer sits in a shared draw context, so it
 * has to be cleared before the recorder goes out of scope.
 */
#include <cstring>
#include <string>

#include "gfx/DataSymbol.h"
#include "gfx/SceneCapture.h"
#include "gfx/ViewMapping.h"
#include "base/HandleList.h"
#include "tests/gfx/Fixture.h"
#include "win/kernel/DataLock.h"
#include "win/test/TraceDc.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// A 300-pixel page, one page unit per pixel, y up, origin at the centre.
class SymbolTest : public GfxTest {
 protected:
  void SetUp() override {
    Open(300, 300);
    PixelsYUp(150, 150);
  }
  RECT Inked() {
    Fresh();
    // The box starts inside out, so the first inked pixel sets all four sides. A blank page leaves
    // right at -1, which the tests use as the sign of nothing drawn. Right and bottom lie one past
    // the last inked pixel, so their differences from left and top are sizes.
    RECT r{300, 300, -1, -1};
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        if (At(x, y) != kWhite)
          r = {std::min<int>(r.left, x), std::min<int>(r.top, y), std::max<int>(r.right, x + 1),
               std::max<int>(r.bottom, y + 1)};
    return r;
  }
  // Inked() looks at the whole page, so ink left by one case would widen the box of the next.
  void Clear() {
    RECT page{-150, -150, 150, 150};
    FillRect(dc, &page, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
};

TEST_F(SymbolTest, BuiltInShapesFillTheirSquare) {
  // code, whether the centre is inked (filled shapes and strokes through it)
  struct Case {
    int code;
    bool centreInked;
  } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true},  {7, true},  {8, true},
               {9, true},  {10, true}, {11, true}, {12, true}, {13, true}, {14, true}, {15, true}, {16, false},
               {17, true}, {18, true}, {19, true}, {21, true}, {22, true}, {23, true}};
  for (const auto& c : cases) {
    Clear();
    // Ten page units per unit of size make 24 into 240 pixels, which leaves a margin of about 30
    // on a 300-pixel page.
    EXPECT_EQ(DrawSymbolAt(nullptr, kSymbolShape, c.code, 0, kRed, 24, 0, 0), 1) << c.code;
    RECT r = Inked();
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Size 24 is 240 page units across (the star's points 0.95 of that); the
    // strokes of a cross reach one further.
    const bool star = c.code == 16 || c.code == 17;
    // For a star 0.95 * 240 = 228 is the width alone. Its height differs, so it is not compared.
    EXPECT_NEAR(width, star ? 228 : 240, 2) << "shape " << c.code;
    if (!star) {
      EXPECT_NEAR(height, 240, 2) << "shape " << c.code;
    }
    Fresh();
    // Pixel (150, 150) is the page origin, where the symbol was placed.
    EXPECT_EQ(At(150, 150) != kWhite, c.centreInked) << "centre of shape " << c.code;
  }
  // These codes lie below, in the gap of, and above the codes that draw. They must return 0 and
  // also leave the page white.
  for (int code : {0, 20, 24, 255}) {
    Clear();
    EXPECT_EQ(DrawSymbolAt(nullptr, kSymbolShape, code, 0, kRed, 24, 0, 0), 0) << code;
    EXPECT_EQ(Inked().right, -1) << "shape " << code << " draws nothing";
  }
  Clear();
  EXPECT_EQ(DrawSymbolAt(nullptr, kSymbolShape, 8, 0, kRed, 24, 0, 0), 1);
  Fresh();
  EXPECT_EQ(At(150, 150), kRed) << "a filled square takes the symbol colour";
}

// Path calls are logged along with symbols, so a symbol that was broken up into moves and lines
// would show as extra entries.
struct SymbolRecorder : SceneCapture {
  std::vector<std::string> log;
  void MoveTo(double, double, double) override { log.push_back("move"); }
  void LineTo(double, double, double) override { log.push_back("line"); }
  void NewPath() override { log.push_back("new"); }
  void ClosePath() override { log.push_back("close"); }
  void Stroke() override { log.push_back("stroke"); }
  void Fill() override { log.push_back("fill"); }
  void Symbol(double x, double, double, int kind, int shape, int, int size) override {
    log.push_back("symbol " + std::to_string(int(x)) + " " + std::to_string(kind) + " " + std::to_string(shape) + " " +
                  std::to_string(size));
  }
};

TEST_F(SymbolTest, ACaptureRecordsSymbolsAndDrawsNothing) {
  SymbolRecorder rec;
  AppDrawContext().capture = &rec;
  DrawSymbol3D(nullptr, 7, 0, 0, kSymbolShape, 3, 0, kRed, 24);
  // Shape 0 and the kind kSymbolNone must not reach the capture, so the log holds just the first
  // call.
  DrawSymbol3D(nullptr, 7, 0, 0, kSymbolShape, 0, 0, kRed, 24);
  DrawSymbol3D(nullptr, 7, 0, 0, kSymbolNone, 3, 0, kRed, 24);
  // Cleared before the checks, because rec is a local and the context outlives it.
  AppDrawContext().capture = nullptr;
  EXPECT_EQ(rec.log, (std::vector<std::string>{"symbol 7 1 3 24"}));
  EXPECT_EQ(Inked().right, -1);
}

// A document's pools holding one picture and one font.
struct Pools {
  StylePools pools{};
  Pools() = default;
  void AddPicture(const PictureRecord& p) { Add(&pools.pictures, &p, sizeof p); }
  void AddFont(const FontEntry& f) { Add(&pools.fonts, &f, sizeof f); }
  ~Pools() {
    for (HGLOBAL* list : {&pools.pictures, &pools.fonts}) {
      HandleListFreeAll(list);
    }
  }
  // Copies the bytes into a movable global block and puts its handle on the list. The inner scope
  // ends the lock before the handle is handed over.
  static void Add(HGLOBAL* list, const void* data, size_t n) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    {
      DataLock<uint8_t> p(block);
      std::memcpy(p.get(), data, n);
    }
    HandleListAppend(list, block);
  }
};

TEST_F(TraceTest, PicturesKeepTheirAspectAndCharactersAreOneCentredGlyph) {
  HDC pic = CreateMetaFile(nullptr);
  Rectangle(pic, 0, 0, 200, 100);
  PictureRecord picture{};
  picture.metafile = CloseMetaFile(pic);
  picture.left = 0, picture.top = 100, picture.right = 200, picture.bottom = 0;  // 2:1
  // The copy shares the metafile handle with the first picture, so it is deleted once at the end.
  // Equal top and bottom give a frame with no height to take an aspect from.
  PictureRecord flat = picture;
  flat.top = flat.bottom = 0;
  Pools pools;
  pools.AddPicture(picture);
  pools.AddPicture(flat);
  FontEntry symbolFont{};
  InitSymbolFont(&symbolFont.font);
  pools.AddFont(symbolFont);

  EXPECT_EQ(DrawSymbolAt(&pools.pools, kSymbolPicture, 0, 0, kRed, 20, 1000, -1000), 1);
  auto ext = trace.Calls("SetViewportExt");
  ASSERT_FALSE(ext.empty());
  const int w = ext.back().args[0], h = ext.back().args[1];
  RECT expected{1000 - 200, -1000 + 100, 1000 + 200, -1000 - 100};  // 400 x 200 twips about the point
  // The trace holds device units, so the expected box of 400 by 200 twips goes through the same
  // mapping before it is compared.
  LogicalToDeviceRect(&expected, true);
  EXPECT_EQ(w, expected.right - expected.left);
  EXPECT_EQ(h, expected.bottom - expected.top);
  // The extent is right minus left and bottom minus top: 200 - 0 and 0 - 100.
  EXPECT_EQ(trace.Calls("SetWindowExt").back().args, (std::vector<int>{200, -100})) << "the frame, y up";
  EXPECT_EQ(trace.Calls("Rectangle").size(), 1u);

  // Emptied so that the check after the three refused calls sees no Rectangle from the picture
  // drawn above.
  trace.Clear();
  EXPECT_EQ(DrawSymbolAt(&pools.pools, kSymbolPicture, 1, 0, kRed, 20, 0, 0), 0) << "a frame of no height";
  EXPECT_EQ(DrawSymbolAt(&pools.pools, kSymbolPicture, 5, 0, kRed, 20, 0, 0), 0) << "no such picture";
  EXPECT_EQ(DrawSymbolAt(nullptr, kSymbolCharacter, 65, 0, kRed, 20, 0, 0), 0) << "no document";
  EXPECT_TRUE(trace.Calls("Rectangle").empty());

  EXPECT_EQ(DrawSymbolAt(&pools.pools, kSymbolCharacter, 65, 0, kRed, 20, 300, 400), 1);
  auto text = trace.Calls("DrawText");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].text, "A");
  // A negative height asks for the character height rather than the cell height, here 10 * 20.
  EXPECT_EQ(text[0].font.lfHeight, -200);
  EXPECT_EQ(text[0].font.lfCharSet, SYMBOL_CHARSET);
  EXPECT_EQ(text[0].text_color, kRed);
  // The box is 300 +- 200 across and 400 +- 100 up, with the top above the bottom because y points
  // up. DrawText centres the glyph in it both ways.
  EXPECT_EQ(text[0].args, (std::vector<int>{100, 500, 500, 300, DT_SINGLELINE | DT_VCENTER | DT_CENTER}));
  DeleteMetaFile(picture.metafile);
}

}  // namespace
