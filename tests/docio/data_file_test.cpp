/*
 * Checks the writing and reading of worksheet tables as text files: the bytes produced, the cells
 * they give back, and the messages shown when a file is refused. A round trip writes one sheet,
 * compares the raw bytes, reads the file into a second sheet and swaps that one into ws, where
 * Text() looks. Dos() names a file for the code under test and Host() names the same file for the
 * test's own look at it. A BoxLog, with its answers queued, must exist before the call that raises
 * the message.
 */
#include "docio/DataFile.h"

#include <string>
#include <vector>

#include "DocioTest.h"
#include "base/Abort.h"
#include "base/IntlSettings.h"
#include "base/MemoryFile.h"
#include "win/user/MessageBox.h"


namespace {

class DataFileTest : public DocioTest {};

TEST_F(DataFileTest, EmptySheetIsOneHeaderLineAndReadsBackSilently) {
  ASSERT_EQ(WriteDataFile(Dos("e.dat").c_str(), Sheet()), 1);
  EXPECT_EQ(Read(Host("e.dat")), "0 0\r\n");
  Worksheet* back = WorksheetCreate("", kNoDataFile, 1);
  BoxLog boxes;
  EXPECT_EQ(ReadDataFile(Dos("e.dat").c_str(), back), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
  // Starting at -1 shows that the zeros expected below come from the call and not from the initial
  // values.
  int32_t rows = -1;
  int16_t columns = -1;
  WorksheetTableSize(back, 0, &rows, &columns);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
  WorksheetDelete(back);
}

// The written bytes, then the same cells read back: quotes and backslashes
// escaped, texts kept whole past 255 characters, numbers in their shortest
// exact form (15 digits would change 0.1 + 0.2), empty cells as NaN.
TEST_F(DataFileTest, WritesCellFormsAndReadsThemBack) {
  Worksheet* s = Sheet();
  const std::string long_text(300, 'x');
  WorksheetSetText(s, 0, 0, 0, "say \"hi\" \\ there");
  WorksheetSetNumber(s, 0, 0, 2, 0.1 + 0.2);
  WorksheetSetNumber(s, 0, 1, 0, -1.5e-300);
  WorksheetSetText(s, 0, 1, 1, long_text.c_str());
  WorksheetSetNumber(s, 1, 0, 0, 42);
  ASSERT_EQ(WriteDataFile(Dos("c.dat").c_str(), s), 1);
  // Each table begins with its row count and column count, then one line per row with a space
  // after every cell. Table 0 reaches row 1 and column 2, hence "2 3", and its two unset cells
  // come out as NaN; table 1 follows directly with its own "1 1".
  EXPECT_EQ(Read(Host("c.dat")),
            "2 3\r\n\"say \\\"hi\\\" \\\\ there\" NaN 0.30000000000000004 \r\n"
            "-1.5e-300 \"" + long_text + "\" NaN \r\n1 1\r\n42 \r\n");

  Worksheet* back = WorksheetCreate("", kNoDataFile, 1);
  ASSERT_EQ(ReadDataFile(Dos("c.dat").c_str(), back), 1);
  EXPECT_EQ(WorksheetTableCount(back), 2);
  // After the swap ws is the sheet read from the file, so Text() checks that one, and the delete
  // at the end frees the sheet that was written.
  std::swap(ws, back);
  EXPECT_EQ(Text(0, 0, 0), "say \"hi\" \\ there");
  EXPECT_EQ(Text(0, 1, 1), long_text);
  EXPECT_TRUE(WorksheetIsCellEmpty(ws, 0, 0, 1));
  double v = 0;
  ASSERT_TRUE(WorksheetGetNumber(ws, 0, 0, 2, &v));
  EXPECT_EQ(v, 0.1 + 0.2);
  ASSERT_TRUE(WorksheetGetNumber(ws, 0, 1, 0, &v));
  EXPECT_EQ(v, -1.5e-300);
  ASSERT_TRUE(WorksheetGetNumber(ws, 1, 0, 0, &v));
  EXPECT_EQ(v, 42);
  WorksheetDelete(back);
}

// A line break inside a text is written escaped, so that it reads back as
// that text and leaves every other cell where it was.
TEST_F(DataFileTest, ATextHoldingALineBreakReadsBackWhole) {
  Worksheet* s = Sheet();
  WorksheetSetText(s, 0, 0, 0, "line one\r\nline two\r");
  // This number shares its row with the broken text: had the carriage return gone out raw, it
  // would have ended the row and moved the 5 out of column 1.
  WorksheetSetNumber(s, 0, 0, 1, 5);
  WorksheetSetText(s, 0, 1, 0, "next row");
  ASSERT_EQ(WriteDataFile(Dos("cr.dat").c_str(), s), 1);
  Worksheet* back = WorksheetCreate("", kNoDataFile, 1);
  ASSERT_EQ(ReadDataFile(Dos("cr.dat").c_str(), back), 1);
  std::swap(ws, back);
  EXPECT_EQ(Text(0, 0, 0), "line one\r\nline two\r");
  double v = 0;
  ASSERT_TRUE(WorksheetGetNumber(ws, 0, 0, 1, &v));
  EXPECT_EQ(v, 5);
  EXPECT_EQ(Text(0, 1, 0), "next row");
  int32_t rows = 0;
  int16_t columns = 0;
  WorksheetTableSize(ws, 0, &rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 2);
  WorksheetDelete(back);
}

// The two lists run in parallel: texts[i] is the text delivered with kinds[i], and it is empty for
// an end of row.
struct TokenCase {
  const char* bytes;
  std::vector<DataToken> kinds;
  std::vector<std::string> texts;
};

TEST_F(DataFileTest, TokenReader) {
  using K = DataToken;
  const TokenCase cases[] = {
      {"NaN nan - 1e5 1.5E-3", {K::kMissing, K::kText, K::kInteger, K::kReal, K::kReal},
       {"NaN", "nan", "-", "1e5", "1.5E-3"}},
      {"1-2 1e5e3 +.5 .", {K::kText, K::kText, K::kReal, K::kReal}, {"1-2", "1e5e3", "+.5", "."}},
      {"1234567890123456789012345678901234567890", {K::kText}, {"1234567890123456789012345678901234567890"}},
      {"1,2,3", {K::kInteger, K::kInteger, K::kInteger}, {"1", "2", "3"}},
      {"\"a b\\\"c\\\\\" x", {K::kText, K::kText}, {"a b\"c\\", "x"}},
      {"\"open\r7", {K::kText, K::kEndOfRow, K::kInteger}, {"open", "", "7"}},
      {"1 \\ note, 2\r3", {K::kInteger, K::kComment, K::kInteger}, {"1", " note, 2", "3"}},
      {"4\r\n\r5", {K::kInteger, K::kEndOfRow, K::kEndOfRow, K::kInteger}, {"4", "", "", "5"}},
      {"a\nb", {K::kText, K::kText}, {"a", "b"}},
  };
  for (const TokenCase& c : cases) {
    CMemoryFile file(Put("t.dat", c.bytes).c_str());
    DataTokenReader reader{&file};
    std::vector<DataToken> kinds;
    std::vector<std::string> texts;
    std::string text;
    DataToken kind;
    while (ReadDataToken(&reader, &text, &kind)) {
      kinds.push_back(kind);
      texts.push_back(text);
    }
    EXPECT_EQ(kinds, c.kinds) << c.bytes;
    EXPECT_EQ(texts, c.texts) << c.bytes;
  }
}

TEST_F(DataFileTest, DecimalCommaLocaleWritesAndReadsItsOwnSigns) {
  shell::testing::ScopedIntlSettings intl;
  intl.get().decimal_sign = ',';
  intl.get().thousands_sign = '.';
  intl.get().list_sign = ';';
  WorksheetSetNumber(Sheet(), 0, 0, 0, 1.5);
  WorksheetSetNumber(Sheet(), 0, 0, 1, 2);
  ASSERT_EQ(WriteDataFile(Dos("d.dat").c_str(), ws), 1);
  // The decimal sign follows the settings, but cells are still parted by spaces and not by the
  // list sign.
  EXPECT_EQ(Read(Host("d.dat")), "1 2\r\n1,5 2 \r\n");
  Worksheet* back = WorksheetCreate("", kNoDataFile, 1);
  // With the comma taken as decimal sign, "1,5;2;3" must split at the semicolons into three
  // values, not four.
  Put("l.dat", "1 3\r\n1,5;2;3 \r\n");
  ASSERT_EQ(ReadDataFile(Dos("l.dat").c_str(), back), 1);
  double v = 0;
  EXPECT_TRUE(WorksheetGetNumber(back, 0, 0, 0, &v));
  EXPECT_EQ(v, 1.5);
  EXPECT_TRUE(WorksheetGetNumber(back, 0, 0, 2, &v));
  EXPECT_EQ(v, 3);
  WorksheetDelete(back);
}

TEST_F(DataFileTest, RowsWiderThanTheHeaderAndLinesOfNothing) {
  // The header promises 3 rows of 2 columns, but the lines hold 2 rows of 5, and the data wins.
  // The comment line and the blank line ahead of the header are passed over and do not count as
  // rows.
  std::string path = Put("w.dat", "\\ made by hand\r\n\r\n3 2\r\n1 2 3 4 5\r\n6 7 8 9 10 \\ end\r\n");
  ASSERT_EQ(ReadDataFile(path.c_str(), Sheet()), 1);
  int32_t rows = 0;
  int16_t columns = 0;
  WorksheetTableSize(ws, 0, &rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 5);
  double v = 0;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 1, 4, &v));
  EXPECT_EQ(v, 10);
}

// Files that are not tables: the question, its two answers, and the limits.
struct BadCase {
  const char* bytes;
  int answer;  // to the free-form question; 0: none asked
  int result;
  std::vector<std::string> boxes;
};

TEST_F(DataFileTest, FilesThatAreNotTables) {
  std::string name = "Q.DAT";
  std::string question = "Warning: " + Dos(name) + " not in correct format!\n\nInterpret as free-form text?";
  std::string too_large = "Table too large in " + Dos(name);
  const std::string wide = "1 2048\r\n";
  // The header alone is within the limit here; it is the 2048th value in the row that goes over
  // it.
  std::string row2047 = "1 2047\r\n";
  for (int i = 0; i < 2048; ++i) row2047 += "1 ";
  // Three numbers on the first line are no header. Neither is "1 2\n3 4\n", since line feeds end
  // no row and all four numbers run together. A header past the limits is refused outright,
  // without the free-form question.
  const BadCase cases[] = {
      {"2 3 4\r\n", IDCANCEL, 0, {question, "Operation terminated by user"}},
      {"2 3 4\r\n", IDOK, 1, {question}},
      {"1 2\n3 4\n", IDOK, 1, {question}},
      {wide.c_str(), 0, 0, {too_large}},
      {"134217728 1\r\n", 0, 0, {too_large}},
      {row2047.c_str(), 0, 0, {too_large}},
  };
  for (const BadCase& c : cases) {
    std::string path = Put(name, c.bytes);
    Worksheet* sheet = WorksheetCreate("", kNoDataFile, 1);
    BoxLog boxes;
    if (c.answer) boxes.Answer(c.answer);
    EXPECT_EQ(ReadDataFile(path.c_str(), sheet), c.result) << c.bytes;
    std::vector<std::string> texts = boxes.Texts();
    // Both sides are put in upper case, so the comparison does not depend on the case in which the
    // path is shown.
    for (auto& t : texts) AnsiUpper(t.data());
    std::vector<std::string> want = c.boxes;
    for (auto& t : want) AnsiUpper(t.data());
    EXPECT_EQ(texts, want) << c.bytes;
    WorksheetDelete(sheet);
  }
}

// Free-form text: values counted per carriage-return line; a file of bare
// line feeds has no such line and stores nothing.
TEST_F(DataFileTest, FreeFormText) {
  // Four lines give two rows: the blank one adds none, and neither does "last 4", which has no
  // carriage return after it.
  std::string path = Put("f.txt", "a 1 2\r\n\r\n3\r\nlast 4");
  ASSERT_EQ(ReadTextDataFile(path.c_str(), Sheet()), 1);
  int32_t rows = 0;
  int16_t columns = 0;
  WorksheetTableSize(ws, 0, &rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(Text(0, 0, 0), "a");

  Worksheet* lf = WorksheetCreate("", kNoDataFile, 1);
  BoxLog boxes;
  boxes.Answer(IDOK);
  EXPECT_EQ(ReadDataFile(Put("lf.dat", "1 2\n3 4\n").c_str(), lf), 1);
  WorksheetTableSize(lf, 0, &rows, &columns);
  EXPECT_EQ(rows, 0);
  WorksheetDelete(lf);
}

TEST_F(DataFileTest, CancelWhileReadingStopsWithTheMessage) {
  std::string bytes = "300 1\r\n";
  for (int i = 0; i < 300; ++i) bytes += "1 \r\n";
  std::string path = Put("a.dat", bytes);
  BoxLog boxes;
  // The abort arrives at the 50th poll, and the 300 rows are there to keep the reader polling that
  // long.
  shell::testing::InjectAbortAtPoll(50);
  EXPECT_EQ(ReadDataFile(path.c_str(), Sheet()), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Operation terminated by user");
  ClearUserAbort();
}

// A failed save keeps the old file whole; a path that cannot be a data file
// is refused before anything is written.
TEST_F(DataFileTest, FailedWritesKeepTheOldFile) {
  WorksheetSetNumber(Sheet(), 0, 0, 0, 7);
  std::string path = Put("old.dat", "1 1\r\n5 \r\n");
  {
    BoxLog boxes;
    // Failing the replace step lets the new contents be produced first, so the check below shows
    // that the old 5 survives and not the 7.
    win::faults::FailNth(win::faults::Kind::Replace, 1);
    EXPECT_EQ(WriteDataFile(path.c_str(), ws), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient disk space for file.");
  }
  EXPECT_EQ(Read(Host("old.dat")), "1 1\r\n5 \r\n");
  std::filesystem::create_directories(Host("folder.dat"));
  // One path is an existing directory, the other lies in a directory that does not exist.
  for (std::string bad : {Dos("folder.dat"), Dos("nowhere/x.dat")}) {
    BoxLog boxes;
    EXPECT_EQ(WriteDataFile(bad.c_str(), ws), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Cannot open ", 0), 0u);
  }
}

}  // namespace
