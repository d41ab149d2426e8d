// The 32-byte file records of line and fill styles, which the style pools
// compare and keep.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LineStyleRecord {
  uint32_t dashMask;   // expanded to 32 bits
  uint32_t crossMask;  // expanded to 32 bits
  uint8_t maskBits;
  uint8_t period;
  uint16_t bits;       // 0 transparent gaps, 1-2 cap, 3-4 join, 5-6 dash mode
  uint16_t width;      // twips
  uint16_t miterLimit;
  uint32_t color;
  uint32_t secondColor;
  uint8_t zero[8];
};

struct FillStyleRecord {
  uint8_t kind;     // 0 solid, 1 none, 16 picture, else a pattern
  uint8_t pattern;
  uint8_t flags;    // bits 0-5
  uint8_t zero3;
  uint32_t color;
  uint32_t secondColor;
  int32_t sizeX, sizeY;
  uint8_t zero[12];
};
#pragma pack(pop)
static_assert(sizeof(LineStyleRecord) == 32 && offsetof(LineStyleRecord, width) == 12 &&
              offsetof(LineStyleRecord, color) == 16);
static_assert(sizeof(FillStyleRecord) == 32 && offsetof(FillStyleRecord, color) == 4 &&
              offsetof(FillStyleRecord, sizeX) == 12);

// Solid black, 20 twips, flat caps, mitred joins.
void DefaultLineStyleRecord(LineStyleRecord* out);
// Solid black on white, 1440 x 1440.
void DefaultFillStyleRecord(FillStyleRecord* out);
