/*
 * Fills and reads an error record owned by the caller. The message and the position are each
 * guarded by a flag bit of their own, so the first of each stays until InitFormulaError resets the
 * record.
 */
#include "calc/FormulaError.h"

#include "calc/FormulaMessages.h"

IMPLEMENT_DYNAMIC(CFormulaError, CObject)

void InitFormulaError(CFormulaError* record, unsigned showBoxes, HWND owner) {
  if (!record) return;
  *record = CFormulaError();
  record->flags = (showBoxes & 1) ? CFormulaError::kShowBoxes : 0;
  record->owner = owner;
}

void ReportFormulaError(CFormulaError* record, unsigned stringId) {
  if (!record) {
    FormulaWarning(HWND(), stringId);
    return;
  }
  RecordFormulaError(record, nullptr, stringId);
  // This stands outside the first-error check, so a second report still shows its own message
  // although the record keeps the first.
  if (record->flags & CFormulaError::kShowBoxes) FormulaWarning(record->owner, stringId);
}

void RecordFormulaError(CFormulaError* record, const char* text, unsigned stringId) {
  if (!record || (record->flags & CFormulaError::kRecorded)) return;
  record->flags |= CFormulaError::kRecorded;
  record->stringId = static_cast<uint16_t>(stringId);
  record->text = text ? std::string(text) : FormulaString(stringId);
  if (record->text.size() > 255) record->text.resize(255);
}

void SetFormulaErrorPosition(CFormulaError* record, unsigned column, unsigned length) {
  if (!record || (record->flags & CFormulaError::kPositioned)) return;
  record->flags |= CFormulaError::kPositioned;
  record->column = static_cast<uint16_t>(column);
  record->length = static_cast<uint16_t>(length);
}

unsigned GetFormulaError(const CFormulaError* record, std::string* text) {
  if (!record || !(record->flags & CFormulaError::kRecorded)) return 0;
  if (text) *text = record->text;
  return record->stringId;
}

void ShowFormulaError(const CFormulaError* record) {
  if (!record || !(record->flags & CFormulaError::kRecorded)) return;
  // The box gets the string of the recorded id; a text given to RecordFormulaError comes back
  // through GetFormulaError only.
  FormulaWarning(record->owner, record->stringId);
}
