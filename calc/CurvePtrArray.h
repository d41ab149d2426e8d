// The pointer arrays a curve owns: the data roles of its two sides and its
// element overrides. The objects they hold (data roles, element overrides)
// derive from CurveArrayItem and are deleted through its virtual destructor.
// The chart document keeps the arrays under registry ids (chart/CurveArrays.h).
#pragma once

#include <memory>
#include <vector>

#include "win/classlib/Object.h"

class CurveArrayItem : public CObject {
 public:
  ~CurveArrayItem() override = default;
  // A deep copy, for cloning the curve that owns it; null when out of memory.
  virtual std::unique_ptr<CurveArrayItem> Clone() const = 0;
  // A worksheet was deleted: references to numbers above `number`
  // (worksheet index + 1) move down by one.
  virtual void WorksheetDeleted(int /*number*/) {}
};

class CurvePtrArray {
 public:
  std::vector<std::unique_ptr<CurveArrayItem>> items;
  // A lookup index over the items that their user may keep here (the
  // overrides' key index); whoever adds, removes, replaces or re-keys items
  // calls Changed(), which drops it.
  mutable std::shared_ptr<void> index;
  void Changed() { index.reset(); }
};
