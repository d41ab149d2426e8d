// Documents, pages and escapes, answered by the device's driver.
#include <algorithm>
#include <cstring>

#include "win/gdi/Bitmaps.h"
#include "win/gdi/Dc.h"

namespace win::gdi {

// The size given here overrides the one in `caps`, and a depth other than 1 becomes 32. The DC
// owns its page, and `surface` points to that same page, so the drawing code needs no special case
// for printers.
HDC CreateDeviceDC(const DeviceCaps& caps, std::shared_ptr<Driver> driver, int width, int height, int bpp,
                   Recorder* recorder) {
  // The product is widened to 64 bits first, so that a huge size is refused rather than wrapping
  // round to a small one.
  if (width < 1 || height < 1 || int64_t{width} * height > kMaxBitmapPixels) return HDC();
  auto dc = std::make_unique<Dc>();
  dc->kind = DcKind::Device;
  dc->caps = caps;
  dc->caps.horzres = width;
  dc->caps.vertres = height;
  dc->driver = std::move(driver);
  dc->recorder = recorder;
  dc->own_surface = std::make_unique<Surface>();
  dc->own_surface->Allocate(width, height, bpp == 1 ? 1 : 32);
  // A fresh page is white.
  Surface& page = *dc->own_surface;
  if (page.Mono()) std::memset(page.bits, 0xFF, page.store.size());
  else
    for (int y = 0; y < height; ++y) std::fill(page.Row32(y), page.Row32(y) + width, kWhite);
  dc->surface = dc->own_surface.get();
  return NewDc(std::move(dc));
}

Surface* DevicePage(HDC hdc) {
  Dc* dc = FindDc(hdc);
  return dc ? dc->own_surface.get() : nullptr;
}

// Between BEGIN_PATH and END_PATH shapes are collected as a region; true tells the caller that the
// spans were taken into the path.
bool AddToPath(Dc& dc, const std::vector<Span>& spans) {
  if (!dc.in_path) return false;
  dc.path.Unite(Region::FromSpans(spans));
  return true;
}

// Answers 1 for success, -1 for a call that does not fit the state or lacks its input, and 0 for
// other escapes. END_PATH keeps the region, because CLIP_TO_PATH uses it afterwards; the next
// BEGIN_PATH empties it.
int PathEscape(Dc& dc, int escape, int in_size, const void* in) {
  switch (escape) {
    case BEGIN_PATH:
      dc.in_path = true;
      dc.path.Clear();
      return 1;
    case END_PATH:
      // The path info (render mode, fill mode, pen, brush) asks for no display here.
      if (!dc.in_path) return -1;
      dc.in_path = false;
      return 1;
    case CLIP_TO_PATH: {
      if (!in || in_size < 2) return -1;
      int16_t mode;
      std::memcpy(&mode, in, 2);
      switch (mode) {
        // A DC without a clip is saved as such, so restoring can also bring back the unclipped
        // state.
        case CLIP_SAVE: dc.clip_stack.push_back(dc.s.clip); return 1;
        case CLIP_RESTORE:
          if (dc.clip_stack.empty()) return -1;
          dc.s.clip = std::move(dc.clip_stack.back());
          dc.clip_stack.pop_back();
          UpdateEffective(dc);
          return 1;
        case CLIP_INCLUSIVE: {
          // Without a clip the path itself becomes the clip.
          Region c = dc.s.clip ? *dc.s.clip : dc.path;
          c.Intersect(dc.path);
          dc.s.clip = std::move(c);
          UpdateEffective(dc);
          return 1;
        }
        case CLIP_EXCLUSIVE: {
          // Without a clip there is nothing to cut the path from, so the whole page stands in for
          // it.
          Region c = dc.s.clip ? *dc.s.clip : Region(0, 0, dc.caps.horzres, dc.caps.vertres);
          c.Subtract(dc.path);
          dc.s.clip = std::move(c);
          UpdateEffective(dc);
          return 1;
        }
        default: return -1;
      }
    }
  }
  return 0;
}

}  // namespace win::gdi

using namespace win::gdi;

// A DC holds one document at a time, and it counts as open only once the driver has accepted it.
int StartDoc(HDC hdc, const DOCINFO* info) {
  Dc* dc = FindDc(hdc);
  if (!dc || !dc->driver || dc->in_doc) return SP_ERROR;
  int r = dc->driver->StartDoc(*dc, info);
  if (r > 0) dc->in_doc = true;
  return r;
}

int StartPage(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc || !dc->driver || !dc->in_doc) return SP_ERROR;
  int r = dc->driver->StartPage(*dc);
  if (r > 0) dc->in_page = true;
  return r;
}

// Whether StartPage was called is not checked, only that a document is open.
int EndPage(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc || !dc->driver || !dc->in_doc) return SP_ERROR;
  // The application's abort procedure runs while the page goes out.
  if (dc->abort_proc && !dc->abort_proc(hdc, 0)) {
    dc->driver->AbortDoc(*dc);
    dc->in_doc = dc->in_page = false;
    return SP_APPABORT;
  }
  int r = dc->driver->EndPage(*dc);
  dc->in_page = false;
  // A page that fails ends the whole document: the driver drops its work, and a later EndPage or
  // EndDoc answers SP_ERROR.
  if (r <= 0) {
    dc->driver->AbortDoc(*dc);
    dc->in_doc = false;
  }
  return r;
}

int EndDoc(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc || !dc->driver || !dc->in_doc) return SP_ERROR;
  // Cleared before the driver is called, so the document is over even when finishing it fails and
  // a new one can start.
  dc->in_doc = dc->in_page = false;
  return dc->driver->EndDoc(*dc);
}

int AbortDoc(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc || !dc->driver) return SP_ERROR;
  // The flag is read before it is cleared, so that the driver hears of the abort only if a
  // document was open.
  bool was = dc->in_doc;
  dc->in_doc = dc->in_page = false;
  return was ? dc->driver->AbortDoc(*dc) : SP_ERROR;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  Dc* dc = FindDc(hdc);
  if (!dc || !dc->driver) return SP_ERROR;
  dc->abort_proc = proc;
  return 1;
}

// The older way to print: the document escapes are routed to the functions above, which keep
// in_doc and in_page right, and what remains goes to the driver.
int Escape(HDC hdc, int escape, int in_size, const void* in, void* out) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  if (!dc->driver) return 0;
  Record<Op::Escape>(*dc, {escape, in_size, in});
  switch (escape) {
    case STARTDOC: {
      DOCINFO di{sizeof(DOCINFO), static_cast<LPCSTR>(in), nullptr};
      return StartDoc(hdc, &di);
    }
    case NEWFRAME: {
      // One escape closes a page and begins the next. After a failure the document is already
      // closed, so no page is started.
      int r = EndPage(hdc);
      if (r > 0) StartPage(hdc);
      return r;
    }
    case ENDDOC: return EndDoc(hdc);
    case ABORTDOC: return AbortDoc(hdc);
    case SETABORTPROC: return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<void*>(in)));
  }
  return dc->driver->Escape(*dc, escape, in_size, in, out);
}
