// The function table: every name compiles; the computed ones evaluate and the
// others say so.
#include <gtest/gtest.h>

#include "calc/FormulaEval.h"
#include "calc/FunctionTable.h"
#include "res/ssdlg.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Compares the built-in function table with the list kept here, then runs one call of each
// function. The first test walks table and list side by side, in lookup order. The second builds a
// formula for each row with CallText, parses it, reads the function code back from the compiled
// bytes and evaluates it. The computed flag links the two: it must equal the table's listed flag,
// and it decides whether evaluation has to succeed or to report an unsupported function.
struct ExpectedFunction {
  // Includes the opening parenthesis, which keeps names with a common beginning apart: erf( and
  // erfc( differ at the fourth character. CallText adds only arguments and the closing
  // parenthesis.
  const char* name;
  // The number that compiled code carries for the function. It does not follow the row order:
  // avdev( has 164 but stands between auto( with 16 and ave( with 17.
  uint16_t code;
  // From 0 for pi( to 8 for grid(; the compiled call must carry the same count.
  uint16_t args;
  // Resource id of the name. The help id has no field of its own because it must be this id plus
  // 200.
  uint16_t nameId;
  // Rows with false must still compile; they fail only when evaluated, with the unsupported
  // message.
  bool computed;
};

// The table as it must stand in the resource, in lookup order.
const ExpectedFunction kFunctions[] = {
    {"abs(", 1, 1, IDS_FN_ABS, true},
    {"acos(", 2, 1, IDS_FN_ACOS, true},
    {"acosh(", 3, 1, IDS_FN_ACOSH, true},
    {"adb(", 4, 1, IDS_FN_ADB, false},
    {"and(", 5, 2, IDS_FN_AND, false},
    {"annuit(", 6, 2, IDS_FN_ANNUIT, false},
    {"area(", 7, 3, IDS_FN_AREA, false},
    {"volume(", 8, 5, IDS_FN_VOLUME, false},
    {"arg(", 9, 1, IDS_FN_ARG, false},
    {"asin(", 10, 1, IDS_FN_ASIN, true},
    {"asinh(", 11, 1, IDS_FN_ASINH, true},
    {"atan(", 12, 1, IDS_FN_ATAN, true},
    {"atan2(", 14, 2, IDS_FN_ATAN2, true},
    {"atanh(", 13, 1, IDS_FN_ATANH, true},
    {"aug(", 15, 2, IDS_FN_AUG, false},
    {"auto(", 16, 1, IDS_FN_AUTO, false},
    {"avdev(", 164, 1, IDS_FN_AVDEV, true},
    {"ave(", 17, 1, IDS_FN_AVE, true},
    {"beta(", 18, 2, IDS_FN_BETA, true},
    {"corrcoef(", 174, 2, IDS_FN_CORRCOEF, true},
    {"ceil(", 19, 1, IDS_FN_CEIL, true},
    {"cfft(", 20, 1, IDS_FN_CFFT, false},
    {"char(", 171, 1, IDS_FN_CHAR, false},
    {"Chi2Prob(", 21, 2, IDS_FN_CHI2PROB, true},
    {"Chi2TestProb(", 22, 3, IDS_FN_CHI2TESTPROB, true},
    {"Chi2TestStat(", 23, 3, IDS_FN_CHI2TESTSTAT, true},
    {"cols(", 24, 1, IDS_FN_COLS, false},
    {"comb(", 25, 2, IDS_FN_COMB, true},
    {"conj(", 26, 1, IDS_FN_CONJ, false},
    {"contours(", 27, 4, IDS_FN_CONTOURS, false},
    {"conv(", 28, 2, IDS_FN_CONV, false},
    {"corr(", 29, 2, IDS_FN_CORR, false},
    {"cos(", 30, 1, IDS_FN_COS, true},
    {"cosh(", 31, 1, IDS_FN_COSH, true},
    {"count(", 162, 1, IDS_FN_COUNT, true},
    {"cov(", 32, 1, IDS_FN_COV, false},
    {"crosscov(", 33, 1, IDS_FN_CROSSCOV, false},
    {"cspline(", 34, 1, IDS_FN_CSPLINE, false},
    {"db(", 35, 1, IDS_FN_DB, false},
    {"delta(", 36, 1, IDS_FN_DELTA, true},
    {"deriv(", 37, 1, IDS_FN_DERIV, false},
    {"det(", 38, 1, IDS_FN_DET, false},
    {"dft(", 39, 1, IDS_FN_DFT, false},
    {"diag(", 40, 1, IDS_FN_DIAG, false},
    {"dot(", 41, 2, IDS_FN_DOT, false},
    {"eq(", 42, 2, IDS_FN_EQ, false},
    {"eps(", 43, 0, IDS_FN_EPS, false},
    {"erf(", 44, 1, IDS_FN_ERF, true},
    {"erfc(", 45, 1, IDS_FN_ERFC, true},
    {"exp(", 46, 1, IDS_FN_EXP, true},
    {"expfit(", 47, 1, IDS_FN_EXPFIT, false},
    {"false(", 48, 1, IDS_FN_FALSE, false},
    {"fact(", 49, 1, IDS_FN_FACT, true},
    {"fprob(", 50, 3, IDS_FN_FPROB, true},
    {"fft(", 51, 1, IDS_FN_FFT, false},
    {"fft2(", 52, 2, IDS_FN_FFT2, false},
    {"filter(", 53, 1, IDS_FN_FILTER, false},
    {"fit(", 54, 2, IDS_FN_FIT, false},
    {"floor(", 55, 1, IDS_FN_FLOOR, true},
    {"fourfit(", 56, 1, IDS_FN_FOURFIT, false},
    {"FTestProb(", 169, 2, IDS_FN_FTESTPROB, true},
    {"FTestT(", 170, 2, IDS_FN_FTESTT, true},
    {"fv(", 58, 1, IDS_FN_FV, false},
    {"gamma(", 59, 1, IDS_FN_GAMMA, true},
    {"gaussfit(", 60, 1, IDS_FN_GAUSSFIT, false},
    {"geofit(", 61, 1, IDS_FN_GEOFIT, false},
    {"grid(", 62, 8, IDS_FN_GRID, false},
    {"growth(", 63, 1, IDS_FN_GROWTH, false},
    {"hist(", 64, 4, IDS_FN_HIST, false},
    {"hist2(", 65, 7, IDS_FN_HIST2, false},
    {"hypfit(", 66, 1, IDS_FN_HYPFIT, false},
    {"besseli(", 67, 2, IDS_FN_BESSELI, false},
    {"betai(", 68, 3, IDS_FN_BETAI, true},
    {"icfft(", 69, 1, IDS_FN_ICFFT, false},
    {"ident(", 70, 1, IDS_FN_IDENT, false},
    {"idft(", 71, 1, IDS_FN_IDFT, false},
    {"if(", 72, 3, IDS_FN_IF, true},
    {"ifft(", 73, 1, IDS_FN_IFFT, false},
    {"ifft2(", 74, 1, IDS_FN_IFFT2, false},
    {"gammai(", 75, 2, IDS_FN_GAMMAI, true},
    {"im(", 76, 1, IDS_FN_IM, false},
    {"inf(", 77, 0, IDS_FN_INF, false},
    {"int(", 78, 1, IDS_FN_INT, true},
    {"integrate(", 79, 4, IDS_FN_INTEGRATE, false},
    {"interp(", 80, 1, IDS_FN_INTERP, false},
    {"interp2(", 81, 1, IDS_FN_INTERP2, false},
    {"inv(", 82, 1, IDS_FN_INV, false},
    {"ipmt(", 83, 1, IDS_FN_IPMT, false},
    {"irr(", 84, 1, IDS_FN_IRR, false},
    {"iso(", 85, 2, IDS_FN_ISO, false},
    {"besselj(", 86, 2, IDS_FN_BESSELJ, true},
    {"besselk(", 87, 2, IDS_FN_BESSELK, false},
    {"KSTestProb(", 172, 2, IDS_FN_KSTESTPROB, true},
    {"KSTestStat(", 173, 2, IDS_FN_KSTESTSTAT, true},
    {"kurt(", 88, 1, IDS_FN_KURT, true},
    {"learn(", 89, 1, IDS_FN_LEARN, false},
    {"linterp(", 90, 1, IDS_FN_LINTERP, false},
    {"ln(", 91, 1, IDS_FN_LN, true},
    {"log(", 92, 1, IDS_FN_LOG, true},
    {"lspline(", 93, 1, IDS_FN_LSPLINE, false},
    {"linfit(", 94, 1, IDS_FN_LINFIT, false},
    {"max(", 95, 1, IDS_FN_MAX, true},
    {"maximize(", 96, 1, IDS_FN_MAXIMIZE, false},
    {"median(", 163, 1, IDS_FN_MEDIAN, true},
    {"min(", 97, 1, IDS_FN_MIN, true},
    {"minimize(", 98, 1, IDS_FN_MINIMIZE, false},
    {"mod(", 99, 2, IDS_FN_MOD, true},
    {"moveave(", 100, 1, IDS_FN_MOVEAVE, false},
    {"randn(", 101, 2, IDS_FN_RANDN, true},
    {"neg(", 102, 1, IDS_FN_NEG, false},
    {"not(", 103, 1, IDS_FN_NOT, false},
    {"nper(", 104, 1, IDS_FN_NPER, false},
    {"npv(", 105, 1, IDS_FN_NPV, false},
    {"or(", 106, 1, IDS_FN_OR, false},
    {"perm(", 107, 2, IDS_FN_PERM, true},
    {"pi(", 108, 0, IDS_FN_PI, true},
    {"pmt(", 109, 1, IDS_FN_PMT, false},
    {"ppmt(", 110, 1, IDS_FN_PPMT, false},
    {"poly(", 111, 1, IDS_FN_POLY, false},
    {"pinterp(", 112, 1, IDS_FN_PINTERP, false},
    {"polyfit(", 113, 1, IDS_FN_POLYFIT, false},
    {"proots(", 114, 1, IDS_FN_PROOTS, false},
    {"pow(", 115, 2, IDS_FN_POW, false},
    {"predict(", 116, 1, IDS_FN_PREDICT, false},
    {"prod(", 117, 1, IDS_FN_PROD, false},
    {"psd(", 118, 1, IDS_FN_PSD, false},
    {"pspline(", 119, 1, IDS_FN_PSPLINE, false},
    {"pv(", 120, 1, IDS_FN_PV, false},
    {"gaussq(", 121, 1, IDS_FN_GAUSSQ, true},
    {"rate(", 122, 1, IDS_FN_RATE, false},
    {"rinterp(", 123, 1, IDS_FN_RINTERP, false},
    {"re(", 124, 1, IDS_FN_RE, false},
    {"root(", 125, 2, IDS_FN_ROOT, false},
    {"roots(", 126, 1, IDS_FN_ROOTS, false},
    {"round(", 127, 1, IDS_FN_ROUND, false},
    {"rows(", 128, 1, IDS_FN_ROWS, false},
    {"sgn(", 129, 1, IDS_FN_SGN, true},
    {"sin(", 130, 1, IDS_FN_SIN, true},
    {"sinc(", 131, 1, IDS_FN_SINC, true},
    {"sinh(", 132, 1, IDS_FN_SINH, true},
    {"skew(", 133, 1, IDS_FN_SKEW, true},
    {"sln(", 134, 1, IDS_FN_SLN, false},
    {"slopefit(", 135, 1, IDS_FN_SLOPEFIT, false},
    {"smooth(", 136, 1, IDS_FN_SMOOTH, false},
    {"solve(", 137, 1, IDS_FN_SOLVE, false},
    {"sinterp(", 138, 1, IDS_FN_SINTERP, false},
    {"sqrt(", 139, 1, IDS_FN_SQRT, true},
    {"stdev(", 140, 1, IDS_FN_STDEV, true},
    {"step(", 141, 1, IDS_FN_STEP, true},
    {"studentprob(", 142, 2, IDS_FN_STUDENTPROB, true},
    {"sum(", 143, 1, IDS_FN_SUM, true},
    {"summation(", 144, 1, IDS_FN_SUMMATION, false},
    {"cheby(", 145, 1, IDS_FN_CHEBY, false},
    {"tan(", 146, 1, IDS_FN_TAN, true},
    {"tanh(", 147, 1, IDS_FN_TANH, true},
    {"tvalue(", 148, 1, IDS_FN_TVALUE, false},
    {"trans(", 149, 1, IDS_FN_TRANS, false},
    {"trend(", 150, 1, IDS_FN_TREND, false},
    {"true(", 151, 1, IDS_FN_TRUE, false},
    {"TTestPairedProb(", 153, 2, IDS_FN_TTESTPAIREDPROB, true},
    {"TTestPairedT(", 152, 2, IDS_FN_TTESTPAIREDT, true},
    {"TTestEqVarProb(", 165, 2, IDS_FN_TTESTEQVARPROB, true},
    {"TTestEqVarT(", 166, 2, IDS_FN_TTESTEQVART, true},
    {"TTestDifVarProb(", 167, 2, IDS_FN_TTESTDIFVARPROB, true},
    {"TTestDifVarT(", 168, 2, IDS_FN_TTESTDIFVART, true},
    {"randu(", 154, 2, IDS_FN_RANDU, true},
    {"var(", 155, 1, IDS_FN_VAR, true},
    {"hanning(", 156, 1, IDS_FN_HANNING, false},
    {"parzen(", 157, 1, IDS_FN_PARZEN, false},
    {"square(", 158, 1, IDS_FN_SQUARE, false},
    {"welch(", 159, 1, IDS_FN_WELCH, false},
    {"xsect(", 160, 1, IDS_FN_XSECT, false},
    {"bessely(", 161, 2, IDS_FN_BESSELY, true},
};

TEST(FunctionTable, ResourceHoldsEveryRowInOrder) {
  FunctionTable table;
  ASSERT_TRUE(table.ok());
  // Has to stop the test on a mismatch: the loop runs to the table's size and indexes kFunctions
  // with it, so a longer table would read past the array.
  ASSERT_EQ(table.size(), std::size(kFunctions));
  int listed = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const FunctionEntry& e = table.row(i);
    const ExpectedFunction& want = kFunctions[i];
    // Comparing by position makes two exchanged rows fail. The order is not simply alphabetical:
    // volume( follows area(, and hanning( stands near the end.
    EXPECT_STREQ(table.Name(e), want.name) << i;
    EXPECT_EQ(e.code, want.code) << want.name;
    EXPECT_EQ(e.argCount, want.args) << want.name;
    EXPECT_EQ(e.nameId, want.nameId) << want.name;
    EXPECT_EQ(e.helpId, want.nameId + 200) << want.name;
    EXPECT_EQ(e.listed != 0, want.computed) << want.name;
    listed += e.listed != 0;
  }
  // The fixed total catches a flag changed both in the resource and in kFunctions, which the
  // comparison by row would accept.
  EXPECT_EQ(listed, 69);
  // Code lookup takes the first row with the code.
  EXPECT_STREQ(table.Name(*table.FindCode(130)), "sin(");
  // A code without a row gives a null pointer, so a caller with an unchecked code must test the
  // result.
  EXPECT_EQ(table.FindCode(9999), nullptr);
}

// Arguments that every function accepts: ranges where it wants ranges.
std::string CallText(const ExpectedFunction& f) {
  std::string args;
  // The search puts a space after the name, which ties a match to the end of a list entry.
  // TTestDifVarT( is last and has no space behind it, so it needs the separate comparison. A name
  // added after it would need the same care.
  bool ranges = std::string("ave( avdev( count( kurt( max( median( min( skew( stdev( sum( var( corrcoef( "
                            "Chi2TestProb( Chi2TestStat( FTestProb( FTestT( KSTestProb( KSTestStat( "
                            "TTestPairedProb( TTestPairedT( TTestEqVarProb( TTestEqVarT( TTestDifVarProb( "
                            "TTestDifVarT(")
                    .find(std::string(f.name) + " ") != std::string::npos ||
                std::string(f.name) == "TTestDifVarT(";
  for (int k = 0; k < f.args; ++k) {
    if (k) args += ",";
    // Only the first two arguments become ranges, as in =Chi2TestProb(A1:A4,B1:B4,2), whose third
    // comes from the last branch. The names in the middle branch get 3 and then 1, as in
    // =comb(3,1), because comb refuses fractions and acosh is undefined below 1. Other functions
    // get 0.5 and then 2, as in =atan2(0.5,2); 0.5 also lies inside the domains of asin and atanh.
    if (ranges && k < 2) args += k == 0 ? "A1:A4" : "B1:B4";
    else if (std::string("if( comb( perm( besselj( bessely( acosh( ").find(std::string(f.name) + " ") !=
             std::string::npos)
      args += k == 0 ? "3" : "1";
    else args += k == 0 ? "0.5" : "2";
  }
  return "=" + std::string(f.name) + args + ")";
}

TEST(FunctionTable, EveryNameCompilesAndComputesOrIsUnsupported) {
  SheetFixture sheet;
  // Neither column is constant, because a function such as FTestT fails on a range without
  // variance.
  const double a[] = {1, 2, 4, 8}, b[] = {2, 3, 3, 9};
  for (int i = 0; i < 4; ++i) {
    sheet.Set(i, 0, a[i]);
    sheet.Set(i, 1, b[i]);
  }
  const std::string unsupported = StringText(IDS_ERR_UNSUPPORTED);
  for (const ExpectedFunction& f : kFunctions) {
    std::string text = CallText(f);
    Parsed p = Parse(text.c_str(), sheet.ws);
    // The code is read from its end just below, so a failed parse must end the test.
    ASSERT_TRUE(p.ok) << text << ": " << p.error.text;
    // The 4-byte call record stands directly before the last 3 bytes of the code, so it begins 7
    // bytes from the end. This holds because each text is a single call with nothing calculated
    // after it.
    FunctionCall call = ReadCodeCall(p.code.data() + p.code.size() - 3 - 4);
    EXPECT_EQ(call.code, f.code) << text;
    // This count comes from the compiled call and not from the table, so it checks the parser.
    EXPECT_EQ(call.argCount, f.args) << text;
    // Messages left from the previous function would otherwise be taken for this one's.
    ClearShown();
    double v = 0;
    int ok = EvalFormula(sheet.ws, nullptr, 0, 10, 10, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr,
                         &v, nullptr, nullptr);
    std::vector<std::string> status = ShownStatus();
    // The unsupported message must come first in the status list; the list is tested for being
    // empty because front needs an element.
    bool said = !status.empty() && status.front() == unsupported;
    // For a computed function only success is checked here, not the value in v.
    if (f.computed) {
      EXPECT_EQ(ok, 1) << text;
      EXPECT_FALSE(said) << text;
    } else {
      // A return of 0 could also come from a bad argument, so the message is required as well to
      // show that the function itself is unsupported.
      EXPECT_EQ(ok, 0) << text;
      EXPECT_TRUE(said) << text;
    }
  }
}

}  // namespace
