// The Line Chart Style dialog: the area under the line, how the points are
// joined, anchors, cumulative and proportional values and the index
// options, on the launcher's working copies.
#include <iterator>

#include "dialogs/GraphStyle.h"
#include "ui/DialogFields.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// Translates between a line curve's record and its dialog controls. Loading picks the radio
// buttons from the fill flag, the area mode and the join bits, and clicks keep clashing choices
// apart, since a spline goes with neither an area nor a colour map. Storing writes the fields
// back, then the index flags, and settles the fill style last because it depends on those flags.
// The enum values double as offsets from the first radio id of their group.
enum AreaFill { kAreaOff, kAreaDown, kAreaZero };
enum Connection { kJoinNone, kJoinStraight, kJoinSpline };

constexpr uint8_t kAreaModeDown = 1, kAreaModeZero = 5;
constexpr uint8_t kJoinMask = 0x0F;
constexpr uint8_t kAnchorsOn = 2;
constexpr uint8_t kCumulativeValues = 0x01, kProportionalValues = 0x02;
constexpr int kIndexIds[] = {IDC_STYLE_COLORMAP, IDC_INDEX_FILL_COLORS, IDC_INDEX_LINE_COLORS, IDC_INDEX_LINE_STYLES,
                             IDC_INDEX_FILL_PATTERNS};

int AreaOf(const CurveRecord& c) {
  // An area shows only with the fill flag set and a mode known here; a filled curve with another
  // mode loads as off.
  if (!(c.attrs.flags & SA_FILLED)) return kAreaOff;
  return c.areaMode == kAreaModeDown ? kAreaDown : c.areaMode == kAreaModeZero ? kAreaZero : kAreaOff;
}

void SetArea(HWND d, int a) { CheckRadioButton(d, IDC_AREA_OFF, IDC_AREA_ZERO, IDC_AREA_OFF + a); }
void SetJoin(HWND d, int j) { CheckRadioButton(d, IDC_JOIN_NONE, IDC_JOIN_SPLINE, IDC_JOIN_NONE + j); }

void Load(HWND d, const GraphStyleContext& c) {
  LoadSharedStyleControls(d, c);
  SetArea(d, AreaOf(c.copy));
  const int join = c.copy.lineMode & kJoinMask;
  // The masked bits can hold up to 15 but there are three buttons, so a value such as 5 is shown
  // as straight.
  SetJoin(d, join <= kJoinSpline ? join : kJoinStraight);
  SetChecked(d, IDC_STYLE_ANCHORS, c.copy.anchors != 0);
  SetChecked(d, IDC_STYLE_CUMULATIVE, (c.copy.curveFlags & kCumulativeValues) != 0);
  SetChecked(d, IDC_STYLE_PROPORTIONAL, (c.copy.curveFlags & kProportionalValues) != 0);
}

void Store(HWND d, GraphStyleContext* c) {
  StoreSharedStyleControls(d, c);
  CurveRecord& r = c->copy;
  const int area = GetCheckedRadioIndex(d, IDC_AREA_OFF, IDC_AREA_ZERO + 1);
  // Off clears the flag alone; areaMode keeps its last value.
  if (area == kAreaOff) r.attrs.flags &= static_cast<uint16_t>(~SA_FILLED);
  if (area == kAreaDown || area == kAreaZero) {
    r.attrs.flags |= SA_FILLED;
    r.areaMode = area == kAreaDown ? kAreaModeDown : kAreaModeZero;
  }
  const int join = GetCheckedRadioIndex(d, IDC_JOIN_NONE, IDC_JOIN_SPLINE + 1);
  // Only the low four bits are the join: 0x31 with the spline chosen becomes 0x32.
  if (join <= kJoinSpline) r.lineMode = static_cast<uint8_t>((r.lineMode & ~kJoinMask) | join);
  r.anchors = Checked(d, IDC_STYLE_ANCHORS) ? kAnchorsOn : 0;
  uint8_t flags = r.curveFlags & static_cast<uint8_t>(~(kCumulativeValues | kProportionalValues));
  if (Checked(d, IDC_STYLE_CUMULATIVE)) flags |= kCumulativeValues;
  if (Checked(d, IDC_STYLE_PROPORTIONAL)) flags |= kProportionalValues;
  r.curveFlags = flags;
  r.colorOptions = IndexFlagsFromBoxes(d, kIndexIds, static_cast<int>(std::size(kIndexIds)));
  // Reads the colorOptions set just above. With no index option on, the fill becomes none.
  RepoolCurveFill(c, FillFollows::None);
}

void Command(HWND d, UINT id, GraphStyleContext*) {
  switch (id) {
    case IDC_AREA_DOWN:
    case IDC_AREA_ZERO:
      SetChecked(d, IDC_OVERLAY_GRID, true);
      SetJoin(d, kJoinStraight);
      return;
    case IDC_STYLE_COLORMAP:
      if (Checked(d, IDC_STYLE_COLORMAP)) SetJoin(d, kJoinStraight);
      return;
    case IDC_JOIN_SPLINE:
      // The reverse of the cases above. Setting buttons from code sends no click message, so these
      // cases do not set each other off.
      SetArea(d, kAreaOff);
      SetChecked(d, IDC_STYLE_COLORMAP, false);
      return;
    default: return;
  }
}

}  // namespace

int RunLineStyleDialog(HWND owner, GraphStyleContext* c) {
  static constexpr StyleDialogHandlers kHandlers{Load, Store, Command};
  return RunStyleDialog(owner, IDD_LINE_STYLE, kHandlers, c);
}
