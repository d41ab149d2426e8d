/*
 * Keeps printed pages as pixel arrays that a test can look into. The DCs made by CreateDc share
 * one driver, so pages, document name, copy count and flags gather in one place whichever DC
 * printed. StartPage whites the surface, and EndPage copies it into the page list and whites it
 * again. StartDoc drops the pages of the document before, so a test reads them before starting
 * another.
 */
#include "win/test/RasterPrinter.h"

#include <cstring>

#include "win/gdi/Dc.h"
#include "win/gdi/Drivers.h"

namespace win::test {

COLORREF PrintedPage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  // Pixels have red in the high colour byte, so 0xFF8000 gives RGB(255, 128, 0).
  return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
}

class RasterPrinter::Driver : public gdi::Driver {
 public:
  explicit Driver(const PrinterOptions& o) : options(o) {}

  int StartDoc(gdi::Dc&, const DOCINFO* info) override {
    document = info && info->lpszDocName ? info->lpszDocName : "";
    pages.clear();
    // The copy count is not reset, so a SETCOPYCOUNT sent before StartDoc still holds.
    aborted = finished = false;
    return 1;
  }
  int StartPage(gdi::Dc& dc) override {
    Clear(dc);
    return 1;
  }
  int EndPage(gdi::Dc& dc) override {
    // The failure is given once and then cleared. The page is not stored and the surface is not
    // whited, so a second EndPage would store the same drawing.
    if (options.fail_end_page) {
      int r = options.fail_end_page;
      options.fail_end_page = 0;
      return r;
    }
    PrintedPage page;
    const gdi::Surface& s = *dc.surface;
    page.width = s.width, page.height = s.height;
    page.pixels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
    // Copied row by row into a packed array, so that pixel (x, y) lies at y * width + x, where At
    // looks for it.
    for (int y = 0; y < s.height; ++y)
      std::memcpy(page.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width), s.Row32(y),
                  static_cast<size_t>(s.width) * 4);
    pages.push_back(std::move(page));
    Clear(dc);
    return 1;
  }
  int EndDoc(gdi::Dc&) override {
    finished = true;
    return 1;
  }
  int AbortDoc(gdi::Dc&) override {
    aborted = true;
    return 1;
  }
  int Escape(gdi::Dc& dc, int escape, int in_size, const void* in, void*) override {
    switch (escape) {
      case QUERYESCSUPPORT: {
        if (!in || in_size < 2) return 0;
        int16_t asked;
        std::memcpy(&asked, in, 2);
        switch (asked) {
          case QUERYESCSUPPORT: case SETCOPYCOUNT: case STARTDOC: case ENDDOC: case NEWFRAME: case ABORTDOC:
          case SETABORTPROC:
            return 1;
          case BEGIN_PATH: case CLIP_TO_PATH: case END_PATH: return options.path_escapes ? 1 : 0;
          default: return 0;
        }
      }
      case SETCOPYCOUNT: {
        if (!in || in_size < 2) return 0;
        int16_t n;
        std::memcpy(&n, in, 2);
        // Counts below 1 are raised to 1, so 0 and -3 both mean one copy.
        copies = n < 1 ? 1 : n;
        return 1;
      }
      case BEGIN_PATH: case CLIP_TO_PATH: case END_PATH:
        // The option that decides the QUERYESCSUPPORT answer also decides here, so the two agree.
        return options.path_escapes ? gdi::PathEscape(dc, escape, in_size, in) : 0;
    }
    return 0;
  }

  void Clear(gdi::Dc& dc) {
    for (int y = 0; y < dc.surface->height; ++y)
      for (int x = 0; x < dc.surface->width; ++x) dc.surface->Row32(y)[x] = 0xFFFFFF;
  }

  PrinterOptions options;
  std::vector<PrintedPage> pages;
  std::string document;
  int copies = 1;
  bool aborted = false, finished = false;
};

namespace {
gdi::DeviceCaps PrinterCaps(const PrinterOptions& options) {
  gdi::DeviceCaps caps;
  caps.technology = DT_RASPRINTER;
  caps.logpixelsx = caps.logpixelsy = options.dpi;
  caps.numcolors = options.numcolors;
  caps.rastercaps = (options.bitblt ? RC_BITBLT | RC_STRETCHBLT | RC_DIBTODEV | RC_STRETCHDIB : 0) | RC_BITMAP64 |
                    RC_DI_BITMAP | RC_BANDING;
  return caps;
}
}  // namespace

RasterPrinter::RasterPrinter(const PrinterOptions& options) : driver_(std::make_shared<Driver>(options)) {
  hdc_ = CreateDc();
  if (!options.driver_name.empty()) {
    // The callback holds this object's address, so the registration must end before the object
    // does.
    gdi::RegisterDriver(options.driver_name, [this](LPCSTR, LPCSTR, const void*) { return CreateDc(); });
  }
}

HDC RasterPrinter::CreateDc() const {
  const PrinterOptions& o = driver_->options;
  return gdi::CreateDeviceDC(PrinterCaps(o), driver_, o.width, o.height, 32, nullptr);
}

RasterPrinter::~RasterPrinter() {
  // Unregistered before the DC goes, so no further DC can be asked for by name during the
  // teardown.
  if (!driver_->options.driver_name.empty()) gdi::UnregisterDriver(driver_->options.driver_name);
  DeleteDC(hdc_);
}

const std::vector<PrintedPage>& RasterPrinter::pages() const { return driver_->pages; }
const std::string& RasterPrinter::document() const { return driver_->document; }
int RasterPrinter::copies() const { return driver_->copies; }
bool RasterPrinter::aborted() const { return driver_->aborted; }
bool RasterPrinter::finished() const { return driver_->finished; }

}  // namespace win::test
