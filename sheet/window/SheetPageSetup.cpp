// File > Page Setup of a spreadsheet window: the print range (a reference or
// a variable), the four margins with their spins, the orientation, and
// whether gridlines and headings print.
#include <algorithm>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "calc/CellReference.h"
#include "chart/ChartDoc.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetPrint.h"
#include "sheet/window/SheetWindow.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
#include "ui/SpinControl.h"

namespace {

// Runs the Page Setup dialog on a copy of the settings and writes them back when the user accepts.
// SheetPageSetupCommand fills a SheetPageSetupRequest from the worksheet and its document and
// passes its address to the dialog procedure, which keeps it in DWL_USER. Init shows the values,
// Spin and MarginTyped keep each margin's edit and spin together, and Take reads the controls back
// on OK. The edits hold the true margins, while the spins hold whole steps. Range, margins and
// print flags go to the worksheet, but the orientation goes to the document.
constexpr int kSpinStepTwips = 144;  // a tenth of an inch
// The largest value the request's 16-bit signed margins can hold, about 22.75 inches.
constexpr int kMaxMarginTwips = 0x7FFF;
constexpr int kRangeChars = 127;

// Lives on the stack of SheetPageSetupCommand, which is enough because the dialog is modal and
// ends before that function returns.
struct SheetPageSetupRequest {
  char printer[128];
  Worksheet* worksheet;
  CellRange range;
  int16_t left, right, top, bottom;  // twips
  uint8_t options;                   // kSetupLandscape, kSetupGridlines, kSetupHeadings
};
constexpr uint8_t kSetupLandscape = 0x01, kSetupGridlines = 0x02, kSetupHeadings = 0x04;

struct MarginField {
  int edit, spin;
};
// The order left, right, top, bottom must match the array in MarginOf, because Init and Take use
// one index for both.
constexpr MarginField kMargins[] = {{IDC_SHEET_MARGIN_LEFT, IDC_SHEET_MARGIN_LEFT_SPIN},
                                    {IDC_SHEET_MARGIN_RIGHT, IDC_SHEET_MARGIN_RIGHT_SPIN},
                                    {IDC_SHEET_MARGIN_TOP, IDC_SHEET_MARGIN_TOP_SPIN},
                                    {IDC_SHEET_MARGIN_BOTTOM, IDC_SHEET_MARGIN_BOTTOM_SPIN}};

// The index must be 0 to 3; it is not checked.
int16_t* MarginOf(SheetPageSetupRequest* r, int i) {
  int16_t* fields[] = {&r->left, &r->right, &r->top, &r->bottom};
  return fields[i];
}

// The clamp makes the later cast to int16_t lossless, and a negative entry becomes 0.
int ReadMargin(HWND dialog, int id) { return std::clamp(GetDlgItemMeasure(dialog, id), 0, kMaxMarginTwips); }

void Init(HWND dialog, SheetPageSetupRequest* r) {
  SubclassDialogButtons(dialog);
  SetDlgItemText(dialog, IDC_SHEET_SETUP_PRINTER, r->printer);
  AddVariableNames(GetDlgItem(dialog, IDC_SHEET_SETUP_RANGE), CB_ADDSTRING, r->worksheet);
  SetDlgItemText(dialog, IDC_SHEET_SETUP_RANGE, FormatRangeRef(r->range).c_str());
  for (int i = 0; i < 4; ++i) {
    SetDlgItemMeasure(dialog, kMargins[i].edit, *MarginOf(r, i));
    // The spin takes whole steps, rounded down: 1440 twips gives 10, and so does 1500.
    if (HWND spin = GetDlgItem(dialog, kMargins[i].spin)) SpinSetPos(spin, *MarginOf(r, i) / kSpinStepTwips);
  }
  CheckRadioButton(dialog, IDC_SHEET_SETUP_PORTRAIT, IDC_SHEET_SETUP_LANDSCAPE,
                   (r->options & kSetupLandscape) ? IDC_SHEET_SETUP_LANDSCAPE : IDC_SHEET_SETUP_PORTRAIT);
  SetChecked(dialog, IDC_SHEET_SETUP_GRIDLINES, (r->options & kSetupGridlines) != 0);
  SetChecked(dialog, IDC_SHEET_SETUP_HEADINGS, (r->options & kSetupHeadings) != 0);
}

// A spin steps its margin by a tenth of an inch from what the edit holds.
void Spin(HWND dialog, HWND spin, int code) {
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  const int id = GetDlgCtrlID(spin);
  for (const MarginField& m : kMargins) {
    if (m.spin != id) continue;
    const SpinRange range = SpinGetRange(spin);
    const int step = code == SB_LINEUP ? kSpinStepTwips : -kSpinStepTwips;
    // Starting from the edit keeps an odd margin's remainder: 1500 goes up to 1644, though the
    // spin shows 11. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    const int twips = std::clamp(ReadMargin(dialog, m.edit) + step, range.minimum * kSpinStepTwips,
                                 std::max(range.minimum, range.maximum) * kSpinStepTwips);
    SetDlgItemMeasure(dialog, m.edit, twips);
    SpinSetPos(spin, twips / kSpinStepTwips);
    SetFocus(GetDlgItem(dialog, m.edit));
    // Selects the whole text, so that typing replaces the margin.
    SendDlgItemMessage(dialog, m.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
}

// A margin typed moves its spin with it.
void MarginTyped(HWND dialog, int id) {
  for (const MarginField& m : kMargins)
    if (m.edit == id)
      if (HWND spin = GetDlgItem(dialog, m.spin)) SpinSetPos(spin, ReadMargin(dialog, id) / kSpinStepTwips);
}

// The range is parsed before anything is stored, so a bad reference leaves the request untouched;
// the user hears a beep, finds the text selected and stays in the dialog.
bool Take(HWND dialog, SheetPageSetupRequest* r) {
  char text[kRangeChars + 1] = {};
  GetDlgItemText(dialog, IDC_SHEET_SETUP_RANGE, text, sizeof text);
  CellRange range{};
  if (!ParseRangeText(r->worksheet, text, &range)) {
    MessageBeep(0);
    SendDlgItemMessage(dialog, IDC_SHEET_SETUP_RANGE, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(GetDlgItem(dialog, IDC_SHEET_SETUP_RANGE));
    return false;
  }
  r->range = range;
  for (int i = 0; i < 4; ++i) *MarginOf(r, i) = static_cast<int16_t>(ReadMargin(dialog, kMargins[i].edit));
  r->options = static_cast<uint8_t>((IsDlgButtonChecked(dialog, IDC_SHEET_SETUP_LANDSCAPE) ? kSetupLandscape : 0) |
                                    (Checked(dialog, IDC_SHEET_SETUP_GRIDLINES) ? kSetupGridlines : 0) |
                                    (Checked(dialog, IDC_SHEET_SETUP_HEADINGS) ? kSetupHeadings : 0));
  return true;
}

BOOL CALLBACK SheetPageSetupDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  auto* r = reinterpret_cast<SheetPageSetupRequest*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      r = LParamToPtr<SheetPageSetupRequest>(lp);
      // Stored before Init runs, because filling the controls can send messages back to this
      // procedure, which finds the request through this slot.
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(r));
      Init(dialog, r);
      return TRUE;
    case WM_VSCROLL:
      if (IsSpinControl(HWND(HIWORD(lp)))) Spin(dialog, HWND(HIWORD(lp)), LOWORD(wp));
      return TRUE;
    case WM_COMMAND:
      // Commands can arrive before WM_INITDIALOG has stored the request.
      if (!r) return FALSE;
      // A change counts when its control has the focus, meaning the user is typing; text set by
      // Init is thereby ignored. The notification code is in the high word of lp and the control's
      // id in wp, the 16-bit Windows layout.
      if (HIWORD(lp) == EN_CHANGE && GetFocus() == GetDlgItem(dialog, LOWORD(wp))) {
        MarginTyped(dialog, LOWORD(wp));
      } else if (wp == IDOK) {
        if (Take(dialog, r)) EndDialog(dialog, IDOK);
      } else if (wp == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Returns IDOK once the settings are stored, and 0 if the window has no worksheet in a document or
// the dialog is not accepted. In the latter case the worksheet and document stay as they were.
int SheetPageSetupCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  Worksheet* ws = object ? object->worksheet : nullptr;
  ChartDoc* doc = ws ? FindDocOfWorksheet(ws) : nullptr;
  if (!doc) return 0;
  SheetPageSetupRequest r{};
  SheetPrinterText(doc, r.printer, sizeof r.printer);
  r.worksheet = ws;
  // If clipping fails, the dialog shows the stored range as it is.
  if (!ClipRangeToSheet(ws, ws->print_range, &r.range)) r.range = ws->print_range;
  // The worksheet keeps its margins bottom, left, right, top.
  r.bottom = static_cast<int16_t>(std::min<int>(ws->margins[0], kMaxMarginTwips));
  // Capping comes before the cast because the stored margins are unsigned: 40000 becomes 32767
  // instead of a negative number.
  r.left = static_cast<int16_t>(std::min<int>(ws->margins[1], kMaxMarginTwips));
  r.right = static_cast<int16_t>(std::min<int>(ws->margins[2], kMaxMarginTwips));
  r.top = static_cast<int16_t>(std::min<int>(ws->margins[3], kMaxMarginTwips));
  // The orientation is the document's for its worksheets, as printing takes it.
  r.options = static_cast<uint8_t>((!(doc->options & DOC_SHEETS_PORTRAIT) ? kSetupLandscape : 0) |
                                   ((ws->print_flags & kPrintGridlines) ? kSetupGridlines : 0) |
                                   ((ws->print_flags & kPrintHeadings) ? kSetupHeadings : 0));
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_SHEET_PAGE_SETUP), AppFrame(), SheetPageSetupDlgProc,
                     PtrToLParam(&r)) != IDOK)
    return 0;
  ClipRangeToUsedArea(ws, r.range, &ws->print_range);
  ws->margins[0] = static_cast<uint16_t>(r.bottom);
  ws->margins[1] = static_cast<uint16_t>(r.left);
  ws->margins[2] = static_cast<uint16_t>(r.right);
  ws->margins[3] = static_cast<uint16_t>(r.top);
  // Clears just the two bits the dialog controls, so that other print flags survive.
  uint8_t flags = ws->print_flags & static_cast<uint8_t>(~(kPrintGridlines | kPrintHeadings));
  if (r.options & kSetupGridlines) flags |= kPrintGridlines;
  if (r.options & kSetupHeadings) flags |= kPrintHeadings;
  ws->print_flags = flags;
  // The document's bit means portrait, the opposite of the request's, so landscape clears it.
  doc->options = static_cast<uint8_t>((r.options & kSetupLandscape) ? doc->options & ~DOC_SHEETS_PORTRAIT
                                                                    : doc->options | DOC_SHEETS_PORTRAIT);
  // Accepting marks the document modified even if no value differs.
  DocSetModified(doc, 1);
  return IDOK;
}
