#include "chart/GraphAxes.h"

#include <span>

#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"

namespace {

const GraphAxesLock* g_current = nullptr;

}  // namespace

GraphAxesLock::GraphAxesLock(ChartDoc* doc, HGLOBAL graph) {
  const int index = DocObjectIndex(doc, graph);
  const int end = DocGroupEnd(doc, index);
  for (int i = index + 1; i <= end && count_ < kMaxCurrentAxes; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    if (!object || PageObjGetKind(object) != OBJ_AXIS || PageObjIsUndoCopy(object)) continue;
    auto* record = static_cast<AxisRecord*>(GlobalLock(PageObjGetData(object)));
    if (!record) continue;
    objects_[count_] = object;
    records_[count_++] = record;
  }
  LockGraphAxes(std::span<AxisRecord* const>(records_, count_));
  previous_ = g_current;
  g_current = this;
}

GraphAxesLock::~GraphAxesLock() {
  if (previous_)
    LockGraphAxes(std::span<AxisRecord* const>(previous_->records_, previous_->count_));
  else
    UnlockGraphAxes();
  for (int i = 0; i < count_; ++i) GlobalUnlock(PageObjGetData(objects_[i]));
  g_current = previous_;
}

AxisRecord* GraphAxesLock::RecordOf(HGLOBAL axis) const {
  for (int i = 0; i < count_; ++i)
    if (objects_[i] == axis) return records_[i];
  return nullptr;
}

HGLOBAL CurrentAxisObject(int i) { return g_current ? g_current->Object(i) : HGLOBAL(); }

AxisRecord* LockedAxisRecord(HGLOBAL axis) { return g_current ? g_current->RecordOf(axis) : nullptr; }
