// Formula text to code: the bytes, the errors with their columns, the locale.
#include <gtest/gtest.h>

#include "calc/FormulaPass.h"
#include "calc/FormulaVariables.h"
#include "res/ssdlg.h"
#include "sheet/Dates.h"
#include "base/IntlSettings.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Hands out indexes in order of first use and holds names only. GetVariable reports failure for
// every index, which is enough here because these tests compile formulas and never evaluate them.
class NameTable : public FormulaVariableTable {
 public:
  int FindOrAddVariable(const std::string& name, CFormulaError*) override {
    // A repeated name must get its first index back, or the two uses of x in "=sin(x)+x*y" would
    // compile to different variables.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
  }
  bool GetVariable(int, double*, bool*) const override { return false; }
  bool GetVariableName(int i, std::string* name) const override {
    if (i < 0 || i >= static_cast<int>(names.size())) return false;
    *name = names[i];
    return true;
  }
  std::vector<std::string> names;
};

// An empty code means that the text must be refused.
struct CodeCase {
  const char* text;
  Bytes code;
};

// The order of the records proves precedence and grouping. "=-2^2" gives 2, 2, power, negate, so
// the minus applies to the finished power, while "=-2*3" negates the 2 before multiplying. The two
// powers at the end of "=2^3^2" show that it groups from the right, as 2^(3^2).
TEST(FormulaParser, CompilesToPostfixRecords) {
  SheetFixture sheet;
  const Bytes eq = Op(kOpAssign);
  const CodeCase cases[] = {
      {"=1+2*3", Cat({Num(1), Num(2), Num(3), Op(3), Op(1), eq})},
      {"=2^3^2", Cat({Num(2), Num(3), Num(2), Op(5), Op(5), eq})},
      {"=-2^2", Cat({Num(2), Num(2), Op(5), Op(13), eq})},
      {"=-2*3", Cat({Num(2), Op(13), Num(3), Op(3), eq})},
      {"=1+-2", Cat({Num(1), Num(2), Op(13), Op(1), eq})},
      {"=2*-3", Cat({Num(2), Num(3), Op(13), Op(3), eq})},
      {"=2^-1", Cat({Num(2), Num(1), Op(13), Op(5), eq})},
      {"=--3", Cat({Num(3), Op(13), Op(13), eq})},
      {"=2*(A1+3)", Cat({Num(2), RefRec(Cell(0, 0, 0)), Num(3), Op(1), Op(17), Op(3), eq})},
      {"=1<2<>3<4", Cat({Num(1), Num(2), Op(6), Num(3), Num(4), Op(6), Op(11), eq})},
      {"=1!=2", Cat({Num(1), Num(2), Op(11), eq})},
      {"=5!", Cat({Num(5), Op(27), eq})},
      {"=#12#", Cat({Num(12), eq})},
      {"=# 1.5e3 #", Cat({Num(1500), eq})},
      {"=#1/2/93#", Cat({Num(DateToDayNumber(1, 2, 1993)), eq})},
      {"=SIN(1)", Cat({Num(1), Fn(130, 1), eq})},
      {"=Sin(1)", Cat({Num(1), Fn(130, 1), eq})},
      {"=pi()", Cat({Fn(108, 0), eq})},
      {"=atan2(1,5)", Cat({Num(1), Num(5), Fn(14, 2), eq})},
      {"=\"\"", Cat({Rec(kOpText), eq})},
      {"=\"a\\\"b\"", Cat({Rec(kOpText, "a\\\"b", 4), eq})},
      {"=A1:B2", Cat({RefRec(Block(0, 0, 0, 2, 2, 0x80)), eq})},
      {"=A1 : B2", Cat({RefRec(Cell(0, 0, 0)), RefRec(Cell(0, 1, 1)), Op(15), eq})},
      {"=$A$1", Cat({RefRec(Cell(0, 0, 0, 0x33)), eq})},
      {"=1e5+1E-2", Cat({Num(1e5), Num(0.01), Op(1), eq})},
      {"=2e", {}},  // an exponent without digits is no part of the number: "e" is left over
  };
  for (const CodeCase& c : cases) {
    Parsed p = Parse(c.text, sheet.ws);
    if (c.code.empty()) {
      EXPECT_FALSE(p.ok) << c.text;
      continue;
    }
    ASSERT_TRUE(p.ok) << c.text << ": " << p.error.text;
    EXPECT_EQ(p.code, c.code) << c.text;
  }
  // A number record takes 11 bytes and the closing assign record 3.
  EXPECT_EQ(Parse("=1").code.size(), 14u);
}

// The reference before the equals sign goes to the parsed target and leaves no record in the code.
TEST(FormulaParser, LeadingReferenceIsTheTarget) {
  SheetFixture sheet;
  // The last argument is the table for references that name none, so both A1 and B1 land in table
  // 3.
  Parsed p = Parse("A1 = B1*2", sheet.ws, nullptr, 3);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.code, Cat({RefRec(Cell(3, 0, 1)), Num(2), Op(3), Op(kOpAssign)}));
  CellRange want = Cell(3, 0, 0);
  // Comparing raw bytes covers the flags as well as the position and counts.
  EXPECT_EQ(0, std::memcmp(&p.target, &want, sizeof want));
  // An explicit table is kept.
  p = Parse("T2C1:T2C3=1", sheet.ws, nullptr, 0);
  ASSERT_TRUE(p.ok);
  // Tables count from 1 in the text and from 0 in the range, so T2 is 1. The unary plus passes a
  // promoted copy, so the macro binds no reference to the field itself.
  EXPECT_EQ(+p.target.first_table, 1);
  EXPECT_EQ(+p.target.row_count, 3);
}

// Columns count from 0 with the equals sign included: in "=1 +* 2" the refused star is at 4.
struct ErrorCase {
  const char* text;
  unsigned id;
  unsigned column;
};

TEST(FormulaParser, RefusesWithMessageAndColumn) {
  SheetFixture sheet;
  const ErrorCase cases[] = {
      {"=1+", IDS_ERR_SYNTAX, 3},        {"=1 +* 2", IDS_ERR_SYNTAX, 4},   {"1", IDS_ERR_SYNTAX, 0},          {"=50%", IDS_ERR_SYNTAX, 3},
      {"=(1+2", IDS_ERR_UNMATCHED_PARENS, 5},      {"=sin(1,2)", IDS_ERR_UNMATCHED_PARENS, 6}, {"=atan2(1)", IDS_ERR_MISSING_OPERAND, 8},  {"=sin (1)", IDS_ERR_UNDEFINED_SYMBOL, 1},
      {"=\"open", IDS_ERR_SYNTAX, 1},    {"=#1#2", IDS_ERR_SYNTAX, 4},     {"=#x#", IDS_ERR_UNDEFINED_SYMBOL, 1},       {"=1 2", IDS_ERR_SYNTAX, 3},
      {"=BZS1", IDS_ERR_UNDEFINED_SYMBOL, 1},      {"=A1:T2B2", IDS_ERR_UNDEFINED_SYMBOL, 1},  {"=)", IDS_ERR_SYNTAX, 1},
  };
  for (const ErrorCase& c : cases) {
    Parsed p = Parse(c.text, sheet.ws);
    EXPECT_FALSE(p.ok) << c.text;
    EXPECT_EQ(GetFormulaError(&p.error, nullptr), c.id) << c.text;
    EXPECT_EQ(+p.error.column, c.column) << c.text;
    // The marked stretch runs from the error column to the end of the text.
    EXPECT_EQ(p.error.length, std::strlen(c.text) - c.column) << c.text;
  }
  // Names need their context: a worksheet for references, a table for variables.
  Parsed noSheet = Parse("=A1"), noTable = Parse("=x", sheet.ws);
  // 608 is the number behind IDS_ERR_UNDEFINED_SYMBOL.
  EXPECT_EQ(GetFormulaError(&noSheet.error, nullptr), 608u);
  EXPECT_EQ(GetFormulaError(&noTable.error, nullptr), 608u);
}

TEST(FormulaParser, VariablesComeFromTheTable) {
  NameTable names;
  Parsed p = Parse("=sin(x)+x*y", nullptr, &names);
  ASSERT_TRUE(p.ok);
  // The function name sin takes no slot in the table, so x is 0 and y is 1.
  VariableRef x{0, 0}, y{1, 0};
  EXPECT_EQ(p.code, Cat({Rec(kOpVariable, &x, 4), Fn(130, 1), Rec(kOpVariable, &x, 4), Rec(kOpVariable, &y, 4),
                         Op(3), Op(1), Op(kOpAssign)}));
}

TEST(FormulaParser, DeepNestingIsRefusedNotCrashed) {
  std::string ok = "=" + std::string(300, '(') + "1" + std::string(300, ')');
  EXPECT_TRUE(Parse(ok.c_str()).ok);
  // Each unit nests in its own way: parentheses, function arguments, unary minus and the
  // right-grouping power. None of these texts is complete either, so the message checked below
  // shows that the depth limit stops the parse before the missing operand does.
  for (const char* unit : {"(", "sin(", "-", "2^"}) {
    std::string deep = "=";
    for (int i = 0; i < 100000; ++i) deep += unit;
    Parsed p = Parse(deep.c_str());
    EXPECT_FALSE(p.ok) << unit;
    EXPECT_EQ(GetFormulaError(&p.error, nullptr), static_cast<unsigned>(kMsgStackOverflow)) << unit;
  }
}

// The 6001 numbers take 66011 bytes and the 6001 operators, assign included, 18003. That makes
// 84014, well over 65536, without any nesting.
TEST(FormulaParser, CodeOverSixtyFourKilobytesIsRefused) {
  std::string text = "=1";
  for (int i = 0; i < 6000; ++i) text += "+1";  // 11 + 3 bytes per term
  Parsed p = Parse(text.c_str());
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(GetFormulaError(&p.error, nullptr), static_cast<unsigned>(kMsgNoMemory));
}

TEST(FormulaParser, DecimalCommaLocale) {
  shell::testing::ScopedIntlSettings intl;
  intl.get().decimal_sign = ',';
  EXPECT_EQ(Parse("=1,5").code, Cat({Num(1.5), Op(kOpAssign)}));
  // The space after the comma makes it separate two arguments.
  EXPECT_EQ(Parse("=atan2(1, 5)").code, Cat({Num(1), Num(5), Fn(14, 2), Op(kOpAssign)}));
  EXPECT_EQ(Parse("=atan2(1,x)", nullptr, nullptr).ok, false);
  // Without the space "1,5" reads as the single number 1.5, which leaves atan2 one argument short.
  Parsed p = Parse("=atan2(1,5)");
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(GetFormulaError(&p.error, nullptr), 615u);
  EXPECT_EQ(Parse("=#2,5#").code, Cat({Num(2.5), Op(kOpAssign)}));
}

TEST(FormulaError, FirstErrorWinsAndBoxesOnlyWhenAsked) {
  ClearShown();
  CFormulaError quiet;
  InitFormulaError(&quiet, 0, HWND());
  EXPECT_EQ(GetFormulaError(&quiet, nullptr), 0u);
  ShowFormulaError(&quiet);
  EXPECT_TRUE(ShownBoxes().empty());
  ReportFormulaError(&quiet, IDS_ERR_UNDEFINED_SYMBOL);
  SetFormulaErrorPosition(&quiet, 2, 5);
  ReportFormulaError(&quiet, IDS_ERR_SYNTAX);
  // The position is kept with the first error too, so 2 and 5 must survive this call.
  SetFormulaErrorPosition(&quiet, 7, 1);
  std::string text;
  EXPECT_EQ(GetFormulaError(&quiet, &text), 608u);
  EXPECT_EQ(text, "Undefined symbol");
  EXPECT_EQ(+quiet.column, 2);
  EXPECT_EQ(+quiet.length, 5);
  EXPECT_TRUE(ShownBoxes().empty());

  CFormulaError loud;
  InitFormulaError(&loud, 1, HWND());
  ReportFormulaError(&loud, IDS_ERR_UNDEFINED_SYMBOL);
  ReportFormulaError(&loud, IDS_ERR_SYNTAX);
  EXPECT_EQ(GetFormulaError(&loud, nullptr), 608u);
  // With boxes on, each report is shown, although only the first id is kept.
  EXPECT_EQ(ShownBoxes(), (std::vector<std::string>{"Undefined symbol", "Syntax error"}));

  ClearShown();
  // Without an error record there is nowhere to store the message, so it goes straight to a box.
  ReportFormulaError(nullptr, IDS_ERR_UNMATCHED_PARENS);
  uint16_t length = 0;
  EXPECT_FALSE(ParseFormula(nullptr, nullptr, "=(", 0, nullptr, &length, nullptr));
  EXPECT_EQ(ShownBoxes(), (std::vector<std::string>{"Unmatched parentheses", "Syntax error"}));
}

}  // namespace
