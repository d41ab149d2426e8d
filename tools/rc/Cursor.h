// Reading a token list front to back, and the constant expressions in it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/rc/Token.h"

namespace rc {

class Cursor {
 public:
  // `end` is where "unexpected end" errors point when the tokens run out.
  Cursor(const std::vector<Token>& tokens, Location end) : tokens_(tokens), end_(std::move(end)) {}

  bool AtEnd() const { return pos_ >= tokens_.size(); }
  // The next token; an error at the end of the input.
  const Token& Peek() const;
  bool PeekIs(std::string_view punct) const { return !AtEnd() && tokens_[pos_].Is(punct); }
  bool PeekKeyword(std::string_view word) const { return !AtEnd() && tokens_[pos_].IsKeyword(word); }
  const Token& Next();
  bool Accept(std::string_view punct);
  bool AcceptKeyword(std::string_view word);
  void Expect(std::string_view punct);
  const Token& ExpectString(std::string_view what);
  Location Where() const { return AtEnd() ? end_ : tokens_[pos_].where; }
  size_t Position() const { return pos_; }

 private:
  const std::vector<Token>& tokens_;
  Location end_;
  size_t pos_ = 0;
};

// A constant expression: numbers, ( ), unary - + ~ and NOT (complement), binary + - & |
// with C precedence. An identifier left after macro expansion is an error.
int64_t ParseExpression(Cursor& in);

// One operand of a style list: STYLE a | NOT b | c. Starting from `initial`, each term is
// or-ed in, and each NOT term cleared, left to right, as the script language defines it.
uint32_t ParseStyle(Cursor& in, uint32_t initial);

// The expression of an #if line (defined already resolved): also ! && || == != and
// unknown identifiers read as 0.
int64_t ParsePreprocessorExpression(Cursor& in);

}  // namespace rc
