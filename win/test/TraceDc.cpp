#include "win/test/TraceDc.h"

#include "win/gdi/Dc.h"

namespace win::test {

class TraceDc::Log : public gdi::Recorder {
 public:
  bool Record(gdi::Dc& dc, const gdi::Call& call) override {
    TraceEntry e;
    e.call = call.name;
    e.args = call.args;
    e.text = call.text;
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
  hdc_ = gdi::CreateDeviceDC(caps, std::make_shared<gdi::Driver>(), width, height, 32, log_.get());
}

TraceDc::~TraceDc() { DeleteDC(hdc_); }

const std::vector<TraceEntry>& TraceDc::calls() const { return log_->entries; }

std::vector<TraceEntry> TraceDc::Calls(const std::string& name) const {
  std::vector<TraceEntry> out;
  for (const TraceEntry& e : log_->entries)
    if (e.call == name) out.push_back(e);
  return out;
}

void TraceDc::Clear() { log_->entries.clear(); }

}  // namespace win::test
