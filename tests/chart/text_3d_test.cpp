// 3-D text: stroke fonts chosen by the current font and read from the font
// folder, glyphs drawn through the 3-D path, lines measured, aligned and
// stepped, and text objects on a 3-D page framed around their text. The
// small fonts written here make every expected point exact.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/DrawShapes.h"
#include "chart/KindRecords.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "chart/TextObjectDraw.h"
#include "chart/TextSeam.h"
#include "gfx/View.h"
#include "shell/FrameServices.h"
#include "gfx/ViewMapping.h"
#include "tests/gfx/Fixture.h"
#include "text/StrokeFont.h"
#include "text/StrokeText.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"
#include "win/test/MemoryCanvas.h"
#include "win/test/Png.h"

namespace {

using Triple = std::array<uint8_t, 3>;
struct FixtureGlyph {
  uint16_t code;
  int8_t xOffset;
  uint8_t advance;
  std::vector<Triple> points;
};

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void WriteFont(const std::string& path, uint16_t em, const std::vector<FixtureGlyph>& glyphs) {
  std::string bytes;
  Put16(bytes, static_cast<uint16_t>(glyphs.size()));
  Put16(bytes, em);
  Put16(bytes, 7);
  for (const FixtureGlyph& g : glyphs) {
    Put16(bytes, g.code);
    bytes += static_cast<char>(g.xOffset);
    bytes += static_cast<char>(g.advance);
    Put16(bytes, static_cast<uint16_t>(g.points.size()));
    for (int part = 0; part < 3; ++part)
      for (const Triple& t : g.points) bytes += static_cast<char>(t[part]);
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// The folder the stroke fonts are read from, for the slot's stand-in.
std::string& FontFolder() {
  static std::string folder;
  return folder;
}

int StandInDirectory(char* buffer, UINT) {
  std::strcpy(buffer, FontFolder().c_str());
  return static_cast<int>(FontFolder().size());
}

constexpr uint8_t kMove = 1, kLine = 2, kDraw = 3;

// 'A' a vertical stroke the em high one unit in; glyph 193 (symbol 'A') a
// horizontal stroke; 't' the standard advance of 4; a space without points.
std::vector<FixtureGlyph> FixtureGlyphs() {
  return {
      {'A', 1, 8, {{0, 0, kMove}, {0, 8, kLine}, {0, 0, kDraw}}},
      {193, 0, 8, {{0, 4, kMove}, {8, 4, kLine}, {0, 0, kDraw}}},
      {'t', 0, 4, {{0, 0, kMove}, {0, 8, kLine}, {0, 0, kDraw}}},
      {' ', 0, 6, {}},
      {300, 0, 8, {{0, 0, kMove}}},  // a code past the table: passed over
  };
}

// Page points computed from world doubles may truncate one twip either way.
void ExpectNear(const std::vector<int>& got, const std::vector<int>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1) << i;
}

LOGFONT Font(int height, BYTE pitchAndFamily, BYTE charset = ANSI_CHARSET) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfPitchAndFamily = pitchAndFamily;
  lf.lfCharSet = charset;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// The drawing layer on the trace page through a flat 3-D view: world (x, y)
// lands on page (2000 + 1000 x, -2000 + 1000 y), so a character of 500
// twips is 0.5 world units.
class Text3D : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    char dir[] = "/tmp/qdv_stroke_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    host_ = dir;
    FontFolder() = win::HostPath::ToDos(host_);
    saved_ = AppFrameServices().readDirectorySetting;
    AppFrameServices().readDirectorySetting = StandInDirectory;
    WriteFont(host_ + "/SIMPL22.FNT", 8, FixtureGlyphs());
    WriteFont(host_ + "/MODRN22.FNT", 8, FixtureGlyphs());
    WriteFont(host_ + "/TIMES22.FNT", 8, FixtureGlyphs());
    savedDrawers_ = AppPageDrawers();
    RegisterDrawingObjects();
    ViewParams v{};
    v.originX = 2000, v.originY = -2000;
    v.scaleX = v.scaleY = v.scaleZ = 1000;
    v.flags = VP_3D;
    GfxSetViewTransform(&v);
  }
  void TearDown() override {
    AppPageDrawers() = savedDrawers_;
    FreeStrokeFont();
    AppFrameServices().readDirectorySetting = saved_;
    std::system(("rm -rf " + host_).c_str());
    delete doc_;
    TraceTest::TearDown();
  }
  void UseFont(const LOGFONT& lf) {
    GfxSetFont(&lf);
    GfxSetTextColor(RGB(0, 0, 255));
  }
  // The polylines drawn, as page points.
  std::vector<std::vector<int>> Lines() const {
    std::vector<std::vector<int>> out;
    for (const auto& e : trace.Calls("Polyline")) out.push_back(e.args);
    return out;
  }
  // Stored text with one paragraph-layout record of the given alignment at 0.
  TextData Stored(const char* text, int alignment) {
    TextData td{};
    const uint32_t n = static_cast<uint32_t>(std::strlen(text));
    HGLOBAL t = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(DataLock<char>(t).get(), text, n);
    ParagraphLayout layout{};
    layout.alignment = static_cast<uint8_t>(alignment);
    HGLOBAL r = GlobalAlloc(GMEM_MOVEABLE, kTaggedHeaderSize + sizeof layout);
    PackTaggedRecord(DataLock<uint8_t>(r).get(), kRecordLayout, 0, &layout, sizeof layout);
    td.length = n;
    td.text = t.Word();
    td.count2 = static_cast<uint32_t>(kTaggedHeaderSize + sizeof layout);
    td.runs = r.Word();
    return td;
  }
  std::string host_;
  int (*saved_)(char*, UINT) = nullptr;
  PageDrawers savedDrawers_;
  ChartDoc* doc_ = NewChartDoc(nullptr, 0);
};

// The file follows the current font: fixed pitch, swiss, anything else. A
// family already loaded is not read again (a changed file stays unseen).
TEST_F(Text3D, TheFontFileFollowsPitchAndFamily) {
  WriteFont(host_ + "/MODRN22.FNT", 16, FixtureGlyphs());
  WriteFont(host_ + "/TIMES22.FNT", 24, FixtureGlyphs());
  const struct {
    BYTE pitchAndFamily;
    int index;
    uint16_t em;
  } cases[] = {{FIXED_PITCH | FF_SWISS, 0, 8}, {VARIABLE_PITCH | FF_SWISS, 1, 16},
               {VARIABLE_PITCH | FF_ROMAN, 2, 24}, {FF_DONTCARE, 2, 24}, {FIXED_PITCH | FF_MODERN, 0, 8}};
  for (const auto& c : cases) {
    UseFont(Font(500, c.pitchAndFamily));
    ASSERT_EQ(LoadStrokeFont(), 1) << c.index;
    EXPECT_EQ(AppStrokeFont().loaded, c.index);
    EXPECT_EQ(AppStrokeFont().em, c.em);
    EXPECT_EQ(AppStrokeFont().second, 7);
  }
  WriteFont(host_ + "/SIMPL22.FNT", 40, FixtureGlyphs());
  ASSERT_EQ(LoadStrokeFont(), 1);
  EXPECT_EQ(AppStrokeFont().em, 8) << "the same family is not read again";
  DataLock<StrokeGlyph> table(AppStrokeFont().table);
  EXPECT_EQ(table->advance, 0) << "glyph 0 is not in the file";
  EXPECT_EQ(table.get()['A'].xOffset, 1);
  EXPECT_EQ(table.get()['A'].count, 3);
  EXPECT_EQ(table.get()[' '].count, 0);
}

// A missing file is reported with its path and leaves no font: runs draw
// nothing and advance nothing.
TEST_F(Text3D, AMissingFileIsReportedAndDrawsNothing) {
  std::remove((host_ + "/TIMES22.FNT").c_str());
  UseFont(Font(500, FF_ROMAN));
  boxes.Answer(IDOK);
  EXPECT_EQ(LoadStrokeFont(), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Cannot open " + FontFolder() + "\\TIMES22.FNT");
  expected_boxes = 1;
  EXPECT_EQ(LoadStrokeFont(), 0) << "asked again, without a second box";
  const StrokePlacement at{{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}};
  double advance[3] = {9, 9, 9};
  StrokeTextRun("AA", 2, at, advance, 1, 0);
  EXPECT_EQ(advance[0], 0);
  EXPECT_TRUE(Lines().empty());
}

// Each move and line point is pen + (x offset + x) / E u + (E - y') / E v,
// y' doubled by bit 6 and negated by bit 7; command 3 strokes the path,
// unknown commands do nothing.
TEST_F(Text3D, GlyphPointsLandWhereTheirCommandsSay) {
  UseFont(Font(500, FF_SWISS));
  ASSERT_EQ(LoadStrokeFont(), 1);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3 * 8);
  const uint8_t triples[8][3] = {{1, 0, kMove}, {1, 8, kLine},  {3, 4, kLine | 0x40}, {0, 0, kDraw},
                                 {3, 2, kMove | 0x80}, {3, 4, kLine}, {0, 0, 99}, {0, 0, kDraw}};
  std::memcpy(DataLock<uint8_t>(block).get(), triples, sizeof triples);
  const StrokeGlyph g{1, 8, 8, block.Word()};
  const double pen[3] = {0.125, 0.25, 0}, u[3] = {0.5, 0, 0}, v[3] = {0, 0.5, 0};
  DrawStrokeGlyph(g, pen, u, v);
  GlobalFree(block);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<int>{2250, -1250, 2250, -1750, 2375, -1750}));
  EXPECT_EQ(lines[1], (std::vector<int>{2375, -1125, 2375, -1500}));
}

// A run's pen starts one character height below the line's top and moves by
// each glyph's advance (the standard one, 't', for a glyph without points);
// symbol text draws code 65 with glyph 193.
TEST_F(Text3D, RunsAdvanceByTheirGlyphsAndSymbolsUseTheUpperHalf) {
  UseFont(Font(500, FF_SWISS));
  ASSERT_EQ(LoadStrokeFont(), 1);
  const StrokePlacement at{{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}};
  double advance[3];
  StrokeTextRun("A A", 3, at, advance, 1, 0);
  EXPECT_DOUBLE_EQ(advance[0], 0.5 + 0.25 + 0.5);
  EXPECT_DOUBLE_EQ(advance[1], 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // 'A' at pen (0, -0.5): x = 1/8 of 0.5 in, from the top (y 0) to the foot.
  EXPECT_EQ(lines[0], (std::vector<int>{2062, -2000, 2062, -2500}));
  EXPECT_EQ(lines[1][0], 2000 + 750 + 62);
  trace.Clear();
  StrokeTextRun("A", 1, at, advance, 1, 1);
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (std::vector<int>{2000, -2250, 2500, -2250})) << "glyph 193's horizontal stroke";
  trace.Clear();
  StrokeTextRun("AA", 2, at, advance, 0, 0);
  EXPECT_TRUE(Lines().empty()) << "measuring draws nothing";
  EXPECT_DOUBLE_EQ(advance[0], 1.0);
}

// Lines step down by 7/6 of the character height; the extents keep the
// longest line and the height (plus one character for a last line with
// text); a right-aligned short line ends where the long one does, a centred
// one half way.
TEST_F(Text3D, LinesStepDownAndAlignOnTheLongestLine) {
  UseFont(Font(500, FF_SWISS));
  const StrokePlacement at{{0, 0, 0}, {3, 0, 0}, {0, 2, 0}};
  const struct {
    int alignment;
    int secondX;  // page x of the second line's 'A'
  } cases[] = {{0, 2062}, {1, 2000 + 500 + 62}, {3, 2000 + 250 + 62}};
  for (const auto& c : cases) {
    TextData td = Stored("AA\rA", c.alignment);
    StrokeExtents e{};
    LayoutStrokeText(td, at, &e, 0);
    EXPECT_DOUBLE_EQ(e.largest[0], 1.0);
    EXPECT_DOUBLE_EQ(e.largest[1], 0);
    EXPECT_DOUBLE_EQ(e.height[1], 0.5 * 7 / 6 + 0.5);
    EXPECT_TRUE(Lines().empty());
    LayoutStrokeText(td, at, &e, 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u) << c.alignment;
    EXPECT_EQ(lines[0][0], 2062);
    EXPECT_EQ(lines[1][0], 2562);
    EXPECT_EQ(lines[2][0], c.secondX) << c.alignment;
    // The second line's top is 7/6 of a character below the first's.
    EXPECT_NEAR(lines[2][1], -2000 - 583, 1);
    const COLORREF color = trace.Calls("Polyline")[0].pen.lopnColor;
    EXPECT_EQ(color, RGB(0, 0, 255)) << "drawn in the text colour";
    trace.Clear();
    FreeTextData(&td);
  }
  // A text that ends with its line break adds no character height.
  TextData td = Stored("AA\r", 0);
  StrokeExtents e{};
  LayoutStrokeText(td, at, &e, 0);
  EXPECT_DOUBLE_EQ(e.height[1], 0.5 * 7 / 6);
  FreeTextData(&td);
}

// A text object on a 3-D page: its text centred on the origin in a frame
// half a character (480 twips) larger on every side, drawn frame first, with
// corner handles; the flat text path is not taken.
TEST_F(Text3D, ATextObjectOnA3DPageIsFramedAroundItsStrokeText) {
  HGLOBAL o = DocNewObject(doc_, OBJ_TEXT, 0, 0, 0);
  ViewParams v{};
  v.originX = 2000, v.originY = -2000;
  v.scaleX = v.scaleY = v.scaleZ = 1000;
  v.flags = VP_3D;
  PageObjSetViewParams(o, v);
  {
    DataLock<TextRecord> r(PageObjGetData(o));
    DocFindOrAddFont(doc_, &r->attrs.font, Font(500, FF_SWISS), RGB(255, 0, 0));
    r->attrs.flags = static_cast<uint16_t>(SA_FILLED | (1 << SA_FRAME_STYLE_SHIFT));
    r->textData = Stored("A", 0);
  }
  DrawObject(nullptr, doc_, HGLOBAL(), o);
  EXPECT_TRUE(trace.Calls("TextOut").empty());
  const auto& calls = trace.calls();
  auto frame = std::find_if(calls.begin(), calls.end(), [](const auto& e) { return e.call == "Polygon"; });
  // The frame's outline is the first polyline, the text's stroke the last.
  auto stroke = std::find_if(calls.rbegin(), calls.rend(), [](const auto& e) { return e.call == "Polyline"; });
  ASSERT_NE(frame, calls.end());
  ASSERT_NE(stroke, calls.rend());
  EXPECT_LT(frame - calls.begin(), calls.rend() - stroke - 1);
  EXPECT_EQ(trace.Calls("Polyline").size(), 2u);
  // Text 0.5 wide and high centred: x from -0.25, top at 0.25; the frame
  // 0.24 beyond on every side.
  const std::vector<int> quad = frame->args;
  ASSERT_GE(quad.size(), 10u);
  ExpectNear(std::vector<int>(quad.begin() + 2, quad.begin() + 10),
             {1510, -1510, 2490, -1510, 2490, -2490, 1510, -2490});
  // 'A' one eighth of a character in from the text's left edge.
  EXPECT_EQ(stroke->args, (std::vector<int>{1813, -1750, 1813, -2250}));
  const COLORREF color = stroke->pen.lopnColor;
  EXPECT_EQ(color, RGB(255, 0, 0));
  ObjectLock lock(o);
  ASSERT_EQ(int{lock->hitCount}, 4);
  const int corners[4][2] = {{1510, -2490}, {1510, -1510}, {2490, -1510}, {2490, -2490}};
  for (int k = 0; k < 4; ++k) {
    HitRecord h;
    std::memcpy(&h, lock.Hits() + k, sizeof h);
    EXPECT_EQ(h.kind, 3);
    EXPECT_NEAR(int{h.x}, corners[k][0], 1);
    EXPECT_NEAR(int{h.y}, corners[k][1], 1);
  }
}

// Without a FontDir3d setting the fonts come from the fonts3d folder the
// build puts beside the program.
TEST_F(Text3D, WithoutASettingTheFontsBesideTheProgramAreRead) {
  FontFolder().clear();
  UseFont(Font(500, FF_ROMAN));
  ASSERT_EQ(LoadStrokeFont(), 1);
  DataLock<StrokeGlyph> table(AppStrokeFont().table);
  EXPECT_GT(table.get()['B'].count, 0) << "not the shipped font";
}

// The shipped fonts: every printable character and the symbol set's Alpha
// have strokes in all three. A page turned in 3-D with a two-line text
// object draws red strokes inside the object's projected frame.
// QDV_TEXT3D_PNG=file.png keeps the page.
TEST_F(Text3D, ShippedFontsDrawATurnedTextObject) {
  FontFolder() = win::HostPath::ToDos(QDV_SOURCE_DIR "/res/fonts3d");
  for (BYTE family : {BYTE(FIXED_PITCH), BYTE(FF_SWISS), BYTE(FF_ROMAN)}) {
    UseFont(Font(500, family));
    ASSERT_EQ(LoadStrokeFont(), 1) << int{family};
    DataLock<StrokeGlyph> table(AppStrokeFont().table);
    for (int c = 33; c < 127; ++c) EXPECT_GT(table.get()[c].count, 0) << c << " in " << int{family};
    EXPECT_GT(table.get()[65 + 128].count, 0);
  }
  constexpr int kW = 600, kH = 400;
  win::test::MemoryCanvas canvas(kW, kH, true);
  HGLOBAL o = DocNewObject(doc_, OBJ_TEXT, 0, 0, 0);
  ViewParams v{};
  v.originX = 4500, v.originY = -3000;
  v.scaleX = v.scaleY = v.scaleZ = 3000;
  v.angleX = 20, v.angleY = 30;
  v.flags = VP_3D;
  PageObjSetViewParams(o, v);
  {
    DataLock<TextRecord> r(PageObjGetData(o));
    DocFindOrAddFont(doc_, &r->attrs.font, Font(480, FF_ROMAN), RGB(255, 0, 0));
    r->attrs.flags = static_cast<uint16_t>(1 << SA_FRAME_STYLE_SHIFT);
    r->textData = Stored("Stroke Text\rin 3-D", 3);
  }
  SetCurrentViewValues(1, 1, 0, 0);
  SetViewMapping(canvas.dc, false);
  Begin(canvas.dc);
  DrawPageObjects(canvas.dc, doc_, 0, nullptr);
  SetMapMode(canvas.dc, MM_TEXT);
  if (const char* path = std::getenv("QDV_TEXT3D_PNG")) win::test::SaveDcPng(canvas.dc, path);
  RECT r;
  PageObjGetBounds(o, &r, 1);
  int red = 0, stray = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const COLORREF c = GetPixel(canvas.dc, x, y);
      if (c == RGB(255, 255, 255)) continue;
      const bool inside = x >= r.left / 15 - 1 && x <= r.right / 15 + 1 && y >= -r.top / 15 - 1 && y <= -r.bottom / 15 + 1;
      stray += !inside;
      red += inside && GetRValue(c) > 200 && GetGValue(c) < 80;
    }
  EXPECT_EQ(stray, 0);
  EXPECT_GT(red, 200);
}

}  // namespace
