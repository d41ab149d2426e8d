// Every call a metafile DC records, one row each: the records it writes,
// written out word by word from the metafile record layouts (size as two
// words, function, parameters), and the call the record plays back as.
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/win_metafile/Fixture.h"
#include "tests/win_metafile/Wmf.h"
#include "win/test/TraceDc.h"

namespace {

// The objects a row draws with; deleted after the recording is closed, so
// their deletions are not recorded.
struct Tools {
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
  HBRUSH solid = CreateSolidBrush(RGB(9, 8, 7));
  // A region's right and bottom edges are exclusive, so this one is 10 by 5 pixels.
  HRGN rgn = CreateRectRgn(1, 2, 11, 7);
  HFONT font;
  HPALETTE palette;
  HDC mem = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, nullptr);
  // The bitmap the memory DC started with. It goes back in the destructor, because a bitmap still
  // selected into a DC cannot be deleted.
  HGDIOBJ old_bitmap;
  Tools() {
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    font = CreateFontIndirect(&lf);
    // A LOGPALETTE laid out as bytes: version 0x0300 low byte first, a count of two, then red,
    // green, blue and flags for each entry. The structure declares room for one entry only, so a
    // raw buffer holds both, aligned for the cast.
    alignas(4) uint8_t store[4 + 2 * 4] = {0x00, 0x03, 2, 0, 10, 20, 30, 0, 40, 50, 60, 0};
    palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(store));
    old_bitmap = SelectObject(mem, bitmap);
    // The same two colours as TwoPixels, so blits from this DC and the direct DIB calls can share
    // one expected DIB.
    SetPixel(mem, 0, 0, RGB(0x11, 0x22, 0x33));
    SetPixel(mem, 1, 0, RGB(0x44, 0x55, 0x66));
  }
  ~Tools() {
    SelectObject(mem, old_bitmap);
    DeleteDC(mem);
    // The pen may be gone already, since the DeleteObject row deletes it while recording.
    for (HGDIOBJ h :
         {HGDIOBJ(pen), HGDIOBJ(hatch), HGDIOBJ(solid), HGDIOBJ(rgn), HGDIOBJ(font), HGDIOBJ(palette), HGDIOBJ(bitmap)})
      DeleteObject(h);
  }
};

// A two-pixel 24-bit DIB: its header and one row, blue-green-red, padded.
struct TwoPixels {
  BITMAPINFO info{};
  // Two 3-byte pixels take six bytes, and DIB rows are padded to a multiple of four, which gives
  // eight.
  uint8_t row[8] = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0};
  // biSizeImage is left at zero here, yet the expected records carry 8, the length of the row.
  TwoPixels() {
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
  }
};

// The DIB records' header and row of those two pixels.
#define TWO_PIXEL_DIB                                                                                    \
  "0028 0000 0002 0000 0001 0000 0001 0018 0000 0000 0008 0000 0000 0000 0000 0000 0000 0000 0000 0000 " \
  "2233 6611 4455 0000"
// The pen, the hatched and the solid brush, the font and the palette being made.
#define PEN "0008 0000 02FA 0001 0003 0000 0201 0003"
// Style 2 is a hatched brush. The colour takes two words, 0504 for green 5 over red 4 and 0006 for
// blue, and the last word is the hatch, HS_CROSS.
#define HATCH "0007 0000 02FC 0002 0504 0006 0004"
// The same seven words with style 0 for a solid brush, so the hatch word is zero.
#define SOLID "0007 0000 02FC 0000 0809 0007 0000"
// Style 5 is PS_NULL. FillRect and FrameRect select this pen so that their rectangles have no
// outline.
#define NO_PEN "0008 0000 02FA 0005 0000 0000 0000 0000"
// Height FFF4 is -12 and weight 0190 is 400, FW_NORMAL. The face name always fills 32 bytes: 7241
// 6169 006C spells Arial low byte first and zeros take up the rest, which makes 28 words in all.
#define FONT                                                                                        \
  "001C 0000 02FB FFF4 0000 0000 0000 0190 0000 0000 0000 0000 7241 6169 006C 0000 0000 0000 0000 " \
  "0000 0000 0000 0000 0000 0000 0000 0000 0000"
// Entries take two words each, red in the low byte of the first: 140A 001E is red 10, green 20,
// blue 30.
#define PALETTE "0009 0000 00F7 0300 0002 140A 001E 3228 003C"
// The region (1, 2)-(11, 7) by value.
#define REGION "0014 0000 06FF 0000 0006 0000 0000 0022 0001 0002 0001 0002 000B 0007 0002 0002 0007 0001 000B 0002"

// One case of the table. The records must match in full and in order, while the played call needs
// to turn up only once among the calls traced.
struct Row {
  const char* call;
  // A plain function pointer, so a row's lambda can capture nothing and gets its objects from
  // Tools.
  void (*draw)(HDC, Tools&);
  // Words in four-digit hex, records parted by " / ", exactly as RecordWords prints them; empty
  // when the call must leave no record.
  const char* records;
  // The played call as the trace shows it: name and arguments, or the name
  // alone where they are handles; empty when nothing is recorded.
  const char* played;
};

// Scalar arguments mostly stand in reverse order in a record, so SetWindowOrg(-5, 7) is written as
// 0007 FFFB. A colour goes low word first: RGB(0x12, 0x34, 0x56) becomes 3412 0056, and the trace
// shows the same value in decimal, 5649426. Object parameters are slot numbers, counted from 0 in
// each fresh recording.
const Row kRows[] = {
    {"SaveDC", [](HDC dc, Tools&) { SaveDC(dc); }, "0003 0000 001E", "SaveDC"},
    {"RestoreDC", [](HDC dc, Tools&) { SaveDC(dc), RestoreDC(dc, -1); }, "0003 0000 001E / 0004 0000 0127 FFFF",
     "RestoreDC -1"},
    {"SelectObject pen", [](HDC dc, Tools& t) { SelectObject(dc, t.pen); }, PEN " / 0004 0000 012D 0000",
     "SelectObject"},
    {"SelectObject brush", [](HDC dc, Tools& t) { SelectObject(dc, t.hatch); }, HATCH " / 0004 0000 012D 0000",
     "SelectObject"},
    {"SelectObject font", [](HDC dc, Tools& t) { SelectObject(dc, t.font); }, FONT " / 0004 0000 012D 0000",
     "SelectObject"},
    {"DeleteObject", [](HDC dc, Tools& t) { SelectObject(dc, t.pen), DeleteObject(t.pen); },
     PEN " / 0004 0000 012D 0000 / 0004 0000 01F0 0000", "SelectObject"},
    {"SelectPalette", [](HDC dc, Tools& t) { SelectPalette(dc, t.palette, FALSE); }, PALETTE " / 0004 0000 0234 0000",
     "SelectPalette"},
    {"RealizePalette", [](HDC dc, Tools&) { RealizePalette(dc); }, "0003 0000 0035", "RealizePalette"},
    {"SetTextColor", [](HDC dc, Tools&) { SetTextColor(dc, RGB(0x12, 0x34, 0x56)); }, "0005 0000 0209 3412 0056",
     "SetTextColor 5649426"},
    {"SetBkColor", [](HDC dc, Tools&) { SetBkColor(dc, RGB(0xAB, 0xCD, 0xEF)); }, "0005 0000 0201 CDAB 00EF",
     "SetBkColor 15715755"},
    {"SetTextAlign", [](HDC dc, Tools&) { SetTextAlign(dc, TA_BASELINE | TA_RIGHT); }, "0004 0000 012E 001A",
     "SetTextAlign 26"},
    {"SetTextCharacterExtra", [](HDC dc, Tools&) { SetTextCharacterExtra(dc, 3); }, "0004 0000 0108 0003",
     "SetTextCharacterExtra 3"},
    {"SetTextJustification", [](HDC dc, Tools&) { SetTextJustification(dc, 10, 3); }, "0005 0000 020A 0003 000A",
     "SetTextJustification 10 3"},
    {"SetBkMode", [](HDC dc, Tools&) { SetBkMode(dc, TRANSPARENT); }, "0004 0000 0102 0001", "SetBkMode 1"},
    {"SetROP2", [](HDC dc, Tools&) { SetROP2(dc, R2_XORPEN); }, "0004 0000 0104 0007", "SetROP2 7"},
    {"SetPolyFillMode", [](HDC dc, Tools&) { SetPolyFillMode(dc, WINDING); }, "0004 0000 0106 0002",
     "SetPolyFillMode 2"},
    {"SetStretchBltMode", [](HDC dc, Tools&) { SetStretchBltMode(dc, COLORONCOLOR); }, "0004 0000 0107 0003",
     "SetStretchBltMode 3"},
    // Metafiles have no record of the brush origin.
    {"SetBrushOrg", [](HDC dc, Tools&) { SetBrushOrg(dc, 4, 4); }, "", ""},
    {"SetMapMode", [](HDC dc, Tools&) { SetMapMode(dc, MM_ANISOTROPIC); }, "0004 0000 0103 0008", "SetMapMode 8"},
    {"SetWindowOrg", [](HDC dc, Tools&) { SetWindowOrg(dc, -5, 7); }, "0005 0000 020B 0007 FFFB", "SetWindowOrg -5 7"},
    {"SetWindowExt", [](HDC dc, Tools&) { SetWindowExt(dc, 300, 200); }, "0005 0000 020C 00C8 012C",
     "SetWindowExt 300 200"},
    {"SetViewportOrg", [](HDC dc, Tools&) { SetViewportOrg(dc, 1, 2); }, "0005 0000 020D 0002 0001",
     "SetViewportOrg 1 2"},
    {"SetViewportExt", [](HDC dc, Tools&) { SetViewportExt(dc, 30, 40); }, "0005 0000 020E 0028 001E",
     "SetViewportExt 30 40"},
    {"OffsetWindowOrg", [](HDC dc, Tools&) { OffsetWindowOrg(dc, 3, -4); }, "0005 0000 020F FFFC 0003",
     "OffsetWindowOrg 3 -4"},
    {"OffsetViewportOrg", [](HDC dc, Tools&) { OffsetViewportOrg(dc, 5, 6); }, "0005 0000 0211 0006 0005",
     "OffsetViewportOrg 5 6"},
    {"ScaleWindowExt", [](HDC dc, Tools&) { ScaleWindowExt(dc, 1, 2, 3, 4); }, "0007 0000 0410 0004 0003 0002 0001",
     "ScaleWindowExt 1 2 3 4"},
    {"ScaleViewportExt", [](HDC dc, Tools&) { ScaleViewportExt(dc, 5, 6, 7, 8); }, "0007 0000 0412 0008 0007 0006 0005",
     "ScaleViewportExt 5 6 7 8"},
    {"SelectClipRgn", [](HDC dc, Tools& t) { SelectClipRgn(dc, t.rgn); },
     REGION " / 0004 0000 012C 0000 / 0004 0000 01F0 0000", "SelectClipRgn"},
    // No clip is the largest region a record holds.
    {"SelectClipRgn none", [](HDC dc, Tools&) { SelectClipRgn(dc, HRGN()); },
     "0014 0000 06FF 0000 0006 0000 0000 0022 0001 0002 8000 8000 7FFF 7FFF 0002 8000 7FFF 8000 7FFF 0002 / "
     "0004 0000 012C 0000 / 0004 0000 01F0 0000",
     "SelectClipRgn 0"},
    {"IntersectClipRect", [](HDC dc, Tools&) { IntersectClipRect(dc, 1, 2, 3, 4); },
     "0007 0000 0416 0004 0003 0002 0001", "IntersectClipRect 1 2 3 4"},
    {"ExcludeClipRect", [](HDC dc, Tools&) { ExcludeClipRect(dc, 1, 2, 3, 4); }, "0007 0000 0415 0004 0003 0002 0001",
     "ExcludeClipRect 1 2 3 4"},
    {"OffsetClipRgn", [](HDC dc, Tools&) { OffsetClipRgn(dc, 2, 3); }, "0005 0000 0220 0003 0002", "OffsetClipRgn 2 3"},
    {"MoveTo", [](HDC dc, Tools&) { MoveTo(dc, 10, 20); }, "0005 0000 0214 0014 000A", "MoveTo 10 20"},
    {"LineTo", [](HDC dc, Tools&) { LineTo(dc, 30, -40); }, "0005 0000 0213 FFD8 001E", "LineTo 30 -40"},
    {"Polyline",
     [](HDC dc, Tools&) {
       // Point lists are not reversed: the count comes first, then x and y of each point in
       // drawing order. The size is 3 + 1 + 6 = 10 words, 000A.
       POINT p[] = {{1, 2}, {3, 4}, {5, 6}};
       Polyline(dc, p, 3);
     },
     "000A 0000 0325 0003 0001 0002 0003 0004 0005 0006", "Polyline 1 2 3 4 5 6"},
    {"Rectangle", [](HDC dc, Tools&) { Rectangle(dc, 1, 2, 3, 4); }, "0007 0000 041B 0004 0003 0002 0001",
     "Rectangle 1 2 3 4"},
    {"RoundRect", [](HDC dc, Tools&) { RoundRect(dc, 1, 2, 30, 40, 5, 6); },
     "0009 0000 061C 0006 0005 0028 001E 0002 0001", "RoundRect 1 2 30 40 5 6"},
    {"Ellipse", [](HDC dc, Tools&) { Ellipse(dc, 1, 2, 3, 4); }, "0007 0000 0418 0004 0003 0002 0001",
     "Ellipse 1 2 3 4"},
    {"Arc", [](HDC dc, Tools&) { Arc(dc, 1, 2, 30, 40, 5, 6, 7, 8); },
     "000B 0000 0817 0008 0007 0006 0005 0028 001E 0002 0001", "Arc 1 2 30 40 5 6 7 8"},
    {"Pie", [](HDC dc, Tools&) { Pie(dc, 1, 2, 30, 40, 5, 6, 7, 8); },
     "000B 0000 081A 0008 0007 0006 0005 0028 001E 0002 0001", "Pie 1 2 30 40 5 6 7 8"},
    {"Chord", [](HDC dc, Tools&) { Chord(dc, 1, 2, 30, 40, 5, 6, 7, 8); },
     "000B 0000 0830 0008 0007 0006 0005 0028 001E 0002 0001", "Chord 1 2 30 40 5 6 7 8"},
    {"Polygon",
     [](HDC dc, Tools&) {
       POINT p[] = {{1, 2}, {3, 4}, {5, 6}};
       Polygon(dc, p, 3);
     },
     "000A 0000 0324 0003 0001 0002 0003 0004 0005 0006", "Polygon 1 2 3 4 5 6"},
    {"PolyPolygon",
     [](HDC dc, Tools&) {
       // The number of polygons comes first, then the point count of each, then all the points in
       // one run: 3 + 1 + 2 + 12 = 18 words, 0012.
       POINT p[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
       int counts[] = {3, 3};
       PolyPolygon(dc, p, counts, 2);
     },
     "0012 0000 0538 0002 0003 0003 0001 0002 0003 0004 0005 0006 0007 0008 0009 000A 000B 000C",
     "PolyPolygon 2 3 3 1 2 3 4 5 6 7 8 9 10 11 12"},
    {"SetPixel", [](HDC dc, Tools&) { SetPixel(dc, 5, 6, RGB(1, 2, 3)); }, "0007 0000 041F 0201 0003 0006 0005",
     "SetPixel 5 6 197121"},
    // Dash pixels go as the SetPixel calls of their set bits: 1 0 1 along
    // the first segment, 1 0 0 down the second from the shared corner.
    {"SetDashPixels",
     [](HDC dc, Tools&) {
       // The top bits of 0xA0000000 are 1 0 1 0 0. The second segment starts on the bit the first
       // one ended on, so the corner (7, 6) is written twice, and the clear bits leave no record.
       win::DashPixels d{0xA0000000u, 0, RGB(1, 2, 3), RGB(9, 9, 9), true};
       const POINT line[3] = {{5, 6}, {7, 6}, {7, 8}};
       win::SetDashPixels(dc, line, 3, &d);
     },
     "0007 0000 041F 0201 0003 0006 0005 / 0007 0000 041F 0201 0003 0006 0007 / 0007 0000 041F 0201 0003 0006 0007",
     "SetPixel 7 6 197121"},
    // FillRect and FrameRect: their brush, no pen and copy mode around
    // rectangles whose interiors are the pixels asked for.
    {"FillRect",
     [](HDC dc, Tools& t) {
       // The brush and the null pen are created before the save. Inside it both are selected and
       // the mode is set to 000D, R2_COPYPEN, so the single restore at the end undoes all three
       // changes.
       RECT r{1, 2, 11, 7};
       FillRect(dc, &r, t.solid);
     },
     SOLID " / " NO_PEN " / 0003 0000 001E / 0004 0000 012D 0000 / 0004 0000 012D 0001 / 0004 0000 0104 000D / "
           "0007 0000 041B 0007 000B 0002 0001 / 0004 0000 0127 FFFF",
     "Rectangle 1 2 11 7"},
    {"FrameRect",
     [](HDC dc, Tools& t) {
       // Four strips one pixel thick: the top row (1, 2)-(5, 3), the bottom row (1, 5)-(5, 6),
       // then the left and right columns from y = 3 to 5. The columns leave out the corners, so no
       // pixel is painted twice.
       RECT r{1, 2, 5, 6};
       FrameRect(dc, &r, t.solid);
     },
     SOLID " / " NO_PEN " / 0003 0000 001E / 0004 0000 012D 0000 / 0004 0000 012D 0001 / 0004 0000 0104 000D / "
           "0007 0000 041B 0003 0005 0002 0001 / 0007 0000 041B 0006 0005 0005 0001 / "
           "0007 0000 041B 0005 0002 0003 0001 / 0007 0000 041B 0005 0005 0003 0004 / 0004 0000 0127 FFFF",
     "Rectangle 4 3 5 5"},
    {"InvertRect",
     [](HDC dc, Tools&) {
       // Recorded as a pattern blit with 0x00550009, DSTINVERT, which the trace shows as 5570569.
       // The rectangle turns into a position and a size, 11 - 1 = 10 wide and 7 - 2 = 5 high.
       RECT r{1, 2, 11, 7};
       InvertRect(dc, &r);
     },
     "0009 0000 061D 0009 0055 0005 000A 0002 0001", "PatBlt 1 2 10 5 0 0 0 0 0 5570569"},
    // Every other pixel of the frame inverted, one pattern blit each.
    {"DrawFocusRect",
     [](HDC dc, Tools&) {
       // A 3 by 3 frame has eight border pixels, and taking every other one leaves the four
       // corners. Each is a 1 by 1 blit with DSTINVERT, so drawing the same frame a second time
       // would remove it.
       RECT r{0, 0, 3, 3};
       DrawFocusRect(dc, &r);
     },
     "0009 0000 061D 0009 0055 0001 0001 0000 0000 / 0009 0000 061D 0009 0055 0001 0001 0002 0000 / "
     "0009 0000 061D 0009 0055 0001 0001 0000 0002 / 0009 0000 061D 0009 0055 0001 0001 0002 0002",
     "PatBlt 2 2 1 1 0 0 0 0 0 5570569"},
    {"FillRgn", [](HDC dc, Tools& t) { FillRgn(dc, t.rgn, t.solid); },
     SOLID " / " REGION " / 0005 0000 0228 0001 0000 / 0004 0000 01F0 0001", "FillRgn"},
    {"FrameRgn", [](HDC dc, Tools& t) { FrameRgn(dc, t.rgn, t.solid, 2, 3); },
     SOLID " / " REGION " / 0007 0000 0429 0001 0000 0003 0002 / 0004 0000 01F0 0001", "FrameRgn"},
    {"InvertRgn", [](HDC dc, Tools& t) { InvertRgn(dc, t.rgn); }, REGION " / 0004 0000 012A 0000 / 0004 0000 01F0 0000",
     "InvertRgn"},
    {"TextOut", [](HDC dc, Tools&) { TextOut(dc, 5, 6, "abc", 3); }, "0008 0000 0521 0003 6261 0063 0006 0005",
     "TextOut 5 6 'abc'"},
    {"ExtTextOut",
     [](HDC dc, Tools&) {
       // The record holds y, x, the length and the options, then the rectangle in its normal
       // order, the text and one advance per character: 3 + 4 + 4 + 1 + 2 = 14 words. The traced
       // call does not show the advances, so only the record comparison covers them.
       RECT r{1, 2, 30, 20};
       int dx[] = {7, 8};
       ExtTextOut(dc, 5, 6, ETO_OPAQUE, &r, "ab", 2, dx);
     },
     "000E 0000 0A32 0006 0005 0002 0002 0001 0002 001E 0014 6261 0007 0008", "ExtTextOut 5 6 2 1 2 30 20 'ab'"},
    // DrawText is laid out as it is recorded: its line comes as ExtTextOut
    // clipped to the rectangle, in the alignment it sets for the line.
    {"DrawText",
     [](HDC dc, Tools&) {
       // Option 0004 is ETO_CLIPPED, and the record ends with the text because no advances are
       // given. The alignment is set before the line and again after it. With -1 the length is
       // taken from the string's terminator.
       RECT r{0, 0, 200, 40};
       DrawText(dc, "ab", -1, &r, DT_SINGLELINE);
     },
     "0004 0000 012E 0000 / 000C 0000 0A32 0000 0000 0002 0004 0000 0000 00C8 0028 6261 / 0004 0000 012E 0000",
     "ExtTextOut"},
    {"BitBlt", [](HDC dc, Tools& t) { BitBlt(dc, 3, 4, 2, 1, t.mem, 0, 0, SRCCOPY); },
     "0025 0000 0B41 0020 00CC 0001 0002 0000 0000 0001 0002 0004 0003 " TWO_PIXEL_DIB,
     "StretchDIBits 3 4 2 1 0 0 2 1 13369376 0 1"},
    {"StretchBlt", [](HDC dc, Tools& t) { StretchBlt(dc, 3, 4, 4, 2, t.mem, 0, 0, 2, 1, SRCCOPY); },
     "0025 0000 0B41 0020 00CC 0001 0002 0000 0000 0002 0004 0004 0003 " TWO_PIXEL_DIB,
     "StretchDIBits 3 4 4 2 0 0 2 1 13369376 0 1"},
    {"PatBlt", [](HDC dc, Tools&) { PatBlt(dc, 1, 2, 10, 5, PATCOPY); }, "0009 0000 061D 0021 00F0 0005 000A 0002 0001",
     "PatBlt 1 2 10 5 0 0 0 0 0 15728673"},
    {"StretchDIBits",
     [](HDC dc, Tools&) {
       // Unlike the record for BitBlt and StretchBlt, this one has a word for the colour usage
       // after the raster operation, so it is 38 words long instead of 37. The pixels are local to
       // the lambda and gone before playback, so the record has to hold its own copy.
       TwoPixels d;
       StretchDIBits(dc, 1, 2, 4, 2, 0, 0, 2, 1, d.row, &d.info, DIB_RGB_COLORS, SRCCOPY);
     },
     "0026 0000 0F43 0020 00CC 0000 0001 0002 0000 0000 0002 0004 0002 0001 " TWO_PIXEL_DIB,
     "StretchDIBits 1 2 4 2 0 0 2 1 13369376 0 1"},
    {"SetDIBitsToDevice",
     [](HDC dc, Tools&) {
       // The parameters are usage, line count, first scan line, source y and x, height, width,
       // then destination y and x. This record has no raster operation; the trace shows SRCCOPY,
       // 13369376, for the played call.
       TwoPixels d;
       SetDIBitsToDevice(dc, 1, 2, 2, 1, 0, 0, 0, 1, d.row, &d.info, DIB_RGB_COLORS);
     },
     "0024 0000 0D33 0000 0001 0000 0000 0000 0001 0002 0002 0001 " TWO_PIXEL_DIB,
     "SetDIBitsToDevice 1 2 2 1 0 0 2 1 13369376 0 1"},
    // A metafile DC has no driver to answer an escape.
    {"Escape", [](HDC dc, Tools&) { Escape(dc, NEWFRAME, 0, nullptr, nullptr); }, "", ""},
};

// The records after the header, up to the end record, as words.
std::string RecordWords(const std::vector<uint8_t>& bytes) {
  // Unlike wmf::Records, this keeps the size and function words in the text, so a wrong size fails
  // the comparison too.
  std::string out;
  char w[8];
  for (size_t at = size_t{wmf::Word(bytes, 2)} * 2; at + 6 <= bytes.size();) {
    uint32_t words = wmf::Dword(bytes, at);
    // A size below three words could not cover the record's own head and might keep the loop from
    // moving on, so the walk stops there as it does at the end record.
    if (wmf::Word(bytes, at + 4) == 0 || words < 3) break;
    if (!out.empty()) out += " / ";
    // The second condition keeps the reads inside the bytes when a size runs past them.
    for (size_t i = 0; i < words && at + 2 * i + 1 < bytes.size(); ++i) {
      std::snprintf(w, sizeof w, i ? " %04X" : "%04X", wmf::Word(bytes, at + 2 * i));
      out += w;
    }
    at += size_t{words} * 2;
  }
  return out;
}

// Gives the form used in Row::played: the name, the numbers in signed decimal and any text in
// quotes, as in TextOut 5 6 'abc'.
std::string TraceLine(const win::test::TraceEntry& e) {
  std::string s = e.call;
  for (int v : e.args) s += " " + std::to_string(v);
  if (!e.text.empty()) s += " '" + e.text + "'";
  return s;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Row. A failing case then shows the call's name instead of the raw bytes of the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.call; }

// Joins the shared fixture with a Row parameter, so that each row runs as a test of its own.
class RecordTable : public MetaTest, public ::testing::WithParamInterface<Row> {};

// Checks both directions for a row: the call must produce exactly the expected words, and playing
// those words onto a tracing DC must produce the expected call.
TEST_P(RecordTable, WritesItsRecordsAndPlaysBack) {
  const Row& row = GetParam();
  // Lives until the test ends, after CloseMetaFile, so the objects are there for the whole
  // recording.
  Tools tools;
  HDC mdc = CreateMetaFile(nullptr);
  row.draw(mdc, tools);
  HMETAFILE mf = CloseMetaFile(mdc);
  ASSERT_TRUE(mf);
  EXPECT_EQ(RecordWords(wmf::Bytes(mf)), row.records);

  win::test::TraceDc trace(40, 40);
  EXPECT_TRUE(PlayMetaFile(trace.hdc(), mf));
  std::string played = row.played, lines;
  // A row that expects no played call passes only if the trace is empty. Any other row starts as
  // not found.
  bool found = played.empty() && trace.calls().empty();
  for (const auto& e : trace.calls()) {
    std::string line = TraceLine(e);
    lines += line + "\n";
    // An expectation with a space in it is compared with the whole line, one without a space with
    // the name alone. One match is enough, because setup calls such as SaveDC or a select are
    // traced as well.
    found |= !played.empty() && (played.find(' ') == std::string::npos ? e.call == played : line == played);
  }
  // All the traced lines go into the message, so a mismatch can be read without running the row
  // again.
  EXPECT_TRUE(found) << "played:\n" << lines;
  DeleteMetaFile(mf);
}

// GoogleTest does not accept spaces in parameter names, so they are dropped: "SelectObject pen"
// becomes SelectObjectpen. Two rows must not differ only in the characters removed here.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* p = info.param.call; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryRecordedCall, RecordTable, ::testing::ValuesIn(kRows), RowName);

}  // namespace
