// The first error of a formula compilation, kept so that the caller decides
// whether and when the user sees it.
#pragma once

#include <cstdint>
#include <string>

#include "win/base.h"
#include "win/classlib/Object.h"

class CFormulaError : public CObject {
  DECLARE_DYNAMIC(CFormulaError)

 public:
  static constexpr uint16_t kShowBoxes = 0x01;
  static constexpr uint16_t kRecorded = 0x02;
  static constexpr uint16_t kPositioned = 0x04;

  CFormulaError() = default;
  CFormulaError(const CFormulaError&) = default;
  CFormulaError& operator=(const CFormulaError&) = default;

  uint16_t flags = 0;
  std::string text;
  uint16_t column = 0;
  uint16_t length = 0;
  HWND owner;
  uint16_t stringId = 0;
};

void InitFormulaError(CFormulaError* record, unsigned showBoxes, HWND owner);
// With a record: records the error and shows it only when the record asks;
// without one: shows it at once in a warning box without owner.
void ReportFormulaError(CFormulaError* record, unsigned stringId);
// Only the first error is kept; the text is the given one or the string's.
void RecordFormulaError(CFormulaError* record, const char* text, unsigned stringId);
void SetFormulaErrorPosition(CFormulaError* record, unsigned column, unsigned length);
// 0 when nothing is recorded, else the string id (and the text copied out).
unsigned GetFormulaError(const CFormulaError* record, std::string* text);
void ShowFormulaError(const CFormulaError* record);
