// The Axis dialog's Date Scale Limits page: limits and breakpoint as dates,
// the tick units and the first day of the week.
#include <algorithm>
#include <cmath>

#include "axes/AxisTicks.h"
#include "base/MessageBox.h"
#include "base/NumericText.h"
#include "dialogs/AxisPageFields.h"
#include "dialogs/AxisPages.h"
#include "sheet/Dates.h"
#include "ui/DialogFields.h"
#include "ui/DialogLists.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"
#include "res/ssdlg.h"

namespace {

// Moves an axis's date settings between the dialog's working copy and the page's controls.
// EnterDatePage fills the controls, DatePageCommand keeps boxes and fields in step while the user
// works, and LeaveDatePage reads them back. Leaving parses the dates into locals and builds a
// separate record, so a bad date returns false before state.copy is touched. The context carries
// what the page and its host share: the loading mark that mutes commands and the control to focus
// after a refusal.
constexpr uint8_t kBreakpoint = 0x01, kWeekdayMask = 0x38;
constexpr int kWeekdayShift = 3;
constexpr double kFirstDay = 1.0;
constexpr int kUnits = 7;  // years to minutes; item 0 is Auto

struct DateField {
  int box, value;
  uint8_t bit;
};
// Item 0 is the minimum and item 1 the maximum, the same order LimitOf, SetLimit and the limits
// pairs use; the loops index them all together.
constexpr DateField kDateFields[] = {{IDC_LIMIT_AUTO_MIN, IDC_LIMIT_MIN, kAutoMin},
                                     {IDC_LIMIT_AUTO_MAX, IDC_LIMIT_MAX, kAutoMax}};

void ShowDate(HWND d, int id, double value, AxisPageContext* c) {
  char text[40] = "";
  FormatDateValue(text, value, sizeof text);
  ShowText(d, id, text, c);
}

// A date and time, or a day number in the local form; false for anything else.
bool ReadDate(HWND d, int id, double* value) {
  char text[64] = "";
  GetDlgItemText(d, id, text, sizeof text);
  // A date is tried first; plain numbers come second and pass only when finite.
  if (ParseDateTime(text, value)) return true;
  if (!IsNumericText(text)) return false;
  const double day = ParseNumericText(text);
  if (!std::isfinite(day)) return false;
  *value = day;
  return true;
}

// An edited date field read into `value`; false, with the message and the
// focus there, when it is no date.
bool TakeDate(HWND d, int id, double* value, AxisPageContext* c) {
  // An untouched field succeeds without being parsed, so `value` keeps the stored number instead
  // of one read back from its displayed text.
  if (!FieldEdited(d, id, c)) return true;
  if (ReadDate(d, id, value)) return true;
  MessageBoxId(d, MB_OK | MB_ICONEXCLAMATION, IDS_INVALID_DATE);
  // The dialog's Leave copies this to refocusControl when the page refuses to close.
  c->refocus = GetDlgItem(d, id);
  return false;
}

int Selection(HWND d, int id) { return static_cast<int>(SendDlgItemMessage(d, id, CB_GETCURSEL, 0, 0)); }

double LimitOf(const AxisRecord& a, int i) { return i == 0 ? a.rangeStart : a.rangeEnd; }
void SetLimit(AxisRecord& a, int i, double v) {
  if (i == 0)
    a.rangeStart = v;
  else
    a.rangeEnd = v;
}

}  // namespace

void EnterDatePage(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  // A limit below day 1 is replaced in the working copy by the kept date limit, itself raised to 1
  // if needed: a start of 0 with a kept limit of 0 becomes 1.
  for (int i = 0; i < 2; ++i)
    if (LimitOf(a, i) < kFirstDay) SetLimit(a, i, std::max(s.limits[kPairDate][i], kFirstDay));
  // Has to run before the limits are shown, since the fields display what it leaves in the record.
  AutoScaleDateAxis(&a, a.dataMin, a.dataMax);
  for (int i = 0; i < 2; ++i) {
    SetChecked(d, kDateFields[i].box, a.autoscale & kDateFields[i].bit);
    ShowDate(d, kDateFields[i].value, LimitOf(a, i), c);
  }
  // dateUnits holds the major unit in its low four bits and the minor in its high four: 0x53
  // selects item 3 and item 5. An automatic unit shows item 0 whatever its bits hold.
  FillComboFromStrings(d, IDC_DATE_MAJOR_UNIT, IDS_TICK_UNITS, (a.autoscale & kAutoMajor) ? 0 : a.dateUnits & 0x0F);
  FillComboFromStrings(d, IDC_DATE_MINOR_UNIT, IDS_TICK_UNITS, (a.autoscale & kAutoMinor) ? 0 : a.dateUnits >> 4);
  FillComboFromStrings(d, IDC_DATE_WEEK_START, IDS_WEEKDAYS, AxisFirstWeekday(&a));
  SetChecked(d, IDC_DATE_TWO_LEVEL, a.twoLevelDates & 1);
  SetChecked(d, IDC_LIMIT_BREAK, a.flags & kBreakpoint);
  // Break values are shown even with the break switched off, as long as one is not zero; otherwise
  // the fields stay blank instead of showing day 0 as a date.
  const bool breaks = (a.flags & kBreakpoint) || a.breakLow != 0 || a.breakHigh != 0;
  if (breaks)
    ShowDate(d, IDC_LIMIT_LOWER, a.breakLow, c), ShowDate(d, IDC_LIMIT_UPPER, a.breakHigh, c);
  else
    ShowText(d, IDC_LIMIT_LOWER, "", c), ShowText(d, IDC_LIMIT_UPPER, "", c);
}

bool LeaveDatePage(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord a = s.copy;
  double limits[2] = {a.rangeStart, a.rangeEnd}, breaks[2] = {a.breakLow, a.breakHigh};
  // A limit marked automatic is not parsed, so leftover text in its field cannot hold the user on
  // the page.
  for (int i = 0; i < 2; ++i)
    if (!Checked(d, kDateFields[i].box) && !TakeDate(d, kDateFields[i].value, &limits[i], c)) return false;
  if (!TakeDate(d, IDC_LIMIT_LOWER, &breaks[0], c) || !TakeDate(d, IDC_LIMIT_UPPER, &breaks[1], c)) return false;
  for (int i = 0; i < 2; ++i) {
    const uint8_t bit = kDateFields[i].bit;
    a.autoscale = static_cast<uint8_t>(Checked(d, kDateFields[i].box) ? a.autoscale | bit : a.autoscale & ~bit);
    // A fixed limit is also kept in the date pair, which EnterDatePage falls back on when the
    // record's own limit is below day 1.
    if (!(a.autoscale & bit)) SetLimit(a, i, limits[i]), s.limits[kPairDate][i] = limits[i];
  }
  // CB_GETCURSEL gives -1 when nothing is selected; the clamp turns that into 0, which is Auto.
  const int major = std::clamp(Selection(d, IDC_DATE_MAJOR_UNIT), 0, kUnits);
  const int minor = std::clamp(Selection(d, IDC_DATE_MINOR_UNIT), 0, kUnits);
  a.autoscale = static_cast<uint8_t>(major ? a.autoscale & ~kAutoMajor : a.autoscale | kAutoMajor);
  a.autoscale = static_cast<uint8_t>(minor ? a.autoscale & ~kAutoMinor : a.autoscale | kAutoMinor);
  // Only the unit's own half of the byte changes: major 3 turns 0x51 into 0x53. Auto leaves the
  // former unit in place behind its flag.
  if (major) a.dateUnits = static_cast<uint8_t>((a.dateUnits & 0xF0) | major);
  if (minor) a.dateUnits = static_cast<uint8_t>((a.dateUnits & 0x0F) | (minor << 4));
  const int weekday = std::clamp(Selection(d, IDC_DATE_WEEK_START), 0, 6);
  // The weekday sits in bits 3 to 5, so 4 is stored as 0x20 and the other flags, the breakpoint
  // among them, are kept.
  a.flags = static_cast<uint8_t>((a.flags & ~kWeekdayMask) | (weekday << kWeekdayShift));
  a.twoLevelDates = static_cast<uint8_t>((a.twoLevelDates & ~1) | (Checked(d, IDC_DATE_TWO_LEVEL) ? 1 : 0));
  a.flags = static_cast<uint8_t>(Checked(d, IDC_LIMIT_BREAK) ? a.flags | kBreakpoint : a.flags & ~kBreakpoint);
  a.breakLow = breaks[0], a.breakHigh = breaks[1];
  s.copy = a;
  return true;
}

void DatePageCommand(HWND d, UINT id, UINT code, AxisPageContext* c) {
  AxisRecord& a = c->state->copy;
  for (const DateField& f : kDateFields) {
    // Typing a limit makes it a fixed one, just as typing a break value below switches the break
    // on.
    if (static_cast<int>(id) == f.value && code == EN_CHANGE) SetChecked(d, f.box, false);
    if (static_cast<int>(id) == f.box && code == BN_CLICKED && !Checked(d, f.box)) SetFocus(GetDlgItem(d, f.value));
  }
  if ((id == IDC_LIMIT_LOWER || id == IDC_LIMIT_UPPER) && code == EN_CHANGE) SetChecked(d, IDC_LIMIT_BREAK, true);
  if (id == IDC_LIMIT_BREAK && code == BN_CLICKED && Checked(d, IDC_LIMIT_BREAK))
    SetFocus(GetDlgItem(d, IDC_LIMIT_LOWER));
  // A unit chosen while a limit is automatic shows the limits on whole units.
  const bool unit_changed = (id == IDC_DATE_MAJOR_UNIT || id == IDC_DATE_WEEK_START) && code == CBN_SELCHANGE;
  const int unit = Selection(d, IDC_DATE_MAJOR_UNIT);
  // Auto (0) and no selection (-1) give no unit to round to.
  if (!unit_changed || unit <= 0) return;
  const int weekday = std::max(Selection(d, IDC_DATE_WEEK_START), 0);
  // Setting the text raises EN_CHANGE, which would clear the automatic boxes above; HandleCommand
  // drops page commands while this is set. The rounded dates are for display only, as the record
  // is not written here.
  c->loading = true;
  if (Checked(d, IDC_LIMIT_AUTO_MIN)) ShowDate(d, IDC_LIMIT_MIN, DateFloorToUnit(a.rangeStart, unit, weekday), c);
  if (Checked(d, IDC_LIMIT_AUTO_MAX)) ShowDate(d, IDC_LIMIT_MAX, DateCeilToUnit(a.rangeEnd, unit, weekday), c);
  c->loading = false;
}
