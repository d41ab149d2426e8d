/*
 * Offers a PDF file printer and CUPS destinations as drivers that share one page printer. A DC is
 * made with a white page sized from the device mode; the drawing lands on its surface, EndPage
 * adds that surface to a PDF, and EndDoc completes the file and hands it to Deliver. The two
 * printers differ in where the PDF goes (Target) and what follows its completion (Deliver).
 * RegisterPrinterDrivers ties the driver names to these classes and exports the device mode and
 * capability functions from both modules.
 */
#include "win/gdi/Printers.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "win/gdi/CupsQueue.h"
#include "win/gdi/Dc.h"
#include "win/gdi/Drivers.h"
#include "win/gdi/PdfPages.h"
#include "win/kernel.h"

namespace win::gdi {
namespace {

constexpr const char* kPdfDevice = "PDF file";
constexpr const char* kPdfDriver = "PDF";
constexpr const char* kFilePort = "FILE:";
constexpr const char* kCupsDriver = "CUPS";
constexpr const char* kCupsPort = "CUPS:";
constexpr int kOk = 1;  // ExtDeviceMode's IDOK

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Null for an unknown number: Merge then keeps the paper it has, and PagePixels falls back to the
// first of the table.
const Paper* FindPaper(int16_t id) {
  for (const Paper& p : KnownPapers())
    if (p.id == id) return &p;
  return nullptr;
}

// The device mode a driver starts from for a device.
DEVMODE DefaultDevMode(LPCSTR device) {
  DEVMODE dm{};
  std::snprintf(dm.dmDeviceName, sizeof dm.dmDeviceName, "%s", device ? device : "");
  dm.dmSpecVersion = 0x030A;
  dm.dmSize = sizeof(DEVMODE);
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_LETTER;
  dm.dmCopies = 1;
  dm.dmDefaultSource = DMBIN_AUTO;
  dm.dmPrintQuality = kPrinterDpi;
  dm.dmYResolution = kPrinterDpi;
  return dm;
}

// The fields of `in` that it marks and the driver can take, over `dm`.
void Merge(DEVMODE* dm, const DEVMODE& in) {
  // A block too short to reach dmTTOption is ignored whole, since the fields read below might lie
  // beyond its stated size.
  if (in.dmSize < offsetof(DEVMODE, dmTTOption)) return;
  if ((in.dmFields & DM_ORIENTATION) &&
      (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
    dm->dmOrientation = in.dmOrientation;
  // Only papers of the table are taken over, so the page size can be looked up later.
  if ((in.dmFields & DM_PAPERSIZE) && FindPaper(in.dmPaperSize)) dm->dmPaperSize = in.dmPaperSize;
  // A count of 0 or less leaves the count as it was; 20000 becomes 9999.
  if ((in.dmFields & DM_COPIES) && in.dmCopies >= 1) dm->dmCopies = std::min<int16_t>(in.dmCopies, 9999);
  if (in.dmFields & DM_DEFAULTSOURCE) dm->dmDefaultSource = in.dmDefaultSource;
}

// The device mode a DC is made with: the driver's, changed by what the
// caller's block (untrusted: any bytes) says.
DEVMODE DevModeFor(LPCSTR device, const void* devmode) {
  DEVMODE dm = DefaultDevMode(device);
  if (devmode) {
    DEVMODE in;
    std::memcpy(&in, devmode, sizeof in);
    Merge(&dm, in);
  }
  return dm;
}

// Mode 0 asks for the size of the block, and without DM_COPY nothing is written. The answer is
// built in a local and stored last, so `in` and `out` may be the same block.
int ExtDeviceMode(HWND, HINSTANCE, DEVMODE* out, LPCSTR device, LPCSTR, const DEVMODE* in, LPCSTR, WORD mode) {
  if (mode == 0) return sizeof(DEVMODE);
  if (!(mode & DM_COPY)) return kOk;
  if (!out) return -1;
  DEVMODE dm = DefaultDevMode(device);
  if ((mode & DM_MODIFY) && in) Merge(&dm, *in);
  *out = dm;
  return kOk;
}

// With a null output the list queries only count, which lets the caller size its buffer first. An
// entry takes 2 bytes for a number, 64 for a name and 8 for a size, so the three papers need 6,
// 192 and 24 bytes.
DWORD DeviceCapabilities(LPCSTR, LPCSTR, WORD index, LPSTR output, const DEVMODE*) {
  const std::vector<Paper>& papers = KnownPapers();
  const DWORD n = static_cast<DWORD>(papers.size());
  switch (index) {
    case DC_PAPERS:
      if (output)
        for (DWORD i = 0; i < n; ++i) {
          WORD id = static_cast<WORD>(papers[i].id);
          // Copied as bytes because the caller's buffer is a char pointer that need not be aligned
          // for a WORD.
          std::memcpy(output + 2 * i, &id, 2);
        }
      return n;
    case DC_PAPERNAMES:
      if (output)
        for (DWORD i = 0; i < n; ++i) std::snprintf(output + 64 * i, 64, "%s", papers[i].name);
      return n;
    case DC_PAPERSIZE:  // POINTs in tenths of a millimetre
      if (output)
        for (DWORD i = 0; i < n; ++i) {
          int32_t wh[2] = {papers[i].width, papers[i].height};
          std::memcpy(output + 8 * i, wh, 8);
        }
      return n;
    case DC_SIZE: return sizeof(DEVMODE);
    case DC_ORIENTATION: return 90;
    case DC_COPIES: return 9999;
    default: return static_cast<DWORD>(-1);
  }
}

// A page printer: pages drawn at kPrinterDpi by the raster engine and
// collected as the image pages of a PDF file.
class PagePrinter : public Driver {
 public:
  // The title is kept for Deliver, which runs only at EndDoc. A refusal from Target is passed on
  // as it is, before any file is opened, so the caller can tell a cancelled dialog (SP_USERABORT)
  // from an error.
  int StartDoc(Dc&, const DOCINFO* info) override {
    // The copy count was set before the document started.
    title_ = info && info->lpszDocName ? info->lpszDocName : "";
    std::string target;
    int r = Target(info && info->lpszOutput ? info->lpszOutput : "", &target);
    if (r <= 0) return r;
    return pdf_.Open(target) ? 1 : SP_ERROR;
  }
  int StartPage(Dc& dc) override {
    Clear(dc);
    return 1;
  }
  // The page must go into the PDF before the surface is cleared. Clearing here as well as in
  // StartPage gives a clean sheet to a program that draws on without starting the next page.
  int EndPage(Dc& dc) override {
    int r = pdf_.AddPage(*dc.surface, kPrinterDpi);
    Clear(dc);
    return r;
  }
  // Deliver sees only a completed file; when Finish fails, its code becomes the answer and nothing
  // is sent.
  int EndDoc(Dc&) override {
    int r = pdf_.Finish();
    return r > 0 ? Deliver() : r;
  }
  int AbortDoc(Dc&) override {
    pdf_.Discard();
    Abandon();
    return 1;
  }
  // The first two bytes of the input are the queried escape or the copy count; `word` stays 0 when
  // there are fewer. The document escapes are reported as supported but have no case of their own
  // below, because the global Escape handles them before it asks the driver.
  int Escape(Dc& dc, int escape, int in_size, const void* in, void*) override {
    int16_t word = 0;
    if (in && in_size >= 2) std::memcpy(&word, in, 2);
    switch (escape) {
      case QUERYESCSUPPORT:
        switch (word) {
          case QUERYESCSUPPORT:
          case SETCOPYCOUNT:
          case STARTDOC:
          case ENDDOC:
          case NEWFRAME:
          case ABORTDOC:
          case SETABORTPROC:
          case BEGIN_PATH:
          case CLIP_TO_PATH:
          case END_PATH: return 1;
          default: return 0;
        }
      case SETCOPYCOUNT:
        if (!in || in_size < 2) return 0;
        // The count is kept in the range 1 to 9999, so 0 or a negative number prints one copy.
        copies_ = std::clamp<int>(word, 1, 9999);
        return 1;
      case BEGIN_PATH:
      case CLIP_TO_PATH:
      case END_PATH: return PathEscape(dc, escape, in_size, in);
    }
    return 0;
  }

 protected:
  // The file the PDF becomes; 0 or less to refuse the document.
  virtual int Target(const std::string& output, std::string* target) = 0;
  // What happens to the finished file.
  virtual int Deliver() { return 1; }
  virtual void Abandon() {}

  std::string title_;
  int copies_ = 1;

 private:
  static void Clear(Dc& dc) {
    // Row32 needs a 32-bit surface, which PageDc asks for.
    for (int y = 0; y < dc.surface->height; ++y) std::fill_n(dc.surface->Row32(y), dc.surface->width, kWhite);
  }
  PdfPages pdf_;
};

// A host path of at most the one path limit for a DOS path; "" otherwise.
std::string HostFile(const std::string& dos) {
  // An empty name, one of MAX_PATH characters or more, and one without a host path all give "",
  // which Target turns into SP_ERROR.
  if (dos.empty() || dos.size() >= static_cast<size_t>(MAX_PATH)) return "";
  std::optional<std::string> host = HostPath::ToHost(dos);
  return host ? *host : "";
}

class PdfFilePrinter : public PagePrinter {
 protected:
  int Target(const std::string& output, std::string* target) override {
    std::string dos = output;
    // The dialog is shown only when the program named no output file itself.
    if (dos.empty() && !AskPrintFileName(&dos)) return SP_USERABORT;
    *target = HostFile(dos);
    return target->empty() ? SP_ERROR : 1;
  }
};

class CupsPrinter : public PagePrinter {
 public:
  explicit CupsPrinter(std::string destination) : destination_(std::move(destination)) {}

 protected:
  // The program's output name is ignored: the PDF is only a spool file on its way to the queue,
  // named after the process. An empty TMPDIR counts as unset. The path is remembered so that
  // Deliver can submit and remove it.
  int Target(const std::string&, std::string* target) override {
    const char* dir = std::getenv("TMPDIR");
    *target = std::string(dir && *dir ? dir : "/tmp") + "/qdv-print-" + std::to_string(::getpid()) + ".pdf";
    spooled_ = *target;
    return 1;
  }
  // The spool file is removed whether or not the submission worked, so CupsSubmitPdf must be done
  // with it when it returns.
  int Deliver() override {
    int r = CupsSubmitPdf(destination_, spooled_, title_, copies_);
    std::remove(spooled_.c_str());
    return r;
  }

 private:
  std::string destination_, spooled_;
};

// The page size is left out here; CreateDeviceDC fills in horzres and vertres.
DeviceCaps PrinterCaps() {
  DeviceCaps caps;
  caps.technology = DT_RASPRINTER;
  caps.logpixelsx = caps.logpixelsy = kPrinterDpi;
  caps.rastercaps = RC_BITBLT | RC_STRETCHBLT | RC_DIBTODEV | RC_STRETCHDIB | RC_BITMAP64 | RC_DI_BITMAP | RC_BANDING;
  return caps;
}

HDC PageDc(std::shared_ptr<Driver> driver, LPCSTR device, const void* devmode) {
  DEVMODE dm = DevModeFor(device, devmode);
  SIZE page = PagePixels(dm.dmPaperSize, dm.dmOrientation);
  return CreateDeviceDC(PrinterCaps(), std::move(driver), page.cx, page.cy, 32, nullptr);
}

template <class F>
FARPROC Entry(F f) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(f));
}

}  // namespace

const std::vector<Paper>& KnownPapers() {
  static const std::vector<Paper> papers = {
      {DMPAPER_LETTER, "Letter 8 1/2 x 11 in", 2159, 2794},
      {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in", 2159, 3556},
      {DMPAPER_A4, "A4 210 x 297 mm", 2100, 2970},
  };
  return papers;
}

// Adding 127, half of 254, before dividing rounds to the nearest pixel. A4 is 2100 by 2970, which
// gives 2480 by 3508 at 300 dpi; landscape swaps the two. The product is taken in 64 bits so that
// it cannot overflow.
SIZE PagePixels(int16_t paper, int16_t orientation) {
  const Paper* p = FindPaper(paper);
  if (!p) p = &KnownPapers().front();
  // Tenths of a millimetre to pixels, to the nearest.
  auto px = [](int tenths) { return static_cast<int>((int64_t{tenths} * kPrinterDpi + 127) / 254); };
  SIZE s{px(p->width), px(p->height)};
  if (orientation == DMORIENT_LANDSCAPE) std::swap(s.cx, s.cy);
  return s;
}

std::vector<PrinterDevice> PrinterDevices() {
  std::vector<PrinterDevice> out = {{kPdfDevice, kPdfDriver, kFilePort}};
  for (const CupsDestination& d : CupsDestinations()) out.push_back({d.shown, kCupsDriver, kCupsPort});
  return out;
}

// The PDF driver is matched by driver name alone, whatever the device; a CUPS device must also be
// found among the destinations.
bool PrinterPresent(const std::string& device, const std::string& driver) {
  if (Same(driver, kPdfDriver)) return true;
  return Same(driver, kCupsDriver) && !FindCupsDestination(device).name.empty();
}

std::string DefaultPrinterEntry() {
  for (const CupsDestination& d : CupsDestinations())
    if (d.is_default) return d.shown + "," + kCupsDriver + "," + kCupsPort;
  return std::string(kPdfDevice) + "," + kPdfDriver + "," + kFilePort;
}

void RegisterPrinterDrivers() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDriver(kPdfDriver, [](LPCSTR device, LPCSTR, const void* devmode) {
    return PageDc(std::make_shared<PdfFilePrinter>(), device, devmode);
  });
  RegisterDriver(kCupsDriver, [](LPCSTR device, LPCSTR, const void* devmode) {
    CupsDestination d = FindCupsDestination(device ? device : "");
    // A destination that is not found gives a null DC, before any driver or page is made.
    if (d.name.empty()) return HDC();
    return PageDc(std::make_shared<CupsPrinter>(d.name), device, devmode);
  });
  static const ModuleExport exports[] = {
      {90, "ExtDeviceMode", Entry(ExtDeviceMode)},
      {91, "DeviceCapabilities", Entry(DeviceCapabilities)},
  };
  RegisterModule("PDF.DRV", exports);
  RegisterModule("CUPS.DRV", exports);
}

}  // namespace win::gdi
