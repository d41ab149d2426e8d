/*
 * Records drawing calls into memory metafiles, then checks the bytes written and the pixels and DC
 * state that playing them gives. Record turns a drawing function into a metafile, so the same
 * function can draw straight onto one Canvas and be played onto another for comparison. Where the
 * bytes matter, Records splits them up and CountOf counts the records of one function. A handle
 * returned by Record belongs to the test, which deletes it at the end.
 */
#include <algorithm>
#include <cstdlib>

#include "tests/win_metafile/Fixture.h"
#include "tests/win_metafile/Scene.h"
#include "tests/win_metafile/Wmf.h"
#include "win/test/Png.h"

namespace {

using wmf::Records;

HMETAFILE Record(void (*draw)(HDC)) {
  HDC mdc = CreateMetaFile(nullptr);
  draw(mdc);
  return CloseMetaFile(mdc);
}

int CountOf(const std::vector<wmf::Record>& rs, uint16_t function) {
  return static_cast<int>(std::count_if(rs.begin(), rs.end(), [&](const wmf::Record& r) { return r.function == function; }));
}

// Compares pixel by pixel and counts the differences, so a failure shows how far the two pictures
// are apart instead of dumping both.
TEST_F(MetaTest, PlaybackDrawsTheSamePixelsAsDrawingDirectly) {
  Canvas direct, played;
  DrawScene(direct.dc);
  HMETAFILE mf = Record(DrawScene);
  ASSERT_TRUE(mf);
  EXPECT_TRUE(PlayMetaFile(played.dc, mf));
  std::vector<COLORREF> a = direct.Pixels(), b = played.Pixels();
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  EXPECT_EQ(differ, 0);
  // Setting this variable to a path keeps the played picture as a PNG to look at; the result of
  // the test does not depend on it.
  if (const char* out = std::getenv("QDV_METAFILE_PNG")) win::test::SaveDcPng(played.dc, out);
  // Two blank canvases would also be equal, so more than 3000 pixels must differ from white.
  EXPECT_GT(kW * kH - direct.Count(RGB(255, 255, 255)), 3000) << "the scene draws";
  DeleteMetaFile(mf);
}

TEST_F(MetaTest, RecordsFollowThePlatformsForms) {
  HMETAFILE mf = Record(DrawScene);
  std::vector<uint8_t> bytes = wmf::Bytes(mf);
  // Header: memory metafile, nine words, version 3, the size in words.
  EXPECT_EQ(wmf::Word(bytes, 0), 1);
  EXPECT_EQ(wmf::Word(bytes, 2), 9);
  EXPECT_EQ(wmf::Word(bytes, 4), 0x300);
  EXPECT_EQ(wmf::Dword(bytes, 6) * 2, bytes.size());
  auto rs = Records(bytes);
  uint32_t largest = 0;
  // The header's largest-record field counts whole records, so the three words of size and
  // function are added back to the parameters.
  for (const auto& r : rs) largest = std::max<uint32_t>(largest, static_cast<uint32_t>(r.params.size() + 3));
  EXPECT_EQ(wmf::Dword(bytes, 12), largest);
  EXPECT_EQ(CountOf(rs, 0x0B41), 2) << "both blits become DIB records";
  EXPECT_EQ(CountOf(rs, 0x06FF), 1) << "the clip region by value";
  EXPECT_EQ(CountOf(rs, 0x0A32), 1 + 1 + 3) << "DrawText's lines come as ExtTextOut";
  EXPECT_EQ(CountOf(rs, 0x012C), 1);
  EXPECT_EQ(CountOf(rs, 0x001E), CountOf(rs, 0x0127)) << "saves and restores pair up";
  // Every object made is deleted again, apart from the stock ones put back.
  EXPECT_GE(CountOf(rs, 0x01F0), 8);
  // The monochrome blit's DIB holds the DC colours: 0 bits red, 1 bits pale yellow.
  for (const auto& r : rs) {
    // Ten parameter words come before the DIB in this record, hence the 10 in each index. The
    // 40-byte bitmap header fills the next 20 words, with biBitCount at word 7 and the colour
    // table from word 20. Entries are stored blue, green, red, so 0xFFA0 then 0x00FF is blue A0,
    // green FF, red FF.
    if (r.function != 0x0B41) continue;
    if (r.params[10 + 7] != 1) continue;  // biBitCount
    EXPECT_EQ(r.params[10 + 20], 0x0000);  // blue, green of entry 0
    EXPECT_EQ(r.params[10 + 21], 0x00DC);  // red of entry 0
    EXPECT_EQ(r.params[10 + 22], 0xFFA0);
    EXPECT_EQ(r.params[10 + 23], 0x00FF);
  }
  DeleteMetaFile(mf);
}

// The pen takes slot 0 and the first brush slot 1. Deleting the pen frees slot 0 while recording
// goes on, and the second brush moves into it, so the table never needs more than two slots.
TEST_F(MetaTest, DeletingAnObjectInUseRecordsItsDeletion) {
  HDC mdc = CreateMetaFile(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  SelectObject(mdc, pen);
  SelectObject(mdc, brush);
  EXPECT_TRUE(DeleteObject(pen)) << "a metafile DC does not keep it alive";
  // After a restore the brush is no longer selected and goes as well.
  SaveDC(mdc);
  HBRUSH second = CreateSolidBrush(RGB(7, 8, 9));
  SelectObject(mdc, second);
  // The restore puts the first brush back, which leaves the second one free to be deleted, with a
  // record of its own.
  RestoreDC(mdc, -1);
  EXPECT_TRUE(DeleteObject(second));
  Rectangle(mdc, 0, 0, 10, 10);
  HMETAFILE mf = CloseMetaFile(mdc);
  // The recording is closed by now, so this deletion adds no record and the expected list ends
  // with the rectangle.
  EXPECT_TRUE(DeleteObject(brush));
  auto rs = Records(wmf::Bytes(mf));
  std::vector<uint16_t> functions;
  for (const auto& r : rs) functions.push_back(r.function);
  EXPECT_EQ(functions, (std::vector<uint16_t>{0x02FA, 0x012D, 0x02FC, 0x012D, 0x01F0, 0x001E, 0x02FC, 0x012D,
                                              0x0127, 0x01F0, 0x041B}));
  EXPECT_EQ(rs[4].params[0], 0) << "the pen's slot";
  EXPECT_EQ(rs[6].params.size(), 4u);
  EXPECT_EQ(rs[7].params[0], 0) << "the freed slot is taken again";
  EXPECT_EQ(wmf::Word(wmf::Bytes(mf), 10), 2) << "two objects at most";
  DeleteMetaFile(mf);
}

TEST_F(MetaTest, HandlesAreTheBlocksOfBytes) {
  HDC mdc = CreateMetaFile(nullptr);
  EXPECT_EQ(GetDeviceCaps(mdc, TECHNOLOGY), DT_METAFILE);
  Rectangle(mdc, 1, 2, 3, 4);
  HMETAFILE mf = CloseMetaFile(mdc);
  EXPECT_FALSE(CloseMetaFile(mdc)) << "closed once";
  // An 18-byte header, a rectangle record of seven words and an end record of three words.
  EXPECT_EQ(GlobalSize(mf), 18u + 14u + 6u);
  EXPECT_EQ(GetMetaFileBits(mf), mf);
  EXPECT_EQ(SetMetaFileBits(mf), mf);
  HMETAFILE copy = CopyMetaFile(mf, nullptr);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, mf);
  EXPECT_EQ(wmf::Bytes(copy), wmf::Bytes(mf));
  EXPECT_TRUE(DeleteMetaFile(mf));
  // A deleted handle reports size zero, and deleting it again fails. The copy is a block of its
  // own and outlives the original.
  EXPECT_EQ(GlobalSize(mf), 0u);
  EXPECT_FALSE(DeleteMetaFile(mf));
  EXPECT_TRUE(DeleteMetaFile(copy));
}

// Fills the left half of a 1000 by 1000 window whose origin is (100, 100). It sets no mapping
// mode, so the player's mode decides how the window scales, and it leaves the null pen selected
// and the text colour changed for the test to look at.
void Framed(HDC dc) {
  SetWindowOrg(dc, 100, 100);
  SetWindowExt(dc, 1000, 1000);
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, b);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 100, 100, 600, 1100);
  SelectObject(dc, old);
  DeleteObject(b);
  SetTextColor(dc, RGB(1, 2, 3));
}

TEST_F(MetaTest, PlaybackUsesTheCallersViewportAndKeepsNoState) {
  HMETAFILE mf = Record(Framed);
  Canvas c;
  // Window and viewport extents only scale freely in this mode; under MM_TEXT the recorded window
  // extent would have no effect.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetViewportOrg(c.dc, 10, 20);
  SetViewportExt(c.dc, 80, 40);
  HGDIOBJ pen = GetCurrentObject(c.dc, OBJ_PEN), brush = GetCurrentObject(c.dc, OBJ_BRUSH);
  // Counted before the play, so a brush the player creates and does not delete would show up in
  // the second count.
  size_t objects = win::GdiObjectCount();
  EXPECT_TRUE(PlayMetaFile(c.dc, mf));
  EXPECT_EQ(GetWindowOrg(c.dc), MAKELONG(100, 100)) << "the picture's mapping stays on the DC";
  EXPECT_EQ(GetTextColor(c.dc), RGB(1, 2, 3));
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen) << "its objects give way to the caller's";
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), brush);
  EXPECT_EQ(win::GdiObjectCount(), objects);
  // The picture's window lands on the caller's viewport: half of it wide, all of it high.
  EXPECT_EQ(c.Count(RGB(0, 0, 255)), 40 * 40);
  // GetPixel takes logical coordinates, so the mapping goes back to one unit per pixel first. The
  // blue square then runs from (10, 20) to (49, 59), its first and last pixels.
  SetMapMode(c.dc, MM_TEXT);
  SetWindowOrg(c.dc, 0, 0);
  SetViewportOrg(c.dc, 0, 0);
  EXPECT_EQ(GetPixel(c.dc, 10, 20), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(c.dc, 49, 59), RGB(0, 0, 255));
  DeleteMetaFile(mf);
}

// Playing onto a metafile DC must write the picture's calls into the outer recording, so that both
// metafiles give the same pixels on fresh canvases.
TEST_F(MetaTest, PlayingOntoAMetafileDcRecordsThePicture) {
  HMETAFILE inner = Record(Framed);
  HDC mdc = CreateMetaFile(nullptr);
  PlayMetaFile(mdc, inner);
  HMETAFILE outer = CloseMetaFile(mdc);
  Canvas a, b;
  PlayMetaFile(a.dc, inner);
  PlayMetaFile(b.dc, outer);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  DeleteMetaFile(inner);
  DeleteMetaFile(outer);
}

}  // namespace

namespace {

// A pasted bitmap as the program keeps it: a picture holding one StretchBlt
// under a y-up window, played into a frame.
void PastedBitmap(HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  // The negative height makes y grow upwards: device y is 10 + y * 60 / -30, so y = 0 lands on row
  // 10 and y = -30 on row 70. The blit's height of -30 therefore covers the frame from top to
  // bottom, each source pixel becoming 3 by 2.
  SetWindowExt(dc, 40, -30);
  SetViewportOrg(dc, 10, 10);
  SetViewportExt(dc, 120, 60);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateBitmap(40, 30, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(mem, bm);
  // Red reaches only 39 * 6 = 234, so no source pixel is white and the test can find the frame's
  // area by counting non-white pixels.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) SetPixel(mem, x, y, RGB(x * 6, y * 8, (x ^ y) * 4));
  StretchBlt(dc, 0, 0, 40, -30, mem, 0, 0, 40, 30, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
}

TEST_F(MetaTest, AFlippedStretchPlaysAsItDraws) {
  Canvas direct, played;
  PastedBitmap(direct.dc);
  HMETAFILE mf = Record(PastedBitmap);
  PlayMetaFile(played.dc, mf);
  EXPECT_EQ(direct.Pixels(), played.Pixels());
  EXPECT_EQ(kW * kH - direct.Count(RGB(255, 255, 255)), 120 * 60);
  DeleteMetaFile(mf);
}

}  // namespace

namespace {

// Each relative call is recorded alone and played onto a DC with other values set. Had the
// recording stored the resulting absolute values, the caller's origins and extents would not show
// in the result.
TEST_F(MetaTest, RelativeMappingCallsStayRelative) {
  struct Case {
    const char* what;
    void (*call)(HDC);
    DWORD (*get)(HDC);
    DWORD expected;  // after the caller's window (10, 20) ext (100, 200), viewport (1, 2) ext (30, 40)
  };
  // The scale calls take multiplier then divisor for each axis: the window extent becomes 100 * 1
  // / 2 = 50 by 200 * 3 / 1 = 600, the viewport extent 30 * 2 / 1 = 60 by 40 * 1 / 4 = 10.
  const Case cases[] = {
      {"OffsetWindowOrg", [](HDC dc) { OffsetWindowOrg(dc, 5, -5); }, GetWindowOrg, MAKELONG(15, 15)},
      {"OffsetViewportOrg", [](HDC dc) { OffsetViewportOrg(dc, 3, 4); }, GetViewportOrg, MAKELONG(4, 6)},
      {"ScaleWindowExt", [](HDC dc) { ScaleWindowExt(dc, 1, 2, 3, 1); }, GetWindowExt, MAKELONG(50, 600)},
      {"ScaleViewportExt", [](HDC dc) { ScaleViewportExt(dc, 2, 1, 1, 4); }, GetViewportExt, MAKELONG(60, 10)},
  };
  for (const Case& k : cases) {
    HDC mdc = CreateMetaFile(nullptr);
    SetMapMode(mdc, MM_ANISOTROPIC);
    k.call(mdc);
    HMETAFILE mf = CloseMetaFile(mdc);
    Canvas c;
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowOrg(c.dc, 10, 20);
    SetWindowExt(c.dc, 100, 200);
    SetViewportOrg(c.dc, 1, 2);
    SetViewportExt(c.dc, 30, 40);
    PlayMetaFile(c.dc, mf);
    EXPECT_EQ(k.get(c.dc), k.expected) << k.what;
    DeleteMetaFile(mf);
  }
}

// A rectangle mapped onto another: on a screen DC both origins and extents;
// a recording keeps only the window's, its viewport is the player's.
TEST_F(MetaTest, MappingFromRectsLeavesARecordingsViewportAlone) {
  const RECT window{0, 0, 600, -600}, viewport{50, 50, 150, 150};
  Canvas canvas;
  SetMappingFromRects(canvas.dc, &window, &viewport);
  // Opposite corners of the window must land on opposite corners of the viewport, with y turned
  // over: -600 maps to 50 + 100 = 150.
  POINT p[2] = {{0, 0}, {600, -600}};
  LPtoDP(canvas.dc, p, 2);
  EXPECT_EQ(p[0].x, 50);
  EXPECT_EQ(p[0].y, 50);
  EXPECT_EQ(p[1].x, 150);
  EXPECT_EQ(p[1].y, 150);
  HDC mdc = CreateMetaFile(nullptr);
  SetMappingFromRects(mdc, &window, &viewport);
  HMETAFILE mf = CloseMetaFile(mdc);
  auto rs = Records(wmf::Bytes(mf));
  EXPECT_EQ(CountOf(rs, 0x0103), 1) << "SetMapMode";
  EXPECT_EQ(CountOf(rs, 0x020B), 1) << "SetWindowOrg";
  EXPECT_EQ(CountOf(rs, 0x020C), 1) << "SetWindowExt";
  EXPECT_EQ(CountOf(rs, 0x020D) + CountOf(rs, 0x020E), 0) << "no viewport records";
  DeleteMetaFile(mf);
}

}  // namespace

// Selecting what is already selected changes nothing on a drawing DC and is
// still written down, call for call, by a metafile.
TEST_F(MetaTest, SelectingTheSelectedPenAgainIsRecordedEachTime) {
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
  HDC mdc = CreateMetaFile(nullptr);
  EXPECT_TRUE(SelectObject(mdc, pen));
  EXPECT_TRUE(SelectObject(mdc, pen));
  HMETAFILE mf = CloseMetaFile(mdc);
  EXPECT_EQ(CountOf(Records(wmf::Bytes(mf)), 0x012D), 2);
  DeleteMetaFile(mf);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ first = SelectObject(dc, pen);
  // SelectObject returns what was selected before, here the pen itself. The pen must be taken out
  // of this DC before DeleteObject accepts it.
  EXPECT_EQ(SelectObject(dc, pen), HGDIOBJ(pen));
  EXPECT_FALSE(DeleteObject(pen)) << "still selected";
  EXPECT_EQ(SelectObject(dc, first), HGDIOBJ(pen));
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(pen));
}
