/*
 * Moves numbers, measurements and button states between dialog controls and program values.
 * Reading goes through ReadField into a fixed buffer and then a parser; writing formats into a
 * buffer and hands it to WriteField. Both helpers look for the control first, so a missing one is
 * told apart from one with empty text.
 */
#include "ui/DialogFields.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/Measure.h"
#include "base/IntlSettings.h"
#include "win/user.h"

namespace {

// Dialog texts are read up to 80 characters.
constexpr int kFieldTextSize = 81;

// The control's text; false (and an empty text) when there is no control.
bool ReadField(HWND dialog, int id, char (&text)[kFieldTextSize]) {
  // Set first, so the buffer is a valid string even when the control is missing.
  text[0] = '\0';
  if (!GetDlgItem(dialog, id)) return false;
  GetDlgItemText(dialog, id, text, kFieldTextSize);
  return true;
}

int WriteField(HWND dialog, int id, const char* text) {
  if (!GetDlgItem(dialog, id)) return 0;
  SetDlgItemText(dialog, id, text);
  return 1;
}

}  // namespace

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void SetChecked(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// For ids 200 to 202 (end 203), a checked 201 gives 1 and no checked button gives 3.
int GetCheckedRadioIndex(HWND dialog, int first, int end) {
  for (int id = first; id < end; ++id)
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) return id - first;
  return end - first;
}

int GetDlgItemDouble(HWND dialog, int id, double* value) {
  char text[kFieldTextSize];
  *value = 0.0;
  if (!ReadField(dialog, id, text)) return 0;
  return ParseLocalDouble(text, value, AppIntlSettings());
}

LONG GetDlgItemLong(HWND dialog, int id) {
  char text[kFieldTextSize];
  if (!ReadField(dialog, id, text)) return 0;
  // Reading stops at the first character that is not a digit, so "12 pt" gives 12 and a text with
  // no number gives 0. Parsing in 64 bits lets "3000000000" be seen as too large and held to
  // 2147483647.
  long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(v);
}

int SetDlgItemDouble(HWND dialog, int id, double value) {
  char text[kFieldTextSize];
  FormatLocalDouble(text, sizeof text, nullptr, value, AppIntlSettings());
  return WriteField(dialog, id, text);
}

int SetDlgItemLong(HWND dialog, int id, LONG value) {
  char text[kFieldTextSize];
  // The cast makes the argument match %ld whatever type LONG is.
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  return WriteField(dialog, id, text);
}

int GetDlgItemMeasure(HWND dialog, int id) {
  char text[kFieldTextSize];
  return ReadField(dialog, id, text) ? ParseMeasure(text) : 0;
}

int SetDlgItemMeasure(HWND dialog, int id, int twips) {
  char text[kMeasureTextSize];
  FormatMeasure(text, sizeof text, twips);
  return WriteField(dialog, id, text);
}

int GetDlgItemLineWidth(HWND dialog, int id) {
  char text[kFieldTextSize];
  return ReadField(dialog, id, text) ? ParseLineWidth(text) : 0;
}

int SetDlgItemLineWidth(HWND dialog, int id, int twips) {
  char text[kMeasureTextSize];
  FormatLineWidth(text, sizeof text, twips);
  return WriteField(dialog, id, text);
}
