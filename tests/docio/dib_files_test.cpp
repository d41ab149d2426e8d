// Gallery previews as packed DIB files: the bytes written for a bitmap
// (padded rows, the fixed colour table, the bits naming its entries), the
// colours read back, and short or damaged files refused.
#include <cstring>
#include <string>

#include "DocioTest.h"
#include "docio/DibFiles.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

// A bitmap in four vertical bands: red, green, blue, grey.
HBITMAP Bands(int w, int h) {
  HBITMAP bm = CreateBitmap(w, h, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bm);
  const COLORREF colors[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(128, 128, 128)};
  for (int i = 0; i < 4; ++i) {
    RECT r{w * i / 4, 0, w * (i + 1) / 4, h};
    HBRUSH b = CreateSolidBrush(colors[i]);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bm;
}

COLORREF PixelOf(HBITMAP bm, int x, int y) {
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bm);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

class DibFilesTest : public DocioTest {
 protected:
  std::string WriteDib(HBITMAP bm, int* result) {
    const std::string path = Dos("p.dib");
    HFILE f = _lcreat(path.c_str(), 0);
    *result = WriteDIBFile(f, bm);
    _lclose(f);
    return Read(Host("p.dib"));
  }
  HBITMAP ReadDib(const std::string& bytes) {
    HFILE f = _lopen(Put("r.dib", bytes).c_str(), OF_READ);
    HBITMAP bm = ReadDIBFile(f);
    _lclose(f);
    return bm;
  }
};

TEST_F(DibFilesTest, APreviewIsItsHeaderTheTableAndPaddedRows) {
  struct Case {
    int w, h;
    size_t bytes;
  } cases[] = {{96, 72, 104 + 3456}, {5, 3, 104 + 4 * 3}, {9, 2, 104 + 8 * 2}};
  for (const Case& c : cases) {
    HBITMAP bm = Bands(c.w, c.h);
    int result = 0;
    const std::string file = WriteDib(bm, &result);
    DeleteObject(bm);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(file.size(), c.bytes) << c.w << " x " << c.h;
    BITMAPINFOHEADER h;
    std::memcpy(&h, file.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biBitCount, 4);
    EXPECT_EQ(h.biSizeImage, c.bytes - 104);
  }
  // The table at 40, blue green red zero: black, red, green, blue, ..., light grey.
  int result = 0;
  HBITMAP bm = Bands(96, 72);
  const std::string file = WriteDib(bm, &result);
  DeleteObject(bm);
  const std::string table(
      "\0\0\0\0"
      "\0\0\xff\0"
      "\0\xff\0\0"
      "\xff\0\0\0"
      "\0\0\x80\0"
      "\0\x80\0\0"
      "\x80\0\0\0"
      "\x80\x80\x80\0"
      "\xff\xff\xff\0"
      "\xff\xff\0\0"
      "\xff\0\xff\0"
      "\0\xff\xff\0"
      "\x80\x80\0\0"
      "\x80\0\x80\0"
      "\0\x80\x80\0"
      "\xc0\xc0\xc0\0",
      64);
  EXPECT_EQ(file.substr(40, 64), table);
  // The first row's bits name the entries: red (1), green (2), blue (3), grey (7).
  EXPECT_EQ(static_cast<uint8_t>(file[104]), 0x11);
  EXPECT_EQ(static_cast<uint8_t>(file[104 + 12]), 0x22);
  EXPECT_EQ(static_cast<uint8_t>(file[104 + 24]), 0x33);
  EXPECT_EQ(static_cast<uint8_t>(file[104 + 36]), 0x77);

  HBITMAP back = ReadDib(file);
  ASSERT_TRUE(back);
  BITMAP info{};
  GetObject(back, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 96);
  EXPECT_EQ(info.bmHeight, 72);
  EXPECT_EQ(PixelOf(back, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(back, 30, 40), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(back, 60, 70), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(back, 90, 0), RGB(128, 128, 128));
  DeleteObject(back);

  // An image size of 0 is computed from the dimensions.
  std::string zero = file;
  std::memset(zero.data() + 20, 0, 4);
  back = ReadDib(zero);
  EXPECT_TRUE(back);
  EXPECT_EQ(PixelOf(back, 5, 5), RGB(255, 0, 0));
  DeleteObject(back);
}

TEST_F(DibFilesTest, ShortOrDamagedFilesGiveNoBitmap) {
  int result = 0;
  HBITMAP bm = Bands(16, 4);
  const std::string file = WriteDib(bm, &result);
  DeleteObject(bm);
  auto with = [&](size_t at, const std::string& bytes) {
    std::string f = file;
    f.replace(at, bytes.size(), bytes);
    return f;
  };
  const std::string cases[] = {
      file.substr(0, 20),                       // inside the header
      file.substr(0, 80),                       // inside the colour table
      file.substr(0, file.size() - 1),          // one byte of the bits missing
      with(14, std::string("\3\0", 2)),         // 3 bits per pixel
      with(4, std::string("\0\0\0\0", 4)),      // no width
      with(32, std::string("\x11\0\0\0", 4)),   // 17 colours for 4 bits
      with(20, std::string("\1\0\0\0", 4)),     // an image smaller than its rows
      with(4, std::string("\xff\xff\0\0", 4)),  // wider than a bitmap may be
      with(16, std::string("\1\0\0\0", 4)),     // compressed
  };
  for (const std::string& c : cases) {
    HBITMAP got = ReadDib(c);
    EXPECT_FALSE(got) << c.size();
    if (got) DeleteObject(got);
  }
}

TEST(PixelRectToTwips, PageTwipsWithYUp) {
  const RECT r = PixelRectToTwips(RECT{0, 0, 100, 100}, 100);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 1440);
  EXPECT_EQ(r.bottom, -1440);
  const RECT s = PixelRectToTwips(RECT{10, 20, 96, 48}, 96);
  EXPECT_EQ(s.left, 150);
  EXPECT_EQ(s.top, -300);
  EXPECT_EQ(s.right, 1440);
  EXPECT_EQ(s.bottom, -720);
}

}  // namespace
