// The filter kit's export filters on their own: a picture written as a BMP
// of its size at 96 dpi holding the pixels the metafile draws, a WMF with
// the placeable header, a picture too big refused, and a file that cannot
// be written leaving the older one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "filters/FilterKit.h"
#include "win/gdi/Dib.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"

namespace {

namespace fs = std::filesystem;
using filters::ConvertEntry;
using filters::FilterFileSpec;
using filters::InitEntry;
using filters::PictureDescriptor;

// Exercises export and import filters through entry points fetched by ordinal from built-in
// modules. SetUp draws one metafile picture and makes a temporary directory, Convert writes a
// picture through an export filter, Import reads a file back through an import filter, and Pixels
// plays a metafile into a bitmap so that two pictures can be compared. The tests check file
// headers, compare round trips, and feed in oversized or damaged input, expecting a result code.
// The last one also exchanges files with ImageMagick and is skipped without it.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

class FilterKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/qdv_filters_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    filters::RegisterFilterKit();
    // 2 x 1 inches: a black rectangle from (144, 144) to (1440, 720) twips, y down.
    HDC mf = CreateMetaFile(nullptr);
    // The anisotropic mode lets both extents be set: 1440 logical units become 96 pixels, so the
    // coordinates below are twips played at 96 dpi. These calls are recorded, so the metafile
    // carries its own mapping wherever it is played.
    SetMapMode(mf, MM_ANISOTROPIC);
    SetWindowExt(mf, 1440, 1440);
    SetViewportExt(mf, 96, 96);
    SelectObject(mf, GetStockObject(BLACK_BRUSH));
    SelectObject(mf, GetStockObject(NULL_PEN));
    Rectangle(mf, 144, 144, 1440, 720);
    picture_ = {CloseMetaFile(mf), 0, 0, 2880, 1440, 1440};
  }
  void TearDown() override {
    DeleteMetaFile(picture_.metafile);
    fs::remove_all(dir_);
  }
  // Runs one export: init must report an export filter and supplies the preferences that convert
  // takes, so it has to come first. The filter's result code goes back unchecked, because some
  // tests expect a refusal.
  int Convert(const char* module, const fs::path& file, const PictureDescriptor& picture) {
    HINSTANCE m = win::LoadBuiltInModule(module);
    // A value below HINSTANCE_ERROR is an error code and not a module handle.
    EXPECT_GE(m.Word(), HINSTANCE_ERROR) << module;
    auto init = win::ProcAddress<InitEntry>(m, MAKEINTRESOURCE(filters::kInitOrdinal));
    auto convert = win::ProcAddress<ConvertEntry>(m, MAKEINTRESOURCE(filters::kConvertOrdinal));
    HGLOBAL prefs;
    EXPECT_EQ(init(2, 0, 0, &prefs, 0, 0), filters::kExportFilter);
    FilterFileSpec spec{};
    std::snprintf(spec.path, sizeof spec.path, "%s", win::HostPath::ToDos(file.string()).c_str());
    int r = convert(&spec, &picture, prefs);
    if (prefs) GlobalFree(prefs);
    FreeLibrary(m);
    return r;
  }
  fs::path dir_;
  PictureDescriptor picture_{};
};

TEST_F(FilterKitTest, ABitmapHoldsThePicturesPixelsAt96Dpi) {
  const fs::path file = dir_ / "out.bmp";
  ASSERT_EQ(Convert("ebbmp9.flt", file, picture_), filters::kFilterOk);
  std::vector<uint8_t> bytes = ReadAll(file);
  HBITMAP bm = win::gdi::BitmapFromBmpFile(bytes);
  ASSERT_TRUE(bm);
  BITMAP info{};
  GetObject(bm, sizeof info, &info);
  // 2880 x 96 / 1440 = 192 pixels across, and 1440 x 96 / 1440 = 96 down.
  EXPECT_EQ(info.bmWidth, 192);  // 2880 twips at 96 dpi
  EXPECT_EQ(info.bmHeight, 96);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bm);
  // The rectangle's interior excludes its right and bottom edges.
  struct Probe {
    int x, y;
    COLORREF c;
  } probes[] = {{9, 9, RGB(255, 255, 255)},
                {10, 10, 0},
                {95, 47, 0},
                {96, 47, RGB(255, 255, 255)},
                {95, 48, RGB(255, 255, 255)},
                {191, 95, RGB(255, 255, 255)}};
  // The rectangle's edges in pixels: 144 twips x 96 / 1440 = 9.6, which lands on 10, while 1440
  // gives 96 and 720 gives 48. So (10, 10) and (95, 47) are its first and last black pixels, and
  // the other probes lie just outside it or in the picture's far corner.
  for (const Probe& p : probes) EXPECT_EQ(GetPixel(dc, p.x, p.y), p.c) << p.x << "," << p.y;
  // The bitmap is selected out first, since GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bm);
  // The bit count stands 14 bytes into the info header, which follows the 14-byte file header; 24
  // fits in its low byte.
  EXPECT_EQ(bytes[28], 24) << "24 bits per pixel unless the preferences say otherwise";
}

TEST_F(FilterKitTest, AMetafileFileHasThePlaceableHeader) {
  const fs::path file = dir_ / "out.wmf";
  ASSERT_EQ(Convert("emwmf9.flt", file, picture_), filters::kFilterOk);
  std::vector<uint8_t> bytes = ReadAll(file);
  // 22 bytes of placeable header and 18 of metafile header, so more than this means that records
  // follow. It also keeps the word reads below inside the file.
  ASSERT_GT(bytes.size(), 22u + 18u);
  auto word = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  // The key 0x9AC6CDD7 is stored low word first.
  EXPECT_EQ(word(0), 0xCDD7);
  EXPECT_EQ(word(2), 0x9AC6);
  // The bounding box's right and bottom, then the units per inch, as given in the picture's
  // descriptor.
  EXPECT_EQ(word(10), 2880);
  EXPECT_EQ(word(12), 1440);
  EXPECT_EQ(word(14), 1440);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten words before it, bytes 0 to 19.
  for (size_t i = 0; i < 20; i += 2) sum ^= word(i);
  EXPECT_EQ(word(20), sum);
  EXPECT_EQ(word(22), 1) << "a memory metafile follows";
}

TEST_F(FilterKitTest, RefusedPicturesAndUnwritableFilesLeaveTheOlderFile) {
  const fs::path file = dir_ / "old.bmp";
  std::ofstream(file) << "older";
  PictureDescriptor huge = picture_;
  // At one unit per inch this is 32767 inches a side, or 32767 x 96 = 3,145,632 pixels at 96 dpi.
  huge.right = 32767, huge.bottom = 32767, huge.unitsPerInch = 1;
  EXPECT_EQ(Convert("ebbmp9.flt", file, huge), filters::kTooBig);
  // The directory "gone" does not exist, so the output file cannot be created.
  EXPECT_EQ(Convert("ebbmp9.flt", dir_ / "gone" / "x.bmp", picture_), filters::kBadFile);
  EXPECT_EQ(ReadAll(file), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r'}));
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "a temporary file was left";
}

}  // namespace

namespace {

// The counterpart of Convert for import filters. On kFilterOk the descriptor holds a metafile that
// the caller must delete.
int Import(const char* module, const fs::path& file, PictureDescriptor* out) {
  HINSTANCE m = win::LoadBuiltInModule(module);
  auto init = win::ProcAddress<InitEntry>(m, MAKEINTRESOURCE(filters::kInitOrdinal));
  auto convert = win::ProcAddress<filters::ImportEntry>(m, MAKEINTRESOURCE(filters::kConvertOrdinal));
  HGLOBAL prefs;
  EXPECT_EQ(init(2, 0, 0, &prefs, 0, 0), filters::kImportFilter) << module;
  FilterFileSpec spec{};
  std::snprintf(spec.path, sizeof spec.path, "%s", win::HostPath::ToDos(file.string()).c_str());
  *out = {};
  int r = convert(HDC(), &spec, out, prefs);
  FreeLibrary(m);
  return r;
}

// The picture's pixels at 96 dpi, row by row.
std::vector<COLORREF> Pixels(const PictureDescriptor& p, int w, int h) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bm = CreateBitmap(w, h, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  RECT all{0, 0, w, h};
  // A bitmap created without bits has undefined contents. The white ground gives pixels the
  // picture leaves unpainted a known value, so that two results can be compared.
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  PlayMetaFile(dc, p.metafile);
  // The play leaves the metafile's mapping on the DC: pixels are read in device units.
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  std::vector<COLORREF> out;
  // Pixel (x, y) ends up at index y * w + x.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  return out;
}

TEST_F(FilterKitTest, ExportedPicturesImportBackEqual) {
  const std::vector<COLORREF> drawn = Pixels(picture_, 192, 96);
  // Index 10 * 192 + 10 is pixel (10, 10), inside the rectangle. Without this check two blank
  // pictures would compare equal and the round trip would prove nothing.
  ASSERT_EQ(drawn[10 * 192 + 10], 0u) << "the rectangle is drawn";
  struct Case {
    const char *out, *in, *name;
    int units;
  } cases[] = {{"ebbmp9.flt", "irbmp9.flt", "a.bmp", 96},
               {"emwmf9.flt", "imwmf9.flt", "a.wmf", 1440},
               {"ebtif9.flt", "irtif9.flt", "a.tif", 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Convert(c.out, dir_ / c.name, picture_), filters::kFilterOk);
    PictureDescriptor back;
    ASSERT_EQ(Import(c.in, dir_ / c.name, &back), filters::kFilterOk);
    EXPECT_EQ(back.unitsPerInch, c.units);
    // The same two inches in the units of each format: 192 pixels for the bitmaps, 2880 twips for
    // the metafile.
    EXPECT_EQ(back.right - back.left, c.units == 96 ? 192 : 2880);
    EXPECT_EQ(Pixels(back, 192, 96), drawn);
    DeleteMetaFile(back.metafile);
  }
}

TEST_F(FilterKitTest, DamagedPictureFilesAreRefused) {
  ASSERT_EQ(Convert("ebbmp9.flt", dir_ / "a.bmp", picture_), filters::kFilterOk);
  ASSERT_EQ(Convert("emwmf9.flt", dir_ / "a.wmf", picture_), filters::kFilterOk);
  ASSERT_EQ(Convert("ebtif9.flt", dir_ / "a.tif", picture_), filters::kFilterOk);
  // A fixed seed makes the same damage on each run, so a failure can be repeated.
  std::mt19937 random(42);
  for (const char* name : {"a.bmp", "a.wmf", "a.tif"}) {
    const std::vector<uint8_t> good = ReadAll(dir_ / name);
    // The character after "a." picks the import filter: b for BMP, w for WMF, otherwise TIFF.
    const char* module = name[2] == 'b' ? "irbmp9.flt" : name[2] == 'w' ? "imwmf9.flt" : "irtif9.flt";
    for (int i = 0; i < 300; ++i) {
      std::vector<uint8_t> bad = good;
      if (i % 3 == 0) bad.resize(random() % bad.size());  // cut short
      // A file cut to length 0 skips this loop; the remainder by its size would be a division by
      // zero.
      for (int k = 0; k < 4 && !bad.empty(); ++k) bad[random() % bad.size()] = static_cast<uint8_t>(random());
      const fs::path file = dir_ / ("bad-" + std::string(name));
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), bad.size());
      PictureDescriptor back;
      int r = Import(module, file, &back);
      // Success is allowed too: damage that only touches pixel values leaves a file that can still
      // be read.
      EXPECT_TRUE(r == filters::kFilterOk || r == filters::kBadFile || r == filters::kTooBig) << r;
      if (r == filters::kFilterOk) {
        if (bad.size() >= 16) Pixels(back, 64, 32);  // played, never past its bytes
        DeleteMetaFile(back.metafile);
      }
    }
  }
}

}  // namespace

namespace {

bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects what the command prints, in pieces of up to 255 characters. If the command cannot be
// started the result is empty, which then fails the comparison in the caller.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// A TIFF other programs read: ImageMagick's identify and compare see the
// picture's size and its pixels; and the TIFF (RGB, palette, grey,
// PackBits) and PCX files (RGB, palette, RGB with alpha) ImageMagick writes
// come in with their pixels.
TEST_F(FilterKitTest, TagImageFilesOtherProgramsReadAndWrite) {
  if (!HaveTool("identify") || !HaveTool("convert") || !HaveTool("compare")) GTEST_SKIP() << "ImageMagick is missing";
  const fs::path tif = dir_ / "out.tif", bmp = dir_ / "out.bmp";
  ASSERT_EQ(Convert("ebtif9.flt", tif, picture_), filters::kFilterOk);
  ASSERT_EQ(Convert("ebbmp9.flt", bmp, picture_), filters::kFilterOk);
  EXPECT_EQ(Output("identify -format '%w %h' '" + tif.string() + "' 2>&1"), "192 96");
  // compare prints its metric on the error stream, hence the redirection. AE counts the pixels
  // that differ, so 0 means the TIFF and the BMP show the same picture.
  EXPECT_EQ(Output("compare -metric AE '" + tif.string() + "' '" + bmp.string() + "' null: 2>&1"), "0");
  // A four-colour source; each written form read back pixel for pixel.
  const fs::path src = dir_ / "src.bmp";
  // One coloured pixel in each corner of a 6 x 4 white image, all different, so a flipped,
  // mirrored or channel-swapped read changes the result.
  ASSERT_EQ(std::system(("convert -size 6x4 xc:white -fill red -draw 'point 0,0' -fill '#00ff00' -draw 'point 5,0' "
                         "-fill blue -draw 'point 0,3' -fill '#808080' -draw 'point 5,3' -depth 8 -type TrueColor "
                         "BMP3:'" +
                         src.string() + "'")
                            .c_str()),
            0);
  struct Case {
    const char* options;
    bool grey, pcx;
  } cases[] = {{"-depth 8 -type TrueColor", false, false},
               {"-depth 8 -type Palette", false, false},
               {"-depth 8 -type Palette -compress RLE", false, false},
               {"-depth 8 -type Grayscale", true, false},
               {"-depth 8 -type TrueColor", false, true},
               {"-depth 8 -type Palette", false, true},
               {"", false, true}};
  PictureDescriptor want;
  // The source goes through the BMP import filter as well, so both sides of the later comparison
  // are drawn by Pixels in the same way.
  ASSERT_EQ(Import("irbmp9.flt", src, &want), filters::kFilterOk);
  const std::vector<COLORREF> source = Pixels(want, 6, 4);
  DeleteMetaFile(want.metafile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path made = dir_ / (c.pcx ? "made.pcx" : "made.tif");
    ASSERT_EQ(std::system(("convert '" + src.string() + "' " + c.options + " '" + made.string() + "'").c_str()), 0);
    PictureDescriptor back;
    ASSERT_EQ(Import(c.pcx ? "irpcx9.flt" : "irtif9.flt", made, &back), filters::kFilterOk);
    EXPECT_EQ(back.right - back.left, 6);
    const std::vector<COLORREF> got = Pixels(back, 6, 4);
    DeleteMetaFile(back.metafile);
    if (c.grey) {
      // Pixel (1, 0) is white in the source and pixel (0, 0) is red. The exact grey that red
      // becomes is ImageMagick's choice, so only its equal red and green parts and its not being
      // white are checked.
      EXPECT_EQ(got[1], RGB(255, 255, 255)) << "white stays white";
      EXPECT_EQ(GetRValue(got[0]), GetGValue(got[0])) << "red as a grey";
      EXPECT_NE(got[0], RGB(255, 255, 255));
    } else {
      EXPECT_EQ(got, source);
    }
  }
  // The last file ImageMagick wrote, damaged: refused or read within its bytes.
  const std::vector<uint8_t> good = ReadAll(dir_ / "made.pcx");
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> bad = good;
    if (i % 3 == 0) bad.resize(random() % bad.size());
    // Up to four overwritten bytes on top of the cut that each third file gets, such as 0, 3 and
    // 6.
    for (int k = 0; k < 4 && !bad.empty(); ++k) bad[random() % bad.size()] = static_cast<uint8_t>(random());
    const fs::path file = dir_ / "bad.pcx";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), bad.size());
    PictureDescriptor back;
    const int r = Import("irpcx9.flt", file, &back);
    EXPECT_TRUE(r == filters::kFilterOk || r == filters::kBadFile || r == filters::kTooBig) << r;
    if (r == filters::kFilterOk) DeleteMetaFile(back.metafile);
  }
}

}  // namespace
