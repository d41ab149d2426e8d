/*
 * Feeds damaged, hand-built and mutated metafiles to PlayMetaFile and checks its result, what was
 * drawn and what state the caller's DC is left in. wmf::Builder makes small pictures with one
 * chosen defect, while SceneBytes supplies a full recording to cut and alter. Both go through
 * Play, which wraps the bytes in a handle for a single playback. One further test passes the
 * recorded scene to an external converter, and the last checks that palette records leave the
 * stock palette alone.
 */
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/win_metafile/Fixture.h"
#include "tests/win_metafile/Scene.h"
#include "tests/win_metafile/Wmf.h"

namespace {

constexpr uint16_t kRectangle = 0x041B, kPolyline = 0x0325, kSaveDc = 0x001E, kRestoreDc = 0x0127,
                   kSetMapMode = 0x0103, kSelectObject = 0x012D, kDeleteObject = 0x01F0,
                   kCreateBrush = 0x02FC, kTextOut = 0x0521;

std::vector<uint8_t> SceneBytes() {
  HDC mdc = CreateMetaFile(nullptr);
  DrawScene(mdc);
  HMETAFILE mf = CloseMetaFile(mdc);
  std::vector<uint8_t> b = wmf::Bytes(mf);
  DeleteMetaFile(mf);
  return b;
}

// Returns what PlayMetaFile reported. The temporary handle is deleted either way, but whatever the
// picture changed on the canvas stays for the next play.
BOOL Play(const MetaTest::Canvas& c, const std::vector<uint8_t>& bytes) {
  HMETAFILE mf = wmf::Block(bytes);
  BOOL ok = PlayMetaFile(c.dc, mf);
  DeleteMetaFile(mf);
  return ok;
}

TEST_F(MetaTest, ABadRecordEndsThePlayAfterWhatCameBefore) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // A black brush, one square drawn, then the bad record, then a second square.
  auto with = [](uint16_t f, std::initializer_list<int> p) {
    wmf::Builder b;
    // Rectangle parameters run bottom, right, top, left, so this is the square (0, 0)-(10, 10),
    // 100 black pixels. The one after the bad record is equally large and lies apart from it.
    b.Add(kCreateBrush, {0, 0, 0, 0}).Add(kSelectObject, {0}).Add(kRectangle, {10, 10, 0, 0});
    b.Add(f, p).Add(kRectangle, {30, 30, 20, 20});
    return b.Finish();
  };
  std::vector<Case> cases = {
      {"a polyline counting more points than it holds", with(kPolyline, {40, 1, 1, 2, 2})},
      {"text longer than its record", with(kTextOut, {30, 0x4141, 0, 0})},
      {"a rectangle short of parameters", with(kRectangle, {1, 2})},
  };
  // A record whose size runs past the end of the bytes.
  std::vector<uint8_t> past = with(kSetMapMode, {1});
  // The header takes 18 bytes, the brush record 14, the select 8 and the first rectangle 14, so
  // this is the low byte of the fourth record's size. It now claims 255 words, far more than are
  // left.
  past[18 + 14 + 8 + 14] = 0xFF;
  cases.push_back({"a record longer than the metafile", past});
  std::vector<uint8_t> small = with(kSetMapMode, {1});
  // Two words are less than the three that size and function need.
  small[18 + 14 + 8 + 14] = 2;
  cases.push_back({"a record shorter than its own head", small});
  for (const Case& k : cases) {
    Canvas c;
    EXPECT_FALSE(Play(c, k.bytes)) << k.what;
    EXPECT_EQ(c.Count(RGB(0, 0, 0)), 100) << k.what << ": the first square only";
  }
  Canvas good;
  // The same picture with that record left intact draws both squares, which shows that the
  // failures above come from the damage alone.
  EXPECT_TRUE(Play(good, with(kSetMapMode, {1})));
  EXPECT_EQ(good.Count(RGB(0, 0, 0)), 200);
}

TEST_F(MetaTest, BadHeadersAndIndexesDrawNothingWrong) {
  Canvas c;
  std::vector<uint8_t> ok = wmf::Builder().Add(kCreateBrush, {0, 0, 0, 0}).Add(kSelectObject, {0}).Finish(1);
  std::vector<uint8_t> type = ok, header = ok;
  type[0] = 7;
  // A header of 200 words would end well beyond these 46 bytes.
  header[2] = 200;
  EXPECT_FALSE(Play(c, type));
  EXPECT_FALSE(Play(c, header));
  EXPECT_FALSE(Play(c, std::vector<uint8_t>(ok.begin(), ok.begin() + 10)));
  // Objects beyond the table, and indexes naming nothing, are passed over.
  std::vector<uint8_t> no_room = wmf::Builder()
                                     .Add(kCreateBrush, {0, 0, 0, 0})
                                     .Add(kSelectObject, {0})
                                     .Add(kSelectObject, {9})
                                     .Add(kDeleteObject, {40000})
                                     .Add(kRectangle, {10, 10, 0, 0})
                                     .Finish(0);
  // With a table of zero slots the brush is never selected, yet the play goes on and succeeds. A
  // 10 by 10 outline has 4 * 10 - 4 = 36 pixels.
  EXPECT_TRUE(Play(c, no_room));
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 36) << "the pen's outline; the white brush stays inside";
}

TEST_F(MetaTest, APictureRestoresOnlyItsOwnSaves) {
  Canvas c;
  SetMapMode(c.dc, MM_TWIPS);
  // This save belongs to the caller and must still be there after the play. It holds MM_TWIPS
  // while the current mode is MM_LOMETRIC, so a restore that went too far would show in the mode.
  SaveDC(c.dc);
  SetMapMode(c.dc, MM_LOMETRIC);
  // Two restores with one save, an absolute restore past it, and a save left open.
  std::vector<uint8_t> b = wmf::Builder()
                               .Add(kSaveDc, {})
                               .Add(kSetMapMode, {MM_HIENGLISH})
                               .Add(kRestoreDc, {0xFFFF})
                               .Add(kRestoreDc, {0xFFFF})
                               .Add(kRestoreDc, {3})
                               .Add(kSaveDc, {})
                               .Add(kSetMapMode, {MM_TEXT})
                               .Finish();
  // 0xFFFF is -1 as a signed word. The first such restore undoes the picture's save; the second
  // and the absolute one have no save of the picture's left to undo, and must not reach the
  // caller's.
  EXPECT_TRUE(Play(c, b));
  EXPECT_EQ(GetMapMode(c.dc), MM_LOMETRIC) << "the open save is closed, the caller's kept";
  EXPECT_TRUE(RestoreDC(c.dc, -1));
  EXPECT_EQ(GetMapMode(c.dc), MM_TWIPS);
}

TEST_F(MetaTest, TruncatedAndMutatedPicturesPlaySafely) {
  std::vector<uint8_t> bytes = SceneBytes();
  Canvas c;
  // Every cut: what is whole is drawn, and the play reports the rest missing.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut));
    // The cut at 0 would give Block an empty vector, so a single zero byte stands in for it.
    if (part.empty()) part.push_back(0);
    EXPECT_FALSE(Play(c, part)) << cut;
  }
  // The seed is fixed, so each run makes the same mutations and a failing round can be repeated.
  std::mt19937 rng(1234);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> m = bytes;
    int changes = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < changes; ++k) {
      size_t at = rng() % m.size();
      // A random byte, one flipped bit, or an extreme value; FF and 00 push sizes, counts and
      // indexes to their limits.
      switch (rng() % 3) {
        case 0: m[at] = static_cast<uint8_t>(rng()); break;
        case 1: m[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        default: m[at] = rng() % 2 ? 0xFF : 0x00; break;
      }
    }
    // The result is ignored, since a changed colour or coordinate can still make a picture that
    // plays to its end.
    Play(c, m);
  }
  SUCCEED() << "no read outside the bytes (the sanitizer watches)";
}

TEST_F(MetaTest, AnIndependentReaderOpensTheRecordedBytes) {
  const char* tool = "/usr/bin/wmf2svg";
  if (std::system((std::string("test -x ") + tool).c_str()) != 0)
    GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed; the check against an independent reader is skipped";
  std::vector<uint8_t> body = SceneBytes();
  // The placeable header: key, no handle, the frame in logical units, units per inch, checksum.
  uint16_t head[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 320, 240, 192, 0, 0, 0};
  // The checksum is the XOR of the ten words before it, so it is worked out after they are filled
  // in.
  for (int i = 0; i < 10; ++i) head[10] ^= head[i];
  // A folder of this run's own: runs side by side must not share the files.
  std::string dir = ::testing::TempDir() + "/qdv-scene-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so dir holds the real path afterwards.
  ASSERT_TRUE(mkdtemp(dir.data())) << dir;
  std::string wmf_path = dir + "/scene.wmf", svg_path = dir + "/scene.svg";
  {
    std::ofstream f(wmf_path, std::ios::binary);
    // Written low byte first by hand, so the file does not depend on the host's byte order.
    for (uint16_t w : head) f.put(static_cast<char>(w & 0xFF)), f.put(static_cast<char>(w >> 8));
    f.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  }
  std::remove(svg_path.c_str());
  std::string cmd = std::string(tool) + " -o '" + svg_path + "' '" + wmf_path + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream svg(svg_path);
  std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("Quarz"), std::string::npos) << "the text arrives";
  EXPECT_NE(text.find("<polygon"), std::string::npos) << "so do the polygons";
  EXPECT_NE(text.find("<image"), std::string::npos) << "and the blits";
  std::filesystem::remove_all(dir);  // with the pictures the reader wrote beside the SVG
}

}  // namespace

namespace {

TEST_F(MetaTest, PaletteRecordsChangeOnlyThePicturesPalette) {
  constexpr uint16_t kCreatePalette = 0x00F7, kSelectPalette = 0x0234, kSetPalEntries = 0x0037,
                     kSetPixel = 0x041F;
  HPALETTE stock(GetStockObject(DEFAULT_PALETTE).value);
  PALETTEENTRY before{};
  // The entry is read before and after, because a stock object is shared and a change to it would
  // outlast this canvas.
  GetPaletteEntries(stock, 1, 1, &before);
  // Entry 1 of the picture's palette becomes red, then a pixel in it.
  std::vector<uint8_t> own = wmf::Builder()
                                 .Add(kCreatePalette, {0x300, 2, 0, 0, 0xFFFF, 0x00FF})
                                 .Add(kSelectPalette, {0})
                                 .Add(kSetPalEntries, {1, 1, 0x00FF, 0x0000})
                                 .Add(kSetPixel, {0x0001, 0x0100, 3, 3})
                                 .Finish(1);
  // The same change without a palette of its own leaves the caller's alone.
  std::vector<uint8_t> theirs = wmf::Builder().Add(kSetPalEntries, {1, 1, 0x00FF, 0x0000}).Finish(1);
  Canvas c;
  // The pixel's colour words 0001 0100 make 0x01000001, which is palette index 1 and not an RGB
  // value. That entry is created white and then set to red, so a red pixel proves the change
  // reached the selected palette.
  EXPECT_TRUE(Play(c, own));
  EXPECT_EQ(GetPixel(c.dc, 3, 3), RGB(255, 0, 0));
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PAL), HGDIOBJ(stock)) << "the picture's palette is gone again";
  EXPECT_TRUE(Play(c, theirs));
  PALETTEENTRY after{};
  GetPaletteEntries(stock, 1, 1, &after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

}  // namespace
