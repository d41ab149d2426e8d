#include "docio/WorksheetSection.h"

#include <cstring>
#include <random>
#include <string>

#include "DocioTest.h"
#include "calc/RangeFormulas.h"
#include "calc/SheetVariables.h"
#include "docio/DataFile.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetLinks.h"
#include "sheet/SubHeap.h"
#include "base/HandleList.h"

namespace {

class WorksheetSectionTest : public DocioTest {
 protected:
  // Two tables of cells, a formula over a range, a variable, a style on a
  // block, a column width, an "ERR" text, and a third table with a name and
  // no cells.
  Worksheet* Fixture() {
    Worksheet* s = Sheet();
    WorksheetSetText(s, 0, 0, 0, "Sales");
    WorksheetSetNumber(s, 0, 1, 0, 45.25);
    WorksheetSetNumber(s, 0, 2, 0, -3);
    WorksheetSetText(s, 0, 2, 1, "ERR");
    WorksheetSetNumber(s, 0, 2, 2, -6);
    WorksheetSetNumber(s, 1, 4, 3, 1e300);
    EXPECT_EQ(CompileRangeFormula(s, nullptr, "D1:D3 = A1*2"), 1);
    CellRange r{};
    r.table_count = 1;
    r.first_row = 0;
    r.first_column = 0;
    r.flags = kRangeFormBlock;
    r.row_count = 3;
    r.column_count = 1;
    EXPECT_EQ(DefineSheetVariable(s, "quarter", r), 1);
    EXPECT_TRUE(ApplyCellFormat(s, 0, 0, 2, 0, 2, 3, kPropAlignment));
    EXPECT_TRUE(SetColumnFormatField(s, 0, 1, 1, 2000, kFieldColumnWidth));
    EXPECT_TRUE(WorksheetAddTable(s, 0, 0, nullptr));
    EXPECT_TRUE(SetTableName("Empty one", s, 2));
    return s;
  }
  static std::string Bytes(const Worksheet* w, bool cells = true) {
    int32_t size = 0;
    EXPECT_EQ(SerializeWorksheet(nullptr, w, &size, kStreamCount, cells), 1);
    std::string out(static_cast<size_t>(size), '\0');
    DocStream s;
    s.memory = {reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<uint8_t*>(out.data()) + size};
    EXPECT_EQ(SerializeWorksheet(&s, w, &size, kStreamMemory, cells), 1);
    EXPECT_EQ(s.memory.next, s.memory.end);
    return out;
  }
  static int ReadBytes(Worksheet* w, std::string bytes) {
    DocStream s;
    s.memory = {reinterpret_cast<uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(bytes.data()) + bytes.size()};
    return DeserializeWorksheet(w, &s, kStreamMemory);
  }
  static int32_t Pair(const std::string& b, int at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
};

// The header's pairs and the cell records as laid out, then the same bytes
// again from the copy.
TEST_F(WorksheetSectionTest, RoundTripsEveryPartByteForByte) {
  std::string bytes = Bytes(Fixture());
  EXPECT_EQ(Pair(bytes, 0), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(bytes[8], 3);                   // table count, the empty named table included
  EXPECT_EQ(static_cast<uint8_t>(bytes[9]), kNoDataFile);
  EXPECT_EQ(Pair(bytes, 468), 1);           // one variable
  EXPECT_EQ(Pair(bytes, 472), 146);
  EXPECT_EQ(Pair(bytes, 476), 1);           // one range formula
  EXPECT_EQ(Pair(bytes, 548), 0);           // no overlays without a data file
  EXPECT_EQ(Pair(bytes, 564), 2);           // text cells: "ERR" (row 2) first, then "Sales"
  EXPECT_EQ(Pair(bytes, 568), 11 + 4 + 11 + 6);
  EXPECT_GE(Pair(bytes, 572), 3);           // number cells, formula results among them
  const size_t texts = bytes.size() - Pair(bytes, 572 + 4) - Pair(bytes, 568);
  const char first_text[] = "\x00\x02\x00\x00\x00\x01\x00\x00\x00\x04\x00" "ERR";
  EXPECT_EQ(bytes.substr(texts, sizeof first_text), std::string(first_text, sizeof first_text));
  // Numbers: the last row first, inside it the last column first.
  const size_t numbers = bytes.size() - Pair(bytes, 572 + 4);
  const double minus6 = -6;
  EXPECT_EQ(bytes.substr(numbers, 9), std::string("\x00\x02\x00\x00\x00\x02\x00\x00\x00", 9));
  EXPECT_EQ(bytes.substr(numbers + 9, 8), std::string(reinterpret_cast<const char*>(&minus6), 8));

  Worksheet* copy = CopyWorksheet(ws);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Bytes(copy), bytes);
  char name[128] = "";
  GetTableName(copy, 2, name, sizeof name);
  EXPECT_STREQ(name, "Empty one");
  WorksheetDelete(copy);
}

// Saved without its cells, a linked worksheet gets them from its data file
// when read from disk, not when read from memory; a missing file is asked
// about and No keeps what the section held.
TEST_F(WorksheetSectionTest, LinkedWorksheetReloadsFromItsDataFileOnlyFromDisk) {
  std::string dat = Put("Link Data.dat", "1 2\r\n7 8 \r\n");
  Worksheet* s = Sheet();
  WorksheetSetPath(s, dat.c_str());
  WorksheetSetFileType(s, 0);
  WorksheetSetNumber(s, 0, 0, 0, 99);
  WorksheetSetOverlayNumber(s, 0, 0, 1, 5);
  std::string bytes = Bytes(s, false);
  EXPECT_EQ(Pair(bytes, 564), 0);
  EXPECT_EQ(Pair(bytes, 572), 0);
  EXPECT_EQ(Pair(bytes, 556), 1);  // the overlay number

  Worksheet* mem = WorksheetCreate("", kNoDataFile, 1);
  ASSERT_EQ(ReadBytes(mem, bytes), 1);
  EXPECT_TRUE(WorksheetIsCellEmpty(mem, 0, 0, 0));
  WorksheetDelete(mem);

  Write(Host("section.bin"), bytes);
  Worksheet* disk = WorksheetCreate("", kNoDataFile, 1);
  DocStream f;
  f.file = _lopen(Dos("section.bin").c_str(), OF_READ);
  ASSERT_EQ(DeserializeWorksheet(disk, &f, kStreamFile), 1);
  double v = 0;
  EXPECT_TRUE(WorksheetGetNumber(disk, 0, 0, 0, &v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(WorksheetGetNumber(disk, 0, 0, 1, &v));  // the overlay over the file's 8
  EXPECT_EQ(v, 5);

  std::filesystem::remove(Host("Link Data.dat"));
  _llseek(f.file, 0, 0);
  BoxLog boxes;
  boxes.Answer(IDNO);
  EXPECT_EQ(DeserializeWorksheet(disk, &f, kStreamFile), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Cannot open " + dat + "\nEnter new file spec?");
  _lclose(f.file);
  WorksheetDelete(disk);
}

// A table name's stored length: 0 to 128 read, 129 refused.
TEST_F(WorksheetSectionTest, TableNameLengths) {
  std::string name(127, 'n');
  ASSERT_TRUE(SetTableName(name.c_str(), Sheet(), 0));
  std::string bytes = Bytes(ws);
  const size_t head = bytes.find(name) - 18;
  ASSERT_EQ(static_cast<uint8_t>(bytes[head + 16]), 128);
  for (int length : {128, 129}) {
    std::string b = bytes;
    b[head + 16] = static_cast<char>(length);
    Worksheet* w = WorksheetCreate("", kNoDataFile, 1);
    BoxLog boxes;
    EXPECT_EQ(ReadBytes(w, b), length == 128 ? 1 : 0) << length;
    EXPECT_EQ(boxes.Boxes().size(), length == 128 ? 0u : 1u) << length;
    WorksheetDelete(w);
  }
}

// Every truncation and fixed-seed mutants of the fixture: each failed read
// shows its box; nothing reads past the bytes (the
// sanitizers watch), nothing leaks.
TEST_F(WorksheetSectionTest, DamagedSectionsFailCleanly) {
  const std::string bytes = Bytes(Fixture());
  auto read = [&](const std::string& b) {
    Worksheet* w = WorksheetCreate("", kNoDataFile, 1);
    BoxLog boxes;
    int ok = ReadBytes(w, b);
    // A formula over a range too large for memory is kept after its box.
    EXPECT_LE(boxes.Boxes().size(), ok ? 1u : 2u);
    if (!ok) {
      EXPECT_GE(boxes.Boxes().size(), 1u);
    }
    WorksheetDelete(w);
    return ok;
  };
  for (size_t n = 0; n < bytes.size(); n += 7) EXPECT_EQ(read(bytes.substr(0, n)), 0) << n;
  std::mt19937 rng(19);
  for (int i = 0; i < 2000; ++i) {
    std::string b = bytes;
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = rng() % b.size();
      switch (rng() % 3) {
        case 0: b[at] = static_cast<char>(rng()); break;           // scrambled
        case 1: b.insert(at, std::string(1 + rng() % 40, 'x')); break;  // inflated
        default: b.erase(at, 1 + rng() % 40); break;                 // shortened
      }
    }
    SCOPED_TRACE(i);
    read(b);
  }
}

// A link record keeps its range, names, type, mode and timeout through the
// section; the conversation, pointers, string and data handles and the
// transaction state are written as 0. Read back, the table reaches the
// range's far corner and exactly the range's cells are marked linked. A link
// that cannot be kept ends the list without failing the section.
TEST_F(WorksheetSectionTest, LinksKeepTheirRecordWithoutRuntimeFields) {
  Worksheet* s = Sheet();
  WorksheetSetNumber(s, 0, 0, 0, 7);
  uint8_t link[354] = {};
  auto put32 = [&](int at, uint32_t v) { std::memcpy(link + at, &v, 4); };
  put32(0, 0xAAAAAAAA);   // the worksheet
  CellRange range{};
  range.table_count = 1, range.first_row = 1, range.first_column = 1, range.row_count = 2, range.column_count = 2;
  std::memcpy(link + 4, &range, sizeof range);
  put32(22, 0xBBBBBBBB);  // the document active when pasted
  link[26] = 3;
  std::strcpy(reinterpret_cast<char*>(link + 28), "Calc");
  std::strcpy(reinterpret_cast<char*>(link + 108), "prices.xls");
  std::strcpy(reinterpret_cast<char*>(link + 188), "R1C1:R2C2");
  link[308] = 1;
  for (int at = 310; at < 336; at += 4) put32(at, 0x01020304);  // conversation, handles, last result
  put32(336, 3000);
  link[340] = 0xB0, link[341] = 0x20, link[346] = 1, link[348] = 0x24, link[349] = 0x80;
  const uint16_t item = SubHeapAlloc(s->sub_heap, 0, sizeof link);
  std::memcpy(SubHeapLock(s->sub_heap, item), link, sizeof link);
  SubHeapUnlock(s->sub_heap, item);
  ASSERT_TRUE(HandleListAppend(&s->links, HGLOBAL(item)));

  const std::string b = Bytes(s);
  EXPECT_EQ(Pair(b, 492), 1);
  EXPECT_EQ(Pair(b, 496), 354);
  std::string want(reinterpret_cast<const char*>(link), sizeof link);
  const std::pair<int, int> runtime[] = {{0, 4}, {22, 4}, {310, 26}, {340, 10}};
  for (auto [at, n] : runtime) want.replace(size_t(at), size_t(n), std::string(size_t(n), '\0'));
  ASSERT_GE(b.size(), 612u + 354u);
  EXPECT_EQ(b.substr(612, 354), want);

  Worksheet* back = WorksheetCreate("", kNoDataFile, 1);
  ASSERT_EQ(ReadBytes(back, b), 1);
  ASSERT_EQ(HandleListCount(back->links), 1);
  const uint16_t read = HandleListItem(back->links).Word();
  EXPECT_EQ(std::string(static_cast<const char*>(SubHeapLock(back->sub_heap, read)), 354), want);
  SubHeapUnlock(back->sub_heap, read);
  EXPECT_GE(back->tables[0].rows, 3);
  EXPECT_GE(back->tables[0].columns, 3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(CellIsLinked(back, 0, r, c), r >= 1 && r <= 2 && c >= 1 && c <= 2) << r << "," << c;
  // Written again it is the same section.
  EXPECT_EQ(Bytes(back), b);

  // A first link whose range the table cannot reach ends the list there.
  std::string two = b;
  CellRange far = range;
  far.first_row = kMaxRow - 1, far.column_count = 2000;
  std::memcpy(&two[612 + 4], &far, sizeof far);
  two.insert(612 + 354, b.substr(612, 354));
  const std::pair<int, int32_t> pairs[] = {{0, int32_t(b.size() + 354)}, {492, 2}, {496, 708}};
  for (auto [at, v] : pairs) std::memcpy(&two[size_t(at)], &v, 4);
  Worksheet* cut = WorksheetCreate("", kNoDataFile, 1);
  BoxLog boxes;
  EXPECT_EQ(ReadBytes(cut, two), 1);
  EXPECT_EQ(HandleListCount(cut->links), 0);
  double v = 0;
  EXPECT_TRUE(WorksheetGetNumber(cut, 0, 0, 0, &v));
  EXPECT_EQ(v, 7);
  WorksheetDelete(cut);
  WorksheetDelete(back);
}

// A range snapshot keeps the cells inside the range and the formulas and
// links overlapping it; restoring clears the range and puts them back,
// leaving cells outside as they are. An empty range needs no block, and
// restoring it only clears.
TEST_F(WorksheetSectionTest, RangeSnapshotsRestoreTheirRange) {
  Worksheet* s = Fixture();  // A1 "Sales", A2 45.25, A3 -3, B3 "ERR", C3 -6, D1:D3 = A1*2
  CellRange a1b3{};
  a1b3.table_count = 1, a1b3.row_count = 3, a1b3.column_count = 2;
  SheetRangeSnapshot snap;
  ASSERT_EQ(SnapshotSheetRange(&snap, s, a1b3), 1);
  EXPECT_EQ((std::vector<int32_t>(snap.counts, snap.counts + 6)), (std::vector<int32_t>{0, 0, 0, 0, 2, 2}));
  ASSERT_TRUE(snap.block);
  WorksheetSetNumber(s, 0, 0, 0, 99);    // A1 overwritten
  WorksheetClearCell(s, 0, 2, 1);        // B3 cleared
  WorksheetSetText(s, 0, 1, 1, "new");   // B2 filled
  WorksheetSetNumber(s, 0, 2, 2, 12);    // C3, outside, changed
  ASSERT_EQ(RestoreSheetRangeSnapshot(s, snap), 1);
  EXPECT_EQ(Text(0, 0, 0), "Sales");
  EXPECT_EQ(Text(0, 2, 1), "ERR");
  EXPECT_EQ(Text(0, 1, 1), "");
  double v = 0;
  EXPECT_TRUE(WorksheetGetNumber(s, 0, 1, 0, &v));
  EXPECT_EQ(v, 45.25);
  EXPECT_TRUE(WorksheetGetNumber(s, 0, 2, 2, &v));
  EXPECT_EQ(v, 12);
  FreeSheetRangeSnapshot(&snap);

  // The formula column: its formula goes with the snapshot and comes back.
  CellRange d2{};
  d2.table_count = 1, d2.first_row = 1, d2.first_column = 3, d2.row_count = 1, d2.column_count = 1;
  ASSERT_EQ(SnapshotSheetRange(&snap, s, d2), 1);
  EXPECT_EQ(snap.counts[0], 1);
  ASSERT_EQ(RestoreSheetRangeSnapshot(s, snap), 1);
  EXPECT_EQ(s->range_formulas.size(), 1u);
  EXPECT_TRUE(CellInRangeFormula(s, 0, 0, 3));
  FreeSheetRangeSnapshot(&snap);

  CellRange empty{};
  empty.table_count = 1, empty.first_row = 40, empty.row_count = 2, empty.column_count = 2;
  ASSERT_EQ(SnapshotSheetRange(&snap, s, empty), 1);
  EXPECT_FALSE(snap.block);
  WorksheetSetNumber(s, 0, 40, 0, 5);
  ASSERT_EQ(RestoreSheetRangeSnapshot(s, snap), 1);
  EXPECT_FALSE(WorksheetGetNumber(s, 0, 40, 0, &v));
  FreeSheetRangeSnapshot(&snap);
}

}  // namespace
