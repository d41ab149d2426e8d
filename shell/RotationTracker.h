// Turning a text object by its rotation handle: while the button is held
// the window shows the picture taken at the press with the turned frame
// over it and the angles in the message bar; the release keeps the angle.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"
#include "win/classlib/Object.h"
#include "win/gdi.h"

class ChartDoc;

class CRotationTracker : public CObject {
  DECLARE_DYNAMIC(CRotationTracker)

 public:
  CRotationTracker(HGLOBAL object, HWND window, POINT press);
  // Applies the angle (when it changed) and frees the picture.
  ~CRotationTracker() override;

  static constexpr uint8_t kTracking = 0x01;
  uint8_t flags = 0;
  ChartDoc* doc = nullptr;
  HGLOBAL object;
  POINT last{};
  HWND window;
  HBITMAP snapshot;
  int16_t snapshotWidth = 0, snapshotHeight = 0;
  ViewParams currentView{}, startingView{};
  int16_t startingAngle = 0, currentAngle = 0;
  int16_t startingPointerAngle = 0, lastPointerAngle = 0;
};

// A tracker for the press on the object's rotation handle; null when it
// cannot be allocated.
CRotationTracker* NewRotationTracker(HGLOBAL object, HWND draw_window, POINT press);
// Whole degrees of the pointer's direction about the object's origin,
// counterclockwise from the page's x axis; 0 at the origin itself.
int PointerAngle(CRotationTracker* tracker, POINT device_point);
void RotationTrackerMove(POINT device_point, CRotationTracker* tracker);
// "Initial: %d" (which 1) or "Current: %d" (which 0) in its pane; 0 when the
// message bar or the pane is missing.
int ShowRotationAngles(int which, CRotationTracker* tracker);
