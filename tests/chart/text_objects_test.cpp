// Text objects on the trace page: where their text and frame go, how the
// frame follows the text, turned text, and the layout of stored text at a
// point. The widths and heights expected are measured independently on a
// display context with the same font at 100 %.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/DrawShapes.h"
#include "chart/KindRecords.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "chart/TextObjectDraw.h"
#include "chart/TextSeam.h"
#include "gfx/ViewMapping.h"
#include "tests/gfx/Fixture.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"
#include "win/test/Png.h"

namespace {

LOGFONT Font(int height, int weight = 400) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = static_cast<int16_t>(weight);
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// The extent of a line of text in the font, and the font's cell height, in
// twips at 100 %. Text fonts are sized by their characters' height.
SIZE Measure(LOGFONT lf, const char* text) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SetUnzoomedMapping(ic);
  if (lf.lfHeight > 0) lf.lfHeight = static_cast<int16_t>(-lf.lfHeight);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(ic, font);
  SIZE size{};
  GetTextExtentPoint(ic, text, static_cast<int>(std::strlen(text)), &size);
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  size.cy = tm.tmHeight;
  SelectObject(ic, old);
  DeleteObject(font);
  DeleteDC(ic);
  return size;
}

class TextObjects : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    saved_ = AppPageDrawers();
    RegisterDrawingObjects();
  }
  void TearDown() override {
    AppPageDrawers() = saved_;
    delete doc_;
    TraceTest::TearDown();
  }
  // A text object holding plain text in Arial 240 (red), at (x, y) with a
  // filled, outlined frame of w x h, single lines auto-spaced.
  HGLOBAL Text(int x, int y, int w, int h, const char* text, bool bulleted = false) {
    HGLOBAL o = DocNewObject(doc_, OBJ_TEXT, 0, 0, 0);
    ViewParams v{};
    v.originX = x, v.originY = y, v.scaleX = w, v.scaleY = h, v.scaleZ = 1;
    PageObjSetViewParams(o, v);
    const uint32_t n = static_cast<uint32_t>(std::strlen(text));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(DataLock<char>(block).get(), text, n);
    DataLock<TextRecord> r(PageObjGetData(o));
    DocFindOrAddFont(doc_, &r->attrs.font, Font(240), RGB(255, 0, 0));
    r->attrs.flags = static_cast<uint16_t>(SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
    r->attrs.paragraph = ParagraphLayout{};
    r->attrs.paragraph.autoFlag = 1;
    r->bulleted = bulleted;
    r->textData.length = n;
    r->textData.text = block.Word();
    return o;
  }
  // The placement, unpacked.
  struct Place {
    int originX, originY, scaleX, scaleY;
  };
  static Place View(HGLOBAL o) {
    ViewParams v{};
    PageObjGetViewParams(o, &v);
    return Place{v.originX, v.originY, v.scaleX, v.scaleY};
  }
  PageDrawers saved_;
  ChartDoc* doc_ = NewChartDoc(nullptr, 0);
};

// A caption's frame is its text box plus 90 twips on every side, drawn from
// its top middle; the text starts 90 in from the frame's top-left corner.
TEST_F(TextObjects, CaptionFrameIsItsTextBoxPlus180) {
  const SIZE t = Measure(Font(240), "Caption");
  HGLOBAL o = Text(2000, -1000, 100, 100, "Caption");
  DrawObject(nullptr, doc_, HGLOBAL(), o);
  const Place v = View(o);
  EXPECT_EQ(v.scaleX, t.cx + 180);
  EXPECT_EQ(v.scaleY, t.cy + 180);
  const int left = 2000 - v.scaleX / 2, top = -1000 + v.scaleY / 2;
  // The unit frame projected: symmetric about the origin.
  const int right = 2000 + (2000 - left), bottom = -1000 - (top + 1000);
  auto texts = trace.Calls("TextOut");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Caption");
  EXPECT_EQ(texts[0].args, (std::vector<int>{left + 90, top - 90}));
  EXPECT_EQ(texts[0].text_color, RGB(255, 0, 0));
  EXPECT_EQ(texts[0].bk_mode, TRANSPARENT);
  auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].args,
            (std::vector<int>{2000, top, right, top, right, bottom, left, bottom, left, top, 2000, top}));
  ObjectLock lock(o);
  ASSERT_EQ(int{lock->hitCount}, 8);
  HitRecord first;
  std::memcpy(&first, lock.Hits(), sizeof first);
  EXPECT_EQ(int{first.x}, left);
  EXPECT_EQ(int{first.y}, top);
  EXPECT_EQ(first.subKind & 0x7F, OBJ_TEXT);
}

// A file may place a text anywhere in 32 bits with any frame: its layout and
// drawing work in 64 bits and draw at the page's ends instead of overflowing.
TEST_F(TextObjects, TextsAtTheEndsOfThe32BitRangeDrawWithoutOverflowing) {
  const int32_t kEnds[][2] = {
      {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}};
  for (const auto& e : kEnds)
    for (bool bulleted : {false, true}) {
      SCOPED_TRACE(testing::Message() << e[0] << " " << e[1] << " " << bulleted);
      trace.Clear();
      HGLOBAL o = Text(e[0], e[0], e[1], e[1], "Far away", bulleted);
      DrawObject(nullptr, doc_, HGLOBAL(), o);
      // A frame of no width wraps at every character.
      std::string drawn;
      for (const auto& t : trace.Calls("TextOut")) drawn += t.text;
      std::erase(drawn, ' ');
      EXPECT_EQ(drawn, "Faraway");
    }
}

// A bulleted text keeps its width and wraps inside it, 90 twips in from
// each side; its height grows to its lines.
TEST_F(TextObjects, BulletedTextKeepsItsWidthAndWraps) {
  HGLOBAL o = Text(3000, -2000, 2000, 100, "one two three four five six seven eight nine ten", true);
  DrawObject(nullptr, doc_, HGLOBAL(), o);
  const Place v = View(o);
  EXPECT_EQ(v.scaleX, 2000);
  const int left = 3000 - 1000, top = -2000 + v.scaleY / 2;
  auto texts = trace.Calls("TextOut");
  ASSERT_GT(texts.size(), 2u);
  std::vector<int> ys;
  for (const auto& e : texts) {
    EXPECT_GE(e.args[0], left + 90) << e.text;
    EXPECT_LE(e.args[0] + Measure(Font(240), e.text.c_str()).cx, left + 2000 - 90 + 1) << e.text;
    if (ys.empty() || ys.back() != e.args[1]) ys.push_back(e.args[1]);
  }
  EXPECT_EQ(texts[0].args, (std::vector<int>{left + 90, top - 90}));
  const int line = Measure(Font(240), "one").cy;
  EXPECT_GE(ys.size(), 3u);
  EXPECT_EQ(v.scaleY, static_cast<int>(ys.size()) * line + 180);
  EXPECT_EQ(ys[1], ys[0] - line);
}

// The drop shadow is drawn first, 180 twips right and down in the shadow
// colour, and the frame takes the shadow in.
TEST_F(TextObjects, ShadowedTextDrawsItsShadowFirst) {
  const SIZE t = Measure(Font(240), "Shade");
  HGLOBAL o = Text(2000, -1000, 100, 100, "Shade");
  {
    DataLock<TextRecord> r(PageObjGetData(o));
    r->textFlags = 1;
    r->attrs.shadowColor = RGB(128, 128, 128);
  }
  DrawObject(nullptr, doc_, HGLOBAL(), o);
  const Place v = View(o);
  EXPECT_EQ(v.scaleX, t.cx + 180 + 180);
  EXPECT_EQ(v.scaleY, t.cy + 180 + 180);
  auto texts = trace.Calls("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text_color, RGB(128, 128, 128));
  EXPECT_EQ(texts[1].text_color, RGB(255, 0, 0));
  EXPECT_EQ(texts[0].args[0], texts[1].args[0] + 180);
  EXPECT_EQ(texts[0].args[1], texts[1].args[1] - 180);
}

// A text object turned a quarter counter-clockwise turns its text about its
// centre: the text runs upward from the turned top-left corner, in a font
// turned by 90 degrees.
TEST_F(TextObjects, TurnedTextTurnsAboutTheCentre) {
  const SIZE t = Measure(Font(240), "Upward");
  HGLOBAL o = Text(4000, -4000, t.cx + 180, t.cy + 180, "Upward");
  {
    DataLock<TextRecord> r(PageObjGetData(o));
    r->view.angleZ = 90;
  }
  DrawObject(nullptr, doc_, HGLOBAL(), o);
  auto texts = trace.Calls("TextOut");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].font.lfEscapement, -900);
  // The unturned start (-w/2, h/2) from the centre, turned: (-h/2, -w/2).
  EXPECT_NEAR(texts[0].args[0], 4000 - t.cy / 2, 1);
  EXPECT_NEAR(texts[0].args[1], -4000 - t.cx / 2, 1);
  auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  // A turned frame is a quadrilateral from the middle of its left edge,
  // which the quarter turn puts below the centre.
  EXPECT_NEAR(polygons[0].args[0], 4000, 1);
  EXPECT_NEAR(polygons[0].args[1], -4000 - (t.cx + 180) / 2, 1);
}

// Fitting measures a flat text object again; 3-D text and other kinds are
// left alone.
TEST_F(TextObjects, FitTextObjectSize) {
  const SIZE t = Measure(Font(240), "Fit me");
  HGLOBAL o = Text(0, 0, 100, 100, "Fit me");
  ASSERT_EQ(FitTextObjectSize(o), 1);
  EXPECT_EQ(View(o).scaleX, t.cx + 180);
  EXPECT_EQ(View(o).scaleY, t.cy + 180);
  HGLOBAL deep = Text(0, 0, 100, 100, "Deep");
  {
    DataLock<TextRecord> r(PageObjGetData(deep));
    r->view.flags = VP_3D;
  }
  EXPECT_EQ(FitTextObjectSize(deep), 0);
  EXPECT_EQ(View(deep).scaleX, 100);
  HGLOBAL frame = DocNewObject(doc_, OBJ_FRAME, 0, 0, 0);
  EXPECT_EQ(FitTextObjectSize(frame), 0);
  EXPECT_TRUE(trace.Calls("TextOut").empty());
}

// Stored text laid out at a point: with attributes in their font, without
// in the program's default font (Arial 480 bold).
TEST_F(TextObjects, LayoutTextInBoxUsesTheAttributesOrTheDefaults) {
  StyleAttrs attrs{};
  DocFindOrAddFont(doc_, &attrs.font, Font(240), RGB(0, 0, 255));
  attrs.paragraph.autoFlag = 1;
  const char text[] = "Label";
  const StoredTextSource source{text, nullptr, 5, 0};
  struct Case {
    const StyleAttrs* attrs;
    LOGFONT font;
  } cases[] = {{&attrs, Font(240)}, {nullptr, Font(480, 700)}};
  for (const Case& c : cases) {
    CTextStory story;
    InitTextStory(&story);
    story.doc = doc_;
    StoryRect box{};
    ASSERT_EQ(LayoutTextInBox(&story, 500, -700, nullptr, &source, c.attrs, 0, &box), 1);
    const SIZE t = Measure(c.font, text);
    EXPECT_EQ(box.left, 500);
    EXPECT_EQ(box.top, -700);
    EXPECT_EQ(box.right, 500 + t.cx) << (c.attrs ? "attributes" : "defaults");
    EXPECT_EQ(box.bottom, -700 - t.cy);
  }
}

// A page of text objects drawn at 100 % on 96 dpi (15 twips a pixel): a
// caption, a shadowed caption, a bulleted paragraph and a caption turned by
// 30 degrees. Every inked pixel lies inside the frame of an object, and each
// frame holds ink of its text colour. QDV_PAGE_PNG=file.png keeps the page.
TEST_F(TextObjects, PageOfTextObjects) {
  constexpr int kW = 800, kH = 560;
  win::test::MemoryCanvas canvas(kW, kH, true);
  HGLOBAL objects[] = {
      Text(3000, -1500, 100, 100, "A caption"),
      Text(8000, -1500, 100, 100, "With a shadow"),
      Text(3500, -5000, 5000, 100,
           "A bulleted text wraps inside the width of its frame, line after line, as long as it runs.", true),
      Text(9000, -5500, 100, 100, "Turned by 30"),
  };
  {
    DataLock<TextRecord> r(PageObjGetData(objects[1]));
    r->textFlags = 1;
    r->attrs.shadowColor = RGB(160, 160, 160);
  }
  {
    DataLock<TextRecord> r(PageObjGetData(objects[3]));
    r->view.angleZ = 30;
  }
  SetCurrentViewValues(1, 1, 0, 0);
  SetViewMapping(canvas.dc, false);
  DrawPageObjects(canvas.dc, doc_, 0, nullptr);
  SetMapMode(canvas.dc, MM_TEXT);
  if (const char* path = std::getenv("QDV_PAGE_PNG")) win::test::SaveDcPng(canvas.dc, path);
  std::vector<RECT> frames;
  for (HGLOBAL o : objects) {
    RECT r;
    PageObjGetBounds(o, &r, 1);
    frames.push_back(RECT{r.left / 15, -r.top / 15, r.right / 15 + 1, -r.bottom / 15 + 1});
  }
  std::vector<int> red(frames.size());
  int stray = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const COLORREF c = GetPixel(canvas.dc, x, y);
      if (c == RGB(255, 255, 255)) continue;
      bool inside = false;
      for (size_t i = 0; i < frames.size(); ++i) {
        const RECT& f = frames[i];
        if (x < f.left || x > f.right || y < f.top || y > f.bottom) continue;
        inside = true;
        red[i] += GetRValue(c) > 200 && GetGValue(c) < 80;
      }
      stray += !inside;
    }
  EXPECT_EQ(stray, 0);
  for (size_t i = 0; i < red.size(); ++i) EXPECT_GT(red[i], 100) << i;
}

}  // namespace
