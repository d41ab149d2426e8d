// The "Print To File" dialog a printer on the port FILE: shows when a
// document starts: the name of the file the pages go to.
#include <string>

#include "win/commdlg/TemplateParts.h"
#include "win/gdi/Printers.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/user/DialogTemplate.h"

namespace win::commdlg {
namespace {

// MAX_PATH - 1 in the limit below leaves room for the terminating NUL in the `name` buffer that
// IDOK fills.
constexpr int kNameEdit = 0x0480;  // edt1

// Three messages matter here: WM_INITDIALOG keeps `lp`, the address of the caller's string, in
// DWL_USER; IDOK writes the name through it; IDCANCEL ends the dialog and leaves the string alone.
BOOL PrintToFileProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLong(dlg, DWL_USER, lp);
    SendDlgItemMessage(dlg, kNameEdit, EM_LIMITTEXT, MAX_PATH - 1, 0);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wp == IDOK) {
    char name[MAX_PATH] = {};
    GetDlgItemText(dlg, kNameEdit, name, sizeof name);
    // An empty name keeps the dialog open and puts the focus back in the edit, so a TRUE result
    // comes with at least one character.
    if (!name[0]) {
      SetFocus(GetDlgItem(dlg, kNameEdit));
      return TRUE;
    }
    *reinterpret_cast<std::string*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER))) = name;
    EndDialog(dlg, TRUE);
    return TRUE;
  }
  if (wp == IDCANCEL) {
    EndDialog(dlg, FALSE);
    return TRUE;
  }
  return FALSE;
}

user::DialogTemplate PrintToFileTemplate() {
  user::DialogTemplate t = ModalTemplate("Print To File", 32, 32, 200, 50);
  // The label stands right before the edit so that its Alt+F mnemonic leads there; keep the two
  // adjacent.
  t.items.push_back(Item("Static", "Output &File Name:", -1, SS_LEFT, 6, 6, 130, 9));
  t.items.push_back(Item("Edit", "", kNameEdit, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 6, 18, 130, 12));
  t.items.push_back(Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 144, 6, 50, 14));
  t.items.push_back(Item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 144, 24, 50, 14));
  return t;
}

}  // namespace
}  // namespace win::commdlg

namespace win::gdi {

// `name` must outlive the modal call, since the dialog procedure writes to it. On any result but
// TRUE, `*path` keeps its old value.
bool AskPrintFileName(std::string* path) {
  std::string name;
  int r = user::DialogBoxFromTemplate(HINSTANCE(), commdlg::PrintToFileTemplate(), GetActiveWindow(),
                                      commdlg::PrintToFileProc, PtrToLParam(&name));
  if (r != TRUE) return false;
  *path = name;
  return true;
}

}  // namespace win::gdi
