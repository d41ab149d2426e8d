// Running the options dialog: the working copy made from the options and
// put back on OK, the category list and the page each category shows.
#include "shell/OptionsDialog.h"

#include <cstring>
#include <new>

#include "base/AppState.h"
#include "base/ColorList.h"
#include "base/HandleList.h"
#include "base/Measure.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "shell/MouseTracking.h"
#include "shell/OptionSettings.h"
#include "shell/ToolBar.h"
#include "ui/ColorCombo.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
#include "ui/TabDialog.h"
#include "win/kernel.h"

namespace {

constexpr int kCategoryCount = 9;  // string ids 3200-3208, code = offset
constexpr int kBulletedText = ELEM_BULLET;

// Null until OnInitDialog has stored the pointer, which is why OptionsDlgProc tests it.
OptionsDialogState* StateOf(HWND dialog) {
  return reinterpret_cast<OptionsDialogState*>(GetWindowLong(dialog, DWL_USER));
}

// The kinds without text settings of their own; the result fills both editable arrays, which
// ShowText and ReadText obey.
bool Editable(int kind) { return kind != ELEM_AXIS_LINE && kind != ELEM_BULLET && kind != ELEM_GRAPH; }

void CopyFromOptions(OptionsDialogState* s, const AppOptions& o) {
  s->showMousePos = o.showMousePos;
  s->noSpreadsheet = o.noSpreadsheet;
  s->quickStart = o.quickStart;
  s->processAutoRecalc = o.processAutoRecalc;
  for (int k = 0; k < kOptionKinds; ++k) {
    s->fonts[k] = o.fonts[k];
    s->textColors[k] = o.textColors[k];
    s->paragraphs[k] = o.paragraphs[k];
    s->numberFormatFlags[k] = o.numberFormatFlags[k];
    s->numberFormatKind[k] = o.numberFormatKind[k];
    s->numberFormatDecimals[k] = o.numberFormatDecimals[k];
    s->charEditable[k] = s->paragraphEditable[k] = Editable(k);
  }
  s->graphWidth = o.graphWidth, s->graphHeight = o.graphHeight;
  s->graphLineWeight = o.graphLineWeight, s->filledBackground = o.filledBackground;
  s->graphLineColor = o.graphLineColor, s->graphFillColor = o.graphFillColor;
  s->axisLineWeight = o.axisLineWeight, s->gridWeight = o.gridWeight;
  s->tickWeight = o.tickWeight, s->tickLength = o.tickLength;
  s->axisLineColor = o.axisLineColor;
}

// Writes back every kind, edited or not. Each font goes through MatchInstalledFont, so a typed
// face name that matches nothing is dropped here and not while the dialog is open.
void CopyToOptions(const OptionsDialogState& s, AppOptions* o) {
  o->showMousePos = s.showMousePos;
  o->noSpreadsheet = s.noSpreadsheet;
  o->quickStart = s.quickStart;
  o->processAutoRecalc = s.processAutoRecalc;
  for (int k = 0; k < kOptionKinds; ++k) {
    // A face that is not installed leaves the kind's font as it was.
    FontRecord installed;
    if (MatchInstalledFont(s.fonts[k], &installed)) o->fonts[k] = installed;
    o->textColors[k] = s.textColors[k];
    o->paragraphs[k] = s.paragraphs[k];
    o->numberFormatFlags[k] = s.numberFormatFlags[k];
    o->numberFormatKind[k] = s.numberFormatKind[k];
    o->numberFormatDecimals[k] = s.numberFormatDecimals[k];
  }
  o->graphWidth = s.graphWidth, o->graphHeight = s.graphHeight;
  o->graphLineWeight = s.graphLineWeight, o->filledBackground = s.filledBackground;
  o->graphLineColor = s.graphLineColor, o->graphFillColor = s.graphFillColor;
  o->axisLineWeight = s.axisLineWeight, o->gridWeight = s.gridWeight;
  o->tickWeight = s.tickWeight, o->tickLength = s.tickLength;
  o->axisLineColor = s.axisLineColor;
}

void FillCategories(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_OPT_CATEGORIES);
  SendMessage(list, WM_SETREDRAW, 0, 0);
  for (int code = 0; code < kCategoryCount; ++code) {
    // This kind gets no entry, so list positions and category codes part from here on; code must
    // go by the item data.
    if (code == kBulletedText) continue;
    char text[64];
    if (LoadString(AppInstance(), IDS_OPT_CAPTION + code, text, sizeof text) <= 0) continue;
    const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(text));
    // The data goes to the index LB_ADDSTRING returned, which holds even if the list sorts its
    // strings. A negative index is an error and gets none.
    if (at >= 0) SendMessage(list, LB_SETITEMDATA, at, code);
  }
  SendMessage(list, WM_SETREDRAW, 1, 0);
}

// The page of the selected category shown, its controls moved in only when
// the page changes.
void ShowSelectedCategory(OptionsDialogState* s) {
  HWND list = GetDlgItem(s->dialog, IDC_OPT_CATEGORIES);
  const LRESULT item = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (item < 0) return;
  const int code = static_cast<int>(SendMessage(list, LB_GETITEMDATA, item, 0));
  const uint16_t page = OptionsPageForCategory(code);
  // Nothing to do when the same category is chosen again, as when two posted selection messages
  // arrive in a row.
  if (page == s->page && code == s->category) return;
  if (page != s->page) {
    // Page 0 means no page has been shown yet, so there are no controls to take out. The new
    // controls come in empty, so their lists are filled before ShowOptionsPage selects anything in
    // them.
    if (s->page) MovePageControls(s->dialog, s->page, 0, FALSE);
    MovePageControls(s->dialog, page, 0, TRUE);
    s->page = page;
    FillOptionsPageLists(s);
    // The old page's insets go with its controls.
    InvalidateRect(s->dialog, nullptr, TRUE);
  }
  // ReadOptionsPage files the controls' values under this category, so the old page must have been
  // read before it changes.
  s->category = static_cast<int16_t>(code);
  ShowOptionsPage(s);
}

BOOL OnInitDialog(HWND dialog, OptionsDialogState* s) {
  // Stored first, because messages sent by the steps below find the state only through this
  // pointer.
  SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(s));
  s->dialog = dialog;
  SubclassDialogButtons(dialog);
  FillCategories(dialog);
  SendDlgItemMessage(dialog, IDC_OPT_CATEGORIES, LB_SETCURSEL, 0, 0);
  if (HFONT normal = AppMessageWindows().normal_font)
    SendDlgItemMessage(dialog, IDC_OPT_HINT, WM_SETFONT, normal.value, 0);
  // Setting the selection from code sends no LBN_SELCHANGE, so the first page is shown directly.
  // Category -1 and page 0 make sure it counts as a change.
  ShowSelectedCategory(s);
  SetFocus(GetDlgItem(dialog, IDC_OPT_CATEGORIES));
  // FALSE tells the dialog manager to leave the focus where it was just set.
  return FALSE;
}

// Unchecking Auto-space with the Line field empty fills in the kind's spacing.
void OnAutoSpace(OptionsDialogState* s) {
  const int kind = s->category;
  if (kind < 0 || kind >= kOptionKinds || !s->paragraphEditable[kind]) return;
  // The field is empty because ShowText blanks it for auto-spacing; the stored line spacing
  // survives that and is what comes back. A value already typed is kept.
  if (Checked(s->dialog, IDC_OPT_AUTO_SPACE) || GetWindowTextLength(GetDlgItem(s->dialog, IDC_OPT_LINE)) > 0) return;
  char text[48];
  FormatSpacing(text, sizeof text, s->paragraphs[kind].lineSpacing);
  SetDlgItemText(s->dialog, IDC_OPT_LINE, text);
}

BOOL OnCommand(HWND dialog, OptionsDialogState* s, WPARAM wp, LPARAM lp) {
  // The 16-bit message layout: the notification code is the high word of lp and the control's
  // handle the low word.
  const UINT id = LOWORD(wp), code = HIWORD(lp);
  switch (id) {
    case IDOK:
      // Changing category is the only other time a page is read, so the one still showing must be
      // read here. Cancel skips this and the working copy is dropped.
      ReadOptionsPage(s);
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case IDC_OPT_CATEGORIES:
      if (code != LBN_SELCHANGE) return FALSE;
      // The page shown is read first; the new one shows once the list has settled.
      if (LOWORD(lp)) {
        ReadOptionsPage(s);
        // A zero handle word marks this message as the dialog's own, so it takes the branch that
        // shows the page instead of reading again.
        PostMessage(dialog, WM_COMMAND, IDC_OPT_CATEGORIES, MAKELPARAM(0, LBN_SELCHANGE));
      } else {
        ShowSelectedCategory(s);
      }
      return TRUE;
    case IDC_OPT_AUTO_SPACE: OnAutoSpace(s); return TRUE;
    case IDC_OPT_LINE:
      // Only typing by the user switches auto-spacing off. ShowText also changes this field and so
      // raises EN_CHANGE; without the focus test, showing a page could clear the box it had just
      // set.
      if (code == EN_CHANGE && GetFocus() == GetDlgItem(dialog, IDC_OPT_LINE))
        SetChecked(dialog, IDC_OPT_AUTO_SPACE, false);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

BOOL CALLBACK OptionsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  if (msg == WM_INITDIALOG) return OnInitDialog(dialog, LParamToPtr<OptionsDialogState>(lp));
  OptionsDialogState* s = StateOf(dialog);
  if (!s) return FALSE;
  switch (msg) {
    case WM_COMMAND: return OnCommand(dialog, s, wp, lp);
    case WM_VSCROLL:
      // In the 16-bit layout the control's handle is the high word of lp and the position the low
      // word; the scroll code is in wp.
      if (IsSpinControl(HWND(HIWORD(lp)))) OptionsSpin(s, HWND(HIWORD(lp)), LOWORD(wp), LOWORD(lp));
      return TRUE;
    case WM_DRAWITEM: DrawColorComboItem(LParamToPtr<const DRAWITEMSTRUCT>(lp), s->colors); return TRUE;
    case WM_MEASUREITEM: MeasureComboItem(LParamToPtr<MEASUREITEMSTRUCT>(lp)); return TRUE;
    default: return FALSE;
  }
}

void RunOptionsDialog(AppOptions* options) {
  if (!options) return;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OptionsDialogState));
  // The block stays locked until the dialog is done, since the dialog keeps a raw pointer into it.
  void* memory = block ? GlobalLock(block) : nullptr;
  if (!memory) {
    if (block) GlobalFree(block);
    NoMemoryMessage();
    return;
  }
  auto* s = new (memory) OptionsDialogState{};
  s->category = -1;
  BuildFontFamilyList(&s->fontFamilies);
  BuildColorList(&s->colors);
  CopyFromOptions(s, *options);
  // Any other result, including a dialog that could not be created, leaves the options and the
  // settings file alone.
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_OPTIONS), AppFrame(), OptionsDlgProc, PtrToLParam(s)) == IDOK) {
    CopyToOptions(*s, options);
    SaveSettings(options);
    // Empties the panes at once when the switch is now off; otherwise the last position would stay
    // there.
    if (!options->showMousePos) ShowPointerPosition(0, 0, false);
  }
  // The combos hold handles and colours from these lists, so they are freed only after the dialog
  // has ended.
  HandleListFreeAll(&s->fontFamilies);
  HandleListFreeAll(&s->colors);
  // Placement new needs the destructor called by hand before the memory is released.
  s->~OptionsDialogState();
  GlobalUnlock(block);
  GlobalFree(block);
}
