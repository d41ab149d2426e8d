/*
 * Checks fonts and text: which face a name resolves to, the metrics and extents reported, glyph
 * outlines, and the pixels that the text calls leave on the fixture's bitmap. Fonts come from
 * MakeFont or CreateFont, are selected into the DC, and are deleted only after the previous font
 * is selected again. Drawn text is judged by comparing whole bitmaps, by counting colours, or by
 * the box and the row and column totals that InkOf gathers.
 */
#include <cstring>
#include <string>
#include <vector>

#include "tests/win_gdi/Fixture.h"
#include "win/gdi/Fonts.h"

namespace {

// A negative height asks for the em height, a positive one for the whole cell. Escapement is in
// tenths of a degree, and the orientation follows it so that the letters turn with their baseline.
HFONT MakeFont(int height, const char* face, int escapement = 0, BYTE charset = ANSI_CHARSET) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfEscapement = static_cast<int16_t>(escapement);
  lf.lfOrientation = static_cast<int16_t>(escapement);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = CLIP_LH_ANGLES | CLIP_TT_ALWAYS;
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long name
  // is cut but still ends in a zero.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// The enumeration callback: data points to the vector of names. A face is kept only if both the
// font type and the pitch flags say TrueType; returning 1 asks for the next face.
int CollectFamily(const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM data) {
  auto* out = reinterpret_cast<std::vector<std::string>*>(data);
  if ((type & TRUETYPE_FONTTYPE) && (tm->tmPitchAndFamily & TMPF_TRUETYPE)) out->push_back(lf->lfFaceName);
  return 1;
}

}  // namespace

TEST_F(GdiTest, ArialResolvesToLiberationSansAndEnumeratesAsArial) {
  HFONT f = MakeFont(-13, "Arial");
  HGDIOBJ old = SelectObject(dc, f);
  char face[LF_FACESIZE];
  GetTextFace(dc, sizeof face, face);
  // The DC reports the name that was asked for, while ResolveFace below reveals the family that
  // stands in for it.
  EXPECT_STREQ(face, "Arial");
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Arial");
  win::gdi::FaceInfo info;
  ASSERT_TRUE(win::gdi::ResolveFace(lf, &info));
  EXPECT_EQ(info.family, "Liberation Sans");
  std::vector<std::string> all, arial;
  EnumFontFamilies(dc, nullptr, CollectFamily, reinterpret_cast<LPARAM>(&all));
  EXPECT_NE(std::find(all.begin(), all.end(), "Arial"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "Times New Roman"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "Symbol"), all.end());
  // The name is given in lower case on purpose: face names match without regard to case.
  EnumFontFamilies(dc, "arial", CollectFamily, reinterpret_cast<LPARAM>(&arial));
  EXPECT_FALSE(arial.empty());
  // CollectFamily would write through the 0 passed as data, so this call depends on no face
  // matching; the result is then 0.
  EXPECT_EQ(EnumFontFamilies(dc, "No Such Face", CollectFamily, 0), 0);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "set for a variable-pitch font";
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The cell less its internal leading is the em height, which the -13 above asked for.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);
  SelectObject(dc, old);
  DeleteObject(f);
}

// The height works out as -996 / 72 = -13; the 36 is half the divisor, for rounding.
TEST_F(GdiTest, ExtentOfZeroIsTheAdvanceTextIsDrawnWith) {
  // 10 pt on a 96-dpi DC.
  HFONT f = MakeFont(-(10 * 96 + 36) / 72, "Arial");
  HGDIOBJ old = SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  SIZE ext;
  ASSERT_TRUE(GetTextExtentPoint(dc, "0", 1, &ext));
  int width;
  GetCharWidth(dc, '0', '0', &width);
  EXPECT_EQ(ext.cx, width);
  // GetTextExtent packs the width into the low word and the height into the high word.
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "000", 3)), 3 * width);
  // "00" drawn at once equals two single "0"s one extent apart.
  TextOut(dc, 2, 2, "00", 2);
  auto together = Pixels();
  RECT all{0, 0, kW, kH};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  TextOut(dc, 2, 2, "0", 1);
  TextOut(dc, 2 + ext.cx, 2, "0", 1);
  EXPECT_EQ(Pixels(), together);
  // Two blank bitmaps would also be equal, so make sure that something was drawn.
  EXPECT_GT(Count(kBlack), 10);
  SelectObject(dc, old);
  DeleteObject(f);
}

namespace {
// The box of the black pixels, all four edges included, with the number of them in each row and
// column. The starting values are out of range, so that the first pixel sets every edge; right
// stays -1 if there is no ink.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  std::vector<int> rows, cols;
};
// Reads through GetPixel, which takes logical coordinates, so the DC must be in MM_TEXT for w and
// h to mean pixels. Only pure black counts as ink.
Ink InkOf(HDC dc, int w, int h) {
  Ink k;
  k.rows.assign(h, 0);
  k.cols.assign(w, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (GetPixel(dc, x, y) == 0) {
        k.left = std::min(k.left, x), k.right = std::max(k.right, x);
        k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
        ++k.rows[y], ++k.cols[x];
      }
  return k;
}
}  // namespace

TEST_F(GdiTest, EscapementReadsBottomToTopUnmirrored) {
  // Baseline direction (cos e, -sin e) in logical units: escapement 900 on a
  // y-down page and -900 (the drawing's angle 900) on the y-up twips page
  // both read upwards on the device.
  struct Case {
    bool twips;
    int escapement;
  } cases[] = {{false, 900}, {true, -900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, MM_TEXT);
    int height = -30;
    POINT at{40, 60};
    if (c.twips) {
      SetMapMode(dc, MM_ANISOTROPIC);
      SetWindowExt(dc, 1440, -1440);
      SetViewportExt(dc, 96, 96);
      // 1440 / 96 = 15 twips make a pixel and y points up, so the height is 30 pixels again and
      // the point (600, -900) lands on the same device pixel (40, 60) as in the other case.
      height = -30 * 15;
      at = POINT{40 * 15, -60 * 15};
    }
    HFONT f = MakeFont(height, "Arial", c.escapement);
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    TextOut(dc, at.x, at.y, "L", 1);
    // InkOf needs plain pixel coordinates, so the twips mapping has to go before it reads.
    SetMapMode(dc, MM_TEXT);
    Ink k = InkOf(dc, kW, kH);
    SelectObject(dc, old);
    DeleteObject(f);
    // Without ink the box keeps its starting values and the checks below would mean nothing.
    ASSERT_GE(k.right, 0);
    // Turned a quarter counter-clockwise, the L's stem lies along the bottom
    // and its foot rises at the right end; mirrored it would not.
    EXPECT_LE(k.right, 40);
    EXPECT_LE(k.bottom, 60);
    // The fullest row is the one along the stem and the fullest column the one along the foot; the
    // index is the coordinate, as both lists start at 0.
    int stem_row = int(std::max_element(k.rows.begin(), k.rows.end()) - k.rows.begin());
    int foot_col = int(std::max_element(k.cols.begin(), k.cols.end()) - k.cols.begin());
    EXPECT_GT(stem_row, (k.top + k.bottom) / 2);
    EXPECT_GT(foot_col, (k.left + k.right) / 2);
    EXPECT_GT(k.right - k.left, k.bottom - k.top) << "the stem is horizontal";
  }
}

TEST_F(GdiTest, GlyphOutlineOfOHasTwoContoursOfLinesAndQuadratics) {
  HFONT f = MakeFont(-40, "Arial");
  HGDIOBJ old = SelectObject(dc, f);
  // Each entry is a fraction followed by a whole part, so {0, 1} is 1.0 and the matrix leaves the
  // outline as it is.
  MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm;
  // With no buffer the call returns the number of bytes needed; the second call fills a buffer of
  // that size.
  DWORD size = GetGlyphOutline(dc, 'O', GGO_NATIVE, &gm, 0, nullptr, &identity);
  ASSERT_NE(size, GDI_ERROR);
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> buf(size);
  ASSERT_EQ(GetGlyphOutline(dc, 'O', GGO_NATIVE, &gm, size, buf.data(), &identity), size);
  int contours = 0, curves = 0;
  size_t at = 0;
  // The buffer is a chain of contours. Each starts with a header whose cb counts the header and
  // all its curve records, so adding cb leads to the next one.
  while (at < size) {
    TTPOLYGONHEADER h;
    // Copied out, not cast in place, because a byte buffer promises no alignment or object of this
    // type at that offset.
    std::memcpy(&h, buf.data() + at, sizeof h);
    ASSERT_EQ(h.dwType, TT_POLYGON_TYPE);
    ASSERT_GE(h.cb, sizeof h);
    ASSERT_LE(at + h.cb, size);
    ++contours;
    size_t p = at + sizeof h;
    POINTFX lastpt = h.pfxStart;
    while (p < at + h.cb) {
      WORD type, n;
      std::memcpy(&type, buf.data() + p, 2);
      std::memcpy(&n, buf.data() + p + 2, 2);
      EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE) << type;
      curves += type == TT_PRIM_QSPLINE;
      // A record is a 2-byte type, a 2-byte count n and n points of 8 bytes. With n = 3 it takes 4
      // + 24 = 28 bytes, and its last point starts at 4 + 16 = 20.
      std::memcpy(&lastpt, buf.data() + p + 4 + (n - 1) * sizeof(POINTFX), sizeof lastpt);
      p += 4 + n * sizeof(POINTFX);
    }
    // The records must fill the contour's cb bytes exactly, with no remainder and no overrun.
    EXPECT_EQ(p, at + h.cb);
    EXPECT_EQ(std::memcmp(&lastpt, &h.pfxStart, sizeof lastpt), 0) << "contour ends at its start";
    at += h.cb;
  }
  // One contour is the outer edge of the O, the other its inside.
  EXPECT_EQ(contours, 2);
  EXPECT_GT(curves, 0);
  EXPECT_GT(gm.gmBlackBoxY, 20u);  // y up: the O stands about 29 pixels tall
  SelectObject(dc, old);
  DeleteObject(f);
}

TEST_F(GdiTest, SymbolFontDrawsGreek) {
  HFONT f = MakeFont(-30, "Symbol", 0, SYMBOL_CHARSET);
  HGDIOBJ old = SelectObject(dc, f);
  auto font = win::gdi::FontInstance::Get([] {
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Symbol");
    lf.lfCharSet = SYMBOL_CHARSET;
    return lf;
  }(), 30, 0, 0);
  ASSERT_TRUE(font);
  // In the Symbol encoding code 65, the Latin A, stands for the Greek capital alpha, U+0391.
  EXPECT_EQ(font->GlyphIndex(65), FT_Get_Char_Index(font->face(), 0x0391));
  // FreeType returns index 0 for a missing character, and two missing ones would have compared
  // equal above.
  EXPECT_NE(font->GlyphIndex(65), 0u);
  // Lower-case: 'a' is alpha, which draws unlike the Latin a.
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 0, 0, "a", 1);
  auto greek = Pixels();
  RECT all{0, 0, kW, kH};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HFONT latin = MakeFont(-30, "DejaVu Sans");
  SelectObject(dc, latin);
  TextOut(dc, 0, 0, "a", 1);
  EXPECT_NE(Pixels(), greek);
  EXPECT_GT(Count(kBlack), 20);
  SelectObject(dc, old);
  DeleteObject(f);
  DeleteObject(latin);
}

TEST_F(GdiTest, DrawTextCentresAndStripsPrefixes) {
  HFONT f = MakeFont(-16, "Arial");
  HGDIOBJ old = SelectObject(dc, f);
  RECT r{0, 0, 64, 40};
  // DT_CALCRECT writes the measured size into its rectangle, so it gets a copy; r is still needed
  // whole for the drawing below.
  RECT calc = r;
  int h = DrawText(dc, "&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  SIZE ext;
  GetTextExtentPoint(dc, "File", 4, &ext);
  EXPECT_EQ(calc.right - calc.left, ext.cx) << "the prefix takes no room";
  EXPECT_EQ(h, ext.cy);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, "&File", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  Ink k = InkOf(dc, kW, kH);
  // The middle of the 64 by 40 rectangle is (32, 20). The text cell is what gets centred, and the
  // ink does not fill it evenly, hence the tolerances.
  EXPECT_NEAR((k.left + k.right) / 2.0, 32, 3);
  EXPECT_NEAR((k.top + k.bottom) / 2.0, 20, 4);
  SelectObject(dc, old);
  DeleteObject(f);
}

TEST_F(GdiTest, DrawTextBreaksWordsIntoLines) {
  HFONT f = MakeFont(-12, "Arial");
  HGDIOBJ old = SelectObject(dc, f);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE two;
  GetTextExtentPoint(dc, "word word", 9, &two);
  // Exactly as wide as two words and the space between them, so a third word cannot fit.
  RECT r{0, 0, two.cx, 60};
  int h = DrawText(dc, "word word word", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 2 * tm.tmHeight) << "two words fit a line, the third wraps";
  RECT one{0, 0, 1000, 60};
  // The pair \r\n counts as one break and a lone \n as another, which makes three lines; nothing
  // wraps at a width of 1000.
  EXPECT_EQ(DrawText(dc, "a\r\nb\nc", -1, &one, DT_CALCRECT), 3 * tm.tmHeight);
  SelectObject(dc, old);
  DeleteObject(f);
}

// A positive height covers ascent and descent together, with no rounding slack allowed, at heights
// from 8 to 59 in steps of 3.
TEST_F(GdiTest, PositiveHeightIsTheExactCellHeight) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "Symbol"})
    for (int h = 8; h < 60; h += 3) {
      HFONT f = CreateFont(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
      HGDIOBJ old = SelectObject(dc, f);
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      EXPECT_EQ(tm.tmHeight, h) << face;
      EXPECT_EQ(tm.tmAscent + tm.tmDescent, h) << face;
      SelectObject(dc, old);
      DeleteObject(f);
    }
}

TEST_F(GdiTest, WidthWidensTheFont) {
  HFONT natural = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, natural);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE a;
  GetTextExtentPoint(dc, "mmmmmmmmmm", 10, &a);
  // The second argument is the average character width. Twice the natural one should double the
  // extent, give or take the rounding of widths to whole pixels.
  HFONT wide = CreateFont(-20, tm.tmAveCharWidth * 2, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(dc, wide);
  SIZE b;
  GetTextExtentPoint(dc, "mmmmmmmmmm", 10, &b);
  EXPECT_NEAR(double(b.cx) / a.cx, 2.0, 0.1);
  EXPECT_EQ(b.cy, a.cy) << "the height stays";
  // The wide font is the one selected now; the natural one left the DC when the wide one came in.
  SelectObject(dc, old);
  DeleteObject(natural);
  DeleteObject(wide);
}

TEST_F(GdiTest, ExtTextOutOpaqueAndClipped) {
  HFONT f = MakeFont(-30, "Arial");
  HGDIOBJ old = SelectObject(dc, f);
  SetBkColor(dc, RGB(255, 0, 0));
  SetTextColor(dc, RGB(255, 255, 255));
  RECT r{0, 0, 20, 40};
  // The progress bar's left half: white on red, the text cut at the rectangle.
  ExtTextOut(dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "MMMM", 4, nullptr);
  int red = 0, white_inside = 0, touched_outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      // The same box as r, right and bottom edges left out.
      bool inside = x < 20 && y < 40;
      if (inside) red += c == RGB(255, 0, 0), white_inside += c == kWhite;
      else touched_outside += c != kWhite;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(white_inside, 50) << "the glyphs inside";
  EXPECT_EQ(touched_outside, 0);
  // TA_UPDATECP: text goes at the current position, which moves on by the extent.
  SetTextAlign(dc, TA_UPDATECP);
  MoveTo(dc, 5, 45);
  SIZE ext;
  GetTextExtentPoint(dc, "ab", 2, &ext);
  // Under TA_UPDATECP the coordinates 0, 0 are ignored and the text starts at (5, 45), set by
  // MoveTo.
  TextOut(dc, 0, 0, "ab", 2);
  // The low word holds x: the start at 5 plus the width of "ab".
  EXPECT_EQ(LOWORD(GetCurrentPosition(dc)), 5 + ext.cx);
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  SelectObject(dc, old);
  DeleteObject(f);
}
