// Field helpers of the Axis dialog's pages.
#include "dialogs/AxisPageFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Measure.h"
#include "dialogs/StyleDeltas.h"
#include "ui/DialogFields.h"
#include "ui/DialogLists.h"
#include "win/user/Controls.h"

namespace {

// Shows values in dialog fields and reads them back without letting display rounding reach the
// record. Each Show function fills a control and then notes in c->shown what the control holds;
// each Read function compares against that note first and hands back the caller's old value when
// nothing differs. Show therefore has to run before Read for the same control, since a control
// without a note counts as edited.
constexpr int kTextSize = 64;

std::string TextOf(HWND dialog, int id) {
  char text[kTextSize] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Takes the text from the control rather than from the value, so that it is cut to the same 63
// characters as the text FieldEdited compares later.
void Remember(HWND dialog, int id, AxisPageContext* c) { c->shown[id] = TextOf(dialog, id); }

}  // namespace

void CheckRadioIndex(HWND dialog, int first, int count, int index) {
  // An index out of range goes to the nearest button: index 7 of 3 checks the third.
  CheckRadioButton(dialog, first, first + count - 1, first + std::clamp(index, 0, count - 1));
}

int CheckedRadioIndex(HWND dialog, int first, int count, int had) {
  // The end passed here is one past the last button. A result of count or more is taken as no
  // choice, and `had` is returned.
  const int i = GetCheckedRadioIndex(dialog, first, first + count);
  return i < count ? i : had;
}

void ShowDouble(HWND dialog, int id, double value, AxisPageContext* c) {
  SetDlgItemDouble(dialog, id, value);
  Remember(dialog, id, c);
}

void ShowText(HWND dialog, int id, const char* text, AxisPageContext* c) {
  SetDlgItemText(dialog, id, text);
  Remember(dialog, id, c);
}

void ShowLineWidth(HWND dialog, int id, int twips, AxisPageContext* c) {
  SetDlgItemLineWidth(dialog, id, twips);
  Remember(dialog, id, c);
}

void ShowMeasure(HWND dialog, int id, int twips, AxisPageContext* c) {
  SetDlgItemMeasure(dialog, id, twips);
  Remember(dialog, id, c);
}

bool FieldEdited(HWND dialog, int id, const AxisPageContext* c) {
  // A control the page does not have is never edited, so its readers return the old value.
  if (!GetDlgItem(dialog, id)) return false;
  auto it = c->shown.find(id);
  return it == c->shown.end() || it->second != TextOf(dialog, id);
}

double ReadDouble(HWND dialog, int id, double had, const AxisPageContext* c) {
  if (!FieldEdited(dialog, id, c)) return had;
  double v = 0;
  return GetDlgItemDouble(dialog, id, &v) && std::isfinite(v) ? v : had;
}

int ReadInt(HWND dialog, int id, int lo, int hi, int had, const AxisPageContext* c) {
  const double v = ReadDouble(dialog, id, had, c);
  // Rounding and limits apply to an unedited value too: 2.6 gives 3, and anything above hi gives
  // hi.
  return static_cast<int>(std::clamp(std::round(v), static_cast<double>(lo), static_cast<double>(hi)));
}

int ReadLineWidth(HWND dialog, int id, int had, const AxisPageContext* c) {
  if (!FieldEdited(dialog, id, c)) return had;
  // The upper limit lets ReadLine store the result in a 16-bit width without loss.
  return std::clamp(GetDlgItemLineWidth(dialog, id), 0, 0x7FFF);
}

int ReadMeasure(HWND dialog, int id, int lo, int hi, int had, const AxisPageContext* c) {
  if (!FieldEdited(dialog, id, c)) return had;
  return std::clamp(GetDlgItemMeasure(dialog, id), lo, hi);
}

void ShowColor(HWND dialog, int id, COLORREF color, AxisPageContext* c) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return;
  SendMessage(box, CB_RESETCONTENT, 0, 0);
  FillComboFromList(dialog, id, c->colors);
  SendMessage(box, WM_SETREDRAW, TRUE, 0);
  SelectColorComboValue(dialog, id, c->colors, color);
  // Colour boxes note the selected index, not a text, in the same map; ReadColor must compare the
  // same way.
  c->shown[id] = std::to_string(SendMessage(box, CB_GETCURSEL, 0, 0));
}

COLORREF ReadColor(HWND dialog, int id, COLORREF had, const AxisPageContext* c) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return had;
  auto it = c->shown.find(id);
  const std::string now = std::to_string(SendMessage(box, CB_GETCURSEL, 0, 0));
  if (it != c->shown.end() && it->second == now) return had;
  return GetColorComboValue(dialog, id, c->colors);
}

void ShowLine(HWND dialog, int width_id, int color_id, const AxisDialogLineEdit& line, AxisPageContext* c) {
  ShowLineWidth(dialog, width_id, line.record.width, c);
  ShowColor(dialog, color_id, line.record.color, c);
}

void ReadLine(HWND dialog, int width_id, int color_id, AxisDialogLineEdit* line, const AxisPageContext* c) {
  const int width = ReadLineWidth(dialog, width_id, line->record.width, c);
  // Compares values, not edits: retyping the same width sets no change bit.
  if (width != line->record.width) {
    line->record.width = static_cast<uint16_t>(width);
    line->changed |= kLineWidth;
  }
  const COLORREF color = ReadColor(dialog, color_id, line->record.color, c);
  if (color != line->record.color) {
    line->record.color = color;
    line->changed |= kLineColor;
  }
}
