// The Axis dialog's Labels page: how the labels stand, wrap, step and keep
// their distance, and their font.
#include <algorithm>

#include "base/Measure.h"
#include "chart/ChartDoc.h"
#include "dialogs/AxisPageFields.h"
#include "dialogs/AxisPages.h"
#include "text/TextDialogs.h"
#include "ui/DialogLists.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// Carries label settings between the dialog's working copy and the page's controls.
// EnterLabelsPage shows them, LeaveLabelsPage writes them back and has no way to refuse, and
// LabelsPageCommand settles controls that depend on each other as the user clicks. labelFlags
// packs six switches with the placement in its top two bits, and kFlagBoxes drives the switches
// both ways so that reading mirrors showing. The font button and the number format reset change
// the copy at once, without waiting for the page to be left.
constexpr uint8_t kHideFirst = 0x01, kHideLast = 0x02, kMajorIncrements = 0x04, kMinorIncrements = 0x08;
constexpr uint8_t kStagger = 0x10, kWordWrap = 0x20, kPlacementMask = 0xC0;
constexpr int kPlacementShift = 6;
enum Orientation { kParallel = 0, kPerpendicular = 1, kSlanted = 2 };
constexpr int kRightOfTick = 2;
constexpr int kDistanceUnit = 10;  // the label distance is kept in units of 10 twips
constexpr int kDateAxis = 3;
// The alignment list's order and the paragraph's alignment codes.
constexpr uint8_t kAlignmentOfItem[] = {0, 3, 1, 2};  // left, centre, right, justified
constexpr int kItemLeft = 0, kItemCenter = 1;

// The inverse of kAlignmentOfItem: code 3 is item 1, the centre. An unknown code shows as left.
int ItemOfAlignment(uint8_t alignment) {
  for (int i = 0; i < 4; ++i)
    if (kAlignmentOfItem[i] == alignment) return i;
  return kItemLeft;
}

int Selection(HWND d, int id) { return static_cast<int>(SendDlgItemMessage(d, id, CB_GETCURSEL, 0, 0)); }
void Select(HWND d, int id, int item) { SendDlgItemMessage(d, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0); }

void SetBit(uint8_t* byte, uint8_t bit, bool on) { *byte = static_cast<uint8_t>(on ? *byte | bit : *byte & ~bit); }

// checkedMeansClear turns a box round: the first and last label boxes are ticked while their hide
// bits are clear.
struct FlagBox {
  int id;
  uint8_t bit;
  bool checkedMeansClear;
};
constexpr FlagBox kFlagBoxes[] = {
    {IDC_LABEL_WRAP, kWordWrap, false},         {IDC_LABEL_STAGGER, kStagger, false},
    {IDC_LABEL_MAJOR, kMajorIncrements, false}, {IDC_LABEL_MINOR, kMinorIncrements, false},
    {IDC_LABEL_HIDE_FIRST, kHideFirst, true},   {IDC_LABEL_HIDE_LAST, kHideLast, true}};

void ChooseLabelFont(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  FontRecord font{};
  COLORREF color = 0;
  // Loads the present font and colour so the chooser opens on them. Cancelling it, or failing to
  // add the font, returns before the copy is changed.
  DocGetFont(s.doc, s.copy.attrs.font, &font, &color);
  uint8_t mixed = 0;
  if (!ChooseFontDialog(d, &font, &color, &mixed)) return;
  uint8_t index = 0;
  if (!DocFindOrAddFont(s.doc, &index, font, color)) return;
  s.copy.attrs.font = index;
  s.copy.attrs.mask |= kAttrFont;
}

}  // namespace

void EnterLabelsPage(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  const AxisRecord& a = s.copy;
  FillComboFromStrings(d, IDC_LABEL_ORIENTATION, IDS_AXIS_ORIENTATIONS, std::min<int>(a.labelOrientation, kSlanted));
  // Two bits can hold 3, one more than the last item used here: 0x80 gives 2, and 0xC0 gives 3 and
  // is shown as 2.
  FillComboFromStrings(d, IDC_LABEL_PLACEMENT, IDS_AXIS_PLACEMENTS,
                       std::min((a.labelFlags & kPlacementMask) >> kPlacementShift, kRightOfTick));
  const bool wrap = a.labelFlags & kWordWrap;
  // Alignment applies only to wrapped labels, so without wrapping the list shows no selection.
  FillComboFromStrings(d, IDC_LABEL_ALIGNMENT, IDS_AXIS_ALIGNMENTS,
                       wrap ? ItemOfAlignment(a.attrs.paragraph.alignment) : -1);
  // The != acts as an exclusive or: a set hide bit gives true != true, an unticked box.
  // LeaveLabelsPage uses the same test to get the bit back.
  for (const FlagBox& f : kFlagBoxes) SetChecked(d, f.id, ((a.labelFlags & f.bit) != 0) != f.checkedMeansClear);
  ShowDouble(d, IDC_LABEL_INCREMENT, a.labelIncrement, c);
  ShowMeasure(d, IDC_LABEL_DISTANCE, a.labelDistance * kDistanceUnit, c);
  SetChecked(d, IDC_LABEL_AUTOSPACE, a.attrs.paragraph.autoFlag != 0);
  char spacing[40];
  FormatSpacing(spacing, sizeof spacing, a.attrs.paragraph.lineSpacing);
  ShowText(d, IDC_LABEL_SPACING, spacing, c);
  // Only XYZ graphs have the 2-D fonts choice; for others the box is destroyed, and its absence
  // later tells LeaveLabelsPage to keep twoDFonts as it was.
  if (s.flags & kAxisOfXYZGraph)
    SetChecked(d, IDC_LABEL_2D_FONTS, s.twoDFonts != 0);
  else if (HWND box = GetDlgItem(d, IDC_LABEL_2D_FONTS))
    DestroyWindow(box);
}

void LeaveLabelsPage(HWND d, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  // No selection reads as -1 and becomes item 0, here and for the placement.
  int orientation = std::max(Selection(d, IDC_LABEL_ORIENTATION), 0);
  // Slanted labels are not kept on an XYZ graph; they are stored as parallel.
  if (orientation == kSlanted && (s.flags & kAxisOfXYZGraph)) orientation = kParallel;
  a.labelOrientation = static_cast<uint8_t>(orientation);
  const int placement = std::max(Selection(d, IDC_LABEL_PLACEMENT), 0);
  a.labelFlags = static_cast<uint8_t>((a.labelFlags & ~kPlacementMask) | (placement << kPlacementShift));
  for (const FlagBox& f : kFlagBoxes) SetBit(&a.labelFlags, f.bit, Checked(d, f.id) != f.checkedMeansClear);
  const int alignment = Selection(d, IDC_LABEL_ALIGNMENT);
  // Tests the wrap bit just written by the loop above, so it has to come after it. Without
  // wrapping the paragraph's former alignment is kept.
  if ((a.labelFlags & kWordWrap) && alignment >= 0 && alignment < 4)
    a.attrs.paragraph.alignment = kAlignmentOfItem[alignment];
  a.labelIncrement = static_cast<int16_t>(ReadInt(d, IDC_LABEL_INCREMENT, 0, 0x7FFF, a.labelIncrement, c));
  // Read in twips and divided down, so 127 twips is kept as 12 and shows again as 120. The upper
  // bound of 0x7FFF units keeps the quotient within 16 bits.
  a.labelDistance = static_cast<int16_t>(
      ReadMeasure(d, IDC_LABEL_DISTANCE, 0, 0x7FFF * kDistanceUnit, a.labelDistance * kDistanceUnit, c) /
      kDistanceUnit);
  const bool autospace = Checked(d, IDC_LABEL_AUTOSPACE);
  a.attrs.paragraph.autoFlag = autospace ? 1 : 0;
  // With automatic spacing on, or the field untouched, the stored line spacing stays as it was.
  if (!autospace && FieldEdited(d, IDC_LABEL_SPACING, c)) {
    char text[40] = "";
    GetDlgItemText(d, IDC_LABEL_SPACING, text, sizeof text);
    a.attrs.paragraph.lineSpacing = static_cast<int16_t>(std::clamp(ParseSpacing(text), 0, 0x7FFF));
  }
  if (GetDlgItem(d, IDC_LABEL_2D_FONTS)) s.twoDFonts = Checked(d, IDC_LABEL_2D_FONTS) ? 1 : 0;
}

void LabelsPageCommand(HWND d, UINT id, UINT code, AxisPageContext* c) {
  AxisRecord& a = c->state->copy;
  // Picking an orientation clears 2-D fonts, and ticking 2-D fonts turns slanted into parallel.
  // CB_SETCURSEL sends no CBN_SELCHANGE, so that second change does not come back here and clear
  // the box again.
  if (id == IDC_LABEL_ORIENTATION && code == CBN_SELCHANGE) SetChecked(d, IDC_LABEL_2D_FONTS, false);
  if (id == IDC_LABEL_2D_FONTS && code == BN_CLICKED && Checked(d, id) &&
      Selection(d, IDC_LABEL_ORIENTATION) == kSlanted)
    Select(d, IDC_LABEL_ORIENTATION, kParallel);
  // An alignment is stored only for wrapped labels, so choosing one turns wrapping on.
  if (id == IDC_LABEL_ALIGNMENT && code == CBN_SELCHANGE) SetChecked(d, IDC_LABEL_WRAP, true);
  if (id == IDC_LABEL_WRAP && code == BN_CLICKED) {
    if (!Checked(d, id))
      Select(d, IDC_LABEL_ALIGNMENT, -1);
    else if (Selection(d, IDC_LABEL_ALIGNMENT) < 0)
      Select(d, IDC_LABEL_ALIGNMENT, Selection(d, IDC_LABEL_PLACEMENT) == kRightOfTick ? kItemLeft : kItemCenter);
  }
  // Dates stepped by both units take the date format of their own.
  if ((id == IDC_LABEL_MAJOR || id == IDC_LABEL_MINOR) && code == BN_CLICKED && a.scaleClass == kDateAxis &&
      Checked(d, IDC_LABEL_MAJOR) && Checked(d, IDC_LABEL_MINOR)) {
    // Resets the number format and marks it as set, once both increment boxes are ticked on a date
    // axis.
    a.attrs.numberFormat = 0;
    a.attrs.mask |= kAttrNumberFormat;
  }
  if (id == IDC_LABEL_FONT && code == BN_CLICKED) ChooseLabelFont(d, c);
}
