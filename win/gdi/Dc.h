// Device contexts: the drawing state, the device they draw on and the stack
// of saved states.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/base/HandleTable.h"
#include "win/gdi.h"
#include "win/gdi/Call.h"
#include "win/gdi/Objects.h"
#include "win/gdi/Region.h"
#include "win/gdi/Surface.h"

namespace win::gdi {

struct Dc;

// What a device answers through GetDeviceCaps.
struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int logpixelsx = 96;
  int logpixelsy = 96;
  int horzres = 1024;
  int vertres = 768;
  int bitspixel = 32;
  int planes = 1;
  int numcolors = -1;  // more than 256: true colour
  int rastercaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
  int sizepalette = 0;
  int numreserved = 0;
  int colorres = 24;
};

// Printing and escapes are answered by the device's driver.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual int StartDoc(Dc&, const DOCINFO*) { return 1; }
  virtual int StartPage(Dc&) { return 1; }
  virtual int EndPage(Dc&) { return 1; }
  virtual int EndDoc(Dc&) { return 1; }
  virtual int AbortDoc(Dc&) { return 1; }
  // Answers 0 for an escape the driver does not support.
  virtual int Escape(Dc&, int /*escape*/, int /*in_size*/, const void* /*in*/, void* /*out*/) { return 0; }
  // A palette device shows every colour as the nearest of its device colours,
  // which RealizePalette sets from a logical palette.
  virtual const std::vector<uint32_t>* DeviceColors() const { return nullptr; }
  virtual UINT Realize(const PaletteObject&) { return 0; }
};

struct DcState {
  int map_mode = MM_TEXT;
  POINT window_org{0, 0}, window_ext{1, 1};
  POINT viewport_org{0, 0}, viewport_ext{1, 1};
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  HPALETTE palette;
  HBITMAP bitmap;
  COLORREF text_color = 0;
  COLORREF bk_color = 0xFFFFFF;
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int fill_mode = ALTERNATE;
  int stretch_mode = BLACKONWHITE;
  POINT brush_org{0, 0};
  UINT text_align = TA_LEFT | TA_TOP;
  int char_extra = 0;
  int just_extra = 0, just_breaks = 0;
  POINT pos{0, 0};
  std::optional<Region> clip;  // device coordinates; none: the whole device
};

enum class DcKind { Screen, Memory, Info, Device };

struct Dc {
  DcKind kind = DcKind::Memory;
  DcState s;
  std::vector<DcState> saved;
  DeviceCaps caps;
  Surface* surface = nullptr;  // null: an information context draws nothing
  POINT origin{0, 0};          // device (0, 0) on the surface
  std::optional<Region> visible;  // surface pixels; none: the whole surface
  Region effective;               // surface pixels drawing may touch
  // `effective` as painters read it, taken by UpdateEffective so that a
  // painter's set-up asks the region nothing.
  struct ClipView {
    bool empty = true;
    const pixman_box32_t* boxes = nullptr;
    int count = 0;
    RECT box{};
  } effective_view;
  std::shared_ptr<Driver> driver;
  Recorder* recorder = nullptr;
  std::unique_ptr<Surface> own_surface;  // the page of a device that owns its pixels
  ABORTPROC abort_proc = nullptr;
  bool in_doc = false, in_page = false;
  bool in_path = false;  // between BEGIN_PATH and END_PATH
  Region path;            // device pixels gathered while in_path
  std::vector<std::optional<Region>> clip_stack;  // CLIP_TO_PATH saves
};

// The table, made on first use; every call on a DC looks it up here.
extern HandleTable<Dc>* g_dcs;
HandleTable<Dc>& MakeDcs();
inline HandleTable<Dc>& Dcs() { return g_dcs ? *g_dcs : MakeDcs(); }
inline Dc* FindDc(HDC h) { return Dcs().Get(h.value); }

// Recomputes the drawable pixels after the clip, the visible region, the
// origin or the surface changed.
void UpdateEffective(Dc& dc);

// Creates a DC with the default state on the given device.
HDC NewDc(std::unique_ptr<Dc> dc);
// Caps of the display, which memory DCs and information contexts share.
DeviceCaps DisplayCaps();

// Hands the call to the DC's recorder, if it has one; true when raster
// drawing must be skipped. Without a recorder it costs one test.
template <Op op>
inline bool Record(Dc& dc, const typename ArgsOf<op>::type& a) {
  return dc.recorder && dc.recorder->Record(dc, Call{op, a});
}

// Metafile DCs hold selections that deleting an object may take away: the
// selections of `h` they hold, which do not keep it alive.
int MetaSelections(uint16_t h);

// Switches the selected object of a state, keeping the selection counts.
void SetSelected(uint16_t& slot, uint16_t h);

}  // namespace win::gdi

namespace win::gdi {

// A DC of its own device with a page of `width` x `height` pixels (for the
// printers and the test devices); 0 when the page cannot be had.
HDC CreateDeviceDC(const DeviceCaps& caps, std::shared_ptr<Driver> driver, int width, int height, int bpp,
                   Recorder* recorder);
// The page surface of such a DC, null for other DCs.
Surface* DevicePage(HDC hdc);

// The path escapes a driver may offer: BEGIN_PATH, CLIP_TO_PATH, END_PATH.
int PathEscape(Dc& dc, int escape, int in_size, const void* in);
// While a path is open, shapes add their area to it instead of drawing.
bool AddToPath(Dc& dc, const std::vector<Span>& spans);

}  // namespace win::gdi
