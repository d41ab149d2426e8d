// Bad input: random and mutated formula text, and code records cut short,
// inflated or scrambled, through the parser, the evaluator, the renderer and
// the validator. Nothing may read out of bounds (the sanitizers watch).
#include <gtest/gtest.h>

#include <random>

#include "calc/FormulaEval.h"
#include "calc/FormulaPass.h"
#include "calc/FormulaText.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Both tests start from these texts: one damages them as text, the other compiles them intact and
// damages the resulting records. A seed that does not parse is skipped there, but at least one has
// to parse.
const char* const kSeeds[] = {
    "=1+2*3",          "=sin(A1)*cos($B$2)",       "=sum(A1:C3)+median(T1A1:T1B9)",
    "=if(A1>2,\"x\\\"y\",3)", "=#1.5#+2^-3^2",      "=atan2(1, 2)<>pi()",
    "A1:B2=A1!+-(B1)", "=Chi2TestProb(A1:A4,B1:B4,1)", "=(((1)))",
};

TEST(Fuzz, ParserSurvivesAnyText) {
  SheetFixture sheet;
  // The fixed seed gives the same sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  const std::string alphabet = "0123456789.,eE+-*/^()<>=!:%#\"\\ \tAaBbTt$_@sincoum(";
  int compiled = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    if (i % 2) {
      size_t n = rng() % 40;
      for (size_t k = 0; k < n; ++k) text += alphabet[rng() % alphabet.size()];
    } else {
      text = kSeeds[rng() % std::size(kSeeds)];
      // One to four edits. The empty check keeps rng() % text.size() from dividing by zero. An
      // overwrite may write a zero byte, which ends the text early for Parse, since it is handed
      // c_str().
      for (int m = 0, edits = 1 + rng() % 4; m < edits && !text.empty(); ++m) {
        size_t at = rng() % text.size();
        switch (rng() % 3) {
          case 0: text.erase(at, 1); break;
          case 1: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
          default: text[at] = static_cast<char>(rng() % 256); break;
        }
      }
    }
    Parsed p = Parse(text.c_str(), sheet.ws);
    if (!p.ok) continue;
    ++compiled;
    ASSERT_TRUE(ValidateFormulaCode(p.code.data(), static_cast<uint32_t>(p.code.size()))) << text;
    std::string rendered;
    if (FormulaCodeToString(sheet.ws, nullptr, p.code.data(), static_cast<uint32_t>(p.code.size()), nullptr,
                            &rendered)) {
      Parsed again = Parse(rendered.c_str(), sheet.ws);
      EXPECT_TRUE(again.ok) << text << " -> " << rendered;
      // A postfix '!' leaves no text behind.
      if (text.find('!') == std::string::npos) {
        EXPECT_EQ(again.code, p.code) << text << " -> " << rendered;
      }
    }
  }
  // Keeps the loop from passing idly with a parser that refuses nearly everything: more than 500
  // of the 20000 texts must compile.
  EXPECT_GT(compiled, 500) << compiled;
}

TEST(Fuzz, EvaluatorWalksBadCodeByItsLengths) {
  SheetFixture sheet;
  for (int r = 0; r < 5; ++r) sheet.Set(r, 0, r);
  std::mt19937 rng(777);
  std::vector<Bytes> valid;
  for (const char* s : kSeeds) {
    Parsed p = Parse(s, sheet.ws);
    if (p.ok) valid.push_back(p.code);
  }
  ASSERT_FALSE(valid.empty());
  // Results are ignored, since each call need only return without a bad read. The second
  // evaluation passes neither worksheet nor position.
  auto run = [&](const Bytes& code) {
    formula_pass::ClearErrorReported();
    double out = 0;
    FormulaPosition pos{0, 1, 1};
    EvalFormula(sheet.ws, nullptr, 0, 30, 30, code.data(), static_cast<uint32_t>(code.size()), &pos, &out,
                nullptr, nullptr);
    EvalFormula(nullptr, nullptr, 0, 0, 0, code.data(), static_cast<uint32_t>(code.size()), nullptr, &out,
                nullptr, nullptr);
    std::string text;
    FormulaCodeToString(sheet.ws, nullptr, code.data(), static_cast<uint32_t>(code.size()), nullptr, &text);
    ValidateFormulaCode(code.data(), static_cast<uint32_t>(code.size()));
  };
  for (const Bytes& code : valid) {
    // Every truncation.
    for (size_t n = 0; n < code.size(); ++n) {
      // A separate copy, so that a read past the cut leaves the allocation instead of finding the
      // rest of the valid code.
      Bytes cut(code.begin(), code.begin() + n);
      // This binds only for n = 1 and n = 2, cuts shorter than a record's three-byte header.
      // Longer cuts may validate or not.
      EXPECT_FALSE(ValidateFormulaCode(cut.data(), static_cast<uint32_t>(cut.size())) &&
                   n % 3 != 0 && n < 3);
      run(cut);
    }
  }
  for (int i = 0; i < 5000; ++i) {
    Bytes code = valid[rng() % valid.size()];
    // Walk to a random record and inflate or shrink its length, or scramble bytes.
    size_t at = 0, pick = rng() % 8;
    while (pick-- && at + 3 <= code.size()) at += 3 + (code[at + 1] | (code[at + 2] << 8));
    // A record is one code byte, a 16-bit length with its low byte first, then that many bytes:
    // length bytes 8, 0 step on by 11. The walk can end past the code, and then no length is
    // changed.
    if (at + 3 <= code.size()) {
      // About one time in three the length is anything up to 65535, otherwise 0 to 19, which may
      // still fit inside the code.
      uint16_t n = static_cast<uint16_t>(rng() % 3 == 0 ? rng() : rng() % 20);
      code[at + 1] = static_cast<uint8_t>(n);
      code[at + 2] = static_cast<uint8_t>(n >> 8);
    }
    for (int k = 0, flips = rng() % 3; k < flips && !code.empty(); ++k) code[rng() % code.size()] = rng();
    run(code);
  }
  // Bad code stored as a range formula recalculates to ERR, not a crash.
  Bytes bad = Cat({Num(1), Rec(kOpReference, "\x01\x02", 2), Fn(143, 40), Op(kOpAssign)});
  // The definition succeeds even though the validator refuses this code, so the error has to
  // surface at recalculation.
  ASSERT_TRUE(DefineRangeFormula(sheet.ws, Block(0, 0, 3, 3, 1), bad.data(), static_cast<uint16_t>(bad.size())));
  RecalcRanges(sheet.ws, nullptr);
  EXPECT_EQ(sheet.Text(0, 3), "ERR");
  EXPECT_FALSE(ValidateFormulaCode(bad.data(), static_cast<uint32_t>(bad.size())));
}

}  // namespace
