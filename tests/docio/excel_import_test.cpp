/*
 * Builds small Excel streams record by record as byte strings, imports them through a real file
 * and checks the cells, formats, styles and named ranges that reach the worksheet. Bytes go
 * through Import, which writes T.XLS and replaces the shared ws, and come back through Cell, which
 * turns a cell into a short string for the tables of expected values. Import also leaves the
 * file's name in path, which the error tests need for their message text. A BoxLog stands before
 * the import whose message boxes it is to record.
 */
#include <string>
#include <vector>

#include "DocioTest.h"
#include "ExcelFixtures.h"
#include <cstring>

#include "base/Abort.h"
#include "base/HandleList.h"
#include "calc/SheetVariables.h"
#include "docio/SheetImport.h"
#include "docio/WorksheetSection.h"
#include "sheet/CellFormat.h"
#include "sheet/NumberFormat.h"
#include "win/test/Watchdog.h"

namespace {

using namespace excel_fixtures;

class ExcelImportTest : public DocioTest {
 protected:
  // "n:<number>" for a number, the text for a text, "-" for an empty cell.
  std::string Cell(int32_t r, int c) const {
    // Emptiness is asked first, so an empty cell gives "-" without reaching the lookups below. A
    // numeric cell whose value cannot be fetched falls through to its text.
    if (WorksheetIsCellEmpty(ws, 0, r, c)) return "-";
    double v = 0;
    if (WorksheetCellIsNumeric(ws, 0, r, c) && WorksheetGetNumber(ws, 0, r, c, &v)) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "n:%.10g", v);
      return buf;
    }
    return Text(0, r, c);
  }
  int Import(const std::string& bytes) {
    // Starting from a new worksheet keeps one case's cells from answering for the next, so tests
    // can call this in a loop.
    if (ws) WorksheetDelete(ws);
    ws = WorksheetCreate("", kNoDataFile, 1);
    path = Put("T.XLS", bytes);
    return ImportExcelFile(path.c_str(), ws);
  }
  std::string path;
};

struct Want {
  int r, c;
  const char* want;
};

TEST_F(ExcelImportTest, Biff4CellsFormatsAndFormulaResults) {
  BoxLog boxes;
  ASSERT_EQ(Import(Biff4Fixture()), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  const Want cells[] = {
      {0, 0, "1/31/93"}, {0, 1, "n:34000"}, {0, 2, "18:00"}, {1, 0, "n:769"}, {1, 1, "n:7.69"}, {1, 2, "n:1"},
      {2, 0, "biff5"},   {3, 0, "#DIV/0!"}, {3, 1, "#NULL!"}, {3, 2, "n:1"},   {4, 0, "sum"},    {4, 1, "n:2.5"},
      {4, 2, "ERR"},     {4, 3, "n:1"},     {5, 0, "-"},
  };
  for (const auto& e : cells) EXPECT_EQ(Cell(e.r, e.c), e.want) << e.r << "," << e.c;
  int32_t rows = 0;
  int16_t columns = 0;
  // Row 5 is empty in the table above yet counts: the size follows the declared dimensions, not
  // the last filled cell.
  WorksheetTableSize(ws, 0, &rows, &columns);
  EXPECT_EQ(rows, 6);  // DIMENSIONS' last row + 1
  EXPECT_EQ(columns, 4);
}

TEST_F(ExcelImportTest, Biff2CellsAndStringResults) {
  ASSERT_EQ(Import(Biff2Fixture()), 1);
  const Want cells[] = {{0, 0, "n:65535"}, {0, 1, "n:-2.25"}, {1, 0, "hello"}, {1, 1, "n:1"},
                        {1, 2, "#N/A"},    {2, 0, "text"},    {2, 1, "n:4.5"}};
  for (const auto& e : cells) EXPECT_EQ(Cell(e.r, e.c), e.want) << e.r << "," << e.c;
}

TEST_F(ExcelImportTest, DateModeAndFormatListEdges) {
  // This format takes place 0 in the list, so the XF naming format 1 still finds m/d/yy. Were it
  // dropped for its length, the date would not be found there.
  const std::string long_format = Format4(0, std::string(130, '0'));
  const struct {
    const char* what;
    std::string bytes;
    const char* cell00;
  } cases[] = {
      {"1904 dates", Bof4() + Rec(0x0022, U16(1)) + Biff4Lists() + Number(0, 0, 2, 34000) + kEof, "2/1/97"},
      {"an XF past the list", Bof4() + Biff4Lists() + Number(0, 0, 99, 34000) + kEof, "n:34000"},
      {"an XF naming no format", Bof4() + Format4(0, "General") + Xf4(7) + Number(0, 0, 0, 34000) + kEof, "n:34000"},
      {"a long format keeps its place", Bof4() + long_format + Format4(1, "m/d/yy") + Xf4(1) + Number(0, 0, 0, 34000) + kEof,
       "1/31/93"},
      {"a BIFF3 XF", Bof3() + Rec(0x001E, char(6) + std::string("m/d/yy")) +
                         Rec(0x0243, std::string(1, '\0') + '\0' + std::string(10, '\0')) +
                         Rec(0x0203, Cell3(0, 0, 0) + Double(34000)) + kEof,
       "1/31/93"},
  };
  // Serial 34000 is 1/31/93 counted from 1900; the 1904 system lies 1462 days later, which gives
  // 2/1/97. An XF index (99) or format index (7) past its list leaves a plain number and does not
  // fail the import.
  for (const auto& c : cases) {
    ASSERT_EQ(Import(c.bytes), 1) << c.what;
    EXPECT_EQ(Cell(0, 0), c.cell00) << c.what;
  }
}

TEST_F(ExcelImportTest, FormatClasses) {
  // The classes are 1 plain, 2 currency, 3 date, 4 time, 5 percent, 6 fraction and 7 exponent. In
  // the last five rows letters that are quoted, escaped, bracketed or after an underscore must not
  // make a date, while the bare yy does.
  const struct {
    const char* text;
    int want;
  } formats[] = {
      {"General", 1},      {"0.00", 1},       {"m/d/yy", 3},      {"d-mmm-yy", 3},         {"h:mm AM/PM", 4},
      {"mm:ss", 4},        {"$#,##0.00", 2},  {"0%", 5},          {"0.00E+00", 7},         {"# ?/?", 6},
      {"0.0\" mm\"", 1},   {"0\\m", 1},       {"[Magenta]0.00", 1}, {"0_m", 1},             {"\"Year\" yy", 3},
  };
  for (const auto& f : formats) EXPECT_EQ(ClassifyNumberFormat(f.text), f.want) << f.text;
}

TEST_F(ExcelImportTest, FormatsAndStylesJoinTheWorksheetLists) {
  // Read as little-endian words, 0xA53B at byte 4 gives its top twelve bits, 0xA53, to the word at
  // byte 2, which becomes 0xA537. Its low nibble 0xB stays in byte 4, and byte 5 ends as 0xFC. The
  // remaining bytes pass unchanged.
  const uint8_t biff3[12] = {0x05, 0x02, 0xFF, 0xFF, 0x3B, 0xA5, 1, 2, 3, 4, 5, 6};
  const uint8_t want[12] = {0x05, 0x02, 0x37, 0xA5, 0x0B, 0xFC, 1, 2, 3, 4, 5, 6};
  uint8_t out[12];
  ConvertBiff3Xf(biff3, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 12), std::vector<uint8_t>(want, want + 12));
  ASSERT_EQ(Import(Bof3() + Rec(0x001E, char(6) + std::string("m/d/yy")) +
                   Rec(0x0243, std::string(reinterpret_cast<const char*>(biff3), 12)) + kEof), 1);
  const int formats = HandleListCount(ws->number_formats), styles = CellStyleCount(ws);
  ASSERT_GE(formats, 1);
  ASSERT_GE(styles, 1);
  NumberFormat f;
  ASSERT_TRUE(NumberFormatListGet(ws->number_formats, formats - 1, &f));
  EXPECT_STREQ(f.template_text, "m/d/yy");
  CellStyle style;
  GetCellStyle(ws, styles - 1, &style);
  EXPECT_EQ(std::memcmp(&style, want, 12), 0);
}

TEST_F(ExcelImportTest, RkValues) {
  // Bit 1 marks a signed 30-bit integer, otherwise the upper 30 bits are the top of a double; bit
  // 0 divides by 100. So 3078 = 769 * 4 + 2 gives 769, and 3079 gives 7.69.
  const struct {
    uint32_t rk;
    double want;
  } values[] = {{3078, 769}, {3079, 7.69}, {0x3FF00000, 1.0}, {0x3FF00001, 0.01}, {0xFFFFFFFE, -1}, {0xC0040000, -2.5}};
  for (const auto& v : values) EXPECT_DOUBLE_EQ(DecodeRkValue(v.rk), v.want) << v.rk;
}

TEST_F(ExcelImportTest, NamesBecomeVariablesWithTheirAbsoluteBits) {
  // $B$2, then C$3:$D5 (bit 14 relative column, bit 15 relative row).
  const std::string cell = "\x24" + U16(1) + char(1);
  // The corners are rows 2 and 4, columns 2 and 3, hence 4 - 2 + 1 = 3 rows and 2 columns. The
  // relative bits leave just the first row and the last column absolute.
  const std::string area = "\x25" + U16(2 | 0x4000) + U16(4 | 0x8000) + char(2) + char(3);
  const std::string hidden = Rec(0x0218, U16(0x20) + char(0) + char(1) + U16(4) + "H" + cell);
  ASSERT_EQ(Import(Bof4() + Name("T1B2", cell) + Name("Block", area) + hidden + Name("Const", "\x1E\x01\x00") + kEof), 1);
  CellRange r{};
  ASSERT_TRUE(GetSheetVariableRange(ws, "T1B2", &r));
  EXPECT_EQ(int(r.first_row), 1);
  EXPECT_EQ(int(r.first_column), 1);
  EXPECT_EQ(int(r.row_count), 1);
  EXPECT_EQ(int(r.column_count), 1);
  EXPECT_EQ(int(r.flags), kRangeFormCell);
  ASSERT_TRUE(GetSheetVariableRange(ws, "Block", &r));
  EXPECT_EQ(int(r.first_row), 2);
  EXPECT_EQ(int(r.first_column), 2);
  EXPECT_EQ(int(r.row_count), 3);
  EXPECT_EQ(int(r.column_count), 2);
  EXPECT_EQ(int(r.flags), kRangeIsRange | kRangeFirstTableAbs | kRangeLastTableAbs | kRangeFirstRowAbs | kRangeLastColumnAbs);
  EXPECT_FALSE(GetSheetVariableRange(ws, "H", &r));
  EXPECT_FALSE(GetSheetVariableRange(ws, "Const", &r));
}

// 65,000 names are more than the handles can hold: those that fit are found
// at once each, and running out says so once.
TEST_F(ExcelImportTest, ManyNamesImportQuicklyWithOneBoxWhenMemoryRunsOut) {
  win::test::Watchdog dog(20);
  std::string book = Bof4();
  const std::string cell = "\x24" + U16(1) + char(1);
  char name[16];
  for (int i = 0; i < 65000; ++i) {
    std::snprintf(name, sizeof name, "N%05d", i);
    book += Name(name, cell);
  }
  book += Number(0, 0, 0, 7) + kEof;
  BoxLog boxes;
  Import(book);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0].rfind("Insufficient memory", 0), 0u) << boxes.Texts()[0];
  // The number record follows the names, so finding it shows that the import went on after memory
  // ran out.
  EXPECT_EQ(Cell(0, 0), "n:7");
  CellRange r{};
  EXPECT_TRUE(GetSheetVariableRange(ws, "N00000", &r));
  EXPECT_TRUE(GetSheetVariableRange(ws, "N20000", &r));
  EXPECT_FALSE(GetSheetVariableRange(ws, "N64999", &r));
  // Deleted while the watchdog is still in scope, so freeing the names is timed too; the cleared
  // pointer keeps the dead worksheet from being used again.
  WorksheetDelete(ws);
  ws = nullptr;
}

TEST_F(ExcelImportTest, SubstreamsNest) {
  const std::string chart = Bof4(0x20) + Number(9, 9, 0, 1) + kEof;
  // A workbook's globals, then its worksheet holding an embedded chart, then a second worksheet.
  const std::string book = Bof4(0x100) + Biff4Lists() + kEof + Bof4() + Number(0, 0, 2, 34000) + chart +
                           Number(1, 0, 0, 2) + kEof + Bof4() + Number(2, 0, 0, 3) + kEof;
  ASSERT_EQ(Import(book), 1);
  // The date shows that the globals' lists serve the worksheet, 1,0 that reading resumes after the
  // chart's EOF, and the empty 2,0 that the second worksheet is not read.
  const Want cells[] = {{0, 0, "1/31/93"}, {1, 0, "n:2"}, {9, 9, "-"}, {2, 0, "-"}};
  for (const auto& e : cells) EXPECT_EQ(Cell(e.r, e.c), e.want) << e.r << "," << e.c;
}

TEST_F(ExcelImportTest, LongBodiesAndLengthsStayWithinTheirRecord) {
  // A LABEL of 3000 characters: the first 2080 body bytes read, the rest skipped.
  const std::string bytes = Bof4() + Label(0, 0, std::string(3000, 'x')) + Number(1, 0, 0, 5) +
                            Rec(0x0204, Cell3(2, 0, 0) + U16(500) + "short") + kEof;
  ASSERT_EQ(Import(bytes), 1);
  // Row, column, XF and text length take 8 of the 2080 bytes, leaving 2072 characters. In the last
  // label a declared 500 is held to the 5 characters present.
  EXPECT_EQ(WorksheetGetTextLength(ws, 0, 0, 0), 2072);
  EXPECT_EQ(Cell(1, 0), "n:5");
  EXPECT_EQ(Cell(2, 0), "short");
}

TEST_F(ExcelImportTest, BadFilesSayTheirMessageAndKeepTheirCells) {
  const std::string cell = Number(0, 0, 0, 9);
  // Cells read before the fault stay, while a rejected start leaves the worksheet empty. The cut
  // record keeps 9 bytes: its whole header but not its whole body.
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
    const char* cell00;
  } cases[] = {
      {"no BOF first", cell + Bof4() + cell + kEof, "Error importing %s", "-"},
      {"no EOF", Bof4() + cell, "Error importing %s", "n:9"},
      {"a body cut short", Bof4() + cell + Number(1, 0, 0, 1).substr(0, 9), "Error importing %s", "n:9"},
      {"a BIFF5 BOF", Rec(0x0809, U16(0x0500) + U16(0x10)) + cell + kEof,
       "Cannot read Excel 5 file, %s.  \nUse Excel to save in an earlier version's format.", "-"},
      {"a compound file", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + std::string(504, '\0'),
       "Cannot read Excel 5 file, %s.  \nUse Excel to save in an earlier version's format.", "-"},
  };
  for (const auto& c : cases) {
    BoxLog boxes;
    EXPECT_EQ(Import(c.bytes), 0) << c.what;
    std::string want = c.message;
    want.replace(want.find("%s"), 2, path);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{want}) << c.what;
    EXPECT_EQ(Cell(0, 0), c.cell00) << c.what;
  }
}

TEST_F(ExcelImportTest, CodePagesConvertToTheWindowsSet) {
  // A character that cp1252 lacks becomes ?, and text already in code page 1252 passes byte for
  // byte.
  const struct {
    int code_page;
    const char* bytes;
    const char* want;
  } cases[] = {
      {437, "\x82t\x81\xB0", "\xE9t\xFC?"},  // e acute, u diaeresis, a shade block
      {850, "\x82\x9D", "\xE9\xD8"},         // e acute, O slash
      {865, "\x9B\xAF", "\xF8\xA4"},         // Nordic o slash, currency sign
      {852, "\xA5\x82", "?\xE9"},            // Central European a ogonek (none in cp1252), e acute
      {0x8000, "\x8E\xA5", "\xE9\x95"},      // Mac e acute, bullet
      {1252, "\xE9\x80", "\xE9\x80"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Import(Bof4() + Rec(0x0042, U16(c.code_page)) + Label(0, 0, c.bytes) + kEof), 1) << c.code_page;
    EXPECT_EQ(Cell(0, 0), c.want) << c.code_page;
  }
}

TEST_F(ExcelImportTest, AbortKeepsTheCellsAndSucceeds) {
  const std::string bytes = Bof4() + Number(0, 0, 0, 1) + Number(1, 0, 0, 2) + kEof;
  shell::testing::InjectAbortAtPoll(3);  // before the second cell
  BoxLog boxes;
  EXPECT_EQ(Import(bytes), 1);
  shell::testing::InjectAbortAtPoll(0);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(Cell(0, 0), "n:1");
  EXPECT_EQ(Cell(1, 0), "-");
}

TEST_F(ExcelImportTest, LinkedWorksheetReloadsFromItsExcelFile) {
  if (ws) WorksheetDelete(ws);
  // Type 4 marks the linked file as Excel; file name and type are set at creation because the
  // reload is given nothing but the worksheet.
  ws = WorksheetCreate(Put("LINK.XLS", Bof4() + Number(0, 0, 0, 4) + kEof).c_str(), 4, 1);
  BoxLog boxes;
  EXPECT_EQ(ReloadLinkedData(ws), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(Cell(0, 0), "n:4");
}

}  // namespace
