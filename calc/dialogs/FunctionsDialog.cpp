/*
 * Shows a list of worksheet functions and turns the chosen one into a call pattern.
 * ChooseFunctionFromRows counts the usable rows and passes them to the modal dialog, which keeps a
 * pointer to them in the window and stores each row's index as list item data. The dialog returns
 * that index plus one, so zero can stand for no choice. Both the text shown and the pattern
 * returned are cut out of a description string whose last character serves as its separator.
 */
#include "calc/dialogs/FunctionsDialog.h"

#include <algorithm>
#include <cstring>

#include "base/MessageWindows.h"
#include "res/ssdlg.h"
#include "shell/FrameServices.h"
#include "ui/DialogLook.h"

namespace {

constexpr size_t kNameSize = 33;          // 32 characters and the NUL
constexpr size_t kDescriptionSize = 129;  // 128 characters and the NUL
constexpr size_t kPatternSize = kNameSize + kDescriptionSize;

struct FunctionRows {
  const FunctionEntry* rows;
  size_t count;
};

void Load(UINT id, char* out, size_t size) {
  if (LoadString(HINSTANCE(), id, out, static_cast<int>(size)) <= 0) out[0] = 0;
}

// Copies at most `n` characters of `text` after what `out` holds, within `size`.
void Append(char* out, size_t size, const char* text, size_t n) {
  // Keeps one byte for the NUL: with a size of 10 and "perm(" already held, at most 10 - 1 - 5 = 4
  // more characters fit.
  const size_t at = std::strlen(out);
  if (at + 1 >= size) return;
  n = std::min(n, size - 1 - at);
  std::memcpy(out + at, text, n);
  out[at + n] = 0;
}

const FunctionRows* RowsOf(HWND dialog) {
  return reinterpret_cast<const FunctionRows*>(GetWindowLong(dialog, DWL_USER));
}

// The row of the list's selection; -1 when nothing is selected.
int SelectedRow(HWND dialog) {
  const LRESULT item = SendDlgItemMessage(dialog, IDC_FN_LIST, LB_GETCURSEL, 0, 0);
  return item < 0 ? -1 : static_cast<int>(SendDlgItemMessage(dialog, IDC_FN_LIST, LB_GETITEMDATA, item, 0));
}

void ShowSelected(HWND dialog) {
  const FunctionRows* t = RowsOf(dialog);
  const int row = SelectedRow(dialog);
  // Both texts start empty, so the fields are cleared when no valid row is selected.
  char description[kDescriptionSize + 40] = "", usage[kPatternSize] = "";
  if (t && row >= 0 && static_cast<size_t>(row) < t->count) {
    char name[kNameSize], text[kDescriptionSize], what[kDescriptionSize];
    Load(t->rows[row].nameId, name, sizeof name);
    Load(t->rows[row].helpId, text, sizeof text);
    Load(IDS_FN_DESCRIPTION, description, sizeof description);
    FunctionDescriptionText(text, what, sizeof what);
    Append(description, sizeof description, what, sizeof what);
    FunctionCallPattern(name, text, usage, sizeof usage);
  }
  SetDlgItemText(dialog, IDC_FN_DESCRIPTION, description);
  SetDlgItemText(dialog, IDC_FN_USAGE, usage);
}

void FillList(HWND dialog, const FunctionRows& t) {
  HWND list = GetDlgItem(dialog, IDC_FN_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < t.count; ++i) {
    if (!t.rows[i].listed) continue;
    // One byte more than a loaded name takes, so that the closing parenthesis fits even after 32
    // characters.
    char name[kNameSize + 1];
    // A name that cannot be loaded ends the list.
    if (LoadString(HINSTANCE(), t.rows[i].nameId, name, kNameSize) <= 0) break;
    Append(name, sizeof name, ")", 1);
    const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(name));
    // Unlisted rows are skipped, so a list position need not equal a row index; SelectedRow reads
    // the index back from here.
    if (at >= 0) SendMessage(list, LB_SETITEMDATA, at, static_cast<LPARAM>(i));
  }
  SendMessage(list, LB_SETCURSEL, 0, 0);
}

BOOL OnCommand(HWND dialog, WPARAM wp, LPARAM lp) {
  switch (LOWORD(wp)) {
    // With nothing selected SelectedRow gives -1, so OK then returns 0, the same as Cancel.
    case IDOK: EndDialog(dialog, SelectedRow(dialog) + 1); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case IDC_FN_LIST:
      if (HIWORD(lp) == LBN_DBLCLK) {
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
      } else if (HIWORD(lp) == LBN_SELCHANGE) {
        // The texts follow once the list has settled.
        if (LOWORD(lp))
          PostMessage(dialog, WM_COMMAND, IDC_FN_LIST, MAKELPARAM(0, LBN_SELCHANGE));
        else
          ShowSelected(dialog);
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void FunctionDescriptionText(const char* description, char* out, size_t size) {
  if (size == 0) return;
  out[0] = 0;
  const size_t length = std::strlen(description);
  if (length == 0) return;
  // The search cannot fail, since the last character is itself a match. "Permutations|int,int|"
  // gives "Permutations".
  const char* first = std::strchr(description, description[length - 1]);
  Append(out, size, description, static_cast<size_t>(first - description));
}

void FunctionCallPattern(const char* name, const char* description, char* out, size_t size) {
  if (size == 0) return;
  out[0] = 0;
  Append(out, size, name, std::strlen(name));
  const size_t length = std::strlen(description);
  if (length > 0) {
    const char separator = description[length - 1];
    const char* first = std::strchr(description, separator);
    // For "Permutations|int,int|" the separators are at 12 and 20, so 20 - 12 - 1 = 7 characters,
    // "int,int", are taken. When the first separator is also the last character there is no second
    // one, and the result is just "perm()".
    const char* second = first < description + length - 1 ? std::strchr(first + 1, separator) : nullptr;
    // Fewer than two separators: no argument list.
    if (second) Append(out, size, first + 1, static_cast<size_t>(second - first - 1));
  }
  Append(out, size, ")", 1);
}

BOOL CALLBACK SpreadsheetFunctionsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLong(dialog, DWL_USER, lp);
      SubclassDialogButtons(dialog);
      FillList(dialog, *LParamToPtr<const FunctionRows>(lp));
      // LB_SETCURSEL sends no LBN_SELCHANGE, so the texts of the first item are shown by hand.
      ShowSelected(dialog);
      return TRUE;
    case WM_COMMAND: return OnCommand(dialog, wp, lp);
    default: return FALSE;
  }
}

BOOL ChooseFunctionFromRows(const FunctionEntry* rows, size_t count, char* out, size_t size) {
  // Emptied first, so the buffer holds an empty string if the user cancels.
  if (out && size) out[0] = 0;
  FunctionRows t{rows, 0};
  while (t.count < count && !IsFunctionTableEnd(rows[t.count])) ++t.count;
  const int chosen = DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_SPREADSHEET_FUNCTIONS), AppFrame(),
                                    SpreadsheetFunctionsDlgProc, PtrToLParam(&t));
  // Covers Cancel (0) and a dialog that could not be created (-1), and keeps chosen - 1 within the
  // counted rows.
  if (chosen <= 0 || static_cast<size_t>(chosen) > t.count) return FALSE;
  if (out && size) {
    char name[kNameSize], description[kDescriptionSize];
    Load(rows[chosen - 1].nameId, name, sizeof name);
    Load(rows[chosen - 1].helpId, description, sizeof description);
    FunctionCallPattern(name, description, out, size);
  }
  return TRUE;
}

BOOL ChooseSpreadsheetFunction(char* out, size_t size) {
  FunctionTable table;
  if (!table.ok()) return FALSE;
  return ChooseFunctionFromRows(&table.row(0), table.size(), out, size);
}

void RegisterFunctionsDialog() { AppFrameServices().chooseSpreadsheetFunction = ChooseSpreadsheetFunction; }
