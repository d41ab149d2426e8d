/*
 * Shows the About box and fills it once, when the dialog opens, so the figures do not change while
 * it is up. Free memory is turned into grouped kilobytes by FormatFreeKilobytes, which other code
 * can call too, and the three resource percentages share one format string. The wording comes from
 * string resources.
 */
#include "shell/AboutBox.h"

#include <cstdio>
#include <string>

#include "base/AppState.h"
#include "res/misc.h"
#include "ui/DialogLook.h"
#include "win/kernel.h"

namespace {

void SetPercentFree(HWND dlg, int id, UINT kind) {
  char format[64] = "", text[64] = "";
  LoadString(AppInstance(), IDS_ABOUT_PERCENT, format, sizeof format);
  win::FormatN(text, sizeof text, format, GetFreeSystemResources(kind));
  SetDlgItemText(dlg, id, text);
}

void FillAboutBox(HWND dlg) {
  if (HICON icon = AppIcon(ICON_CHART)) SendDlgItemMessage(dlg, IDC_ABOUT_LOGO, STM_SETICON, icon.value, 0);
  char text[64] = "";
  // GetFreeSpace answers in bytes, so the division gives whole kilobytes, rounded down.
  FormatFreeKilobytes(GetFreeSpace(0) / 1024, text, sizeof text);
  SetDlgItemText(dlg, IDC_ABOUT_MEMORY, text);
  SetPercentFree(dlg, IDC_ABOUT_GDI, GFSR_GDIRESOURCES);
  SetPercentFree(dlg, IDC_ABOUT_SYSTEM, GFSR_SYSTEMRESOURCES);
  SetPercentFree(dlg, IDC_ABOUT_USER, GFSR_USERRESOURCES);
  LoadString(AppInstance(), IDS_ABOUT_VERSION, text, sizeof text);
  SetDlgItemText(dlg, IDC_ABOUT_VERSION, text);
}

BOOL CALLBACK AboutDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG:
      SubclassDialogButtons(dlg);
      FillAboutBox(dlg);
      return TRUE;
    case WM_COMMAND:
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void FormatFreeKilobytes(uint32_t kilobytes, char* out, int size) {
  std::string digits = std::to_string(kilobytes);
  // Commas go in from the right, so those already inserted do not shift the places still to come.
  // For 1234567 they go in at 4 and then at 1, giving "1,234,567"; three digits or fewer get none.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  char format[64] = "";
  LoadString(AppInstance(), IDS_ABOUT_KB_FREE, format, sizeof format);
  win::FormatN(out, static_cast<size_t>(size), format, digits.c_str());
}

void ShowAboutBox(HWND owner) { DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_ABOUT), owner, AboutDlgProc, 0); }
