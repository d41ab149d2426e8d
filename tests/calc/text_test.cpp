// Reference text both ways, sheet variables in formulas, and code rendered back
// to text that compiles to the same code.
#include <gtest/gtest.h>

#include "calc/CellReference.h"
#include "calc/FormulaText.h"
#include "calc/SheetVariables.h"
#include "base/IntlSettings.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Turns a failure into a marker that no expected text uses, so a comparison shows it directly.
// Sheet and target may be left out for code that needs neither variable names nor a target prefix.
std::string Render(const Bytes& code, const Worksheet* ws = nullptr, const CellRange* target = nullptr) {
  std::string text;
  if (!FormulaCodeToString(ws, target, code.data(), static_cast<uint32_t>(code.size()), nullptr, &text))
    return "<failed>";
  return text;
}

TEST(ReferenceText, Formats) {
  EXPECT_EQ(FormatRangeRef(Cell(0, 0, 0)), "T1A1");
  // The low three flag bits put a dollar sign before the table, the column and the row; positions
  // are counted from 0, so table 0, row 0, column 0 reads T1A1.
  EXPECT_EQ(FormatRangeRef(Cell(0, 0, 0, 0x07)), "$T1$A$1");
  EXPECT_EQ(FormatRangeRef(Block(0, 0, 0, 10, 3)), "T1A1:T1C10");
  // Bits 0x70 are the same three dollar marks for the second corner, and 0x80 marks a range, which
  // is why a single cell is written with both corners here. Column 26 is AA, the first after Z.
  EXPECT_EQ(FormatRangeRef(Block(1, 9, 26, 1, 1, 0x80 | 0x70)), "T2AA10:$T2$AA$10");
  CellRange open = Cell(0, 4, 1);
  open.row_count = -1;
  EXPECT_EQ(FormatRangeRef(open), "T1B5");
  // With a row count of -1 the range mark decides the text: without it the first corner alone is
  // shown, with it the end is written as the last row.
  open.flags = 0x80;
  EXPECT_EQ(FormatRangeRef(open), "T1B5:T1B134217727");
  // Four characters and the terminator, the exact size needed, so one byte too many in the limit
  // check would show up here.
  char small[5];
  EXPECT_STREQ(FormatRangeRef(small, sizeof small, Cell(0, 0, 0)), "T1A1");
}

// A text and what must be read from its start: table, row and column count from 0, length is the
// number of characters used, and noTable tells that no table was named.
struct AddressCase {
  const char* text;
  int flags;  // 0: does not parse
  int table;
  int32_t row;
  int column;
  size_t length;
  bool noTable;
};

TEST(ReferenceText, ParsesCellAddresses) {
  // T1 alone is column T, row 1, not a table. T255A1 names a table, but T300A1 exceeds the table
  // limit and is read as cell T300, using 4 characters and leaving A1. BZR is 2 * 676 + 26 * 26 +
  // 18 = 2046, the last column, so BZS does not parse; row 0 and row 134217728 fall outside too.
  const AddressCase cases[] = {
      {"$A$1", 0x0B, 0, 0, 0, 4, true},       {"t2b3", 0x08, 1, 2, 1, 4, false},
      {"T1", 0x08, 0, 0, 19, 2, true},        {"T300A1", 0x08, 0, 299, 19, 4, true},
      {"$T2$B$10", 0x0F, 1, 9, 1, 8, false},  {"BZR1", 0x08, 0, 0, 2045, 4, true},
      {"BZS1", 0, 0, 0, 0, 0, false},         {"A0", 0, 0, 0, 0, 0, false},
      {"A134217727", 0x08, 0, 134217726, 0, 10, true}, {"A134217728", 0, 0, 0, 0, 0, false},
      {"T255A1", 0x08, 254, 0, 0, 6, false},  {"1A", 0, 0, 0, 0, 0, false},
  };
  for (const AddressCase& c : cases) {
    // Starting at -1 makes an output that was not written stand out, since 0 is a valid table, row
    // and column.
    int t = -1, col = -1;
    int32_t row = -1;
    size_t len = 0;
    bool noTable = false;
    int flags = ParseCellAddress(c.text, &t, &row, &col, &len, &noTable);
    EXPECT_EQ(flags, c.flags) << c.text;
    // For a text that does not parse just the zero result is checked; the outputs are left
    // unspecified.
    if (!c.flags) continue;
    EXPECT_EQ(t, c.table) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(col, c.column) << c.text;
    EXPECT_EQ(len, c.length) << c.text;
    EXPECT_EQ(noTable, c.noTable) << c.text;
  }
}

TEST(ReferenceText, ParsesRangesAndVariables) {
  SheetFixture sheet;
  CellRange r;
  size_t len = 0;
  bool noTable = false;
  ASSERT_TRUE(ParseRangeRef(sheet.ws, "B5:A1", &r, &len, &noTable));
  // The corners were given in reverse and must come back ordered: first row 0 with 5 rows, first
  // column 0 with 2 columns. The unary plus passes a promoted copy, so small integer fields print
  // as numbers, not characters.
  EXPECT_EQ(+r.first_row, 0);
  EXPECT_EQ(+r.row_count, 5);
  EXPECT_EQ(+r.first_column, 0);
  EXPECT_EQ(+r.column_count, 2);
  EXPECT_EQ(+r.flags, 0x80);
  // Without a table the first corner means table 1, so an end in T2 would span two tables. In the
  // next case B2 takes over the table named by the first corner.
  EXPECT_FALSE(ParseRangeRef(sheet.ws, "A1:T2B2", &r, &len, &noTable));
  ASSERT_TRUE(ParseRangeRef(sheet.ws, "T2A1:B2", &r, &len, &noTable));
  EXPECT_EQ(+r.first_table, 1);
  EXPECT_EQ(+r.table_count, 1);
  ASSERT_TRUE(ParseRangeRef(sheet.ws, "A1:BZS9", &r, &len, &noTable) == 0);
  ASSERT_TRUE(ParseRangeRef(sheet.ws, "A1:BZT1", &r, &len, &noTable) == 0);
  ASSERT_TRUE(ParseRangeRef(sheet.ws, "A5:A134217727", &r, &len, &noTable));
  // An end at the last row turns into an open count, the reverse of how FormatRangeRef writes one.
  EXPECT_EQ(+r.row_count, -1);

  // A variable named like a cell takes precedence; names compare with case.
  ASSERT_TRUE(DefineSheetVariable(sheet.ws, "x1", Block(0, 0, 1, 5, 1)));
  ASSERT_TRUE(ParseRangeRef(sheet.ws, "x1", &r, &len, &noTable));
  EXPECT_EQ(+r.row_count, 5);
  // With x1 defined, X1 is still the cell in column X, index 23, because the variable lookup
  // respects case.
  ASSERT_TRUE(ParseRangeRef(sheet.ws, "X1", &r, &len, &noTable));
  EXPECT_EQ(+r.row_count, 1);
  EXPECT_EQ(+r.first_column, 23);
  EXPECT_TRUE(ParseRangeText(sheet.ws, "x1", &r));
  // ParseRangeText wants the whole text to be the reference, so one trailing space is enough to
  // fail it.
  EXPECT_FALSE(ParseRangeText(sheet.ws, "x1 ", &r));
  EXPECT_FALSE(ParseRangeText(nullptr, "A1", &r));

  // Redefining replaces; deleting by range takes the first overlapping one.
  ASSERT_TRUE(DefineSheetVariable(sheet.ws, "x1", Cell(0, 7, 7)));
  ASSERT_TRUE(GetSheetVariableRange(sheet.ws, "x1", &r));
  EXPECT_EQ(+r.first_row, 7);
  EXPECT_FALSE(FindSheetVariable(sheet.ws, "X1"));
  // The area covers rows and columns 0 to 99 and so overlaps the redefined cell at row 7, column
  // 7.
  EXPECT_EQ(DeleteSheetVariableInRange(sheet.ws, Block(0, 0, 0, 100, 100)), 1);
  EXPECT_FALSE(FindSheetVariable(sheet.ws, "x1"));
}

TEST(FormulaText, RendersAsWritten) {
  SheetFixture sheet;
  // Rendering starts from the code, so references gain their table prefix and numbers appear in a
  // short form that still reads back to the same value, as with the row of threes.
  struct Case {
    const char* text;
    const char* rendered;
  } cases[] = {
      {"=2*(A1+3)", "=2*(T1A1+3)"}, {"=-(1+2)", "=-(1+2)"},     {"=1+-2", "=1+-2"},
      {"=5!", "=5"},                {"=if(1,\"a\",2)", "=if(1,\"a\",2)"},
      {"=pi()", "=pi()"},           {"=$B$2:C3", "=T1$B$2:T1C3"},
      {"=A1 : B2", "=T1A1 : T1B2"},   {"=0.33333333333333331", "=0.3333333333333333"},
      {"=1e300*7", "=1e+300*7"},    {"=0.1+100000", "=0.1+100000"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.text, sheet.ws);
    ASSERT_TRUE(p.ok) << c.text;
    EXPECT_EQ(Render(p.code, sheet.ws), c.rendered) << c.text;
  }
  // A range formula shows its target; a single cell does not.
  Parsed p = Parse("=1", sheet.ws);
  CellRange many = Block(0, 0, 0, 5, 1), one = Cell(0, 0, 0);
  EXPECT_EQ(Render(p.code, sheet.ws, &many), "T1A1:T1A5=1");
  EXPECT_EQ(Render(p.code, sheet.ws, &one), "=1");
  // A variable whose range matches byte for byte shows its name.
  Parsed sum = Parse("=sum(B1:B5)", sheet.ws);
  // The variable is defined after the formula was parsed, so the name in the output can come just
  // from matching the range in the code.
  ASSERT_TRUE(DefineSheetVariable(sheet.ws, "x", Block(0, 0, 1, 5, 1)));
  EXPECT_EQ(Render(sum.code, sheet.ws), "=sum(x)");
  // An open row count cannot be evaluated and shows ERR.
  CellRange open = Cell(0, 0, 0);
  open.row_count = -1;
  EXPECT_EQ(Render(Cat({RefRec(open), Op(kOpAssign)})), "=ERR");
}

TEST(FormulaText, MalformedCodeIsReportedNotRead) {
  ClearShown();
  // The addition finds nothing on the operand stack, so rendering must fail and say why.
  EXPECT_EQ(Render(Cat({Op(kOpAdd), Op(kOpAssign)})), "<failed>");
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Missing operand"});
  Bytes many;
  // Thirty-three numbers with no operator to combine them, more operands than the stack holds.
  for (int i = 0; i < 33; ++i) many = Cat({many, Num(1)});
  ClearShown();
  EXPECT_EQ(Render(many), "<failed>");
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Stack overflow"});
  // A record running past the end stops the walk.
  Bytes cut = Cat({Num(1), Op(kOpAssign)});
  cut.resize(6);
  EXPECT_EQ(Render(cut), "<failed>");
}

TEST(FormulaText, RoundTripsTextCodeText) {
  SheetFixture sheet;
  const char* formulas[] = {
      "=1+2*3",           "=(1+2)*3",          "=2^3^2",           "=-2^2",
      "=(-2)^2",          "=2*-3",             "=2^-1",            "=--3",
      "=1<2<>3<4",        "=1==1",             "=1>=2",            "=sin(T1A1)*cos(T1B2)",
      "=T1A1:T1B5",       "=sum(T1A1:T1A9)",   "=T1A1 : T1B5",   "=$T1$A1+T1$B$2",   "=\"x\\\"y\"",
      "=if(T1A1>0,\"pos\",\"neg\")",           "=atan2(1,2)+betai(0.5,2,0.25)",
      "=0.1",             "=1e-300",           "=123456789.123456789", "=6.02214076e+23",
      "=2.2250738585072014e-308", "=1e999",              "=pi()*pi()",        "=-(T2C3)",
  };
  for (const char* text : formulas) {
    Parsed first = Parse(text, sheet.ws);
    ASSERT_TRUE(first.ok) << text;
    std::string rendered = Render(first.code, sheet.ws);
    Parsed again = Parse(rendered.c_str(), sheet.ws);
    ASSERT_TRUE(again.ok) << text << " -> " << rendered;
    // The code is compared, not the text: a number may be written differently, but reading it back
    // must give the same bytes, including the grouping implied by parentheses, signs and powers.
    EXPECT_EQ(again.code, first.code) << text << " -> " << rendered;
  }
}

TEST(FormulaText, DecimalCommaRoundTrips) {
  // The comma setting lasts until this object goes out of scope, so it covers both the rendering
  // and the second parse.
  shell::testing::ScopedIntlSettings intl;
  intl.get().decimal_sign = ',';
  // The first comma, directly followed by a digit, belongs to the number 1.5; the one followed by
  // a space separates the arguments. Rendering has to keep that space, or the second parse could
  // not tell the two apart.
  Parsed p = Parse("=atan2(1,5, 2)");
  ASSERT_TRUE(p.ok);
  std::string text = Render(p.code);
  EXPECT_EQ(text, "=atan2(1,5, 2)");
  EXPECT_EQ(Parse(text.c_str()).code, p.code);
}

}  // namespace
