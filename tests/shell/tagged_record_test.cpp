/*
 * Checks the packed record format: an 8-byte header with type, data length and 32-bit value, low
 * byte first, followed by the data. Pack and unpack both return the address after the record, so
 * runs are written and read by feeding that pointer into the next call. Older records with a
 * 4-byte header are converted by calling WidenTaggedRecords twice, first to measure and then to
 * write. The last test covers freeing the two global blocks of a TextData.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/TaggedRecord.h"
#include "win/kernel.h"

TEST(TaggedRecord, PackWritesHeaderAndData) {
  uint8_t buf[32];
  std::memset(buf, 0xEE, sizeof buf);
  EXPECT_EQ(PackTaggedRecord(buf, 9, -2, nullptr, 0), buf + 8);
  // Type in byte 0, length in bytes 2 and 3, value in bytes 4 to 7; -2 is FE FF FF FF. With length
  // 0 the data pointer may be null.
  const uint8_t header[8] = {9, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(buf, header, 8), 0);
  // The byte after the record is untouched.
  EXPECT_EQ(buf[8], 0xEE);

  EXPECT_EQ(PackTaggedRecord(buf, 3, 0x01020304, "abc", 3), buf + 11);
  const uint8_t rec[11] = {3, 0, 3, 0, 4, 3, 2, 1, 'a', 'b', 'c'};
  EXPECT_EQ(std::memcmp(buf, rec, 11), 0);
}

TEST(TaggedRecord, RunAcross64KUnpacksUnchanged) {
  // A run of records laid over the 64 KB mark of one block.
  const DWORD size = 70000;
  HGLOBAL h = GlobalAlloc(GHND, size);
  auto* base = static_cast<uint8_t*>(GlobalLock(h));
  // The records take 208, 209, 210 and 211 bytes. The first ends at 65444 and the second at 65653,
  // so the second lies across the mark at 65536.
  uint8_t* p = base + 65536 - 300;
  uint8_t data[255];
  for (int i = 0; i < 255; ++i) data[i] = static_cast<uint8_t>(i * 7);
  // Multiples of 100000 need more than 16 bits, so a shortened value would show.
  for (int r = 0; r < 4; ++r) p = PackTaggedRecord(p, static_cast<BYTE>(r), r * -100000, data, 200 + r);
  const uint8_t* end = p;
  const uint8_t* q = base + 65536 - 300;
  for (int r = 0; r < 4; ++r) {
    WORD type = 0xFFFF;
    int32_t value = 0;
    uint8_t out[255] = {};
    q = UnpackTaggedRecord(q, end, &type, &value, out, sizeof out);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(type & 0xFF, r);
    EXPECT_EQ(value, r * -100000);
    EXPECT_EQ(std::memcmp(out, data, 200 + r), 0);
  }
  // The reader ends exactly where the writer did, so no record was measured differently.
  EXPECT_EQ(q, end);
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST(TaggedRecord, UnpackRefusesRecordsOutOfBounds) {
  uint8_t rec[8 + 10];
  PackTaggedRecord(rec, 1, 5, "0123456789", 10);
  uint8_t out[16];
  WORD type;
  int32_t value;
  // Cut data, cut header, a buffer too small, a length over 255.
  EXPECT_EQ(UnpackTaggedRecord(rec, rec + 17, &type, &value, out, sizeof out), nullptr);
  EXPECT_EQ(UnpackTaggedRecord(rec, rec + 7, &type, &value, out, sizeof out), nullptr);
  EXPECT_EQ(UnpackTaggedRecord(rec, rec + 18, &type, &value, out, 9), nullptr);
  // The 300 data bytes are present and the output has room for 400, so the length limit is what
  // refuses this record.
  std::vector<uint8_t> big(8 + 300);
  big[2] = 300 & 0xFF;
  big[3] = 300 >> 8;
  std::vector<uint8_t> wide(400);
  EXPECT_EQ(UnpackTaggedRecord(big.data(), big.data() + big.size(), &type, &value, wide.data(), wide.size()),
            nullptr);
  // Exact fits are accepted: the record ends at `end` and its 10 bytes fill the stated buffer
  // size.
  EXPECT_EQ(UnpackTaggedRecord(rec, rec + 18, &type, &value, out, 10), rec + 18);
}

TEST(TaggedRecord, WidenMeasuresAndConvertsAlike) {
  // Two old records (value -1 with 2 bytes, value 300 with none) and 3 stray bytes.
  const uint8_t old[] = {5, 2, 0xFF, 0xFF, 'x', 'y', 6, 0, 0x2C, 0x01, 1, 2, 3};
  // Starts as true to show that the call clears it. Three stray bytes are too few for a 4-byte
  // header, so they are ignored and do not count as truncation.
  bool truncated = true;
  DWORD measured = WidenTaggedRecords(old, sizeof old, nullptr, &truncated);
  // Headers grow from 4 to 8 bytes and the data keeps its size: 8 + 2 for the first record, 8 for
  // the second.
  EXPECT_EQ(measured, 8u + 2 + 8);
  EXPECT_FALSE(truncated);
  std::vector<uint8_t> out(measured);
  EXPECT_EQ(WidenTaggedRecords(old, sizeof old, out.data()), measured);
  WORD type;
  int32_t value;
  uint8_t data[255];
  const uint8_t* p = UnpackTaggedRecord(out.data(), out.data() + out.size(), &type, &value, data, sizeof data);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(type, 5);
  // The 16-bit FF FF is sign-extended; otherwise it would read as 65535.
  EXPECT_EQ(value, -1);
  EXPECT_EQ(std::memcmp(data, "xy", 2), 0);
  p = UnpackTaggedRecord(p, out.data() + out.size(), &type, &value, data, sizeof data);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(type, 6);
  EXPECT_EQ(value, 300);
}

TEST(TaggedRecord, WidenStopsAtTruncatedRecord) {
  // The second record claims 200 data bytes of the 3 that remain.
  const uint8_t old[] = {5, 1, 1, 0, 'a', 7, 200, 0, 0, 'b', 'c', 'd'};
  bool truncated = false;
  DWORD measured = WidenTaggedRecords(old, sizeof old, nullptr, &truncated);
  EXPECT_TRUE(truncated);
  // Just the first record counts, 8 + 1 bytes; nothing of the cut one is converted.
  EXPECT_EQ(measured, 9u);
  std::vector<uint8_t> out(measured);
  EXPECT_EQ(WidenTaggedRecords(old, sizeof old, out.data()), measured);
}

TEST(TextData, FreeReleasesBlocksOnce) {
  size_t before = win::GlobalBlockCount();
  // The structure keeps the two handles as plain words, and zero means no block.
  TextData d{12, 3, GlobalAlloc(GHND, 12).Word(), GlobalAlloc(GHND, 40).Word()};
  FreeTextData(&d);
  EXPECT_EQ(win::GlobalBlockCount(), before);
  EXPECT_EQ(d.length, 0u);
  EXPECT_EQ(d.count2, 0u);
  EXPECT_EQ(d.text, 0);
  EXPECT_EQ(d.runs, 0);
  // The first call zeroed the handles, so a second one finds nothing to free.
  FreeTextData(&d);
  EXPECT_EQ(win::GlobalBlockCount(), before);
}
