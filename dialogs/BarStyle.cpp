// The Bar Chart Style dialog: the format (2-D, 3-D x-y, 3-D x-y-z, each
// upright or horizontal), the grouping of the bars, their width and depth,
// and the index options, on the launcher's working copies.
#include <iterator>

#include "dialogs/GraphStyle.h"
#include "ui/DialogFields.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// The values serve as row numbers of kFormatKinds and as offsets from IDC_STYLE_2D, so their order
// has to match both the table and the radio button ids.
enum Format { k2D, k3DXY, k3DXYZ };
// Stored unchanged in styleOptions and added to IDC_BAR_ADJACENT, so a reordering would change the
// meaning of stored records.
enum Grouping { kAdjacent, kOverlapping, kStacked };

constexpr uint8_t kStackedValues = 0x01, kProportionalValues = 0x02;  // curve flags
constexpr int kMaxWidth = 255;                                        // the width byte
constexpr int kMaxDepth = 0x7FFF;

// The kind of each format, upright and horizontal.
constexpr uint8_t kFormatKinds[3][2] = {{2, 1}, {26, 23}, {24, 24}};

// Searches the table row by row: 23 sits at [1][1] and gives 3-D x-y, horizontal. Kind 24 fills
// both columns of its row, so x-y-z comes out upright, and a kind not in the table falls back to
// upright 2-D.
void FormatOfKind(int kind, Format* format, bool* horizontal) {
  for (int f = 0; f < 3; ++f)
    for (int h = 0; h < 2; ++h)
      if (kFormatKinds[f][h] == kind) {
        *format = static_cast<Format>(f);
        *horizontal = h == 1 && f != k3DXYZ;
        return;
      }
  *format = k2D, *horizontal = false;
}

Format ChosenFormat(HWND d) {
  const int i = GetCheckedRadioIndex(d, IDC_STYLE_2D, IDC_STYLE_3D_XYZ + 1);
  // An index past the three buttons counts as 2-D, which keeps the result a valid table row.
  return i > k3DXYZ ? k2D : static_cast<Format>(i);
}

void SetGrouping(HWND d, int g) { CheckRadioButton(d, IDC_BAR_ADJACENT, IDC_BAR_STACKED, IDC_BAR_ADJACENT + g); }

void Enable(HWND d, int id, bool on) {
  if (HWND c = GetDlgItem(d, id)) EnableWindow(c, on);
}

// What a format allows, as the user picks it.
void ApplyFormat(HWND d, Format f) {
  const bool plain = f == k2D;
  Enable(d, IDC_BAR_ADJACENT, f != k3DXYZ);
  Enable(d, IDC_BAR_OVERLAPPING, plain);
  Enable(d, IDC_BAR_STACKED, f != k3DXYZ);
  Enable(d, IDC_OVERLAY_GRID, plain);
  Enable(d, IDC_STYLE_DEPTH, !plain);
  if (plain) return;
  SetChecked(d, IDC_OVERLAY_GRID, false);
  if (f == k3DXY) {
    // Overlapping has just been disabled, so a check left there moves to stacked; the other two
    // groupings remain as they were.
    if (Checked(d, IDC_BAR_OVERLAPPING)) SetGrouping(d, kStacked);
    SetChecked(d, IDC_USE_2D_FONTS, true);
    return;
  }
  SetGrouping(d, kAdjacent);
  SetChecked(d, IDC_USE_2D_FONTS, false);
  SetChecked(d, IDC_STYLE_HORIZONTAL, false);
}

void Load(HWND d, const GraphStyleContext& c) {
  LoadSharedStyleControls(d, c);
  Format f;
  bool horizontal;
  FormatOfKind(c.copy.curveKind[0], &f, &horizontal);
  CheckRadioButton(d, IDC_STYLE_2D, IDC_STYLE_3D_XYZ, IDC_STYLE_2D + f);
  SetChecked(d, IDC_STYLE_HORIZONTAL, horizontal);
  SetGrouping(d, c.copy.styleOptions <= kStacked ? c.copy.styleOptions : kAdjacent);
  SetChecked(d, IDC_STYLE_PROPORTIONAL, (c.copy.curveFlags & kProportionalValues) != 0);
  SetDlgItemInt(d, IDC_STYLE_WIDTH, c.copy.symbolWidth, FALSE);
  // A negative depth would turn into a huge number in the unsigned cast.
  const int depth = c.copy.boxDepth;
  SetDlgItemInt(d, IDC_STYLE_DEPTH, static_cast<UINT>(depth < 0 ? 0 : depth), FALSE);
  // Runs after the controls are loaded because it corrects the grouping, grid, font and horizontal
  // boxes to suit the format.
  ApplyFormat(d, f);
  // A kind is changed only on the source side of a graph of one curve.
  const bool formats = c.side == 0 && c.curveCount == 1;
  // Store reads the enabled state of IDC_STYLE_2D to learn whether the kind may change, so that
  // button has to be among these.
  for (int id : {IDC_STYLE_2D, IDC_STYLE_3D_XY, IDC_STYLE_3D_XYZ, IDC_STYLE_HORIZONTAL}) Enable(d, id, formats);
}

void Store(HWND d, GraphStyleContext* c) {
  StoreSharedStyleControls(d, c);
  CurveRecord& r = c->copy;
  if (IsWindowEnabled(GetDlgItem(d, IDC_STYLE_2D))) {
    const Format f = ChosenFormat(d);
    const int kind = kFormatKinds[f][Checked(d, IDC_STYLE_HORIZONTAL) && f != k3DXYZ ? 1 : 0];
    // An unchanged kind leaves newKind as the caller set it.
    if (kind != r.curveKind[0]) c->newKind = kind, r.curveKind[0] = static_cast<uint8_t>(kind);
  }
  const int g = GetCheckedRadioIndex(d, IDC_BAR_ADJACENT, IDC_BAR_STACKED + 1);
  if (g <= kStacked) r.styleOptions = static_cast<uint8_t>(g);
  uint8_t flags = r.curveFlags & static_cast<uint8_t>(~(kStackedValues | kProportionalValues));
  // Tests the stored grouping rather than g, so a grouping kept for lack of a checked button still
  // gets its matching flag.
  if (r.styleOptions == kStacked) flags |= kStackedValues;
  if (Checked(d, IDC_STYLE_PROPORTIONAL)) flags |= kProportionalValues;
  r.curveFlags = flags;
  static constexpr int kIndexIds[] = {IDC_INDEX_FILL_COLORS, IDC_INDEX_LINE_COLORS, IDC_INDEX_FILL_PATTERNS};
  r.colorOptions = IndexFlagsFromBoxes(d, kIndexIds, static_cast<int>(std::size(kIndexIds)));
  RepoolCurveFill(c, FillFollows::None);
  r.symbolWidth = static_cast<uint8_t>(ReadStyleField(d, IDC_STYLE_WIDTH, kMaxWidth, r.symbolWidth));
  r.boxDepth = static_cast<int16_t>(ReadStyleField(d, IDC_STYLE_DEPTH, kMaxDepth, r.boxDepth));
}

void Command(HWND d, UINT id, GraphStyleContext*) {
  switch (id) {
    case IDC_STYLE_2D:
    case IDC_STYLE_3D_XY:
    case IDC_STYLE_3D_XYZ: ApplyFormat(d, ChosenFormat(d)); return;
    case IDC_STYLE_HORIZONTAL:
      // x-y-z has a single kind, 24, for both directions, so asking for horizontal bars there
      // moves the format to 3-D x-y, whose horizontal kind is 23.
      if (Checked(d, IDC_STYLE_HORIZONTAL) && ChosenFormat(d) == k3DXYZ) {
        CheckRadioButton(d, IDC_STYLE_2D, IDC_STYLE_3D_XYZ, IDC_STYLE_3D_XY);
        ApplyFormat(d, k3DXY);
        SetChecked(d, IDC_STYLE_HORIZONTAL, true);
      }
      return;
    case IDC_STYLE_PROPORTIONAL:
      if (Checked(d, IDC_STYLE_PROPORTIONAL)) SetGrouping(d, kStacked);
      return;
    default: return;
  }
}

}  // namespace

int RunBarStyleDialog(HWND owner, GraphStyleContext* c) {
  static constexpr StyleDialogHandlers kHandlers{Load, Store, Command};
  return RunStyleDialog(owner, IDD_BAR_STYLE, kHandlers, c);
}
