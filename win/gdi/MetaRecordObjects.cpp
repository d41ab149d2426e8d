// The recorder's output and its object table.
#include <algorithm>
#include <map>

#include "win/gdi/MetaRecorder.h"
#include "win/gdi/Raster.h"

namespace win::gdi::meta {

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void PutRgb(std::vector<uint8_t>& out, uint32_t pixel) {
  out.push_back(static_cast<uint8_t>(pixel & 0xFF));          // blue
  out.push_back(static_cast<uint8_t>((pixel >> 8) & 0xFF));   // green
  out.push_back(static_cast<uint8_t>((pixel >> 16) & 0xFF));  // red
}

// Fields not set stay zero, which among other things marks the image as uncompressed. The height
// is written as positive, which declares the rows bottom-up, the order PackDib stores them in.
void PutInfoHeader(std::vector<uint8_t>& out, int w, int h, int bpp, uint32_t image_bytes, int colors) {
  uint8_t hd[40] = {};
  PutDword(hd, 40);
  PutDword(hd + 4, static_cast<uint32_t>(w));
  PutDword(hd + 8, static_cast<uint32_t>(h));
  PutWord(hd + 12, 1);
  PutWord(hd + 14, static_cast<uint16_t>(bpp));
  PutDword(hd + 20, image_bytes);
  PutDword(hd + 32, static_cast<uint32_t>(colors));
  out.insert(out.end(), hd, hd + 40);
}

// The 8 x 8 pattern of a brush as a packed DIB.
std::vector<uint8_t> PatternDib(const BrushObject& b) {
  Surface s;
  s.Allocate(8, 8, b.mono_pattern ? 1 : 32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) s.Put(x, y, b.colors ? (*b.colors)[static_cast<size_t>(y * 8 + x)] : 0);
  // The 32-bit surface comes out at 24 bits per pixel: a colour pattern takes 40 + 192 = 232
  // bytes, a mono one 40 + 8 + 32 = 80, with black for zero bits and white for ones.
  return PackDib(s, RECT{0, 0, 8, 8}, false, false, 0x000000, 0xFFFFFF);
}

}  // namespace

// The list is allocated once and not freed, so a recorder destroyed during program exit can still
// take itself off it. It holds plain pointers and owns no recorder.
std::vector<MetaRecorder*>& Recorders() {
  static auto* all = new std::vector<MetaRecorder*>;
  return *all;
}

// The file header's bytes are set aside as zeros, since its totals are not known until Finish.
// Joining the list lets object deletions reach this recorder.
MetaRecorder::MetaRecorder(uint16_t hdc) : hdc_(hdc), bytes_(kHeaderBytes, 0) { Recorders().push_back(this); }

MetaRecorder::~MetaRecorder() { std::erase(Recorders(), this); }

// The size counts words and includes the three words of size and function, so a record with one
// parameter has size 4 and takes 8 bytes.
void MetaRecorder::Emit(uint16_t function, const RecordBuf& params) {
  uint32_t size = 3 + static_cast<uint32_t>(params.words().size());
  size_t at = bytes_.size();
  bytes_.resize(at + size_t{size} * 2);
  // Taken after the resize, which may move the buffer.
  uint8_t* p = bytes_.data() + at;
  PutDword(p, size);
  PutWord(p + 4, function);
  for (size_t i = 0; i < params.words().size(); ++i) PutWord(p + 6 + 2 * i, params.words()[i]);
  largest_record_ = std::max(largest_record_, size);
}

void MetaRecorder::Emit(uint16_t function, std::initializer_list<int> words) {
  RecordBuf b;
  for (int w : words) b.W(w);
  Emit(function, b);
}

// Create records carry no index: a player puts each new object in its lowest free entry, so this
// must choose the same one. The entry returned still counts as free until the caller marks it. -1
// means the table is full.
int MetaRecorder::FreeSlotIndex() {
  auto it = std::find(slots_.begin(), slots_.end(), 0);
  if (it != slots_.end()) return static_cast<int>(it - slots_.begin());
  if (slots_.size() >= 0xFFFF) return -1;
  slots_.push_back(0);
  // The list does not shrink, so this is the peak size the player's table needs.
  most_objects_ = std::max(most_objects_, slots_.size());
  return static_cast<int>(slots_.size() - 1);
}

int MetaRecorder::Slot(const Dc& dc, uint16_t h) {
  (void)dc;
  // Zero marks a free slot, so a search for a null handle would match one.
  if (!h) return -1;
  auto it = std::find(slots_.begin(), slots_.end(), h);
  if (it != slots_.end()) return static_cast<int>(it - slots_.begin());
  Object* o = Objects().Get(h);
  if (!o) return -1;
  RecordBuf b;
  uint16_t function = 0;
  switch (o->kind) {
    case Kind::Pen: {
      auto* p = static_cast<PenObject*>(o);
      function = kCreatePenIndirect;
      // The width is stored as a point, and its y is written as 0.
      b.W(p->style), b.W(Clamp16(p->width)), b.W(0), b.D(p->color);
      break;
    }
    case Kind::Brush: {
      auto* br = static_cast<BrushObject*>(o);
      if (br->style == BS_PATTERN) {
        function = kDibCreatePatternBrush;
        b.W(BS_PATTERN), b.W(DIB_RGB_COLORS);
        std::vector<uint8_t> dib = PatternDib(*br);
        b.Bytes(dib.data(), dib.size());
      } else {
        function = kCreateBrushIndirect;
        b.W(br->style), b.D(br->color), b.W(br->hatch);
      }
      break;
    }
    case Kind::Font: {
      auto* f = static_cast<FontObject*>(o);
      function = kCreateFontIndirect;
      b.Bytes(&f->lf, sizeof f->lf);
      break;
    }
    case Kind::Palette: {
      auto* pal = static_cast<PaletteObject*>(o);
      function = kCreatePalette;
      // The count has the same cap as the loop below, so it matches the entries that follow.
      b.W(0x0300), b.W(static_cast<int>(std::min<size_t>(pal->entries.size(), 0x7FFF)));
      for (size_t i = 0; i < pal->entries.size() && i < 0x7FFF; ++i) {
        const PALETTEENTRY& e = pal->entries[i];
        // Two bytes share a word, the first in the low half: red 0x11 and green 0x22 make 0x2211.
        b.W(e.peRed | (e.peGreen << 8)), b.W(e.peBlue | (e.peFlags << 8));
      }
      break;
    }
    case Kind::Bitmap:
    case Kind::Region:
    case Kind::Reserved: return -1;  // bitmaps go into DIB records, regions by value
  }
  // Taken before the create record is written, so a full table leaves no object in the stream that
  // the recorder has not counted.
  int slot = FreeSlotIndex();
  if (slot < 0) return -1;
  Emit(function, b);
  slots_[static_cast<size_t>(slot)] = h;
  return slot;
}

// Writes the region as a new object at each call, without looking for an equal one. The caller
// gives the slot back with FreeSlot.
int MetaRecorder::RegionSlot(const Region& region) {
  int slot = FreeSlotIndex();
  if (slot < 0) return -1;
  // y-x bands: each scan is a run of boxes sharing top and bottom.
  int n = 0;
  const pixman_box32_t* boxes = region.Boxes(&n);
  RecordBuf scans;
  int scan_count = 0, max_points = 0;
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && boxes[j].y1 == boxes[i].y1 && boxes[j].y2 == boxes[i].y2) ++j;
    // Counts x coordinates, two for each box. The box 0, 0, 10, 5 alone gives the scan 2, 0, 5, 0,
    // 10, 2, with the count repeated at the end.
    int points = 2 * (j - i);
    scans.W(points), scans.W(Clamp16(boxes[i].y1)), scans.W(Clamp16(boxes[i].y2));
    for (int k = i; k < j; ++k) scans.W(Clamp16(boxes[k].x1)), scans.W(Clamp16(boxes[k].x2));
    scans.W(points);
    ++scan_count;
    max_points = std::max(max_points, points);
    i = j;
  }
  RECT box = region.Box();
  RecordBuf b;
  b.W(0), b.W(6), b.D(0);
  // The size in bytes: 22 for the eleven fixed words up to the bounding box, plus the scans. The
  // single box above gives 22 + 12 = 34.
  b.W(static_cast<int>(22 + 2 * scans.words().size()));
  b.W(scan_count), b.W(max_points);
  b.W(Clamp16(box.left)), b.W(Clamp16(box.top)), b.W(Clamp16(box.right)), b.W(Clamp16(box.bottom));
  for (uint16_t w : scans.words()) b.W(w);
  Emit(kCreateRegion, b);
  // Any value but zero keeps FreeSlotIndex from handing the entry out again before it is freed.
  slots_[static_cast<size_t>(slot)] = 0xFFFF;  // held by no handle
  return slot;
}

// The delete record goes out as the slot is cleared, so the player's table frees the same index at
// the same point. An index outside the table is ignored.
void MetaRecorder::FreeSlot(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return;
  Emit(kDeleteObject, {slot});
  slots_[static_cast<size_t>(slot)] = 0;
}

// Needed when a handle dies: its value may be given to a new object, and Slot would then find the
// old entry and record the wrong one.
void MetaRecorder::Forget(uint16_t h) {
  auto it = std::find(slots_.begin(), slots_.end(), h);
  if (it != slots_.end()) FreeSlot(static_cast<int>(it - slots_.begin()));
}

std::vector<uint8_t> MetaRecorder::Finish(uint16_t type) {
  // Written first, since the total size and the largest record filled in below must count it.
  Emit(kEof, RecordBuf{});
  // Fetched after the last Emit, which may have moved the buffer.
  uint8_t* h = bytes_.data();
  PutWord(h, type);
  PutWord(h + 2, 9);
  PutWord(h + 4, kVersion);
  PutDword(h + 6, static_cast<uint32_t>(bytes_.size() / 2));
  PutWord(h + 10, static_cast<uint16_t>(most_objects_));
  PutDword(h + 12, largest_record_);
  PutWord(h + 16, 0);
  // The buffer is handed over to the caller, so Finish must be the last call that touches the
  // record stream.
  return std::move(bytes_);
}

std::vector<uint8_t> PackDib(const Surface& s, RECT r, bool flip_x, bool flip_y, COLORREF zero, COLORREF one) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int bpp = s.Mono() ? 1 : 24;
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes and take 16.
  int stride = ((w * bpp + 31) / 32) * 4;
  std::vector<uint8_t> out;
  out.reserve(40 + 8 + static_cast<size_t>(stride) * static_cast<size_t>(h));
  PutInfoHeader(out, w, h, bpp, static_cast<uint32_t>(stride * h), bpp == 1 ? 2 : 0);
  if (bpp == 1) {
    PutRgb(out, ColorToPixel(zero)), out.push_back(0);
    PutRgb(out, ColorToPixel(one)), out.push_back(0);
  }
  size_t rows = out.size();
  // The zero fill supplies the row padding and the clear bits, so the mono branch below need only
  // set ones.
  out.resize(rows + static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
  for (int row = 0; row < h; ++row) {
    // DIB rows run bottom-up.
    int sy = flip_y ? r.top + row : r.bottom - 1 - row;
    uint8_t* d = out.data() + rows + static_cast<size_t>(row) * static_cast<size_t>(stride);
    for (int x = 0; x < w; ++x) {
      int sx = flip_x ? r.right - 1 - x : r.left + x;
      uint32_t v = s.Get(sx, sy);
      if (bpp == 1) {
        // The leftmost pixel is the highest bit: x = 10 goes to byte 1 with mask 0x20.
        if (v) d[x >> 3] = static_cast<uint8_t>(d[x >> 3] | (0x80 >> (x & 7)));
      } else {
        d[3 * x] = static_cast<uint8_t>(v & 0xFF);
        d[3 * x + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        d[3 * x + 2] = static_cast<uint8_t>((v >> 16) & 0xFF);
      }
    }
  }
  return out;
}

}  // namespace win::gdi::meta

namespace win::gdi {

int MetaSelections(uint16_t h) {
  int n = 0;
  for (meta::MetaRecorder* r : meta::Recorders()) {
    Dc* dc = Dcs().Get(r->hdc());
    // The DC may be gone, or its handle may now belong to another DC; the recorder pointer tells
    // whether it is still this one.
    if (!dc || dc->recorder != r) continue;
    // Adds one for each DC that has the object selected, since a handle fits one of the four
    // kinds.
    for (uint16_t v : {dc->s.pen.value, dc->s.brush.value, dc->s.font.value, dc->s.palette.value}) n += v == h;
  }
  return n;
}

void meta::MetaObjectDeleted(HGDIOBJ object) {
  uint16_t h = object.value;
  for (meta::MetaRecorder* r : meta::Recorders()) {
    // Done before the DC is looked up, so the delete record is written even when the DC is no
    // longer there.
    r->Forget(h);
    Dc* dc = Dcs().Get(r->hdc());
    if (!dc || dc->recorder != r) continue;
    // The metafile DC falls back to the default object of that kind.
    if (dc->s.pen.value == h) SetSelected(dc->s.pen.value, StockPen(BLACK_PEN).value);
    if (dc->s.brush.value == h) SetSelected(dc->s.brush.value, StockBrush(WHITE_BRUSH).value);
    if (dc->s.font.value == h) SetSelected(dc->s.font.value, StockFont(SYSTEM_FONT).value);
    if (dc->s.palette.value == h) SetSelected(dc->s.palette.value, DefaultPalette().value);
  }
}

}  // namespace win::gdi
