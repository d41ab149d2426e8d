/*
 * Manages one block of pointers in which the first size_ slots are elements and the rest is spare
 * capacity. Calls that lengthen the array go through SetSize, which picks the new capacity and
 * leaves the reallocation to Reserve. Shrinking keeps the block; only RemoveAll and the destructor
 * give it back.
 */
#include "win/classlib/PtrArray.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "win/classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)

namespace win::classlib {

namespace {
constexpr int kMaxElements = INT_MAX / static_cast<int>(sizeof(void*));
}

PointerArray::~PointerArray() { Deallocate(data_); }

void PointerArray::Reserve(int capacity) {
  if (capacity <= capacity_) return;
  if (capacity > kMaxElements) throw CMemoryException();
  // The new block is obtained before the old one is touched, so a throw leaves data_ and capacity_
  // as they were.
  auto* grown = static_cast<void**>(AllocateOrThrow(static_cast<size_t>(capacity) * sizeof(void*)));
  if (size_) std::memcpy(grown, data_, static_cast<size_t>(size_) * sizeof(void*));
  Deallocate(data_);
  data_ = grown;
  capacity_ = capacity;
}

void PointerArray::SetSize(int size, int grow_by) {
  if (grow_by >= 0) grow_by_ = grow_by;
  if (size < 0) size = 0;
  if (size > capacity_) {
    // With no step set, 80 elements in a full array of capacity 80 give a step of 10 and a
    // capacity of 90; a request for 200 gets exactly 200. The comparison below avoids overflow in
    // the addition.
    int step = grow_by_ > 0 ? grow_by_ : std::clamp(size_ / 8, 4, 1024);
    int want = capacity_ <= kMaxElements - step ? capacity_ + step : kMaxElements;
    Reserve(std::max(want, size));
  }
  // Slots past size_ may hold stale pointers from an earlier shrink, so they are cleared on the
  // way back in.
  if (size > size_) std::fill(data_ + size_, data_ + size, nullptr);
  size_ = size;
}

void PointerArray::RemoveAll() {
  Deallocate(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

void*& PointerArray::ElementAt(int index) {
  if (index >= 0 && index < size_) return data_[index];
  scratch_ = nullptr;  // outside the array: reads null, and a write reaches nothing
  return scratch_;
}

void PointerArray::SetAtGrow(int index, void* p) {
  if (index < 0) return;
  // Any gap between the old end and index is filled with nulls by SetSize.
  if (index >= size_) SetSize(index + 1);
  data_[index] = p;
}

int PointerArray::Add(void* p) {
  int index = size_;
  SetAtGrow(index, p);
  return index;
}

void PointerArray::InsertAt(int index, void* p, int count) {
  if (index < 0 || count <= 0) return;
  if (index >= size_) {
    SetSize(index + count);
  } else {
    if (count > kMaxElements - size_) throw CMemoryException();
    int old = size_;
    SetSize(size_ + count);
    // Inserting 2 at index 1 of 5 elements moves the 4 from index 1 up to index 3. The ranges
    // overlap, hence memmove.
    std::memmove(data_ + index + count, data_ + index, static_cast<size_t>(old - index) * sizeof(void*));
  }
  std::fill(data_ + index, data_ + index + count, p);
}

void PointerArray::RemoveAt(int index, int count) {
  if (index < 0 || count <= 0 || index >= size_) return;
  // Removing 10 at index 3 of 5 elements removes 2.
  count = std::min(count, size_ - index);
  std::memmove(data_ + index, data_ + index + count, static_cast<size_t>(size_ - index - count) * sizeof(void*));
  size_ -= count;
}

}  // namespace win::classlib
