/*
 * Exercises CMemoryFile, which holds a file's bytes in one global block and reads, seeks and
 * searches inside it. Patterned files from the fixture are opened by DOS path, and the tests
 * compare bytes, results and the current position, which reads, seeks and finds share. The
 * remaining cases cover a missing file, no path and a failed allocation, where the object must
 * stay usable but report failure.
 */
#include "base/MemoryFile.h"

#include <cstring>
#include <string>
#include <vector>

#include "TempConfig.h"
#include "win/base/Faults.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"

using win::test::MessageBoxRecorder;

namespace {

class MemoryFileTest : public TempConfig {
 protected:
  // A file of `size` bytes, byte i = i % 251, with `tail` at its very end.
  std::string MakeFile(size_t size, const std::string& tail = "") {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    // `tail` must not be longer than `size`: the subtraction would wrap and replace would throw.
    bytes.replace(size - tail.size(), tail.size(), tail);
    std::string host = StartDir() + "/index.dat";
    Write(host, bytes);
    return win::HostPath::ToDos(host);
  }
};

}  // namespace

TEST_F(MemoryFileTest, ReadsAcross64KAndEndsInNul) {
  std::string path = MakeFile(70000);
  CMemoryFile f(path.c_str());
  ASSERT_FALSE(f.failed());
  EXPECT_EQ(f.size(), 70000u);
  // The block is one byte longer than the file, for the closing NUL that size() does not count.
  EXPECT_EQ(GlobalSize(f.handle()), 70001u);
  EXPECT_EQ(f.data()[70000], 0);
  ASSERT_EQ(f.MemoryFileSeek(65530), 1);
  uint8_t buf[20];
  ASSERT_EQ(f.MemoryFileRead(buf, sizeof buf), 1);
  // 65536 % 251 is 25, so an offset that wrapped to 0 at 64K would give 0 there and fail the
  // match.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(buf[i], (65530 + i) % 251) << i;
  EXPECT_EQ(f.position(), 65550u);
}

TEST_F(MemoryFileTest, ReadAndSeekBounds) {
  std::string path = MakeFile(100);
  CMemoryFile f(path.c_str());
  uint8_t buf[64];
  std::memset(buf, 0xEE, sizeof buf);
  ASSERT_EQ(f.MemoryFileSeek(60), 1);
  EXPECT_EQ(f.MemoryFileRead(buf, 41), 0);  // one byte more than remains
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(f.position(), 60u);
  // In 32 bits 60 + 0xFFFFFFF0 wraps to 44, which would pass a plain comparison with the size,
  // 100.
  EXPECT_EQ(f.MemoryFileRead(buf, 0xFFFFFFF0u), 0);  // cannot wrap
  EXPECT_EQ(f.MemoryFileRead(buf, 40), 1);           // exactly what remains
  EXPECT_EQ(buf[39], 99);
  EXPECT_EQ(f.position(), 100u);

  struct Case { int32_t to; int result; DWORD at; };
  // A seek out of range returns 0 but still moves to the nearer end: 101 lands on 100, -1 on 0.
  // Position 100, just past the last byte, is valid.
  const Case cases[] = {{100, 1, 100}, {101, 0, 100}, {0, 1, 0}, {-1, 0, 0}, {50, 1, 50}, {INT32_MAX, 0, 100}};
  for (const Case& k : cases) {
    EXPECT_EQ(f.MemoryFileSeek(k.to), k.result) << k.to;
    EXPECT_EQ(f.position(), k.at) << k.to;
  }
}

TEST_F(MemoryFileTest, FindIgnoresAsciiCase) {
  std::string path = MakeFile(70000, "[Gallery]");
  CMemoryFile f(path.c_str());
  // A successful find leaves the position on the match, so the zero-length find after it returns
  // the same offset.
  EXPECT_EQ(f.MemoryFileFind("[gALLERY]", 9), 70000u - 9);  // at the very end
  EXPECT_EQ(f.MemoryFileFind("[Gallery]", 0), 70000u - 9);  // length 0: unchanged
  f.MemoryFileSeek(70000 - 5);
  EXPECT_EQ(f.MemoryFileFind("ery]", 4), 70000u - 4);
  f.MemoryFileSeek(70000 - 5);
  // The five bytes left, "lery]", match the start of the text, yet the result is the file size,
  // which means not found.
  EXPECT_EQ(f.MemoryFileFind("lery]x", 6), 70000u);  // longer than what remains
}

TEST_F(MemoryFileTest, MissingFileSaysCannotOpen) {
  MessageBoxRecorder rec;
  rec.Answer(IDOK);
  std::string path = win::HostPath::ToDos(StartDir() + "/none.dat");
  CMemoryFile f(path.c_str());
  EXPECT_TRUE(f.failed());
  EXPECT_EQ(f.handle(), HGLOBAL());
  uint8_t b;
  EXPECT_EQ(f.MemoryFileRead(&b, 1), 0);
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_EQ(rec.Boxes()[0].text, "Cannot open " + path);
  EXPECT_EQ(rec.Boxes()[0].style, MB_ICONWARNING);
}

TEST_F(MemoryFileTest, NoPathReadsNothing) {
  CMemoryFile f;
  EXPECT_TRUE(f.failed());
  EXPECT_EQ(f.size(), 0u);
  // Offset 0 is within the empty range, so the seek succeeds even though nothing was loaded.
  EXPECT_EQ(f.MemoryFileSeek(0), 1);
}

TEST_F(MemoryFileTest, NoMemoryForTheBlock) {
  MessageBoxRecorder rec;
  rec.Answer(IDOK);
  std::string path = MakeFile(10);
  // Armed after MakeFile and just before the constructor, so that the allocation that fails is the
  // one for the file's block.
  win::faults::FailNth(win::faults::Kind::Global, 1);
  size_t blocks = win::GlobalBlockCount();
  {
    // The inner scope runs the destructor before the blocks are counted again.
    CMemoryFile f(path.c_str());
    EXPECT_TRUE(f.failed());
  }
  win::faults::Reset();
  EXPECT_EQ(win::GlobalBlockCount(), blocks);
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_EQ(rec.Boxes()[0].text, "Insufficient memory");
}
