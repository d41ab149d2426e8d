/*
 * Makes a 32-bit display DC with a recorder attached, so that a test can check which GDI calls
 * were made and with what state. When a call reaches the recorder, Record names it, Flatten turns
 * its typed arguments into plain integers and text, and the DC's current objects and colours are
 * copied into the same entry. Record then answers false, so the drawing still happens. The log
 * belongs to the TraceDc and the DC holds only a plain pointer to it, so the log has to outlive
 * the DC.
 */
#include "win/test/TraceDc.h"

#include "win/gdi/Dc.h"

namespace win::test {

namespace {

// Inherits from several lambdas and merges their call operators into one overload set, from which
// std::visit picks by argument type. There is no catch-all lambda, so an argument type that none
// of them accepts stops the build instead of being logged empty.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};

// Appends the four edges, not a width and height: a box from (10, 20) to (110, 70) adds 10, 20,
// 110, 70.
void PutRect(std::vector<int>& v, const RECT& r) { v.insert(v.end(), {r.left, r.top, r.right, r.bottom}); }

void PutPoints(std::vector<int>& v, std::span<const POINT> pts) {
  for (const POINT& p : pts) v.insert(v.end(), {p.x, p.y});
}

// The call's arguments as integers in the call's own order, and its text.
void Flatten(const gdi::Call& call, TraceEntry* e) {
  namespace a = gdi::args;
  std::vector<int>& v = e->args;
  // Copies by pointer and length, since a string_view need not end in a NUL and its characters may
  // be gone once the call returns.
  auto with_text = [&](std::string_view t) { e->text.assign(t.data(), t.size()); };
  std::visit(Overload{
                 [&](const a::None&) {},
                 [&](const a::Value& x) { v = {x.value}; },
                 [&](const a::Color& x) { v = {static_cast<int>(x.color)}; },
                 [&](const a::Pair& x) {
                   v = {x.x, x.y};
                 },
                 [&](const a::Justify& x) {
                   v = {x.extra, x.breaks};
                 },
                 [&](const a::Scale& x) {
                   v = {x.xnum, x.xdenom, x.ynum, x.ydenom};
                 },
                 [&](const a::Box& x) { PutRect(v, x.rect); },
                 [&](const a::Rounded& x) {
                   PutRect(v, x.rect), v.insert(v.end(), {x.width, x.height});
                 },
                 [&](const a::Sector& x) {
                   PutRect(v, x.rect);
                   v.insert(v.end(), {x.start.x, x.start.y, x.end.x, x.end.y});
                 },
                 [&](const a::Pixel& x) {
                   v = {x.x, x.y, static_cast<int>(x.color)};
                 },
                 [&](const a::Select& x) { v = {x.object.value}; },
                 [&](const a::Clip& x) { v = {x.region.value}; },
                 [&](const a::PaintRegion& x) {
                   v = {x.region.value, x.brush.value, x.width, x.height};
                 },
                 [&](const a::Points& x) { PutPoints(v, x.points); },
                 [&](const a::Polygons& x) {
                   // The counts come before the points so that the flat list can be split again: a
                   // triangle and a square give 2, 3, 4 and then 14 coordinates.
                   v.push_back(static_cast<int>(x.counts.size()));
                   v.insert(v.end(), x.counts.begin(), x.counts.end());
                   PutPoints(v, x.points);
                 },
                 [&](const a::Text& x) {
                   v = {x.x, x.y}, with_text(x.text);
                 },
                 [&](const a::ExtText& x) {
                   v = {x.x, x.y, static_cast<int>(x.options)};
                   // The rectangle is optional, so the entry has three integers without it and
                   // seven with it.
                   if (x.rect) PutRect(v, *x.rect);
                   with_text(x.text);
                 },
                 [&](const a::Formatted& x) {
                   PutRect(v, x.rect), v.push_back(static_cast<int>(x.format)), with_text(x.text);
                 },
                 [&](const a::BrushBox& x) { PutRect(v, x.rect), v.push_back(x.brush.value); },
                 [&](const a::Blit& x) {
                   v = {x.x, x.y, x.w, x.h, x.source.value, x.sx, x.sy, x.sw, x.sh, static_cast<int>(x.rop)};
                 },
                 [&](const a::DibBlit& x) {
                   v = {x.x,
                        x.y,
                        x.w,
                        x.h,
                        x.sx,
                        x.sy,
                        x.sw,
                        x.sh,
                        static_cast<int>(x.rop),
                        static_cast<int>(x.start),
                        static_cast<int>(x.lines)};
                 },
                 [&](const a::Escape& x) {
                   v = {x.escape, x.size};
                 },
             },
             call.args);
}

}  // namespace

class TraceDc::Log : public gdi::Recorder {
 public:
  bool Record(gdi::Dc& dc, const gdi::Call& call) override {
    TraceEntry e;
    e.call = gdi::OpName(call.op);
    Flatten(call, &e);
    // GetObject copies the object's description, so the entry stays readable after the program
    // deletes the pen, brush or font.
    GetObject(dc.s.pen, sizeof e.pen, &e.pen);
    GetObject(dc.s.brush, sizeof e.brush, &e.brush);
    GetObject(dc.s.font, sizeof e.font, &e.font);
    e.text_color = dc.s.text_color;
    e.bk_color = dc.s.bk_color;
    e.bk_mode = dc.s.bk_mode;
    e.rop2 = dc.s.rop2;
    e.map_mode = dc.s.map_mode;
    entries.push_back(std::move(e));
    return false;  // and draw as well
  }
  std::vector<TraceEntry> entries;
};

TraceDc::TraceDc(int width, int height) : log_(std::make_unique<Log>()) {
  gdi::DeviceCaps caps = gdi::DisplayCaps();
  // The recorder is passed as a raw pointer; log_ is already built here because the initialiser
  // list runs first.
  hdc_ = gdi::CreateDeviceDC(caps, std::make_shared<gdi::Driver>(), width, height, 32, log_.get());
}

// The DC goes in the destructor's body, before the members are destroyed, so its recorder still
// exists while it is deleted.
TraceDc::~TraceDc() { DeleteDC(hdc_); }

// This is the live list: further drawing adds to it and may move its entries, so don't keep
// references to them across GDI calls.
const std::vector<TraceEntry>& TraceDc::calls() const { return log_->entries; }

// Matches the name exactly, case included, and returns copies that survive later drawing and
// Clear. A name that was not recorded gives an empty list.
std::vector<TraceEntry> TraceDc::Calls(const std::string& name) const {
  std::vector<TraceEntry> out;
  for (const TraceEntry& e : log_->entries)
    if (e.call == name) out.push_back(e);
  return out;
}

// Forgets the entries only; the pixels and the DC's selected state stay as they are.
void TraceDc::Clear() { log_->entries.clear(); }

}  // namespace win::test
