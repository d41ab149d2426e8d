/*
 * Checks the stream layer that moves bytes to or from a file or a memory block, or merely counts
 * them, according to the mode passed with each call. File tests open a file of known size into the
 * fixture's stream and watch the platform calls or the messages shown. Memory tests build their
 * own DocStream over a local buffer and follow its next pointer.
 */
#include "docio/DocStream.h"

#include <string>
#include <vector>

#include "DocioTest.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"

using docio::testing::StreamCalls;

namespace {

class DocStreamTest : public DocioTest {
 protected:
  // The file is closed before the base class cleans up; a stream that was never opened has a zero
  // handle and is skipped.
  void TearDown() override {
    if (stream.file) _lclose(stream.file);
    DocioTest::TearDown();
  }
  void OpenFile(const std::string& name, size_t size) {
    std::string path = Put(name, std::string(size, 'q'));
    stream.file = _lopen(path.c_str(), OF_READWRITE);
    ASSERT_NE(stream.file, HFILE_ERROR);
  }
  DocStream stream;
};

// Which platform call moves how many bytes.
TEST_F(DocStreamTest, ReadAndWriteThresholds) {
  OpenFile("s.bin", 70000);
  std::vector<char> buf(40000);
  struct Case { int32_t count; int lread, hread; };
  // The switch to the huge read comes exactly at 30592 bytes. Both reads together take 61183
  // bytes, within the 70000 of the file, so neither comes up short.
  for (Case c : {Case{30591, 1, 0}, Case{30592, 0, 1}}) {
    StreamCalls() = {};
    ASSERT_EQ(StreamRead(&stream, buf.data(), c.count, kStreamFile), 1);
    EXPECT_EQ(StreamCalls().lread, c.lread) << c.count;
    EXPECT_EQ(StreamCalls().hread, c.hread) << c.count;
  }
  // Writing switches at a different size, 32767. The lread and hread fields here hold the counts
  // expected of lwrite and hwrite.
  for (Case c : {Case{32766, 1, 0}, Case{32767, 0, 1}}) {
    StreamCalls() = {};
    ASSERT_EQ(StreamWrite(&stream, buf.data(), c.count, kStreamFile), 1);
    EXPECT_EQ(StreamCalls().lwrite, c.lread) << c.count;
    EXPECT_EQ(StreamCalls().hwrite, c.hread) << c.count;
  }
}

TEST_F(DocStreamTest, ShortReadsShowOneBoxWithTheName) {
  OpenFile("short.qdx", 10);
  stream.name = "C:\\Short.qdx";
  char buf[32];
  BoxLog boxes;
  // Reading nothing succeeds and shows no box, which is why only two are counted below.
  EXPECT_EQ(StreamRead(&stream, buf, 0, kStreamFile), 1);
  EXPECT_EQ(StreamRead(&stream, buf, 11, kStreamFile), 0);
  uint8_t block[8] = {};
  DocStream mem;
  mem.memory = {block, block + sizeof block};
  EXPECT_EQ(StreamRead(&mem, buf, 9, kStreamMemory), 0);
  // A refused read leaves the position where it was, even though 8 of the 9 bytes were available.
  EXPECT_EQ(mem.memory.next, block);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Unexpected end-of-file encountered!\n\nC:\\SHORT.QDX");
  EXPECT_EQ(boxes.Boxes()[1].text, "Unexpected end-of-file encountered!");
}

TEST_F(DocStreamTest, MemoryModeAndCounting) {
  std::vector<uint8_t> block(70000);
  // The period 253 does not divide 65536, so an offset wrapping at 64 KB would show: byte 65536
  // holds 9, while byte 0 holds 0.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i % 253);
  DocStream mem;
  mem.memory = {block.data(), block.data() + block.size()};
  ASSERT_EQ(StreamSeek(&mem, 65530, kStreamMemory), 1);
  uint8_t buf[20];
  ASSERT_EQ(StreamRead(&mem, buf, sizeof buf, kStreamMemory), 1);  // across 64 KB
  for (int i = 0; i < 20; ++i) EXPECT_EQ(buf[i], (65530 + i) % 253) << i;
  EXPECT_EQ(mem.memory.next - block.data(), 65550);
  EXPECT_EQ(StreamSeek(&mem, -1, kStreamMemory), 0);
  // Seeking is relative: a move of 0 succeeds and stays at 65550, and a negative move is refused.
  EXPECT_EQ(StreamSeek(&mem, 0, kStreamMemory), 1);
  EXPECT_EQ(mem.memory.next - block.data(), 65550);
  EXPECT_EQ(StreamWrite(&mem, "ab", 2, kStreamMemory), 1);
  EXPECT_EQ(block[65550], 'a');
  // Counting needs no stream at all, whereas memory mode refuses a null one.
  EXPECT_EQ(StreamWrite(nullptr, "ab", 2, kStreamCount), 1);
  EXPECT_EQ(StreamWrite(nullptr, "ab", 2, kStreamMemory), 0);
  EXPECT_EQ(StreamWrite(&mem, "ab", -1, kStreamMemory), 0);
  DocStream closed;
  EXPECT_EQ(StreamWrite(&closed, "ab", 2, kStreamFile), 0);
}

TEST_F(DocStreamTest, ShortWriteWarnsOfDiskSpace) {
  OpenFile("w.bin", 0);
  BoxLog boxes;
  // The first file write is made to fail, which must give a result of 0 and a single message.
  win::faults::FailNth(win::faults::Kind::FileWrite, 1);
  EXPECT_EQ(StreamWrite(&stream, "abc", 3, kStreamFile), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient disk space for file.");
}

}  // namespace
