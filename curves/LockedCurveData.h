// A side's data snapshot, built and locked for as long as the holder lives,
// then unlocked and released on every path out of a renderer.
#pragma once

#include "chart/CurveData.h"
#include "win/kernel/Memory.h"

class LockedCurveData {
 public:
  LockedCurveData(HGLOBAL context, int side) : handle_(GetCurveData(context, side)) {
    if (handle_) data_ = static_cast<CurveData*>(GlobalLock(handle_));
  }
  ~LockedCurveData() {
    if (!handle_) return;
    if (data_) GlobalUnlock(handle_);
    ReleaseCurveData(handle_);
  }
  LockedCurveData(const LockedCurveData&) = delete;
  LockedCurveData& operator=(const LockedCurveData&) = delete;

  // Null without data, or without the curve's or graph's kind data.
  CurveData* get() const { return data_ && data_->curve && data_->graph ? data_ : nullptr; }

 private:
  HGLOBAL handle_;
  CurveData* data_ = nullptr;
};
