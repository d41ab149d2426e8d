// The smaller column-like style dialogs: Gantt Chart Style, Pareto Chart
// Style, Column-Error Style and Ribbon Chart Style, on the launcher's
// working copies.
#include <cmath>
#include <cstdio>
#include <iterator>

#include "dialogs/ElementAttrs.h"
#include "dialogs/GraphStyle.h"
#include "ui/DialogFields.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

constexpr int kMaxWidth = 255;  // the width byte
constexpr int kMaxDepth = 0x7FFF;
constexpr uint8_t kHideSides = 0x01;  // ribbon option bit
constexpr uint8_t kJoinStraight = 1, kJoinPolynomial = 3;

void SetPercent(HWND d, int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", value);
  SetDlgItemText(d, id, text);
}

// A "80%" field read back as its whole number, kept to 0 .. limit.
int ReadPercent(HWND d, int id, int limit, int had) {
  double v = 0;
  if (!GetDlgItemDouble(d, id, &v) || !std::isfinite(v)) return had;
  return v < 0 ? 0 : v > limit ? limit : static_cast<int>(v);
}

void NoClicks(HWND, UINT, GraphStyleContext*) {}

// Gantt Chart Style and Pareto Chart Style: a width and the shared boxes.
void LoadWidth(HWND d, const GraphStyleContext& c) {
  LoadSharedStyleControls(d, c);
  SetDlgItemInt(d, IDC_STYLE_WIDTH, c.copy.symbolWidth, FALSE);
}
void StoreWidth(HWND d, GraphStyleContext* c) {
  StoreSharedStyleControls(d, c);
  c->copy.symbolWidth = static_cast<uint8_t>(ReadStyleField(d, IDC_STYLE_WIDTH, kMaxWidth, c->copy.symbolWidth));
}

// Column-Error Style: bar and whisker widths in percent, the index options.
void LoadColumnError(HWND d, const GraphStyleContext& c) {
  LoadSharedStyleControls(d, c);
  SetPercent(d, IDC_STYLE_WIDTH, c.copy.symbolWidth);
  SetPercent(d, IDC_STYLE_DEPTH, c.copy.boxDepth);
}
void StoreColumnError(HWND d, GraphStyleContext* c) {
  StoreSharedStyleControls(d, c);
  CurveRecord& r = c->copy;
  static constexpr int kIndexIds[] = {IDC_INDEX_LINE_COLORS, IDC_INDEX_FILL_COLORS, IDC_INDEX_FILL_PATTERNS};
  r.colorOptions = IndexFlagsFromBoxes(d, kIndexIds, static_cast<int>(std::size(kIndexIds)));
  RepoolCurveFill(c, FillFollows::None);
  r.symbolWidth = static_cast<uint8_t>(ReadPercent(d, IDC_STYLE_WIDTH, kMaxWidth, r.symbolWidth));
  r.boxDepth = static_cast<int16_t>(ReadPercent(d, IDC_STYLE_DEPTH, kMaxDepth, r.boxDepth));
}

// Ribbon Chart Style: the join of the points, the sides, the width.
void LoadRibbon(HWND d, const GraphStyleContext& c) {
  LoadSharedStyleControls(d, c);
  const int join = c.copy.lineMode;
  if (join >= kJoinStraight && join <= kJoinPolynomial)
    CheckRadioButton(d, IDC_JOIN_STRAIGHT, IDC_JOIN_POLYNOMIAL, IDC_JOIN_STRAIGHT + join - kJoinStraight);
  SetChecked(d, IDC_RIBBON_SIDES, !(c.copy.styleOptions & kHideSides));
  SetDlgItemInt(d, IDC_STYLE_WIDTH, c.copy.symbolWidth, FALSE);
}
void StoreRibbon(HWND d, GraphStyleContext* c) {
  StoreSharedStyleControls(d, c);
  CurveRecord& r = c->copy;
  const int join = GetCheckedRadioIndex(d, IDC_JOIN_STRAIGHT, IDC_JOIN_POLYNOMIAL + 1);
  if (join <= kJoinPolynomial - kJoinStraight) r.lineMode = static_cast<uint8_t>(kJoinStraight + join);
  r.styleOptions =
      static_cast<uint8_t>(Checked(d, IDC_RIBBON_SIDES) ? r.styleOptions & ~kHideSides : r.styleOptions | kHideSides);
  // The three boxes set or clear their own bits; the others stay.
  static constexpr int kIndexIds[] = {IDC_INDEX_FILL_COLORS, IDC_INDEX_LINE_COLORS, IDC_INDEX_FILL_PATTERNS};
  const uint8_t own = kIndexFillColors | kIndexLineColors | kIndexFillPatterns;
  r.colorOptions = static_cast<uint8_t>((r.colorOptions & ~own) |
                                        IndexFlagsFromBoxes(d, kIndexIds, static_cast<int>(std::size(kIndexIds))));
  RepoolCurveFill(c, FillFollows::Kept);
  r.symbolWidth = static_cast<uint8_t>(ReadStyleField(d, IDC_STYLE_WIDTH, kMaxWidth, r.symbolWidth));
}

}  // namespace

int RunGanttStyleDialog(HWND owner, GraphStyleContext* c) {
  static constexpr StyleDialogHandlers kHandlers{LoadWidth, StoreWidth, NoClicks};
  return RunStyleDialog(owner, IDD_GANTT_STYLE, kHandlers, c);
}

int RunParetoStyleDialog(HWND owner, GraphStyleContext* c) {
  static constexpr StyleDialogHandlers kHandlers{LoadWidth, StoreWidth, NoClicks};
  return RunStyleDialog(owner, IDD_PARETO_STYLE, kHandlers, c);
}

int RunColumnErrorStyleDialog(HWND owner, GraphStyleContext* c) {
  static constexpr StyleDialogHandlers kHandlers{LoadColumnError, StoreColumnError, NoClicks};
  return RunStyleDialog(owner, IDD_COLUMN_ERROR_STYLE, kHandlers, c);
}

int RunRibbonStyleDialog(HWND owner, GraphStyleContext* c) {
  static constexpr StyleDialogHandlers kHandlers{LoadRibbon, StoreRibbon, NoClicks};
  return RunStyleDialog(owner, IDD_RIBBON_STYLE, kHandlers, c);
}
