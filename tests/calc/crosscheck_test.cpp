// Random formulas over fixed worksheets, evaluated through compiled code (and
// through range formulas, shifted per cell) and directly from their trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "calc/FormulaEval.h"
#include "calc/FormulaPass.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Fill writes A1:D6 and the formulas under test sit in F1:G3. Column E stays empty between them,
// so a reference shifted one column past D reads an empty cell and not a formula's own result.
constexpr int kRows = 6, kColumns = 4;  // data in A1:D6

// One struct serves every kind. Ref uses row and column (from 0) with the two abs flags. RangeFn
// uses them as the top left corner of a 3 by 3 block. Children not needed stay null. Text and
// Direct both walk the same tree, so a new kind or operator has to be added to both with the same
// meaning.
struct Node {
  enum Kind { Number, Ref, Neg, Binary, Func, If, RangeFn } kind;
  double value = 0;
  int row = 0, column = 0;
  bool absRow = false, absColumn = false;
  char op = '+';
  std::string name;
  std::unique_ptr<Node> a, b, c;
};

// The binary operators: 'l' is <=, 'g' is >= and 'n' is <>.
constexpr char kBinaryOps[] = "+-*/^<>=lgn";

// strchr also finds the terminating null, so op must be a real operator character. Make keeps to
// this by drawing from sizeof kBinaryOps - 1 characters.
bool IsComparison(char op) { return std::strchr("<>=lgn", op) != nullptr; }

// A deep copy, since each node owns its children. A field added to Node must be copied here too,
// or the two sides of a cloned comparison would no longer be equal.
std::unique_ptr<Node> Clone(const Node& n) {
  auto c = std::make_unique<Node>();
  c->kind = n.kind;
  c->value = n.value;
  c->row = n.row, c->column = n.column;
  c->absRow = n.absRow, c->absColumn = n.absColumn;
  c->op = n.op;
  c->name = n.name;
  if (n.a) c->a = Clone(*n.a);
  if (n.b) c->b = Clone(*n.b);
  if (n.c) c->c = Clone(*n.c);
  return c;
}

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Depth falls by one at each level, and at 0 only the two leaf kinds, Number and Ref, can be
  // drawn, which ends the recursion.
  std::unique_ptr<Node> Make(int depth) {
    auto n = std::make_unique<Node>();
    int pick = depth <= 0 ? Pick(2) : Pick(7);
    switch (pick) {
      case 0:
        n->kind = Node::Number;
        // Multiples of 1/8 are exact in a double. A draw of 400 gives 50 - 100 = -50, which the
        // next line turns into 50; the largest value is 149.875.
        n->value = static_cast<double>(Pick(2000)) / 8 - 100;
        if (n->value < 0) n->value = -n->value;  // literals carry no sign
        break;
      case 1:
        n->kind = Node::Ref;
        n->row = Pick(kRows - 2);  // shifted by up to two rows below
        // Column D shifted by one, as in the second column of F1:G3, lands in the empty column E
        // and counts as 0.
        n->column = Pick(kColumns);
        n->absRow = Pick(2), n->absColumn = Pick(2);
        break;
      case 2:
        n->kind = Node::Neg;
        n->a = Make(depth - 1);
        break;
      case 3:
      case 4:
        n->kind = Node::Binary;
        n->op = kBinaryOps[Pick(sizeof kBinaryOps - 1)];
        n->a = Make(depth - 1);
        // Comparisons meet equal operands often, where <= and < part.
        n->b = IsComparison(n->op) && Pick(3) == 0 ? Clone(*n->a) : Make(depth - 1);
        break;
      case 5:
        n->kind = Node::Func;
        // Direct tests these names one by one and takes its last return for floor, so a name added
        // here without a branch there would be evaluated as floor.
        n->name = std::vector<std::string>{"abs", "sin", "cos", "atan", "sqrt", "floor"}[Pick(6)];
        n->a = Make(depth - 1);
        break;
      default:
        if (Pick(2)) {
          n->kind = Node::If;
          n->a = Make(depth - 1), n->b = Make(depth - 1), n->c = Make(depth - 1);
        } else {
          n->kind = Node::RangeFn;
          n->name = std::vector<std::string>{"sum", "ave", "max", "min", "median"}[Pick(5)];
          // The block spans two more rows and columns, so it ends at row 5 and column D at the
          // latest and stays within the data.
          n->row = Pick(3), n->column = Pick(2);
        }
        break;
    }
    return n;
  }

 private:
  // n must be positive. The plain remainder of mt19937's fixed sequence gives the same trees for a
  // seed with every standard library.
  int Pick(int n) { return static_cast<int>(rng_() % n); }
  std::mt19937 rng_;
};

// Row 2, column 1 with absRow set gives B$3. One letter is written, so column must be below 26.
std::string CellText(int row, int column, bool absRow, bool absColumn) {
  std::string s;
  if (absColumn) s += '$';
  s += static_cast<char>('A' + column);
  if (absRow) s += '$';
  s += std::to_string(row + 1);
  return s;
}

// Every operand parenthesised, and operators guarded so that no domain error
// can arise: / divides by 2 + |b|, ^ raises 1 + |a| to a power in [-2, 2].
std::string Text(const Node& n) {
  switch (n.kind) {
    case Node::Number: {
      char buf[32];
      // Seventeen significant digits bring any double back unchanged, so the parsed literal equals
      // n.value.
      std::snprintf(buf, sizeof buf, "%.17g", n.value);
      return buf;
    }
    case Node::Ref: return CellText(n.row, n.column, n.absRow, n.absColumn);
    case Node::Neg: return "-(" + Text(*n.a) + ")";
    case Node::Binary:
      if (n.op == '/') return "(" + Text(*n.a) + ")/(2+abs(" + Text(*n.b) + "))";
      if (n.op == '^') return "(1+abs(" + Text(*n.a) + "))^(sin(" + Text(*n.b) + ")*2)";
      // Equality is written with two signs in the formula, and Direct handles it in its default
      // case.
      if (n.op == '=') return "(" + Text(*n.a) + ")==(" + Text(*n.b) + ")";
      if (n.op == 'l') return "(" + Text(*n.a) + ")<=(" + Text(*n.b) + ")";
      if (n.op == 'g') return "(" + Text(*n.a) + ")>=(" + Text(*n.b) + ")";
      if (n.op == 'n') return "(" + Text(*n.a) + ")<>(" + Text(*n.b) + ")";
      return "(" + Text(*n.a) + ")" + n.op + "(" + Text(*n.b) + ")";
    case Node::Func:
      if (n.name == "sqrt") return "sqrt(abs(" + Text(*n.a) + "))";
      return n.name + "(" + Text(*n.a) + ")";
    case Node::If: return "if(" + Text(*n.a) + "," + Text(*n.b) + "," + Text(*n.c) + ")";
    case Node::RangeFn:
      // Both corners are absolute, so the block stays put for every cell of a range formula;
      // Direct accordingly ignores dr and dc for this kind.
      return n.name + "(" + CellText(n.row, n.column, true, true) + ":" +
             CellText(n.row + 2, n.column + 2, true, true) + ")";
  }
  return "";
}

double CellValue(const SheetFixture& s, int row, int column) {
  double v = 0;
  WorksheetGetNumber(s.ws, 0, row, column, &v);
  return v;
}

// Evaluates the tree for the cell at (dr, dc) from the first cell of its range.
double Direct(const Node& n, const SheetFixture& s, int dr, int dc) {
  switch (n.kind) {
    case Node::Number: return n.value;
    // A relative coordinate moves with the cell and an absolute one stays. $B2 at dr = 1, dc = 1
    // reads B3.
    case Node::Ref: return CellValue(s, n.row + (n.absRow ? 0 : dr), n.column + (n.absColumn ? 0 : dc));
    case Node::Neg: return -Direct(*n.a, s, dr, dc);
    case Node::Binary: {
      double a = Direct(*n.a, s, dr, dc), b = Direct(*n.b, s, dr, dc);
      switch (n.op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/': return a / (2 + std::fabs(b));
        case '^': return std::pow(1 + std::fabs(a), std::sin(b) * 2);
        // The comparisons turn into 1 or 0, which the operators above them in the tree use as
        // ordinary numbers.
        case '<': return a < b;
        case '>': return a > b;
        case 'l': return a <= b;
        case 'g': return a >= b;
        case 'n': return a != b;
        default: return a == b;
      }
    }
    case Node::Func: {
      double a = Direct(*n.a, s, dr, dc);
      if (n.name == "abs") return std::fabs(a);
      if (n.name == "sin") return std::sin(a);
      if (n.name == "cos") return std::cos(a);
      if (n.name == "atan") return std::atan(a);
      if (n.name == "sqrt") return std::sqrt(std::fabs(a));
      return std::floor(a);
    }
    case Node::If: return Direct(*n.a, s, dr, dc) != 0 ? Direct(*n.b, s, dr, dc) : Direct(*n.c, s, dr, dc);
    case Node::RangeFn: {
      std::vector<double> v;
      for (int r = n.row; r <= n.row + 2; ++r)
        for (int c = n.column; c <= n.column + 2; ++c) {
          double x;
          if (WorksheetGetNumber(s.ws, 0, r, c, &x)) v.push_back(x);  // empty cells are left out
        }
      // Sorted values put min and max at the ends and the median in the middle. The sum also runs
      // in ascending order, so its last bits may differ from a sum in cell order.
      std::sort(v.begin(), v.end());
      double sum = 0;
      for (double x : v) sum += x;
      if (n.name == "sum") return sum;
      // v cannot be empty: a block crosses five neighbouring diagonals and Fill leaves out one in
      // seven, so at least six of the nine cells hold numbers.
      if (n.name == "ave") return sum / v.size();
      if (n.name == "max") return v.back();
      if (n.name == "min") return v.front();
      // With eight values h is 4 and the median is the mean of v[3] and v[4].
      size_t h = v.size() / 2;
      return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
    }
  }
  return 0;
}

// Values run from -10 to 10 in steps of 0.05. The cells left empty lie on diagonals: seed 1 skips
// A3, B2 and C1.
void Fill(SheetFixture& s, unsigned seed) {
  std::mt19937 rng(seed);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if ((r + c + seed) % 7 != 3) s.Set(r, c, static_cast<double>(rng() % 401) / 20 - 10);
}

// The exact test comes first because equal infinities would otherwise give a NaN difference and
// fail. A NaN on either side is never near.
bool Near(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

TEST(CrossCheck, CompiledCodeAgreesWithDirectEvaluation) {
  for (unsigned seed : {1u, 2u}) {
    SheetFixture sheet;
    Fill(sheet, seed);
    Generator gen(seed * 7919);
    for (int i = 0; i < 300; ++i) {
      std::unique_ptr<Node> tree = gen.Make(4);
      std::string text = "=" + Text(*tree);
      Parsed p = Parse(text.c_str(), sheet.ws);
      ASSERT_TRUE(p.ok) << text << ": " << p.error.text;
      double got = 0;
      formula_pass::ClearErrorReported();
      ASSERT_EQ(EvalFormula(sheet.ws, nullptr, 0, 20, 20, p.code.data(), static_cast<uint32_t>(p.code.size()),
                            nullptr, &got, nullptr, nullptr),
                1)
          << text;
      // Offsets of 0 take every reference as written, whether absolute or relative.
      double want = Direct(*tree, sheet, 0, 0);
      EXPECT_TRUE(Near(got, want)) << text << ": " << got << " vs " << want;
    }
  }
}

TEST(CrossCheck, RangeFormulasAgreeCellByCell) {
  SheetFixture sheet;
  Fill(sheet, 3);
  // Direct calls std::sin and std::cos, which take radians, so the sheet must compute in radians
  // as well.
  sheet.ws->calc_flags &= ~kCalcDegrees;  // new worksheets take degrees
  Generator gen(4242);
  // Each round defines F1:G3 again over the same data, which the formulas never overwrite.
  for (int i = 0; i < 60; ++i) {
    std::unique_ptr<Node> tree = gen.Make(3);
    // Over F1:G3: relative references move down and right with the cell.
    std::string text = "F1:G3=" + Text(*tree);
    ASSERT_TRUE(CompileRangeFormula(sheet.ws, nullptr, text.c_str())) << text;
    RecalcRanges(sheet.ws, nullptr);
    for (int dr = 0; dr < 3; ++dr)
      for (int dc = 0; dc < 2; ++dc) {
        double want = Direct(*tree, sheet, dr, dc);
        EXPECT_TRUE(Near(sheet.Number(dr, 5 + dc), want)) << text << " at " << dr << "," << dc << ": " << sheet.Number(dr, 5 + dc) << " vs " << want;
      }
  }
}

}  // namespace
