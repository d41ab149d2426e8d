/*
 * Feeds Lotus WK1 and WK3 record streams to the importer and compares the resulting cells, table
 * sizes and messages with tables of expected strings. Most tests write a file with Put, import it
 * into the fixture's worksheet and read it back through Cell, which takes a table index because a
 * WK3 file can fill several tables. The two number decoders are also called directly on encoded
 * values. The last test reaches the importers by reloading a linked worksheet.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "DocioTest.h"
#include "DifFixtures.h"
#include "LotusFixtures.h"
#include "docio/WorksheetSection.h"
#include "docio/SheetImport.h"
#include "base/Abort.h"

namespace {

using namespace lotus_fixtures;

class LotusImportTest : public DocioTest {
 protected:
  // "n:<number>" for a number, the text for a text, "-" for an empty cell.
  std::string Cell(int t, int32_t r, int c) const {
    if (WorksheetIsCellEmpty(ws, t, r, c)) return "-";
    double v = 0;
    if (WorksheetCellIsNumeric(ws, t, r, c) && WorksheetGetNumber(ws, t, r, c, &v)) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "n:%.10g", v);
      return buf;
    }
    return Text(t, r, c);
  }
};

TEST_F(LotusImportTest, Wk1Cells) {
  BoxLog boxes;
  ASSERT_EQ(ImportLotusFile(Put("T.WK1", Wk1Fixture()).c_str(), Sheet()), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  const struct {
    int r, c;
    const char* want;
  } cells[] = {{0, 0, "Title"}, {1, 0, "n:1.5"}, {2, 0, "ERR"}, {3, 0, "ERR"}, {4, 0, "n:-5"}, {0, 1, "n:2.5"}};
  for (const auto& e : cells) EXPECT_EQ(Cell(0, e.r, e.c), e.want) << e.r << "," << e.c;
  int32_t rows = 0;
  int16_t columns = 0;
  WorksheetTableSize(ws, 0, &rows, &columns);
  EXPECT_EQ(rows, 5);  // the RANGE's end row 5, less one
  EXPECT_EQ(columns, 2);
}

// The BOF version picks the record set: WKS and WK1 files (0x0404, 0x0406)
// the WK1 records, 0x1000 and up the WK3 ones; records of the other set, as
// any unknown record, are passed over by their length.
TEST_F(LotusImportTest, TheBofVersionPicksTheRecordSet) {
  // The two records aim at different cells, A1 and B1, so the filled one tells which set was read.
  // The WK1 integer 7 is stored as it is; the WK3 value 8 is packed and stands for 4.
  const std::string wk1 = Rec(0x0D, Cell1(0, 0) + U16(7)), wk3 = Rec(0x18, Cell3(0, 0, 1) + U16(8));
  const struct {
    int version;
    const char* a1;
    const char* b1;
  } cases[] = {{0x0404, "n:7", "-"}, {0x0406, "n:7", "-"}, {0x1000, "-", "n:4"}, {0x1003, "-", "n:4"}};
  for (const auto& c : cases) {
    Worksheet* sheet = WorksheetCreate("", kNoDataFile, 1);
    BoxLog boxes;
    ASSERT_EQ(ImportLotusFile(Put("V.WK1", Rec(0x00, U16(c.version) + U16(0)) + wk1 + wk3 + kEof).c_str(), sheet), 1);
    // Cell reads the fixture's ws, so the local worksheet is swapped in for the checks. The second
    // swap must come before the delete, or the fixture's own worksheet would be freed and ws left
    // on the wrong one.
    std::swap(sheet, ws);
    EXPECT_EQ(Cell(0, 0, 0), c.a1) << c.version;
    EXPECT_EQ(Cell(0, 0, 1), c.b1) << c.version;
    std::swap(sheet, ws);
    WorksheetDelete(sheet);
  }
}

TEST_F(LotusImportTest, Wk3CellsDatesAndSheets) {
  BoxLog boxes;
  ASSERT_EQ(ImportLotusFile(Put("T.WK3", Wk3Fixture()).c_str(), Sheet()), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  const struct {
    int t, r, c;
    const char* want;
  } cells[] = {
      {0, 0, 0, "31-Jan-93"}, {0, 0, 1, "n:34000"}, {0, 0, 4, "01/31/93"}, {0, 0, 5, "n:34000"}, {0, 1, 0, "n:10"},
      {0, 1, 1, "n:500"},     {0, 1, 2, "n:-1"},    {0, 1, 3, "left"},     {0, 1, 4, "ERR"},     {0, 1, 5, "NA"},
      {1, 2, 0, "31-Jan-93"}, {0, 3, 0, "n:7"},     {0, 4, 0, "-"},        {0, 4, 1, "ERR"},     {0, 5, 0, "01/31"},
      {0, 5, 1, "31-Jan"},    {0, 5, 2, "Jan-93"},
  };
  for (const auto& e : cells) EXPECT_EQ(Cell(e.t, e.r, e.c), e.want) << e.t << ":" << e.r << "," << e.c;
  EXPECT_EQ(WorksheetTableCount(ws), 2);  // sheet byte 255 names no table
}

TEST_F(LotusImportTest, PackedAndExtendedNumbers) {
  // With bit 0 clear, the other 15 bits are a signed integer: 20 gives 10 and 0xFFFE gives -1.
  // With bit 0 set, bits 1 to 3 choose a scale and the upper 12 bits are the signed count: 19 is
  // 0x13, count 1 at scale 500, and 0xFFF3 is -1 at the same scale, so -500.
  const struct {
    uint16_t encoded;
    double want;
  } small[] = {{20, 10}, {19, 500}, {0xFFFE, -1}, {0x0015, 0.05}, {0x001D, 0.0625}, {0xFFF3, -500}};
  for (const auto& s : small) EXPECT_DOUBLE_EQ(DecodeLotusSmallNumber(s.encoded), s.want) << s.encoded;
  // The bytes run from low to high: eight of mantissa with an explicit leading 1, then sign and
  // exponent with a bias of 16383. 0x3FFF with 0x80 on top is 1.0; 0xC000 with 0xC0 is -(1.5 * 2).
  // 0x4400 is 17408 - 16383 = 1025, past a double's largest exponent of 1023, so the conversion
  // must report failure.
  const uint8_t one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  const uint8_t minus_three[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0xC0};
  const uint8_t huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x44};  // 2^1025
  double v = 0;
  EXPECT_TRUE(LotusExtendedToDouble(one, &v));
  EXPECT_EQ(v, 1.0);
  EXPECT_TRUE(LotusExtendedToDouble(minus_three, &v));
  EXPECT_EQ(v, -3.0);
  EXPECT_FALSE(LotusExtendedToDouble(huge, &v));
}

TEST_F(LotusImportTest, BadStreamsSayErrorImportingAndKeepTheirCells) {
  const std::string bof = Rec(0x00, U16(0x0406));
  const std::string cell = Rec(0x0D, Cell1(0, 0) + U16(9));
  // Each stream fails at a different point, and cell00 shows what had been stored by then. The
  // short INTEGER is a well-formed record, but its body ends after the cell position, so it must
  // fail without storing a number.
  const struct {
    const char* what;
    std::string bytes;
    const char* cell00;
  } cases[] = {
      {"no BOF first", cell + bof + cell + kEof, "-"},
      {"a body cut short", bof + cell + Rec(0x0E, Cell1(1, 0) + Double(1)).substr(0, 9), "n:9"},
      {"a header cut short", bof + cell + "\x01", "n:9"},
      {"no EOF", bof + cell, "n:9"},
      {"an INTEGER body too short for its value", bof + Rec(0x0D, Cell1(0, 0)) + kEof, "-"},
  };
  for (const auto& c : cases) {
    std::string path = Put("BAD.WK1", c.bytes);
    // Without a new worksheet, the 9 from one case could pass for a cell of the next.
    if (ws) WorksheetDelete(ws);
    ws = WorksheetCreate("", kNoDataFile, 1);
    BoxLog boxes;
    EXPECT_EQ(ImportLotusFile(path.c_str(), ws), 0) << c.what;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error importing " + path}) << c.what;
    EXPECT_EQ(Cell(0, 0, 0), c.cell00) << c.what;
  }
}

TEST_F(LotusImportTest, AbortKeepsTheCellsAndSucceeds) {
  std::string bytes = Rec(0x00, U16(0x0406)) + Rec(0x0D, Cell1(0, 0) + U16(1)) + Rec(0x0D, Cell1(1, 0) + U16(2)) + kEof;
  shell::testing::InjectAbortAtPoll(3);  // before the second cell
  BoxLog boxes;
  // An abort is not an error: the result is 1, no box appears and the cell already read stays.
  EXPECT_EQ(ImportLotusFile(Put("A.WK1", bytes).c_str(), Sheet()), 1);
  shell::testing::InjectAbortAtPoll(0);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(Cell(0, 0, 0), "n:1");
  EXPECT_EQ(Cell(0, 1, 0), "-");
}

TEST_F(LotusImportTest, LongLabelsStopAtTheBuffer) {
  // 60,000 characters still fit a 16-bit record length, so the file itself is valid and the limit
  // met here is the importer's text buffer.
  std::string bytes = Rec(0x00, U16(0x0406)) + Rec(0x0F, Cell1(0, 0) + "'" + std::string(60000, 'x')) + kEof;
  ASSERT_EQ(ImportLotusFile(Put("L.WK1", bytes).c_str(), Sheet()), 1);
  EXPECT_EQ(WorksheetGetTextLength(ws, 0, 0, 0), 2051);
}

}  // namespace

namespace {

// A worksheet linked to a DIF (type 2) or Lotus (type 3) file takes its cells
// from the file when reloaded.
TEST_F(LotusImportTest, LinkedWorksheetsReloadFromDifAndLotusFiles) {
  using namespace lotus_fixtures;
  const std::string dif = dif_fixtures::Header("\"\"", 1, 1) + dif_fixtures::kBot + dif_fixtures::Num("4") +
                          dif_fixtures::kEod;
  const std::string wk1 = Rec(0x00, U16(0x0406)) + Rec(0x0D, Cell1(0, 0) + U16(4)) + kEof;
  const struct {
    const char* name;
    uint8_t type;
    std::string bytes;
  } files[] = {{"LINK.DIF", 2, dif}, {"LINK.WK1", 3, wk1}};
  for (const auto& f : files) {
    if (ws) WorksheetDelete(ws);
    ws = WorksheetCreate(Put(f.name, f.bytes).c_str(), f.type, 1);
    BoxLog boxes;
    EXPECT_EQ(ReloadLinkedData(ws), 1) << f.name;
    EXPECT_TRUE(boxes.Texts().empty()) << f.name;
    EXPECT_EQ(Cell(0, 0, 0), "n:4") << f.name;
  }
}

}  // namespace
