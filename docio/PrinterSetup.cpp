/*
 * Turns the printer names a chart document holds, or else the default printer's, into a device
 * mode from the driver and then into a printer DC. The two document-level functions differ only in
 * the printer and the orientation flag they hand to DocPrinterDC, which picks the names and passes
 * them to CreatePrinterDCFromNames. The setup dialog feeds the same kind of device mode to
 * PrintDlg and reads the answer back. The paper source taken there is kept in g_paperSource and
 * goes into later device modes, whatever the document.
 */
#include "docio/PrinterSetup.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "res/oledlg.h"
#include "win/commdlg.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Callers pass bare char pointers, so these sizes are the only bound on a copy: a buffer handed to
// the functions below must be at least as large as the matching field.
constexpr size_t kDriverSize = sizeof(PrinterNames::driver);
constexpr size_t kDeviceSize = sizeof(PrinterNames::device);
constexpr size_t kPortSize = sizeof(PrinterNames::port);
// The input block a device mode is asked with.
constexpr DWORD kDevModeBlock = 1092;

// The driver files reported missing since the program started.
std::set<std::string, bool (*)(const std::string&, const std::string&)>& MissingDrivers() {
  // Ordering without regard to case makes "abc.drv" and "ABC.DRV" one entry, so a driver spelled
  // two ways is reported once.
  static std::set<std::string, bool (*)(const std::string&, const std::string&)> names(
      [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

int16_t g_paperSource = 0;  // the paper source last taken from a driver

PrinterNames& NamesOf(ChartDoc* doc, int which) {
  return which == kChartPrinter ? doc->pagePrinter : doc->sheetPrinter;
}

// Cuts a longer text to size - 1 characters and takes null as an empty text. The two buffers must
// not overlap, which snprintf does not allow.
void Copy(char* out, size_t size, const char* in) { std::snprintf(out, size, "%s", in ? in : ""); }

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The settings to ask a driver for, in a block the caller frees. A member counts only when its bit
// is in dmFields, so with paper 0 the size bit stays clear and the driver's own size holds.
HGLOBAL InputDevMode(int landscape, int16_t paper) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDevModeBlock);
  if (!block) return block;
  DataLock<DEVMODE> dm(block);
  dm->dmSize = sizeof(DEVMODE);
  dm->dmFields = DM_ORIENTATION | DM_DEFAULTSOURCE;
  dm->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (paper) {
    dm->dmPaperSize = paper;
    dm->dmFields |= DM_PAPERSIZE;
  }
  dm->dmDefaultSource = g_paperSource;
  return block;
}

}  // namespace

// The names are copied out even when one is empty and the answer is 0, so callers must go by the
// result and not by the buffers.
int GetDocPrinter(const ChartDoc* doc, char* driver, char* device, char* port, int which) {
  const PrinterNames& n = which == kChartPrinter ? doc->pagePrinter : doc->sheetPrinter;
  Copy(driver, kDriverSize, n.driver);
  Copy(device, kDeviceSize, n.device);
  Copy(port, kPortSize, n.port);
  return n.driver[0] && n.device[0] && n.port[0];
}

void SetDocPrinter(ChartDoc* doc, const char* driver, const char* device, const char* port, int which) {
  PrinterNames& n = NamesOf(doc, which);
  Copy(n.driver, sizeof n.driver, driver);
  Copy(n.device, sizeof n.device, device);
  Copy(n.port, sizeof n.port, port);
}

int GetDefaultPrinter(char* driver, char* device, char* port) {
  char entry[129] = "";
  GetProfileString("windows", "device", "", entry, sizeof entry);
  driver[0] = device[0] = port[0] = 0;
  if (!entry[0]) return 0;
  // The entry puts the device before the driver: "Office,ABC,LPT1:" gives device "Office", driver
  // "ABC" and port "LPT1:". Text after a third comma is dropped, and an entry with fewer commas
  // leaves the later names empty although the result is still 1.
  std::string s = entry, parts[3];
  size_t at = 0;
  for (int i = 0; i < 3 && at <= s.size(); ++i) {
    size_t comma = s.find(',', at);
    parts[i] = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (comma == std::string::npos) break;
    at = s.find_first_not_of(' ', comma + 1);
    if (at == std::string::npos) break;
  }
  Copy(device, kDeviceSize, Trim(parts[0]).c_str());
  Copy(driver, kDriverSize, Trim(parts[1]).c_str());
  Copy(port, kPortSize, parts[2].c_str());
  return 1;
}

HGLOBAL GetDriverDevMode(const char* driver, const char* device, const char* port, const void* input) {
  if (!driver || !driver[0]) return HGLOBAL();
  std::string file = driver;
  // "ABC" becomes "ABC.DRV", while "abc.drv" stays as it is.
  if (strcasestr(file.c_str(), ".DRV") == nullptr) file += ".DRV";
  // Drivers are the program's own: a name a document gives is never loaded from a file.
  HINSTANCE module = win::LoadBuiltInModule(file.c_str());
  // Values below HINSTANCE_ERROR are error codes and no module, so nothing is freed on this path.
  // The insertion succeeds only for a name not yet in the set, which limits the message to the
  // first failure.
  if (module.Word() < HINSTANCE_ERROR) {
    if (MissingDrivers().insert(file).second)
      MessageBoxId(AppFrame(), MB_OK | MB_ICONEXCLAMATION, IDS_DRIVER_NOT_FOUND, file.c_str());
    return HGLOBAL();
  }
  HGLOBAL block;
  if (auto ext = win::ProcAddress<EXTDEVICEMODEPROC>(module, "ExtDeviceMode")) {
    // Mode 0 makes the driver report only how many bytes its device mode takes, its private data
    // included, so the block must be sized by this answer and not by sizeof(DEVMODE).
    int size = ext(AppFrame(), module, nullptr, device, port, nullptr, nullptr, 0);
    if (size > 0) block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    if (block) {
      int r;
      {
        // The lock ends with this scope, before the block may be freed below.
        DataLock<DEVMODE> out(block);
        r = ext(AppFrame(), module, out.get(), device, port, static_cast<const DEVMODE*>(input), nullptr,
                input ? DM_COPY | DM_MODIFY : DM_COPY);
      }
      // The driver answers 1 (IDOK) when it filled the block; otherwise the null that GlobalFree
      // returns becomes the result.
      if (r != 1) block = GlobalFree(block);
    }
  }
  FreeLibrary(module);
  return block;
}

void ForgetMissingDrivers() { MissingDrivers().clear(); }

// A missing name, no input block or a driver without an answer leaves the mode empty. The default
// printer's names then replace the given ones, so the names and the mode passed to CreateDC belong
// to the same printer. That printer's mode is asked for without input, so landscape and paper play
// no part in it.
HDC CreatePrinterDCFromNames(const char* driver, const char* device, const char* port, int landscape, int16_t paper) {
  char names[3][32] = {};
  HGLOBAL mode;
  if (driver && driver[0] && device && device[0] && port && port[0]) {
    Copy(names[0], kDriverSize, driver);
    Copy(names[1], kDeviceSize, device);
    Copy(names[2], kPortSize, port);
    if (HGLOBAL input = InputDevMode(landscape, paper)) {
      // The temporary lock lasts to the end of this statement: the input stays locked during the
      // call and is unlocked before it is freed.
      mode = GetDriverDevMode(driver, device, port, DataLock<const char>(input).get());
      GlobalFree(input);
    }
  }
  if (!mode) {
    if (!GetDefaultPrinter(names[0], names[1], names[2])) return HDC();
    mode = GetDriverDevMode(names[0], names[1], names[2], nullptr);
  }
  HDC dc;
  if (mode) {
    dc = CreateDC(names[0], names[1], names[2], DataLock<const char>(mode).get());
    GlobalFree(mode);
  } else {
    dc = CreateDC(names[0], names[1], names[2], nullptr);
  }
  return dc;
}

namespace {

HDC DocPrinterDC(ChartDoc* doc, int remember, int which, int landscape) {
  char driver[kDriverSize], device[kDeviceSize], port[kPortSize];
  bool fromDefault = false;
  if (!doc || !GetDocPrinter(doc, driver, device, port, which)) {
    if (!GetDefaultPrinter(driver, device, port)) return HDC();
    fromDefault = true;
  }
  HDC dc = CreatePrinterDCFromNames(driver, device, port, landscape, doc ? static_cast<int16_t>(doc->paperSize) : 0);
  // Names are stored only when they came from the default printer and a DC was made from them, so
  // a failed attempt leaves the document unchanged.
  if (dc && doc && remember && fromDefault) SetDocPrinter(doc, driver, device, port, which);
  return dc;
}

}  // namespace

HDC CreatePrinterDC(ChartDoc* doc, int remember) {
  // Without a document the pages are landscape.
  int landscape = !(doc && (doc->options & DOC_PAGES_PORTRAIT));
  return DocPrinterDC(doc, remember, kChartPrinter, landscape);
}

HDC InitDocPrinterSetup(ChartDoc* doc, int remember) {
  int landscape = !(doc && (doc->options & DOC_SHEETS_PORTRAIT));
  return DocPrinterDC(doc, remember, kSheetPrinter, landscape);
}

void GetPageSizeTwips(HDC dc, int32_t* width, int32_t* height) {
  *width = 15840, *height = 12240;
  if (!dc) return;
  // 1440 twips make an inch: 3300 pixels at 300 to the inch give 15840. A resolution of 0 keeps
  // the default for that axis and avoids a division by zero.
  if (int px = GetDeviceCaps(dc, LOGPIXELSX)) *width = MulDiv(1440, GetDeviceCaps(dc, HORZRES), px);
  if (int py = GetDeviceCaps(dc, LOGPIXELSY)) *height = MulDiv(1440, GetDeviceCaps(dc, VERTRES), py);
}

namespace {

HGLOBAL SetupDevNames(const char* driver, const char* device, const char* port) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 392);
  if (!block) return block;
  DataLock<char> p(block);
  // Three slots of 128 bytes follow the 8-byte DEVNAMES, at 8, 136 and 264, and end at the 392
  // bytes allocated. These offsets, the sizes below and the allocation must change together.
  DEVNAMES dn{8, 136, 264, 0};
  std::memcpy(p.get(), &dn, sizeof dn);
  Copy(p.get() + 8, 128, driver);
  Copy(p.get() + 136, 128, device);
  Copy(p.get() + 264, 128, port);
  return block;
}

// The name at an offset of a DEVNAMES block the dialog answered, held to
// the block's size and to `size`.
void DevName(HGLOBAL block, WORD DEVNAMES::*field, char* out, size_t size) {
  out[0] = 0;
  DWORD bytes = GlobalSize(block);
  if (bytes < sizeof(DEVNAMES)) return;
  DataLock<const char> p(block);
  DEVNAMES dn;
  std::memcpy(&dn, p.get(), sizeof dn);
  WORD at = dn.*field;
  if (at >= bytes) return;
  size_t n = strnlen(p.get() + at, bytes - at);
  // A name that is too long, or that reaches the block's end without a NUL, is not cut short: the
  // output stays empty.
  if (n >= size || n == bytes - at) return;
  std::memcpy(out, p.get() + at, n + 1);
}

}  // namespace

int PrinterSetupDialog(HWND owner, char* driver, char* device, char* port, int* landscape, int16_t* paper) {
  PRINTDLG pd;
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = owner;
  pd.Flags = PD_PRINTSETUP;
  char names[3][32] = {};
  bool complete = driver[0] && device[0] && port[0];
  if (complete)
    Copy(names[0], kDriverSize, driver), Copy(names[1], kDeviceSize, device), Copy(names[2], kPortSize, port);
  pd.hDevMode = complete ? GetDriverDevMode(driver, device, port, nullptr) : HGLOBAL();
  if (!pd.hDevMode && GetDefaultPrinter(names[0], names[1], names[2]))
    pd.hDevMode = GetDriverDevMode(names[0], names[1], names[2], nullptr);
  if (pd.hDevMode) {
    DataLock<DEVMODE> dm(pd.hDevMode);
    dm->dmOrientation = *landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm->dmFields |= DM_ORIENTATION;
    if (*paper) dm->dmPaperSize = *paper, dm->dmFields |= DM_PAPERSIZE;
    // The first driver seen supplies the source; afterwards the remembered one replaces what the
    // driver proposes.
    if (!g_paperSource) g_paperSource = dm->dmDefaultSource;
    dm->dmDefaultSource = g_paperSource;
    pd.hDevNames = SetupDevNames(names[0], names[1], names[2]);
  }
  int result = 0;
  for (int tries = 0; tries < 2; ++tries) {
    if (PrintDlg(&pd)) {
      if (pd.hDevMode && GlobalSize(pd.hDevMode) >= sizeof(DEVMODE)) {
        DataLock<const DEVMODE> dm(pd.hDevMode);
        *landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
        *paper = dm->dmPaperSize;
        g_paperSource = dm->dmDefaultSource;
      }
      DevName(pd.hDevNames, &DEVNAMES::wDriverOffset, driver, kDriverSize);
      DevName(pd.hDevNames, &DEVNAMES::wDeviceOffset, device, kDeviceSize);
      DevName(pd.hDevNames, &DEVNAMES::wOutputOffset, port, kPortSize);
      result = 1;
      break;
    }
    DWORD error = CommDlgExtendedError();
    // No error code means the user cancelled, and the caller's names, orientation and paper are
    // left untouched.
    if (error == 0) break;
    if (error == PDERR_PRINTERNOTFOUND) {
      if (!pd.hDevMode && !pd.hDevNames) {
        MessageBoxId(owner, MB_OK | MB_ICONEXCLAMATION, IDS_PRINTER_NOT_FOUND);
        break;
      }
      // The remembered printer is gone: the system's defaults instead.
      if (pd.hDevMode) pd.hDevMode = GlobalFree(pd.hDevMode);
      if (pd.hDevNames) pd.hDevNames = GlobalFree(pd.hDevNames);
      continue;
    }
    MessageBoxId(owner, MB_OK | MB_ICONEXCLAMATION, IDS_PRINTER_ERROR, static_cast<long>(error));
    break;
  }
  // PrintDlg may have replaced either handle, so the ones now in the structure are freed.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return result;
}
