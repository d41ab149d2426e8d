/*
 * Checks GDI drawing on several kinds of device and the conversions between bitmaps, DIBs and
 * files. The tests draw through ordinary GDI calls and then look at what the device kept: recorded
 * calls, printed pages, realised colours or raw screen pixels. Printing follows StartDoc,
 * StartPage, EndPage and EndDoc, and tools are selected out of a DC before they are deleted. The
 * screen's dirty hook and the resource table are registered outside the fixture, so the data they
 * refer to must live as long as they do.
 */
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tests/win_gdi/Fixture.h"
#include "win/gdi/Dib.h"
#include "win/kernel.h"
#include "win/gdi/Screen.h"
#include "win/test/PaletteDevice.h"
#include "win/test/Png.h"
#include "win/test/RasterPrinter.h"
#include "win/test/TraceDc.h"

TEST_F(GdiTest, TraceDeviceRecordsCallsWithTheirToolsAndDraws) {
  win::test::TraceDc trace(40, 40);
  HDC t = trace.hdc();
  HPEN pen = CreatePen(PS_DASH, 0, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(t, pen);
  SetMapMode(t, MM_ANISOTROPIC);
  SetWindowExt(t, 100, 100);
  SetViewportExt(t, 10, 10);
  Rectangle(t, 0, 0, 200, 300);
  auto calls = trace.Calls("Rectangle");
  ASSERT_EQ(calls.size(), 1u);
  // The record holds the logical arguments as passed. The drawing itself is scaled by 10/100, so
  // 200 x 300 becomes 20 x 30 pixels and fits the 40 x 40 device.
  EXPECT_EQ(calls[0].args, (std::vector<int>{0, 0, 200, 300}));
  LOGPEN lp = calls[0].pen;  // packed: copy the fields out
  int style = lp.lopnStyle;
  COLORREF color = lp.lopnColor;
  EXPECT_EQ(style, PS_DASH);
  EXPECT_EQ(color, RGB(1, 2, 3));
  EXPECT_EQ(calls[0].map_mode, MM_ANISOTROPIC);
  // Back to one unit per pixel, so that (0, 0) below names a device pixel; the recorded call keeps
  // the mode it was made in.
  SetMapMode(t, MM_TEXT);
  EXPECT_EQ(GetPixel(t, 0, 0), RGB(1, 2, 3)) << "the trace device draws too";
  SelectObject(t, old);
  DeleteObject(pen);
}

namespace {
// An abort procedure that returns FALSE asks for the print job to be cancelled.
BOOL Refuse(HDC, int) { return FALSE; }
}

TEST_F(GdiTest, RasterPrinterPagesCapsAndEscapes) {
  win::test::PrinterOptions o;
  o.width = 300, o.height = 200, o.numcolors = 2;
  win::test::RasterPrinter printer(o);
  HDC p = printer.hdc();
  EXPECT_EQ(GetDeviceCaps(p, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(p, NUMCOLORS), 2);
  EXPECT_EQ(GetDeviceCaps(p, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_TRUE(GetDeviceCaps(p, RASTERCAPS) & RC_BITBLT);
  for (int16_t esc : {int16_t(BEGIN_PATH), int16_t(CLIP_TO_PATH), int16_t(END_PATH), int16_t(SETCOPYCOUNT)})
    EXPECT_EQ(Escape(p, QUERYESCSUPPORT, 2, &esc, nullptr), 1) << esc;
  int16_t copies = 3;
  Escape(p, SETCOPYCOUNT, 2, &copies, nullptr);
  EXPECT_EQ(printer.copies(), 3);
  DOCINFO di{sizeof(DOCINFO), "Chart - Page", nullptr};
  ASSERT_GT(StartDoc(p, &di), 0);
  ASSERT_GT(StartPage(p), 0);
  // A path clip: only the ellipse's pixels take the fill.
  int16_t mode = CLIP_SAVE;
  // The clip is saved first, the path is collected between BEGIN_PATH and END_PATH, and
  // CLIP_INCLUSIVE then makes it the clip. Without the save, CLIP_RESTORE would have nothing to
  // return to.
  Escape(p, CLIP_TO_PATH, 2, &mode, nullptr);
  Escape(p, BEGIN_PATH, 0, nullptr, nullptr);
  Ellipse(p, 0, 0, 100, 100);
  uint8_t info[26] = {};
  EXPECT_NE(Escape(p, END_PATH, 26, info, nullptr), -1);
  mode = CLIP_INCLUSIVE;
  Escape(p, CLIP_TO_PATH, 2, &mode, nullptr);
  RECT all{0, 0, 300, 200};
  FillRect(p, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  mode = CLIP_RESTORE;
  Escape(p, CLIP_TO_PATH, 2, &mode, nullptr);
  // Far outside the ellipse, so this pixel is printed only if the restore worked.
  SetPixel(p, 250, 150, RGB(0, 0, 0));
  EXPECT_GT(EndPage(p), 0);
  EXPECT_GT(EndDoc(p), 0);
  ASSERT_EQ(printer.pages().size(), 1u);
  const auto& page = printer.pages()[0];
  EXPECT_EQ(page.At(50, 50), 0u);
  // Inside the ellipse's box but not the ellipse: (2, 2) is about 68 from the centre (50, 50), and
  // the radius is 50.
  EXPECT_EQ(page.At(2, 2), RGB(255, 255, 255)) << "outside the ellipse";
  EXPECT_EQ(page.At(150, 50), RGB(255, 255, 255));
  EXPECT_EQ(page.At(250, 150), 0u) << "the clip was restored";
  EXPECT_EQ(printer.document(), "Chart - Page");
  EXPECT_TRUE(printer.finished());
}

TEST_F(GdiTest, PrinterReachedThroughCreateDcByDriverName) {
  win::test::PrinterOptions o;
  o.width = 40, o.height = 40, o.driver_name = "TESTPRN";
  {
    win::test::RasterPrinter printer(o);
    // The driver is found by name without regard to case, and only while the printer object lives;
    // hence the inner scope, with the DC deleted before it ends.
    HDC p = CreateDC("testprn", "Test Printer", "LPT1:", nullptr);
    ASSERT_TRUE(p);
    // The resolution does not follow the page size: this page is 40 pixels high.
    EXPECT_EQ(GetDeviceCaps(p, LOGPIXELSY), 300);
    DOCINFO di{sizeof(DOCINFO), "doc", nullptr};
    StartDoc(p, &di);
    StartPage(p);
    EndPage(p);
    EndDoc(p);
    EXPECT_EQ(printer.pages().size(), 1u);
    DeleteDC(p);
  }
  EXPECT_FALSE(CreateDC("TESTPRN", "Test Printer", "LPT1:", nullptr)) << "gone with the printer";
  EXPECT_FALSE(CreateIC("/tmp/evil.so", nullptr, nullptr, nullptr));
}

TEST_F(GdiTest, RasterPrinterSwitchesAndFailures) {
  win::test::PrinterOptions o;
  o.width = 50, o.height = 50, o.bitblt = false, o.path_escapes = false, o.fail_end_page = SP_OUTOFDISK;
  win::test::RasterPrinter printer(o);
  HDC p = printer.hdc();
  EXPECT_FALSE(GetDeviceCaps(p, RASTERCAPS) & RC_BITBLT);
  int16_t esc = BEGIN_PATH;
  EXPECT_EQ(Escape(p, QUERYESCSUPPORT, 2, &esc, nullptr), 0);
  DOCINFO di{sizeof(DOCINFO), "x", nullptr};
  StartDoc(p, &di);
  StartPage(p);
  EXPECT_EQ(EndPage(p), SP_OUTOFDISK);
  EXPECT_TRUE(printer.aborted());
  // A second document on the same DC, after the first was aborted. The refusal shows as
  // SP_APPABORT rather than the SP_OUTOFDISK set in the options, and neither attempt leaves a
  // page.
  StartDoc(p, &di);
  SetAbortProc(p, Refuse);
  StartPage(p);
  EXPECT_EQ(EndPage(p), SP_APPABORT);
  EXPECT_TRUE(printer.pages().empty());
}

TEST_F(GdiTest, PaletteDeviceRealisesLogicalPalettes) {
  win::test::PaletteDevice device(16, 16);
  HDC p = device.hdc();
  EXPECT_TRUE(GetDeviceCaps(p, RASTERCAPS) & RC_PALETTE);
  EXPECT_EQ(GetDeviceCaps(p, SIZEPALETTE), 256);
  const COLORREF odd = RGB(10, 200, 30);
  // SetPixel returns the colour really set, so a different answer means the device had to
  // approximate.
  EXPECT_NE(SetPixel(p, 0, 0, odd), odd) << "not a device colour yet";
  // Laid out like a LOGPALETTE with room for two entries, since the declared type has an array of
  // one.
  struct {
    WORD version, count;
    PALETTEENTRY e[2];
  } lp{0x300, 2, {{10, 200, 30, 0}, {90, 40, 250, 0}}};
  HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
  ASSERT_TRUE(pal);
  // Squared distance to entry 1 is 4 + 1 + 25 = 30; entry 0 is 81990 away.
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(88, 41, 255)), 1u);
  HPALETTE old = SelectPalette(p, pal, FALSE);
  EXPECT_EQ(RealizePalette(p), 2u);
  EXPECT_EQ(SetPixel(p, 0, 0, odd), odd);
  EXPECT_EQ(SetPixel(p, 1, 0, PALETTEINDEX(1)), RGB(90, 40, 250));
  // The 20 static system colours plus the two just realised.
  EXPECT_EQ(device.DeviceColors().size(), 22u);
  // A memory DC compatible with the device shows the same colours.
  HDC mem = CreateCompatibleDC(p);
  HBITMAP bm = CreateCompatibleBitmap(p, 4, 4);
  HGDIOBJ old_bm = SelectObject(mem, bm);
  // Not an exact match: it differs from odd by 2, 2 and 3, and the nearest device colour is taken.
  EXPECT_EQ(SetPixel(mem, 0, 0, RGB(12, 198, 33)), odd);
  SelectObject(mem, old_bm);
  DeleteDC(mem);
  DeleteObject(bm);
  // The palette must be out of the DC before it is deleted.
  SelectPalette(p, old, FALSE);
  EXPECT_TRUE(DeleteObject(pal));
}

TEST_F(GdiTest, DibsAndBmpFilesRoundTrip) {
  // A 3x2 4-bit DIB, bottom-up, rows aligned to 32 bits.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[16];
  } info{};
  info.h = BITMAPINFOHEADER{40, 3, 2, 1, 4, BI_RGB, 0, 0, 0, 16, 0};
  info.colors[1] = RGBQUAD{0, 0, 255, 0};  // red
  info.colors[2] = RGBQUAD{255, 0, 0, 0};  // blue
  // Three 4-bit pixels take 12 bits, padded to 4 bytes a row. The high half of a byte is the left
  // pixel: 0x12 0x00 reads 1 2 0, and 0x21 0x20 reads 2 1 2.
  uint8_t bits[8] = {0x12, 0x00, 0, 0, 0x21, 0x20, 0, 0};  // bottom row first
  HBITMAP bm = CreateDIBitmap(dc, &info.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ASSERT_TRUE(bm);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bm);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 255));  // top row: 2 1 2
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 0, 1), RGB(255, 0, 0));  // bottom row: 1 2 0
  EXPECT_EQ(GetPixel(mem, 2, 1), 0u);
  SelectObject(mem, old);
  std::vector<uint8_t> file = win::gdi::BmpFileFromBitmap(bm, 24);
  HBITMAP back = win::gdi::BitmapFromBmpFile(file);
  ASSERT_TRUE(back);
  SelectObject(mem, back);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(mem, 2, 1), 0u);
  SelectObject(mem, old);
  // Truncated or lying files are refused.
  for (size_t cut : {size_t(10), size_t(40), file.size() - 1})
    EXPECT_FALSE(win::gdi::BitmapFromBmpFile(std::span(file.data(), cut))) << cut;
  std::vector<uint8_t> huge = file;
  int32_t w = 1 << 30;
  // The width field is at 14 + 4 = 18. At 24 bits a row of 2^30 pixels needs 3 x 2^30 bytes, more
  // than a signed 32-bit size can hold.
  std::memcpy(huge.data() + 18, &w, 4);
  EXPECT_FALSE(win::gdi::BitmapFromBmpFile(huge));
  EXPECT_FALSE(LoadBitmap(HINSTANCE(), "no such bitmap"));
  // GetDIBits to 4 bits with the fixed 16-colour table.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[16];
  } out{};
  out.h.biSize = 40;
  out.h.biBitCount = 4;
  uint8_t got[8] = {};
  EXPECT_EQ(GetDIBits(dc, bm, 0, 2, got, reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), 2);
  // Rows come bottom first, so byte 4 starts the top row and its high half is the left pixel.
  // Going through the returned table keeps the check independent of which index blue was given.
  RGBQUAD top_left = out.colors[got[4] >> 4];
  EXPECT_EQ(top_left.rgbBlue, 255);
  EXPECT_EQ(top_left.rgbRed, 0);
  DeleteDC(mem);
  DeleteObject(bm);
  DeleteObject(back);
}

TEST_F(GdiTest, PngOfABitmap) {
  std::string path = testing::TempDir() + "gdi_png_test.png";
  ASSERT_TRUE(win::test::SaveBitmapPng(bitmap, path));
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::remove(path.c_str());
}

TEST_F(GdiTest, ScreenDcStaysInsideItsVisibleRegion) {
  std::vector<RECT> dirty;
  // The hook refers to the local vector, so it must be taken off again before this test returns.
  win::gdi::SetScreenDirtyHook([&](const RECT& r) { dirty.push_back(r); });
  win::gdi::Region visible(100, 100, 200, 150);
  visible.Subtract(win::gdi::Region(150, 100, 160, 150));  // a sibling on top
  HDC s = win::gdi::CreateScreenDC(POINT{100, 100}, visible);
  HRGN wide = CreateRectRgn(-50, -50, 500, 500);
  SelectClipRgn(s, wide);  // never beyond the visible region
  DeleteObject(wide);
  RECT all{-1000, -1000, 1000, 1000};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(s, &all, red);
  DeleteObject(red);
  win::gdi::ScreenBits bits = win::gdi::Screen();
  // The stride is in bytes and a pixel takes four. The screen holds 0xRRGGBB, the reverse of a
  // COLORREF, and the mask drops the unused top byte.
  auto at = [&](int x, int y) { return bits.pixels[y * (bits.stride / 4) + x] & 0xFFFFFF; };
  const uint32_t kRed = 0xFF0000;
  EXPECT_EQ(at(100, 100), kRed);
  // Right and bottom edges are exclusive: (199, 149) is the last pixel inside, and y = 150 is
  // already out.
  EXPECT_EQ(at(199, 149), kRed);
  EXPECT_NE(at(155, 120), kRed) << "the sibling's pixels";
  EXPECT_NE(at(99, 120), kRed);
  EXPECT_NE(at(120, 150), kRed);
  ASSERT_FALSE(dirty.empty());
  // The fill asked for x from -900 on the screen; the reported rectangle is cut to what could be
  // painted.
  EXPECT_GE(dirty[0].left, 100);
  EXPECT_LE(dirty[0].right, 200);
  EXPECT_EQ(GetPixel(s, 0, 0), RGB(255, 0, 0)) << "logical (0, 0) is the origin";
  // Replaces origin and visible region on a live DC; the wide clip selected earlier must not let
  // the box grow past the new 10 x 10 area.
  win::gdi::SetScreenDCVisible(s, POINT{0, 0}, win::gdi::Region(0, 0, 10, 10));
  RECT box;
  GetClipBox(s, &box);
  EXPECT_LE(box.right, 10);
  DeleteDC(s);
  win::gdi::SetScreenDirtyHook(nullptr);
}

TEST_F(GdiTest, LoadBitmapFromResources) {
  // A 2x2 monochrome DIB: header, two colours, two rows of 4 bytes (bottom first).
  static unsigned char bytes[40 + 8 + 8] = {};
  BITMAPINFOHEADER h{40, 2, 2, 1, 1, BI_RGB, 8, 0, 0, 2, 0};
  std::memcpy(bytes, &h, 40);
  RGBQUAD white{255, 255, 255, 0};
  std::memcpy(bytes + 44, &white, 4);  // colour 0 black, 1 white
  bytes[48] = 0x40;  // bottom row: black, white
  bytes[52] = 0x80;  // top row: white, black
  // Both entries lead to the same bytes, one by name and one by number 7. They are static because
  // the table stays registered after the test returns.
  static const win::ResourceEntry entries[] = {{2, 0, "CHECKER", 0, sizeof bytes}, {2, 7, nullptr, 0, sizeof bytes}};
  static const win::ResourceTable table{entries, 2, bytes};
  HINSTANCE module(uint16_t(0x7A01));
  ASSERT_TRUE(win::RegisterResourceTable(module, table));
  // The lower-case name has to find "CHECKER", so names match without regard to case.
  for (LPCSTR name : {static_cast<LPCSTR>("checker"), MAKEINTRESOURCE(7)}) {
    HBITMAP bm = LoadBitmap(module, name);
    ASSERT_TRUE(bm);
    BITMAP info;
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    EXPECT_EQ(GetPixel(mem, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mem, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(mem, 0, 1), kBlack);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
  }
  EXPECT_FALSE(LoadBitmap(module, "MISSING"));
}
