// The raster test printer: pages drawn at 300 dpi by the raster engine, with
// the colour count, the blit capability and the path escapes switchable, so
// that the printing, two-colour and region paths can be tested.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace win::test {

struct PrinterOptions {
  int width = 2550;   // pixels: a letter page at 300 dpi
  int height = 3300;
  int dpi = 300;
  int numcolors = -1;  // NUMCOLORS; 2 for a black-and-white printer
  bool bitblt = true;  // RC_BITBLT
  bool path_escapes = true;
  int fail_end_page = 0;  // an EndPage answer (SP_OUTOFDISK ...) to give once
  // When set, CreateDC and CreateIC with this driver name make further DCs of
  // this printer (their pages land here too) while the printer lives.
  std::string driver_name;
};

struct PrintedPage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // xRGB
  COLORREF At(int x, int y) const;
};

class RasterPrinter {
 public:
  explicit RasterPrinter(const PrinterOptions& options = {});
  ~RasterPrinter();
  RasterPrinter(const RasterPrinter&) = delete;
  RasterPrinter& operator=(const RasterPrinter&) = delete;

  HDC hdc() const { return hdc_; }
  // Another DC of this printer, as CreateDC gives one.
  HDC CreateDc() const;
  const std::vector<PrintedPage>& pages() const;
  const std::string& document() const;  // the name given to StartDoc
  int copies() const;                   // as set by SETCOPYCOUNT
  bool aborted() const;
  bool finished() const;

 private:
  class Driver;
  std::shared_ptr<Driver> driver_;
  HDC hdc_;
};

}  // namespace win::test
