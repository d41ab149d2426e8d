// The trace device: a raster DC that also records every GDI call made on it
// with its logical arguments and the pen, brush, font and colours in effect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace win::test {

struct TraceEntry {
  std::string call;
  std::vector<int> args;
  std::string text;
  LOGPEN pen{};
  LOGBRUSH brush{};
  LOGFONT font{};
  COLORREF text_color = 0, bk_color = 0;
  int bk_mode = 0, rop2 = 0, map_mode = 0;
};

class TraceDc {
 public:
  // A true-colour page of the given size at 96 dpi, white.
  TraceDc(int width, int height);
  ~TraceDc();
  TraceDc(const TraceDc&) = delete;
  TraceDc& operator=(const TraceDc&) = delete;

  HDC hdc() const { return hdc_; }
  const std::vector<TraceEntry>& calls() const;
  // The entries for one call name, in order.
  std::vector<TraceEntry> Calls(const std::string& name) const;
  void Clear();

 private:
  class Log;
  std::unique_ptr<Log> log_;
  HDC hdc_;
};

}  // namespace win::test
