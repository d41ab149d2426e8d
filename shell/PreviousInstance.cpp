// Another copy already runs: list its documents and let the user return to
// one, start anew, or give up.
#include <memory>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "res/misc.h"
#include "shell/Application.h"
#include "shell/InstanceLink.h"
#include "ui/DialogLook.h"
#include "win/kernel.h"
#include "win/user/Dialog.h"
#include "win/user/Instances.h"

namespace {

// Lives on the stack of CheckPreviousInstance while the dialog is up. The dialog writes button and
// chosen, and the caller reads them afterwards. The starting values stand for no answer, which
// lets the start go on.
struct PreviousInstanceRun {
  std::vector<win::instances::Peer> frames;
  int button = 0;
  int chosen = -1;  // index into frames
};

BOOL PreviousInstanceDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  auto* run = reinterpret_cast<PreviousInstanceRun*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      // The pointer comes only with this message. It is kept in DWL_USER, from where later
      // messages fetch it.
      run = LParamToPtr<PreviousInstanceRun>(lp);
      SetWindowLong(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(run));
      SubclassDialogButtons(dlg);
      char untitled[64] = "Untitled";
      LoadString(AppInstance(), IDS_UNTITLED, untitled, sizeof untitled);
      for (size_t i = 0; i < run->frames.size(); ++i) {
        std::string title = run->frames[i].active_title.empty() ? untitled : run->frames[i].active_title;
        AnsiUpper(title.data());
        LRESULT at = SendDlgItemMessage(dlg, IDC_PI_LIST, LB_ADDSTRING, 0, PtrToLParam(title.c_str()));
        // Each row carries its index into frames, so the choice stays right even if the list box
        // orders its rows differently. A negative answer means the row was not added.
        if (at >= 0) SendDlgItemMessage(dlg, IDC_PI_LIST, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
      }
      return TRUE;
    }
    case WM_COMMAND: {
      int id = static_cast<int>(wp);
      // Commands come in the 16-bit layout: the id is all of wp, and the notification code is the
      // high word of lp.
      if (id == IDC_PI_LIST) {
        if (HIWORD(lp) != LBN_DBLCLK) return FALSE;
        // A double click stands for the Return button. Its first click has already selected the
        // row, so the selection is read below as for the button.
        id = IDC_PI_RETURN;
      }
      if (id != IDC_PI_RETURN && id != IDC_PI_NEW && id != IDCANCEL) return FALSE;
      run->button = id;
      if (id == IDC_PI_RETURN) {
        LRESULT sel = SendDlgItemMessage(dlg, IDC_PI_LIST, LB_GETCURSEL, 0, 0);
        if (sel >= 0) run->chosen = static_cast<int>(SendDlgItemMessage(dlg, IDC_PI_LIST, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
      }
      EndDialog(dlg, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

// Answers 1 when this copy is to go on starting and 0 when the user gave up or went back to a
// running copy. Without peers no dialog is shown.
int CheckPreviousInstance(HINSTANCE instance) {
  PreviousInstanceRun run;
  run.frames = win::instances::ListPeers(kInstanceRegistryName, AppInstanceRegistration());
  if (run.frames.empty()) return 1;
  DialogBoxParam(instance, MAKEINTRESOURCE(IDD_PREVIOUS_INSTANCE), HWND(), PreviousInstanceDlgProc, PtrToLParam(&run));
  if (run.button == IDCANCEL) return 0;
  // Return with no row selected leaves chosen at -1, fails this test and ends in 1, like starting
  // anew.
  if (run.button == IDC_PI_RETURN && run.chosen >= 0 && run.chosen < static_cast<int>(run.frames.size())) {
    win::instances::RaisePeer(run.frames[static_cast<size_t>(run.chosen)]);
    return 0;
  }
  return 1;
}
