// Growable arrays of records in global memory, not limited to 64 KB. Fixed
// mode keeps equal-sized elements inline in power-of-two slots; variable mode
// gives every element a global block of its own, so that one element can be
// resized without moving the others. The array's block stays locked for the
// array's life: element addresses are plain pointers, valid until the next
// add, insert, resize or delete.
#pragma once

#include <cstdint>

#include "win/classlib/Object.h"
#include "win/kernel.h"

// The last index is 16-bit: an array holds at most this many elements.
constexpr int kHugeArrayMaxCount = 32767;
constexpr uint32_t kHugeArrayMaxSlot = 16384;

class CHugeArray : public CObject {
 public:
  CHugeArray() = default;
  CHugeArray(const CHugeArray&) = delete;
  CHugeArray& operator=(const CHugeArray&) = delete;
  ~CHugeArray() override;

  int Count() const { return lastIndex + 1; }

  uint16_t capacity = 0;      // slots allocated
  int16_t lastIndex = -1;     // -1 when empty
  int16_t growStep = 10;
  uint32_t elementSize = 0;   // fixed mode, set by the first element
  uint32_t slotSize = 0;      // fixed mode, a power of two
  uint16_t variableMode = 0;  // switched only while there is no block
  HGLOBAL block;
  uint8_t** index = nullptr;  // variable mode: the element data addresses
  uint8_t* data = nullptr;    // fixed mode: slot k at data + k * slotSize
};

void* HugeArrayElement(int index, CHugeArray* array);
uint32_t HugeArrayElementSize(int index, CHugeArray* array);
int ResizeHugeArrayElement(int index, uint32_t size, CHugeArray* array);
int ReserveHugeArray(int count, CHugeArray* array);
int AddHugeArrayElement(const void* source, uint16_t size, CHugeArray* array);
int AddHugeArrayElementLong(const void* source, uint32_t size, CHugeArray* array);
int SetHugeArrayElement(int index, const void* source, uint16_t size, CHugeArray* array);
int SetHugeArrayElementLong(int index, const void* source, uint32_t size, CHugeArray* array);
int InsertHugeArrayElement(int index, const void* source, uint32_t size, CHugeArray* array);
int DeleteHugeArrayElement(int index, CHugeArray* array);
int MoveHugeArrayElements(int first, int count, int target, CHugeArray* array);
void FreeHugeArray(CHugeArray* array);

