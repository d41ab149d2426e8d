// Range formulas over cells, recalculation of what a change affects, cycles,
// errors in cells, deep chains and the user's abort.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/CellReference.h"
#include "calc/FormulaEval.h"
#include "calc/FormulaPass.h"
#include "calc/FormulaVariables.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "base/Abort.h"
#include "base/HandleList.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/user/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

class Recalc : public ::testing::Test {
 protected:
  void SetUp() override { ClearShown(); }
  // Defines "[target]=expression" over the default target when the text has none.
  bool Define(const char* text, const CellRange* target = nullptr) {
    return CompileRangeFormula(sheet.ws, target, text) == 1;
  }
  int RecalcAll() { return RecalcRanges(sheet.ws, nullptr); }
  int Changed(const CellRange& r) { return RecalcRanges(sheet.ws, &r); }
  bool IsErr(int32_t row, int column) { return sheet.Text(row, column) == "ERR"; }
  SheetFixture sheet;
};

TEST_F(Recalc, RelativeReferencesShiftOverTheRange) {
  for (int i = 0; i < 3; ++i) sheet.Set(i, 0, i + 1);
  ASSERT_TRUE(Define("B1:B3=A1*2"));
  ASSERT_TRUE(Define("C1:C3=$A$1*2"));
  ASSERT_TRUE(Define("D1:D3=sum(A1:A3)"));
  ASSERT_TRUE(Define("E1:F2=A1+B2"));
  EXPECT_EQ(RecalcAll(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sheet.Number(i, 1), 2.0 * (i + 1));
    EXPECT_EQ(sheet.Number(i, 2), 2.0);
    EXPECT_EQ(sheet.Number(i, 3), 6.0);
  }
  EXPECT_EQ(sheet.Number(0, 4), 1 + 4);   // A1 + B2
  EXPECT_EQ(sheet.Number(1, 5), 4 + 2);   // B2 + C3
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(Recalc, DependantsFollowTransitively) {
  for (int i = 0; i < 3; ++i) sheet.Set(i, 0, i + 1);
  ASSERT_TRUE(Define("C1:C3=A1*2"));
  ASSERT_TRUE(Define("D1=C3+1"));
  ASSERT_TRUE(Define("E1=D1*10"));
  RecalcAll();
  EXPECT_EQ(sheet.Number(0, 4), 70);
  // A3 is read only by C3, through the shifted A1 of C1:C3.
  sheet.Set(2, 0, 10);
  EXPECT_EQ(Changed(Cell(0, 2, 0)), 1);
  EXPECT_EQ(sheet.Number(2, 2), 20);
  EXPECT_EQ(sheet.Number(0, 3), 21);
  EXPECT_EQ(sheet.Number(0, 4), 210);
  // A change nothing reads recalculates nothing.
  EXPECT_EQ(Changed(Cell(0, 50, 50)), 0);

  HGLOBAL list = HGLOBAL();
  ASSERT_TRUE(CollectDependentFormulas(sheet.ws, Cell(0, 2, 0), &list));
  EXPECT_EQ(HandleListCount(list), 3);
  HandleListRemove(&list, HGLOBAL());
}

TEST_F(Recalc, ReadersFoundNearAndFar) {
  ASSERT_TRUE(Define("D1=sum(A1:A5000)"));
  ASSERT_TRUE(Define("E1=count(A1:A134217727)"));
  ASSERT_TRUE(Define("F1:F3000=B1*2"));
  ASSERT_TRUE(Define("G5000=H1+1"));
  ASSERT_TRUE(Define("I1=G5000*2"));
  ASSERT_TRUE(Define("J1=sum(F2990:F2999)"));
  ASSERT_TRUE(Define("K40=L32+L64"));
  struct Case {
    CellRange changed;
    int dependants;
  } cases[] = {
      {Cell(0, 4499, 0), 2},  // D1, E1
      {Cell(0, 99999, 0), 1}, // E1 only
      {Cell(0, 2998, 1), 2},  // F1:F3000 through its shifted B1, then J1
      {Cell(0, 3000, 1), 0},
      {Cell(0, 0, 7), 2},     // G5000, then I1
      {Block(0, 0, 0, 1, 10), 6},
      {Cell(0, 31, 11), 1},   // K40, on either side of a block of rows
      {Cell(0, 63, 11), 1},
      {Cell(0, 32, 11), 0},
      {Block(0, 32, 11, 32, 1), 1},
      {Block(0, 0, 0, 1, 2047), 6},  // the whole row: every formula looked at
  };
  for (const Case& c : cases) {
    HGLOBAL list = HGLOBAL();
    ASSERT_TRUE(CollectDependentFormulas(sheet.ws, c.changed, &list));
    EXPECT_EQ(HandleListCount(list), c.dependants) << FormatRangeRef(c.changed);
    HandleListRemove(&list, HGLOBAL());
  }
}

TEST_F(Recalc, DefinitionsDoNotOverlap) {
  ASSERT_TRUE(Define("A1:A5=1"));
  ClearShown();
  EXPECT_FALSE(Define("A3:A8=2"));
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Overlapping range functions"});
  // The same first cell replaces the formula and its range.
  ASSERT_TRUE(Define("A1:A9=3"));
  RecalcAll();
  EXPECT_EQ(sheet.Number(8, 0), 3);
  CellRange r;
  ASSERT_TRUE(GetCellFormulaRange(sheet.ws, 0, 8, 0, &r));
  EXPECT_EQ(+r.row_count, 9);
  // A replacement may not reach over another formula.
  ASSERT_TRUE(Define("B1:B3=5"));
  ClearShown();
  EXPECT_FALSE(Define("A1:B9=6"));
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Overlapping range functions"});
  // A smaller replacement leaves no mark behind.
  ASSERT_TRUE(Define("A1:A2=4"));
  CellFlags f = 0;
  WorksheetGetCell(sheet.ws, 0, 5, 0, &f, nullptr, nullptr);
  EXPECT_FALSE(f & kCellInRangeFormula);
  EXPECT_EQ(RemoveRangeFormulaInRange(sheet.ws, Cell(0, 1, 0)), 1);
  EXPECT_EQ(RemoveRangeFormulaInRange(sheet.ws, Cell(0, 1, 0)), 0);
  WorksheetGetCell(sheet.ws, 0, 0, 0, &f, nullptr, nullptr);
  EXPECT_FALSE(f & kCellInRangeFormula);
}

TEST_F(Recalc, CircularReferencesEndInErr) {
  ASSERT_TRUE(Define("A1=B1+1"));
  ASSERT_TRUE(Define("B1=A1+1"));
  ASSERT_TRUE(Define("C1=sum(C1:C2)"));
  ASSERT_TRUE(Define("D1=A1*0+5"));
  RecalcAll();
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Circular calculation"});
  EXPECT_TRUE(IsErr(0, 0));
  EXPECT_TRUE(IsErr(0, 1));
  EXPECT_TRUE(IsErr(0, 2));
  EXPECT_TRUE(IsErr(0, 3));  // it reads a cell of the cycle
}

TEST_F(Recalc, ErrorsShowOncePerPassAndPropagate) {
  ASSERT_TRUE(Define("A1:A3=1/0"));
  ASSERT_TRUE(Define("B1=A2+1"));
  ASSERT_TRUE(Define("C1=sqrt(-1)"));
  RecalcAll();
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Divide by zero"});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsErr(i, 0));
  EXPECT_TRUE(IsErr(0, 1));
  EXPECT_TRUE(IsErr(0, 2));
  // The next pass shows its message again.
  ClearShown();
  RecalcAll();
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Divide by zero"});
}

TEST_F(Recalc, ADomainErrorDoesNotFailLaterFormulas) {
  ASSERT_TRUE(Define("A1=1/0"));
  ASSERT_TRUE(Define("B1=C1+1"));  // C1 is evaluated on the spot after A1 failed
  ASSERT_TRUE(Define("C1=5"));
  RecalcAll();
  EXPECT_TRUE(IsErr(0, 0));
  EXPECT_EQ(sheet.Number(0, 1), 6);
  EXPECT_EQ(sheet.Number(0, 2), 5);
}

TEST_F(Recalc, TextsAndOperands) {
  sheet.SetText(0, 0, "word");
  ASSERT_TRUE(Define("B1=A1+1"));
  ASSERT_TRUE(Define("B2=if(1,\"yes\",\"no\")"));
  ASSERT_TRUE(Define("B3=if(0,\"yes\",2)"));
  ASSERT_TRUE(Define("B4=Z9+1"));
  RecalcAll();
  EXPECT_TRUE(IsErr(0, 1));
  EXPECT_EQ(sheet.Text(1, 1), "yes");
  EXPECT_EQ(sheet.Number(2, 1), 2);
  EXPECT_EQ(sheet.Number(3, 1), 1);
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(Recalc, ValueStackHoldsThirtyTwo) {
  Bytes code;
  for (int i = 0; i < 33; ++i) code = Cat({code, Num(1)});
  code = Cat({code, Op(kOpAssign)});
  double out = 0;
  EXPECT_EQ(EvalFormula(nullptr, nullptr, 0, 0, 0, code.data(), static_cast<uint32_t>(code.size()), nullptr, &out,
                        nullptr, nullptr),
            0);
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Stack overflow"});
  Bytes fits;
  for (int i = 0; i < 32; ++i) fits = Cat({fits, Num(1)});
  for (int i = 0; i < 31; ++i) fits = Cat({fits, Op(kOpAdd)});
  fits = Cat({fits, Op(kOpAssign)});
  EXPECT_EQ(EvalFormula(nullptr, nullptr, 0, 0, 0, fits.data(), static_cast<uint32_t>(fits.size()), nullptr, &out,
                        nullptr, nullptr),
            1);
  EXPECT_EQ(out, 32);
}

TEST_F(Recalc, LongChainRecalculatesWithoutDeepStack) {
  // Each cell reads the one below, so the first cell evaluated needs all the
  // others first.
  constexpr int32_t kCells = 100000;
  sheet.Set(kCells - 1, 0, 1);
  CellRange chain = Block(0, 0, 0, kCells - 1, 1);
  ASSERT_TRUE(Define("=A2+1", &chain));
  EXPECT_EQ(RecalcAll(), 1);
  EXPECT_EQ(sheet.Number(0, 0), kCells);
  EXPECT_EQ(sheet.Number(kCells / 2, 0), kCells - kCells / 2);
  // One edit at the end reaches the top again.
  sheet.Set(kCells - 1, 0, 11);
  EXPECT_EQ(Changed(Cell(0, kCells - 1, 0)), 1);
  EXPECT_EQ(sheet.Number(0, 0), kCells + 10);
}

// Sixty thousand formulas of one cell each fit in a worksheet (each takes a
// single global block), recalculate, and follow an edit at the chain's head.
TEST_F(Recalc, SixtyThousandSingleCellFormulasFollowTheirHead) {
  constexpr int32_t kCells = 60000;
  sheet.Set(0, 0, 1);
  for (int32_t i = 1; i <= kCells; ++i) {
    const std::string text = "A" + std::to_string(i + 1) + "=A" + std::to_string(i) + "+1";
    ASSERT_TRUE(Define(text.c_str())) << text;
  }
  EXPECT_EQ(RecalcAll(), 1);
  EXPECT_EQ(sheet.Number(kCells, 0), kCells + 1);
  sheet.Set(0, 0, 100);
  EXPECT_EQ(Changed(Cell(0, 0, 0)), 1);
  EXPECT_EQ(sheet.Number(kCells / 2, 0), kCells / 2 + 100);
  EXPECT_EQ(sheet.Number(kCells, 0), kCells + 100);
  EXPECT_TRUE(ShownBoxes().empty());
}

// What one edit's pass keeps of the formulas for the next follows every
// change of them: new code over a cell, a new reader, a moved range.
TEST_F(Recalc, EditsAfterTheFormulasChangeUseTheNewOnes) {
  auto edit = [&](double a1) {
    sheet.Set(0, 0, a1);
    Changed(Cell(0, 0, 0));
  };
  sheet.Set(0, 0, 1);
  ASSERT_TRUE(Define("B1=A1*2"));
  RecalcAll();
  edit(2);
  EXPECT_EQ(sheet.Number(0, 1), 4);
  ASSERT_TRUE(Define("B1=A1*3"));
  edit(3);
  EXPECT_EQ(sheet.Number(0, 1), 9);
  ASSERT_TRUE(Define("C1=A1+100"));
  edit(4);
  EXPECT_EQ(sheet.Number(0, 2), 104);
  // The reader now reads A2 instead.
  ASSERT_TRUE(RemoveRangeFormulaInRange(sheet.ws, Cell(0, 0, 2)));
  ASSERT_TRUE(Define("C1=A2+100"));
  edit(5);
  EXPECT_EQ(sheet.Number(0, 2), 104) << "no longer a reader of A1";
  EXPECT_EQ(sheet.Number(0, 1), 15);
  sheet.Set(1, 0, 7);
  Changed(Cell(0, 1, 0));
  EXPECT_EQ(sheet.Number(0, 2), 107);
}

// The abort arrives at a poll in the middle of the pass: polls come on a
// counter, some thousands of formula steps apart.
TEST_F(Recalc, AbortKeepsWhatWasComputed) {
  constexpr int kCells = 20000;
  for (int i = 0; i < kCells; ++i) {
    sheet.Set(i, 0, i);
    sheet.Set(i, 1, -1);
  }
  CellRange b = Block(0, 0, 1, kCells, 1);
  ASSERT_TRUE(Define("=A1*2", &b));
  shell::testing::InjectAbortAtPoll(15);
  RecalcAll();
  shell::testing::InjectAbortAtPoll(0);
  int boundary = -1;
  for (int i = 0; i < kCells; ++i) {
    ASSERT_FALSE(IsErr(i, 1)) << i;
    if (sheet.Number(i, 1) == -1) {
      if (boundary < 0) boundary = i;
    } else {
      EXPECT_LT(boundary, 0) << "computed after the abort at " << i;
      EXPECT_EQ(sheet.Number(i, 1), 2.0 * i);
    }
  }
  EXPECT_GT(boundary, 0);
  EXPECT_LT(boundary, kCells);
  EXPECT_EQ(g_abortFlag, 0);
  // The next pass completes.
  RecalcAll();
  EXPECT_EQ(sheet.Number(kCells - 1, 1), 2.0 * (kCells - 1));
}

TEST_F(Recalc, RangeFunctionsComputeTheirFormulaCellsFirst) {
  for (int i = 0; i < 3; ++i) sheet.Set(i, 5, i + 1);
  ASSERT_TRUE(Define("D1=sum(E1:E3)"));
  ASSERT_TRUE(Define("E1:E3=F1*2"));
  ASSERT_TRUE(Define("D2=count(E1:E3)"));
  RecalcAll();
  EXPECT_EQ(sheet.Number(0, 3), 12);
  EXPECT_EQ(sheet.Number(1, 3), 3);
  sheet.Set(0, 5, 100);
  Changed(Cell(0, 0, 5));
  EXPECT_EQ(sheet.Number(0, 3), 210);
}

TEST_F(Recalc, DegreesFromTheWorksheet) {
  ASSERT_TRUE(Define("A1=sin(90)"));
  sheet.ws->calc_flags |= kCalcDegrees;
  RecalcAll();
  EXPECT_NEAR(sheet.Number(0, 0), 1, 1e-15);
  EXPECT_FALSE(AngleInDegrees);  // restored after the pass
  sheet.ws->calc_flags &= ~kCalcDegrees;
  RecalcAll();
  EXPECT_NEAR(sheet.Number(0, 0), std::sin(90.0), 1e-15);
}

}  // namespace

namespace {

class Values : public FormulaVariableTable {
 public:
  int FindOrAddVariable(const std::string& name, CFormulaError*) override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    names.push_back(name);
    values.push_back(0);
    set.push_back(false);
    return static_cast<int>(names.size() - 1);
  }
  bool GetVariable(int i, double* v, bool* wasSet) const override {
    if (i < 0 || i >= static_cast<int>(names.size())) return false;
    *v = values[i];
    *wasSet = set[i];
    return true;
  }
  bool GetVariableName(int i, std::string* name) const override {
    if (i < 0 || i >= static_cast<int>(names.size())) return false;
    *name = names[i];
    return true;
  }
  std::vector<std::string> names;
  std::vector<double> values;
  std::vector<bool> set;
};

TEST(FormulaVariables, UninitializedAsksOncePerPass) {
  Values vars;
  Parsed p = Parse("=x*2+y", nullptr, &vars);
  ASSERT_TRUE(p.ok);
  vars.values = {3, 5};
  vars.set = {true, false};
  auto eval = [&](double* out) {
    return EvalFormula(nullptr, &vars, 0, 0, 0, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr, out,
                       nullptr, nullptr);
  };
  formula_pass::ClearErrorReported();
  ClearShown();
  double out = 0;
  EXPECT_EQ(eval(&out), 1);
  EXPECT_EQ(out, 11);
  EXPECT_EQ(eval(&out), 1);
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Warning:  Parameter 'y' not initialized!"});
  // Cancel stops the generation: the evaluation fails and the abort flag is set.
  formula_pass::ClearErrorReported();
  ClearShown();
  AnswerBoxesWith(IDCANCEL);
  EXPECT_EQ(eval(&out), 0);
  AnswerBoxesWith(IDOK);
  EXPECT_EQ(g_abortFlag, 1);
  ClearUserAbort();
  // Without a table, or for an unknown index, the evaluation fails quietly.
  VariableRef unknown{7, 0};
  Bytes code = Cat({Rec(kOpVariable, &unknown, 4), Op(kOpAssign)});
  ClearShown();
  EXPECT_EQ(EvalFormula(nullptr, &vars, 0, 0, 0, code.data(), static_cast<uint32_t>(code.size()), nullptr, &out,
                        nullptr, nullptr),
            0);
  EXPECT_EQ(EvalFormula(nullptr, nullptr, 0, 0, 0, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr,
                        &out, nullptr, nullptr),
            0);
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST(FormulaResults, TextsGoToTheCallersBlock) {
  Parsed p = Parse("=if(0,1,\"two\")");
  HGLOBAL text = HGLOBAL();
  uint16_t kind = 0;
  ASSERT_EQ(EvalFormula(nullptr, nullptr, 0, 0, 0, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr,
                        nullptr, &text, &kind),
            1);
  EXPECT_EQ(kind, kFormulaText);
  ASSERT_TRUE(text);
  EXPECT_STREQ(DataLock<const char>(text).get(), "two");
  GlobalFree(text);
}

}  // namespace
