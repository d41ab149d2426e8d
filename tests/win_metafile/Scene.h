// One picture with a bit of everything the program draws into metafiles.
#pragma once

#include <cstring>

#include "win/gdi.h"

// Draws with objects it creates, then selects the DC's former pen, brush and font again and
// deletes its own, so that no GDI object is left over. The mapping, the text and background
// colours, the background mode and the fill mode stay changed; a caller that needs its own must
// save the DC first.
inline void DrawScene(HDC dc) {
  // A window of 320 by 240 on 160 by 120 pixels makes two units one pixel: (300, 40) lands on
  // (150, 20). The mode has to be set first because extents are ignored in modes such as MM_TEXT.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, 320, 240);
  SetViewportExt(dc, 160, 120);

  HPEN red = CreatePen(PS_SOLID, 0, RGB(200, 0, 0));
  HPEN wide = CreatePen(PS_SOLID, 6, RGB(0, 0, 200));
  HPEN dash = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(90, 0, 90));
  HGDIOBJ old_pen = SelectObject(dc, red);
  HGDIOBJ old_brush = SelectObject(dc, green);

  MoveTo(dc, 10, 10);
  LineTo(dc, 300, 40);
  POINT zig[] = {{10, 60}, {60, 20}, {110, 60}, {160, 20}};
  Polyline(dc, zig, 4);
  POINT tri[] = {{20, 100}, {120, 80}, {60, 170}};
  Polygon(dc, tri, 3);

  // State saved around a selection; the pen is deleted once it is no longer in use.
  SaveDC(dc);
  SelectObject(dc, wide);
  SelectObject(dc, hatch);
  Ellipse(dc, 140, 70, 240, 150);
  RestoreDC(dc, -1);
  DeleteObject(wide);

  SelectObject(dc, dash);
  Pie(dc, 240, 60, 310, 130, 310, 95, 275, 60);
  Arc(dc, 230, 140, 310, 220, 230, 180, 310, 180);
  POINT squares[] = {{10, 180}, {70, 180}, {70, 235}, {10, 235}, {30, 195}, {50, 195}, {50, 220}, {30, 220}};
  int counts[] = {4, 4};
  // Both squares run the same way round, so the inner one is left as a hole under ALTERNATE but
  // would be filled under WINDING.
  SetPolyFillMode(dc, ALTERNATE);
  PolyPolygon(dc, squares, counts, 2);

  // Text, straight and turned a quarter.
  LOGFONT lf{};
  lf.lfHeight = -28;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  lf.lfEscapement = lf.lfOrientation = 900;
  HFONT turned = CreateFontIndirect(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 160));
  TextOut(dc, 90, 185, "Quarz", 5);
  SelectObject(dc, turned);
  TextOut(dc, 300, 230, "Up", 2);
  SelectObject(dc, font);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 255, 0));
  RECT band{170, 190, 260, 225};
  int dx[] = {24, 18, 30};
  // dx replaces the font's own widths: the a starts at 172 + 24 = 196, the v at 214.
  ExtTextOut(dc, 172, 192, ETO_OPAQUE | ETO_CLIPPED, &band, "Wav", 3, dx);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE | TA_RIGHT);  // DrawText sets its own alignment
  RECT box{150, 150, 250, 185};
  DrawText(dc, "Mid", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  RECT para{250, 60, 318, 150};
  DrawText(dc, "one two three", -1, &para, DT_WORDBREAK | DT_RIGHT);
  SetTextAlign(dc, TA_LEFT | TA_TOP);

  // Blits from memory DCs: colour stretched, monochrome through the colours.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP colour = CreateBitmap(20, 10, 1, 32, nullptr);
  HGDIOBJ old_bm = SelectObject(mem, colour);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) SetPixel(mem, x, y, RGB(x * 12, y * 25, 128));
  StretchBlt(dc, 200, 10, 80, 40, mem, 0, 0, 20, 10, SRCCOPY);
  static const uint16_t rows[16] = {0xF00F, 0xF00F, 0x0FF0, 0x0FF0, 0xAAAA, 0x5555, 0xFFFF, 0x0000,
                                    0xF00F, 0xF00F, 0x0FF0, 0x0FF0, 0xAAAA, 0x5555, 0xFFFF, 0x0000};
  uint8_t mono_bits[32];
  // The high byte goes first because a bitmap row starts with its leftmost pixels: 0xF00F becomes
  // F0 0F.
  for (int i = 0; i < 16; ++i) mono_bits[2 * i] = static_cast<uint8_t>(rows[i] >> 8), mono_bits[2 * i + 1] = rows[i] & 0xFF;
  HBITMAP mono = CreateBitmap(16, 16, 1, 1, mono_bits);
  SelectObject(mem, mono);
  // The blit from the monochrome bitmap paints 0 bits in the text colour and 1 bits in the
  // background colour.
  SetTextColor(dc, RGB(220, 0, 0));
  SetBkColor(dc, RGB(255, 255, 160));
  BitBlt(dc, 120, 10, 32, 32, mem, 0, 0, SRCCOPY);
  // A bitmap should not be deleted while it is selected, so the DC's first one goes back before
  // the deletes.
  SelectObject(mem, old_bm);
  DeleteObject(colour);
  DeleteObject(mono);
  DeleteDC(mem);

  // A clip region (device pixels) and a clip rectangle.
  SaveDC(dc);
  HRGN round = CreateEllipticRgn(5, 60, 75, 110);
  // The DC takes a copy of the region, so `round` can be deleted at once.
  SelectClipRgn(dc, round);
  DeleteObject(round);
  SelectObject(dc, hatch);
  Rectangle(dc, 0, 100, 200, 240);
  // Logical units, unlike the region: the right edge 60 is pixel 30. The band starts at 170, so
  // the next fill draws nothing, and the cell after it is cut at 60.
  IntersectClipRect(dc, 0, 0, 60, 240);
  FillRect(dc, &band, green);
  RECT cell{20, 150, 110, 200};
  FillRect(dc, &cell, HBRUSH(GetStockObject(BLACK_BRUSH)));
  RestoreDC(dc, -1);

  RECT frame{250, 150, 300, 200};
  FrameRect(dc, &frame, hatch);
  RECT flip{240, 10, 300, 30};
  InvertRect(dc, &flip);
  SetROP2(dc, R2_XORPEN);
  Rectangle(dc, 100, 120, 180, 160);
  SetROP2(dc, R2_COPYPEN);

  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_font);
  DeleteObject(red);
  DeleteObject(dash);
  DeleteObject(green);
  DeleteObject(hatch);
  DeleteObject(font);
  DeleteObject(turned);
}
