// Where the frame is created: the stored placement, brought onto the screen.
#include <algorithm>

#include "shell/Settings.h"
#include "win/user.h"

namespace {

bool Stored(int16_t v) { return v != kPlacementDefault && v != -1; }

// A stored side of at least the minimum tracking size, a missing one the
// system's default share of the screen.
int Side(int16_t stored, int screen, int min_track, int max_track) {
  return std::clamp<int>(Stored(stored) && stored > 0 ? stored : screen * 3 / 4, min_track, max_track);
}

}  // namespace

RECT FramePlacementOnScreen(const FramePlacement& place) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  RECT r{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  const bool sized = (Stored(place.read_w) && place.read_w > 0) || (Stored(place.read_h) && place.read_h > 0);
  const int w = Side(place.read_w, sw, GetSystemMetrics(SM_CXMINTRACK), sw + 2 * GetSystemMetrics(SM_CXFRAME));
  const int h = Side(place.read_h, sh, GetSystemMetrics(SM_CYMINTRACK), sh + 2 * GetSystemMetrics(SM_CYFRAME));
  if (sized) {
    r.right = w;
    r.bottom = h;
  }
  if (Stored(place.read_x) || Stored(place.read_y)) {
    // Enough of the caption stays on the screen to be taken with the mouse.
    const int grip = GetSystemMetrics(SM_CYCAPTION) * 2;
    r.left = Stored(place.read_x) ? std::clamp<int>(place.read_x, grip - w, sw - grip) : 0;
    r.top = Stored(place.read_y) ? std::clamp<int>(place.read_y, 0, sh - grip) : 0;
  }
  return r;
}
