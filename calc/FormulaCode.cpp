/*
 * Checks formula code by walking its records, rejecting fixed-size payloads of the wrong length
 * and function calls with too many arguments.
 */
#include "calc/FormulaCode.h"

int FormulaPayloadSize(uint8_t op) {
  switch (op) {
    case kOpNumber: return 8;
    case kOpReference: return 16;
    case kOpFunction:
    case kOpVariable: return 4;
    default:
      // Every other record is walked (or skipped) by its stored length.
      return -1;
  }
}

bool ValidateFormulaCode(const uint8_t* code, uint32_t length) {
  if (!code || length == 0 || length > kMaxFormulaCode) return false;
  FormulaCodeReader reader(code, length);
  FormulaRecord rec;
  while (reader.Next(rec)) {
    int want = FormulaPayloadSize(rec.op);
    if (want >= 0 && rec.length != want) return false;
    if (rec.op == kOpFunction && ReadCodeCall(rec.payload).argCount > kMaxFunctionArgs) return false;
  }
  // Next also answers false on a cut-off record: two stray bytes after the last record leave the
  // position short of the length.
  return reader.AtEnd();
}
