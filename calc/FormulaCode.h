// Compiled formulas: a run of records {u8 opcode, u16 payload length, payload}
// in postfix order, held in one movable global block. The byte format is
// stored in documents, so opcode numbers and payload layouts never change.
#pragma once

#include <cstdint>
#include <cstring>

#include "win/kernel.h"

enum FormulaOp : uint8_t {
  kOpAdd = 1,
  kOpSubtract = 2,
  kOpMultiply = 3,
  kOpDivide = 4,
  kOpPower = 5,
  kOpLess = 6,
  kOpLessEqual = 7,
  kOpEqual = 8,
  kOpGreaterEqual = 9,
  kOpGreater = 10,
  kOpNotEqual = 11,
  kOpPlusSign = 12,
  kOpMinusSign = 13,
  kOpComma = 14,      // token only
  kOpRangeJoin = 15,
  kOpPercent = 16,    // token only
  kOpParen = 17,      // parenthesis mark, kept for the text
  kOpCloseParen = 18, // token only
  kOpText = 19,
  kOpNumber = 23,
  kOpReference = 24,
  kOpFunction = 25,
  kOpAssign = 26,
  kOpFactorial = 27,  // accepted and stored, no effect
  kOpVariable = 28,
};

constexpr uint32_t kFormulaRecordHead = 3;
constexpr uint32_t kMaxFormulaCode = 0xFFFF;  // the owners keep the length in 16 bits
constexpr uint16_t kMaxFunctionArgs = 32;

#pragma pack(push, 1)
struct FunctionCall {
  uint16_t code;
  uint16_t argCount;
};
struct VariableRef {
  int16_t index;
  uint16_t zero;
};
#pragma pack(pop)
static_assert(sizeof(FunctionCall) == 4 && sizeof(VariableRef) == 4);

// One record as seen by a walker.
struct FormulaRecord {
  uint8_t op = 0;
  uint16_t length = 0;
  const uint8_t* payload = nullptr;
};

// Walks code by the stored lengths and never reads past its end: a record
// whose payload runs over the end stops the walk (Next answers false).
class FormulaCodeReader {
 public:
  FormulaCodeReader(const uint8_t* code, uint32_t length) : code_(code), length_(code ? length : 0) {}

  bool Next(FormulaRecord& rec) {
    if (pos_ + kFormulaRecordHead > length_) return false;
    uint16_t n = static_cast<uint16_t>(code_[pos_ + 1] | (code_[pos_ + 2] << 8));
    if (pos_ + kFormulaRecordHead + n > length_) return false;
    rec.op = code_[pos_];
    rec.length = n;
    rec.payload = code_ + pos_ + kFormulaRecordHead;
    pos_ += kFormulaRecordHead + n;
    return true;
  }
  uint32_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ >= length_; }

 private:
  const uint8_t* code_;
  uint32_t length_;
  uint32_t pos_ = 0;
};

// The payload size an opcode must carry, or -1 when any size is allowed.
int FormulaPayloadSize(uint8_t op);

// Code from outside (files, clipboard): every record lies inside the code,
// fixed payloads have their sizes, argument counts are at most 32.
bool ValidateFormulaCode(const uint8_t* code, uint32_t length);

// Payload readers for the fixed-size records; unaligned, little-endian.
inline double ReadCodeDouble(const uint8_t* p) {
  double d;
  std::memcpy(&d, p, sizeof d);
  return d;
}
inline FunctionCall ReadCodeCall(const uint8_t* p) {
  FunctionCall c;
  std::memcpy(&c, p, sizeof c);
  return c;
}
inline VariableRef ReadCodeVariable(const uint8_t* p) {
  VariableRef v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
