// The Axis dialog's pages: Style, the limits pages, Conversions and Location.
#include "dialogs/AxisPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "axes/AxisTicks.h"
#include "base/IntlSettings.h"
#include "base/MessageBox.h"
#include "chart/GraphStyles.h"
#include "dialogs/AxisPageFields.h"
#include "dialogs/StyleDeltas.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// Drives the Axis dialog's pages through three entry points that switch on the page's template id:
// one fills the controls, one stores them and one reacts to a command. Entering clears the shown
// texts and holds the loading flag while it fills, and leaving compares the fields with those
// texts. The pages share one dialog state, so the type and scaling chosen on the Style page decide
// which limits template comes next. Type and scaling are stored at the click, while the other
// Style settings wait until the page is left.
enum ValueType { kValue = 0, kLabel = 1, kCategory = 2, kDate = 3 };
// The values are stored in the record's scale and also count the radio buttons from
// IDC_AXIS_LINEAR, so both orders must agree.
enum Scaling { kLinear = 0, kLog = 1, kProbability = 2 };
constexpr uint8_t kBreakpoint = 0x01, kReverse = 0x02, kMultiplier = 0x04;
// A bit of showFlags; kMultiplier has the same value but belongs to flags.
constexpr uint8_t kShowAxis = 0x04;
constexpr int kFrameSingle = 1, kFrameRaised = 3;
constexpr double kLeastLogLimit = 0.001;
// Categories count from 1: the stored limits lie half a category outside.
constexpr double kCategoryMinShift = 1.5, kCategoryMaxShift = 0.5;

bool IsZAxis(const AxisRecord& a) { return a.axisType == 2; }

// ---- Style --------------------------------------------------------------------------

void EnableTypes(HWND d, const AxisDialogState& s) {
  const AxisRecord& a = s.copy;
  // Once curves use the axis, its type can change only within its own group: value and date, or
  // label and category. A used date axis leaves Value and Date enabled and greys the other two.
  const bool fixed = FixedScaling(a), used = s.flags & kAxisUsedByCurves;
  const bool numeric = a.scaleClass == kValue || a.scaleClass == kDate;
  for (int t = kValue; t <= kDate; ++t) {
    const bool numeric_type = t == kValue || t == kDate;
    EnableWindow(GetDlgItem(d, IDC_AXIS_VALUE + t), !fixed && (!used || numeric_type == numeric));
  }
  for (int id : {IDC_AXIS_LINEAR, IDC_AXIS_LOG, IDC_AXIS_PROBABILITY, IDC_AXIS_REVERSE})
    EnableWindow(GetDlgItem(d, id), !fixed);
}

// The twist byte and its radio buttons: none, 45 degrees, 90 degrees.
constexpr uint8_t kTwistOfRadio[] = {0, 2, 1};
// The inverse of kTwistOfRadio: byte 2 is the second button and byte 1 the third. Any other byte
// shows as no twist.
int RadioOfTwist(uint8_t twist) { return twist == 2 ? 1 : twist == 1 ? 2 : 0; }

// The Style page's controls that only x-y-z graphs keep.
constexpr int kXYZControls[] = {IDC_AXIS_THICK,      IDC_AXIS_THICKNESS, IDC_AXIS_TWIST_BOX,
                                IDC_AXIS_TWIST_NONE, IDC_AXIS_TWIST_45,  IDC_AXIS_TWIST_90};

// Fixed axes show Value and Linear whatever the record holds. The record itself is not touched
// here.
void EnterStyle(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  const AxisRecord& a = s.copy;
  const bool fixed = FixedScaling(a);
  CheckRadioIndex(d, IDC_AXIS_VALUE, 4, fixed ? kValue : a.scaleClass);
  CheckRadioIndex(d, IDC_AXIS_LINEAR, 3, fixed ? kLinear : a.scale);
  EnableTypes(d, s);
  SetChecked(d, IDC_AXIS_REVERSE, a.flags & kReverse);
  SetChecked(d, IDC_AXIS_SHOW, a.showFlags & kShowAxis);
  const LineStyleRecord& frame = s.lines[kLineFrame].record;
  // The border counts as shown only when both masks and the frame style are nonzero; LeaveStyle
  // has to restore all three to turn it on.
  SetChecked(d, IDC_AXIS_BORDER, frame.dashMask && frame.crossMask && s.frameStyle);
  ShowLine(d, IDC_LINE_WIDTH, IDC_LINE_COLOR, s.lines[kLineAxis], c);
  if (!(s.flags & kAxisOfXYZGraph)) {
    for (int id : kXYZControls)
      if (HWND control = GetDlgItem(d, id)) DestroyWindow(control);
    return;
  }
  SetChecked(d, IDC_AXIS_THICK, s.frameStyle == kFrameRaised);
  ShowDouble(d, IDC_AXIS_THICKNESS, s.frameThickness, c);
  CheckRadioIndex(d, IDC_AXIS_TWIST_NONE, 3, RadioOfTwist(a.twist3D));
}

// Does not read the type and scaling buttons, because ChooseType and ChooseScaling have already
// stored them.
void LeaveStyle(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  a.flags = static_cast<uint8_t>(Checked(d, IDC_AXIS_REVERSE) ? a.flags | kReverse : a.flags & ~kReverse);
  a.showFlags = static_cast<uint8_t>(Checked(d, IDC_AXIS_SHOW) ? a.showFlags | kShowAxis : a.showFlags & ~kShowAxis);
  // The width and colour are the axis line's and the graph frame's alike.
  AxisDialogLineEdit& axis = s.lines[kLineAxis];
  ReadLine(d, IDC_LINE_WIDTH, IDC_LINE_COLOR, &axis, c);
  AxisDialogLineEdit& frame = s.lines[kLineFrame];
  // Copies only what changed on the axis line. A new colour alone leaves the frame with its own
  // width, even where the two widths differ.
  if (axis.changed & kLineWidth) frame.record.width = axis.record.width;
  if (axis.changed & kLineColor) frame.record.color = axis.record.color;
  frame.changed |= axis.changed;
  if (GetDlgItem(d, IDC_AXIS_THICK)) {
    // Clearing the box turns a raised frame into a single one; a frame style other than raised is
    // kept as it is.
    if (Checked(d, IDC_AXIS_THICK))
      s.frameStyle = kFrameRaised;
    else if (s.frameStyle == kFrameRaised)
      s.frameStyle = kFrameSingle;
    // The range is that of the 16-bit field, so the cast loses nothing: 70000 is stored as 65535.
    s.frameThickness = static_cast<uint16_t>(ReadInt(d, IDC_AXIS_THICKNESS, 0, 0xFFFF, s.frameThickness, c));
    a.twist3D = kTwistOfRadio[CheckedRadioIndex(d, IDC_AXIS_TWIST_NONE, 3, RadioOfTwist(a.twist3D))];
  }
  // Comes after the Thick box on purpose: with the border off, the style is 0 even if Thick is
  // checked. The masks stay as they were.
  if (!Checked(d, IDC_AXIS_BORDER)) {
    s.frameStyle = 0;
    return;
  }
  // A zero in either mask would make EnterStyle show the border as off again, so both are filled
  // and marked as changed.
  if (!frame.record.dashMask || !frame.record.crossMask) {
    frame.record.dashMask = frame.record.crossMask = 0xFFFFFFFFu;
    frame.changed |= kLineDashMask | kLineCrossMask;
  }
  // Only a missing style becomes single, which keeps a raised style chosen above.
  if (s.frameStyle == 0) s.frameStyle = kFrameSingle;
}

// Label, category and date axes are linear only, so choosing one also resets the scaling and its
// radio button.
void ChooseType(HWND d, AxisPageContext* c, int type) {
  AxisRecord& a = c->state->copy;
  SetAxisScaleType(c->state->doc, &a, type);
  if (type != kValue) {
    a.scale = kLinear;
    CheckRadioIndex(d, IDC_AXIS_LINEAR, 3, kLinear);
  }
  CheckRadioIndex(d, IDC_AXIS_VALUE, 4, type);
}

// Keeps type and scaling compatible from the other side: log and probability scaling force the
// value type and drop the axis break.
void ChooseScaling(HWND d, AxisPageContext* c, int scaling) {
  AxisRecord& a = c->state->copy;
  a.scale = static_cast<uint8_t>(scaling);
  if (scaling != kLinear) a.flags &= static_cast<uint8_t>(~kBreakpoint);
  if (scaling == kLog) {
    // A log axis cannot start or end at or below 0. A range of -5 to 100 makes the minimum
    // automatic; a range of -5 to 0 makes both ends automatic. The negated tests catch a NaN as
    // well.
    if (!(a.rangeStart > 0)) a.autoscale |= kAutoMin;
    if (!(a.rangeEnd > 0)) a.autoscale |= kAutoMin | kAutoMax;
  }
  // ChooseType's own reset to linear is skipped for kValue, so the two functions do not undo each
  // other.
  if (scaling != kLinear) ChooseType(d, c, kValue);
}

// The distance from a group's first id is the enum value, so the ids of each group must be
// consecutive and in enum order.
void StyleCommand(HWND d, UINT id, UINT code, AxisPageContext* c) {
  if (id >= IDC_AXIS_VALUE && id <= IDC_AXIS_DATE_TYPE && code == BN_CLICKED) {
    ChooseType(d, c, static_cast<int>(id - IDC_AXIS_VALUE));
  } else if (id >= IDC_AXIS_LINEAR && id <= IDC_AXIS_PROBABILITY && code == BN_CLICKED) {
    ChooseScaling(d, c, static_cast<int>(id - IDC_AXIS_LINEAR));
  } else if (id == IDC_AXIS_THICKNESS && code == EN_CHANGE) {
    SetChecked(d, IDC_AXIS_THICK, true);
  }
}

// ---- Linear and log limits ------------------------------------------------------------

struct LimitField {
  // Ties an automatic box to its value field and its autoscale bit. The position in the array is
  // the index that LimitOf and SetLimit take, so the rows cannot be reordered.
  int box, value;
  uint8_t bit;
};
constexpr LimitField kLinearFields[] = {{IDC_LIMIT_AUTO_MIN, IDC_LIMIT_MIN, kAutoMin},
                                        {IDC_LIMIT_AUTO_MAX, IDC_LIMIT_MAX, kAutoMax},
                                        {IDC_LIMIT_AUTO_MAJOR, IDC_LIMIT_MAJOR, kAutoMajor},
                                        {IDC_LIMIT_AUTO_MINOR, IDC_LIMIT_MINOR, kAutoMinor}};
// The first two indexes only: this page has no step fields.
constexpr LimitField kLogFields[] = {{IDC_LOG_AUTO_MIN, IDC_LOG_MIN, kAutoMin},
                                     {IDC_LOG_AUTO_MAX, IDC_LOG_MAX, kAutoMax}};

// The minimum, maximum, major and minor step by index (the record is packed:
// its doubles are read and written by value).
double LimitOf(const AxisRecord& a, int i) {
  switch (i) {
    case 0: return a.rangeStart;
    case 1: return a.rangeEnd;
    case 2: return a.majorStep;
    default: return a.minorStep;
  }
}

// Must use the same index order as LimitOf, because the leave functions read the old value with
// one and store with the other.
void SetLimit(AxisRecord& a, int i, double v) {
  switch (i) {
    case 0: a.rangeStart = v; break;
    case 1: a.rangeEnd = v; break;
    case 2: a.majorStep = v; break;
    default: a.minorStep = v; break;
  }
}

void EnterLinear(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  const bool category = a.scaleClass == kCategory;
  for (int i = 0; i < 4; ++i) {
    const LimitField& f = kLinearFields[i];
    const bool automatic = a.autoscale & f.bit;
    SetChecked(d, f.box, automatic);
    double v = LimitOf(a, i);
    // An automatic minimum or maximum is shown from the remembered linear pair, not from the
    // record. Steps are shown from the record either way.
    if (i < 2 && automatic) v = s.limits[kPairLinear][i];
    // A stored range of -0.5 to 4.5 is shown as categories 1 to 5.
    if (category && i < 2) v += i == 0 ? kCategoryMinShift : kCategoryMaxShift;
    ShowDouble(d, f.value, v, c);
  }
  SetChecked(d, IDC_LIMIT_BREAK, a.flags & kBreakpoint);
  ShowDouble(d, IDC_LIMIT_LOWER, a.breakLow, c);
  ShowDouble(d, IDC_LIMIT_UPPER, a.breakHigh, c);
}

void LeaveLinear(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  const bool category = a.scaleClass == kCategory;
  for (int i = 0; i < 4; ++i) {
    const LimitField& f = kLinearFields[i];
    // An automatic limit sets its bit and leaves the stored number alone, so the number on display
    // is not written back.
    if (Checked(d, f.box)) {
      a.autoscale |= f.bit;
      continue;
    }
    a.autoscale &= static_cast<uint8_t>(~f.bit);
    const double shift = category && i < 2 ? (i == 0 ? kCategoryMinShift : kCategoryMaxShift) : 0.0;
    // The old value is shifted to the scale the user sees, because ReadDouble returns it in place
    // of a typed number and the shift is taken off again below.
    const double had = LimitOf(a, i) + shift;
    const double v = ReadDouble(d, f.value, had, c);
    // A step must move on: zero or less keeps the step it had.
    if (i >= 2 && !(v > 0)) continue;
    // Category 1 typed as the minimum is stored as 1 - 1.5 = -0.5.
    SetLimit(a, i, v - shift);
    // EnterLinear takes automatic limits from this pair, so it is kept in step with the record.
    if (i < 2) s.limits[kPairLinear][i] = v - shift;
  }
  a.flags = static_cast<uint8_t>(Checked(d, IDC_LIMIT_BREAK) ? a.flags | kBreakpoint : a.flags & ~kBreakpoint);
  // The break's ends are read even when its box is off, so typed values survive until the break is
  // turned on.
  a.breakLow = ReadDouble(d, IDC_LIMIT_LOWER, a.breakLow, c);
  a.breakHigh = ReadDouble(d, IDC_LIMIT_UPPER, a.breakHigh, c);
}

// Entering this page can change the working copy: limits unfit for a log axis are replaced before
// anything is shown.
void EnterLog(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  for (int i = 0; i < 2; ++i)
    if (!(LimitOf(a, i) > 0)) SetLimit(a, i, std::max(s.limits[kPairLog][i], kLeastLogLimit));
  // Runs after the loop above has made both limits positive and before the fields are filled, so
  // the fields show the scaled limits.
  AutoScaleLogAxis(&a, a.dataMin, a.dataMax);
  for (int i = 0; i < 2; ++i) {
    SetChecked(d, kLogFields[i].box, a.autoscale & kLogFields[i].bit);
    ShowDouble(d, kLogFields[i].value, LimitOf(a, i), c);
  }
}

void LeaveLog(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  for (int i = 0; i < 2; ++i) {
    const LimitField& f = kLogFields[i];
    if (Checked(d, f.box)) {
      a.autoscale |= f.bit;
      continue;
    }
    // The automatic bit goes off before the value is checked. Typing 0 therefore leaves a fixed
    // limit at the number it had.
    a.autoscale &= static_cast<uint8_t>(~f.bit);
    const double v = ReadDouble(d, f.value, LimitOf(a, i), c);
    if (!(v > 0)) continue;  // a log axis has no limit at or below 0
    SetLimit(a, i, v);
    s.limits[kPairLog][i] = v;
  }
}

// Typing a value unchecks its automatic box; unchecking a box goes to its value.
void LimitCommand(HWND d, UINT id, UINT code, const LimitField* fields, int count) {
  // Serves both limits pages, each passing its own table and row count. The break controls are
  // matched by id below, outside the tables.
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(id) == fields[i].value && code == EN_CHANGE) SetChecked(d, fields[i].box, false);
    if (static_cast<int>(id) == fields[i].box && code == BN_CLICKED && !Checked(d, fields[i].box))
      SetFocus(GetDlgItem(d, fields[i].value));
  }
  if ((id == IDC_LIMIT_LOWER || id == IDC_LIMIT_UPPER) && code == EN_CHANGE) SetChecked(d, IDC_LIMIT_BREAK, true);
  if (id == IDC_LIMIT_BREAK && code == BN_CLICKED && Checked(d, IDC_LIMIT_BREAK))
    SetFocus(GetDlgItem(d, IDC_LIMIT_LOWER));
}

// ---- Conversions ----------------------------------------------------------------------

constexpr int kConversions = 6;

void EnterConversions(HWND d, AxisPageContext* c) {
  const AxisRecord& a = c->state->copy;
  CheckRadioIndex(d, IDC_CONVERT_NONE, kConversions, a.conversion);
  SetChecked(d, IDC_CONVERT_MULTIPLY, a.flags & kMultiplier);
  // The factor is shown even when the multiplier is off, so the user can see what checking the box
  // would apply.
  ShowDouble(d, IDC_CONVERT_FACTOR, a.multiplier, c);
}

// Checks the factor before storing anything, so a refusal leaves the working copy unchanged and
// sends the focus to the factor.
bool LeaveConversions(HWND d, AxisPageContext* c) {
  AxisRecord& a = c->state->copy;
  const double factor = ReadDouble(d, IDC_CONVERT_FACTOR, a.multiplier, c);
  const bool on = Checked(d, IDC_CONVERT_MULTIPLY);
  if (on && factor == 0) {
    MessageBoxId(d, MB_OK | MB_ICONEXCLAMATION, IDS_ZERO_MULTIPLIER);
    c->refocus = GetDlgItem(d, IDC_CONVERT_FACTOR);
    return false;
  }
  a.conversion = static_cast<uint8_t>(CheckedRadioIndex(d, IDC_CONVERT_NONE, kConversions, a.conversion));
  a.flags = static_cast<uint8_t>(on ? a.flags | kMultiplier : a.flags & ~kMultiplier);
  // With the box off a zero is let through but not stored; the earlier multiplier stays.
  if (factor != 0) a.multiplier = factor;
  return true;
}

// Typing a factor turns the multiplier on, and turning it on moves the focus to the factor.
void ConversionsCommand(HWND d, UINT id, UINT code) {
  if (id == IDC_CONVERT_FACTOR && code == EN_CHANGE) SetChecked(d, IDC_CONVERT_MULTIPLY, true);
  if (id == IDC_CONVERT_MULTIPLY && code == BN_CLICKED && Checked(d, IDC_CONVERT_MULTIPLY))
    SetFocus(GetDlgItem(d, IDC_CONVERT_FACTOR));
}

// ---- Location -------------------------------------------------------------------------

enum Place { kDefault, kOpposite, kZeroCross, kOffset };
// Values of the record's location; 0 stands for an axis placed by its offset alone.
constexpr uint8_t kModeZeroCross = 1, kModeZ = 2;
constexpr double kOppositeSide = -1.0;

void EnterLocation(HWND d, AxisPageContext* c) {
  const AxisRecord& a = c->state->copy;
  Place place = kOffset;
  // The zero-cross mode is tested first and wins over any offset. After that, exactly 0 is the
  // default side, exactly -1 the opposite side, and any other number is a custom offset.
  if (a.location == kModeZeroCross)
    place = kZeroCross;
  else if (a.offset == 0)
    place = kDefault;
  else if (a.offset == kOppositeSide)
    place = kOpposite;
  CheckRadioIndex(d, IDC_PLACE_DEFAULT, 4, place);
  char text[40];
  // Offsets are stored as fractions: 0.25 is shown as 25. This format keeps six significant
  // digits, so 0.1234567 shows as 12.3457, and the full value survives as long as the field is not
  // edited.
  std::snprintf(text, sizeof text, "%lg", a.offset * 100);
  // ReadDouble parses what the user sees, so the point is replaced by the user's decimal sign.
  for (char* p = text; *p; ++p)
    if (*p == '.') *p = AppIntlSettings().decimal_sign;
  ShowText(d, IDC_PLACE_PERCENT, place == kOffset ? text : "", c);
}

void LeaveLocation(HWND d, AxisPageContext* c) {
  AxisRecord& a = c->state->copy;
  const int place = CheckedRadioIndex(d, IDC_PLACE_DEFAULT, 4, kDefault);
  if (place == kDefault || place == kZeroCross) a.offset = 0;
  // A z axis has no opposite side here and goes back to offset 0.
  if (place == kOpposite) a.offset = IsZAxis(a) ? 0 : kOppositeSide;
  if (place == kOffset) {
    // A blank or unreadable percentage returns the old one, which leaves the offset where it was.
    const double percent = ReadDouble(d, IDC_PLACE_PERCENT, a.offset * 100, c);
    a.offset = percent / 100;
  }
  // A z axis gets its own mode whatever button is checked; zero cross on it only resets the
  // offset.
  a.location = IsZAxis(a) ? kModeZ : place == kZeroCross ? kModeZeroCross : 0;
}

// Reacts to the focus, not to typing, so clicking into the percentage is enough to choose the
// custom offset.
void LocationCommand(HWND d, UINT id, UINT code) {
  if (id == IDC_PLACE_PERCENT && code == EN_SETFOCUS) CheckRadioIndex(d, IDC_PLACE_DEFAULT, 4, kOffset);
}

}  // namespace

// The value type is tested before the scaling, so a date axis gets the date page whatever its
// scale says. Fixed axes and linear label, value or category axes fall through to the linear page.
uint16_t LimitsTemplate(const AxisRecord& a) {
  if (a.scaleClass == kDate && !FixedScaling(a)) return IDD_AXIS_DATE;
  if (a.scale == kLog && !FixedScaling(a)) return IDD_AXIS_LOG;
  if (a.scale == kProbability && !FixedScaling(a)) return IDD_AXIS_PROBABILITY;
  return IDD_AXIS_LINEAR;
}

void EnterAxisPage(HWND d, uint16_t page, AxisPageContext* c) {
  c->loading = true;
  // Pages share control ids, such as IDC_LINE_WIDTH on the Style and line pages. A text left from
  // another page could make an edited field look untouched.
  c->shown.clear();
  switch (page) {
    case IDD_AXIS_STYLE: EnterStyle(d, c); break;
    case IDD_AXIS_LINEAR: EnterLinear(d, c); break;
    case IDD_AXIS_LOG: EnterLog(d, c); break;
    case IDD_AXIS_CONVERSIONS: EnterConversions(d, c); break;
    case IDD_AXIS_LOCATION: EnterLocation(d, c); break;
    case IDD_AXIS_LABELS: EnterLabelsPage(d, c); break;
    case IDD_AXIS_DATE: EnterDatePage(d, c); break;
    case IDD_AXIS_NUMBERS: EnterNumbersPage(d, c); break;
    default: EnterLinePage(d, page, c); break;
  }
  c->loading = false;
}

bool LeaveAxisPage(HWND d, uint16_t page, AxisPageContext* c) {
  // Cleared first, so that a control from an earlier refusal is not used again.
  c->refocus = HWND();
  switch (page) {
    case IDD_AXIS_STYLE: LeaveStyle(d, c); return true;
    case IDD_AXIS_LINEAR: LeaveLinear(d, c); return true;
    case IDD_AXIS_LOG: LeaveLog(d, c); return true;
    case IDD_AXIS_CONVERSIONS: return LeaveConversions(d, c);
    case IDD_AXIS_LOCATION: LeaveLocation(d, c); return true;
    case IDD_AXIS_LABELS: LeaveLabelsPage(d, c); return true;
    case IDD_AXIS_DATE: return LeaveDatePage(d, c);
    case IDD_AXIS_NUMBERS: return LeaveNumbersPage(d, c);
    default: LeaveLinePage(d, page, c); return true;
  }
}

// Meant for the user's own commands. Setting an edit field's text also sends EN_CHANGE, and
// handling that during loading would check boxes the record has off; c->loading tells the caller
// when that is the case.
void AxisPageCommand(HWND d, uint16_t page, UINT id, UINT code, AxisPageContext* c) {
  switch (page) {
    case IDD_AXIS_STYLE: StyleCommand(d, id, code, c); break;
    case IDD_AXIS_LINEAR: LimitCommand(d, id, code, kLinearFields, 4); break;
    case IDD_AXIS_LOG: LimitCommand(d, id, code, kLogFields, 2); break;
    case IDD_AXIS_CONVERSIONS: ConversionsCommand(d, id, code); break;
    case IDD_AXIS_LOCATION: LocationCommand(d, id, code); break;
    case IDD_AXIS_LABELS: LabelsPageCommand(d, id, code, c); break;
    case IDD_AXIS_DATE: DatePageCommand(d, id, code, c); break;
    case IDD_AXIS_NUMBERS: NumbersPageCommand(id, code, c); break;
    default: LinePageCommand(d, page, id, code); break;
  }
}
