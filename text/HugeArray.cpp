/*
 * Stores elements either inline in one block of equal slots or, in variable mode, in separate
 * blocks whose data addresses fill that one block. Adding and inserting both go through
 * AddElement, which has ReserveHugeArray make room before it writes, and lastIndex advances only
 * once the element is in place. Blocks are kept locked, so a GlobalReAlloc or GlobalFree must
 * follow an unlock, and the stored address must be renewed after a reallocation.
 */
#include "text/HugeArray.h"

#include <cstring>
#include <vector>

namespace {

// A variable-mode element block: its own handle, the data size, the data and
// one spare byte. The header is padded so that the data is aligned for any
// record kept in it.
constexpr uint32_t kElementHeader = 16;
// Data of 5 bytes takes a 22-byte block: handle at 0, size at 12, data from 16 to 20, spare byte
// at 21.
constexpr uint32_t kElementExtra = kElementHeader + 1;

HGLOBAL ElementHandle(const uint8_t* data) {
  HGLOBAL h;
  std::memcpy(&h, data - kElementHeader, sizeof h);
  return h;
}

uint32_t ElementDataSize(const uint8_t* data) {
  uint32_t size;
  std::memcpy(&size, data - 4, 4);
  return size;
}

void FreeElementBlock(uint8_t* data) {
  HGLOBAL h = ElementHandle(data);
  GlobalUnlock(h);
  GlobalFree(h);
}

// A zeroed element block holding a copy of `size` bytes; null when memory runs out.
uint8_t* NewElementBlock(const void* source, uint32_t size) {
  if (size > 0xFFFFFFFFu - kElementExtra) return nullptr;
  HGLOBAL h = GlobalAlloc(GHND, size + kElementExtra);
  if (!h) return nullptr;
  // The lock stays on after the return, because the array keeps the data address; FreeElementBlock
  // gives it up.
  auto* base = static_cast<uint8_t*>(GlobalLock(h));
  std::memcpy(base, &h, sizeof h);
  std::memcpy(base + kElementHeader - 4, &size, 4);
  if (source && size) std::memcpy(base + kElementHeader, source, size);
  return base + kElementHeader;
}

// Rounds up to a power of two: 100 gives 128, 64 stays 64 and 0 gives 1. AddElement has refused
// sizes above 16384 by then, so the shift cannot overflow.
uint32_t SlotSizeFor(uint32_t size) {
  uint32_t slot = 1;
  while (slot < size) slot <<= 1;
  return slot;
}

bool InRange(int index, const CHugeArray* a) { return a->block && index >= 0 && index <= a->lastIndex; }

uint8_t* Slot(const CHugeArray* a, int k) { return a->data + static_cast<size_t>(k) * a->slotSize; }

void Relock(CHugeArray* a) {
  auto* p = static_cast<uint8_t*>(GlobalLock(a->block));
  if (a->variableMode)
    a->index = reinterpret_cast<uint8_t**>(p);
  else
    a->data = p;
}

int AddElement(const void* source, uint32_t size, CHugeArray* a) {
  if (!a->variableMode) {
    if (!a->block) {
      if (size > kHugeArrayMaxSlot) return -1;
      // The first element sets the size for all later ones. Deleting every element does not lift
      // this, as the block stays until FreeHugeArray.
      a->elementSize = size;
      a->slotSize = SlotSizeFor(size);
    } else if (size != a->elementSize) {
      return -1;
    }
  }
  if (a->Count() >= kHugeArrayMaxCount) return -1;
  if (!ReserveHugeArray(a->Count() + 1, a)) return -1;
  int k = a->lastIndex + 1;
  if (a->variableMode) {
    uint8_t* element = NewElementBlock(source, size);
    if (!element) return -1;
    a->index[k] = element;
  } else if (size) {
    std::memcpy(Slot(a, k), source, size);
  }
  a->lastIndex = static_cast<int16_t>(k);
  return k;
}

int SetElement(int index, const void* source, uint32_t size, CHugeArray* a) {
  if (!InRange(index, a)) return 0;
  if (a->variableMode) {
    // The copy is made before the old block goes, so a failure keeps the old element and `source`
    // may point into it.
    uint8_t* element = NewElementBlock(source, size);
    if (!element) return 0;
    FreeElementBlock(a->index[index]);
    a->index[index] = element;
    return 1;
  }
  if (size != a->elementSize) return 0;
  std::memmove(Slot(a, index), source, size);
  return 1;
}

}  // namespace

CHugeArray::~CHugeArray() { FreeHugeArray(this); }

void* HugeArrayElement(int index, CHugeArray* a) {
  if (!InRange(index, a)) return nullptr;
  return a->variableMode ? static_cast<void*>(a->index[index]) : static_cast<void*>(Slot(a, index));
}

uint32_t HugeArrayElementSize(int index, CHugeArray* a) {
  if (!InRange(index, a)) return 0;
  return a->variableMode ? ElementDataSize(a->index[index]) : a->elementSize;
}

int ResizeHugeArrayElement(int index, uint32_t size, CHugeArray* a) {
  if (!InRange(index, a)) return 0;
  if (!a->variableMode) return size == a->elementSize;
  if (size > 0xFFFFFFFFu - kElementExtra) return 0;
  HGLOBAL h = ElementHandle(a->index[index]);
  GlobalUnlock(h);
  bool grown = static_cast<bool>(GlobalReAlloc(h, size + kElementExtra, GMEM_MOVEABLE | GMEM_ZEROINIT));
  // The lock is taken again before a failure is reported, so that the unlock in FreeElementBlock
  // is still matched.
  auto* base = static_cast<uint8_t*>(GlobalLock(h));
  if (!grown) return 0;
  std::memcpy(base + kElementHeader - 4, &size, 4);
  a->index[index] = base + kElementHeader;
  return 1;
}

int ReserveHugeArray(int count, CHugeArray* a) {
  if (a->block && count <= a->capacity) return 1;
  if (!a->variableMode && a->slotSize == 0) return 0;  // the element size is not known yet
  int step = a->growStep > 0 ? a->growStep : 10;
  // Rounds up to whole steps: with a step of 10, a count of 11 gives (11 + 9) / 10 * 10 = 20
  // slots.
  long slots = (static_cast<long>(count < 1 ? 1 : count) + step - 1) / step * step;
  if (slots > 0xFFFF) return 0;
  size_t slotBytes = a->variableMode ? sizeof(uint8_t*) : a->slotSize;
  size_t bytes = static_cast<size_t>(slots) * slotBytes;
  if (bytes > 0xFFFFFFFFu) return 0;
  if (!a->block) {
    HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(bytes));
    if (!h) return 0;
    a->block = h;
  } else {
    // The block keeps one lock for the array's life: give it up around the move.
    GlobalUnlock(a->block);
    bool grown = static_cast<bool>(GlobalReAlloc(a->block, static_cast<DWORD>(bytes), GMEM_MOVEABLE | GMEM_ZEROINIT));
    // Needed even when growing failed: the block was unlocked above, and the array goes on using
    // its address.
    Relock(a);
    if (!grown) return 0;
    a->capacity = static_cast<uint16_t>(slots);
    return 1;
  }
  Relock(a);
  a->capacity = static_cast<uint16_t>(slots);
  return 1;
}

int AddHugeArrayElement(const void* source, uint16_t size, CHugeArray* a) { return AddElement(source, size, a); }

int AddHugeArrayElementLong(const void* source, uint32_t size, CHugeArray* a) {
  return AddElement(source, size, a);
}

int SetHugeArrayElement(int index, const void* source, uint16_t size, CHugeArray* a) {
  return SetElement(index, source, size, a);
}

int SetHugeArrayElementLong(int index, const void* source, uint32_t size, CHugeArray* a) {
  return SetElement(index, source, size, a);
}

// Appends first, so that the allocations are done before anything shifts, then moves slots index
// to k - 1 up by one. Inserting at 1 among 4 elements gives k = 4 and shifts slots 1 to 3. Fixed
// mode reads `source` again after the shift, so it must lie outside the array's block.
int InsertHugeArrayElement(int index, const void* source, uint32_t size, CHugeArray* a) {
  if (index < 0 || index > a->Count()) return 0;
  int k = AddElement(source, size, a);
  if (k < 0) return 0;
  if (index == k) return 1;
  if (a->variableMode) {
    uint8_t* element = a->index[k];
    std::memmove(a->index + index + 1, a->index + index, sizeof(uint8_t*) * (k - index));
    a->index[index] = element;
  } else {
    std::memmove(Slot(a, index + 1), Slot(a, index), static_cast<size_t>(k - index) * a->slotSize);
    std::memcpy(Slot(a, index), source, size);
  }
  return 1;
}

int DeleteHugeArrayElement(int index, CHugeArray* a) {
  if (!InRange(index, a)) return 0;
  int behind = a->lastIndex - index;
  if (a->variableMode) {
    FreeElementBlock(a->index[index]);
    std::memmove(a->index + index, a->index + index + 1, sizeof(uint8_t*) * behind);
    a->index[a->lastIndex] = nullptr;
  } else {
    std::memmove(Slot(a, index), Slot(a, index + 1), static_cast<size_t>(behind) * a->slotSize);
  }
  --a->lastIndex;
  return 1;
}

// Moves a run of elements to stand before the element that `target` named before the move. With A
// B C D E, first 0, count 2 and target 3, A and B are set aside, C D E close up, `at` becomes 3 -
// 2 = 1, and the result is C A B D E. A target inside the run changes nothing and also gives 0.
int MoveHugeArrayElements(int first, int count, int target, CHugeArray* a) {
  int n = a->Count();
  if (count <= 0 || n < 2 || n > 32766 || !a->block) return 0;
  first = first < 0 ? 0 : (first > a->lastIndex ? a->lastIndex : first);
  target = target < 0 ? 0 : (target > a->lastIndex ? a->lastIndex : target);
  if (count > n - first) count = n - first;
  if (target >= first && target < first + count) return 0;
  size_t unit = a->variableMode ? sizeof(uint8_t*) : a->slotSize;
  uint8_t* base = a->variableMode ? reinterpret_cast<uint8_t*>(a->index) : a->data;
  std::vector<uint8_t> aside;
  try {
    aside.assign(base + first * unit, base + (first + count) * unit);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Close the run's gap, then open one at the insertion point.
  std::memmove(base + first * unit, base + (first + count) * unit, (n - first - count) * unit);
  int at = target > first ? target - count : target;
  std::memmove(base + (at + count) * unit, base + at * unit, (n - count - at) * unit);
  std::memcpy(base + at * unit, aside.data(), aside.size());
  return 1;
}

// The mode and grow step survive, so the array can be filled again; a repeated call finds no block
// and frees nothing.
void FreeHugeArray(CHugeArray* a) {
  if (a->block) {
    if (a->variableMode)
      for (int k = 0; k <= a->lastIndex; ++k)
        if (a->index[k]) FreeElementBlock(a->index[k]);
    GlobalUnlock(a->block);
    GlobalFree(a->block);
  }
  a->block = HGLOBAL();
  a->index = nullptr;
  a->data = nullptr;
  a->lastIndex = -1;
  a->capacity = 0;
}
