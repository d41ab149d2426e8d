// Create Variable: a name for the selected range, typed with the range in
// the Create Variable dialog and kept in the worksheet's variable list.
#include <cstring>
#include <string>

#include "calc/CellReference.h"
#include "calc/SheetVariables.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "shell/AppState.h"
#include "shell/SheetWindow.h"
#include "shell/services/MessageBox.h"
#include "shell/services/MessageWindows.h"
#include "win/user.h"

namespace {

constexpr int kVariableChars = 127;

// Carries the starting values into the dialog and the accepted ones out. It has to outlive the
// dialog, which keeps only a pointer to it.
struct VariableEdit {
  HWND owner;
  bool create = true;
  bool checkDuplicates = true;
  const Worksheet* ws = nullptr;
  CellRange range{};
  std::string name;
};

std::string ItemText(HWND dialog, int id) {
  char text[kVariableChars + 1] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The range typed: two corners around a colon, or one cell; a corner
// without a table lies in the first table. False when a corner does not parse.
bool ReadRange(const std::string& text, CellRange* out) {
  size_t colon = text.find(':');
  // Without a colon the second corner is parsed from the same text as the first, so "B3" gives a
  // range whose two corners are both B3.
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
  MakeCellRange(t1, t2, r1, r2, c1, c2, f1 & 0x07, f2 & 0x07, colon != std::string::npos, out);
  return true;
}

// The fields are read into locals and copied to the edit only after the tests pass. A false return
// therefore leaves the edit as it was, and the dialog stays open for another try.
bool TakeEntries(HWND dialog, VariableEdit* edit) {
  std::string name = ItemText(dialog, IDC_VARIABLE_NAME);
  CellRange range{};
  if (name.empty() || !ReadRange(ItemText(dialog, IDC_VARIABLE_RANGE), &range)) {
    MessageBeep(0);
    return false;
  }
  // The question is asked only when the name is already in the list, and any answer but Yes goes
  // back to the dialog.
  if (edit->checkDuplicates && FindSheetVariable(edit->ws, name.c_str()) &&
      MessageBoxId(dialog, MB_YESNO | MB_ICONQUESTION, IDS_REPLACE_VARIABLE, name.c_str()) != IDYES)
    return false;
  edit->name = name;
  edit->range = range;
  return true;
}

BOOL CALLBACK CreateVariableDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // The pointer is stored by WM_INITDIALOG, so messages that come before it, such as WM_SETFONT,
  // must not use the edit.
  auto* edit = reinterpret_cast<VariableEdit*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      edit = LParamToPtr<VariableEdit>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(edit));
      if (!edit->create) SetWindowText(dialog, "Edit Variable");
      SetDlgItemText(dialog, IDC_VARIABLE_NAME, edit->name.c_str());
      SetDlgItemText(dialog, IDC_VARIABLE_RANGE, FormatRangeRef(edit->range).c_str());
      // The limit equals what ItemText can hold beside its terminator, so typed text is not cut
      // when it is read back.
      SendDlgItemMessage(dialog, IDC_VARIABLE_NAME, EM_LIMITTEXT, kVariableChars, 0);
      SendDlgItemMessage(dialog, IDC_VARIABLE_RANGE, EM_LIMITTEXT, kVariableChars, 0);
      return TRUE;
    case WM_COMMAND:
      if (wp == IDOK && TakeEntries(dialog, edit)) EndDialog(dialog, IDOK);
      if (wp == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Runs the modal dialog on an edit kept on this stack frame, then defines the variable from what
// the dialog left there. Cancelling returns before the worksheet is touched.
void CreateVariableCommand(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return;
  VariableEdit edit;
  edit.owner = window;
  edit.ws = object->worksheet;
  CellRange selected{};
  SelectionToRange(object->selection, &selected);
  // When clipping returns false the selection itself is offered, so the dialog starts with a range
  // in either case.
  if (!ClipRangeToSheet(object->worksheet, selected, &edit.range)) edit.range = selected;
  if (DialogBoxParam(g_appState.instance, MAKEINTRESOURCE(IDD_CREATE_VARIABLE), window, CreateVariableDlgProc,
                     PtrToLParam(&edit)) != IDOK)
    return;
  if (!DefineSheetVariable(object->worksheet, edit.name.c_str(), edit.range)) {
    MessageBoxId(AppFrame(), MB_OK | MB_ICONEXCLAMATION, IDS_NO_MEMORY);
    return;
  }
  // Reached only once the variable is defined, so a cancelled dialog or a failed definition does
  // not mark the document as modified.
  SheetWindowSetModified(object, true);
}
