// Reaching a dialog's items by id.
#include <cctype>
#include <cstdio>
#include <string>

#include "win/user.h"
#include "win/user/Dialog.h"

// A missing item answers 0, which a caller can't tell from a control that answers 0 itself.
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND ctl = GetDlgItem(dlg, id);
  return ctl ? SendMessage(ctl, msg, wp, lp) : 0;
}

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
  if (HWND ctl = GetDlgItem(dlg, id)) SetWindowText(ctl, text);
}

int GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size) {
  HWND ctl = GetDlgItem(dlg, id);
  if (!ctl) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(ctl, buffer, size);
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed) {
  char buf[16];
  // Just the low 16 bits are shown: 0xFFFF prints as "-1" when signed and as "65535" when not.
  if (is_signed) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(static_cast<int16_t>(value)));
  else std::snprintf(buf, sizeof buf, "%u", value & 0xFFFF);
  SetDlgItemText(dlg, id, buf);
}

// A 16-bit number: spaces around it, a sign only when signed; anything else fails.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed) {
  // Cleared first so that each early return below reports failure; the 0 returned with it is also
  // a valid number.
  if (translated) *translated = FALSE;
  char buf[64];
  if (!GetDlgItem(dlg, id)) return 0;
  GetDlgItemText(dlg, id, buf, sizeof buf);
  const char* p = buf;
  while (*p == ' ') ++p;
  bool negative = false;
  if (is_signed && *p == '-') {
    negative = true;
    ++p;
  }
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  long value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    value = value * 10 + (*p++ - '0');
    // Testing after each digit keeps the sum small: it can reach at most 655359 before the loop
    // gives up, so a long digit string can't overflow.
    if (value > 65535) return 0;
  }
  while (*p == ' ') ++p;
  if (*p) return 0;
  if (negative) value = -value;
  // The loop lets 40000 through, which fits an unsigned word but not a signed one; -32768 still
  // passes.
  if (is_signed && (value < -32768 || value > 32767)) return 0;
  if (translated) *translated = TRUE;
  // A negative number reads back as int and as a 16-bit word alike.
  return static_cast<UINT>(static_cast<int>(value));
}

void CheckDlgButton(HWND dlg, int id, UINT check) { SendDlgItemMessage(dlg, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dlg, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
}

// Both ends are included and ids without a control are skipped. A `check` outside the range leaves
// the whole group unchecked.
void CheckRadioButton(HWND dlg, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (GetDlgItem(dlg, id)) CheckDlgButton(dlg, id, id == check ? BST_CHECKED : BST_UNCHECKED);
}
