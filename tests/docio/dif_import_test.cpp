/*
 * Checks the import of DIF files into a worksheet: how the table gets its size, which line ends
 * are accepted, and what remains after a bad file. The inputs are strings put together from the
 * pieces in dif_fixtures, saved with Put() and imported into a sheet, whose cells are then
 * compared singly or as one dumped text. A failed import returns 0 and shows one message, yet
 * cells stored before the fault stay in the sheet.
 */
#include <string>
#include <vector>

#include "DocioTest.h"
#include "DifFixtures.h"
#include "docio/SheetImport.h"
#include "base/IntlSettings.h"
#include "base/MemoryFile.h"

namespace {

class DifImportTest : public DocioTest {
 protected:
  double Number(int32_t r, int c) const {
    // The odd start value makes a cell without a number fail the caller's comparison as well as
    // the check here.
    double v = -99;
    EXPECT_TRUE(WorksheetGetNumber(ws, 0, r, c, &v)) << r << "," << c;
    return v;
  }
  // Every cell of table 0 as one text, rows on lines, for comparing sheets.
  static std::string Dump(Worksheet* sheet) {
    int32_t rows = 0;
    int16_t columns = 0;
    WorksheetTableSize(sheet, 0, &rows, &columns);
    // The size leads the text, so two sheets with the same filled cells but different extents
    // still compare as different.
    std::string out = std::to_string(rows) + "x" + std::to_string(columns) + "\n";
    for (int32_t r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        char buf[256] = "";
        WorksheetGetText(sheet, 0, r, c, buf, sizeof buf);
        out += std::string(buf) + "|";
      }
      out += "\n";
    }
    return out;
  }
};

using namespace dif_fixtures;

TEST_F(DifImportTest, EmptyTitleSizesRowsByTuplesAndEachBotStartsARow) {
  // The decimal comma set here must not affect the import: the values expected below are still
  // 1.5e10 and -2.25.
  shell::testing::ScopedIntlSettings intl;
  intl.get().decimal_sign = ',';
  intl.get().thousands_sign = '.';
  BoxLog boxes;
  ASSERT_EQ(ImportDifFile(Put("T.DIF", Fixture()).c_str(), Sheet()), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  int32_t rows = 0;
  int16_t columns = 0;
  WorksheetTableSize(ws, 0, &rows, &columns);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(Number(0, 0), 1);
  EXPECT_EQ(Text(0, 0, 1), "abc");
  EXPECT_EQ(Number(0, 2), 1.5e10);
  EXPECT_EQ(Text(0, 1, 0), "x");  // one character: no quotes to drop
  EXPECT_EQ(Number(1, 1), -2.25);
  EXPECT_EQ(Text(0, 1, 2), "");
}

TEST_F(DifImportTest, LineEndsAndTitlesGiveTheSameCells) {
  std::string lf = Header("\"T\"", 4, 3) + kBot + Num("7") + Str("\"a b\"") + kBot + Num("8") + kEod;
  std::string crlf;
  // Each line feed becomes a carriage return and line feed, so both files differ in their line
  // ends alone.
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  Worksheet* a = WorksheetCreate("", kNoDataFile, 1);
  Worksheet* b = WorksheetCreate("", kNoDataFile, 1);
  ASSERT_EQ(ImportDifFile(Put("LF.DIF", lf).c_str(), a), 1);
  ASSERT_EQ(ImportDifFile(Put("CRLF.DIF", crlf).c_str(), b), 1);
  // A title with text: rows by vectors.
  EXPECT_EQ(Dump(a), "4x3\n7|a b||\n8|||\n|||\n|||\n");
  EXPECT_EQ(Dump(a), Dump(b));
  WorksheetDelete(a);
  WorksheetDelete(b);
}

TEST_F(DifImportTest, BadFilesKeepTheirCellsAndSayErrorImporting) {
  struct Case {
    const char* what;
    std::string bytes;
    int result;
  };
  // Only the missing EOD is forgiven. A value needs a BOT before it and its string line after it,
  // and the header needs both TABLE and DATA.
  const Case cases[] = {
      {"no TABLE", Item("VECTORS", "0,1", "\"\"") + kBot + Num("1") + kEod, 0},
      {"no DATA", Item("TABLE", "0,1", "\"\"") + Item("VECTORS", "0,1", "\"\"") + Item("TUPLES", "0,1", "\"\""), 0},
      {"a number before any BOT", Header("\"\"", 1, 1) + Num("1") + kEod, 0},
      {"an item without its string line", Header("\"\"", 1, 1) + kBot + Num("3") + "0,4\n", 0},
      {"no EOD: the end of the file ends it", Header("\"\"", 1, 1) + kBot + Num("3"), 1},
  };
  for (const Case& c : cases) {
    std::string path = Put("BAD.DIF", c.bytes);
    Worksheet* sheet = WorksheetCreate("", kNoDataFile, 1);
    BoxLog boxes;
    EXPECT_EQ(ImportDifFile(path.c_str(), sheet), c.result) << c.what;
    std::vector<std::string> want;
    if (!c.result) want.push_back("Error importing " + path);
    EXPECT_EQ(boxes.Texts(), want) << c.what;
    WorksheetDelete(sheet);
  }
  // The cell before the cut stays.
  BoxLog boxes;
  // The 3 is complete before the cut item "0,4" is met, so it must be in the sheet although the
  // import fails.
  ImportDifFile(Put("CUT.DIF", Header("\"\"", 1, 1) + kBot + Num("3") + "0,4\n").c_str(), Sheet());
  EXPECT_EQ(Number(0, 0), 3);
}

TEST_F(DifImportTest, CountsPastTheSheetOrTheFileDoNotSizeTheTable) {
  // The first count is the largest 32-bit integer, the second is far more than this short file can
  // fill. In both cases the size comes from the single cell present, so the 50 in the header is
  // ignored too.
  for (int count : {2147483647, 20000}) {
    Worksheet* sheet = WorksheetCreate("", kNoDataFile, 1);
    ASSERT_EQ(ImportDifFile(Put("BIG.DIF", Header("\"\"", 50, count) + kBot + Num("1") + kEod).c_str(), sheet), 1);
    int32_t rows = 0;
    int16_t columns = 0;
    WorksheetTableSize(sheet, 0, &rows, &columns);
    EXPECT_EQ(rows, 1) << count;
    EXPECT_EQ(columns, 1) << count;
    WorksheetDelete(sheet);
  }
}

TEST_F(DifImportTest, ALongLineIsCutAndItsRestSkipped) {
  // The rest of an over-long line must not come back as the next line.
  std::string path = Put("L.TXT", std::string(1500, 'a') + "EOD\r\nnext\n\nlast");
  CMemoryFile file(path.c_str());
  char line[1000];
  // The buffer of 1000 keeps 999 characters and a terminating zero. The other 504 of the 1503 are
  // dropped, among them the "EOD" that would look like the end mark if it came back as a line.
  EXPECT_EQ(ReadDifLine(&file, line, sizeof line), 999);
  EXPECT_EQ(std::string(line), std::string(999, 'a'));
  EXPECT_EQ(ReadDifLine(&file, line, sizeof line), 4);
  EXPECT_EQ(std::string(line), "next");
  // An empty line returns 0, just as the end of the file does below, so the return value alone
  // cannot tell them apart.
  EXPECT_EQ(ReadDifLine(&file, line, sizeof line), 0);
  EXPECT_EQ(ReadDifLine(&file, line, sizeof line), 4);
  EXPECT_EQ(ReadDifLine(&file, line, sizeof line), 0);
}

}  // namespace
