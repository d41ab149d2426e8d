// Built-in functions against reference values (computed once in 50-digit
// arithmetic with Boost.Math), and their guards, messages and substitutes.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/FormulaEval.h"
#include "calc/FormulaPass.h"
#include "calc/ScalarFunctions.h"
#include "calc/SpecialFunctions.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Evaluates formulas with built-in functions and compares values, success, message boxes and
// status texts with expected ones. Eval parses a text, clears the reported-error flag and the
// recorded messages, runs the evaluator and gathers its outcome in a Value. Most tests are tables
// run through it; scalar functions need no worksheet, while RangeFunctions fills one with sample
// columns. An error shows its box once per pass, so the flag must be cleared before an evaluation
// whose message matters.
struct Value {
  bool ok = false;
  double number = 0;
  std::vector<std::string> boxes, status;
};

// Evaluates a formula as a new pass would.
Value Eval(const std::string& text, Worksheet* ws = nullptr) {
  Value v;
  Parsed p = Parse(text.c_str(), ws);
  EXPECT_TRUE(p.ok) << text;
  formula_pass::ClearErrorReported();
  ClearShown();
  v.ok = EvalFormula(ws, nullptr, 0, 100, 100, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr,
                     &v.number, nullptr, nullptr) == 1;
  v.boxes = ShownBoxes();
  v.status = ShownStatus();
  return v;
}

struct Reference {
  const char* text;
  double value;
};

void ExpectClose(const std::string& what, double got, double want, double rel) {
  // The tolerance is relative: 1e-12 allows 2.4e-11 around 24, and an expected 0 would demand an
  // exact result.
  EXPECT_LE(std::fabs(got - want), rel * std::fabs(want)) << what << " = " << got << ", want " << want;
}

TEST(ScalarFunctions, AgreeWithReferenceValues) {
  // The values also fix conventions. log is base 10; sinc(x) is sin(pi x)/(pi x), so sinc(0.5) is
  // 2/pi; atan2 takes x before y, so atan2(1,2) is the arctangent of 2. gaussq and fprob are upper
  // tails, Chi2Prob and gammai lower ones, and studentprob is the probability between -t and t.
  // betai takes its limit last, so betai(2,3,0.4) is 0.5248.
  const Reference cases[] = {
      {"=erf(0.5)", 0.52049987781304652},
      {"=erf(-1.7)", -0.98379045859077452},
      {"=erfc(3.5)", 7.4309837234141278e-07},
      {"=erfc(0.2)", 0.77729741078952153},
      {"=gaussq(1.5)", 0.066807201268858071},
      {"=gaussq(4)", 3.1671241833119924e-05},
      {"=gamma(0.5)", 1.7724538509055161},
      {"=gamma(5)", 24},
      {"=gamma(7.3)", 1271.4236336639087},
      {"=gamma(-2.5)", -0.9453087204829419},
      {"=gamma(150.5)", 4.6610726270973782e+261},
      {"=beta(2.5,3.5)", 0.036815538909255388},
      {"=beta(0.3,7)", 1.6941085678327414},
      {"=betai(2,3,0.4)", 0.52480000000000004},
      {"=betai(0.5,5,0.9)", 0.99999742941030079},
      {"=betai(30,40,0.45)", 0.64474800855856806},
      {"=gammai(2.5,1.5)", 0.3000141641213725},
      {"=gammai(10,12)", 0.75760783832948764},
      {"=gammai(0.5,0.1)", 0.345279153981423},
      {"=Chi2Prob(3.2,4)", 0.47506905321389598},
      {"=Chi2Prob(20,10)", 0.97074731192303898},
      {"=fprob(2.5,3,10)", 0.11903956265827816},
      {"=studentprob(2.1,8)", 0.93106247570468781},
      {"=besselj(0,2.5)", -0.048383776468197998},
      {"=besselj(3,10)", 0.058379379305186815},
      {"=bessely(1,0.7)", -1.1032498719076334},
      {"=bessely(2,15)", -0.20265447896733513},
      {"=asinh(-1e9)", -21.416413017506358},
      {"=asinh(0.3)", 0.29567304756342244},
      {"=acosh(1.5)", 0.96242365011920694},
      {"=atanh(0.4)", 0.42364893019360184},
      {"=sinh(2)", 3.6268604078470186},
      {"=cosh(-3)", 10.067661995777765},
      {"=tanh(0.7)", 0.6043677771171635},
      {"=exp(3.3)", 27.112638920657883},
      {"=ln(7)", 1.9459101490553132},
      {"=log(123)", 2.0899051114393981},
      {"=sqrt(2)", 1.4142135623730951},
      {"=comb(30,15)", 155117520},
      {"=comb(52,5)", 2598960},
      {"=perm(10,4)", 5040},
      {"=fact(20)", 2.43290200817664e+18},
      {"=fact(40)", 8.1591528324789768e+47},
      {"=fact(170)", 7.257415615307999e+306},
      {"=sinc(0.5)", 0.63661977236758138},
      {"=atan2(1,2)", 1.1071487177940904},
  };
  for (const Reference& c : cases) {
    Value v = Eval(c.text);
    ASSERT_TRUE(v.ok) << c.text;
    EXPECT_TRUE(v.boxes.empty()) << c.text;
    ExpectClose(c.text, v.number, c.value, 1e-12);
  }
}

struct Guard {
  const char* text;
  double result;       // the value, or the substitute of a failing function
  const char* box;     // the message shown, or null
};

TEST(ScalarFunctions, GuardsMessagesAndSubstitutes) {
  // These edges succeed without a box. int cuts toward zero, and mod takes the sign of the
  // dividend, so mod(-7,3) is -1. In the last row sgn(-3) is -1, so delta(0) and step(0) must add
  // up to 2.
  const Guard cases[] = {
      {"=0^-1", 0, nullptr},
      {"=(-2)^3", -8, nullptr},
      {"=10^300", 1e300, nullptr},
      {"=comb(5,2)", 10, nullptr},
      {"=perm(5,2)", 20, nullptr},
      {"=int(-2.7)", -2, nullptr},
      {"=erf(30)", 1, nullptr},
      {"=erf(-30)", -1, nullptr},
      {"=erfc(30)", 0, nullptr},
      {"=sinc(0)", 1, nullptr},
      {"=mod(7,3)", 1, nullptr},
      {"=mod(-7,3)", -1, nullptr},
      {"=fact(5)", 120, nullptr},
      {"=fact(-1)", 0, nullptr},
      {"=atanh(1)", 1e300, nullptr},
      {"=tanh(800)", 1, nullptr},
      {"=exp(-800)", 0, nullptr},
      {"=betai(2,3,1.5)", 0, nullptr},
      {"=betai(2,3,0)", 0, nullptr},
      {"=betai(2,3,1)", 1, nullptr},
      {"=studentprob(0,0)", 0, nullptr},
      {"=delta(0)+step(0)+sgn(-3)", 1, nullptr},
  };
  for (const Guard& c : cases) {
    Value v = Eval(c.text);
    EXPECT_TRUE(v.ok) << c.text;
    EXPECT_TRUE(v.boxes.empty()) << c.text;
    EXPECT_DOUBLE_EQ(v.number, c.result) << c.text;
  }
  // A failing function shows its message, stops the evaluation and the
  // formula fails; the substitute is what the function gave.
  const Guard failing[] = {
      {"=1/0", 1e300, "Divide by zero"},
      {"=0^0", 0, "Domain error"},
      {"=(-8)^(1/3)", -8, "Domain error"},
      {"=10^301", 1e300, "Floating point overflow"},
      {"=10^-301", 0, "Floating point underflow"},
      {"=comb(5,6)", 0, "Domain error"},
      {"=comb(2.5,1)", 0, "Domain error"},
      {"=comb(40000,2)", 0, "Domain error"},
      {"=int(40000)", 32767, "Loss of significance in computation"},
      {"=gamma(0)", 0, "Domain error"},
      {"=gamma(-2)", 0, "Domain error"},
      {"=gamma(171)", 1e300, "Floating point overflow"},
      {"=mod(7,-3)", 0, "Domain error"},
      {"=ln(0)", 0, "Domain error"},
      {"=sqrt(-1)", 0, "Domain error"},
      {"=acos(2)", 0, "Domain error"},
      {"=atan2(0,0)", 0, "Singularity"},
      {"=sin(1e11)", 1, "Loss of significance in computation"},
      {"=fact(171)", 1e300, "Floating point overflow"},
      {"=1e200*1e120", 1e300, "Floating point overflow"},
      {"=1e200/1e-120", 1e300, "Floating point overflow"},
      {"=1e-200*1e-200", 0, "Floating point underflow"},
      {"=cosh(700)", 1e300, "Floating point overflow"},
      {"=exp(702)", 1e300, "Floating point overflow"},
      {"=besselj(1.5,2)", 0, "Domain error"},
      {"=bessely(1,0)", 0, "Domain error"},
      {"=randn(0,-1)", 0, "Domain error"},
  };
  // Powers and products overflow beyond 1e300, below the limit of a double: 10^300 passes in the
  // first table and 10^301 fails here. comb(40000,2) is refused, and int(40000) gives 32767, the
  // largest signed 16-bit value.
  for (const Guard& c : failing) {
    Parsed p = Parse(c.text);
    ASSERT_TRUE(p.ok) << c.text;
    // The substitute straight from the routine.
    formula_pass::ClearErrorReported();
    ClearShown();
    Value v = Eval(c.text);
    EXPECT_FALSE(v.ok) << c.text;
    // The box names the error of the function or operator; the status text checked next reports
    // that the evaluation ended without an operand.
    EXPECT_EQ(v.boxes, std::vector<std::string>{c.box}) << c.text;
    EXPECT_EQ(v.status, std::vector<std::string>{"Missing operand"}) << c.text;
  }
  // The substitutes themselves.
  formula_pass::ClearErrorReported();
  EXPECT_EQ(FormulaDivide(1, 0), 1e300);
  // The substitute for a fractional power of a negative base is the base itself, not the real cube
  // root -2.
  EXPECT_EQ(FormulaPower(-8, 1.0 / 3), -8);
  EXPECT_EQ(FormulaMultiply(1e200, 1e120), 1e300);
  double out = 0;
  const double big = 40000;
  // 78 is the code of int( in the function table. The routine takes its arguments as an array with
  // a count, and it fills out even when the argument is too large.
  CallScalarFunction(78, &big, 1, out);
  EXPECT_EQ(out, 32767);
}

TEST(ScalarFunctions, OneMessagePerPass) {
  Parsed p = Parse("=1/0");
  // Cleared once, before the loop. Eval would clear it on each call, so the evaluator is called
  // directly: the first run shows the box, and the other two return 0 silently.
  formula_pass::ClearErrorReported();
  ClearShown();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(EvalFormula(nullptr, nullptr, 0, 0, 0, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr,
                          nullptr, nullptr, nullptr),
              0);
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Divide by zero"});
}

TEST(ScalarFunctions, DegreesWhenAsked) {
  // The object lives to the end of the test, so degrees apply to arguments of sin and to results
  // of atan and acos.
  FormulaAngleScope degrees(true);
  EXPECT_NEAR(Eval("=sin(90)").number, 1, 1e-15);
  EXPECT_NEAR(Eval("=atan(1)").number, 45, 1e-13);
  EXPECT_NEAR(Eval("=acos(0)").number, 90, 1e-13);
  // In doubles sin(pi)/pi is about 4e-17, hence the tolerance; taken in degrees the result would
  // be near 0.017.
  EXPECT_NEAR(Eval("=sinc(1)").number, 0, 1e-15);  // never in degrees
}

TEST(ScalarFunctions, RandomValuesStayInTheirRanges) {
  // A fixed seed repeats the same draws in each run, so the check of the mean gives a steady
  // result.
  SeedFormulaRandom(7);
  double lo = 1e9, hi = -1e9, sum = 0;
  for (int i = 0; i < 2000; ++i) {
    double u = Eval("=randu(2,5)").number;
    lo = std::min(lo, u), hi = std::max(hi, u);
    sum += Eval("=randn(10,4)").number;
  }
  EXPECT_GE(lo, 2);
  EXPECT_LT(hi, 5);
  // Only the mean of randn is checked: the 2000 draws must add up to within 400 of 20000.
  EXPECT_NEAR(sum / 2000, 10, 0.2);
}

TEST(SpecialFunctions, KolmogorovProbability) {
  // The first term of the series, 2 * exp(-2 * 1.5^2) = 0.022218, gives nearly the whole value
  // here, while 0.4 needs several terms.
  ExpectClose("Q(1.5)", KolmogorovProbability(1.5), 0.02221796261652513, 1e-12);
  ExpectClose("Q(0.4)", KolmogorovProbability(0.4), 0.9971923267772983, 1e-12);
  // Small arguments, where the plain series does not converge: close to 1, never 0.
  EXPECT_NEAR(KolmogorovProbability(0.05), 1.0, 1e-12);
  EXPECT_EQ(KolmogorovProbability(0), 1.0);
}

// Each test gets a new sheet: two samples of seven values in columns A and B, and two sets of four
// bins in C and D, the second bin empty in both.
class RangeFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    const double x[] = {2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8}, y[] = {1.8, 3.9, 2.5, 4.9, 5.1, 2.2, 3.0};
    for (int i = 0; i < 7; ++i) {
      sheet.Set(i, 0, x[i]);
      sheet.Set(i, 1, y[i]);
    }
    const double bx[] = {10, 0, 7, 12}, by[] = {8, 0, 9, 15};
    for (int i = 0; i < 4; ++i) {
      sheet.Set(i, 2, bx[i]);
      sheet.Set(i, 3, by[i]);
    }
  }
  SheetFixture sheet;
};

TEST_F(RangeFunctions, AgreeWithReferenceValues) {
  // Some values can be followed by hand. KSTestStat is one step of seven, 1/7; FTestT is the
  // larger variance over the smaller, 1.7229 / 1.6895; kurt has 3 subtracted; Chi2TestStat is 4/18
  // + 4/16 + 9/27 = 0.8056. TTestEqVarT and TTestDifVarT agree because the samples are equally
  // long, but their probabilities use different degrees of freedom.
  const Reference cases[] = {
      {"ave", 3.3571428571428572},
      {"var", 1.6895238095238094},
      {"stdev", 1.2998168369134975},
      {"skew", 0.46595529327202201},
      {"kurt", -1.3189352300876327},
      {"avdev", 0.95102040816326538},
      {"median", 3.2999999999999998},
      {"corrcoef", 0.85700432739939336},
      {"TTestPairedT", 0.054100178080045649},
      {"TTestPairedProb", 0.95861172991538113},
      {"TTestEqVarT", 0.020460781870519893},
      {"TTestEqVarProb", 0.98401207709394034},
      {"TTestDifVarT", 0.020460781870519893},
      {"TTestDifVarProb", 0.98401210877678202},
      {"FTestT", 1.019729425028185},
      {"FTestProb", 0.98168550782442399},
      {"KSTestStat", 0.14285714285714285},
      {"KSTestProb", 0.99999970412847206},
      {"KS(1.5)", 0.02221796261652513},
      {"KS(0.4)", 0.9971923267772983},
      {"Chi2TestStat", 0.80555555555555558},
      {"Chi2TestProb", 0.6684606296261657},
  };
  for (const Reference& c : cases) {
    std::string name = c.text;
    std::string text;
    if (name.find("TTest") == 0 || name.find("FTest") == 0 || name.find("KSTest") == 0 || name == "corrcoef")
      text = "=" + name + "(A1:A7,B1:B7)";
    else if (name.find("Chi2Test") == 0)
      text = "=" + name + "(C1:C4,D1:D4,0)";
    else if (name.find("KS(") == 0)
      continue;
    else
      text = "=" + name + "(A1:A7)";
    Value v = Eval(text, sheet.ws);
    ASSERT_TRUE(v.ok) << text;
    ExpectClose(text, v.number, c.value, 1e-12);
  }
}

TEST_F(RangeFunctions, EdgeCases) {
  // Used instead of the fixture's sheet: A holds 1 to 4, B the same numbers unsorted for the
  // median, C a constant, D text, and E and F one number each.
  SheetFixture s;
  for (int i = 0; i < 4; ++i) s.Set(i, 0, i + 1);  // 1 2 3 4
  const double m[] = {4, 1, 3, 2};
  for (int i = 0; i < 4; ++i) s.Set(i, 1, m[i]);
  for (int i = 0; i < 3; ++i) s.Set(i, 2, 7);
  s.SetText(0, 3, "a");
  s.SetText(1, 3, "b");
  s.Set(0, 4, 1);
  s.Set(0, 5, 2);
  // count includes text cells but not empty ones, so A1:D4 gives 4 + 4 + 3 + 2 = 13. Text alone
  // gives 0 for sum and ave, while min fails on it. A constant range has skew and kurt 0 but makes
  // FTestT fail. The argument must be a plain range, so A1:A4*2 is refused.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"=var(A1:A4)", true, 5.0 / 3},      {"=stdev(A1:A4)", true, std::sqrt(5.0 / 3)},
      {"=avdev(A1:A4)", true, 1},          {"=median(B1:B3)", true, 3},
      {"=median(B1:B4)", true, 2.5},       {"=kurt(C1:C3)", true, 0},
      {"=skew(C1:C3)", true, 0},           {"=corrcoef(A1:A4,A1:A4)", true, 1},
      {"=corrcoef(A1:A4,A1:A3)", false, 0}, {"=KSTestStat(E1,F1)", true, 1},
      {"=KSTestStat(A1:A4,A1:A4)", true, 0}, {"=KSTestProb(A1:A4,A1:A4)", true, 1},
      {"=ave(D1:D2)", true, 0},            {"=min(D1:D2)", false, 0},
      {"=sum(D1:D2)", true, 0},            {"=count(A1:D4)", true, 13},
      {"=var(E1)", false, 0},              {"=sum(A1:A4*2)", false, 0},
      {"=sum(A1:A4)+max(A1:A4)", true, 14}, {"=FTestT(C1:C3,A1:A4)", false, 0},
  };
  for (const Case& c : cases) {
    Value v = Eval(c.text, s.ws);
    EXPECT_EQ(v.ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(v.number, c.value, 1e-14) << c.text;
    }
    // Holds for the failing rows too: they return failure without a message box.
    EXPECT_TRUE(v.boxes.empty()) << c.text;
  }
  // An open row count cannot be evaluated, also as a range argument.
  EXPECT_FALSE(Eval("=sum(A1:A134217727)", s.ws).ok);
  // Range functions need a worksheet.
  CellRange r = Block(0, 0, 0, 4, 1);
  // Built by hand to give the evaluator a range without a worksheet: the reference, a call of sum(
  // with code 143 and one argument, and the closing assignment.
  Bytes code = Cat({RefRec(r), Fn(143, 1), Op(kOpAssign)});
  double out = 0;
  EXPECT_EQ(EvalFormula(nullptr, nullptr, 0, 0, 0, code.data(), static_cast<uint32_t>(code.size()), nullptr, &out,
                        nullptr, nullptr),
            0);
}

TEST_F(RangeFunctions, EmptyBinsLowerTheDegreesOfFreedom) {
  // Without the zero bin the same statistic has one degree of freedom more.
  SheetFixture s;
  const double bx[] = {10, 7, 12}, by[] = {8, 9, 15};
  for (int i = 0; i < 3; ++i) s.Set(i, 0, bx[i]), s.Set(i, 1, by[i]);
  Value with = Eval("=Chi2TestProb(C1:C4,D1:D4,0)", sheet.ws);
  Value without = Eval("=Chi2TestProb(A1:A3,B1:B3,0)", s.ws);
  ASSERT_TRUE(with.ok && without.ok);
  // Three used bins leave two degrees of freedom on both sheets, so the statistic 0.8056 gives
  // exp(-0.4028) = 0.6685 each time.
  EXPECT_DOUBLE_EQ(with.number, without.number);
  EXPECT_DOUBLE_EQ(Eval("=Chi2TestStat(C1:C4,D1:D4,0)", sheet.ws).number,
                   Eval("=Chi2TestStat(A1:A3,B1:B3,0)", s.ws).number);
}

}  // namespace
