/*
 * Lets the user edit a GalleryInfo in a modal dialog. RunGraphInfoDialog passes the address of an
 * InfoRecord, which the dialog procedure keeps in DWL_USER and marks with change bits as
 * notifications arrive. OK calls Store, which copies back only the marked groups; Cancel leaves
 * the info as it was, though the bits are still reported.
 */
#include "docio/GalleryInfoDialog.h"

#include "docio/GalleryFiles.h"
#include "res/oledlg.h"
#include "ui/DialogLook.h"
#include "win/kernel.h"
#include "win/windows.h"

namespace {

// Lives on RunGraphInfoDialog's stack, which is enough because the modal call returns only after
// the dialog has closed.
struct InfoRecord {
  GalleryInfo* info;
  char caption[128];
  int changes = 0;
};

// The index is the category number stored. The IDs must also be consecutive, since the code below
// treats them as a range from first to last.
constexpr UINT kCategoryButtons[] = {IDC_GI_BUSINESS, IDC_GI_TECHNICAL, IDC_GI_STATISTICAL, IDC_GI_CUSTOM};

void Store(HWND dlg, InfoRecord* r) {
  GalleryInfo* info = r->info;
  if (r->changes & kGalleryCategoryChanged)
    for (int i = 0; i < 4; ++i)
      if (IsDlgButtonChecked(dlg, kCategoryButtons[i])) info->category = static_cast<uint8_t>(i);
  if (!(r->changes & kGalleryTextsChanged)) return;
  GetDlgItemText(dlg, IDC_GI_NAME, info->name, sizeof info->name);
  GetDlgItemText(dlg, IDC_GI_USAGE, info->usage, sizeof info->usage);
  GetDlgItemText(dlg, IDC_GI_AUTHOR, info->author, sizeof info->author);
  GetDlgItemText(dlg, IDC_GI_COMMENTS, info->comments, sizeof info->comments);
}

BOOL CALLBACK GraphInfoDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  // Null until WM_INITDIALOG has stored the pointer, hence the tests of `r` below.
  auto* r = reinterpret_cast<InfoRecord*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER)));
  switch (msg) {
    case WM_INITDIALOG: {
      r = LParamToPtr<InfoRecord>(lp);
      if (!r || !r->info) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      SetWindowLong(dlg, DWL_USER, lp);
      SubclassDialogButtons(dlg);
      SetWindowText(dlg, r->caption);
      SetDlgItemText(dlg, IDC_GI_NAME, r->info->name);
      SetDlgItemText(dlg, IDC_GI_USAGE, r->info->usage);
      SetDlgItemText(dlg, IDC_GI_AUTHOR, r->info->author);
      SetDlgItemText(dlg, IDC_GI_COMMENTS, r->info->comments);
      // The mask keeps any stored byte within the four buttons: 6 selects button 2.
      CheckRadioButton(dlg, IDC_GI_BUSINESS, IDC_GI_CUSTOM, kCategoryButtons[r->info->category & 3]);
      SetFocus(GetDlgItem(dlg, IDC_GI_NAME));
      // Filling the edit fields sends EN_CHANGE, which already sets the text bit, so the reset
      // must come after them.
      r->changes = 0;
      // FALSE keeps the focus set above.
      return FALSE;
    }
    case WM_COMMAND: {
      const UINT id = LOWORD(wp);
      if (r && HIWORD(lp) == EN_CHANGE &&
          (id == IDC_GI_NAME || id == IDC_GI_USAGE || id == IDC_GI_AUTHOR || id == IDC_GI_COMMENTS))
        r->changes |= kGalleryTextsChanged;
      if (r && id >= IDC_GI_BUSINESS && id <= IDC_GI_CUSTOM) r->changes |= kGalleryCategoryChanged;
      // Must run before EndDialog, while the controls can still be read.
      if (id == IDOK && r) Store(dlg, r);
      if (id == IDOK || id == IDCANCEL) EndDialog(dlg, static_cast<int>(id));
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

int RunGraphInfoDialog(HWND owner, GalleryInfo* info, UINT caption, int* changes) {
  InfoRecord r{info};
  LoadString(HINSTANCE(), caption, r.caption, sizeof r.caption);
  const int answer =
      DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_GRAPH_INFO), owner, GraphInfoDlgProc, PtrToLParam(&r));
  if (changes) *changes = r.changes;
  // Any other result, a dialog that failed to open included, counts as Cancel.
  return answer == IDOK ? IDOK : IDCANCEL;
}
