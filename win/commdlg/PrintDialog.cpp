// The Print and Print Setup dialogs over the printer WIN.INI names
// ([windows] device=name,driver,port); they answer DEVMODE and DEVNAMES
// blocks and, when asked, a DC or an information context.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

#include "win/commdlg.h"
#include "win/commdlg/CommDlgError.h"
#include "win/commdlg/TemplateParts.h"
#include "win/gdi/Printers.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/DialogTemplate.h"

namespace win::commdlg {
namespace {

// The three names that identify a printer. They are passed in this order to CreateDC's differently
// ordered arguments, so take care to keep device and driver apart.
struct Printer {
  std::string device, driver, port;
};

// Removes blanks at both ends. Text of blanks only gives an empty string, which needs its own case
// because both searches then return npos.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// WIN.INI's "device,driver,port[,...]".
bool DefaultPrinter(Printer* p) {
  char buf[256];
  GetProfileString("windows", "device", "", buf, sizeof buf);
  std::string s = buf;
  size_t a = s.find(','), b = a == std::string::npos ? a : s.find(',', a + 1);
  if (a == std::string::npos || b == std::string::npos || a == 0) return false;
  p->device = Trim(s.substr(0, a));
  p->driver = Trim(s.substr(a + 1, b - a - 1));
  // Without a third comma the count wraps to a very large number, and substr then takes the rest
  // of the text.
  p->port = Trim(s.substr(b + 1, s.find(',', b + 1) - b - 1));
  return !p->driver.empty();
}

// The name at an offset of the caller's DEVNAMES block, bounded by the block.
bool DevName(const char* base, DWORD size, WORD at, std::string* out) {
  // An offset inside the header cannot be a name, and one at or past the end has nothing to read.
  if (at < sizeof(DEVNAMES) || at >= size) return false;
  size_t n = strnlen(base + at, size - at);
  // No terminator was found before the block ended, so the name is refused rather than cut.
  if (n == size - at) return false;
  *out = std::string(base + at, n);
  return true;
}

// The printer the caller's DEVNAMES names, when it names one completely.
bool CallerPrinter(HGLOBAL h, Printer* p) {
  DWORD size = h ? GlobalSize(h) : 0;
  if (size < sizeof(DEVNAMES)) return false;
  DataLock<const char> lock(h);
  DEVNAMES dn;
  // The header is copied out, so that reading the offsets does not depend on how the block is
  // aligned.
  std::memcpy(&dn, lock.get(), sizeof dn);
  // Filled in a local first, so that a failure leaves *p untouched for DefaultPrinter. An empty
  // port is accepted, but not an empty driver or device.
  Printer q;
  if (!DevName(lock.get(), size, dn.wDriverOffset, &q.driver) ||
      !DevName(lock.get(), size, dn.wDeviceOffset, &q.device) ||
      !DevName(lock.get(), size, dn.wOutputOffset, &q.port) || q.driver.empty() || q.device.empty())
    return false;
  *p = q;
  return true;
}

// Builds a new block: the header, then driver, device and port, each with its terminator. The
// handle goes to the caller, and a failed allocation returns null.
HGLOBAL MakeDevNames(const Printer& p) {
  std::string driver = p.driver, device = p.device, port = p.port;
  size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (!h) return h;
  DataLock<char> lock(h);
  char* base = lock.get();
  DEVNAMES dn{};
  dn.wDriverOffset = sizeof(DEVNAMES);
  // With an 8 byte header, "PSCRIPT", "Laser" and "LPT1:" land at 8, 16 and 22, and the block
  // takes 28 bytes, the 3 in the size being the terminators.
  dn.wDeviceOffset = static_cast<WORD>(dn.wDriverOffset + driver.size() + 1);
  dn.wOutputOffset = static_cast<WORD>(dn.wDeviceOffset + device.size() + 1);
  dn.wDefault = DN_DEFAULTPRN;
  std::memcpy(base, &dn, sizeof dn);
  std::memcpy(base + dn.wDriverOffset, driver.c_str(), driver.size() + 1);
  std::memcpy(base + dn.wDeviceOffset, device.c_str(), device.size() + 1);
  std::memcpy(base + dn.wOutputOffset, port.c_str(), port.size() + 1);
  return h;
}

// The caller's DEVMODE when it gave one of the right size, else a fresh one.
DEVMODE ReadDevMode(HGLOBAL h, const Printer& p) {
  DEVMODE dm{};
  if (h && GlobalSize(h) >= sizeof(DEVMODE)) {
    // The lock is a temporary that lasts to the end of this statement, so the block is locked just
    // for the copy.
    std::memcpy(&dm, DataLock<const DEVMODE>(h).get(), sizeof dm);
    if (dm.dmSize == sizeof(DEVMODE)) return dm;
  }
  // The copy above may have filled dm from a block that was then turned down, so it starts again
  // from zero.
  dm = DEVMODE{};
  std::snprintf(dm.dmDeviceName, sizeof dm.dmDeviceName, "%s", p.device.c_str());
  dm.dmSpecVersion = 0x030A;
  dm.dmSize = sizeof(DEVMODE);
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_LETTER;
  dm.dmCopies = 1;
  return dm;
}

// Reuses the caller's block when it is large enough. Otherwise the old block is freed and a new
// one made, so the caller must store the returned handle and drop the old one. Null means the
// allocation failed.
HGLOBAL WriteDevMode(HGLOBAL h, const DEVMODE& dm) {
  if (!h || GlobalSize(h) < sizeof(DEVMODE)) {
    if (h) GlobalFree(h);
    h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    if (!h) return h;
  }
  std::memcpy(DataLock<DEVMODE>(h).get(), &dm, sizeof dm);
  return h;
}

// State of one run, on PrintDlg's stack. Finish changes the printer and dm copies here, and
// PrintDlg writes them to the caller's blocks only after OK.
struct PrintState {
  PRINTDLG* pd = nullptr;
  Printer printer;
  DEVMODE dm{};
  bool setup = false;
  LPPRINTHOOKPROC hook = nullptr;
  std::vector<gdi::PrinterDevice> devices;  // the setup dialog's list
};

void Init(HWND dlg, PrintState* s) {
  std::string text = "Printer: " + s->printer.device + " on " + s->printer.port;
  SetDlgItemText(dlg, stc1, text.c_str());
  PRINTDLG* pd = s->pd;
  if (s->setup) {
    CheckRadioButton(dlg, rad1, rad2, s->dm.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
    // Kept for the life of the dialog, because Finish turns the list's selection back into a
    // printer by its index here. The list must therefore stay unsorted.
    s->devices = gdi::PrinterDevices();
    HWND list = GetDlgItem(dlg, cmb1);
    for (size_t i = 0; i < s->devices.size(); ++i) {
      const gdi::PrinterDevice& d = s->devices[i];
      std::string item = d.device + " on " + d.port;
      SendMessage(list, CB_ADDSTRING, 0, PtrToLParam(item.c_str()));
      // The port is not compared, so a printer since moved to another port is still found. Without
      // a match nothing is selected, and Finish then keeps the current printer.
      if (strcasecmp(d.device.c_str(), s->printer.device.c_str()) == 0 &&
          strcasecmp(d.driver.c_str(), s->printer.driver.c_str()) == 0)
        SendMessage(list, CB_SETCURSEL, i, 0);
    }
    HWND papers = GetDlgItem(dlg, cmb2);
    const auto& known = gdi::KnownPapers();
    for (size_t i = 0; i < known.size(); ++i) {
      SendMessage(papers, CB_ADDSTRING, 0, PtrToLParam(known[i].name));
      // A paper size not in the table leaves the list without a selection, and Finish then leaves
      // dmPaperSize as it was.
      if (known[i].id == s->dm.dmPaperSize) SendMessage(papers, CB_SETCURSEL, i, 0);
    }
    return;
  }
  // If the caller set both flags, the page range wins over the selection.
  int range = (pd->Flags & PD_PAGENUMS) ? rad3 : (pd->Flags & PD_SELECTION) ? rad2 : rad1;
  CheckRadioButton(dlg, rad1, rad3, range);
  EnableWindow(GetDlgItem(dlg, rad2), !(pd->Flags & PD_NOSELECTION));
  bool pages = !(pd->Flags & PD_NOPAGENUMS);
  // The Pages button and its two fields are switched together, so a range cannot be typed where
  // pages are not allowed.
  for (int id : {rad3, edt1, edt2}) EnableWindow(GetDlgItem(dlg, id), pages);
  SetDlgItemInt(dlg, edt1, pd->nFromPage, FALSE);
  SetDlgItemInt(dlg, edt2, pd->nToPage, FALSE);
  // A count of 0 is shown as 1, the least that Finish accepts.
  SetDlgItemInt(dlg, edt3, std::max<UINT>(pd->nCopies, 1), FALSE);
}

// Reads the controls back. Setup has nothing to refuse and changes only the working copies; Print
// checks its numbers, and false keeps the dialog open after a message.
bool Finish(HWND dlg, PrintState* s) {
  PRINTDLG* pd = s->pd;
  if (s->setup) {
    s->dm.dmOrientation = IsDlgButtonChecked(dlg, rad2) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    s->dm.dmFields |= DM_ORIENTATION;
    LRESULT device = SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0);
    // Guards against no selection, which is negative, as well as an index past the list.
    if (device >= 0 && static_cast<size_t>(device) < s->devices.size()) {
      const gdi::PrinterDevice& d = s->devices[static_cast<size_t>(device)];
      s->printer = {d.device, d.driver, d.port};
      // Keeps the device name in the DEVMODE in step with the printer just chosen. A long name is
      // cut to fit, with its terminator.
      std::snprintf(s->dm.dmDeviceName, sizeof s->dm.dmDeviceName, "%s", d.device.c_str());
    }
    LRESULT paper = SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0);
    if (paper >= 0 && static_cast<size_t>(paper) < gdi::KnownPapers().size()) {
      s->dm.dmPaperSize = gdi::KnownPapers()[static_cast<size_t>(paper)].id;
      s->dm.dmFields |= DM_PAPERSIZE;
    }
    return true;
  }
  BOOL ok = FALSE;
  UINT copies = GetDlgItemInt(dlg, edt3, &ok, FALSE);
  // ok is false when the field is not a number, so an empty field is refused as well.
  if (!ok || copies < 1 || copies > 9999) {
    MessageBox(dlg, "The Copies field must be between 1 and 9999.", "Print", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  pd->Flags &= ~(PD_SELECTION | PD_PAGENUMS);
  if (IsDlgButtonChecked(dlg, rad2)) pd->Flags |= PD_SELECTION;
  if (IsDlgButtonChecked(dlg, rad3)) {
    BOOL a = FALSE, b = FALSE;
    UINT from = GetDlgItemInt(dlg, edt1, &a, FALSE), to = GetDlgItemInt(dlg, edt2, &b, FALSE);
    // With pages 1 to 20 allowed, 3 to 5 passes, while 5 to 3, 0 to 4 and 18 to 21 are refused, as
    // is a field without a number.
    if (!a || !b || from < pd->nMinPage || to > pd->nMaxPage || from > to) {
      char msg[96];
      std::snprintf(msg, sizeof msg, "The page range must be between %u and %u.", pd->nMinPage, pd->nMaxPage);
      MessageBox(dlg, msg, "Print", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = static_cast<WORD>(from);
    pd->nToPage = static_cast<WORD>(to);
  }
  pd->nCopies = static_cast<WORD>(copies);
  // The count goes to the DEVMODE as well as to the caller's record. The limit of 9999 keeps it
  // within 16 bits.
  s->dm.dmCopies = static_cast<int16_t>(copies);
  return true;
}

// The dialog procedure for both forms. The hook sees WM_INITDIALOG after Init with the PRINTDLG as
// its parameter, and gets later messages first, where a nonzero result ends the handling.
BOOL PrintProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* s = LParamToPtr<PrintState>(lp);
    SetWindowLong(dlg, DWL_USER, lp);
    Init(dlg, s);
    if (s->hook) return static_cast<BOOL>(s->hook(dlg, msg, wp, PtrToLParam(s->pd)));
    return TRUE;
  }
  auto* s = reinterpret_cast<PrintState*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER)));
  if (!s) return FALSE;
  if (s->hook) {
    if (UINT r = s->hook(dlg, msg, wp, lp)) return static_cast<BOOL>(r);
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wp == IDOK) {
    if (Finish(dlg, s)) EndDialog(dlg, TRUE);
    return TRUE;
  }
  if (wp == IDCANCEL) {
    EndDialog(dlg, FALSE);
    return TRUE;
  }
  // Typing a page number selects the Pages button. The focus test tells typing from the
  // SetDlgItemInt calls in Init, which would otherwise change the starting choice.
  if ((wp == edt1 || wp == edt2) && HIWORD(lp) == EN_CHANGE && GetFocus() == GetDlgItem(dlg, static_cast<int>(wp)))
    CheckRadioButton(dlg, rad1, rad3, rad3);
  return FALSE;
}

// Both forms share ids with different meanings: rad1 and rad2 are portrait and landscape in setup,
// but all and selection in print. Init and Finish must therefore branch on setup before using
// them.
user::DialogTemplate Template(bool setup) {
  user::DialogTemplate t = ModalTemplate(setup ? "Print Setup" : "Print", 36, 52, 225, setup ? 120 : 130);
  auto& v = t.items;
  v.push_back(Item("Static", "", stc1, SS_LEFT | SS_NOPREFIX, 6, 6, 160, 9));
  if (setup) {
    v.push_back(Item("Static", "&Specific Printer:", -1, SS_LEFT, 6, 20, 100, 9));
    v.push_back(Item("ComboBox", "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 6, 30, 158, 80));
    v.push_back(Item("Button", "Orientation", -1, BS_GROUPBOX | WS_GROUP, 6, 48, 70, 46));
    // WS_GROUP on the first button starts the group, so the arrow keys move among the radio
    // buttons up to the next control with that style.
    v.push_back(Item("Button", "Po&rtrait", rad1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 60, 60, 12));
    v.push_back(Item("Button", "&Landscape", rad2, BS_AUTORADIOBUTTON, 12, 76, 60, 12));
    v.push_back(Item("Static", "Si&ze:", -1, SS_LEFT, 84, 52, 60, 9));
    v.push_back(Item("ComboBox", "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 84, 62, 100, 60));
  } else {
    v.push_back(Item("Button", "Print Range", -1, BS_GROUPBOX | WS_GROUP, 6, 20, 132, 64));
    v.push_back(Item("Button", "&All", rad1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 32, 60, 12));
    v.push_back(Item("Button", "S&election", rad2, BS_AUTORADIOBUTTON, 12, 46, 60, 12));
    v.push_back(Item("Button", "&Pages", rad3, BS_AUTORADIOBUTTON, 12, 60, 40, 12));
    v.push_back(Item("Static", "&From:", -1, SS_RIGHT | WS_GROUP, 52, 62, 20, 9));
    v.push_back(Item("Edit", "", edt1, WS_BORDER | WS_TABSTOP | WS_GROUP, 74, 60, 20, 12));
    v.push_back(Item("Static", "&To:", -1, SS_RIGHT | WS_GROUP, 96, 62, 14, 9));
    v.push_back(Item("Edit", "", edt2, WS_BORDER | WS_TABSTOP | WS_GROUP, 112, 60, 20, 12));
    v.push_back(Item("Static", "&Copies:", -1, SS_LEFT | WS_GROUP, 6, 94, 30, 9));
    v.push_back(Item("Edit", "", edt3, WS_BORDER | WS_TABSTOP | WS_GROUP, 40, 92, 24, 12));
  }
  v.push_back(Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 6, 50, 14));
  v.push_back(Item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 24, 50, 14));
  return t;
}

}  // namespace
}  // namespace win::commdlg

// Finds the printer, runs the dialog unless only the defaults are wanted, then replaces the
// caller's DEVMODE and DEVNAMES blocks. A return before that point leaves both handles as they
// were.
BOOL PrintDlg(PRINTDLG* pd) {
  using namespace win::commdlg;
  SetCommDlgError(0);
  if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  PrintState s;
  s.pd = pd;
  // The printer the caller names comes first, and WIN.INI's is used when that block is absent or
  // incomplete.
  if (!CallerPrinter(pd->hDevNames, &s.printer) && !DefaultPrinter(&s.printer)) {
    SetCommDlgError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  if (!win::gdi::PrinterPresent(s.printer.device, s.printer.driver)) {
    SetCommDlgError(PDERR_PRINTERNOTFOUND);
    return FALSE;
  }
  s.dm = ReadDevMode(pd->hDevMode, s.printer);
  s.setup = (pd->Flags & PD_PRINTSETUP) != 0;
  // Each form has its own hook and flag, so a print hook is not called for the setup dialog.
  if (!s.setup && (pd->Flags & PD_ENABLEPRINTHOOK)) s.hook = pd->lpfnPrintHook;
  if (s.setup && (pd->Flags & PD_ENABLESETUPHOOK)) s.hook = pd->lpfnSetupHook;
  // PD_RETURNDEFAULT skips the dialog and answers with the printer and settings found above.
  if (!(pd->Flags & PD_RETURNDEFAULT)) {
    int r = win::user::DialogBoxFromTemplate(pd->hInstance, Template(s.setup), pd->hwndOwner, PrintProc, PtrToLParam(&s));
    if (r == -1) SetCommDlgError(CDERR_INITIALIZATION);
    // Cancel also returns here, with the error still 0.
    if (r != TRUE) return FALSE;
  }
  pd->hDevMode = WriteDevMode(pd->hDevMode, s.dm);
  // The names were copied into s.printer earlier, so the old block can go before the new one is
  // built.
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevNames = MakeDevNames(s.printer);
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    const char* driver = s.printer.driver.c_str();
    // When both flags are set the caller gets a DC rather than an information context.
    pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(driver, s.printer.device.c_str(), s.printer.port.c_str(), &s.dm)
                                         : CreateIC(driver, s.printer.device.c_str(), s.printer.port.c_str(), &s.dm);
    // The new blocks are already in the caller's record at this point, so they remain the caller's
    // to free although the call fails.
    if (!pd->hDC) {
      SetCommDlgError(PDERR_CREATEICFAILURE);
      return FALSE;
    }
  }
  return TRUE;
}
