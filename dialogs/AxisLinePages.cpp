// The Axis dialog's pages of lines: Grid Lines and Tick Marks. Editing a
// line's setting checks the box that shows it.
#include "dialogs/AxisPageFields.h"
#include "dialogs/AxisPages.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// Runs both pages of lines through one table-driven path. The page id picks a table of two rows,
// major first and minor second, and each row names its controls, the line it edits and the bit
// that shows it. Entering fills the controls from the working copy, leaving reads them back into
// the same places, and the command handler changes nothing but the show boxes.
constexpr uint8_t kShowMajorTicks = 0x04, kShowMinorTicks = 0x08, kTickPlace = 0x03;
constexpr uint8_t kShowMajorGrid = 0x01, kShowMinorGrid = 0x02;
constexpr int kTickUnit = 10;  // tick lengths are kept in units of 10 twips

struct LineRow {
  int show, width, color, length;  // length 0: none
  AxisDialogLine line;
  uint8_t bit;
};
constexpr LineRow kTickRows[] = {
    {IDC_TICK_SHOW_MAJOR, IDC_LINE_WIDTH, IDC_LINE_COLOR, IDC_TICK_MAJOR_LENGTH, kLineTickMajor, kShowMajorTicks},
    {IDC_TICK_SHOW_MINOR, IDC_MINOR_LINE_WIDTH, IDC_MINOR_LINE_COLOR, IDC_TICK_MINOR_LENGTH, kLineTickMinor,
     kShowMinorTicks}};
constexpr LineRow kGridRows[] = {
    {IDC_GRID_SHOW_MAJOR, IDC_LINE_WIDTH, IDC_LINE_COLOR, 0, kLineGridMajor, kShowMajorGrid},
    {IDC_GRID_SHOW_MINOR, IDC_MINOR_LINE_WIDTH, IDC_MINOR_LINE_COLOR, 0, kLineGridMinor, kShowMinorGrid}};

const LineRow* RowsOf(uint16_t page) { return page == IDD_AXIS_TICKS ? kTickRows : kGridRows; }

uint8_t& ShowByte(AxisRecord& a, uint16_t page) { return page == IDD_AXIS_TICKS ? a.tickFlags : a.showFlags; }
// Picks by row index, not by bit, so the major row has to stay first in kTickRows.
uint8_t& LengthOf(AxisRecord& a, int row) { return row == 0 ? a.majorTickLength : a.minorTickLength; }

}  // namespace

void EnterLinePage(HWND d, uint16_t page, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  const LineRow* rows = RowsOf(page);
  for (int i = 0; i < 2; ++i) {
    SetChecked(d, rows[i].show, ShowByte(a, page) & rows[i].bit);
    ShowLine(d, rows[i].width, rows[i].color, s.lines[rows[i].line], c);
    // A stored length of 12 is shown as 120 twips; grid rows have no length field and skip this.
    if (rows[i].length) ShowMeasure(d, rows[i].length, LengthOf(a, i) * kTickUnit, c);
  }
  if (page != IDD_AXIS_TICKS) return;
  CheckRadioIndex(d, IDC_TICK_INSIDE, 3, a.tickFlags & kTickPlace);
  for (int id = IDC_TICK_INSIDE; id <= IDC_TICK_ACROSS; ++id) EnableWindow(GetDlgItem(d, id), !FixedScaling(a));
}

void LeaveLinePage(HWND d, uint16_t page, AxisPageContext* c) {
  AxisDialogState& s = *c->state;
  AxisRecord& a = s.copy;
  const LineRow* rows = RowsOf(page);
  uint8_t& show = ShowByte(a, page);
  for (int i = 0; i < 2; ++i) {
    // Changes the row's own bit alone, because the tick byte also carries the tick place in its
    // low two bits.
    show = static_cast<uint8_t>(Checked(d, rows[i].show) ? show | rows[i].bit : show & ~rows[i].bit);
    ReadLine(d, rows[i].width, rows[i].color, &s.lines[rows[i].line], c);
    if (rows[i].length) {
      uint8_t& length = LengthOf(a, i);
      // The cap of 2550 twips keeps the quotient within a byte. Division drops the remainder, so
      // 127 twips are stored as 12.
      length =
          static_cast<uint8_t>(ReadMeasure(d, rows[i].length, 0, 255 * kTickUnit, length * kTickUnit, c) / kTickUnit);
    }
  }
  if (page == IDD_AXIS_TICKS && !FixedScaling(a)) {
    // With no button checked the old place comes back, and the store below changes nothing.
    const int place = CheckedRadioIndex(d, IDC_TICK_INSIDE, 3, a.tickFlags & kTickPlace);
    a.tickFlags = static_cast<uint8_t>((a.tickFlags & ~kTickPlace) | place);
  }
}

void LinePageCommand(HWND d, uint16_t page, UINT id, UINT code) {
  const LineRow* rows = RowsOf(page);
  for (int i = 0; i < 2; ++i) {
    const int control = static_cast<int>(id);
    const bool edited = ((control == rows[i].width || control == rows[i].length) && code == EN_CHANGE) ||
                        (control == rows[i].color && code == CBN_SELCHANGE);
    if (edited) SetChecked(d, rows[i].show, true);
  }
}
