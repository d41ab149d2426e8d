/*
 * Steps through a token list and evaluates the constant expressions in it by recursive descent.
 * Peek, Accept and Expect share one position, which moves only when a token is taken, so a failed
 * Accept leaves the input as it was. Evaluator has one method per precedence level, each calling
 * the next tighter one, and a flag that separates script expressions from those of #if lines.
 * Errors leave by exception through Fail.
 */
#include "tools/rc/Cursor.h"

namespace rc {

const Token& Cursor::Peek() const {
  if (AtEnd()) Fail(end_, "unexpected end of file");
  return tokens_[pos_];
}

const Token& Cursor::Next() {
  const Token& t = Peek();
  ++pos_;
  return t;
}

bool Cursor::Accept(std::string_view punct) {
  if (!PeekIs(punct)) return false;
  ++pos_;
  return true;
}

bool Cursor::AcceptKeyword(std::string_view word) {
  if (!PeekKeyword(word)) return false;
  ++pos_;
  return true;
}

void Cursor::Expect(std::string_view punct) {
  // Tested first because Describe(Peek()) below would fail at the end with a less exact message.
  if (AtEnd()) Fail(end_, "expected '" + std::string(punct) + "' before the end of file");
  if (!Accept(punct)) Fail(Where(), "expected '" + std::string(punct) + "', found " + Describe(Peek()));
}

const Token& Cursor::ExpectString(std::string_view what) {
  const Token& t = Peek();
  if (t.kind != TokenKind::String) Fail(t.where, "expected " + std::string(what) + " (a string), found " + Describe(t));
  return Next();
}

namespace {

struct Evaluator {
  Cursor& in;
  bool preprocessor;

  int64_t Primary() {
    const Token& t = in.Peek();
    if (t.kind == TokenKind::Number) return in.Next().number;
    if (in.Accept("(")) {
      int64_t v = Or();
      in.Expect(")");
      return v;
    }
    if (t.kind == TokenKind::Identifier) {
      if (preprocessor) {
        in.Next();
        return 0;
      }
      Fail(t.where, "'" + t.text + "' is not defined");
    }
    Fail(t.where, "expected a number, found " + Describe(t));
  }

  int64_t Unary() {
    if (in.Accept("-")) return -Unary();
    if (in.Accept("+")) return Unary();
    // Masked to 32 bits because values are held in 64: ~0 gives 0xFFFFFFFF, not -1.
    if (in.Accept("~")) return ~Unary() & 0xFFFFFFFF;
    if (!preprocessor && in.AcceptKeyword("NOT")) return ~Unary() & 0xFFFFFFFF;
    if (preprocessor && in.Accept("!")) return Unary() == 0;
    return Primary();
  }

  int64_t Additive() {
    int64_t v = Unary();
    for (;;) {
      if (in.Accept("+")) v += Unary();
      else if (in.Accept("-")) v -= Unary();
      else return v;
    }
  }

  int64_t Equality() {
    int64_t v = Additive();
    if (!preprocessor) return v;
    for (;;) {
      if (in.Accept("==")) v = v == Additive();
      else if (in.Accept("!=")) v = v != Additive();
      else return v;
    }
  }

  int64_t And() {
    int64_t v = Equality();
    while (in.Accept("&")) v &= Equality();
    return v;
  }

  int64_t Or() {
    int64_t v = And();
    while (in.Accept("|")) v |= And();
    if (!preprocessor) return v;
    for (;;) {
      if (in.Accept("&&")) {
        // Parsed into w first; in v && Or() a zero v would skip the parse and leave the operand's
        // tokens unread.
        int64_t w = Or();
        v = v && w;
      } else if (in.Accept("||")) {
        int64_t w = Or();
        v = v || w;
      } else {
        return v;
      }
    }
  }
};

}  // namespace

int64_t ParseExpression(Cursor& in) { return Evaluator{in, false}.Or(); }

int64_t ParsePreprocessorExpression(Cursor& in) { return Evaluator{in, true}.Or(); }

uint32_t ParseStyle(Cursor& in, uint32_t initial) {
  uint32_t v = initial;
  do {
    if (in.AcceptKeyword("NOT")) {
      // Terms are read with And, which leaves each | to this loop. From 0x50000000, NOT 0x10000000
      // | 2 gives 0x40000002.
      v &= ~static_cast<uint32_t>(Evaluator{in, false}.And());
    } else {
      v |= static_cast<uint32_t>(Evaluator{in, false}.And());
    }
  } while (in.Accept("|"));
  return v;
}

}  // namespace rc
