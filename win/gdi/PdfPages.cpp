/*
 * Writes page bitmaps into a PDF that appears under its target name only when complete. Opening
 * creates a temporary file beside the target and a cairo surface that streams into it; each added
 * page is painted as an image, and finishing flushes, syncs and renames the file. Any failure
 * there, a new opening or destruction before the finish removes the temporary file. Results above
 * 0 mean success and the others are SP_ codes.
 */
#include "win/gdi/PdfPages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "win/gdi/Defs.h"

namespace win::gdi {

// Cairo keeps a raw pointer to this object as the stream closure, so it lives on the heap and
// stays at one address when the owning pointer is moved.
struct PdfPages::File {
  std::string target, temp;
  int fd = -1;
  int write_error = 0;  // errno of the first failed write
  cairo_surface_t* surface = nullptr;

  // A write may take only part of the data, so the loop goes on with the rest, and an interrupted
  // call is repeated. A write of 0 bytes counts as a full disk, as it sets no errno.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* f = static_cast<File*>(closure);
    while (length > 0) {
      ssize_t n = ::write(f->fd, data, length);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (!f->write_error) f->write_error = n < 0 ? errno : ENOSPC;
        return CAIRO_STATUS_WRITE_ERROR;
      }
      data += n;
      length -= static_cast<unsigned>(n);
    }
    return CAIRO_STATUS_SUCCESS;
  }

  // The write error is looked at first because cairo's own status cannot tell why the stream
  // failed.
  int Status() const {
    if (write_error) return write_error == ENOMEM ? SP_OUTOFMEMORY : SP_OUTOFDISK;
    cairo_status_t s = surface ? cairo_surface_status(surface) : CAIRO_STATUS_SUCCESS;
    if (s == CAIRO_STATUS_SUCCESS) return 1;
    return s == CAIRO_STATUS_NO_MEMORY ? SP_OUTOFMEMORY : SP_OUTOFDISK;
  }

  void Close() {
    // The surface goes before the descriptor: destroying an unfinished one still writes the end of
    // the PDF through Write.
    if (surface) cairo_surface_destroy(surface);
    surface = nullptr;
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

PdfPages::PdfPages() = default;
PdfPages::~PdfPages() { Discard(); }

bool PdfPages::Open(const std::string& target) {
  Discard();
  auto f = std::make_unique<File>();
  f->target = target;
  f->temp = target + ".XXXXXX";
  // mkostemp replaces the X's in place, so it needs a writable copy, and the resulting name is
  // kept for the later rename or unlink.
  std::string name = f->temp;
  f->fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (f->fd < 0) return false;
  f->temp = name;
  // The size is set again for every page.
  f->surface = cairo_pdf_surface_create_for_stream(File::Write, f.get(), 612, 792);
  file_ = std::move(f);
  pages_ = 0;
  if (cairo_surface_status(file_->surface) != CAIRO_STATUS_SUCCESS) {
    Discard();
    return false;
  }
  cairo_pdf_surface_set_metadata(file_->surface, CAIRO_PDF_METADATA_CREATOR, "Quorvel Dravimo");
  return true;
}

int PdfPages::AddPage(const Surface& page, int dpi) {
  if (!file_ || page.bpp != 32 || dpi < 1) return SP_ERROR;
  // PDF units are 1/72 inch: at 300 dpi the scale is 0.24, and a page 2550 pixels wide becomes 612
  // units.
  const double scale = 72.0 / dpi;
  // The size has to be set before anything is drawn on the page.
  cairo_pdf_surface_set_size(file_->surface, page.width * scale, page.height * scale);
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(page.bits, CAIRO_FORMAT_RGB24, page.width, page.height, page.stride);
  cairo_t* cr = cairo_create(file_->surface);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  // Each pixel stays a square: a viewer at the page's own resolution shows
  // exactly the pixels drawn.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  cairo_destroy(cr);
  // The PDF surface copies what it still needs before the page's pixels change.
  cairo_surface_finish(image);
  cairo_surface_destroy(image);
  int status = file_->Status();
  if (status > 0) ++pages_;
  return status;
}

int PdfPages::Finish() {
  if (!file_) return SP_ERROR;
  // Finishing the surface writes out the rest of the PDF, so the status is read after it. The file
  // is synced and closed before the rename, so the target is replaced only by a file whose data
  // has been written.
  cairo_surface_finish(file_->surface);
  int status = file_->Status();
  if (status > 0 && ::fsync(file_->fd) != 0) status = SP_OUTOFDISK;
  if (status > 0 && ::close(file_->fd) != 0) status = SP_OUTOFDISK;
  file_->fd = -1;
  if (status > 0 && std::rename(file_->temp.c_str(), file_->target.c_str()) != 0) status = SP_ERROR;
  if (status > 0) {
    file_->Close();
    file_.reset();
    return 1;
  }
  Discard();
  return status;
}

// Does nothing when no file is open, which is also the state after a successful Finish.
void PdfPages::Discard() {
  if (!file_) return;
  file_->Close();
  ::unlink(file_->temp.c_str());
  file_.reset();
}

}  // namespace win::gdi
