// Function-plot definitions: their variables, formulas and stored form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/LittleEndian.h"
#include "calc/FormulaError.h"
#include "calc/FunctionPlot.h"
#include "res/ssdlg.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Checks how a function plot is written to bytes, read back and refused when damaged, and how its
// variable table behaves. Append collects the writer's output in a string; Stored wraps writing
// and Read wraps parsing, so tests can look at single offsets or make a round trip. A definition
// is a fixed part of 534 bytes, a variable section and a formula section, whose counts and sizes
// stand in the fixed part. Fixture supplies a plot and an initialized error object.
int Append(void* stream, const void* buffer, long length, int) {
  static_cast<std::string*>(stream)->append(static_cast<const char*>(buffer), static_cast<size_t>(length));
  return 1;
}

// Writes the plot twice, once into the string and once with a null stream and kPlotStreamCount,
// which only measures. Both sizes must match the bytes produced, so each use also checks that
// measuring and writing agree.
std::string Stored(const CFunctionPlot& plot) {
  std::string out;
  int32_t size = 0;
  EXPECT_EQ(WriteFunctionDefinition(Append, &out, &size, 1, &plot), 1);
  EXPECT_EQ(size_t(size), out.size());
  int32_t measured = -1;
  EXPECT_EQ(WriteFunctionDefinition(Append, nullptr, &measured, kPlotStreamCount, &plot), 1);
  EXPECT_EQ(measured, size);
  return out;
}

// 1 when the bytes read back as one definition using all of them.
int Read(const std::string& bytes, CFunctionPlot* plot) {
  PlotBytes in{reinterpret_cast<const uint8_t*>(bytes.data()),
               reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size()};
  int32_t size = 0;
  const int ok = ReadFunctionDefinition(&in, &size, plot);
  if (ok) EXPECT_EQ(in.next, in.end);
  return ok;
}

double DoubleAt(const std::string& s, size_t at) {
  double d;
  std::memcpy(&d, s.data() + at, 8);
  return d;
}

const uint8_t* At(const std::string& s, size_t at) { return reinterpret_cast<const uint8_t*>(s.data()) + at; }

bool Zero(const std::string& s, size_t at, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s[at + i]) return false;
  return true;
}

struct Fixture {
  CFunctionPlot plot;
  CFormulaError error;
  Fixture() { InitFormulaError(&error, 0, HWND()); }
  // Expects a return of 1 even for text that does not compile; the result tells whether code was
  // produced.
  bool Add(const char* variable, const char* text) {
    bool compiled = false;
    EXPECT_EQ(AddFunctionFormula(variable, text, &compiled, &error, &plot), 1) << text;
    return compiled;
  }
};

TEST(FunctionPlotFile, LayoutOfADefinition) {
  Fixture f;
  f.plot.worksheetName = "Spreadsheet1";
  f.plot.name = "Curve1";
  f.plot.kind = 2;
  f.plot.id = 7;
  f.plot.firstMin = -2.5;
  f.plot.secondMax = 8;
  f.plot.firstCount = 40;
  f.plot.secondCount = 3;
  f.plot.flags = CFunctionPlot::kDefault | CFunctionPlot::kLogFirst | 0x40;
  f.plot.worksheetIndex = 2;
  EXPECT_FALSE(f.Add("y", "x*"));  // does not compile: stored as its text
  // The target y is entered before x, so y has index 0 and x has index 1.
  ASSERT_EQ(f.plot.variables.variables.size(), 2u);
  SetVariableValue(0, 0.5, &f.plot.variables);
  SetVariableUsed(1, true, &f.plot.variables);
  const std::string s = Stored(f.plot);

  // The variable section has a 16-byte header and 136 bytes per variable, so with two variables
  // the formulas start at 534 + 16 + 272 = 822. The single formula record of 16 + 4 bytes ends the
  // definition at 842.
  const size_t vars = 534, formulas = vars + 16 + 2 * 136;
  ASSERT_EQ(s.size(), formulas + 16 + 4);
  EXPECT_EQ(GetU32(At(s, 0)), s.size());
  EXPECT_STREQ(s.c_str() + 4, "Spreadsheet1");
  EXPECT_TRUE(Zero(s, 4 + 12, 128 - 12));
  EXPECT_STREQ(s.c_str() + 132, "Curve1");
  EXPECT_TRUE(Zero(s, 132 + 6, 256 - 6));
  EXPECT_EQ(GetU16(At(s, 388)), 2);
  EXPECT_EQ(GetU16(At(s, 390)), 7);
  EXPECT_EQ(DoubleAt(s, 392), -2.5);
  // 100 and 1 were not set above; they are the values of a new plot.
  EXPECT_EQ(DoubleAt(s, 400), 100.0);
  EXPECT_EQ(DoubleAt(s, 408), 1.0);
  EXPECT_EQ(DoubleAt(s, 416), 8.0);
  EXPECT_TRUE(Zero(s, 424, 16));
  EXPECT_EQ(GetI32(At(s, 440)), 40);
  EXPECT_EQ(GetI32(At(s, 444)), 3);
  EXPECT_TRUE(Zero(s, 448, 4));
  EXPECT_EQ(GetU16(At(s, 452)), 0x09) << "bit 6 is not stored";
  EXPECT_EQ(GetI32(At(s, 454)), 2);
  // Each section is described by a count and then a size in bytes: 2 variables in 288 bytes, 1
  // formula in 20.
  EXPECT_EQ(GetI32(At(s, 458)), 16 + 2 * 136);
  EXPECT_EQ(GetI32(At(s, 462)), 1);
  EXPECT_EQ(GetI32(At(s, 466)), 20);
  EXPECT_EQ(GetI16(At(s, 470)), 2);
  EXPECT_TRUE(Zero(s, 472, 62));
  // Variable section: header, then y (has a value) and x (used).
  EXPECT_EQ(GetU32(At(s, vars)), 16u + 2 * 136);
  EXPECT_EQ(GetU16(At(s, vars + 4)), 2);
  EXPECT_EQ(GetU16(At(s, vars + 6)), 0);
  EXPECT_TRUE(Zero(s, vars + 8, 8));
  const size_t y = vars + 16, x = y + 136;
  // A variable record starts with a flag word, 1 for a value that was set and 2 for used. The
  // value follows at offset 2 and the name at offset 11.
  EXPECT_EQ(GetU16(At(s, y)), 1);
  EXPECT_EQ(DoubleAt(s, y + 2), 0.5);
  EXPECT_STREQ(s.c_str() + y + 11, "y");
  EXPECT_TRUE(Zero(s, y + 12, 124));
  EXPECT_EQ(GetU16(At(s, x)), 2);
  EXPECT_EQ(DoubleAt(s, x + 2), 0.0);
  EXPECT_STREQ(s.c_str() + x + 11, "x");
  // Formula section: a text record.
  EXPECT_EQ(GetU32(At(s, formulas)), 20u);
  EXPECT_EQ(GetU16(At(s, formulas + 4)), 0);
  EXPECT_EQ(GetI16(At(s, formulas + 6)), 0);
  EXPECT_EQ(GetU32(At(s, formulas + 8)), 4u);
  EXPECT_TRUE(Zero(s, formulas + 12, 4));
  EXPECT_EQ(std::string(s.c_str() + formulas + 16), "=x*");

  CFunctionPlot back;
  ASSERT_EQ(Read(s, &back), 1);
  EXPECT_EQ(Stored(back), s);
  EXPECT_EQ(back.name, "Curve1");
  EXPECT_EQ(back.flags, 0x09);
  ASSERT_EQ(back.formulas.size(), 1u);
  EXPECT_EQ(back.formulas[0]->text, "=x*");
  EXPECT_FALSE(back.formulas[0]->code) << "a text formula stays uncompiled";
}

TEST(FunctionPlotFile, CompiledFormulasComeBackUsable) {
  Fixture f;
  f.plot.name = "Curve1";
  EXPECT_TRUE(f.Add("y", "y = a*x + 0.1234567891"));
  const std::string s = Stored(f.plot);
  // Three variables, y, a and x, come before the formula. The word 4 bytes into its record is 1
  // for code and 0 for text.
  EXPECT_EQ(GetU16(At(s, 534 + 16 + 3 * 136 + 4)), 1) << "stored as code";

  CFunctionPlot back;
  ASSERT_EQ(Read(s, &back), 1);
  EXPECT_EQ(Stored(back), s);
  ASSERT_EQ(back.formulas.size(), 1u);
  const CFunctionFormula& g = *back.formulas[0];
  // The text comes back without spaces and without the leading y, which is held as target 0
  // instead.
  EXPECT_EQ(g.text, "=a*x+0.1234567891");
  EXPECT_EQ(g.target, 0);
  ASSERT_TRUE(g.code);
  EXPECT_EQ(g.codeLength, f.plot.formulas[0]->codeLength);

  CFunctionPlot* copy = CloneFunctionPlot(nullptr, &f.plot);
  ASSERT_TRUE(copy);
  EXPECT_EQ(Stored(*copy), s);
  delete copy;
}

TEST(FunctionPlotFile, AnExistingVariableKeepsItsValue) {
  Fixture f;
  FindOrAddVariable("a", 1, &f.error, &f.plot.variables);
  SetVariableValue(0, 3.0, &f.plot.variables);
  const std::string s = Stored(f.plot);
  CFunctionPlot back;
  // Names compare without case by default, so the stored a finds this A. Reading adds no second
  // variable, and the 9.0 already here wins over the stored 3.0.
  FindOrAddVariable("A", 1, &f.error, &back.variables);
  SetVariableValue(0, 9.0, &back.variables);
  ASSERT_EQ(Read(s, &back), 1);
  ASSERT_EQ(back.variables.variables.size(), 1u);
  double v = 0;
  bool set = false;
  EXPECT_EQ(GetPlotVariableValue(0, &v, &set, &back.variables), 1);
  EXPECT_EQ(v, 9.0);
}

// Past 481 variables a 16-bit section size wraps; it is kept in 32 bits.
TEST(FunctionPlotFile, FiveHundredVariables) {
  // 481 variables need 16 + 136 * 481 = 65432 bytes, and one more makes 65568, past 65535. The 500
  // used here need 68016.
  Fixture f;
  for (int i = 0; i < 500; ++i) {
    const std::string name = "v" + std::to_string(i);
    ASSERT_EQ(FindOrAddVariable(name.c_str(), int(name.size()), &f.error, &f.plot.variables), i);
    SetVariableValue(i, i * 0.5, &f.plot.variables);
  }
  const std::string s = Stored(f.plot);
  EXPECT_EQ(GetI32(At(s, 458)), 16 + 136 * 500);
  CFunctionPlot back;
  ASSERT_EQ(Read(s, &back), 1);
  ASSERT_EQ(back.variables.variables.size(), 500u);
  EXPECT_EQ(back.variables.variables[499].name, "v499");
  EXPECT_EQ(back.variables.variables[499].value, 249.5);
}

TEST(FunctionPlotVariables, NamesAndIndexes) {
  Fixture f;
  CVariableTable& t = f.plot.variables;
  // A name may have 116 characters. One more is refused with -1 and takes no place in the table,
  // so Ab gets index 1.
  const std::string longest(116, 'n'), tooLong(117, 'n');
  EXPECT_EQ(FindOrAddVariable(longest.c_str(), 116, &f.error, &t), 0);
  EXPECT_EQ(FindOrAddVariable(tooLong.c_str(), 117, &f.error, &t), -1);
  EXPECT_EQ(f.error.stringId, IDS_ERR_NAME_TOO_LONG);
  EXPECT_EQ(FindOrAddVariable("Ab", 2, &f.error, &t), 1);
  EXPECT_EQ(FindVariable(&t, "aB"), 1) << "names compare without case by default";
  t.flags |= CVariableTable::kCaseSensitive;
  EXPECT_EQ(FindVariable(&t, "aB"), -1);
  double v = 1;
  bool set = true;
  // A variable without a value still reads successfully, as 0.0 with set turned to false.
  EXPECT_EQ(GetPlotVariableValue(1, &v, &set, &t), 1);
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(set);
  std::string name = "x";
  // Index 2 is one past the last variable, so the call fails and empties the name.
  EXPECT_EQ(GetVariableName(2, &name, &t), 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(SetVariableValue(-1, 1, &t), 0);
  EXPECT_EQ(SetVariableUsed(2, true, &t), 0);
}

// Damaged stored definitions are refused, never read past their bytes.
TEST(FunctionPlotFile, DamagedDefinitionsAreRefused) {
  Fixture f;
  f.plot.name = "Curve1";
  f.Add("y", "x*x");
  f.Add("z", "x*");
  const std::string good = Stored(f.plot);
  // The stored variables are y, x and z. The compiled formula of y is the first record, and the
  // text record of z follows directly after its code.
  const size_t vars = 534, formulas = vars + 16 + 3 * 136, code = formulas;
  const uint32_t codeLength = GetU32(At(good, code + 8));
  const size_t text = code + 16 + codeLength;
  struct Case {
    const char* what;
    size_t at;
    int32_t value;  // written as 32 bits unless `width` says 2
    int width;
  };
  // Each row breaks one field of a good definition. A total of 534, for example, leaves no room
  // for the sections, and 4 variables would need 560 bytes where the section has 424.
  const Case cases[] = {
      {"kind 4", 388, 4, 2},
      {"negative first count", 440, -1, 4},
      {"negative variable count", 454, -1, 4},
      {"variable section past the definition", 458, 16 + 4 * 136, 4},
      {"more variables than the section holds", 454, 4, 4},
      {"negative formula section", 466, -4, 4},
      {"negative rest", 0, 534, 4},
      {"zero payload", text + 8, 0, 4},
      {"payload past its record", text + 8, 40, 4},
      {"code that is not code", code + 16, 0x7F7F7F7F, 4},
      {"text without its NUL", text + 16 + 3, 'x', 2},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    if (c.width == 2)
      bad[c.at] = char(c.value), bad[c.at + 1] = char(c.value >> 8);
    else
      SetI32(&bad, c.at, c.value);
    CFunctionPlot back;
    EXPECT_EQ(Read(bad, &back), 0) << c.what;
  }
  std::string name = good;
  // Fills the whole field, from 132 up to the kind at 388, so no NUL remains in it.
  std::memset(&name[132], 'n', 256);
  CFunctionPlot back;
  EXPECT_EQ(Read(name, &back), 0) << "a name without its NUL";
  for (size_t cut : {size_t(0), size_t(533), good.size() - 1}) {
    CFunctionPlot shortened;
    EXPECT_EQ(Read(good.substr(0, cut), &shortened), 0) << cut;
  }
}

}  // namespace
