// Moving a page template's controls into its tabbed host dialog: the page is
// made as a dialog that is never shown, and its controls change hands.
#include "base/AppState.h"
#include "ui/DialogLook.h"
#include "ui/SpinControl.h"
#include "ui/TabDialog.h"
#include "win/kernel.h"
#include "win/user/Dialog.h"

namespace {

// Lives on the stack of MovePageControls, which waits in DialogBoxParam until the page dialog has
// ended, so the pointer passed in lParam stays valid throughout.
struct MoveRequest {
  HWND host;
  uint16_t pageAreaId;
  bool show;
};

// The comparison ignores case, so a control registered as "ListBox" matches "Listbox".
bool ClassIs(HWND hwnd, const char* name) {
  char cls[80];
  GetClassName(hwnd, cls, sizeof cls);
  return lstrcmpi(cls, name) == 0;
}

POINT TopLeftIn(HWND window, HWND in) {
  RECT r;
  GetWindowRect(window, &r);
  POINT p{r.left, r.top};
  ScreenToClient(in, &p);
  return p;
}

void ShowPage(HWND page, const MoveRequest& m) {
  const HFONT font(static_cast<uint16_t>(SendMessage(m.host, WM_GETFONT, 0, 0)));
  POINT host_at{0, 0}, page_at{0, 0};
  if (m.pageAreaId) {
    if (HWND area = GetDlgItem(m.host, m.pageAreaId)) host_at = TopLeftIn(area, m.host);
    if (HWND area = GetDlgItem(page, m.pageAreaId)) page_at = TopLeftIn(area, page);
  }
  // The shift that lays the page's area over the host's. With the host area at (10, 40) and the
  // page's at (4, 6), a control at (20, 30) lands at (26, 64). A zero id or a missing area leaves
  // that side at its client origin.
  const int dx = host_at.x - page_at.x, dy = host_at.y - page_at.y;
  // Asks for the first child again each time, because every pass destroys it or gives it to the
  // host; following GW_HWNDNEXT from a reparented control would walk the host's children instead.
  while (HWND c = GetWindow(page, GW_CHILD)) {
    const int id = GetDlgCtrlID(c);
    // The area control only marks a position, already read into page_at above, so it does not move
    // to the host.
    if (m.pageAreaId && id == m.pageAreaId) {
      DestroyWindow(c);
      continue;
    }
    RECT r;
    GetWindowRect(c, &r);
    const POINT at = TopLeftIn(c, page);
    HWND moved;
    if (ClassIs(c, "Edit") || ClassIs(c, "Listbox") || ClassIs(c, "Combobox")) {
      char cls[16];
      GetClassName(c, cls, sizeof cls);
      DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
      int h = r.bottom - r.top;
      if (ClassIs(c, "Edit")) {
        style |= WS_BORDER;
      } else {
        style |= WS_VSCROLL;
        if (ClassIs(c, "Combobox")) {
          RECT list{};
          SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, PtrToLParam(&list));
          // A combo box is created with a height that includes its list, while its window
          // rectangle covers only the closed part.
          h += list.bottom - list.top;
        }
      }
      // Texts and contents stay behind: the page fills them when it is shown.
      moved = CreateWindow(cls, "", style, at.x + dx, at.y + dy, r.right - r.left, h, m.host,
                           HMENU(static_cast<uint16_t>(id)), AppInstance(), nullptr);
      DestroyWindow(c);
    } else {
      SetParent(c, m.host);
      SetWindowPos(c, HWND(), at.x + dx, at.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
      if (IsSpinControl(c)) SpinNewParent(c, m.host);
      moved = c;
    }
    if (moved && font) SendMessage(moved, WM_SETFONT, font.value, 0);
  }
}

// Uses the page's controls only as a list of ids and destroys the host's controls that carry them;
// the page's own children go when the page dialog is destroyed.
void HidePage(HWND page, const MoveRequest& m) {
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(c);
    if (m.pageAreaId && id == m.pageAreaId) continue;
    if (HWND own = GetDlgItem(m.host, id)) DestroyWindow(own);
  }
}

BOOL PageMoverDlgProc(HWND page, UINT msg, WPARAM, LPARAM lp) {
  if (msg != WM_INITDIALOG) return FALSE;
  const MoveRequest& m = *LParamToPtr<MoveRequest>(lp);
  if (m.show) ShowPage(page, m);
  else HidePage(page, m);
  SubclassDialogButtons(m.host);
  // Needed because the controls were moved with SWP_NOREDRAW.
  for (HWND c = GetWindow(m.host, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) InvalidateRect(c, nullptr, FALSE);
  EndDialog(page, 1);
  return TRUE;
}

}  // namespace

void MovePageControls(HWND host, uint16_t page_template, uint16_t page_area_id, BOOL show) {
  MoveRequest m{host, page_area_id, show != FALSE};
  DialogBoxParam(AppInstance(), MAKEINTRESOURCE(page_template), host, PageMoverDlgProc, PtrToLParam(&m));
}
