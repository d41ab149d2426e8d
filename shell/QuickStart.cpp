// QuickStart: three picture buttons that start a new graph, open one, or
// pick one from the gallery.
#include <cstdio>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "shell/AppOptions.h"
#include "shell/Application.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/Messages.h"
#include "ui/DialogLook.h"
#include "win/gdi.h"
#include "win/user/Dialog.h"

namespace {

// The child's rectangle in the dialog's client coordinates, which CreateWindow and SetWindowPos
// expect for a child. GetWindowRect answers in screen coordinates, and the null window in the
// mapping stands for the screen.
RECT ChildRect(HWND dlg, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(HWND(), dlg, pts, 2);
  return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

// Over the whole screen when there is no window to centre on. With the other window at 100 and 600
// wide, a dialog 400 wide goes to 200; a wider dialog sticks out equally on both sides.
void CentreOver(HWND dlg, HWND over) {
  RECT d, o;
  GetWindowRect(dlg, &d);
  if (over) {
    GetWindowRect(over, &o);
  } else {
    o = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const int w = d.right - d.left, h = d.bottom - d.top;
  SetWindowPos(dlg, HWND(), o.left + (o.right - o.left - w) / 2, o.top + (o.bottom - o.top - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE BitmapSize(const char* name) {
  // A missing bitmap counts as one pixel square, so the buttons are still made and can be worked.
  SIZE s{1, 1};
  HBITMAP bm = LoadBitmap(AppInstance(), name);
  if (!bm) return s;
  BITMAP info{};
  GetObject(bm, sizeof info, &info);
  s = SIZE{info.bmWidth, info.bmHeight};
  DeleteObject(bm);
  return s;
}

void MakePictureButtons(HWND dlg) {
  // The first picture sets the size of all three buttons, so the pictures have to be equally
  // large.
  const SIZE bm = BitmapSize("quick1");
  g_pictureButtonLook = 1;
  for (int i = 0; i < 3; ++i) {
    // The template's controls are only placeholders for a position. Button and label ids must each
    // be three consecutive numbers in the same order, because both are reached by adding i.
    HWND holder = GetDlgItem(dlg, IDC_QS_BUTTON_NEW + i);
    if (!holder) continue;
    const RECT r = ChildRect(dlg, holder);
    DestroyWindow(holder);
    char name[16];
    std::snprintf(name, sizeof name, "quick%d", i + 1);
    // Two more pixels each way leave room for the one-pixel border on every side.
    const int w = bm.cx + 2, h = bm.cy + 2;
    // Centred on the placeholder's middle: from 20 to 100 with a width of 66 gives 60 - 33 = 27.
    const int x = (r.left + r.right) / 2 - w / 2;
    CreateWindow("ZCPButton", name, WS_CHILD | WS_VISIBLE | WS_BORDER, x, r.top, w, h, dlg,
                 HMENU(static_cast<uint16_t>(IDC_QS_BUTTON_NEW + i)), AppInstance(), nullptr);
    if (HWND label = GetDlgItem(dlg, IDC_QS_LABEL_NEW + i)) {
      const RECT lr = ChildRect(dlg, label);
      SetWindowPos(label, HWND(), lr.left, r.top + h + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

// The range tests hold only while the button ids and the key ids each stay consecutive.
bool EndsQuickStart(int id) {
  return id == IDOK || id == IDCANCEL || (id >= IDC_QS_BUTTON_NEW && id <= IDC_QS_BUTTON_GALLERY) ||
         (id >= IDC_QS_KEY_NEW && id <= IDC_QS_KEY_GALLERY);
}

BOOL QuickStartDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG:
      SubclassDialogButtons(dlg);
      CentreOver(dlg, AppFrame());
      MakePictureButtons(dlg);
      // The box says the opposite of the option: it is checked when quickStart is 0.
      CheckDlgButton(dlg, IDC_QS_DONT_SHOW, g_appOptions && !g_appOptions->quickStart ? 1 : 0);
      return TRUE;
    case WM_COMMAND: {
      const int id = static_cast<int>(wp);
      if (!EndsQuickStart(id)) return FALSE;
      if (g_appOptions) {
        // Every command that ends the dialog stores the box, Cancel included.
        g_appOptions->quickStart = IsDlgButtonChecked(dlg, IDC_QS_DONT_SHOW) ? 0 : 1;
        SaveOptionSwitches(g_appOptions);
      }
      EndDialog(dlg, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

void RunQuickStart(HWND owner) {
  const int r = DialogBox(AppInstance(), MAKEINTRESOURCE(IDD_QUICKSTART), owner, QuickStartDlgProc);
  // Repaints what the dialog covered at once, before a gallery dialog may open over it.
  if (owner) UpdateWindow(owner);
  HWND frame = AppFrame();
  switch (r) {
    case IDC_QS_BUTTON_NEW:
    case IDC_QS_KEY_NEW:
      // Posted, not sent: the command runs from the message loop after this function has returned.
      PostMessage(frame, WM_COMMAND, IDM_ADD_GRAPH, 0);
      break;
    case IDC_QS_BUTTON_OPEN:
    case IDC_QS_KEY_OPEN:
      PostMessage(frame, WM_COMMAND, IDM_OPEN_CHART, 0);
      break;
    case IDC_QS_BUTTON_GALLERY:
    case IDC_QS_KEY_GALLERY:
      // A graph from the gallery on the active chart, else a new one.
      if (auto gallery = AppFrameServices().graphGalleryDialog) gallery(frame, owner, nullptr, 0, 0);
      break;
    default:
      break;
  }
}
