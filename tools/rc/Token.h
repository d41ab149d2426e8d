// Tokens of the resource script, after preprocessing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rc/Diagnostics.h"

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct };

struct Token {
  TokenKind kind = TokenKind::Punct;
  std::string text;      // the spelling (for strings: the decoded cp1252 bytes)
  uint32_t number = 0;   // the value of a number
  Location where;
  bool space_before = false;  // blank between this token and the one before
  std::string macro = {};  // the macro written in the script, when this token is its whole value

  bool Is(std::string_view punct) const { return kind == TokenKind::Punct && text == punct; }
  // Keywords compare without regard to case, as the script language does.
  bool IsKeyword(std::string_view word) const;
};

// Splits one logical line (comments already removed) into tokens.
std::vector<Token> TokenizeLine(std::string_view line, const Location& where);

// "IDENT", "1234", "\"text\"" or the punctuation, for messages.
std::string Describe(const Token& token);

}  // namespace rc
