// The function table: every name compiles; the computed ones evaluate and the
// others say so.
#include <gtest/gtest.h>

#include "calc/FormulaEval.h"
#include "calc/FunctionTable.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

struct ExpectedFunction {
  const char* name;
  uint16_t code;
  uint16_t args;
  uint16_t nameId;
  bool computed;
};

// The table as it must stand in the resource, in lookup order.
const ExpectedFunction kFunctions[] = {
    {"abs(", 1, 1, 1500, true},
    {"acos(", 2, 1, 1501, true},
    {"acosh(", 3, 1, 1502, true},
    {"adb(", 4, 1, 1503, false},
    {"and(", 5, 2, 1504, false},
    {"annuit(", 6, 2, 1505, false},
    {"area(", 7, 3, 1506, false},
    {"volume(", 8, 5, 1507, false},
    {"arg(", 9, 1, 1508, false},
    {"asin(", 10, 1, 1509, true},
    {"asinh(", 11, 1, 1510, true},
    {"atan(", 12, 1, 1511, true},
    {"atan2(", 14, 2, 1512, true},
    {"atanh(", 13, 1, 1513, true},
    {"aug(", 15, 2, 1514, false},
    {"auto(", 16, 1, 1515, false},
    {"avdev(", 164, 1, 1674, true},
    {"ave(", 17, 1, 1516, true},
    {"beta(", 18, 2, 1517, true},
    {"corrcoef(", 174, 2, 1684, true},
    {"ceil(", 19, 1, 1518, true},
    {"cfft(", 20, 1, 1519, false},
    {"char(", 171, 1, 1681, false},
    {"Chi2Prob(", 21, 2, 1520, true},
    {"Chi2TestProb(", 22, 3, 1521, true},
    {"Chi2TestStat(", 23, 3, 1522, true},
    {"cols(", 24, 1, 1523, false},
    {"comb(", 25, 2, 1524, true},
    {"conj(", 26, 1, 1525, false},
    {"contours(", 27, 4, 1526, false},
    {"conv(", 28, 2, 1527, false},
    {"corr(", 29, 2, 1528, false},
    {"cos(", 30, 1, 1529, true},
    {"cosh(", 31, 1, 1530, true},
    {"count(", 162, 1, 1672, true},
    {"cov(", 32, 1, 1531, false},
    {"crosscov(", 33, 1, 1532, false},
    {"cspline(", 34, 1, 1533, false},
    {"db(", 35, 1, 1534, false},
    {"delta(", 36, 1, 1535, true},
    {"deriv(", 37, 1, 1536, false},
    {"det(", 38, 1, 1537, false},
    {"dft(", 39, 1, 1538, false},
    {"diag(", 40, 1, 1539, false},
    {"dot(", 41, 2, 1540, false},
    {"eq(", 42, 2, 1541, false},
    {"eps(", 43, 0, 1542, false},
    {"erf(", 44, 1, 1543, true},
    {"erfc(", 45, 1, 1544, true},
    {"exp(", 46, 1, 1545, true},
    {"expfit(", 47, 1, 1546, false},
    {"false(", 48, 1, 1547, false},
    {"fact(", 49, 1, 1548, true},
    {"fprob(", 50, 3, 1549, true},
    {"fft(", 51, 1, 1550, false},
    {"fft2(", 52, 2, 1551, false},
    {"filter(", 53, 1, 1552, false},
    {"fit(", 54, 2, 1553, false},
    {"floor(", 55, 1, 1554, true},
    {"fourfit(", 56, 1, 1555, false},
    {"FTestProb(", 169, 2, 1679, true},
    {"FTestT(", 170, 2, 1680, true},
    {"fv(", 58, 1, 1557, false},
    {"gamma(", 59, 1, 1558, true},
    {"gaussfit(", 60, 1, 1559, false},
    {"geofit(", 61, 1, 1560, false},
    {"grid(", 62, 8, 1563, false},
    {"growth(", 63, 1, 1564, false},
    {"hist(", 64, 4, 1565, false},
    {"hist2(", 65, 7, 1566, false},
    {"hypfit(", 66, 1, 1567, false},
    {"besseli(", 67, 2, 1568, false},
    {"betai(", 68, 3, 1569, true},
    {"icfft(", 69, 1, 1570, false},
    {"ident(", 70, 1, 1571, false},
    {"idft(", 71, 1, 1572, false},
    {"if(", 72, 3, 1573, true},
    {"ifft(", 73, 1, 1574, false},
    {"ifft2(", 74, 1, 1575, false},
    {"gammai(", 75, 2, 1576, true},
    {"im(", 76, 1, 1577, false},
    {"inf(", 77, 0, 1578, false},
    {"int(", 78, 1, 1579, true},
    {"integrate(", 79, 4, 1580, false},
    {"interp(", 80, 1, 1581, false},
    {"interp2(", 81, 1, 1582, false},
    {"inv(", 82, 1, 1583, false},
    {"ipmt(", 83, 1, 1584, false},
    {"irr(", 84, 1, 1585, false},
    {"iso(", 85, 2, 1586, false},
    {"besselj(", 86, 2, 1587, true},
    {"besselk(", 87, 2, 1588, false},
    {"KSTestProb(", 172, 2, 1682, true},
    {"KSTestStat(", 173, 2, 1683, true},
    {"kurt(", 88, 1, 1589, true},
    {"learn(", 89, 1, 1590, false},
    {"linterp(", 90, 1, 1594, false},
    {"ln(", 91, 1, 1595, true},
    {"log(", 92, 1, 1596, true},
    {"lspline(", 93, 1, 1597, false},
    {"linfit(", 94, 1, 1598, false},
    {"max(", 95, 1, 1599, true},
    {"maximize(", 96, 1, 1600, false},
    {"median(", 163, 1, 1673, true},
    {"min(", 97, 1, 1601, true},
    {"minimize(", 98, 1, 1602, false},
    {"mod(", 99, 2, 1603, true},
    {"moveave(", 100, 1, 1604, false},
    {"randn(", 101, 2, 1605, true},
    {"neg(", 102, 1, 1606, false},
    {"not(", 103, 1, 1607, false},
    {"nper(", 104, 1, 1608, false},
    {"npv(", 105, 1, 1609, false},
    {"or(", 106, 1, 1610, false},
    {"perm(", 107, 2, 1611, true},
    {"pi(", 108, 0, 1612, true},
    {"pmt(", 109, 1, 1613, false},
    {"ppmt(", 110, 1, 1614, false},
    {"poly(", 111, 1, 1615, false},
    {"pinterp(", 112, 1, 1616, false},
    {"polyfit(", 113, 1, 1617, false},
    {"proots(", 114, 1, 1618, false},
    {"pow(", 115, 2, 1619, false},
    {"predict(", 116, 1, 1620, false},
    {"prod(", 117, 1, 1621, false},
    {"psd(", 118, 1, 1622, false},
    {"pspline(", 119, 1, 1623, false},
    {"pv(", 120, 1, 1624, false},
    {"gaussq(", 121, 1, 1625, true},
    {"rate(", 122, 1, 1626, false},
    {"rinterp(", 123, 1, 1627, false},
    {"re(", 124, 1, 1628, false},
    {"root(", 125, 2, 1630, false},
    {"roots(", 126, 1, 1631, false},
    {"round(", 127, 1, 1632, false},
    {"rows(", 128, 1, 1633, false},
    {"sgn(", 129, 1, 1637, true},
    {"sin(", 130, 1, 1638, true},
    {"sinc(", 131, 1, 1639, true},
    {"sinh(", 132, 1, 1640, true},
    {"skew(", 133, 1, 1641, true},
    {"sln(", 134, 1, 1642, false},
    {"slopefit(", 135, 1, 1643, false},
    {"smooth(", 136, 1, 1644, false},
    {"solve(", 137, 1, 1645, false},
    {"sinterp(", 138, 1, 1646, false},
    {"sqrt(", 139, 1, 1647, true},
    {"stdev(", 140, 1, 1648, true},
    {"step(", 141, 1, 1649, true},
    {"studentprob(", 142, 2, 1650, true},
    {"sum(", 143, 1, 1651, true},
    {"summation(", 144, 1, 1652, false},
    {"cheby(", 145, 1, 1653, false},
    {"tan(", 146, 1, 1654, true},
    {"tanh(", 147, 1, 1655, true},
    {"tvalue(", 148, 1, 1656, false},
    {"trans(", 149, 1, 1657, false},
    {"trend(", 150, 1, 1658, false},
    {"true(", 151, 1, 1659, false},
    {"TTestPairedProb(", 153, 2, 1661, true},
    {"TTestPairedT(", 152, 2, 1660, true},
    {"TTestEqVarProb(", 165, 2, 1675, true},
    {"TTestEqVarT(", 166, 2, 1676, true},
    {"TTestDifVarProb(", 167, 2, 1677, true},
    {"TTestDifVarT(", 168, 2, 1678, true},
    {"randu(", 154, 2, 1662, true},
    {"var(", 155, 1, 1663, true},
    {"hanning(", 156, 1, 1664, false},
    {"parzen(", 157, 1, 1665, false},
    {"square(", 158, 1, 1666, false},
    {"welch(", 159, 1, 1667, false},
    {"xsect(", 160, 1, 1670, false},
    {"bessely(", 161, 2, 1671, true},
};

TEST(FunctionTable, ResourceHoldsEveryRowInOrder) {
  FunctionTable table;
  ASSERT_TRUE(table.ok());
  ASSERT_EQ(table.size(), std::size(kFunctions));
  int listed = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const FunctionEntry& e = table.row(i);
    const ExpectedFunction& want = kFunctions[i];
    EXPECT_STREQ(table.Name(e), want.name) << i;
    EXPECT_EQ(e.code, want.code) << want.name;
    EXPECT_EQ(e.argCount, want.args) << want.name;
    EXPECT_EQ(e.nameId, want.nameId) << want.name;
    EXPECT_EQ(e.helpId, want.nameId + 200) << want.name;
    EXPECT_EQ(e.listed != 0, want.computed) << want.name;
    listed += e.listed != 0;
  }
  EXPECT_EQ(listed, 69);
  // Code lookup takes the first row with the code.
  EXPECT_STREQ(table.Name(*table.FindCode(130)), "sin(");
  EXPECT_EQ(table.FindCode(9999), nullptr);
}

// Arguments that every function accepts: ranges where it wants ranges.
std::string CallText(const ExpectedFunction& f) {
  std::string args;
  bool ranges = std::string("ave( avdev( count( kurt( max( median( min( skew( stdev( sum( var( corrcoef( "
                            "Chi2TestProb( Chi2TestStat( FTestProb( FTestT( KSTestProb( KSTestStat( "
                            "TTestPairedProb( TTestPairedT( TTestEqVarProb( TTestEqVarT( TTestDifVarProb( "
                            "TTestDifVarT(")
                    .find(std::string(f.name) + " ") != std::string::npos ||
                std::string(f.name) == "TTestDifVarT(";
  for (int k = 0; k < f.args; ++k) {
    if (k) args += ",";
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
  const double a[] = {1, 2, 4, 8}, b[] = {2, 3, 3, 9};
  for (int i = 0; i < 4; ++i) {
    sheet.Set(i, 0, a[i]);
    sheet.Set(i, 1, b[i]);
  }
  const std::string unsupported = StringText(609);
  for (const ExpectedFunction& f : kFunctions) {
    std::string text = CallText(f);
    Parsed p = Parse(text.c_str(), sheet.ws);
    ASSERT_TRUE(p.ok) << text << ": " << p.error.text;
    FunctionCall call = ReadCodeCall(p.code.data() + p.code.size() - 3 - 4);
    EXPECT_EQ(call.code, f.code) << text;
    EXPECT_EQ(call.argCount, f.args) << text;
    ClearShown();
    double v = 0;
    int ok = EvalFormula(sheet.ws, nullptr, 0, 10, 10, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr,
                         &v, nullptr, nullptr);
    std::vector<std::string> status = ShownStatus();
    bool said = !status.empty() && status.front() == unsupported;
    if (f.computed) {
      EXPECT_EQ(ok, 1) << text;
      EXPECT_FALSE(said) << text;
    } else {
      EXPECT_EQ(ok, 0) << text;
      EXPECT_TRUE(said) << text;
    }
  }
}

}  // namespace
