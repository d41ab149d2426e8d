/*
 * Compiles formula text into postfix records in one pass by recursive descent. Run reads an
 * optional target reference and '=', then each parse method takes its operands from the next
 * tighter level and emits its operator after them. Next keeps one current token, whose payload
 * lies in members until a later token overwrites it. Token values are the operation codes
 * themselves, so a method can emit the token it has read. The first failure sets failed_, which
 * turns the later steps into no-ops, and ParseFormula hands out a block only after Run succeeds.
 */
#include "calc/FormulaParser.h"

#include <cstring>
#include <string>
#include <vector>

#include "calc/CellReference.h"
#include "calc/FormulaCode.h"
#include "calc/FormulaError.h"
#include "calc/FormulaNumber.h"
#include "calc/FormulaPass.h"
#include "calc/FormulaVariables.h"
#include "calc/FunctionTable.h"
#include "sheet/Dates.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr uint8_t kTokEnd = 0;

class FormulaParser {
 public:
  FormulaParser(const FunctionTable& table, const Worksheet* ws, FormulaVariableTable* vars, const char* text,
                uint8_t currentTable, CFormulaError* error)
      : table_(table), ws_(ws), vars_(vars), text_(text), currentTable_(currentTable), error_(error) {}

  bool Run(CellRange* target);
  std::vector<uint8_t>& code() { return code_; }

 private:
  void Next();
  void Fail(unsigned id);
  void Emit(uint8_t op, const void* payload = nullptr, uint16_t length = 0);
  bool Enter();
  void Leave() { --depth_; }

  void ParseList();
  void ParseComparison();
  void ParseSum();
  void ParseTerm();
  void ParseSignedPower();
  void ParsePower();
  void ParsePostfix();
  void ParsePrimary();
  void ParseHashLiteral();

  const FunctionTable& table_;
  const Worksheet* ws_;
  FormulaVariableTable* vars_;
  const char* text_;
  uint8_t currentTable_;
  CFormulaError* error_;

  uint8_t token_ = kTokEnd;
  size_t tokenStart_ = 0;
  size_t pos_ = 0;
  bool failed_ = false;
  int depth_ = 0;
  std::vector<uint8_t> code_;

  // Payload of the current token.
  FunctionCall call_{};
  double number_ = 0;
  CellRange range_{};
  bool noTable_ = false;
  std::string literal_;
  int16_t variable_ = 0;
};

void FormulaParser::Fail(unsigned id) {
  if (failed_) return;
  failed_ = true;
  SetFormulaErrorPosition(error_, static_cast<unsigned>(tokenStart_),
                          static_cast<unsigned>(std::strlen(text_ + tokenStart_)));
  ReportFormulaError(error_, id);
}

void FormulaParser::Emit(uint8_t op, const void* payload, uint16_t length) {
  if (failed_) return;
  if (code_.size() + kFormulaRecordHead + length > kMaxFormulaCode) {
    // The code's length is kept in 16 bits: longer code cannot be stored.
    Fail(kMsgNoMemory);
    return;
  }
  // A record is the operation, its payload length with the low byte first, and the payload. "=1+2"
  // becomes two numbers of 3 + 8 bytes, then the sum and the assignment of 3 bytes each, 28 in
  // all.
  code_.push_back(op);
  code_.push_back(static_cast<uint8_t>(length & 0xFF));
  code_.push_back(static_cast<uint8_t>(length >> 8));
  const auto* p = static_cast<const uint8_t*>(payload);
  code_.insert(code_.end(), p, p + length);
}

bool FormulaParser::Enter() {
  // Lists, signed operands and powers each take a level. A plain parenthesis costs two, one in
  // ParseList and one in ParsePower, on top of the two the outermost expression holds, so 499
  // nested ones reach 1000 and the 500th fails. A refused level is not counted back, as the parse
  // is over.
  if (++depth_ > kMaxFormulaNesting) {
    Fail(kMsgStackOverflow);
    return false;
  }
  return true;
}

void FormulaParser::ParseHashLiteral() {
  // '#' ... '#': a number or a date and time, as a number.
  size_t i = pos_ + 1;
  while (text_[i] == ' ' || text_[i] == '\t') ++i;
  size_t start = i;
  while (text_[i] && text_[i] != '#') ++i;
  size_t end = i;
  while (end > start && (text_[end - 1] == ' ' || text_[end - 1] == '\t')) --end;
  std::string content(text_ + start, end - start);
  double value = 0;
  size_t used = 0;
  // A number is tried first and must use up the trimmed content; otherwise the date parser must.
  // "# 12 #" is trimmed to "12" and passes as a number, "##" is empty and fails.
  bool ok = !content.empty() && ((ParseFormulaNumber(content.c_str(), &value, &used) && used == content.size()) ||
                                 ParseDateTime(content.c_str(), &value) == static_cast<int>(content.size()));
  if (!ok || text_[i] != '#') {
    Fail(kMsgUndefinedSymbol);
    return;
  }
  pos_ = i + 1;
  number_ = value;
  token_ = kOpNumber;
}

void FormulaParser::Next() {
  if (failed_) return;
  while (text_[pos_] == ' ' || text_[pos_] == '\t') ++pos_;
  tokenStart_ = pos_;
  const char* p = text_ + pos_;
  char c = *p;
  switch (c) {
    case 0: token_ = kTokEnd; return;
    case '=':
      if (p[1] == '=') token_ = kOpEqual, pos_ += 2;
      else token_ = kOpAssign, pos_ += 1;
      return;
    case '>':
      if (p[1] == '=') token_ = kOpGreaterEqual, pos_ += 2;
      else token_ = kOpGreater, pos_ += 1;
      return;
    case '<':
      if (p[1] == '=') token_ = kOpLessEqual, pos_ += 2;
      else if (p[1] == '>') token_ = kOpNotEqual, pos_ += 2;
      else token_ = kOpLess, pos_ += 1;
      return;
    case '!':
      if (p[1] == '=') token_ = kOpNotEqual, pos_ += 2;
      else token_ = kOpFactorial, pos_ += 1;
      return;
    case '#':
      if (std::strchr(p + 1, '#')) {
        ParseHashLiteral();
        return;
      }
      break;
    case '+': token_ = kOpAdd, ++pos_; return;
    case '-': token_ = kOpSubtract, ++pos_; return;
    case '*': token_ = kOpMultiply, ++pos_; return;
    case '/': token_ = kOpDivide, ++pos_; return;
    case '^': token_ = kOpPower, ++pos_; return;
    case '(': token_ = kOpParen, ++pos_; return;
    case ')': token_ = kOpCloseParen, ++pos_; return;
    case ',': token_ = kOpComma, ++pos_; return;
    case ':': token_ = kOpRangeJoin, ++pos_; return;
    case '%': token_ = kOpPercent, ++pos_; return;
    case '"': {
      size_t i = pos_ + 1;
      while (text_[i] && text_[i] != '"') {
        // A backslash keeps the next character from closing the text. Both stay in literal_ as
        // typed, so FormulaCodeToString only has to put the quotes back.
        if (text_[i] == '\\' && text_[i + 1]) ++i;
        ++i;
      }
      if (text_[i] != '"') {
        Fail(kMsgSyntaxError);
        return;
      }
      literal_.assign(text_ + pos_ + 1, i - pos_ - 1);
      pos_ = i + 1;
      token_ = kOpText;
      return;
    }
    default:
      break;
  }
  size_t used = 0;
  // The order settles what a name means: a function first, then a reference, then a number, and
  // only what is left becomes a variable. Without a worksheet the reference step is skipped, so a
  // name such as A1 can end up as a variable.
  if (const FunctionEntry* e = table_.Lookup(p, &used)) {
    call_ = FunctionCall{e->code, e->argCount};
    pos_ += used;
    token_ = kOpFunction;
    return;
  }
  if (ws_ && ParseRangeRef(ws_, p, &range_, &used, &noTable_)) {
    if (noTable_) range_.first_table = currentTable_;
    pos_ += used;
    token_ = kOpReference;
    return;
  }
  if (ParseFormulaNumber(p, &number_, &used)) {
    pos_ += used;
    token_ = kOpNumber;
    return;
  }
  if (vars_ && ScanFormulaName(p, &used)) {
    int index = vars_->FindOrAddVariable(std::string(p, used), error_);
    if (index < 0 || index > INT16_MAX) {
      // The table has reported why; the parse just ends.
      failed_ = true;
      return;
    }
    variable_ = static_cast<int16_t>(index);
    pos_ += used;
    token_ = kOpVariable;
    return;
  }
  Fail(kMsgUndefinedSymbol);
}

void FormulaParser::ParseList() {
  if (failed_ || !Enter()) return;
  ParseComparison();
  // The loosest level: a ':' that arrives as a token of its own joins two results, and "<>" binds
  // just as loosely, so 1<>2+1 compares 1 with 3.
  while (!failed_ && (token_ == kOpRangeJoin || token_ == kOpNotEqual)) {
    uint8_t op = token_;
    Next();
    ParseComparison();
    Emit(op);
  }
  Leave();
}

void FormulaParser::ParseComparison() {
  if (failed_) return;
  ParseSum();
  // The comparison codes are tested as a range from kOpLess to kOpGreater, so their numbering
  // matters here. 1<2<3 groups from the left as (1<2)<3.
  while (!failed_ && token_ >= kOpLess && token_ <= kOpGreater) {
    uint8_t op = token_;
    Next();
    ParseSum();
    Emit(op);
  }
}

void FormulaParser::ParseSum() {
  if (failed_) return;
  ParseTerm();
  while (!failed_ && (token_ == kOpAdd || token_ == kOpSubtract)) {
    uint8_t op = token_;
    Next();
    ParseTerm();
    Emit(op);
  }
}

void FormulaParser::ParseTerm() {
  if (failed_) return;
  ParsePower();
  // A leading sign comes back from ParsePrimary as a sign token with nothing emitted yet, and is
  // handled here as an operator with one operand. -2^2 thus emits 2, 2, power, minus, which is
  // -(2^2).
  while (!failed_ && (token_ == kOpMultiply || token_ == kOpDivide || token_ == kOpPlusSign ||
                      token_ == kOpMinusSign)) {
    uint8_t op = token_;
    Next();
    ParseSignedPower();
    Emit(op);
  }
}

// The right operand of '*', '/', '^' or a sign: a sign here applies to the
// power-level operand after it, so 2*-3 and 2^-1 compile to working code.
void FormulaParser::ParseSignedPower() {
  if (failed_ || !Enter()) return;
  if (token_ == kOpAdd || token_ == kOpSubtract) {
    uint8_t sign = token_ == kOpAdd ? kOpPlusSign : kOpMinusSign;
    Next();
    ParseSignedPower();
    Emit(sign);
  } else {
    ParsePower();
  }
  Leave();
}

void FormulaParser::ParsePower() {
  if (failed_ || !Enter()) return;
  ParsePostfix();
  if (!failed_ && token_ == kOpPower) {
    Next();
    // The right side comes back into this method through ParseSignedPower, so powers group from
    // the right: 2^3^2 emits 2, 3, 2 and two powers, which is 2^(3^2).
    ParseSignedPower();
    Emit(kOpPower);
  }
  Leave();
}

void FormulaParser::ParsePostfix() {
  if (failed_) return;
  ParsePrimary();
  while (!failed_ && token_ == kOpFactorial) {
    Next();
    Emit(kOpFactorial);
  }
}

void FormulaParser::ParsePrimary() {
  if (failed_) return;
  switch (token_) {
    case kOpAdd:
    case kOpSubtract:
      // The sign becomes the term level's operator.
      token_ = token_ == kOpAdd ? kOpPlusSign : kOpMinusSign;
      return;
    case kOpParen:
      Next();
      ParseList();
      if (failed_) return;
      if (token_ != kOpCloseParen) {
        Fail(kMsgUnmatchedParens);
        return;
      }
      // Postfix code needs no parentheses for its order; the record is there for
      // FormulaCodeToString, which writes them back from it.
      Emit(kOpParen);
      break;
    case kOpText:
      Emit(kOpText, literal_.data(), static_cast<uint16_t>(literal_.size() > 0xFFFF ? 0xFFFF : literal_.size()));
      break;
    case kOpNumber:
      Emit(kOpNumber, &number_, sizeof number_);
      break;
    case kOpReference:
      Emit(kOpReference, &range_, sizeof range_);
      break;
    case kOpFunction: {
      // Copied first, because a call inside an argument overwrites call_.
      FunctionCall call = call_;
      Next();
      // No '(' is looked for: the first argument starts right after the matched name. With
      // argCount 0 the loop is skipped and ')' must follow at once.
      for (uint16_t k = 0; k < call.argCount && !failed_; ++k) {
        if (k > 0) {
          if (token_ != kOpComma) {
            Fail(kMsgMissingOperand);
            return;
          }
          Next();
        }
        ParseList();
      }
      if (failed_) return;
      Emit(kOpFunction, &call, sizeof call);
      if (token_ != kOpCloseParen) {
        Fail(kMsgUnmatchedParens);
        return;
      }
      break;
    }
    case kOpVariable: {
      VariableRef v{variable_, 0};
      Emit(kOpVariable, &v, sizeof v);
      break;
    }
    default:
      Fail(kMsgSyntaxError);
      return;
  }
  Next();
}

bool FormulaParser::Run(CellRange* target) {
  Next();
  if (!failed_ && token_ == kOpReference) {
    // The target is written as soon as the reference is read, so it may have changed even when the
    // parse then fails; without a leading reference it is left alone.
    if (target) *target = range_;
    Next();
  }
  if (!failed_ && token_ != kOpAssign) Fail(kMsgSyntaxError);
  if (!failed_) {
    Next();
    ParseList();
    Emit(kOpAssign);
  }
  if (!failed_ && token_ != kTokEnd) Fail(kMsgSyntaxError);
  return !failed_;
}

}  // namespace

HGLOBAL ParseFormula(const Worksheet* ws, FormulaVariableTable* variables, const char* text, uint8_t currentTable,
                     CellRange* target, uint16_t* codeLength, CFormulaError* error) {
  if (codeLength) *codeLength = 0;
  FunctionTable table;
  if (!table.ok()) {
    ReportFormulaError(error, kMsgNoMemory);
    return HGLOBAL();
  }
  if (!text) text = "";
  FormulaParser parser(table, ws, variables, text, currentTable, error);
  if (!parser.Run(target)) return HGLOBAL();
  const std::vector<uint8_t>& code = parser.code();
  // A successful run has emitted at least the assignment record, so the size is never 0.
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(code.size()));
  DataLock<uint8_t> p(block);
  if (!p) {
    if (block) GlobalFree(block);
    ReportFormulaError(error, kMsgNoMemory);
    return HGLOBAL();
  }
  std::memcpy(p.get(), code.data(), code.size());
  if (codeLength) *codeLength = static_cast<uint16_t>(code.size());
  return block;
}
