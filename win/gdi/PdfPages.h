// Pages of raster pixels written as the image pages of a PDF file, through
// Cairo's PDF surface. The file is written under a temporary name beside its
// target and takes the target's name only when the document is complete, so
// that an abandoned or failed job leaves an older file of that name intact.
#pragma once

#include <memory>
#include <string>

#include "win/gdi/Surface.h"

namespace win::gdi {

class PdfPages {
 public:
  PdfPages();
  ~PdfPages();  // discards an unfinished file
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // Starts a file to become `target`; false when its folder takes no file.
  bool Open(const std::string& target);
  // Adds the page, each pixel a square of 72 / dpi points. Answers 1, or
  // SP_OUTOFDISK when the file cannot be written, SP_OUTOFMEMORY.
  int AddPage(const Surface& page, int dpi);
  // Completes the file and gives it its name: 1, or a negative SP_ code
  // (nothing of the target is touched then).
  int Finish();
  // Removes the unfinished file.
  void Discard();
  int pages() const { return pages_; }

 private:
  struct File;
  std::unique_ptr<File> file_;
  int pages_ = 0;
};

}  // namespace win::gdi
