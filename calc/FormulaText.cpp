/*
 * Turns postfix formula code back into text with a stack of strings. Each operand record pushes
 * its text, an operator or function record replaces its operands on top by their joined text, and
 * the assign record turns the topmost one into "=...". Parentheses come only from their own
 * records; none are worked out from precedence. A failing step sets error, which ends the loop and
 * shows one message. FormulaCodeToText puts the finished string into a global block.
 */
#include "calc/FormulaText.h"

#include <cstring>
#include <vector>

#include "calc/CellReference.h"
#include "calc/FormulaCode.h"
#include "calc/FormulaMessages.h"
#include "calc/FormulaNumber.h"
#include "calc/FormulaPass.h"
#include "calc/FormulaVariables.h"
#include "calc/FunctionTable.h"
#include "base/IntlSettings.h"
#include "win/kernel/DataLock.h"

namespace {

// Limits the operands waiting at one time, not the formula's length: 1+2+3 never holds more than
// two, 1+(2+(3+4)) holds four.
constexpr size_t kTextStack = 32;

const char* BinarySymbol(uint8_t op) {
  switch (op) {
    case kOpAdd: return "+";
    case kOpSubtract: return "-";
    case kOpMultiply: return "*";
    case kOpDivide: return "/";
    case kOpPower: return "^";
    case kOpLess: return "<";
    case kOpLessEqual: return "<=";
    case kOpEqual: return "==";
    case kOpGreaterEqual: return ">=";
    case kOpGreater: return ">";
    case kOpNotEqual: return "<>";
    // Blanks keep the join of two references apart from a range reference,
    // which "A1:B2" would read back as.
    case kOpRangeJoin: return " : ";
    default: return nullptr;
  }
}

// A negative row or column count also counts as more than one cell.
bool CoversMoreThanOneCell(const CellRange& r) {
  return (r.table_count > 1) || r.row_count > 1 || r.column_count > 1 || r.row_count < 0 || r.column_count < 0;
}

}  // namespace

bool FormulaCodeToString(const Worksheet* ws, const CellRange* target, const uint8_t* code, uint32_t codeLength,
                         const FormulaVariableTable* variables, std::string* text) {
  FunctionTable table;
  if (!table.ok()) {
    FormulaWarning(HWND(), kMsgNoMemory);
    return false;
  }
  // A decimal comma makes "1,5" a number: arguments are then separated by ", ".
  const char* separator = AppIntlSettings().decimal_sign == ',' ? ", " : ",";
  std::vector<std::string> stack;
  stack.reserve(kTextStack);
  bool haveResult = false;
  std::string result;
  unsigned error = 0;

  auto push = [&](std::string s) {
    if (stack.size() >= kTextStack) {
      error = kMsgStackOverflow;
      return;
    }
    stack.push_back(std::move(s));
  };

  FormulaCodeReader reader(code, codeLength);
  FormulaRecord rec;
  while (!error && reader.Next(rec)) {
    // Stopping here sets no error: if the assign record has not been reached, the result is false
    // without a message.
    if (FormulaCheckAbort()) break;
    if (rec.op == 0) break;
    if (const char* sym = BinarySymbol(rec.op)) {
      if (stack.size() < 2) {
        error = kMsgMissingOperand;
        break;
      }
      // The top of the stack is the right operand: with "7" and "2" on it, a subtraction takes "2"
      // off and extends "7" to "7-2".
      std::string b = std::move(stack.back());
      stack.pop_back();
      stack.back() += sym;
      stack.back() += b;
      continue;
    }
    switch (rec.op) {
      case kOpPlusSign:
      case kOpMinusSign:
      case kOpPercent:
      case kOpParen: {
        if (stack.empty()) {
          // Leaves only the switch; the loop then ends because its condition tests error.
          error = kMsgMissingOperand;
          break;
        }
        std::string& s = stack.back();
        if (rec.op == kOpPlusSign) s = "+" + s;
        else if (rec.op == kOpMinusSign) s = "-" + s;
        else if (rec.op == kOpPercent) s += "%";
        else s = "(" + s + ")";
        break;
      }
      case kOpText:
        push("\"" + std::string(reinterpret_cast<const char*>(rec.payload), rec.length) + "\"");
        break;
      case kOpNumber:
        // The length comes from the record itself and is checked before eight bytes are read from
        // the payload.
        if (rec.length < 8) {
          error = kMsgMissingOperand;
          break;
        }
        push(FormatFormulaNumber(ReadCodeDouble(rec.payload)));
        break;
      case kOpReference: {
        if (rec.length < sizeof(CellRange)) {
          error = kMsgMissingOperand;
          break;
        }
        CellRange r;
        std::memcpy(&r, rec.payload, sizeof r);
        // A range without tables, rows or columns, or with a negative row or column count, is
        // written as ERR, and the rest of the formula is still converted.
        if (r.table_count == 0 || r.row_count == 0 || r.row_count < 0 || r.column_count == 0 || r.column_count < 0) {
          push("ERR");
        } else {
          std::string s;
          RangeRefOrVariableText(ws, &s, r, 128);
          push(std::move(s));
        }
        break;
      }
      case kOpFunction: {
        if (rec.length < 4) {
          error = kMsgMissingOperand;
          break;
        }
        FunctionCall call = ReadCodeCall(rec.payload);
        if (stack.size() < call.argCount) {
          error = kMsgMissingOperand;
          break;
        }
        const FunctionEntry* e = table.FindCode(call.code);
        std::string s = e ? table.Name(*e) : "";
        // The arguments are the topmost entries, in the order they were written: with five entries
        // and two arguments, entries 3 and 4 are joined and the stack is cut to 3 before the
        // result is pushed.
        size_t first = stack.size() - call.argCount;
        for (size_t k = first; k < stack.size(); ++k) {
          if (k > first) s += separator;
          s += stack[k];
        }
        s += ")";
        stack.resize(first);
        push(std::move(s));
        break;
      }
      case kOpAssign: {
        if (stack.empty()) {
          error = kMsgMissingOperand;
          break;
        }
        std::string prefix;
        // Only a target of several cells is named in front of '='; a single cell gives just
        // "=...".
        if (target && CoversMoreThanOneCell(*target)) RangeRefOrVariableText(ws, &prefix, *target, 127);
        result = prefix + "=" + stack.back();
        stack.pop_back();
        haveResult = true;
        break;
      }
      case kOpVariable: {
        std::string name;
        if (rec.length < 4 || !variables ||
            !variables->GetVariableName(ReadCodeVariable(rec.payload).index, &name)) {
          error = kMsgMissingOperand;
          break;
        }
        push(std::move(name));
        break;
      }
      default:
        break;  // separators, marks and unknown records leave no text
    }
  }
  if (error) {
    FormulaWarning(HWND(), error);
    return false;
  }
  if (!haveResult) return false;
  if (text) *text = std::move(result);
  return true;
}

HGLOBAL FormulaCodeToText(const Worksheet* ws, const CellRange* target, const uint8_t* code, uint32_t codeLength,
                          const FormulaVariableTable* variables) {
  std::string text;
  if (!FormulaCodeToString(ws, target, code, codeLength, variables, &text)) return HGLOBAL();
  // The extra byte holds the NUL that is copied with the text.
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(text.size() + 1));
  DataLock<char> p(block);
  if (!p) {
    if (block) GlobalFree(block);
    FormulaWarning(HWND(), kMsgNoMemory);
    return HGLOBAL();
  }
  std::memcpy(p.get(), text.c_str(), text.size() + 1);
  return block;
}
