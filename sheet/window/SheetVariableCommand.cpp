// Create Variable: a name for the selected range, typed with the range in
// the Create Variable dialog and kept in the worksheet's variable list; and
// the Spreadsheet Variables dialog that edits and deletes them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "calc/CellReference.h"
#include "calc/SheetVariables.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

// The longest text the two edit fields accept when typed into; buffers add one for the terminating
// zero.
constexpr int kVariableChars = 127;

// Carries values into CreateVariableDlgProc and back: the caller fills it, and TakeEntries
// overwrites name and range once OK is accepted. It lives on the caller's stack, which is enough
// because the dialog is modal.
struct VariableEdit {
  HWND owner;
  bool create = true;
  // Asks before taking a name the worksheet already has. EditSelected turns it off and compares
  // with the dialog's list instead.
  bool checkDuplicates = true;
  const Worksheet* ws = nullptr;
  CellRange range{};
  std::string name;
};

// Text beyond the buffer is cut off; an empty field gives an empty string.
std::string ItemText(HWND dialog, int id) {
  char text[kVariableChars + 1] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The range typed: two corners around a colon, or one cell; a corner
// without a table lies in the first table. False when a corner does not parse.
bool ReadRange(const std::string& text, CellRange* out) {
  size_t colon = text.find(':');
  // Without a colon both corners are parsed from the same text, so "B3" gives B3 twice.
  const char* second = colon == std::string::npos ? text.c_str() : text.c_str() + colon + 1;
  int t1, t2, c1, c2;
  int32_t r1, r2;
  size_t n;
  bool no_table;
  int f1 = ParseCellAddress(text.c_str(), &t1, &r1, &c1, &n, &no_table);
  if (!f1) return false;
  if (no_table) t1 = 0;
  int f2 = ParseCellAddress(second, &t2, &r2, &c2, &n, &no_table);
  if (!f2) return false;
  if (no_table) t2 = 0;
  // The colon is passed on separately, so "A1" and "A1:A1" can be told apart although their
  // corners are equal. Of each parse result just the low three bits go along.
  MakeCellRange(t1, t2, r1, r2, c1, c2, f1 & 0x07, f2 & 0x07, colon != std::string::npos, out);
  return true;
}

// Checks both fields before storing either, so a refused OK leaves the caller's values alone and
// the dialog open. An empty name or a range that does not parse only beeps.
bool TakeEntries(HWND dialog, VariableEdit* edit) {
  std::string name = ItemText(dialog, IDC_VARIABLE_NAME);
  CellRange range{};
  if (name.empty() || !ReadRange(ItemText(dialog, IDC_VARIABLE_RANGE), &range)) {
    MessageBeep(0);
    return false;
  }
  // Answering Yes changes nothing in the worksheet yet; CreateVariableCommand defines the variable
  // after the dialog has closed.
  if (edit->checkDuplicates && FindSheetVariable(edit->ws, name.c_str()) &&
      MessageBoxId(dialog, MB_YESNO | MB_ICONQUESTION, IDS_REPLACE_VARIABLE, name.c_str()) != IDYES)
    return false;
  edit->name = name;
  edit->range = range;
  return true;
}

BOOL CALLBACK CreateVariableDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG stores the pointer; messages that arrive earlier must not use it.
  auto* edit = reinterpret_cast<VariableEdit*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      edit = LParamToPtr<VariableEdit>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(edit));
      if (!edit->create) SetWindowText(dialog, "Edit Variable");
      SetDlgItemText(dialog, IDC_VARIABLE_NAME, edit->name.c_str());
      SetDlgItemText(dialog, IDC_VARIABLE_RANGE, FormatRangeRef(edit->range).c_str());
      SendDlgItemMessage(dialog, IDC_VARIABLE_NAME, EM_LIMITTEXT, kVariableChars, 0);
      SendDlgItemMessage(dialog, IDC_VARIABLE_RANGE, EM_LIMITTEXT, kVariableChars, 0);
      return TRUE;
    case WM_COMMAND:
      // The dialog stays open when TakeEntries refuses the entries.
      if (wp == IDOK && TakeEntries(dialog, edit)) EndDialog(dialog, IDOK);
      if (wp == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

// ---- The Spreadsheet Variables dialog ----------------------------------------------------

struct VariableList {
  // The window object rather than just its worksheet, because EditSelected also marks the window
  // modified.
  CSheetWindow* object;
};

std::string SelectedName(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_VARIABLE_LIST);
  int i = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL gives -1 without a selection; callers take the empty name to mean that.
  if (i < 0) return std::string();
  char name[kVariableChars + 1] = "";
  SendMessage(list, LB_GETTEXT, i, PtrToLParam(name));
  return name;
}

// Looks the range up in the worksheet by the listed text, and blanks the field when nothing is
// selected or the name is not found.
void ShowSelectedRange(HWND dialog, const Worksheet* ws) {
  CellRange range{};
  std::string name = SelectedName(dialog);
  bool found = !name.empty() && GetSheetVariableRange(ws, name.c_str(), &range);
  SetDlgItemText(dialog, IDC_VARIABLE_LIST_RANGE, found ? FormatRangeRef(range).c_str() : "");
}

void FillVariables(HWND dialog, const Worksheet* ws) {
  HWND list = GetDlgItem(dialog, IDC_VARIABLE_LIST);
  AddVariableNames(list, LB_ADDSTRING, ws);
  bool any = SendMessage(list, LB_GETCOUNT, 0, 0) > 0;
  EnableWindow(GetDlgItem(dialog, IDC_VARIABLE_EDIT), any);
  EnableWindow(GetDlgItem(dialog, IDC_VARIABLE_DELETE), any);
  if (any) SendMessage(list, LB_SETCURSEL, 0, 0);
  // Selecting by message sends no LBN_SELCHANGE, so the first entry's range has to be shown here.
  ShowSelectedRange(dialog, ws);
}

// Another entry of the list with the name, letters compared without case.
bool NameListedElsewhere(HWND list, const std::string& name, int except) {
  int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char other[kVariableChars + 1] = "";
    SendMessage(list, LB_GETTEXT, i, PtrToLParam(other));
    // The entry being edited is skipped, so a variable may keep its name or change only its
    // capitals.
    if (i != except && lstrcmpi(other, name.c_str()) == 0) return true;
  }
  return false;
}

// Runs the Create Variable dialog on the selected entry and writes the result to the worksheet at
// once. Cancelling the Spreadsheet Variables dialog afterwards therefore does not take an edit
// back, whereas deletions wait for OK.
void EditSelected(HWND dialog, CSheetWindow* object) {
  HWND list = GetDlgItem(dialog, IDC_VARIABLE_LIST);
  int index = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  std::string old_name = SelectedName(dialog);
  // Found by the old name before the dialog opens; RenameSheetVariable then works on this block,
  // whatever name was typed.
  HGLOBAL block = old_name.empty() ? HGLOBAL() : FindSheetVariable(object->worksheet, old_name.c_str());
  if (!block) return;
  VariableEdit edit;
  edit.owner = dialog;
  edit.create = false;
  edit.checkDuplicates = false;
  edit.ws = object->worksheet;
  edit.name = old_name;
  GetSheetVariableRange(object->worksheet, old_name.c_str(), &edit.range);
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_CREATE_VARIABLE), dialog, CreateVariableDlgProc,
                     PtrToLParam(&edit)) != IDOK)
    return;
  if (NameListedElsewhere(list, edit.name, index)) {
    MessageBoxId(dialog, MB_OK | MB_ICONEXCLAMATION, IDS_VARIABLE_NAME_USED, edit.name.c_str());
    return;
  }
  if (!RenameSheetVariable(object->worksheet, block, edit.name.c_str(), edit.range)) return;
  SheetWindowSetModified(object, true);
  // A list box cannot change an entry's text, so the entry is removed and added again. The new one
  // may land elsewhere, hence the index from LB_ADDSTRING. The comparison minds case, so a change
  // of capitals shows too.
  if (edit.name != old_name) {
    SendMessage(list, LB_DELETESTRING, index, 0);
    index = static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(edit.name.c_str())));
    SendMessage(list, LB_SETCURSEL, index, 0);
  }
  // Needed even when the name stayed the same, since the range may have changed.
  ShowSelectedRange(dialog, object->worksheet);
}

// Every variable whose name is no longer listed goes.
void DropUnlisted(HWND dialog, Worksheet* ws) {
  HWND list = GetDlgItem(dialog, IDC_VARIABLE_LIST);
  // Names are collected first and deleted after the walk, because deleting inside it could remove
  // the node the loop still has to step from.
  std::vector<std::string> gone;
  for (HGLOBAL node = ws->variables; node; node = HandleListNext(node)) {
    DataLock<const SheetVariable> v(HandleListItem(node));
    // Starting at -1 searches the whole list; the match ignores case, and a negative result means
    // the name is not there.
    if (v && SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), PtrToLParam(v->name)) < 0) gone.push_back(v->name);
  }
  for (const std::string& name : gone) DeleteSheetVariable(ws, name.c_str());
}

BOOL CALLBACK SheetVariablesDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<VariableList*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      state = LParamToPtr<VariableList>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(state));
      FillVariables(dialog, state->object->worksheet);
      return TRUE;
    case WM_COMMAND:
      switch (static_cast<UINT>(wp)) {
        case IDC_VARIABLE_LIST:
          // The control's id is read from wp and its notification code from the high word of lp.
          if (HIWORD(lp) == LBN_SELCHANGE) ShowSelectedRange(dialog, state->object->worksheet);
          break;
        case IDC_VARIABLE_DELETE: {
          HWND list = GetDlgItem(dialog, IDC_VARIABLE_LIST);
          int i = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
          // Removes just the list entry. The worksheet keeps the variable until OK runs
          // DropUnlisted, so Cancel brings it back.
          if (i >= 0) SendMessage(list, LB_DELETESTRING, i, 0);
          // Deleting the selected entry leaves no selection, so there is no range to show.
          SetDlgItemText(dialog, IDC_VARIABLE_LIST_RANGE, "");
          break;
        }
        case IDC_VARIABLE_EDIT: EditSelected(dialog, state->object); break;
        case IDOK:
          // The list is the record of what was deleted, so it is read while the dialog still
          // exists.
          DropUnlisted(dialog, state->object->worksheet);
          EndDialog(dialog, IDOK);
          break;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
        default: break;
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Appends without emptying the box first; a null worksheet adds nothing. LB_ADDSTRING and
// CB_ADDSTRING both take the text in lParam, so one loop serves both kinds of box.
void AddVariableNames(HWND box, UINT add_message, const Worksheet* ws) {
  for (HGLOBAL node = ws ? ws->variables : HGLOBAL(); node; node = HandleListNext(node)) {
    DataLock<const SheetVariable> v(HandleListItem(node));
    if (v) SendMessage(box, add_message, 0, PtrToLParam(v->name));
  }
}

void SheetVariablesDialog(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  // On the stack, as DialogBoxParam returns only after the dialog has ended.
  VariableList state{object};
  DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_SHEET_VARIABLES), window, SheetVariablesDlgProc,
                 PtrToLParam(&state));
}

// Offers the current selection as the range, with an empty name, and defines the variable when the
// dialog ends with OK.
void CreateVariableCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  VariableEdit edit;
  edit.owner = window;
  edit.ws = object->worksheet;
  CellRange selected{};
  SelectionToRange(object->selection, &selected);
  // When clipping to the sheet fails, the selection is offered as it is.
  if (!ClipRangeToSheet(object->worksheet, selected, &edit.range)) edit.range = selected;
  if (DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_CREATE_VARIABLE), window, CreateVariableDlgProc,
                     PtrToLParam(&edit)) != IDOK)
    return;
  // The window is marked modified only past this point, so a failed definition leaves that mark
  // alone.
  if (!DefineSheetVariable(object->worksheet, edit.name.c_str(), edit.range)) {
    MessageBoxId(AppFrame(), MB_OK | MB_ICONEXCLAMATION, IDS_NO_MEMORY);
    return;
  }
  SheetWindowSetModified(object, true);
}
